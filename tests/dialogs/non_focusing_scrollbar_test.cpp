// The scroll bar that hands the keyboard focus to its parent.
#include <gtest/gtest.h>
#include <wx/window.h>
#include "tests/support/WindowDriving.h"
#include "dialogs/NonFocusingScrollbar.h"

using dialog_test::Input;
using dialog_test::pump;
using dialog_test::pumpUntil;
using dialog_test::ShownFrame;

namespace {
// A content window (like a page editor) that counts the focus requests and keys it gets.
class Content : public wxWindow {
public:
    explicit Content(wxWindow* parent) : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(300, 200), wxWANTS_CHARS)
    {
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            ++keys;
            // Skip() lets the toolkit go on handling the key after it has been counted.
            event.Skip();
        });
    }
    void SetFocus() override
    {
        // The request is counted before the base class acts, so it counts even when the focus does
        // not move.
        ++focusRequests;
        wxWindow::SetFocus();
    }
    bool AcceptsFocus() const override { return true; }
    int focusRequests = 0;
    int keys = 0;
};
} // namespace

TEST(NonFocusingScrollbar, HandsTheFocusItReceivesToItsParent)
{
    ShownFrame frame;
    auto* content = new Content(frame.get());
    for (const long style : {long(wxSB_VERTICAL), long(wxSB_HORIZONTAL)}) {
        auto* bar = new NonFocusingScrollbar(content, style);
        EXPECT_EQ(bar->GetName(), "scrollBar");
        EXPECT_EQ(bar->IsVertical(), style == wxSB_VERTICAL);
        // Both bars share one content window, so the count starts again for each bar and the 1
        // expected below belongs to this pass alone.
        content->focusRequests = 0;
        wxFocusEvent event(wxEVT_SET_FOCUS, bar->GetId());
        event.SetEventObject(bar);
        bar->ProcessWindowEvent(event);
        // Events are pumped before the count is read, so a hand-over that is queued rather than
        // made at once is counted too.
        pump(20);
        EXPECT_EQ(content->focusRequests, 1);
        bar->Destroy();
    }
}

TEST(NonFocusingScrollbar, AfterAClickOnTheBarKeysGoToTheContent)
{
    ShownFrame frame;
    auto* content = new Content(frame.get());
    auto* bar = new NonFocusingScrollbar(content, wxSB_VERTICAL);
    bar->SetSize(280, 0, 20, 200);
    bar->SetScrollbar(0, 10, 100, 10);
    content->SetFocus();
    pump(50);
    Input input;
    // The thumb covers 10 of 100 units at the top of a 200 pixel bar, so a click at y = 150 lands
    // well below it.
    input.clickAt(bar, wxPoint(10, 150));
    // The bar scrolls as usual.
    EXPECT_TRUE(pumpUntil([&] { return bar->GetThumbPosition() > 0; }));
    EXPECT_NE(wxWindow::FindFocus(), bar);
    // Taken after the click, so that only the typed key can raise the count.
    const int keys = content->keys;
    input.key('x');
    EXPECT_GT(content->keys, keys);
}
