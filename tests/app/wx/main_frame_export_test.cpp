// The main window's export and print commands, sent as menu commands, with the
// prompt scripted: what they ask, in which order, and what they leave behind.
#include <gtest/gtest.h>

#include <wx/cmndata.h>

#include "app/export/PageExport.h"
#include "app/wx/MainFrame.h"
#include "app/wx/MainView.h"
#include "document/WebHierarchicalElement.h"
#include "editor/CommandIds.h"
#include "print/QuickPrint.h"
#include "tests/app/wx/main_frame_fixture.h"

namespace {

// Sends the window's image, PDF and print commands with no real dialogs, then reads the scripted
// prompt's record, the frame's preview window and the remembered page setup. The page setup is
// reached through static calls on QuickPrint, not through the frame, so a fresh frame alone would
// not clear it. It is therefore forgotten on both sides of each test, and a setup confirmed in one
// test cannot change what the next one asks.
class MainFrameExportTest : public MainFrameFixture {
protected:
    MainFrameExportTest() { QuickPrint::forgetPageSetup(); }
    ~MainFrameExportTest() override { QuickPrint::forgetPageSetup(); }
};

TEST_F(MainFrameExportTest, WithoutATabTheImageCommandsSaySoAndTheOthersDoNothing)
{
    // The new document's page opens in a tab: closed, no page is in front.
    frame->GetMainView()->CloseAllPages();
    ASSERT_EQ(frame->GetMainView()->GetCurrentPageView(), nullptr);
    for (int id : {ID_FILE_EXPORT_IMAGE, ID_EDIT_COPY_AS_IMAGE}) {
        // The reply has to be queued before the command goes out, since the prompt fails the test
        // on a message it was not told about.
        prompt.acknowledgeMessage();
        EXPECT_TRUE(sendCommand(id));
        ASSERT_EQ(prompt.asked().size(), 1u) << id;
        EXPECT_EQ(prompt.asked()[0].message, L"Please open the diagram you want to save as image.");
        EXPECT_EQ(prompt.asked()[0].caption, L"Skemio");
        // Empties the record so that the second id also counts from zero and the loop below can
        // demand that nothing was asked.
        prompt.forget();
    }
    for (int id : {ID_FILE_EXPORT_PDF, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW}) {
        EXPECT_TRUE(sendCommand(id));
        EXPECT_TRUE(prompt.asked().empty()) << id;
    }
    EXPECT_EQ(frame->GetPrintPreviewFrame(), nullptr);
}

TEST_F(MainFrameExportTest, PrintSetupAlwaysAsksAndOkIsRemembered)
{
    prompt.answerPageSetup(false);
    EXPECT_TRUE(sendCommand(ID_FILE_PRINT_SETUP));
    EXPECT_FALSE(QuickPrint::IsPageSetupRemembered()) << "Cancel remembers nothing";

    prompt.answerPageSetup(true, [](wxPageSetupDialogData& data) { data.GetPrintData().SetOrientation(wxLANDSCAPE); });
    EXPECT_TRUE(sendCommand(ID_FILE_PRINT_SETUP));
    EXPECT_TRUE(QuickPrint::IsPageSetupRemembered());
    QuickPrint printout(nullptr, 1, wxString(), 0, 30.f, 0.f);
    // No answer is queued here, so a dialog would fail the test; the landscape setup has to come
    // from what the earlier OK left behind, read through a new QuickPrint.
    ASSERT_TRUE(printout.ShowPageSetup(false));
    EXPECT_EQ(printout.GetPrintData().GetOrientation(), wxLANDSCAPE);

    prompt.answerPageSetup(true);
    EXPECT_TRUE(sendCommand(ID_FILE_PRINT_SETUP)) << "asked again after one was confirmed";
    // Cancel, OK and OK again make three entries; the ShowPageSetup(false) call in between adds
    // none.
    const std::vector<ScriptedPrompt::Kind> kinds(3, ScriptedPrompt::Kind::PageSetup);
    EXPECT_EQ(prompt.askedKinds(), kinds);
}

TEST_F(MainFrameExportTest, ExportResolutionStaysWithinNormalToVeryHigh)
{
    EXPECT_EQ(frame->GetExportResolution(), 1);
    frame->SetExportResolution(4);
    EXPECT_EQ(frame->GetExportResolution(), 4);
    // Values outside 1 to 4 move to the nearer end: 9 becomes 4, and 0 becomes 1.
    frame->SetExportResolution(9);
    EXPECT_EQ(frame->GetExportResolution(), 4);
    frame->SetExportResolution(0);
    EXPECT_EQ(frame->GetExportResolution(), 1);
}

} // namespace

namespace {

TEST_F(MainFrameExportTest, PrintPreviewCoversMostOfTheWindowAndNamesTheDocument)
{
    // With no page setup remembered, the preview asks for one before it opens, so OK is queued
    // first.
    prompt.answerPageSetup(true);
    EXPECT_TRUE(sendCommand(ID_FILE_PRINT_PREVIEW));
    wxFrame* preview = frame->GetPrintPreviewFrame();
    ASSERT_NE(preview, nullptr);
    const std::wstring pageName(frame->GetCurrentPage()->getName());
    EXPECT_EQ(std::wstring(preview->GetTitle().wc_str()), L"Skemio - Unsaved Document - " + pageName);
    const wxRect main = frame->GetRect();
    const wxRect shown = preview->GetRect();
    EXPECT_NEAR(shown.width, main.width * kPrintPreviewShare, 2);
    EXPECT_NEAR(shown.height, main.height * kPrintPreviewShare, 2);
    EXPECT_TRUE(main.Contains(shown)) << "over the main window";
    // A closed frame is destroyed later, from the event loop. The weak reference turns null at
    // that moment, which gives the pump a condition to wait for where a plain pointer would
    // dangle.
    wxWeakRef<wxFrame> closing = preview;
    preview->Close(true);
    dialog_test::pumpUntil([&] { return !closing; });
}

} // namespace
