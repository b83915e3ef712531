// A line drawn between two shapes with the real pointer, at two views, and
// read back from the window. This program runs alone on a display of its own.
#include <gtest/gtest.h>

#include "document/UndoManager.h"
#include "document/WebElementFactory.h"
#include "nodes/WebDocumentLineNode.h"
#include "tests/editor/wx/tab_test_support.h"
#include "tests/support/ScreenPixels.h"

namespace {

using kel::video::SColor;

class CanvasLinePointerTest : public TabFixture {
protected:
    CanvasLinePointerTest()
    {
        registerNodeTypes();
        UndoManager::destroyInstance();
        UndoManager::setHost(nullptr);
        undo = UndoManager::getInstance(true);
        host.viewFlags.showGrid = false;
        left = addBox(100, 80, 120, 60, SColor(255, 220, 40, 40));
        right = addBox(400, 80, 120, 60, SColor(255, 40, 40, 220));
        addBox(1500, 1200, 20, 20, SColor(255, 40, 200, 40)); // the page is larger than the window
    }
    // Runs before the base destructor, so the undo manager goes while the document and its shapes
    // still exist.
    ~CanvasLinePointerTest() override { UndoManager::destroyInstance(); }

    // The darkest pixel around a page point on the window as it shows now.
    int darkestOnScreenAround(int x, int y)
    {
        canvas->Refresh();
        canvas->Update();
        dialog_test::pump(50);
        const wxImage image = pixelsOf(canvas);
        const wxPoint p = pixelOf(x, y);
        // The brightness is the sum of three channels, so 765 is pure white. It is also the result
        // when no sampled pixel lies inside the image, which fails the later check for a dark
        // line. The 5 by 5 square is in window pixels at each zoom.
        int darkest = 3 * 255;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (wxRect(image.GetSize()).Contains(p.x + dx, p.y + dy))
                    darkest = std::min(darkest, image.GetRed(p.x + dx, p.y + dy) + image.GetGreen(p.x + dx, p.y + dy) +
                                                    image.GetBlue(p.x + dx, p.y + dy));
        return darkest;
    }

    UndoManager* undo;
    WebDocumentShapeNode* left;
    WebDocumentShapeNode* right;
    dialog_test::Input input;
};

TEST_F(CanvasLinePointerTest, ALineDrawnWithThePointerJoinsTwoShapes)
{
    openTab();
    for (float zoom : {1.f, 2.f}) {
        SCOPED_TRACE(zoom);
        zoomTo(zoom);
        scrollBarsTo(zoom > 1.f ? 60 : 0, zoom > 1.f ? 20 : 0);
        // Painted before any pixelOf call, which converts page points by the view last painted or
        // laid out.
        canvas->Redraw(false);
        const size_t before = page->getChildren().size();
        const kel::u32 steps = undo->getUndoStepCount();
        // The boxes span x 100 to 220 and 400 to 520, so 310 is midway between their centres, 160
        // and 460, on the path of the drag.
        EXPECT_GT(darkestOnScreenAround(310, 110), 600) << "the gap is empty";
        host.currentTool = ETI_LINE;
        input.dragFromTo(canvas, pixelOf(160, 110), pixelOf(460, 110));
        dialog_test::pumpUntil([&] { return page->getChildren().size() == before + 1; });
        ASSERT_EQ(page->getChildren().size(), before + 1);
        WebHierarchicalElement* made = nullptr;
        // Ends on the last child, which relies on a new element being appended after the existing
        // ones.
        for (auto it = page->getChildren().begin(); it != page->getChildren().end(); ++it)
            made = *it;
        ASSERT_TRUE(made->isType(ETI_LINE));
        auto* line = static_cast<WebDocumentLineNode*>(made);
        EXPECT_EQ(line->getFromId(), left->getId());
        EXPECT_EQ(line->getToId(), right->getId());
        EXPECT_EQ(undo->getUndoStepCount(), steps + 1);
        EXPECT_EQ(host.currentTool, ETI_UNKNOWN);
        EXPECT_FALSE(canvas->HasCapture());
        // Each box's fill sums to 300 (220 + 40 + 40), so a fill alone does not pass.
        EXPECT_LT(darkestOnScreenAround(310, 110), 300) << "the line shows across the gap";
        // Undo takes the line away, so the next zoom starts with an empty gap. The selection is
        // emptied first so that it holds no removed element.
        host.selection.Clear();
        undo->undo();
        canvas->Redraw(false);
    }
}

} // namespace
