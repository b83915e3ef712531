// The modal colour dialog and the colour popup, shown for real: OK and Cancel, the
// popup's receiver protocol and its dismissal, and typing inside the popup.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include "color_test_support.h"
#include "core/kelTimer.h"
#include "tests/support/WindowDriving.h"
#include "dialogs/FloatColorSelectionDialog.h"
#include "dialogs/FloatColorSelectionTransientWindow.h"
#include "texts/uiTexts.h"

using dialog_test::clickButton;
using dialog_test::Input;
using dialog_test::pump;
using dialog_test::pumpUntil;
using dialog_test::ShownFrame;
using dialog_test::showModalWith;
using kel::video::SColorf;

namespace {
// Runs the colour dialog and the colour popup over a shown frame and reads their results in two
// ways. The dialog is judged once showModalWith returns, by the result code and by GetColour. The
// popup returns nothing, so its tests hand in a RecordingColorReceiver and read the changes and
// the closed count gathered there. Each popup test keeps one order: Position, Popup, pump until it
// is on screen, act, then Destroy and a last pump while the frame and the receiver still exist.
// The clock function here gives one test a known dismissal time.
kel::u32 fixedClock()
{
    // Must not be 0, because a popup that has not been dismissed reports 0 as its dismiss time.
    return 4242;
}

// Installs the fixed clock for the life of one scope; the destructor takes it out again even when
// a failed ASSERT leaves the test early, so later tests do not run on it.
struct TestClock {
    TestClock() { kel::os::Timer::setClockForTesting(fixedClock); }
    ~TestClock() { kel::os::Timer::setClockForTesting(nullptr); }
};
} // namespace

TEST(ColorDialog, IsAFramelessDialogWithOkAndCancel)
{
    ShownFrame frame;
    FloatColorSelectionDialog dialog(frame.get(), COLOR_PANE_ALL, rgb(1, 2, 3));
    // The dialog is never shown in this test, so the layout is run by hand; comparing the button
    // positions below needs it.
    dialog.Layout();
    EXPECT_EQ(dialog.GetTitle(), "Select Color");
    EXPECT_EQ(dialog.GetName(), "dialog");
    EXPECT_FALSE(dialog.HasFlag(wxCAPTION));
    EXPECT_FALSE(dialog.HasFlag(wxCLOSE_BOX));
    auto* ok = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK));
    auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->GetLabel(), sOK);
    EXPECT_EQ(cancel->GetLabel(), sCancel);
    EXPECT_EQ(dialog.GetDefaultItem(), ok);
    EXPECT_LT(ok->GetPosition().x, cancel->GetPosition().x);
    EXPECT_TRUE(sameBytes(dialog.GetColour(), rgb(1, 2, 3)));
}

TEST(ColorDialog, CancelKeepsTheCallersColourAndOkReturnsThePickedOne)
{
    ShownFrame frame;
    const SColorf callers = rgb(10, 20, 30);
    {
        FloatColorSelectionDialog dialog(frame.get(), callers);
        const int result = showModalWith(dialog, [&dialog] {
            findText(&dialog, FloatColorSelectionPane::ID_RED)->SetValue("200");
            // Picks by the passed colour alone, with no swatch. Together with the typed 200 this
            // makes two edits before Cancel, neither of which may reach the caller.
            dialog.GetPane()->OnSwatchPicked(nullptr, rgb(0, 255, 0));
            clickButton(dialog, wxID_CANCEL);
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_TRUE(sameBytes(callers, rgb(10, 20, 30)));
    }
    {
        FloatColorSelectionDialog dialog(frame.get(), callers);
        const int result = showModalWith(dialog, [&dialog] {
            // Refused text leaves 10, 20, 30 in place, and 999 is then clamped to 255 in green
            // alone, which gives 10, 255, 30.
            findText(&dialog, FloatColorSelectionPane::ID_HTML)->SetValue("#garbage");
            findText(&dialog, FloatColorSelectionPane::ID_GREEN)->SetValue("999");
            clickButton(dialog, wxID_OK);
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_TRUE(sameBytes(dialog.GetColour(), rgb(10, 255, 30)));
    }
}

TEST(ColorDialog, EscapeAndRealClicksEndTheDialog)
{
    ShownFrame frame;
    FloatColorSelectionDialog dialog(frame.get(), rgb(10, 20, 30));
    dialog.CentreOnParent();
    Input input;
    int result = showModalWith(dialog, [&] {
        pumpUntil([&] { return dialog.IsShownOnScreen(); });
        // Escape goes to the window that has the focus, so a child of the dialog is given it
        // first.
        dialog.FindWindow(wxID_OK)->SetFocus();
        pump(50);
        input.key(WXK_ESCAPE);
        // Without a window manager the key may not reach the dialog: end it anyway so the
        // test fails on the result, not by hanging.
        if (dialog.IsModal())
            dialog.EndModal(-1);
    });
    EXPECT_EQ(result, wxID_CANCEL);

    // EndModal hides the dialog without destroying it, so the same object can be shown modally a
    // second time.
    result = showModalWith(dialog, [&] {
        pumpUntil([&] { return dialog.IsShownOnScreen(); });
        wxWindow* ok = dialog.FindWindow(wxID_OK);
        input.clickAt(ok, wxPoint(ok->GetClientSize().x / 2, ok->GetClientSize().y / 2));
        if (dialog.IsModal())
            dialog.EndModal(-1);
    });
    EXPECT_EQ(result, wxID_OK);
}

TEST(ColorPopup, ReportsEveryChangeAndItsDismissalOnce)
{
    ShownFrame frame;
    TestClock clock;
    RecordingColorReceiver receiver;
    // Created with new and ended by Destroy, not by delete, as wxWidgets wants for windows that
    // may still have events pending.
    auto* popup = new FloatColorSelectionTransientWindow(frame.get(), 0x13, &receiver, rgb(0, 0, 128));
    EXPECT_EQ(popup->GetDismissTime(), 0u);
    popup->Position(frame->ClientToScreen(wxPoint(20, 20)), wxSize(0, 0));
    popup->Popup();
    pumpUntil([&] { return popup->IsShownOnScreen(); });
    popup->GetPane()->OnSwatchPicked(nullptr, rgb(255, 0, 0));
    ASSERT_EQ(receiver.changes.size(), 1u);
    EXPECT_TRUE(sameBytes(receiver.changes[0].now, rgb(255, 0, 0)));
    EXPECT_TRUE(sameBytes(receiver.changes[0].before, rgb(0, 0, 128)));

    popup->Dismiss();
    // Dismiss reports to the receiver and stamps the time before it returns, so no pump is needed
    // before these checks.
    EXPECT_EQ(receiver.closed, 1);
    EXPECT_EQ(popup->GetDismissTime(), 4242u);
    EXPECT_TRUE(popup->IsDismissed());
    EXPECT_FALSE(popup->IsShown());
    popup->Destroy();
    // Destroying a popup that is already dismissed must not report a second close; the pump gives
    // a late report time to arrive.
    pump(30);
    EXPECT_EQ(receiver.closed, 1);
}

TEST(ColorPopup, AClickOutsideDismissesIt)
{
    ShownFrame frame;
    RecordingColorReceiver receiver;
    auto* popup = new FloatColorSelectionTransientWindow(frame.get(), &receiver, rgb(0, 0, 128));
    popup->Position(frame->ClientToScreen(wxPoint(10, 10)), wxSize(0, 0));
    popup->Popup();
    ASSERT_TRUE(pumpUntil([&] { return popup->IsShownOnScreen(); }));
    pump(100);
    Input input;
    input.clickAt(frame.get(), wxPoint(600, 450));
    EXPECT_TRUE(pumpUntil([&] { return receiver.closed > 0; }));
    EXPECT_EQ(receiver.closed, 1);
    // No TestClock is installed here, so the exact stamp is unknown; it can only be told from the
    // 0 of an open popup.
    EXPECT_NE(popup->GetDismissTime(), 0u);
    EXPECT_FALSE(popup->IsShown());
    popup->Destroy();
    pump(30);
}

TEST(ColorPopup, AfterADragInItsFieldAClickOutsideTheProgramStillDismissesIt)
{
    // The field takes the pointer while it is dragged and lets it go after:
    // the popup must take its own pointer grab back, or a click in another
    // program (here: the bare screen, where no window of ours is) would no
    // longer reach it and it would stay open.
    ShownFrame frame;
    RecordingColorReceiver receiver;
    auto* popup = new FloatColorSelectionTransientWindow(frame.get(), &receiver, rgb(255, 0, 0));
    popup->Position(frame->ClientToScreen(wxPoint(10, 10)), wxSize(0, 0));
    popup->Popup();
    ASSERT_TRUE(pumpUntil([&] { return popup->IsShownOnScreen(); }));
    pump(100);
    ColorDisplayRect* field = findDisplay(popup, FloatColorSelectionPane::ID_FIELD);
    Input input;
    input.dragFromTo(field, wxPoint(30, 30), wxPoint(149, 75));
    // Both are preconditions: the drag has to have reached the field and the popup has to be still
    // open, or the click below would prove nothing.
    ASSERT_FALSE(receiver.changes.empty());
    ASSERT_EQ(receiver.closed, 0);
    const wxPoint bareScreen(200, 200);
    ASSERT_FALSE(frame->GetScreenRect().Contains(bareScreen));
    ASSERT_FALSE(popup->GetScreenRect().Contains(bareScreen));
    // clickAt takes coordinates relative to a window, so the screen point is converted; the result
    // lies outside the frame's own rectangle.
    input.clickAt(frame.get(), frame->ScreenToClient(bareScreen));
    EXPECT_TRUE(pumpUntil([&] { return receiver.closed > 0; }));
    EXPECT_FALSE(popup->IsShown());
    popup->Destroy();
    pump(30);
}

TEST(ColorPopup, TypingIntoItsFieldsReachesTheReceiver)
{
    ShownFrame frame;
    RecordingColorReceiver receiver;
    auto* popup = new FloatColorSelectionTransientWindow(frame.get(), &receiver, rgb(0, 0, 0));
    popup->Position(frame->ClientToScreen(wxPoint(10, 10)), wxSize(0, 0));
    popup->Popup();
    ASSERT_TRUE(pumpUntil([&] { return popup->IsShownOnScreen(); }));
    pump(100);
    wxTextCtrl* html = findText(popup, FloatColorSelectionPane::ID_HTML);
    Input input;
    // Click into the field as a user would, select its text and type over it.
    input.clickAt(html, wxPoint(10, html->GetClientSize().y / 2));
    // Keys reach the field even when the display server sends them to the main window,
    // as it does where a window manager keeps the focus there: the pointer is left
    // over the main window, which has the keyboard focus.
    input.moveTo(frame.get(), wxPoint(600, 450));
    input.selectAll();
    // The colour changes on the way, for example 00ff0 reads as 0, 15, 240, so only the last
    // recorded change is compared.
    input.type("00ff00");
    // The field being typed in keeps its lower-case text; it is not rewritten to the upper-case
    // form.
    EXPECT_EQ(html->GetValue(), "00ff00");
    ASSERT_FALSE(receiver.changes.empty());
    EXPECT_TRUE(sameBytes(receiver.changes.back().now, rgb(0, 255, 0)));
    EXPECT_TRUE(sameBytes(popup->GetPane()->GetColour(), rgb(0, 255, 0)));
    EXPECT_EQ(receiver.closed, 0);
    EXPECT_TRUE(popup->IsShown());
    popup->Dismiss();
    popup->Destroy();
    pump(30);
}

TEST(ColorPopup, ADragInItsFieldPicksAndKeepsItOpenUntilAClickOutside)
{
    ShownFrame frame;
    RecordingColorReceiver receiver;
    auto* popup = new FloatColorSelectionTransientWindow(frame.get(), &receiver, rgb(255, 0, 0));
    popup->Position(frame->ClientToScreen(wxPoint(10, 10)), wxSize(0, 0));
    popup->Popup();
    ASSERT_TRUE(pumpUntil([&] { return popup->IsShownOnScreen(); }));
    pump(100);
    ColorDisplayRect* field = findDisplay(popup, FloatColorSelectionPane::ID_FIELD);
    Input input;
    input.dragFromTo(field, wxPoint(30, 30), wxPoint(149, 75));
    EXPECT_FALSE(receiver.changes.empty());
    EXPECT_EQ(receiver.closed, 0);
    EXPECT_TRUE(popup->IsShown());
    // Once the button is up the field must no longer hold the mouse, or the click outside would go
    // to the field and not dismiss the popup.
    EXPECT_FALSE(field->IsCapturing());
    input.clickAt(frame.get(), wxPoint(600, 450));
    EXPECT_TRUE(pumpUntil([&] { return receiver.closed > 0; }));
    EXPECT_EQ(receiver.closed, 1);
    popup->Destroy();
    pump(30);
}
