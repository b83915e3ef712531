#pragma once
// Helpers for tests that drive real windows, dialogs and controls under the virtual display:
// pumping the event loop, waiting for something to happen, real mouse and keyboard
// input through the toolkit's input simulator, owner-drawn controls drawn into a
// memory bitmap, and modal dialogs answered from inside their own loop.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

namespace dialog_test {

// Handles every pending event, then waits a little for the display server and handles
// what came meanwhile, until ms milliseconds have passed.
inline void pump(int ms = 50)
{
    wxStopWatch watch;
    do {
        // Yield runs a loop of its own when none is running (outside a modal dialog).
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    } while (watch.Time() < ms);
    wxTheApp->Yield(true);
}

// How long a test waits for something it expects to happen on the display: far
// beyond what a busy machine delays it by, so reached only when the test fails.
constexpr int kEventMs = 30000;

// Pumps events until done() holds or timeoutMs passed; returns done().
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = kEventMs)
{
    wxStopWatch watch;
    while (!done() && watch.Time() < timeoutMs)
        pump(10);
    return done();
}

// Where test frames go: away from the top-left corner where other test programs on the
// same display put their windows, so real input does not land on them.
const wxPoint kFramePosition(1100, 400);

// A top-level frame shown on the display for one test and destroyed after it.
class ShownFrame {
public:
    explicit ShownFrame(const wxSize& size = wxSize(640, 480))
        : frame(new wxFrame(nullptr, wxID_ANY, "test", kFramePosition, size))
    {
        frame->Show();
        pumpUntil([this] { return frame->IsShownOnScreen(); });
        // Raised once mapped: without a window manager this also gives it the keyboard.
        frame->Raise();
        pump();
    }
    ~ShownFrame()
    {
        frame->Destroy();
        pump(20);
    }
    ShownFrame(const ShownFrame&) = delete;
    ShownFrame& operator=(const ShownFrame&) = delete;
    wxFrame* operator->() const { return frame; }
    wxFrame* get() const { return frame; }

private:
    wxFrame* frame;
};

// Draws a control that paints through Draw(wxDC&) into a bitmap of its client size
// (background filled with background first) and returns the pixels.
template <class Control>
wxImage drawToImage(Control& control, const wxColour& background = *wxWHITE)
{
    const wxSize size = control.GetClientSize();
    wxBitmap bitmap(size.x > 0 ? size.x : 1, size.y > 0 ? size.y : 1, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        control.Draw(dc);
    }
    return bitmap.ConvertToImage();
}

inline wxColour pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// True when some pixel within radius of (x, y) has the colour exactly.
inline bool colourNear(const wxImage& image, int x, int y, const wxColour& colour, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < image.GetWidth() && py < image.GetHeight() && pixel(image, px, py) == colour)
                return true;
        }
    return false;
}

// Real input through the display server. Every step waits for its evidence
// instead of for a fixed time: a move until the program has seen the pointer
// arrive there, a press or release until the program has seen the button go
// down or up, each after the server has it so. Keys, which the server keeps
// no trace of, wait for one round trip to it, after which their events are
// the program's. Then every event that came meanwhile is handled.
class Input {
public:
    Input() { wxEvtHandler::AddFilter(&seen); }
    ~Input() { wxEvtHandler::RemoveFilter(&seen); }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Moves the pointer to a point in window's client coordinates.
    void moveTo(wxWindow* window, const wxPoint& clientPoint)
    {
        const wxPoint screen = window->ClientToScreen(clientPoint);
        // The server keeps the pointer on the screen: a point beyond its edge is
        // reached at the edge.
        const wxSize display = wxGetDisplaySize();
        const wxPoint reached(std::clamp(screen.x, 0, std::max(0, display.x - 1)),
                              std::clamp(screen.y, 0, std::max(0, display.y - 1)));
        if (wxGetMousePosition() == reached) {
            settle(); // no move, so no event to wait for
            return;
        }
        seen.motionAt = wxDefaultPosition;
        sim.MouseMove(screen);
        settleWhen([reached] { return wxGetMousePosition() == reached; },
                   [this, reached] { return seen.motionAt == reached; });
    }
    void press()
    {
        const int before = seen.presses;
        sim.MouseDown();
        settleWhen([] { return wxGetMouseState().LeftIsDown(); }, [this, before] { return seen.presses > before; });
    }
    void release()
    {
        const int before = seen.releases;
        sim.MouseUp();
        settleWhen([] { return !wxGetMouseState().LeftIsDown(); }, [this, before] { return seen.releases > before; });
    }
    void clickAt(wxWindow* window, const wxPoint& clientPoint)
    {
        moveTo(window, clientPoint);
        press();
        release();
    }
    // Presses at from, moves in steps to to, releases there (points in window's client
    // coordinates; to may lie outside the window).
    void dragFromTo(wxWindow* window, const wxPoint& from, const wxPoint& to, int steps = 4)
    {
        moveTo(window, from);
        press();
        for (int i = 1; i <= steps; ++i)
            moveTo(window, from + (to - from) * i / steps);
        release();
    }
    void type(const char* text)
    {
        sim.Text(text);
        settle();
    }
    void key(int keycode, int modifiers = wxMOD_NONE)
    {
        sim.Char(keycode, modifiers);
        settle();
    }
    void selectAll() { key('A', wxMOD_CONTROL); }

private:
    // What the program's windows were sent of the pointer.
    struct Seen : wxEventFilter {
        wxPoint motionAt = wxDefaultPosition; // screen point of the last move
        int presses = 0;
        int releases = 0;
        int FilterEvent(wxEvent& event) override
        {
            const wxEventType type = event.GetEventType();
            if (type == wxEVT_MOTION) {
                if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
                    motionAt = window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
            } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
                ++presses;
            } else if (type == wxEVT_LEFT_UP) {
                ++releases;
            }
            return Event_Skip;
        }
    };

    // Waits until the server has done the step (it always does; a display
    // server starved on a busy machine may take seconds), then until the
    // program has seen it, then settles. An event that goes to no window of
    // the program's own (outside it, on a native part of a control, to a
    // disabled one) is given up on after kUnseenMs: the settling round trip
    // still brings in whatever the server sent before it.
    static void settleWhen(const std::function<bool()>& server, const std::function<bool()>& program)
    {
        waitFor(server, kEventMs);
        waitFor(program, kUnseenMs);
        settle();
    }
    static void waitFor(const std::function<bool()>& done, long timeoutMs)
    {
        wxStopWatch watch;
        while (!done() && watch.Time() < timeoutMs) {
            wxTheApp->Yield(true);
            wxMilliSleep(1);
        }
    }
    static constexpr long kUnseenMs = 50;
    // A round trip to the server (asking where the pointer is) puts every
    // event it sent before into the program's queue; handling them may post
    // more (CallAfter, a repaint), which the next passes handle.
    static void settle()
    {
        wxGetMouseState();
        for (int pass = 0; pass < 3; ++pass)
            wxTheApp->Yield(true);
    }

    Seen seen;
    wxUIActionSimulator sim;
};

// Shows dialog modally after queueing steps to run inside its modal loop (they run once
// the dialog is up); returns ShowModal's result. The steps end the dialog, for instance
// with clickButton.
// A watchdog ends a dialog the steps failed to close with wxID_ABORT, so a broken test
// fails instead of hanging.
inline int showModalWith(wxDialog& dialog, std::function<void()> steps, int timeoutMs = kEventMs)
{
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        ADD_FAILURE() << "the dialog was still open when the watchdog fired";
        if (dialog.IsModal())
            dialog.EndModal(wxID_ABORT);
    });
    watchdog.StartOnce(timeoutMs);
    dialog.CallAfter([steps] {
        pump(30);
        steps();
    });
    const int result = dialog.ShowModal();
    watchdog.Stop();
    return result;
}

// While it lives, answers every modal dialog of type Dialog (a message box in a command
// under test, say, as wxMessageDialogBase): ShowModal returns answer(dialog) at once,
// or the fixed answer, without showing the dialog. Other dialogs run as usual.
template <class Dialog>
class ScopedModalAnswer : public wxModalDialogHook {
public:
    explicit ScopedModalAnswer(std::function<int(Dialog&)> answer) : answer(std::move(answer)) { Register(); }
    explicit ScopedModalAnswer(int fixed) : ScopedModalAnswer([fixed](Dialog&) { return fixed; }) {}
    ~ScopedModalAnswer() override { Unregister(); }
    ScopedModalAnswer(const ScopedModalAnswer&) = delete;
    ScopedModalAnswer& operator=(const ScopedModalAnswer&) = delete;

    // How many dialogs were answered.
    int answered() const { return count; }

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* wanted = dynamic_cast<Dialog*>(dialog);
        if (!wanted)
            return wxID_NONE;
        ++count;
        return answer(*wanted);
    }
    void Exit(wxDialog*) override {}

private:
    std::function<int(Dialog&)> answer;
    int count = 0;
};

// Sends a button event from the button with id in dialog, as a click on it does.
inline void clickButton(wxWindow& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// Every child window of class T, in creation order.
template <typename T>
std::vector<T*> childrenOf(wxWindow& window)
{
    std::vector<T*> found;
    for (wxWindow* child : window.GetChildren()) {
        if (T* typed = dynamic_cast<T*>(child))
            found.push_back(typed);
    }
    return found;
}

} // namespace dialog_test

// Readable colours in test failure messages.
inline void PrintTo(const wxColour& colour, std::ostream* os)
{
    *os << "(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue()) << ")";
}
