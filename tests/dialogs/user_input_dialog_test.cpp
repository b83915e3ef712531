/*
 * Checks a prompt dialog whose option flags and labels decide which text fields, check boxes and
 * buttons it has. The first tests look at the controls it builds, at the text selected on opening
 * and at the focus once it is shown. The later ones edit the controls inside the modal loop, press
 * a button or close the dialog, and read the values back through the getters. The getters are read
 * after the modal loop has ended, since the button is what copies the controls back.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "dialogs/UserInputDialog.h"
#include "tests/support/WindowDriving.h"

using namespace dialog_test;

namespace {

using kel::core::stringw;

// The defaults describe a prompt with the first field and two buttons only: an empty label leaves
// its field or check box out. The first field has no label here, so labels[0] belongs to field 2,
// labels[1] to field 3 and labels[2] to field 4.
struct PromptSpec {
    int options = 0;
    const wchar_t* labels[3] = {L"", L"", L""};
    const wchar_t* checkLabels[2] = {L"", L""};
    bool checks[2] = {false, false};
};

// Values "v1".."v4" go into the four fields, so a field shows whose value it holds.
UserInputDialog* makePrompt(const PromptSpec& spec)
{
    // The dialog has no parent and is made on the heap, so the caller has to end it with
    // Destroy().
    return new UserInputDialog(spec.options, nullptr, L"Caption", L"Message line\nsecond line", L"v1", spec.labels[0],
                               L"v2", spec.labels[1], L"v3", spec.labels[2], L"v4", spec.checkLabels[0],
                               spec.checks[0], spec.checkLabels[1], spec.checks[1]);
}

// All fields share one id, so FindWindow could not tell them apart; they are collected by type,
// and callers use the position in the list.
std::vector<wxTextCtrl*> fieldsOf(wxWindow& dialog)
{
    std::vector<wxTextCtrl*> fields;
    for (wxTextCtrl* field : childrenOf<wxTextCtrl>(dialog)) {
        EXPECT_EQ(field->GetId(), USER_INPUT_FIELD_ID);
        fields.push_back(field);
    }
    return fields;
}

// Converts to UTF-8, so that results can be compared with plain literals and are readable when a
// check fails.
std::string narrow(const stringw& text)
{
    return std::string(wxString(text.c_str()).utf8_str());
}

} // namespace

TEST(UserInputDialog, BuildsTheFieldsCheckBoxesAndButtonsItIsAskedFor)
{
    struct Case {
        const char* what;
        PromptSpec spec;
        std::vector<std::string> fieldTexts;
        int checkBoxes;
        int lines;
        const char* secondButton; // nullptr: none
    };
    // In the table prompt only labels[0] is set, so v1 and v2 appear and fields 3 and 4 are left
    // out. The line count stays at 1 with one check box or none and reaches 2 only when both boxes
    // are there.
    const Case cases[] = {
        {"table prompt", {0, {L"Columns:", L"", L""}}, {"v1", "v2"}, 0, 1, "Cancel"},
        {"image prompt", {USER_INPUT_NO_FIRST_FIELD | USER_INPUT_SECOND_BUTTON_NO, {L"", L"", L""}, {L"don't ask again", L""}}, {}, 1, 1, "No"},
        {"only OK", {USER_INPUT_NO_SECOND_BUTTON}, {"v1"}, 0, 1, nullptr},
        // Field 2 has no label: field 3 follows the first field directly.
        {"skipped field", {0, {L"", L"Third", L""}}, {"v1", "v3"}, 0, 1, "Cancel"},
        {"everything", {0, {L"Two", L"Three", L"Four"}, {L"One", L"Two"}}, {"v1", "v2", "v3", "v4"}, 2, 2, "Cancel"},
        {"second check box alone", {0, {L"", L"", L""}, {L"", L"Two"}}, {"v1"}, 1, 1, "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserInputDialog* dialog = makePrompt(c.spec);
        std::vector<std::string> texts;
        for (wxTextCtrl* field : fieldsOf(*dialog)) {
            texts.push_back(std::string(field->GetValue().utf8_str()));
            EXPECT_TRUE(field->IsEditable());
        }
        EXPECT_EQ(texts, c.fieldTexts);
        EXPECT_EQ(static_cast<int>(childrenOf<wxCheckBox>(*dialog).size()), c.checkBoxes);
        EXPECT_EQ(static_cast<int>(childrenOf<wxStaticLine>(*dialog).size()), c.lines);
        wxWindow* ok = dialog->FindWindow(wxID_OK);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->GetLabel(), "OK");
        // The second button has the id wxID_CANCEL even when its label is "No", so one lookup
        // serves both labels.
        wxWindow* second = dialog->FindWindow(wxID_CANCEL);
        if (c.secondButton) {
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(second->GetLabel(), c.secondButton);
        } else {
            EXPECT_EQ(second, nullptr);
        }
        EXPECT_EQ(dialog->GetTitle(), "Caption");
        dialog->Destroy();
    }
}

TEST(UserInputDialog, ReadOnlyFieldsAreNeitherSelectedNorFocused)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "editable");
        PromptSpec spec;
        spec.options = readOnly ? USER_INPUT_READ_ONLY : 0;
        spec.labels[0] = L"Second";
        UserInputDialog dialog(spec.options, nullptr, L"Caption", L"Message", L"first value", L"Second", L"v2", L"",
                               L"", L"", L"", L"", false, L"", false);
        const std::vector<wxTextCtrl*> fields = fieldsOf(dialog);
        ASSERT_EQ(fields.size(), 2u);
        long from = -1, to = -1;
        fields[0]->GetSelection(&from, &to);
        // An editable first field opens with its whole text selected, 11 characters for "first
        // value". A read-only one has an empty selection, where both ends are equal.
        EXPECT_EQ(to - from, readOnly ? 0 : static_cast<long>(std::string("first value").size()));
        for (wxTextCtrl* field : fields)
            EXPECT_EQ(field->IsEditable(), !readOnly);

        wxWindow* focused = nullptr;
        const int result = showModalWith(dialog, [&] {
            // The focus is read inside the modal loop, while the dialog is on screen. The dialog
            // itself lives until the end of the pass, so the pointers can still be compared
            // afterwards.
            focused = wxWindow::FindFocus();
            clickButton(dialog, wxID_OK);
        });
        EXPECT_EQ(result, wxID_OK);
        if (readOnly)
            EXPECT_NE(focused, fields[0]);
        else
            EXPECT_EQ(focused, fields[0]);
        EXPECT_TRUE(dialog.GetValue() == stringw(L"first value"));
    }
}

TEST(UserInputDialog, BothButtonsCopyTheFieldsAndCheckBoxesBack)
{
    struct Case {
        int button;
        int result;
    };
    // Cancel copies the values back just as OK does, so a caller has to go by the result to tell
    // whether they were confirmed.
    for (const Case& c : {Case{wxID_OK, wxID_OK}, Case{wxID_CANCEL, wxID_CANCEL}}) {
        SCOPED_TRACE(c.button);
        UserInputDialog dialog(0, nullptr, L"Caption", L"Message", L"v1", L"Two", L"v2", L"Three", L"v3", L"Four",
                               L"v4", L"First", false, L"Second", true);
        const int result = showModalWith(dialog, [&] {
            const std::vector<wxTextCtrl*> fields = fieldsOf(dialog);
            ASSERT_EQ(fields.size(), 4u);
            // ChangeValue sends no text event, so the new text has to be read from the field when
            // the button is pressed. Only fields 2 and 4 are edited; v1 and v3 must come back
            // untouched, which would show a mix-up between fields.
            fields[1]->ChangeValue(wxString::FromUTF8("edited \xC3\xA4"));
            fields[3]->ChangeValue("");
            const std::vector<wxCheckBox*> boxes = childrenOf<wxCheckBox>(dialog);
            ASSERT_EQ(boxes.size(), 2u);
            // Both boxes are flipped from their start values, false and true, so neither getter
            // can pass by returning what the constructor was given.
            boxes[0]->SetValue(true);
            boxes[1]->SetValue(false);
            clickButton(dialog, c.button);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(narrow(dialog.GetValue()), "v1");
        EXPECT_EQ(narrow(dialog.GetValue2()), "edited \u00E4");
        EXPECT_EQ(narrow(dialog.GetValue3()), "v3");
        EXPECT_EQ(narrow(dialog.GetValue4()), "");
        EXPECT_TRUE(dialog.GetCheckValue());
        EXPECT_FALSE(dialog.GetCheckValue2());
    }
}

// Without a second button the close box has nothing to cancel with: the
// toolkit presses OK, which copies the check boxes like the button does.
TEST(UserInputDialog, ClosingWithoutASecondButtonPressesOK)
{
    UserInputDialog dialog(USER_INPUT_NO_SECOND_BUTTON | USER_INPUT_NO_FIRST_FIELD, nullptr, L"Caption", L"Message",
                           L"", L"", L"", L"", L"", L"", L"", L"don't ask again", false, L"", false);
    const int result = showModalWith(dialog, [&] {
        // The box starts unticked, so a true value after closing shows that it was copied back.
        childrenOf<wxCheckBox>(dialog).at(0)->SetValue(true);
        dialog.Close();
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(dialog.GetCheckValue());
}
