// The pointer shape over the canvas, with the real pointer in the real main
// window, read back from the display server.
#include <gtest/gtest.h>

#include "app/wx/MainFrame.h"
#include "app/wx/MainView.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/CanvasPage.h"
#include "tests/support/WindowDriving.h"

#include "shown_cursor.h"

namespace {

// Selects a box on the page, moves the pointer over the bare page, four of the box's handles and
// its margin, and checks each stop twice. The canvas's own cursor is compared at once, while the
// shape read from the display is kept in a ShownCursor. Those readings are compared with each
// other at the end, so no particular image is expected, only which stops look alike and which
// differ.
class CanvasCursorInputTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        // A skip in SetUp also keeps the test body from running, so no reading is taken where none
        // can be had.
        if (!canReadShownCursor())
            GTEST_SKIP() << "the display server cannot show its cursor";
    }
};

TEST_F(CanvasCursorInputTest, ThePointerTakesEachHandlesShapeOverIt)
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
    auto centreOf = [&](EditorHandle h) { return canvastest::handleCentre(*canvas, h); };

    dialog_test::Input input;
    // The box covers 100 to 220 across and 80 to 140 down, so this click lands 5 units above its
    // bottom edge.
    input.clickAt(canvas, toWindow(160, 135));
    ASSERT_EQ(frame->GetSelection().GetSelectedElement(), box);
    ASSERT_TRUE(canvas->GetState().handle(EditorHandle::TopLeft).visible);

    // The pointer over a point: the canvas's choice, and what the display shows.
    auto over = [&](const wxPoint& p) {
        // Stopping one pixel off first makes the second move a real motion, even if the pointer
        // already stood at p.
        input.moveTo(canvas, p + wxPoint(1, 1));
        input.moveTo(canvas, p);
        return readShownCursor();
    };
    const ShownCursor page1 = over(toWindow(600, 400));
    EXPECT_TRUE(canvas->GetCursor().IsSameAs(*wxSTANDARD_CURSOR)) << "the page";
    const ShownCursor topLeft = over(centreOf(EditorHandle::TopLeft));
    EXPECT_TRUE(canvas->GetCursor().IsSameAs(canvas->GetHandleCursor(EditorHandle::TopLeft)));
    const ShownCursor bottomRight = over(centreOf(EditorHandle::BottomRight));
    EXPECT_TRUE(canvas->GetCursor().IsSameAs(canvas->GetHandleCursor(EditorHandle::BottomRight)));
    const ShownCursor right = over(centreOf(EditorHandle::Right));
    EXPECT_TRUE(canvas->GetCursor().IsSameAs(canvas->GetHandleCursor(EditorHandle::Right)));
    const ShownCursor marker = over(centreOf(EditorHandle::Move));
    EXPECT_TRUE(canvas->GetCursor().IsSameAs(canvas->GetHandleCursor(EditorHandle::Move)));
    // The box's margin, outside its text: the selected box can be moved from there.
    const ShownCursor body = over(toWindow(104, 84));
    EXPECT_TRUE(canvas->GetCursor().IsSameAs(canvas->GetMoveCursor()));
    // Taken after the handles, this shows that their shapes do not linger once the pointer leaves
    // the box.
    const ShownCursor page2 = over(toWindow(600, 400));

    // Empty readings would equal each other and let the equalities below pass without proving
    // anything.
    ASSERT_GT(page1.width, 0);
    EXPECT_EQ(page2, page1) << "back over the page, the page's pointer";
    EXPECT_NE(topLeft, page1) << "a corner handle shows its own shape";
    EXPECT_EQ(bottomRight, topLeft) << "the two corners of one diagonal share a shape";
    EXPECT_NE(right, topLeft) << "a side handle shows another";
    EXPECT_NE(right, page1);
    EXPECT_NE(marker, page1);
    EXPECT_EQ(body, marker) << "the box itself and its move marker share the move shape";
}

} // namespace
