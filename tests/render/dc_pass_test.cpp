// Passes, transforms and the refusals of the device-context renderer.
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/ffile.h>
#include "tests/support/BitmapPass.h"
#include "tests/support/TempFolder.h"

using namespace dctest;
using kel::core::dimension2d;

namespace {

TEST(DcTransform, ZoomWithScrollSubtractsScrollFirst)
{
    WebRendererWxWidgets renderer;
    wxBitmap bitmap(10, 10, 24);
    wxMemoryDC dc(bitmap);
    // Zoom is 2 and the scroll offset is (10, 20), in page units.
    ASSERT_TRUE(renderer.beginDraw(&dc, dimension2d<s32>(10, 10), 2.f, 1.f, 10, 20, nullptr, nullptr, nullptr, 0));
    rect<s32> r(15, 25, 20, 30);
    renderer.transformRect(r);
    // (15 - 10) x 2 = 10 and (25 - 20) x 2 = 10, likewise 20 and 20 for the other corner. Had the
    // zoom come first, the left edge would be 15 x 2 - 10 = 20.
    EXPECT_EQ(r, rect<s32>(10, 10, 20, 20));

    // The extra scale multiplies with the zoom.
    renderer.setExtraScale(1.5f);
    rect<s32> r2(10, 20, 12, 22);
    renderer.transformRect(r2);
    // The combined scale is 2 x 1.5 = 3, so the right edge is (12 - 10) x 3 = 6, and the scroll is
    // still taken off before scaling.
    EXPECT_EQ(r2, rect<s32>(0, 0, 6, 6));
    // A null context detaches the renderer. The memory DC was declared after the renderer and is
    // destroyed first, so the renderer has to let go of it here.
    renderer.beginDraw(nullptr, dimension2d<s32>(0, 0), 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
}

TEST(DcTransform, RoundsHalfUpAtFractionalZoom)
{
    WebRendererWxWidgets renderer;
    wxBitmap bitmap(10, 10, 24);
    wxMemoryDC dc(bitmap);
    ASSERT_TRUE(renderer.beginDraw(&dc, dimension2d<s32>(10, 10), 1.25f, 1.f, 10, 20, nullptr, nullptr, nullptr, 0));
    // Halves go towards positive infinity, not away from zero: 2 x 1.25 = 2.5 gives 3, but -2 x
    // 1.25 = -2.5 gives -2. Quarters go to the nearest value, so 1.25 gives 1 and -1.25 gives -1.
    struct Case {
        position2d<s32> in, out;
    } cases[] = {{{11, 21}, {1, 1}}, {{12, 22}, {3, 3}}, {{10, 20}, {0, 0}}, {{9, 19}, {-1, -1}}, {{8, 18}, {-2, -2}}};
    for (const Case& c : cases) {
        position2d<s32> p = c.in;
        renderer.transformPoint(p);
        EXPECT_EQ(p, c.out) << c.in.x << "," << c.in.y;
    }
    // Float geometry is scaled without rounding.
    position2d<kel::f32> f(11.f, 21.f);
    renderer.transformPointF(f);
    EXPECT_FLOAT_EQ(f.x, 1.25f);
    EXPECT_FLOAT_EQ(f.y, 1.25f);
    rect<kel::f32> rf(12.f, 22.f, 14.f, 24.f);
    renderer.transformRectF(rf);
    // (12 - 10) x 1.25 = 2.5, where the integer version would give 3.
    EXPECT_FLOAT_EQ(rf.upperLeftCorner.x, 2.5f);
    EXPECT_FLOAT_EQ(rf.lowerRightCorner.y, 5.f);
    renderer.beginDraw(nullptr, dimension2d<s32>(0, 0), 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
}

TEST(DcTransform, VisibilityCountsTouchingEdges)
{
    WebRendererWxWidgets renderer;
    ASSERT_TRUE(renderer.beginDrawToBitmap(100, 50, 0, 0, 0));
    // The right edge at 0 meets the view's left edge, which is enough; ending at -1 in the next
    // line is not. At the far side the corner (100, 50) still counts and 101 does not.
    EXPECT_TRUE(renderer.isRectInView(rect<s32>(-10, 0, 0, 10)));
    EXPECT_FALSE(renderer.isRectInView(rect<s32>(-10, 0, -1, 10)));
    EXPECT_TRUE(renderer.isRectInView(rect<s32>(100, 50, 120, 60)));
    EXPECT_FALSE(renderer.isRectInView(rect<s32>(101, 0, 120, 10)));
    rect<s32> r(-20, -20, -11, -11);
    renderer.setZoom(2.f);
    EXPECT_FALSE(renderer.isRectVisible(r));
    // Asked about a copy: (-40, -40)-(-22, -22) on the device, the caller's rectangle kept.
    rect<s32> device = r;
    renderer.transformRect(device);
    EXPECT_EQ(device, rect<s32>(-40, -40, -22, -22));
    EXPECT_EQ(r, rect<s32>(-20, -20, -11, -11));
    renderer.endDraw();
}

TEST(DcTransform, ACullAreaNarrowsVisibilityUntilTheNextPass)
{
    WebRendererWxWidgets renderer;
    wxBitmap bitmap(100, 50, 24);
    wxMemoryDC dc(bitmap);
    ASSERT_TRUE(renderer.beginDraw(&dc, dimension2d<s32>(100, 50), 2.f, 1.f, 10, 0, nullptr, nullptr, nullptr, 0));
    // Device (40, 10)-(50, 20): page (30, 5)-(35, 10) at zoom 2 with scroll 10.
    renderer.setCullArea(rect<s32>(40, 10, 50, 20));
    // The tested rectangles are in page units and the cull area is in device pixels. This one
    // becomes (40, 10)-(42, 12), inside the area.
    EXPECT_TRUE(renderer.isRectVisible(rect<s32>(30, 5, 31, 6)));
    EXPECT_TRUE(renderer.isRectVisible(rect<s32>(20, 0, 30, 5))); // touching its corner
    // On the device this is (0, 0)-(30, 40): within the 100 x 50 view, yet it ends left of the
    // cull area's edge at 40.
    EXPECT_FALSE(renderer.isRectVisible(rect<s32>(10, 0, 25, 20)));
    // Here the device rectangle starts at x = 60, past the area's right edge at 50.
    EXPECT_FALSE(renderer.isRectVisible(rect<s32>(40, 0, 50, 20)));
    // The next pass sees the whole view again.
    ASSERT_TRUE(renderer.beginDraw(&dc, dimension2d<s32>(100, 50), 2.f, 1.f, 10, 0, nullptr, nullptr, nullptr, 0));
    EXPECT_TRUE(renderer.isRectVisible(rect<s32>(10, 0, 25, 20)));
    renderer.beginDraw(nullptr, dimension2d<s32>(0, 0), 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
}

TEST(DcPass, BitmapPassStateAndRefusals)
{
    WebRendererWxWidgets renderer;
    EXPECT_FALSE(renderer.isDrawing());
    EXPECT_EQ(renderer.getRenderBitmap(), nullptr);
    ASSERT_TRUE(renderer.beginDrawToBitmap(64, 32, 4, 7, 9));
    EXPECT_TRUE(renderer.isDrawing());
    EXPECT_EQ(renderer.getViewSize(), dimension2d<s32>(64, 32));
    EXPECT_EQ(renderer.getScrollOffset(), position2d<s32>(7, 9));
    EXPECT_EQ(renderer.getRenderFlags(), 4);
    EXPECT_FLOAT_EQ(renderer.getZoom(), 1.f);
    ASSERT_NE(renderer.getRenderBitmap(), nullptr);
    EXPECT_EQ(renderer.getRenderBitmap()->GetWidth(), 64);
    // Taken inside the pass, so that each refused start below would show if it counted a frame.
    const kel::s32 frame = renderer.getFrameCounter();

    // Nothing may start inside a pass: the editor's beginDraw and a second export alike.
    wxBitmap other(8, 8, 24);
    wxMemoryDC otherDC(other);
    EXPECT_FALSE(renderer.beginDraw(&otherDC, dimension2d<s32>(8, 8), 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(renderer.beginDrawToBitmap(16, 16, 0, 0, 0));
    // This call asks for PDF mode and zoom 2. The checks after it make sure that a refused start
    // changes nothing, the mode and the view size included.
    EXPECT_FALSE(renderer.beginDrawToDC(&otherDC, 2.f, 8, 8, true, 0));
    EXPECT_FALSE(renderer.isPdfMode());
    EXPECT_EQ(renderer.getViewSize(), dimension2d<s32>(64, 32));
    EXPECT_EQ(renderer.getFrameCounter(), frame);

    renderer.endDraw();
    EXPECT_FALSE(renderer.isDrawing());
    EXPECT_EQ(renderer.getRenderBitmap(), nullptr);
    EXPECT_EQ(renderer.getDC(), nullptr);
    // The very call that was refused inside the pass is accepted once endDraw has run, and it
    // counts one frame.
    EXPECT_TRUE(renderer.beginDraw(&otherDC, dimension2d<s32>(8, 8), 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(renderer.getFrameCounter(), frame + 1);
    // The editor's pass is not "drawing": the page draws its grid there.
    EXPECT_FALSE(renderer.isDrawing());
    // Detaching counts no frame.
    EXPECT_TRUE(renderer.beginDraw(nullptr, dimension2d<s32>(8, 8), 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(renderer.getFrameCounter(), frame + 1);
}

TEST(DcPass, UnreasonableBitmapSizesAreRefusedCleanly)
{
    WebRendererWxWidgets renderer;
    // One pixel over the side limit is refused even though the area is tiny. 20000 x 20000 would
    // be 400 million pixels, 1.2 GB at 24 bits each.
    const struct {
        s32 w, h;
    } sizes[] = {{0, 10}, {10, 0}, {-5, 10}, {kMaxRenderBitmapSide + 1, 1}, {20000, 20000}};
    for (const auto& s : sizes) {
        EXPECT_FALSE(renderer.beginDrawToBitmap(s.w, s.h, 0, 0, 0)) << s.w << "x" << s.h;
        EXPECT_FALSE(renderer.isDrawing());
        EXPECT_EQ(renderer.getRenderBitmap(), nullptr);
    }
    // The refusals leave the renderer usable, and a single pixel is a valid size.
    EXPECT_TRUE(renderer.beginDrawToBitmap(1, 1, 0, 0, 0));
    renderer.endDraw();
}

TEST(DcPass, ExternalDeviceContextPass)
{
    WebRendererWxWidgets renderer;
    wxBitmap bitmap(40, 30, 24);
    {
        // The inner block ends the memory DC, which releases the bitmap before it is converted to
        // an image below.
        wxMemoryDC dc(bitmap);
        ASSERT_TRUE(renderer.beginDrawToDC(&dc, 2.f, 40, 30, true, 5));
        EXPECT_TRUE(renderer.isDrawing());
        EXPECT_TRUE(renderer.isPdfMode());
        EXPECT_EQ(renderer.getRenderFlags(), 5);
        EXPECT_FLOAT_EQ(renderer.getZoom(), 2.f);
        EXPECT_EQ(renderer.getRenderBitmap(), nullptr);
        // The pass draws into the caller's context and owns no bitmap, so there is nothing to save
        // or copy to the clipboard although isDrawing is true.
        EXPECT_FALSE(renderer.saveRenderedBitmap(L""));
        renderer.clearToColor(kRed, nullptr);
        rect<s32> r(5, 5, 10, 10); // device (10, 10)-(20, 20)
        renderer.drawRectangle(r, kBlue, 0, kBlack, false, false, false, nullptr);
        renderer.endDraw();
        EXPECT_FALSE(renderer.isPdfMode());
        EXPECT_EQ(renderer.getDC(), nullptr);
    }
    // The caller's context is still the caller's: drawing reached its bitmap.
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(Rgb({image.GetRed(15, 15), image.GetGreen(15, 15), image.GetBlue(15, 15)}), rgbOf(kBlue));
    EXPECT_EQ(Rgb({image.GetRed(2, 2), image.GetGreen(2, 2), image.GetBlue(2, 2)}), rgbOf(kRed));

    // With an origin, that page point lands on the context's (0, 0): page (105, 55)-(110, 60)
    // at zoom 2 from origin (100, 50) is device (10, 10)-(20, 20) again.
    {
        wxMemoryDC dc(bitmap);
        ASSERT_TRUE(renderer.beginDrawToDC(&dc, 2.f, 40, 30, false, 0, 100, 50));
        EXPECT_EQ(renderer.getScrollOffset(), position2d<s32>(100, 50));
        renderer.clearToColor(kWhite, nullptr);
        rect<s32> r(105, 55, 110, 60);
        EXPECT_TRUE(renderer.isRectVisible(r));
        renderer.drawRectangle(r, kGreen, 0, kBlack, false, false, false, nullptr);
        rect<s32> outside(5, 5, 10, 10);
        // Seen from the origin (100, 50) the rectangle lies at (-190, -90)-(-180, -80) on the
        // device, outside the view. Without the origin it would have been visible.
        EXPECT_FALSE(renderer.isRectVisible(outside));
        renderer.endDraw();
    }
    const wxImage placed = bitmap.ConvertToImage();
    EXPECT_EQ(Rgb({placed.GetRed(15, 15), placed.GetGreen(15, 15), placed.GetBlue(15, 15)}), rgbOf(kGreen));
    EXPECT_EQ(Rgb({placed.GetRed(5, 5), placed.GetGreen(5, 5), placed.GetBlue(5, 5)}), rgbOf(kWhite));
}

// A context without a graphics context underneath (an SVG file's here, a printer's in
// use) gets a curve as a chain of short segments through the right points.
TEST(DcPass, CurvesOnAContextWithoutAGraphicsContextAreFlattened)
{
    TempFolder folder;
    const wxString file = wxString::FromUTF8(folder.file("curve.svg"));
    {
        // The block ends before the file is read, because wxSVGFileDC completes its output when it
        // is destroyed. The renderer is declared after it and so is gone first.
        wxSVGFileDC svg(file, 100, 60);
        WebRendererWxWidgets renderer;
        ASSERT_TRUE(renderer.beginDrawToDC(&svg, 1.f, 100, 60, false, 0));
        // The precondition of the whole test: with a graphics context present the curve would not
        // have to be flattened.
        ASSERT_EQ(svg.GetGraphicsContext(), nullptr);
        position2d<kel::f32> start(10.f, 50.f), end(90.f, 50.f), control(50.f, 10.f);
        // Halfway along, a quadratic curve is a quarter start, half control and a quarter end: x =
        // 2.5 + 25 + 22.5 = 50 and y = 12.5 + 5 + 12.5 = 30.
        renderer.drawQuadraticCurve(start, end, control, kBlack, 2, false, false);
        renderer.endDraw();
    }
    wxString content;
    wxFFile(file).ReadAll(&content, wxConvUTF8);
    // From end to end in many short steps, reaching the apex height 30 near x = 50.
    EXPECT_TRUE(content.Contains("M10 50 L")) << content.utf8_string();
    EXPECT_TRUE(content.Contains(" L90 50\"")) << content.utf8_string();
    EXPECT_GE(content.Freq('L'), 10) << content.utf8_string();
    // Either point passes, since where the steps fall depends on their number. At x = 47 the curve
    // is at about 30.1, which is also written as 30.
    EXPECT_TRUE(content.Contains("L47 30 ") || content.Contains("L50 30 ")) << content.utf8_string();
}

} // namespace
