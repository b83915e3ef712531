/*
 * Hosts a colour pane in a popup. Colour changes go from the pane straight to the receiver, while
 * the window itself handles the closing: Dismiss records it, hides the popup and tells the same
 * receiver. Nothing here clears the dismissed flag again, so it stays true for the rest of the
 * popup's life.
 */
#include "dialogs/FloatColorSelectionTransientWindow.h"
#include <wx/sizer.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif
#include "core/kelTimer.h"
#include "dialogs/IColorTransientWindowChangeReceiver.h"

using kel::video::SColorf;

wxBEGIN_EVENT_TABLE(FloatColorSelectionTransientWindow, wxPopupTransientWindow)
wxEND_EVENT_TABLE()

FloatColorSelectionTransientWindow::FloatColorSelectionTransientWindow(wxWindow* parent,
                                                                       IColorTransientWindowChangeReceiver* receiver,
                                                                       const SColorf& initialColour)
    : FloatColorSelectionTransientWindow(parent, COLOR_PANE_ALL, receiver, initialColour)
{
}

FloatColorSelectionTransientWindow::FloatColorSelectionTransientWindow(wxWindow* parent, int paneOptions,
                                                                       IColorTransientWindowChangeReceiver* receiver,
                                                                       const SColorf& initialColour)
    : wxPopupTransientWindow(parent, wxBORDER_SIMPLE | wxPU_CONTAINS_CONTROLS), receiver(receiver)
{
    (void)paneOptions;
    SetSize(FromDIP(wxSize(400, 200)));
    pane = new FloatColorSelectionPane(this, receiver, initialColour);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pane, 1, wxEXPAND);
    sizer->SetSizeHints(this);
    SetSizer(sizer);
    sizer->Fit(this);
    Layout();
}

void FloatColorSelectionTransientWindow::Dismiss()
{
    // Time and flag are set before the popup hides, so code that runs during the hiding already
    // sees it as dismissed, and RetakePointerGrab does nothing.
    dismissTime = kel::os::Timer::getRealTime();
    dismissed = true;
    wxPopupTransientWindow::Dismiss();
    if (receiver)
        receiver->OnTransientColorWindowClosed();
}

void FloatColorSelectionTransientWindow::RetakePointerGrab()
{
#ifdef __WXGTK__
    if (!IsShown() || dismissed)
        return;
    // GTK's own grab call, the one the popup made when it was shown.
    GtkWidget* widget = GetHandle();
    // A widget has no GdkWindow until it is realized, so each step is tested before the next one
    // uses it.
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    GdkSeat* seat = window ? gdk_display_get_default_seat(gdk_window_get_display(window)) : nullptr;
    // The FALSE turns owner events off, so pointer events are reported to the popup's window even
    // when the pointer is over another window of this program.
    if (seat)
        gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_POINTER, FALSE, nullptr, nullptr, nullptr, nullptr);
#endif
}
