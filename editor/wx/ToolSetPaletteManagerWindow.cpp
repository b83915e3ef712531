/*
 * Places the palette beside its scroll bar and keeps the two in step. UpdateScrollbar measures the
 * palette first and then sets the bar from the result, while bar and wheel events send a position
 * back to the palette. The palette's layout holds the scroll position; this window keeps no copy,
 * just the wheel's unfinished turns.
 */
#include "editor/wx/ToolSetPaletteManagerWindow.h"

#include <wx/sizer.h>

#include <algorithm>

#include "dialogs/NonFocusingScrollbar.h"
#include "editor/wx/ToolSetPalette.h"

wxBEGIN_EVENT_TABLE(ToolSetPaletteManagerWindow, wxPanel)
    EVT_SIZE(ToolSetPaletteManagerWindow::OnSize)
    EVT_SCROLL(ToolSetPaletteManagerWindow::OnScroll)
    EVT_MOUSEWHEEL(ToolSetPaletteManagerWindow::OnMouseWheel)
wxEND_EVENT_TABLE()

ToolSetPaletteManagerWindow::ToolSetPaletteManagerWindow(wxWindow* parent)
    : FollowsToplevelFreeze<wxPanel>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxBORDER_STATIC | wxWANTS_CHARS, "panel")
{
    // This may already bring a size event while both child pointers are null, which is why the
    // handlers test them.
    SetSize(FromDIP(wxSize(200, 100)));
    scrollbar = new NonFocusingScrollbar(this, wxSB_VERTICAL);
    wxBoxSizer* barSizer = new wxBoxSizer(wxVERTICAL);
    // The proportion of 1 stretches the bar over the full height; the 0 given to barSizer below
    // keeps it at its natural width.
    barSizer->Add(scrollbar, 1, wxEXPAND);
    palette = new ToolSetPalette(this);
    wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(palette, 1, wxEXPAND | wxALL, 2);
    sizer->Add(barSizer, 0, wxEXPAND);
    SetSizer(sizer);
}

void ToolSetPaletteManagerWindow::UpdateScrollbar()
{
    if (!palette || !scrollbar)
        return;
    palette->UpdateLayout();
    // A range of 0 means there is nothing to scroll. The bar is shown or hidden only when that
    // changes.
    if (palette->GetScrollRange() != 0) {
        if (!scrollbar->IsShown())
            scrollbar->Show();
        scrollbar->SetScrollbar(palette->GetScrollPosition(), palette->GetVisibleHeight(), palette->GetContentHeight(),
                                palette->GetPageSize(), false);
    } else if (scrollbar->IsShown()) {
        scrollbar->Hide();
    }
    palette->Refresh(false);
}

void ToolSetPaletteManagerWindow::OnSize(wxSizeEvent& event)
{
    // The sizer lays the children out after this handler: the measuring
    // below sees the palette at its size before that.
    event.Skip();
    UpdateScrollbar();
    // Moves the keyboard focus on to the palette if the bar holds it after a size change.
    if (palette && wxWindow::FindFocus() == scrollbar)
        palette->SetFocus();
}

void ToolSetPaletteManagerWindow::OnScroll(wxScrollEvent& event)
{
    if (palette)
        palette->SetScrollPosition(event.GetPosition());
}

void ToolSetPaletteManagerWindow::OnMouseWheel(wxMouseEvent& event)
{
    if (!palette || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
        return;
    const kel::s32 notch = wheel.add(event.GetWheelRotation(), event.GetWheelDelta());
    // A touchpad's small turns give 0 until they add up to a whole notch.
    if (notch == 0)
        return;
    // A turn away from the user scrolls up.
    const int step = FromDIP(kWheelStep);
    int position = palette->GetScrollPosition() + (notch > 0 ? -step : step);
    // Keeps the position within 0 and the range: from 20, a step of 40 up gives -20 and so 0; with
    // a range of 100, a step down from 90 gives 130 and so 100. Bar and palette then both get this
    // same value.
    position = std::max(0, std::min(position, palette->GetScrollRange()));
    scrollbar->SetThumbPosition(position);
    palette->SetScrollPosition(position);
}
