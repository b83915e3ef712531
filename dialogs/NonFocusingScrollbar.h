#pragma once
// A scroll bar that never keeps the keyboard focus: whenever it receives it (a click,
// or tabbing onto it) it hands it to its parent as soon as the focus change is over, so
// keys keep going to the content the bar scrolls. Scrolling itself is the toolkit's.
#include <wx/scrolbar.h>
#include "dialogs/RememberedLook.h"

class NonFocusingScrollbar : public wxScrollBar {
public:
    // style: wxSB_HORIZONTAL or wxSB_VERTICAL.
    NonFocusingScrollbar(wxWindow* parent, long style);

    // Asked once: see RememberedLook.
    wxVisualAttributes GetDefaultAttributes() const override;

private:
    void OnSetFocus(wxFocusEvent& event);

    RememberedLook look;

    wxDECLARE_EVENT_TABLE();
};
