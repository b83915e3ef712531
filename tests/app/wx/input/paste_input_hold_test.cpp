// The hold of what the user does while a paste waits, alone, with real keys:
// what comes past its bound is dropped whole (a key with its release), and
// the hold says so; what it kept comes back in order once it ends.
#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/paste/wx/PasteInputHold.h"
#include "tests/support/WindowDriving.h"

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
