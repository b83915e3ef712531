/*
 * Turns mouse events into the hover and pressed states of a button and into its click event. Each
 * handler updates the state and asks for a repaint; the paint handler then calls the derived
 * class's Draw, which can turn the state into native face flags with FaceFlags. A press captures
 * the mouse until the release or until the toolkit takes the capture away.
 */
#include "dialogs/ColorButtonBase.h"
#include <wx/dcbuffer.h>
#include <wx/renderer.h>

wxBEGIN_EVENT_TABLE(ColorButtonBase, wxControl)
    EVT_PAINT(ColorButtonBase::OnPaint)
    EVT_ENTER_WINDOW(ColorButtonBase::OnEnterWindow)
    EVT_LEAVE_WINDOW(ColorButtonBase::OnLeaveWindow)
    EVT_LEFT_UP(ColorButtonBase::OnLeftUp)
    EVT_LEFT_DOWN(ColorButtonBase::OnLeftDown)
    // A quick second press arrives as a double click; it is a press all the same.
    EVT_LEFT_DCLICK(ColorButtonBase::OnLeftDown)
    EVT_MOUSE_CAPTURE_LOST(ColorButtonBase::OnCaptureLost)
wxEND_EVENT_TABLE()

ColorButtonBase::ColorButtonBase(wxWindow* parent, const wxPoint& pos, wxWindowID id)
    : FollowsToplevelFreeze<wxControl>(parent, id, pos, wxSize(kWidth, -1), wxBORDER_NONE, wxDefaultValidator,
                                       wxS("button")),
      colour(0, 0, 0, 255)
{
    // The buffered paint DC in OnPaint needs this style: the paint handler covers the background
    // itself and nothing is erased beforehand.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(wxSize(kWidth, -1));
    // The native window was made focusable before AcceptsFocus was this class's.
    SetCanFocus(false);
    look.forgetOnThemeChange(this);
}

wxVisualAttributes ColorButtonBase::GetDefaultAttributes() const
{
    // The call names wxControl because an unqualified one would come back to this override and
    // recurse.
    return look.get([this] { return wxControl::GetDefaultAttributes(); });
}

void ColorButtonBase::SetColour(const wxColour& newColour)
{
    if (newColour == colour)
        return;
    colour = newColour;
    Repaint();
}

// Gives one state only, the first that applies: a button both pressed and hovered yields
// wxCONTROL_PRESSED.
int ColorButtonBase::FaceFlags(bool withDisabled) const
{
    if (withDisabled && !IsEnabled())
        return wxCONTROL_DISABLED;
    if (pressed)
        return wxCONTROL_PRESSED;
    if (hovering)
        return wxCONTROL_CURRENT;
    return 0;
}

wxSize ColorButtonBase::DoGetBestSize() const
{
    return wxSize(kWidth, kFaceHeight);
}

void ColorButtonBase::Repaint()
{
    ++repaintCount;
    Refresh(true);
}

void ColorButtonBase::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void ColorButtonBase::OnEnterWindow(wxMouseEvent& event)
{
    hovering = true;
    Repaint();
    event.Skip();
}

void ColorButtonBase::OnLeaveWindow(wxMouseEvent& event)
{
    hovering = false;
    Repaint();
    event.Skip();
}

void ColorButtonBase::OnLeftDown(wxMouseEvent& event)
{
    pressed = true;
    // Hold the mouse so the release reaches this button wherever it happens.
    if (!HasCapture())
        CaptureMouse();
    Repaint();
    event.Skip();
}

void ColorButtonBase::OnLeftUp(wxMouseEvent& event)
{
    const bool wasPressed = pressed;
    pressed = false;
    if (HasCapture())
        ReleaseMouse();
    Repaint();
    event.Skip();
    // The click goes out last, with the state cleared and the mouse released, because its handler
    // may run any code. A release counts only after a press on this button and inside it: with a
    // width of 38, letting go at x = 50 sends nothing.
    if (wasPressed && IsEnabled() && GetClientRect().Contains(event.GetPosition())) {
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        ProcessWindowEvent(click);
    }
}

void ColorButtonBase::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone, so there is nothing to release; with pressed cleared, a later
    // button-up sends no click.
    pressed = false;
    Repaint();
}
