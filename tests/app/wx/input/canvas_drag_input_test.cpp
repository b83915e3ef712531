// The canvas driven with the real pointer in the real main window.
#include <gtest/gtest.h>

#include "app/wx/MainFrame.h"
#include "app/wx/MainView.h"
#include "document/UndoManager.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/CanvasPage.h"
#include "tests/support/WindowDriving.h"

namespace {

class CanvasDragInputTest : public MainFrameFixture {};

TEST_F(CanvasDragInputTest, AShapeSelectedAndDraggedByItsMarkerIsUndoneInOneStep)
{
    WebHierarchicalElement* page = frame->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    WebDocumentShapeNode* box = canvastest::addBox(page, 100, 80);
    frame->RefreshViews(RefreshFlags::Content);
    pump();
    WebDocumentView* view = frame->GetMainView()->GetCurrentPageView();
    ASSERT_NE(view, nullptr);
    WebDocumentEditor* canvas = view->GetEditor();
    auto toWindow = [&](int x, int y) { return canvastest::pixelOf(*canvas, x, y); };

    dialog_test::Input input;
    input.clickAt(canvas, toWindow(160, 110));
    ASSERT_EQ(frame->GetSelection().GetSelectedElement(), box) << "a click selects the shape";
    ASSERT_TRUE(canvas->GetState().handle(EditorHandle::Move).visible);
    const wxPoint from = canvastest::handleCentre(*canvas, EditorHandle::Move);
    UndoManager* undo = UndoManager::getInstance(true);
    const kel::u32 steps = undo->getUndoStepCount();
    input.dragFromTo(canvas, from, from + wxPoint(60, 40));
    dialog_test::pumpUntil([&] { return undo->getUndoStepCount() == steps + 1; });
    EXPECT_EQ(box->getPosition(), kel::core::position2d<kel::s32>(160, 120));
    EXPECT_EQ(undo->getUndoStepCount(), steps + 1) << "the drag is one step";
    EXPECT_FALSE(canvas->HasCapture());

    undo->undo();
    pump();
    EXPECT_EQ(box->getPosition(), kel::core::position2d<kel::s32>(100, 80));
}

} // namespace
