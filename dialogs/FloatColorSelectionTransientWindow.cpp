#include "dialogs/FloatColorSelectionTransientWindow.h"
#include <wx/sizer.h>
#ifdef __WXGTK__
#include <dlfcn.h>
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
    // GTK's own grab calls, the ones the popup made when it was shown. They are
    // looked up in the toolkit's libraries, which are loaded with wxGTK, so the
    // build needs no GTK headers of its own.
    using WidgetWindowFn = void* (*)(void*);
    using WindowDisplayFn = void* (*)(void*);
    using DisplaySeatFn = void* (*)(void*);
    using SeatGrabFn = int (*)(void*, void*, int, int, void*, const void*, void*, void*);
    static const auto widgetWindow = reinterpret_cast<WidgetWindowFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto windowDisplay =
        reinterpret_cast<WindowDisplayFn>(dlsym(RTLD_DEFAULT, "gdk_window_get_display"));
    static const auto displaySeat =
        reinterpret_cast<DisplaySeatFn>(dlsym(RTLD_DEFAULT, "gdk_display_get_default_seat"));
    static const auto seatGrab = reinterpret_cast<SeatGrabFn>(dlsym(RTLD_DEFAULT, "gdk_seat_grab"));
    if (!widgetWindow || !windowDisplay || !displaySeat || !seatGrab || !GetHandle())
        return;
    void* window = widgetWindow(GetHandle());
    void* display = window ? windowDisplay(window) : nullptr;
    void* seat = display ? displaySeat(display) : nullptr;
    constexpr int kSeatCapabilityPointer = 1; // GDK_SEAT_CAPABILITY_POINTER
    if (seat)
        seatGrab(seat, window, kSeatCapabilityPointer, 0, nullptr, nullptr, nullptr, nullptr);
#endif
}
