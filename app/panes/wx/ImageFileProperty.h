#pragma once
// A row holding an image file name ("Image", "ImageName",
// "BackgroundImage"): the name as text, and a "..." button that asks for an
// image file through the installed prompt (dialogs/UserPrompt.h). A chosen
// file becomes the row's new value, which the grid then reports as any
// other edit; cancelling changes nothing. Any path may also be typed.
#include <wx/propgrid/props.h>

class ImageFileProperty : public wxLongStringProperty {
public:
    ImageFileProperty(const wxString& label, const wxString& name, const wxString& value);

protected:
    bool DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) override;
};
