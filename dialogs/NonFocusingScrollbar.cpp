#include "dialogs/NonFocusingScrollbar.h"

wxBEGIN_EVENT_TABLE(NonFocusingScrollbar, wxScrollBar)
    EVT_SET_FOCUS(NonFocusingScrollbar::OnSetFocus)
wxEND_EVENT_TABLE()

NonFocusingScrollbar::NonFocusingScrollbar(wxWindow* parent, long style)
    : wxScrollBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, wxS("scrollBar"))
{
    look.forgetOnThemeChange(this);
}

wxVisualAttributes NonFocusingScrollbar::GetDefaultAttributes() const
{
    return look.get([this] { return wxScrollBar::GetDefaultAttributes(); });
}

void NonFocusingScrollbar::OnSetFocus(wxFocusEvent&)
{
    // Not skipped: the bar itself does nothing with the focus. Handed on once this focus
    // change is over: moving the focus from inside its own notification leaves the
    // toolkit's idea of the focused window behind the real one.
    CallAfter([this] {
        if (wxWindow* parent = GetParent())
            parent->SetFocus();
    });
}
