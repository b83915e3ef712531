#pragma once
// Keys typed into a popup menu opened with real input. The toolkit runs such a
// menu in a loop of its own and takes the keyboard for it through a grab at the
// display server; keys sent before the grab is in place go to whatever window
// had the focus. So the keys wait, inside the menu's loop, for both signs that
// the menu is ready: the window that opened it was told (wxEVT_MENU_OPEN, sent
// as the menu is mapped) and the display server refuses the keyboard to another
// client, because the menu holds it.
//
//   const bool opened = menukeys::chooseFromPopup(canvas, isContextMenu,
//       [&] { sim.MouseDown(wxMOUSE_BTN_RIGHT); sim.MouseUp(wxMOUSE_BTN_RIGHT); },
//       [&](wxMenu& menu, wxUIActionSimulator& keys) { keys.Char(WXK_DOWN); keys.Char(WXK_RETURN); });
//
// A program that uses it links the X11 client library.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <functional>

#include "tests/support/WindowDriving.h"

// Last: Xlib's macros (None, Status, Bool) would rewrite the headers after it.
#include <X11/Xlib.h>

namespace menukeys {

// True while some client holds the display's keyboard grab: a grab asked for
// from a connection of our own is refused as already taken. A grab we get is
// given back at once, before anything else reaches the server.
inline bool keyboardGrabbedElsewhere()
{
    static Display* const probe = XOpenDisplay(nullptr);
    if (!probe)
        return false;
    const int status = XGrabKeyboard(probe, DefaultRootWindow(probe), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (status == GrabSuccess) {
        XUngrabKeyboard(probe, CurrentTime);
        XSync(probe, False);
    }
    return status == AlreadyGrabbed || status == GrabFrozen;
}

// Runs open (real input that makes window pop up a menu), then, once the menu
// isMenu accepts is open and holds the keyboard, type(menu, simulator) inside
// the menu's loop: it reads the menu and sends the keys that choose from it or
// close it. Returns once the menu has closed and the window has handled what
// was chosen, or false when no menu came up. A menu the keys leave open is
// closed with Escape when the wait for it ends, and the test fails.
inline bool chooseFromPopup(wxWindow* window, const std::function<bool(wxMenu*)>& isMenu,
                            const std::function<void()>& open,
                            const std::function<void(wxMenu&, wxUIActionSimulator&)>& type)
{
    wxUIActionSimulator sim;
    wxMenu* shown = nullptr;
    bool typed = false;
    bool closed = false;
    // Looks again and again for the grab while the menu's loop runs.
    wxTimer ready;
    ready.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (typed || !shown || !keyboardGrabbedElsewhere())
            return;
        ready.Stop();
        typed = true;
        type(*shown, sim);
    });
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ADD_FAILURE() << (typed ? "the menu was still open after its keys" : "the menu never took the keyboard");
        sim.Char(WXK_ESCAPE);
    });
    auto onOpen = [&](wxMenuEvent& event) {
        event.Skip();
        if (shown || !event.GetMenu() || !isMenu(event.GetMenu()))
            return;
        shown = event.GetMenu();
        ready.Start(10);
        watchdog.StartOnce(dialog_test::kEventMs);
    };
    auto onClose = [&](wxMenuEvent& event) {
        event.Skip();
        if (shown && event.GetMenu() == shown)
            closed = true;
    };
    window->Bind(wxEVT_MENU_OPEN, onOpen);
    window->Bind(wxEVT_MENU_CLOSE, onClose);

    open();
    // The menu's loop runs inside the handler of the input that opened it, and
    // what was chosen is handled before that handler returns.
    dialog_test::pumpUntil([&] { return closed; });
    ready.Stop();
    watchdog.Stop();
    window->Unbind(wxEVT_MENU_OPEN, onOpen);
    window->Unbind(wxEVT_MENU_CLOSE, onClose);
    return shown != nullptr;
}

} // namespace menukeys
