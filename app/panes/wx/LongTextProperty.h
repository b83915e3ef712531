#pragma once
// The "Text" row of a text node: the whole text as the row's value, edited in
// the "..." dialog, but only its beginning shown in the row. The row is a few
// hundred pixels wide; drawing a pasted text of a million characters there took
// the toolkit seconds at every repaint of the pane.
#include <cstddef>

#include <wx/propgrid/props.h>

class LongTextProperty : public wxLongStringProperty {
public:
    // Characters of the text the row shows before "…".
    static constexpr std::size_t kShownCharacters = 300;

    LongTextProperty(const wxString& label, const wxString& name, const wxString& value);

    // The full value when the grid asks for it to store or edit, else its
    // beginning only.
    wxString ValueToString(wxVariant& value, int argFlags = 0) const override;
};
