#pragma once
// A real main window for each test, on the (virtual) display, cut off from
// the user's own files (PrivateUserFolders). A ScriptedPrompt answers every
// question, message and file chooser, and fails the test on one it was not
// told about.
//
// The helpers send events the way menus, toolbars, the mouse and the
// keyboard do (through ProcessEvent on the target's handler, no real input)
// and then pump the event loop, so handlers and what they queue have run
// when they return. Tests that need real pointer or keyboard input use
// dialog_test::Input and belong to the display_input programs.
#include <gtest/gtest.h>
#include <wx/event.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "app/wx/MainFrame.h"
#include "core/kelString.h"
#include "tests/support/PrivateUserFolders.h"
#include "tests/support/WindowDriving.h"
#include "tests/support/ScriptedPrompt.h"

class MainFrameFixture : public ::testing::Test {
protected:
    MainFrameFixture() { buildFrame(); }
    ~MainFrameFixture() override { destroyFrame(); }

    // Builds and shows a main window as the start-up does (without the splash).
    void buildFrame(const wxSize& size = wxSize(1100, 687))
    {
        frame = new MainFrame(nullptr, size);
        frame->Show(true);
        frame->RefreshViews(RefreshFlags::Content);
        dialog_test::pumpUntil([this] { return frame->IsShownOnScreen(); });
        dialog_test::pump(20);
    }
    // Closes the window as the toolkit does when it closes; the next start
    // is buildFrame again.
    void destroyFrame()
    {
        if (!frame)
            return;
        frame->Destroy();
        dialog_test::pumpUntil([] { return getMainFrame() == nullptr; });
        frame = nullptr;
    }

    // Pumps the event loop for about ms milliseconds.
    static void pump(int ms = 20) { dialog_test::pump(ms); }

    // A menu or toolbar command with id, sent to target (the frame by
    // default) and travelling up the window chain like a real one. True when
    // a handler took it.
    bool sendCommand(int id, wxWindow* target = nullptr)
    {
        wxWindow* to = target ? target : frame;
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(to);
        const bool handled = to->GetEventHandler()->ProcessEvent(event);
        pump();
        return handled;
    }

    // What the update-UI handlers say about a command id.
    struct SUpdateState {
        bool handled = false;
        bool setsEnabled = false;
        bool enabled = true;
        bool setsChecked = false;
        bool checked = false;
        wxString text;
    };
    SUpdateState updateUI(int id, wxWindow* target = nullptr)
    {
        wxWindow* to = target ? target : frame;
        wxUpdateUIEvent event(id);
        event.SetEventObject(to);
        SUpdateState state;
        state.handled = to->GetEventHandler()->ProcessEvent(event);
        state.setsEnabled = event.GetSetEnabled();
        state.enabled = event.GetEnabled();
        state.setsChecked = event.GetSetChecked();
        state.checked = event.GetChecked();
        if (event.GetSetText())
            state.text = event.GetText();
        return state;
    }

    // A mouse event of type (wxEVT_LEFT_DOWN ...) at point in window's client
    // coordinates; modifiers are wxMOD_ bits.
    bool sendMouse(wxWindow* window, wxEventType type, const wxPoint& point, int modifiers = wxMOD_NONE)
    {
        wxMouseEvent event(type);
        event.SetEventObject(window);
        event.SetId(window->GetId());
        event.SetPosition(point);
        setModifiers(event, modifiers);
        event.SetLeftDown(type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK || type == wxEVT_MOTION);
        const bool handled = window->GetEventHandler()->ProcessEvent(event);
        pump();
        return handled;
    }

    // A key event of type (wxEVT_KEY_DOWN, wxEVT_CHAR ...) to window; unicode
    // defaults to the key code for printable keys.
    bool sendKey(wxWindow* window, wxEventType type, int keyCode, int modifiers = wxMOD_NONE, wxChar unicode = 0)
    {
        wxKeyEvent event(type);
        event.SetEventObject(window);
        event.SetId(window->GetId());
        event.m_keyCode = keyCode;
        event.m_uniChar = unicode ? unicode : (keyCode >= 32 && keyCode < WXK_DELETE ? keyCode : 0);
        setModifiers(event, modifiers);
        const bool handled = window->GetEventHandler()->ProcessEvent(event);
        pump();
        return handled;
    }

    // The frame's title as a wide string.
    std::wstring title() const { return frame->GetTitle().ToStdWstring(); }

    PrivateUserFolders folders;
    ScriptedPrompt prompt;
    MainFrame* frame = nullptr;

private:
    static void setModifiers(wxKeyboardState& state, int modifiers)
    {
        state.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        state.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
        state.SetAltDown((modifiers & wxMOD_ALT) != 0);
        state.SetMetaDown((modifiers & wxMOD_META) != 0);
    }
};
