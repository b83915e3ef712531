// What the renderer base does itself: the float line, the polyline, the pass context
// and the frame counter, and the unused text splitter.
#include <gtest/gtest.h>
#include <cstring>
#include <wx/dcmemory.h>
#include "tests/support/RecordingRenderer.h"
#include "render/WebImageWxWidgetsSVG.h"

using kel::core::position2d;

TEST(RendererBase, DrawLineFRoundsHalfUp)
{
    struct Case {
        float x1, y1, x2, y2;
        int ex1, ey1, ex2, ey2;
    } cases[] = {
        {0.5f, 0.49f, 2.5f, 2.5f, 1, 0, 3, 3},
        {-0.5f, -1.5f, -0.51f, 1.49f, 0, -1, -1, 1},
        {10.f, 20.f, 10.f, 20.f, 10, 20, 10, 20},
    };
    for (const Case& c : cases) {
        RecordingRenderer renderer;
        position2d<float> from(c.x1, c.y1), to(c.x2, c.y2);
        // RecordingRenderer does not override drawLineF, so the base does the rounding and passes
        // whole numbers on to the recorded drawLine.
        renderer.drawLineF(from, to, kel::video::SColor(255, 0, 0, 0), 1, false, false);
        ASSERT_EQ(renderer.lines.size(), 1u);
        const RecordingRenderer::Line& line = renderer.lines[0];
        EXPECT_EQ(line.x1, c.ex1);
        EXPECT_EQ(line.y1, c.ey1);
        EXPECT_EQ(line.x2, c.ex2);
        EXPECT_EQ(line.y2, c.ey2);
    }
}

TEST(RendererBase, PolylineDrawsOneSegmentLessThanPoints)
{
    const position2d<float> points[] = {{0.f, 0.f}, {10.f, 0.f}, {10.f, 10.f}};
    const kel::video::SColor black(255, 0, 0, 0);
    for (int count : {0, 1, 3}) {
        RecordingRenderer renderer;
        renderer.drawPolyline(points, count, black, 1, false, false);
        // The comparison with 1 comes first because count - 1 is -1 for no points, which would
        // turn into a huge size_t.
        EXPECT_EQ(renderer.lines.size(), count > 1 ? static_cast<size_t>(count - 1) : 0u) << count;
    }
    RecordingRenderer renderer;
    // A null array is accepted even with a count of 3 and draws nothing.
    renderer.drawPolyline(nullptr, 3, black, 1, false, false);
    EXPECT_TRUE(renderer.lines.empty());
    renderer.drawPolyline(points, 3, black, 1, false, false);
    ASSERT_EQ(renderer.lines.size(), 2u);
    // The second segment starts where the first one ended: (10, 0) to (10, 10).
    EXPECT_EQ(renderer.lines[1].x1, 10);
    EXPECT_EQ(renderer.lines[1].y2, 10);
}

TEST(RendererBase, BeginDrawStoresThePassContextAndCountsOnlyPassesOnADevice)
{
    RecordingRenderer renderer;
    EXPECT_FLOAT_EQ(renderer.getZoom(), 1.f);
    EXPECT_EQ(renderer.getRenderFlags(), 0);
    // Made-up addresses that the test only compares and does not read through. They differ, so
    // that mixed-up arguments would be noticed.
    Diagram* page = reinterpret_cast<Diagram*>(0x10);
    WebHierarchicalElement* edited = reinterpret_cast<WebHierarchicalElement*>(0x20);
    WebHierarchicalElement* selected = reinterpret_cast<WebHierarchicalElement*>(0x30);
    wxMemoryDC dc;
    EXPECT_TRUE(renderer.beginDraw(&dc, {200, 100}, 2.f, 1.5f, 3, 4, page, edited, selected, RENDER_FLAG_GRID));
    EXPECT_EQ(renderer.getDrawnPage(), page);
    EXPECT_EQ(renderer.getEditedTextNode(), edited);
    EXPECT_EQ(renderer.getSelectedElement(), selected);
    EXPECT_FLOAT_EQ(renderer.getZoom(), 2.f);
    EXPECT_FLOAT_EQ(renderer.getExtraScale(), 1.5f);
    EXPECT_EQ(renderer.getRenderFlags(), RENDER_FLAG_GRID);
    EXPECT_EQ(renderer.getFrameCounter(), 1);

    // Detaching (no device) clears the context and counts no frame.
    EXPECT_TRUE(renderer.beginDraw(nullptr, {200, 100}, 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(renderer.getEditedTextNode(), nullptr);
    EXPECT_EQ(renderer.getSelectedElement(), nullptr);
    EXPECT_EQ(renderer.getFrameCounter(), 1);
}

TEST(RendererBase, EachPassOnADeviceAgesTheSizedBitmapsOfCachedImages)
{
    // Ageing needs images that keep bitmaps per size, so this loader hands out real SVG images,
    // whatever name is asked for.
    class SvgRenderer : public RecordingRenderer {
    public:
        WebImage* loadImage(const stringw& fileName, bool) override
        {
            const char* text = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10'/></svg>";
            return new WebImageWxWidgetsSVG(wxImage(), fileName, false, false,
                                            kel::video::SvgDrawing::parseData(text, std::strlen(text)));
        }
    } renderer;
    // The cast holds because loadImage above creates nothing but this type. The pointer is
    // borrowed from the renderer's cache.
    auto* image = static_cast<WebImageWxWidgetsSVG*>(renderer.getImage(L"a.svg", true, false));
    ASSERT_NE(image, nullptr);
    wxMemoryDC dc;
    renderer.beginDraw(&dc, {10, 10}, 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(image->getScaledBitmap({20, 20}, renderer.getFrameCounter()), nullptr);
    // The bitmap was stamped with frame 1. Ten more passes bring the counter to 11, an age of 10,
    // which is still kept; the pass on the device at the end makes it 12, an age of 11, and the
    // bitmap goes.
    for (int i = 0; i < 10; ++i)
        renderer.beginDraw(&dc, {10, 10}, 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(image->getScaledBitmapCount(), 1u);
    // Passes without a device neither count nor release.
    renderer.beginDraw(nullptr, {10, 10}, 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(image->getScaledBitmapCount(), 1u);
    renderer.beginDraw(&dc, {10, 10}, 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(image->getScaledBitmapCount(), 0u);
}

TEST(RendererBase, BreakTextIntoBlocksMakesOneBlockPerLine)
{
    RecordingRenderer renderer;
    SFontStyle style;
    kel::core::dynarray<WebRenderer::STextBlock> blocks;
    // At 10 units a character, "aa bb" would just fit into 50, yet the line ends after "aa ": the
    // space behind "bb" counts as well and makes it 60. "bb cc" has no space behind it and fits
    // exactly.
    renderer.breakTextIntoBlocks(L"aa bb cc\nd", style, 50, true, blocks);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].text, kel::core::string<wchar_t>(L"aa "));
    EXPECT_EQ(blocks[1].text, kel::core::string<wchar_t>(L"bb cc"));
    EXPECT_EQ(blocks[1].position.y, 12);
    EXPECT_EQ(blocks[1].size.width, 50);
    EXPECT_EQ(blocks[2].text, kel::core::string<wchar_t>(L"d"));
    EXPECT_EQ(blocks[2].lineIndex, 2);
    EXPECT_EQ(blocks[2].position.y, 24);

    blocks.clear();
    // With false the width is ignored: the text is 80 wide and still stays in one block.
    renderer.breakTextIntoBlocks(L"aa bb cc", style, 50, false, blocks);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].text, kel::core::string<wchar_t>(L"aa bb cc"));
}
