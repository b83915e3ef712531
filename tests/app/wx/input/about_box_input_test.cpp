// The about box answers the keyboard as a message does: it opens with its OK
// button focused, its text never takes the focus (so it shows no caret) though
// the pointer still selects in it, and Return closes the box.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include "dialogs/AboutDialog.h"
#include "tests/support/WindowDriving.h"

namespace {

wxTextCtrl* aboutText(wxDialog& dialog)
{
    for (wxWindow* child : dialog.GetChildren())
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            return text;
    return nullptr;
}

TEST(AboutBoxInput, ReturnClosesItAndTheTextNeverTakesTheFocus)
{
    dialog_test::ShownFrame frame;
    dialog_test::Input input;
    for (const bool clickTextFirst : {false, true}) {
        SCOPED_TRACE(clickTextFirst ? "after selecting in the text" : "as it opens");
        AboutDialog about(frame.get(), false);
        wxTextCtrl* text = aboutText(about);
        ASSERT_NE(text, nullptr);
        const int answer = dialog_test::showModalWith(about, [&] {
            dialog_test::pumpUntil([&] { return wxWindow::FindFocus() != nullptr; });
            EXPECT_EQ(wxWindow::FindFocus(), about.FindWindow(wxID_OK)) << "OK has the focus, the text none";
            if (clickTextFirst) {
                // The text can still be selected with the pointer.
                input.dragFromTo(text, wxPoint(3, 8), wxPoint(80, 8));
                EXPECT_FALSE(text->GetStringSelection().empty());
                EXPECT_NE(wxWindow::FindFocus(), text) << "no caret in the text";
            }
            input.key(WXK_RETURN);
        });
        EXPECT_EQ(answer, wxID_OK);
        EXPECT_FALSE(about.IsShown());
    }
}

} // namespace
