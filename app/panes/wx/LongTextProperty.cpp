/*
 * Cuts a copy of the value for display and leaves the stored text whole.
 */
#include "app/panes/wx/LongTextProperty.h"

LongTextProperty::LongTextProperty(const wxString& label, const wxString& name, const wxString& value)
    : wxLongStringProperty(label, name, value)
{
}

wxString LongTextProperty::ValueToString(wxVariant& value, int argFlags) const
{
    // A cut text returned for these flags could be taken for the whole value, and the rest would
    // be lost.
    if ((argFlags & (wxPG_FULL_VALUE | wxPG_EDITABLE_VALUE)) != 0 || !value.IsType("string"))
        return wxLongStringProperty::ValueToString(value, argFlags);
    const wxString& text = value.GetString();
    // 300 characters pass unchanged; 301 show as the first 300 and the ellipsis.
    if (text.length() <= kShownCharacters)
        return wxLongStringProperty::ValueToString(value, argFlags);
    wxVariant shown(text.Left(kShownCharacters) + wxString::FromUTF8("\xE2\x80\xA6"));
    return wxLongStringProperty::ValueToString(shown, argFlags);
}
