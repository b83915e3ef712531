// Page layout (extent, node bounds) and drawing with the editing grid.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/Diagram.h"
#include "document/WebDocumentNode.h"
#include "node_test_support.h"

namespace {

using kel::core::position2di;
using kel::core::recti;
using kel::video::SColor;

// Checks how a page measures itself and what it draws, by reading back the calls a recording
// renderer collected. Layout tests hang nodes on a parentless page, set the view and run
// layoutPage, which sets extent and bounds. Grid tests skip layout and reach drawGrid through
// gridLines. Calls pile up in the renderer, so they are cleared before a drawing is inspected.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override { page = new Diagram(nullptr, nullptr); }
    void TearDown() override { page->drop(); }

    // The parent keeps the node alive once the creator's reference is dropped, so the returned
    // pointer lasts only while the node stays in the tree.
    WebDocumentNode* add(WebHierarchicalElement* parent, kel::s32 x, kel::s32 y, kel::s32 w, kel::s32 h)
    {
        WebDocumentNode* n = new WebDocumentNode(parent, nullptr);
        n->setPosition(x, y);
        n->setSize(w, h);
        n->drop();
        return n;
    }

    std::vector<RecordedCall> gridLines(kel::s32 vw, kel::s32 vh, float zoom, kel::s32 sx = 0, kel::s32 sy = 0)
    {
        renderer.setView(vw, vh);
        renderer.setScroll(sx, sy);
        renderer.setZoom(zoom);
        renderer.calls.clear();
        page->drawGrid(&renderer);
        return renderer.only("drawLine");
    }

    RecordingRenderer renderer;
    Diagram* page = nullptr;
};

TEST_F(PageTest, ExtentAndBoundsBeforeAndAfterLayout)
{
    EXPECT_EQ(page->getPageExtent(), recti(0, 0, 0, 0));
    EXPECT_FALSE(page->hasValidNodesBounds());
    renderer.setView(640, 480);
    page->layoutPage(&renderer);
    EXPECT_EQ(page->getPageExtent(), recti(0, 0, 640, 480));
    EXPECT_FALSE(page->hasValidNodesBounds());
    // With no nodes the box grows from the origin: half of 300 plus the margin of 20 gives 170 on
    // each side.
    EXPECT_EQ(page->getNodesBounds(300, 300, 20), recti(-170, -170, 170, 170));
}

TEST_F(PageTest, NodesExtendTheExtentAndFormTheBounds)
{
    renderer.setView(640, 480);
    add(page, -50, -30, 20, 20);
    WebDocumentNode* n = add(page, 10, 10, 100, 50);
    add(n, 500, 500, 10, 10); // cut at its parent
    page->layoutPage(&renderer);
    EXPECT_EQ(page->getPageExtent(), recti(-50, -30, 640, 480));
    EXPECT_TRUE(page->hasValidNodesBounds());
    // The view is left out here, unlike in the extent. The child at 500,500 lies outside its 100
    // by 50 parent, so it adds nothing.
    EXPECT_EQ(page->getNodesBounds(0, 0, 0), recti(-50, -30, 110, 60));
}

TEST_F(PageTest, NodesBoundsWidenByHalfTheMinimumOnEachSide)
{
    add(page, 10, 10, 100, 50);
    renderer.setView(640, 480);
    page->layoutPage(&renderer);
    // Both sides of the node are below 300, so each edge moves out by 150 + 20: left 10 - 170 =
    // -160, right 110 + 170 = 280.
    EXPECT_EQ(page->getNodesBounds(300, 300, 20), recti(-160, -160, 280, 230));
    // A width of 100 already meets the minimum of 100, so nothing is widened.
    EXPECT_EQ(page->getNodesBounds(100, 0, 0), recti(10, 10, 110, 60));
}

TEST_F(PageTest, EmptyViewStillGivesAnExtentOfOneUnit)
{
    renderer.setView(0, 0);
    page->layoutPage(&renderer);
    EXPECT_EQ(page->getPageExtent(), recti(0, 0, 1, 1));
}

TEST_F(PageTest, DrawClearsThenBackgroundThenGridThenNodes)
{
    renderer.setView(100, 100);
    renderer.setFlags(4);
    WebDocumentNode* n = add(page, 0, 0, 10, 10);
    // Without a border the node is a single drawRectangle, so the count below would show a page
    // fill as a second one.
    n->setBorderWidth(0);
    n->setBackgroundMode(1);
    page->setBackgroundColor(SColor(255, 1, 2, 3));
    page->layoutPage(&renderer);
    renderer.calls.clear();
    page->draw(&renderer);
    std::vector<std::string> ops = renderer.ops();
    ASSERT_GE(ops.size(), 4u);
    EXPECT_EQ(ops.front(), "clearToColor");
    EXPECT_EQ(renderer.calls.front().color, SColor(255, 1, 2, 3));
    // An opaque page colour is the clear itself: the page is not filled again.
    EXPECT_EQ(ops[1], "drawLine");
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "drawRectangle"), 1);
    EXPECT_EQ(ops.back(), "drawRectangle");
    EXPECT_EQ(renderer.calls.back().rect, recti(0, 0, 10, 10));
    // Lines every 10 units from 0 to 90 make 10 per axis.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "drawLine"), 20);

    // A translucent one is laid over the clear, before the grid.
    page->setBackgroundColor(SColor(128, 1, 2, 3));
    renderer.calls.clear();
    page->draw(&renderer);
    ops = renderer.ops();
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[1], "drawRectangle");
    EXPECT_EQ(renderer.calls[1].rect, recti(0, 0, 100, 100));
    EXPECT_EQ(renderer.calls[1].color, SColor(128, 1, 2, 3));

    // No grid into a bitmap, a printer or a PDF page, nor without the flag.
    renderer.setDrawing(true);
    renderer.calls.clear();
    page->draw(&renderer);
    EXPECT_EQ(renderer.only("drawLine").size(), 0u);
    renderer.setDrawing(false);
    renderer.setFlags(1);
    renderer.calls.clear();
    page->draw(&renderer);
    EXPECT_EQ(renderer.only("drawLine").size(), 0u);
}

TEST_F(PageTest, GridLinesAtZoomOne)
{
    const std::vector<RecordedCall> lines = gridLines(100, 60, 1.f);
    // 10 vertical lines, then 6 horizontal ones.
    ASSERT_EQ(lines.size(), 16u);
    // The far edges get no line: verticals stop at 90, horizontals at 50. Every fifth line, 50
    // units apart, has the major colour.
    EXPECT_EQ(lines[0].from, position2di(0, 0));
    EXPECT_EQ(lines[0].to, position2di(0, 60));
    EXPECT_EQ(lines[0].color, SColor(255, 215, 215, 215));
    EXPECT_EQ(lines[1].from, position2di(10, 0));
    EXPECT_EQ(lines[1].color, SColor(255, 235, 235, 235));
    EXPECT_EQ(lines[5].color, SColor(255, 215, 215, 215));
    EXPECT_EQ(lines[10].from, position2di(0, 0));
    EXPECT_EQ(lines[10].to, position2di(100, 0));
    EXPECT_EQ(lines[15].from, position2di(0, 50));
    for (const RecordedCall& c : lines) {
        EXPECT_EQ(c.width, 1);
        EXPECT_FALSE(c.dotted);
    }
}

TEST_F(PageTest, GridFollowsTheScrollOffsetIncludingNegativeOnes)
{
    const std::vector<RecordedCall> lines = gridLines(30, 10, 1.f, -23, 7);
    // x = -23, -13, -3 give lines at -20, -10, 0; the remainder keeps the sign.
    ASSERT_GE(lines.size(), 3u);
    // C++ remainders round toward zero: -23 % 10 is -3, and -23 + 3 is -20, the first line inside
    // the view.
    EXPECT_EQ(lines[0].from, position2di(-20, 7));
    EXPECT_EQ(lines[1].from, position2di(-10, 7));
    EXPECT_EQ(lines[2].from, position2di(0, 7));
    // The colour follows the position, not the drawing index: 0 is a multiple of 50.
    EXPECT_EQ(lines[2].color, SColor(255, 215, 215, 215));
    EXPECT_EQ(lines[0].color, SColor(255, 235, 235, 235));
}

TEST_F(PageTest, MinorLinesVanishBelowFourAndAHalfPixels)
{
    // Minor lines are 10 units apart: 5 pixels at zoom 0.5, but 4 at 0.4. At 0.5 the view spans
    // 200 units, so 20 lines per axis.
    const std::vector<RecordedCall> fine = gridLines(100, 100, 0.5f);
    const std::vector<RecordedCall> coarse = gridLines(100, 100, 0.4f);
    EXPECT_EQ(fine.size(), 40u);
    // 250 units visible: majors at 0, 50, 100, 150, 200 on each axis.
    ASSERT_EQ(coarse.size(), 10u);
    for (const RecordedCall& c : coarse)
        EXPECT_EQ(c.color, SColor(255, 215, 215, 215));
    EXPECT_EQ(coarse[1].from, position2di(50, 0));
}

TEST_F(PageTest, GridColoursFollowTheBackground)
{
    struct Case {
        kel::s32 mode;
        SColor color;
        SColor minor, major;
    };
    const Case cases[] = {
        {1, SColor(255, 255, 255, 255), SColor(255, 235, 235, 235), SColor(255, 215, 215, 215)},
        {1, SColor(255, 0, 0, 0), SColor(255, 20, 20, 20), SColor(255, 40, 40, 40)},
        {1, SColor(255, 255, 255, 0), SColor(255, 235, 235, 0), SColor(255, 215, 215, 0)},
        {0, SColor(255, 0, 0, 0), SColor(255, 235, 235, 235), SColor(255, 215, 215, 215)},
        // Gradient: halfway between grey 127 and black is 63, dark.
        {2, SColor(255, 0, 0, 0), SColor(255, 83, 83, 83), SColor(255, 103, 103, 103)},
    };
    for (const Case& c : cases) {
        page->setBackgroundMode(c.mode);
        page->setBackgroundColor(c.color);
        const std::vector<RecordedCall> lines = gridLines(20, 20, 1.f);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0].color, c.major);
        EXPECT_EQ(lines[1].color, c.minor);
    }
}

TEST_F(PageTest, GridWithoutAPositiveZoomDrawsNothing)
{
    // The visible range is the view size divided by the zoom, so a zoom of zero or less leaves no
    // usable range to step through.
    EXPECT_TRUE(gridLines(100, 100, 0.f).empty());
    EXPECT_TRUE(gridLines(100, 100, -1.f).empty());
}

} // namespace
