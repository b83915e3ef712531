// A user's whole path through the real main window: a new page with a shape, a text
// and a line between them, saved through the chooser, opened again from the command
// line, then exported as a picture and as a PDF, with the files read back. The
// commands' questions and messages are answered by the script, in their order.
//
// The page is built through the model, one undo step per change, as the canvas
// gestures build it; the export commands are given the reopened page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <wx/image.h>
#include <wx/print.h>

#include "app/wx/MainFrame.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "print/QuickPrint.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/ExportedFiles.h"
#include "tests/support/UndoContract.h"

namespace {

using kel::core::stringw;
using kel::video::SColor;
using Kind = ScriptedPrompt::Kind;
using exported::fileBytes;
using exported::pixelNear;

const SColor kShapeFill(255, 40, 140, 60);

template <class T> T* firstOfType(WebHierarchicalElement* in, ElementTypeId type)
{
    return static_cast<T*>(in->findFirstOfType(type, false));
}

class EndToEndTest : public MainFrameFixture {
protected:
    EndToEndTest() { QuickPrint::forgetPageSetup(); }
    ~EndToEndTest() override { QuickPrint::forgetPageSetup(); }

    // A new page at the top of the document, as Add Diagram makes it.
    Diagram* addDiagram()
    {
        {
            UndoScope scope;
            frame->AddNewPage(scope.getUndoManager());
        }
        return static_cast<Diagram*>(*frame->GetDocument()->getChildren().begin());
    }

    // A filled shape reading "Start" and a text reading "Goal" beside it, a line
    // from one to the other: each insertion and the typing one undo step.
    void buildPage(Diagram* page)
    {
        WebDocumentShapeNode* shape = nullptr;
        WebDocumentTextNode* text = nullptr;
        {
            UndoScope scope;
            shape = new WebDocumentShapeNode(page, scope.getUndoManager(), ETI_SHAPE);
            shape->setPosition(100, 100);
            shape->setSize(160, 80);
            shape->setBackgroundColor(kShapeFill);
            shape->drop();
        }
        {
            UndoScope scope;
            shape->insertText(L"Start", 0, scope.getUndoManager());
        }
        {
            UndoScope scope;
            text = new WebDocumentTextNode(page, scope.getUndoManager());
            text->setPosition(400, 110);
            text->setSize(150, 60);
            text->drop();
        }
        {
            UndoScope scope;
            text->insertText(L"Goal", 0, scope.getUndoManager());
        }
        {
            UndoScope scope;
            WebDocumentLineNode* line = new WebDocumentLineNode(page, scope.getUndoManager(), ETI_LINE);
            line->setFrom(180, 140, shape, scope.getUndoManager());
            line->setTo(475, 140, text, scope.getUndoManager());
            line->drop();
        }
    }
};

TEST_F(EndToEndTest, APageIsBuiltSavedReopenedAndExportedAsPictureAndPdf)
{
    frame->CreateNewDocument();
    Diagram* page = addDiagram();
    page->rename(L"Plan", nullptr, false);
    buildPage(page);
    EXPECT_TRUE(frame->IsModified());

    // Saved through the chooser under a name that is not ASCII.
    const std::string saved = folders.document("Plän für Ärger.skmd");
    prompt.chooseFileToSave(widePath(saved).c_str());
    ASSERT_TRUE(frame->SaveDocumentAs());
    EXPECT_FALSE(frame->IsModified());
    prompt.forget();

    // A new start opens it from the command line.
    destroyFrame();
    buildFrame();
    frame->GetDocumentSession().OpenFromCommandLine({saved});
    EXPECT_EQ(title(), L"Skemio - Plän für Ärger.skmd");
    EXPECT_TRUE(prompt.asked().empty());

    // The nodes are found, with their text, and the line still joins them.
    WebDocument* document = frame->GetDocument();
    ASSERT_EQ(document->getChildren().size(), 2u) << "the new page and Add Diagram's";
    Diagram* reopened = static_cast<Diagram*>(*document->getChildren().begin());
    ASSERT_TRUE(reopened->isType(ETI_PAGE));
    EXPECT_STREQ(reopened->getName(), L"Plan");
    auto* shape = firstOfType<WebDocumentShapeNode>(reopened, ETI_SHAPE);
    auto* line = firstOfType<WebDocumentLineNode>(reopened, ETI_LINE);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(line, nullptr);
    WebDocumentTextNode* text = nullptr;
    for (WebHierarchicalElement* child : reopened->getChildren())
        if (child->getType() == ETI_TEXT)
            text = static_cast<WebDocumentTextNode*>(child);
    ASSERT_NE(text, nullptr);
    // Read from the text runs: the page is not laid out before a tab shows it.
    EXPECT_EQ(shape->getTextRange(0, 100), stringw(L"Start"));
    EXPECT_EQ(text->getTextRange(0, 100), stringw(L"Goal"));
    kel::s32 fromId = -1, toId = -1;
    ASSERT_TRUE(line->getReferencedNodeIds(fromId, toId));
    EXPECT_EQ(fromId, shape->getId());
    EXPECT_EQ(toId, text->getId());

    // The picture: ".png" appended, the message names the file written.
    const std::string picture = folders.document("Plan.png");
    // Exports change nothing in the document and record no undo step.
    auto documentState = [&] { return std::make_pair(frame->IsModified(), reopened->getChildren().size()); };
    prompt.chooseFileToSave(widePath(folders.document("Plan")).c_str()).acknowledgeMessage();
    EXPECT_TRUE(keepsUndoContract(UndoManager::getInstance(), documentState,
                                  [&](UndoManager*) { frame->ExportImage(reopened, false); }, UndoStep::None));
    ASSERT_EQ(prompt.askedKinds(), (std::vector<Kind>{Kind::SaveFile, Kind::Message}));
    EXPECT_EQ(prompt.asked()[1].message, L"Saved diagram as\n" + std::wstring(widePath(picture).c_str()));
    EXPECT_EQ(frame->GetSelectedElement(), reopened) << "the page selected";
    EXPECT_EQ(frame->GetFirstSelectedNode(), nullptr) << "and no node";
    prompt.forget();
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG));
    // The nodes with 20 units around them, at one pixel a unit ("Normal").
    const kel::core::rect<kel::s32> bounds = reopened->getNodesBounds(0, 0, 20);
    EXPECT_EQ(bounds.upperLeftCorner, kel::core::position2d<kel::s32>(80, 80));
    EXPECT_EQ(image.GetWidth(), bounds.getWidth());
    EXPECT_EQ(image.GetHeight(), bounds.getHeight());
    EXPECT_TRUE(pixelNear(image, 2, 2, reopened->getBackgroundColor())) << "the page's background at a corner";
    EXPECT_TRUE(pixelNear(image, 180 - 80, 160 - 80, kShapeFill)) << "the shape's fill below its text";
    const int lineX = (260 + 400) / 2 - 80, lineY = 140 - 80;
    EXPECT_TRUE(exported::isInk(image, lineX, lineY)) << "the line between the nodes";

    // The PDF: ".pdf" appended, the page setup asked the first time, nothing said.
    const std::string pdfPath = folders.document("Plan.pdf");
    prompt.chooseFileToSave(widePath(folders.document("Plan")).c_str()).answerPageSetup(true);
    EXPECT_TRUE(keepsUndoContract(UndoManager::getInstance(), documentState,
                                  [&](UndoManager*) { frame->ExportPdf(reopened); }, UndoStep::None));
    ASSERT_EQ(prompt.askedKinds(), (std::vector<Kind>{Kind::SaveFile, Kind::PageSetup}));
    prompt.forget();
    const exported::SPdfFacts pdf = exported::pdfFacts(fileBytes(pdfPath));
    EXPECT_TRUE(pdf.header);
    EXPECT_EQ(pdf.pages, 1);
    ASSERT_TRUE(pdf.mediaBox);
    EXPECT_NEAR(pdf.width, exported::kA4WidthPoints, 0.01) << "A4 in points";
    EXPECT_NEAR(pdf.height, exported::kA4HeightPoints, 0.01);
}

// What a failed or cancelled export leaves: the old file, byte for byte, and the
// write-failure message before anything else is asked.
TEST_F(EndToEndTest, FailedAndCancelledExportsKeepTheOldFiles)
{
    frame->CreateNewDocument();
    Diagram* page = addDiagram();
    buildPage(page);
    const std::string pdfPath = folders.document("Report.pdf");
    const std::string pngPath = folders.document("Report.png");
    std::ofstream(pdfPath, std::ios::binary) << "the old report";
    std::ofstream(pngPath, std::ios::binary) << "the old picture";

    // The extended name exists: the replace question; No ends the command.
    prompt.chooseFileToSave(widePath(folders.document("Report")).c_str()).answerQuestion(false);
    frame->ExportPdf(page);
    EXPECT_EQ(prompt.askedKinds(), (std::vector<Kind>{Kind::SaveFile, Kind::Question}));
    prompt.forget();
    prompt.chooseFileToSave(widePath(folders.document("Report")).c_str()).answerQuestion(false);
    frame->ExportImage(page, false);
    EXPECT_EQ(prompt.askedKinds(), (std::vector<Kind>{Kind::SaveFile, Kind::Question}));
    prompt.forget();

    // The name as chosen (the chooser asked already); the page setup cancelled.
    prompt.chooseFileToSave(widePath(pdfPath).c_str()).answerPageSetup(false);
    frame->ExportPdf(page);
    EXPECT_EQ(prompt.askedKinds(), (std::vector<Kind>{Kind::SaveFile, Kind::PageSetup}));
    prompt.forget();
    EXPECT_FALSE(QuickPrint::IsPageSetupRemembered());

    // Targets that cannot be written (a folder of that name, a missing folder): the
    // message naming the file and the reason, and no page setup.
    std::filesystem::create_directory(folders.document("taken.pdf"));
    std::filesystem::create_directory(folders.document("taken.png"));
    const std::wstring inTheWay = L"A folder of that name is in the way.";
    const std::wstring noFolder = L"The folder it should go into does not exist.";
    const std::pair<const char*, std::wstring> targets[] = {{"taken.pdf", inTheWay},
                                                            {"missing/Report.pdf", noFolder},
                                                            {"taken.png", inTheWay},
                                                            {"missing/Report.png", noFolder}};
    for (const auto& [name, reason] : targets) {
        const std::string target = folders.document(name);
        prompt.chooseFileToSave(widePath(target).c_str()).acknowledgeMessage();
        if (target.back() == 'f')
            frame->ExportPdf(page);
        else
            frame->ExportImage(page, false);
        ASSERT_EQ(prompt.askedKinds(), (std::vector<Kind>{Kind::SaveFile, Kind::Message})) << name;
        EXPECT_EQ(prompt.asked()[1].message,
                  L"Could not write the file '" + std::wstring(widePath(target).c_str()) + L"'. " + reason);
        EXPECT_EQ(prompt.asked()[1].messageKind, PromptMessageKind::Error);
        prompt.forget();
    }

    EXPECT_EQ(fileBytes(pdfPath), "the old report");
    EXPECT_EQ(fileBytes(pngPath), "the old picture");
    EXPECT_FALSE(std::filesystem::exists(folders.document("missing")));
}

// Copy as Image puts the page on the display's clipboard, which no other test
// may take meanwhile: its suite holds the clipboard lock.
class EndToEndXClipboard : public EndToEndTest {};

// Copy as Image says nothing.
TEST_F(EndToEndXClipboard, CopyAsImageIsSilent)
{
    frame->CreateNewDocument();
    Diagram* page = addDiagram();
    buildPage(page);
    frame->ExportImage(page, true);
    EXPECT_TRUE(prompt.asked().empty());
}

// Print Preview with a remembered page setup opens the preview frame at once,
// which the test finds and closes.
TEST_F(EndToEndTest, PreviewOpensItsFrame)
{
    frame->CreateNewDocument();
    Diagram* page = addDiagram();
    buildPage(page);

    prompt.answerPageSetup(true);
    frame->PrintPage(page, true);
    EXPECT_EQ(prompt.askedKinds(), std::vector<Kind>{Kind::PageSetup}) << "the first of the run";
    prompt.forget();
    wxWeakRef<wxFrame> preview = frame->GetPrintPreviewFrame();
    ASSERT_NE(preview.get(), nullptr);
    EXPECT_TRUE(preview->IsShown());
    EXPECT_TRUE(dynamic_cast<wxPreviewFrame*>(preview.get()));

    // Again, with the setup remembered: no question, a fresh frame in its place.
    frame->PrintPage(page, true);
    EXPECT_TRUE(prompt.asked().empty());
    dialog_test::pumpUntil([&] { return !preview; });
    EXPECT_EQ(preview.get(), nullptr) << "the first frame closed";
    preview = frame->GetPrintPreviewFrame();
    ASSERT_NE(preview.get(), nullptr);
    preview->Close(true);
    dialog_test::pumpUntil([&] { return !preview; });
    EXPECT_EQ(frame->GetPrintPreviewFrame(), nullptr);

    // Print: the system's dialog through the prompt; its Cancel is not reported.
    prompt.answerPrint(false);
    frame->PrintPage(page, false);
    EXPECT_EQ(prompt.askedKinds(), std::vector<Kind>{Kind::Print});
}

} // namespace
