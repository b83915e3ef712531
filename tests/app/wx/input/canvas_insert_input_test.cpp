// Drawing a line, inserting a shape and dropping a file in the real main
// window, the line and the shape with the real pointer; the keys typed right
// after an insertion go to the new node.
#include <gtest/gtest.h>

#include <wx/image.h>

#include <algorithm>
#include <functional>

#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainFrame.h"
#include "app/wx/MainView.h"
#include "document/UndoManager.h"
#include "editor/wx/DocEditorFileDropTarget.h"
#include "editor/wx/ToolSetPalette.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/CanvasPage.h"
#include "tests/support/WindowDriving.h"

namespace {

class CanvasInsertInputTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        page = frame->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        left = addBox(100, 80);
        right = addBox(260, 80);
        frame->RefreshViews(RefreshFlags::Content);
        pump();
        view = frame->GetMainView()->GetCurrentPageView();
        ASSERT_NE(view, nullptr);
        canvas = view->GetEditor();
    }
    WebDocumentShapeNode* addBox(int x, int y) { return canvastest::addBox(page, x, y); }
    wxPoint toWindow(int x, int y) { return canvastest::pixelOf(*canvas, x, y); }
    // The main window takes a tool once its palette is there to show it.
    bool selectTool(ElementTypeId tool)
    {
        frame->SelectTool(tool);
        return frame->GetCurrentToolType() == tool;
    }
    // Picks a shape-set shape by its label, as its click in the palette does;
    // false when the palette has no such shape.
    bool pickPaletteShape(const wchar_t* label)
    {
        ToolSetPalette* palette = frame->GetToolSetPalette();
        if (!palette)
            return false;
        palette->UpdateLayout();
        for (int i = 0; i < palette->GetEntryCount(); ++i) {
            if (palette->GetEntry(i).typeTag != ETI_MULTI_POLY || palette->GetLayout().getText(i) != label ||
                !palette->GetLayout().isPlaced(i))
                continue;
            const SPaletteRect& cell = palette->GetLayout().getCell(i);
            return palette->HandleClick(cell.x + cell.width / 2, cell.y + cell.height / 2) == i;
        }
        return false;
    }
    size_t children() { return page->getChildren().size(); }
    WebHierarchicalElement* lastChild()
    {
        WebHierarchicalElement* found = nullptr;
        for (auto it = page->getChildren().begin(); it != page->getChildren().end(); ++it)
            found = *it;
        return found;
    }

    WebHierarchicalElement* page = nullptr;
    WebDocumentShapeNode* left = nullptr;
    WebDocumentShapeNode* right = nullptr;
    WebDocumentView* view = nullptr;
    WebDocumentEditor* canvas = nullptr;
    dialog_test::Input input;
};

TEST_F(CanvasInsertInputTest, ALineDrawnWithThePointerJoinsTwoShapesInOneStep)
{
    for (float zoom : {1.f, 2.f}) {
        SCOPED_TRACE(zoom);
        canvas->SetZoom(zoom);
        view->UpdateZoomAndToolbars(false, true, false);
        pump();
        UndoManager* undo = UndoManager::getInstance(true);
        const kel::u32 steps = undo->getUndoStepCount();
        const size_t before = children();
        if (!selectTool(makeElementTypeId("lin2")))
            GTEST_SKIP() << "the main window has no tool palette to take the line tool";
        input.dragFromTo(canvas, toWindow(200, 110), toWindow(290, 110));
        dialog_test::pumpUntil([&] { return children() == before + 1; });
        ASSERT_EQ(children(), before + 1);
        auto* line = static_cast<WebDocumentLineNode*>(lastChild());
        ASSERT_TRUE(line->isType(ETI_LINE));
        EXPECT_EQ(line->getFromId(), left->getId());
        EXPECT_EQ(line->getToId(), right->getId());
        EXPECT_EQ(line->countWaypoints(), 1) << "a curved line bends";
        EXPECT_EQ(frame->GetSelection().GetSelectedElement(), line);
        EXPECT_EQ(frame->GetCurrentToolType(), ETI_UNKNOWN);
        EXPECT_EQ(undo->getUndoStepCount(), steps + 1);
        EXPECT_FALSE(canvas->HasCapture());
        undo->undo();
        pump();
        EXPECT_EQ(children(), before);
    }
}

TEST_F(CanvasInsertInputTest, AClickWithAShapeToolInsertsItUnderThePointer)
{
    if (!selectTool(makeElementTypeId("sha1")))
        GTEST_SKIP() << "the main window has no tool palette to take the shape tool";
    const size_t before = children();
    input.clickAt(canvas, toWindow(250, 300));
    dialog_test::pumpUntil([&] { return children() == before + 1; });
    auto* shape = static_cast<WebDocumentNode*>(lastChild());
    ASSERT_TRUE(shape->isType(ETI_SHAPE));
    EXPECT_EQ(shape->getPosition(), (kel::core::position2d<kel::s32>(250, 300)));
    EXPECT_EQ(frame->GetSelection().GetSelectedElement(), shape);
    EXPECT_EQ(frame->GetCurrentToolType(), ETI_UNKNOWN);
}

// A shape of a shape set picked in the palette, then a click with the pointer
// on the page: its drawing goes in, no taller than 160, and the Properties
// pane names the shape that was picked as its type.
TEST_F(CanvasInsertInputTest, AShapeSetShapeClickedInThePaletteGoesOnThePage)
{
    ToolSetPalette* palette = frame->GetToolSetPalette();
    ASSERT_NE(palette, nullptr);
    int shape = -1;
    for (int i = 0; i < palette->GetEntryCount() && shape < 0; ++i)
        if (palette->GetEntry(i).typeTag == ETI_MULTI_POLY && palette->GetLayout().getText(i) == L"Decision")
            shape = i;
    ASSERT_GE(shape, 0) << "the shape sets hold the Decision";
    palette->UpdateLayout();
    ASSERT_TRUE(palette->GetLayout().isPlaced(shape));
    const SPaletteRect& cell = palette->GetLayout().getCell(shape);
    // The cell may lie below the pane's fold: picked through the palette's own click.
    EXPECT_EQ(palette->HandleClick(cell.x + cell.width / 2, cell.y + cell.height / 2), shape);
    ASSERT_EQ(frame->GetCurrentToolType(), ETI_MULTI_POLY);
    float width = 0, height = 0;
    ASSERT_NE(palette->GetSelectedCustomShape(&width, &height, nullptr), nullptr);

    UndoManager* undo = UndoManager::getInstance(true);
    const kel::u32 steps = undo->getUndoStepCount();
    const size_t before = children();
    input.clickAt(canvas, toWindow(250, 300));
    dialog_test::pumpUntil([&] { return children() == before + 1; });
    auto* poly = static_cast<WebDocumentMultiPolyNode*>(lastChild());
    ASSERT_TRUE(poly->isType(ETI_MULTI_POLY));
    EXPECT_EQ(poly->getPosition(), (kel::core::position2d<kel::s32>(250, 300)));
    EXPECT_GT(poly->getPolygons().size(), 0u);
    EXPECT_LE(poly->getSize().height, 160);
    EXPECT_EQ(poly->getSize().height, static_cast<int>(std::min(height, 160.f)));
    EXPECT_EQ(frame->GetSelection().GetSelectedElement(), poly);
    EXPECT_EQ(frame->GetCurrentToolType(), ETI_UNKNOWN);
    EXPECT_EQ(undo->getUndoStepCount(), steps + 1);
    const wxPGProperty* type = frame->GetPropertyWindow()->FindRow("ShapeType");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetValueAsString(), "Decision");
}

// A tool's click on the page leaves the keyboard with the new node, wherever
// it was before (here in the Properties pane, where Tab and the arrows mean
// something else).
TEST_F(CanvasInsertInputTest, TheKeysTypedAfterAnInsertionGoToTheNewNode)
{
    using point = kel::core::position2d<kel::s32>;
    // Each case clicks elsewhere: two clicks close together in time and place
    // are a double click.
    const struct {
        const char* what;
        std::function<bool()> pickTool;
        point at;
        int key;
        std::function<size_t(WebDocumentNode*)> count; // goes up by one with the key
    } cases[] = {
        {"Tab on a new mind map adds a sub-topic", [this] { return selectTool(ETI_MIND_MAP_ROOT); }, point(250, 300),
         WXK_TAB, [](WebDocumentNode* root) { return root->getChildren().size(); }},
        {"Right moves a new Terminal by a unit", [this] { return pickPaletteShape(L"Terminal"); }, point(420, 240),
         WXK_RIGHT, [](WebDocumentNode* shape) { return size_t(shape->getPosition().x); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wxWindow* elsewhere = frame->GetPropertyWindow()->GetGrid();
        elsewhere->SetFocus();
        ASSERT_TRUE(dialog_test::pumpUntil([elsewhere] { return wxWindow::FindFocus() == elsewhere; }));
        ASSERT_TRUE(c.pickTool());
        const size_t before = children();
        input.clickAt(canvas, toWindow(c.at.x, c.at.y));
        ASSERT_TRUE(dialog_test::pumpUntil([&] { return children() == before + 1; }));
        auto* placed = static_cast<WebDocumentNode*>(lastChild());
        ASSERT_EQ(placed->getPosition(), c.at);
        const size_t count = c.count(placed);
        input.key(c.key);
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return c.count(placed) == count + 1; }));
        // The next case starts from the page as it was.
        UndoManager* undo = UndoManager::getInstance(true);
        while (children() > before && undo->canUndo())
            undo->undo();
        frame->RefreshViews(RefreshFlags::Content | RefreshFlags::Selection);
        pump();
    }
}

TEST_F(CanvasInsertInputTest, AFileDroppedOnThePageBecomesAPicture)
{
    const std::string path = folders.document("dropped.PNG");
    wxImage image(50, 40);
    image.SetRGB(wxRect(0, 0, 50, 40), 200, 30, 30);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
    auto* target = dynamic_cast<DocEditorFileDropTarget*>(canvas->GetDropTarget());
    ASSERT_NE(target, nullptr);
    wxArrayString files;
    files.Add(path);
    const wxPoint at = toWindow(300, 250);
    EXPECT_TRUE(target->OnDropFiles(at.x, at.y, files));
    pump(100);
    auto* picture = static_cast<WebDocumentImageNode*>(lastChild());
    ASSERT_TRUE(picture->isType(ETI_IMAGE));
    EXPECT_EQ(picture->getPosition(), (kel::core::position2d<kel::s32>(300, 250)));
    EXPECT_EQ(picture->getSize(), (kel::core::dimension2d<kel::s32>(50, 40)));
    EXPECT_NE(frame->GetSelection().GetSelectedElement(), picture);
}

} // namespace
