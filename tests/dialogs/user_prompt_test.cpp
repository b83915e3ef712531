/*
 * Checks the prompts reached through getUserPrompt() in two settings. The ToolkitPrompt tests let
 * them open wxWidgets dialogs, and a ScopedModalAnswer hook, alive for one scope, receives the
 * dialog, copies out what it shows and returns the button id, so nobody has to click. The
 * ScriptedPromptTest tests put a ScriptedPrompt in their place, which takes its answers from a
 * script filled beforehand and records what was asked. The hook or script must exist before the
 * call under test, and the script must follow the order of the calls.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/cmndata.h>
#include <wx/prntbase.h>

#include "dialogs/UserPrompt.h"
#include "tests/support/WindowDriving.h"
#include "tests/support/ScriptedPrompt.h"

using namespace dialog_test;
using kel::core::stringw;

namespace {

// What a message dialog looked like when the hook answered it.
struct SeenBox {
    wxString message;
    wxString caption;
    long style = 0;
    wxString yesLabel;
    wxString noLabel;
};

} // namespace

TEST(ToolkitPrompt, QuestionsMapTheToolkitAnswers)
{
    struct Case {
        int button;
        bool ok;
    };
    for (const Case& c : {Case{wxID_OK, true}, Case{wxID_CANCEL, false}}) {
        // A fresh record for each button keeps what an earlier round saw from satisfying this
        // round's checks.
        SeenBox seen;
        ScopedModalAnswer<wxMessageDialog> hook([&](wxMessageDialog& box) {
            seen.message = box.GetMessage();
            seen.caption = box.GetTitle();
            seen.style = box.GetMessageDialogStyle();
            // The prompt gets this id as the dialog's result, so wxID_CANCEL has to come out of
            // askOkCancel as false.
            return c.button;
        });
        EXPECT_EQ(getUserPrompt().askOkCancel(L"Really?", L"Skemio"), c.ok);
        EXPECT_EQ(hook.answered(), 1);
        EXPECT_EQ(seen.message, "Really?");
        EXPECT_EQ(seen.caption, "Skemio");
        // The style is a set of bits, so each flag is tested alone and further bits, such as an
        // icon, do no harm.
        EXPECT_TRUE(seen.style & wxOK);
        EXPECT_TRUE(seen.style & wxCANCEL);
    }
}

TEST(ToolkitPrompt, SaveQuestionOffersSaveDiscardAndCancel)
{
    struct Case {
        int button;
        SaveChangesAnswer answer;
    };
    const Case cases[] = {{wxID_YES, SaveChangesAnswer::Save},
                          {wxID_NO, SaveChangesAnswer::Discard},
                          {wxID_CANCEL, SaveChangesAnswer::Cancel}};
    for (const Case& c : cases) {
        SeenBox seen;
        ScopedModalAnswer<wxMessageDialog> hook([&](wxMessageDialog& box) {
            seen.style = box.GetMessageDialogStyle();
            // The answer is mapped from the ids wxID_YES and wxID_NO whatever the buttons say, so
            // a wrong label would go unnoticed unless it is read here.
            seen.yesLabel = box.GetYesLabel();
            seen.noLabel = box.GetNoLabel();
            return c.button;
        });
        EXPECT_EQ(getUserPrompt().askSaveDiscardCancel(L"Save first?", L"Skemio"), c.answer);
        EXPECT_TRUE(seen.style & wxYES_NO);
        EXPECT_TRUE(seen.style & wxCANCEL);
        EXPECT_EQ(seen.yesLabel, "Save");
        EXPECT_EQ(seen.noLabel, "Discard");
    }
}

// The question before Save writes over a file that changed: Overwrite, Save
// Elsewhere or Cancel, with the safe answer the default.
TEST(ToolkitPrompt, OverwriteQuestionOffersOverwriteSaveElsewhereAndCancel)
{
    struct Case {
        int button;
        OverwriteAnswer answer;
    };
    const Case cases[] = {{wxID_YES, OverwriteAnswer::Overwrite},
                          {wxID_NO, OverwriteAnswer::SaveElsewhere},
                          {wxID_CANCEL, OverwriteAnswer::Cancel}};
    for (const Case& c : cases) {
        SeenBox seen;
        ScopedModalAnswer<wxMessageDialog> hook([&](wxMessageDialog& box) {
            seen.message = box.GetMessage();
            seen.style = box.GetMessageDialogStyle();
            seen.yesLabel = box.GetYesLabel();
            seen.noLabel = box.GetNoLabel();
            return c.button;
        });
        EXPECT_EQ(getUserPrompt().askOverwriteOrSaveElsewhere(L"Changed. Overwrite?", L"Skemio"), c.answer);
        EXPECT_EQ(seen.message, "Changed. Overwrite?");
        EXPECT_TRUE(seen.style & wxYES_NO);
        EXPECT_TRUE(seen.style & wxCANCEL);
        // The No button is Save Elsewhere here, so wxNO_DEFAULT gives the Enter key to that button
        // and not to Overwrite.
        EXPECT_TRUE(seen.style & wxNO_DEFAULT) << "overwriting is never the default";
        EXPECT_EQ(seen.yesLabel, "Overwrite");
        EXPECT_EQ(seen.noLabel, "Save Elsewhere...");
    }
}

TEST(ToolkitPrompt, MessagesCarryTheirIcon)
{
    struct Case {
        PromptMessageKind kind;
        long icon;
    };
    const Case cases[] = {{PromptMessageKind::Information, wxICON_INFORMATION},
                          {PromptMessageKind::Warning, wxICON_WARNING},
                          {PromptMessageKind::Error, wxICON_ERROR}};
    for (const Case& c : cases) {
        SeenBox seen;
        ScopedModalAnswer<wxMessageDialog> hook([&](wxMessageDialog& box) {
            seen.message = box.GetMessage();
            seen.style = box.GetMessageDialogStyle();
            return wxID_OK;
        });
        getUserPrompt().tell(L"Done \u00e9", L"Skemio", c.kind);
        // The expected text is built from a wide literal too, so the accented letter is compared
        // without depending on a narrow encoding.
        EXPECT_EQ(seen.message, wxString(L"Done \u00e9"));
        EXPECT_TRUE(seen.style & c.icon);
    }
}

TEST(ToolkitPrompt, CancelledChoosersGiveNoPath)
{
    SFileChoice choice{L"Pick one", L"/tmp", L"", L"Skemio Document (*.skmd)|*.skmd"};
    for (bool save : {false, true}) {
        // These outlive the hook because the chooser can be looked at only while the hook runs;
        // the checks come after the prompt has returned.
        wxString message;
        wxString folder;
        wxString wildcard;
        long style = 0;
        ScopedModalAnswer<wxFileDialog> hook([&](wxFileDialog& chooser) {
            message = chooser.GetMessage();
            folder = chooser.GetDirectory();
            wildcard = chooser.GetWildcard();
            style = chooser.GetWindowStyle();
            return wxID_CANCEL;
        });
        const stringw path = save ? getUserPrompt().chooseFileToSave(choice) : getUserPrompt().chooseFileToOpen(choice);
        EXPECT_EQ(hook.answered(), 1);
        EXPECT_TRUE(path.empty());
        EXPECT_EQ(message, "Pick one");
        EXPECT_EQ(folder, "/tmp");
        EXPECT_EQ(wildcard, "Skemio Document (*.skmd)|*.[sS][kK][mM][dD]") << "the desktop's chooser ignores case";
        // Comparing with 0 turns the masked bit into a bool, so one line demands the overwrite
        // question when saving and forbids it when opening.
        EXPECT_EQ((style & wxFD_OVERWRITE_PROMPT) != 0, save);
    }
}

// The save chooser tells which filter the user had chosen: the kind of file
// a name without an extension is meant to be.
TEST(ToolkitPrompt, TheSaveChooserReportsTheChosenFilter)
{
    SFileChoice choice{L"Save", L"/tmp", L"", L"Documents|*.skmd|Templates|*.skmt|All files|*.*"};
    // Filters are counted from 0 by pairs of description and pattern, so 1 is Templates, 2 is All
    // files and 0 is Documents.
    for (int filter : {1, 2, 0}) {
        ScopedModalAnswer<wxFileDialog> hook([&](wxFileDialog& chooser) {
            // Setting the index inside the hook takes the place of the user's choice, made before
            // OK closes the chooser.
            chooser.SetFilterIndex(filter);
            return wxID_OK;
        });
        // No filter has the index -1, so a chooser that leaves the value unwritten fails even in
        // the round that expects 0.
        int chosen = -1;
        getUserPrompt().chooseFileToSave(choice, &chosen);
        EXPECT_EQ(hook.answered(), 1);
        EXPECT_EQ(chosen, filter);
    }
}

// The chooser's patterns match either case; the descriptions read as written.
TEST(ToolkitPrompt, WildcardPatternsIgnoreCase)
{
    // Fields between bars alternate between description and pattern, and a text without a bar is
    // one pattern. Digits, signs and an empty entry after a semicolon stay as they are: a1_b
    // becomes [aA]1_[bB]. A pattern that already has brackets is kept whole, so *.[jJ]pg does not
    // get its p and g widened.
    const struct {
        const wchar_t* given;
        const wchar_t* expected;
    } cases[] = {
        {L"Images (*.jpg;*.PNG)|*.jpg;*.PNG;|All files (*.*)|*.*", L"Images (*.jpg;*.PNG)|*.[jJ][pP][gG];*.[pP][nN][gG];|All files (*.*)|*.*"},
        {L"*.svg", L"*.[sS][vV][gG]"},
        {L"Raw|*.[jJ]pg|Plain|a1_b", L"Raw|*.[jJ]pg|Plain|[aA]1_[bB]"},
        {L"Dangling|", L"Dangling|"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(caseInsensitiveWildcard(c.given).c_str()), c.expected) << kel::core::stringc(c.given).c_str();
}

TEST(ScriptedPromptTest, AnswersInOrderAndRestoresThePromptBefore)
{
    // The address is kept so that the last check can tell that the very same object is back once
    // the script has gone out of scope.
    IUserPrompt& before = getUserPrompt();
    {
        ScriptedPrompt prompt;
        EXPECT_EQ(&getUserPrompt(), &prompt);
        // Given a path, chooseFileToOpen adds an answer to the script; given an SFileChoice
        // through the interface, it is the question that uses the answer up.
        prompt.answerQuestion(true).answerSaveQuestion(SaveChangesAnswer::Discard).chooseFileToOpen(L"/a.skmd");
        EXPECT_TRUE(getUserPrompt().askOkCancel(L"q", L"c"));
        EXPECT_EQ(getUserPrompt().askSaveDiscardCancel(L"s", L"c"), SaveChangesAnswer::Discard);
        EXPECT_EQ(getUserPrompt().chooseFileToOpen(SFileChoice{L"t", L"/f", L"", L"*"}), stringw(L"/a.skmd"));
        EXPECT_EQ(prompt.pending(), 0u);
        const std::vector<ScriptedPrompt::Kind> kinds = {ScriptedPrompt::Kind::Question,
                                                         ScriptedPrompt::Kind::SaveQuestion,
                                                         ScriptedPrompt::Kind::OpenFile};
        EXPECT_EQ(prompt.askedKinds(), kinds);
        // Index 2 is the third question asked, the file chooser, whose folder is the second field
        // of the SFileChoice.
        EXPECT_EQ(prompt.asked()[2].folder, L"/f");
    }
    EXPECT_EQ(&getUserPrompt(), &before);
}

// EXPECT_NONFATAL_FAILURE demands exactly one failure containing the text. In the second case the
// mismatched message is that one failure, so the question still in the script must not be reported
// again when the script ends.
TEST(ScriptedPromptTest, FailsOnAnUnscriptedOrUnusedPrompt)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompt prompt;
            EXPECT_FALSE(getUserPrompt().askOkCancel(L"Unexpected", L"c"));
        },
        "unscripted question: \"Unexpected\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompt prompt;
            prompt.answerQuestion(true);
            getUserPrompt().tell(L"Hello", L"c", PromptMessageKind::Information);
        },
        "the script expects a question");
    // This failure comes from the end of the script's life, so the ScriptedPrompt has to be
    // destroyed inside the checked block.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompt prompt;
            prompt.acknowledgeMessage();
        },
        "a scripted message was never asked for");
}

TEST(ScriptedPromptTest, AnswersPageSetupAndPrint)
{
    ScriptedPrompt prompt;
    // The function given with an accepted page setup edits the caller's data as a user would in
    // the dialog; the cancelled one after it has none.
    prompt.answerPageSetup(true, [](wxPageSetupDialogData& data) { data.GetPrintData().SetOrientation(wxLANDSCAPE); })
        .answerPageSetup(false)
        .answerPrint(true)
        .answerPrintWith([](wxPrintout& printout) { return printout.GetTitle() == "Sheet"; });
    wxPageSetupDialogData data;
    data.GetPrintData().SetOrientation(wxPORTRAIT);
    EXPECT_TRUE(getUserPrompt().choosePageSetup(data));
    EXPECT_EQ(data.GetPrintData().GetOrientation(), wxLANDSCAPE);
    // Without this reset the landscape of the accepted call would remain, and a cancelled call
    // that wrongly set landscape again would pass.
    data.GetPrintData().SetOrientation(wxPORTRAIT);
    EXPECT_FALSE(getUserPrompt().choosePageSetup(data));
    EXPECT_EQ(data.GetPrintData().GetOrientation(), wxPORTRAIT) << "Cancel changes nothing";

    // OnPrintPage is pure virtual in wxPrintout, so even a printout that draws nothing must define
    // it.
    struct Sheet : wxPrintout {
        Sheet() : wxPrintout("Sheet") {}
        bool OnPrintPage(int) override { return true; }
    } printout;
    wxPrintDialogData printData;
    EXPECT_TRUE(getUserPrompt().print(printout, printData));
    // This second print is answered by the scripted function, which receives the printout itself
    // and returns true because its title is "Sheet".
    EXPECT_TRUE(getUserPrompt().print(printout, printData));
    const std::vector<ScriptedPrompt::Kind> kinds = {ScriptedPrompt::Kind::PageSetup, ScriptedPrompt::Kind::PageSetup,
                                                     ScriptedPrompt::Kind::Print, ScriptedPrompt::Kind::Print};
    EXPECT_EQ(prompt.askedKinds(), kinds);

    // The four scripted answers are used up by now, so this call must both report a failure and
    // return false.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(getUserPrompt().choosePageSetup(data)), "unscripted page setup");
}
