// A new user's whole path through the real main window, with the real pointer
// and keyboard: Add Diagram, a shape and a text picked from the tool palette
// and clicked onto the page, words typed into both, a line drawn from one to
// the other, Ctrl+S with the chooser answered by the script, the document
// opened again from the command line, then exported as a picture and as a
// PDF through the File menu's commands, with both files read back.
//
// Menu items are sent as the commands their clicks send (a toolkit menu's
// items cannot be found on the screen); everything on the page, the palette
// and the dialog is done with real input.
#include <gtest/gtest.h>
#include <wx/button.h>

#include <filesystem>
#include <string>

#include "app/wx/MainFrame.h"
#include "app/wx/MainView.h"
#include "dialogs/UserSelectPageDialog.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "editor/ComponentCatalogue.h"
#include "editor/wx/ToolSetPalette.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "print/QuickPrint.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/ExportedFiles.h"
#include "tests/support/WindowDriving.h"

namespace {

using kel::s32;
using kel::core::position2d;
using kel::core::rect;
using kel::core::stringw;
using Kind = ScriptedPrompt::Kind;

const ElementTypeId kRectangleTool = makeElementTypeId("sha3");

// The page's node of exactly this type (a shape is a text node too).
template <class T> T* childOfType(WebHierarchicalElement* page, ElementTypeId type)
{
    for (WebHierarchicalElement* child : page->getChildren())
        if (child->getType() == type)
            return static_cast<T*>(child);
    return nullptr;
}

std::wstring textOf(WebDocumentTextNode* node)
{
    // From the text runs: right after loading no layout has run yet.
    return node->getTextRange(0, 1000).c_str();
}

class EditorEndToEndTest : public MainFrameFixture {
protected:
    EditorEndToEndTest() { QuickPrint::forgetPageSetup(); }
    ~EditorEndToEndTest() override { QuickPrint::forgetPageSetup(); }

    WebDocumentEditor* canvas()
    {
        WebDocumentView* view = frame->GetMainView()->GetCurrentPageView();
        return view ? view->GetEditor() : nullptr;
    }
    // A page point in the canvas's window; it must be on the visible canvas.
    wxPoint onCanvas(position2d<s32> at)
    {
        int x = at.x, y = at.y;
        canvas()->DocumentToWindow(x, y);
        EXPECT_TRUE(wxRect(canvas()->GetClientSize()).Contains(x, y))
            << "page point " << at.x << "," << at.y << " lies outside the canvas";
        return wxPoint(x, y);
    }

    // Add Diagram from the Insert menu; its dialog, shown for real, is left
    // at "empty page" and closed with a click on OK.
    void addDiagram()
    {
        prompt.answerModal([this](wxDialog& dialog) {
            auto& chooser = static_cast<UserSelectPageDialog&>(dialog);
            return dialog_test::showModalWith(dialog, [&] {
                EXPECT_EQ(chooser.GetPageToCopy(), nullptr) << "an empty page is offered first";
                wxWindow* ok = dialog.FindWindow(wxID_OK);
                ASSERT_NE(ok, nullptr);
                input.clickAt(ok, wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2));
            });
        });
        sendCommand(ID_ADD_PAGE);
        EXPECT_EQ(prompt.askedKinds(), std::vector<Kind>{Kind::Modal});
        prompt.forget();
    }

    // A click on the tool's cell of the palette.
    void pickTool(ElementTypeId tool)
    {
        ToolSetPalette* palette = frame->GetToolSetPalette();
        ASSERT_NE(palette, nullptr);
        const int row = findCatalogueRowOfType(tool);
        ASSERT_GE(row, 0);
        ASSERT_EQ(palette->GetEntry(row).typeTag, tool);
        ASSERT_TRUE(palette->GetLayout().isPlaced(row)) << "the tool's cell is not shown";
        const SPaletteRect& cell = palette->GetLayout().getCell(row);
        input.clickAt(palette, wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
        ASSERT_EQ(frame->GetCurrentToolType(), tool);
    }

    // A click with the current tool; the node it inserted, which is selected.
    template <class T> T* insertAt(position2d<s32> at, ElementTypeId type)
    {
        const size_t before = page->getChildren().size();
        input.clickAt(canvas(), onCanvas(at));
        dialog_test::pumpUntil([&] { return page->getChildren().size() > before; });
        EXPECT_EQ(page->getChildren().size(), before + 1);
        auto* node = dynamic_cast<T*>(frame->GetSelectedElement());
        EXPECT_NE(node, nullptr);
        if (node) {
            EXPECT_EQ(node->getType(), type);
        }
        EXPECT_EQ(frame->GetCurrentToolType(), ETI_UNKNOWN) << "the tool is done with";
        return node;
    }

    // A click on the selected node's text puts it into edit mode; Ctrl+A and
    // the words replace its text.
    void typeInto(WebDocumentTextNode* node, const char* words)
    {
        canvas()->UpdateLayout();
        input.clickAt(canvas(), onCanvas(node->getTextBounds().getCenter()));
        dialog_test::pumpUntil([&] { return canvas()->GetEditedTextNode() == node; });
        ASSERT_EQ(canvas()->GetEditedTextNode(), node) << "a click on the selected node edits its text";
        ASSERT_EQ(wxWindow::FindFocus(), canvas()) << "the canvas has the keyboard";
        input.selectAll();
        input.type(words);
        canvas()->UpdateLayout();
    }

    // A click on the empty page ends edit mode and the selection.
    void clickBeside(position2d<s32> at)
    {
        input.clickAt(canvas(), onCanvas(at));
        EXPECT_EQ(canvas()->GetEditedTextNode(), nullptr);
    }

    dialog_test::Input input;
    WebHierarchicalElement* page = nullptr;
};

TEST_F(EditorEndToEndTest, APageMadeWithPointerAndKeysIsSavedReopenedAndExported)
{
    frame->Raise();
    pump(50);
    const size_t pagesBefore = frame->GetDocument()->getChildren().size();
    addDiagram();
    ASSERT_EQ(frame->GetDocument()->getChildren().size(), pagesBefore + 1);
    page = frame->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isType(ETI_PAGE));
    EXPECT_STREQ(page->getName(), L"New Diagram");
    ASSERT_NE(canvas(), nullptr) << "the new page's tab is open";

    // The shape and the text, each picked from the palette and clicked onto the page.
    pickTool(kRectangleTool);
    auto* shape = insertAt<WebDocumentShapeNode>(position2d<s32>(100, 100), ETI_SHAPE);
    ASSERT_NE(shape, nullptr);
    typeInto(shape, "Start");
    EXPECT_EQ(textOf(shape), L"Start");
    clickBeside(position2d<s32>(300, 400));

    pickTool(ETI_TEXT);
    auto* text = insertAt<WebDocumentTextNode>(position2d<s32>(400, 120), ETI_TEXT);
    ASSERT_NE(text, nullptr);
    typeInto(text, "Goal reached");
    EXPECT_EQ(textOf(text), L"Goal reached");
    clickBeside(position2d<s32>(300, 400));

    // The line, dragged from the shape to the text.
    pickTool(ETI_LINE);
    const size_t nodes = page->getChildren().size();
    input.dragFromTo(canvas(), onCanvas(shape->getLayoutRect().getCenter()),
                     onCanvas(text->getLayoutRect().getCenter()));
    dialog_test::pumpUntil([&] { return page->getChildren().size() > nodes; });
    auto* line = childOfType<WebDocumentLineNode>(page, ETI_LINE);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getFromId(), shape->getId());
    EXPECT_EQ(line->getToId(), text->getId());
    const position2d<s32> shapeAt = shape->getPosition(), textAt = text->getPosition();

    // Saved with Ctrl+S: a new document asks for its name, here not ASCII.
    const std::string saved = folders.document("Plän für Ärger.skmd");
    prompt.chooseFileToSave(widePath(saved).c_str());
    input.key('S', wxMOD_CONTROL);
    dialog_test::pumpUntil([&] { return !frame->IsModified(); });
    EXPECT_EQ(prompt.askedKinds(), std::vector<Kind>{Kind::SaveFile});
    prompt.forget();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::u8path(saved)));
    EXPECT_FALSE(frame->IsModified());

    // A new start opens it from the command line, on the page last shown.
    destroyFrame();
    buildFrame();
    frame->GetDocumentSession().OpenFromCommandLine({saved});
    pump(50);
    EXPECT_EQ(title(), L"Skemio - Plän für Ärger.skmd");
    EXPECT_TRUE(prompt.asked().empty());
    ASSERT_EQ(frame->GetDocument()->getChildren().size(), pagesBefore + 1);
    page = frame->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->getName(), L"New Diagram");
    ASSERT_EQ(page->getChildren().size(), 3u);
    shape = childOfType<WebDocumentShapeNode>(page, ETI_SHAPE);
    text = childOfType<WebDocumentTextNode>(page, ETI_TEXT);
    line = childOfType<WebDocumentLineNode>(page, ETI_LINE);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(textOf(shape), L"Start");
    EXPECT_EQ(textOf(text), L"Goal reached");
    EXPECT_EQ(shape->getPosition(), shapeAt);
    EXPECT_EQ(text->getPosition(), textAt);
    s32 fromId = -1, toId = -1;
    ASSERT_TRUE(line->getReferencedNodeIds(fromId, toId));
    EXPECT_EQ(fromId, shape->getId());
    EXPECT_EQ(toId, text->getId());

    // The picture, from the File menu: ".png" appended, the message names it.
    Diagram* shown = static_cast<Diagram*>(page);
    const std::string picture = folders.document("Plan.png");
    prompt.chooseFileToSave(widePath(folders.document("Plan")).c_str()).acknowledgeMessage();
    sendCommand(ID_FILE_EXPORT_IMAGE);
    ASSERT_EQ(prompt.askedKinds(), (std::vector<Kind>{Kind::SaveFile, Kind::Message}));
    EXPECT_EQ(prompt.asked()[1].message, L"Saved diagram as\n" + std::wstring(widePath(picture).c_str()));
    prompt.forget();
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG));
    // The nodes with 20 units around them, one pixel a unit ("Normal").
    const rect<s32> bounds = shown->getNodesBounds(0, 0, 20);
    ASSERT_EQ(image.GetWidth(), bounds.getWidth());
    ASSERT_EQ(image.GetHeight(), bounds.getHeight());
    auto inImage = [&](rect<s32> r) {
        r -= bounds.upperLeftCorner;
        return r;
    };
    EXPECT_TRUE(exported::pixelNear(image, 2, 2, shown->getBackgroundColor())) << "the page at a corner";
    const rect<s32> shapeBox = inImage(shape->getLayoutRect());
    EXPECT_TRUE(exported::pixelNear(image, shapeBox.upperLeftCorner.x + 5, shapeBox.lowerRightCorner.y - 5,
                                    shape->getBackgroundColor()))
        << "the shape's fill in its corner";
    for (WebDocumentTextNode* node : {static_cast<WebDocumentTextNode*>(shape), text}) {
        const rect<s32> words = inImage(node->getTextBounds());
        EXPECT_GT(exported::inkWithin(image, words.upperLeftCorner.x, words.upperLeftCorner.y,
                                      words.lowerRightCorner.x, words.lowerRightCorner.y),
                  20)
            << "the typed words of " << std::string(wxString(textOf(node)).utf8_str());
    }
    // Between the two nodes nothing but the line crosses a column.
    const rect<s32> textBox = inImage(text->getLayoutRect());
    const int gapX = (shapeBox.lowerRightCorner.x + textBox.upperLeftCorner.x) / 2;
    EXPECT_GT(exported::inkWithin(image, gapX, 0, gapX + 1, image.GetHeight()), 0) << "the line at x " << gapX;

    // The PDF: ".pdf" appended, the page setup asked the first time, nothing said.
    prompt.chooseFileToSave(widePath(folders.document("Plan")).c_str()).answerPageSetup(true);
    sendCommand(ID_FILE_EXPORT_PDF);
    ASSERT_EQ(prompt.askedKinds(), (std::vector<Kind>{Kind::SaveFile, Kind::PageSetup}));
    prompt.forget();
    const exported::SPdfFacts pdf = exported::pdfFacts(exported::fileBytes(folders.document("Plan.pdf")));
    EXPECT_TRUE(pdf.header);
    EXPECT_EQ(pdf.pages, 1);
    ASSERT_TRUE(pdf.mediaBox);
    EXPECT_NEAR(pdf.width, exported::kA4WidthPoints, 0.01) << "A4 in points";
    EXPECT_NEAR(pdf.height, exported::kA4HeightPoints, 0.01);
    EXPECT_FALSE(frame->IsModified()) << "exports change nothing";
}

} // namespace
