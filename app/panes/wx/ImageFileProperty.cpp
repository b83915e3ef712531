/*
 * Gives a grid row a button that leaves the choice of a file to the program's prompt, starting
 * from the name the row holds.
 */
#include "app/panes/wx/ImageFileProperty.h"

#include "core/kelWxString.h"
#include "dialogs/UserPrompt.h"
#include "texts/uiTexts.h"

ImageFileProperty::ImageFileProperty(const wxString& label, const wxString& name, const wxString& value)
    : wxLongStringProperty(label, name, value)
{
}

bool ImageFileProperty::DisplayEditorDialog(wxPropertyGrid*, wxVariant& value)
{
    SFileChoice choice;
    choice.message = sDocumentFileLoadDialogCaption;
    choice.defaultName = toKelString(value.GetString());
    choice.wildcard = sImageFileLoadDialogExtensions;
    const kel::core::stringw path = getUserPrompt().chooseFileToOpen(choice);
    // An empty path means nothing was picked: value stays untouched and false reports no change.
    if (path.empty())
        return false;
    value = toWxString(path);
    return true;
}
