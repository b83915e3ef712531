// The hold of what the user does while a paste waits, alone, with real keys
// and buttons: what comes past its bound is dropped whole (a key with its
// release), and the hold says so; what it kept comes back in order once it
// ends. At its edges: a press whose state the server does not tell comes
// back only with its release, a key let go while the note of dropped input
// shows is dropped, and what a yield put aside comes back ahead of what is
// still queued when the yield ends at its bound.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <vector>

#include "app/paste/PasteDroppedInputNote.h"
#include "app/paste/wx/PasteInputHold.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WindowDriving.h"

// Last: X's names (None, Status...) are macros.
#include <gtk/gtk.h>
#include <X11/extensions/XTest.h>
#include "tests/support/NoKeyRepeat.h"

TEST(PasteInputHoldTest, KeysPastItsBoundAreDroppedWholeAndSaid)
{
    dialog_test::ShownFrame shown;
    auto* field = new wxTextCtrl(shown.get(), wxID_ANY, "");
    field->SetFocus();
    ASSERT_TRUE(dialog_test::pumpUntil([field] { return wxWindow::FindFocus() == field; }));

    {
        // Six events: three keys, each a press and a release.
        PasteInputHold hold(PasteInputHold::PasteKeyTest(), 6);
        wxUIActionSimulator().Text("abcdefgh");
        // The server has sent every key once it answers a question asked after them.
        wxGetMouseState();
        wxStopWatch watch;
        while (!hold.droppedInput() && watch.Time() < dialog_test::kEventMs)
            wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_CLIPBOARD);
        for (int pass = 0; pass < 3; ++pass)
            wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_CLIPBOARD);
        EXPECT_TRUE(hold.droppedInput());
        EXPECT_EQ(field->GetValue(), "") << "nothing reached the field while the hold lived";
    }
    // A key typed after the hold shows that nothing more of it comes.
    dialog_test::Input().type("z");
    EXPECT_TRUE(dialog_test::pumpUntil([field] { return field->GetValue().EndsWith("z"); }));
    EXPECT_EQ(field->GetValue(), "abcz");
}

namespace {

// Yields as a paste's wait does, until done() holds or the bound passed;
// a round trip first, so that the server has sent what came before.
void yieldInTheHoldUntil(const std::function<bool()>& done)
{
    wxGetMouseState();
    wxStopWatch watch;
    do
        wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_CLIPBOARD);
    while (!done() && watch.Time() < dialog_test::kEventMs);
}

// A few yields of the hold after a round trip: what the server sent is read.
void yieldInTheHold()
{
    int passes = 0;
    yieldInTheHoldUntil([&passes] { return ++passes > 3; });
}

// The pointer's eighth button (a mouse's side button), which the server's
// pointer state does not tell, pressed or let go.
void sideButton(bool down)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XTestFakeButtonEvent(display, 8, down ? True : False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

// A frame with a panel the pointer rests on and a field with the keyboard,
// and the side button's presses (double clicks included) and releases that
// reach the panel.
class HoldEdgesTest : public ::testing::Test, public wxEventFilter {
protected:
    HoldEdgesTest()
    {
        panel = new wxPanel(shown.get(), wxID_ANY);
        field = new wxTextCtrl(shown.get(), wxID_ANY, "");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        sizer->Add(field, 0, wxEXPAND);
        shown->SetSizer(sizer);
        shown->Layout();
        field->SetFocus();
        EXPECT_TRUE(dialog_test::pumpUntil([this] { return wxWindow::FindFocus() == field; }));
        input.moveTo(panel, wxPoint(panel->GetClientSize().x / 2, panel->GetClientSize().y / 2));
        wxEvtHandler::AddFilter(this);
    }
    ~HoldEdgesTest() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        // The second press of a double click reaches the window as the double click.
        const wxEventType type = event.GetEventType();
        if (event.GetEventObject() == panel && (type == wxEVT_AUX1_DOWN || type == wxEVT_AUX1_DCLICK))
            ++sideDowns;
        else if (event.GetEventObject() == panel && type == wxEVT_AUX1_UP)
            ++sideUps;
        return Event_Skip;
    }

    // A key typed once the hold is gone, and its arrival: whatever the hold
    // gave back came before it.
    void typeAfterTheHold()
    {
        const size_t length = field->GetValue().length();
        dialog_test::Input().type("z");
        EXPECT_TRUE(dialog_test::pumpUntil([this, length] { return field->GetValue().length() > length; }));
    }

    // A box that takes the input while it shows, as a message does; during
    // runs while it is up.
    void showABox(const std::function<void()>& during)
    {
        wxDialog box(shown.get(), wxID_ANY, "Message");
        auto* ok = new wxButton(&box, wxID_OK, "OK");
        dialog_test::showModalWith(box, [&box, ok, &during] {
            box.Raise();
            ok->SetFocus();
            EXPECT_TRUE(dialog_test::pumpUntil([ok] { return wxWindow::FindFocus() == ok; }));
            during();
            // The server has sent what came, and the box's loop handled it.
            wxGetMouseState();
            dialog_test::pump(30);
            box.EndModal(wxID_OK);
        });
    }

    dialog_test::ShownFrame shown;
    dialog_test::Input input;
    wxPanel* panel = nullptr;
    wxTextCtrl* field = nullptr;
    int sideDowns = 0;
    int sideUps = 0;
};

} // namespace

// The server's pointer state tells the first five buttons alone: a press of
// another comes back only with the release the hold saw. Let go while the
// hold lives, it comes back whole; let go while a box had the input, or
// still down as the hold ends, it is dropped, and the hold says so. The same
// for the second press of a double click, which the toolkit follows with a
// double click of its own.
TEST_F(HoldEdgesTest, APressTheServerDoesNotTellComesBackOnlyWithItsRelease)
{
    enum class LetGo { IN_THE_HOLD, IN_A_BOX, AFTER_THE_HOLD };
    const struct {
        const char* name;
        LetGo letGo;
        int downs;
        bool dropped;
    } cases[] = {
        {"let go while the hold lives", LetGo::IN_THE_HOLD, 1, false},
        {"let go while a box had the input", LetGo::IN_A_BOX, 0, true},
        {"still down as the hold ends", LetGo::AFTER_THE_HOLD, 0, true},
    };
    int place = 0;
    for (const bool secondOfADoubleClick : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(secondOfADoubleClick ? "the second press of a double click" : "a press alone");
            // A place of its own, too far from the last for a double click.
            input.moveTo(panel, wxPoint(20 + 30 * place++, panel->GetClientSize().y / 2));
            if (secondOfADoubleClick) {
                sideUps = 0;
                sideButton(true);
                sideButton(false);
                EXPECT_TRUE(dialog_test::pumpUntil([this] { return sideUps > 0; }));
            }
            sideDowns = sideUps = 0;
            bool dropped = false;
            {
                PasteInputHold hold;
                sideButton(true);
                yieldInTheHold();
                if (c.letGo == LetGo::IN_THE_HOLD) {
                    sideButton(false);
                    yieldInTheHold();
                } else if (c.letGo == LetGo::IN_A_BOX) {
                    showABox([] { sideButton(false); });
                }
                hold.pasteEnded(true);
                dropped = hold.droppedInput();
                EXPECT_EQ(sideDowns, 0) << "nothing reached the panel while the hold lived";
            }
            if (c.letGo == LetGo::AFTER_THE_HOLD)
                sideButton(false);
            typeAfterTheHold();
            EXPECT_EQ(sideDowns, c.downs);
            if (c.downs > 0) {
                EXPECT_EQ(sideUps, c.downs) << "the press came back with its release";
            }
            EXPECT_EQ(dropped, c.dropped);
        }
    }
}

// A key pressed while the hold lives and let go while the note that input
// was dropped shows: its release went to the note's box, so the key is
// dropped with it, and nothing more comes of it after the hold.
TEST_F(HoldEdgesTest, AKeyLetGoWhileTheDroppedInputNoteShowsIsDropped)
{
    const NoKeyRepeat noRepeat;
    wxUIActionSimulator sim;
    {
        ScriptedPrompt prompt;
        prompt.acknowledgeMessage().whileAsked([this, &sim] { showABox([&sim] { sim.KeyUp('q'); }); });
        // Room for the key's press and two more events: the rest is dropped.
        PasteInputHold hold(PasteInputHold::PasteKeyTest(), 3);
        PasteDroppedInputNote note([&hold] { return hold.droppedInput(); });
        sim.KeyDown('q');
        sim.Text("abcd");
        yieldInTheHoldUntil([&hold] { return hold.droppedInput(); });
        yieldInTheHold();
        ASSERT_TRUE(hold.droppedInput());
        hold.pasteEnded(true);
        note.finish();
        EXPECT_EQ(prompt.asked().size(), 1u) << "the note was told";
        EXPECT_EQ(field->GetValue(), "");
    }
    typeAfterTheHold();
    EXPECT_EQ(field->GetValue(), "az") << "the key let go in the box came back";
}

namespace {

// The widths of the window's configure events, in the order it handled them.
gboolean noteConfigure(GtkWidget*, GdkEventConfigure* event, gpointer widths)
{
    static_cast<std::vector<int>*>(widths)->push_back(event->width);
    return FALSE;
}

// A configure event of window with width, at the end of the toolkit's queue.
void queueConfigure(GdkWindow* window, int width)
{
    GdkEvent* event = gdk_event_new(GDK_CONFIGURE);
    event->configure.window = static_cast<GdkWindow*>(g_object_ref(window));
    event->configure.send_event = TRUE;
    event->configure.width = width;
    event->configure.height = 200;
    gdk_display_put_event(gdk_window_get_display(window), event);
    gdk_event_free(event);
}

// Busy past the longest a yield goes on: the yield ends at its bound.
gboolean busyPastTheYieldsBound(gpointer)
{
    wxMilliSleep(150);
    return G_SOURCE_REMOVE;
}

} // namespace

// A yield that ends at its bound leaves events queued; what it put aside
// for later (a window's configure while only the clipboard was handled)
// goes back ahead of them, so the window sees its events in order.
TEST_F(HoldEdgesTest, WhatAYieldPutAsideComesBackAheadOfWhatIsStillQueued)
{
    GtkWidget* widget = shown->GetHandle();
    std::vector<int> widths;
    const gulong handler = g_signal_connect(widget, "configure-event", G_CALLBACK(&noteConfigure), &widths);
    dialog_test::pump();
    widths.clear();
    {
        PasteInputHold hold;
        queueConfigure(gtk_widget_get_window(widget), 301);
        queueConfigure(gtk_widget_get_window(widget), 302);
        g_timeout_add(0, &busyPastTheYieldsBound, nullptr);
        wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_CLIPBOARD);
        EXPECT_TRUE(widths.empty()) << "the configure events waited for a yield that handles them";
    }
    EXPECT_TRUE(dialog_test::pumpUntil([&widths] { return widths.size() >= 2; }));
    g_signal_handler_disconnect(widget, handler);
    EXPECT_EQ(widths, (std::vector<int>{301, 302}));
}
