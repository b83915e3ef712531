// The canvas driven with the real pointer in the real main window.
#include <gtest/gtest.h>

#include <utility>

#include "app/wx/MainFrame.h"
#include "app/wx/MainView.h"
#include "document/UndoManager.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/CanvasPage.h"
#include "tests/support/WindowDriving.h"

// Xlib last: its macros would rewrite what follows it.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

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

// Moves that come in one burst (as a paste gives them back, or a quick hand
// on a busy display) may not all reach the canvas: the toolkit hands over the
// first and drops the others it read with it. The drag still ends where the
// button went up, in one step that undo takes back.
TEST_F(CanvasDragInputTest, ADragWhoseMovesComeInOneBurstEndsWhereTheButtonIsReleased)
{
    WebHierarchicalElement* page = frame->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    WebDocumentShapeNode* box = canvastest::addBox(page, 300, 200);
    frame->RefreshViews(RefreshFlags::Content);
    pump();
    WebDocumentView* view = frame->GetMainView()->GetCurrentPageView();
    ASSERT_NE(view, nullptr);
    WebDocumentEditor* canvas = view->GetEditor();
    const wxPoint from = canvas->ClientToScreen(canvastest::pixelOf(*canvas, 340, 230));
    const wxPoint to = from + wxPoint(100, 100);
    ASSERT_TRUE(wxRect(wxPoint(0, 0), wxGetDisplaySize()).Contains(to));
    UndoManager* undo = UndoManager::getInstance(true);
    const kel::u32 steps = undo->getUndoStepCount();

    dialog_test::Input input;
    input.moveTo(canvas, canvas->ScreenToClient(from));
    input.press();
    ASSERT_TRUE(canvas->GetState().isMovingSelection()) << "the press did not take the shape";
    // Three moves sent at once through the display server's test extension,
    // on a connection of the test's own, with the pointer where they end.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    for (const wxPoint& step : {from + wxPoint(35, 30), from + wxPoint(85, 80), to})
        XTestFakeMotionEvent(display, -1, step.x, step.y, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    ASSERT_TRUE(dialog_test::pumpUntil([&] { return wxGetMousePosition() == to; }));
    pump();
    input.release();
    ASSERT_TRUE(dialog_test::pumpUntil([&] { return undo->getUndoStepCount() == steps + 1; })) << "no step was made";
    pump();
    EXPECT_EQ(std::make_pair(box->getPosition().x, box->getPosition().y), std::make_pair(400, 300))
        << "not where the button went up";
    EXPECT_EQ(undo->getUndoStepCount(), steps + 1) << "the drag is one step";

    undo->undo();
    pump();
    EXPECT_EQ(std::make_pair(box->getPosition().x, box->getPosition().y), std::make_pair(300, 200));
    EXPECT_EQ(std::make_pair(box->getSize().width, box->getSize().height), std::make_pair(120, 60));
}

} // namespace
