// Clipping on both contexts. On GTK 3 the graphics context and the device context share
// one cairo context, so these tests interleave drawing through both and check that a
// clip set, reset or replaced through the renderer holds for each of them.
#include "tests/support/GcPass.h"

using namespace gcfixture;
using kel::core::position2d;
using kel::core::rect;

namespace {
using GcClip = GcPass;

const auto kWholeView = points({{-10.f, -10.f}, {200.f, -10.f}, {200.f, 200.f}, {-10.f, 200.f}});

// Fills the whole view: once through the graphics context (a polygon) and once through
// the device context (a rectangle), in two colours on two halves.
void fillThroughBoth(WebRendererWxWidgetsGraphicsContext& renderer)
{
    renderer.drawPolygon(points({{-10.f, -10.f}, {50.f, -10.f}, {50.f, 200.f}, {-10.f, 200.f}}), true, kRed, 0, kBlack,
                         false, false, 0, 0, nullptr, false, nullptr);
    rect<kel::s32> right(50, -10, 200, 200);
    renderer.drawRectangle(right, kBlue, 0, kBlack, false, false, false, nullptr);
}
} // namespace

TEST_F(GcClip, RectangleClipHoldsForBothContextsUntilReset)
{
    begin(100, 60);
    rect<kel::s32> clip(30, 10, 70, 50);
    renderer.setClipRect(clip);
    fillThroughBoth(renderer);
    wxImage image = finish();
    EXPECT_TRUE(isNear(image, 40, 30, {255, 0, 0}, 0)) << "graphics context inside";
    EXPECT_TRUE(isNear(image, 60, 30, {0, 0, 255}, 0)) << "device context inside";
    EXPECT_TRUE(isWhite(image, 20, 30)) << "graphics context outside";
    EXPECT_TRUE(isWhite(image, 80, 30)) << "device context outside";
    EXPECT_TRUE(isWhite(image, 60, 5));

    begin(100, 60);
    rect<kel::s32> again(30, 10, 70, 50);
    renderer.setClipRect(again);
    renderer.resetClip();
    fillThroughBoth(renderer);
    image = finish();
    EXPECT_TRUE(isNear(image, 5, 5, {255, 0, 0}, 0));
    EXPECT_TRUE(isNear(image, 95, 55, {0, 0, 255}, 0));
}

// Every text node clips and resets: after each reset, in pass after pass of another size,
// a shape reaches the whole view again, the far corner included.
TEST_F(GcClip, AfterAResetShapesReachTheWholeViewAgain)
{
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{100, 60}, Size{200, 120}, Size{100, 60}}) {
        begin(size.width, size.height);
        for (int node = 0; node < 3; ++node) {
            rect<kel::s32> clip(10 + node, 10, 40, 30);
            renderer.setClipRect(clip);
            renderer.drawPolygon(kWholeView, true, kBlue, 0, kBlack, false, false, 0, 0, nullptr, false, nullptr);
            renderer.resetClip();
            renderer.drawPolygon(points({{-10.f, -10.f}, {250.f, -10.f}, {250.f, 150.f}, {-10.f, 150.f}}), true,
                                 node == 2 ? kRed : kBlue, 0, kBlack, false, false, 0, 0, nullptr, false, nullptr);
        }
        const wxImage image = finish();
        EXPECT_TRUE(isNear(image, size.width - 1, size.height - 1, {255, 0, 0}, 0)) << size.width;
        EXPECT_TRUE(isNear(image, 20, 20, {255, 0, 0}, 0)) << size.width;
    }
}

TEST_F(GcClip, ClipRectangleIsTransformedLikeTheDrawing)
{
    begin(100, 60, 2.f, 10, 5);
    rect<kel::s32> clip(20, 10, 30, 20);
    renderer.setClipRect(clip);
    // The clip lies at (20, 10)-(40, 30) on the device; the caller keeps its page units.
    rect<kel::s32> device = clip;
    renderer.transformRect(device);
    EXPECT_EQ(device, rect<kel::s32>(20, 10, 40, 30));
    EXPECT_EQ(clip, rect<kel::s32>(20, 10, 30, 20));
    renderer.drawPolygon(kWholeView, true, kRed, 0, kBlack, false, false, 0, 0, nullptr, false, nullptr);
    const wxImage image = finish();
    EXPECT_TRUE(isNear(image, 30, 20, {255, 0, 0}, 0));
    EXPECT_TRUE(isWhite(image, 45, 20));
}

TEST_F(GcClip, PolygonClipKeepsDrawingInsideTheTriangle)
{
    begin(100, 60);
    renderer.setClipPolygon(points({{10.f, 50.f}, {90.f, 50.f}, {50.f, 5.f}}));
    fillThroughBoth(renderer);
    const wxImage image = finish();
    EXPECT_TRUE(isNear(image, 40, 40, {255, 0, 0}, 0));
    EXPECT_TRUE(isNear(image, 60, 40, {0, 0, 255}, 0));
    EXPECT_TRUE(isWhite(image, 12, 10));
    EXPECT_TRUE(isWhite(image, 88, 10));
    EXPECT_TRUE(isWhite(image, 50, 55));
}

TEST_F(GcClip, OutsidePolygonClipLeavesOnlyTheTriangleUntouched)
{
    begin(100, 60);
    renderer.setClipOutsidePolygon(points({{10.f, 50.f}, {90.f, 50.f}, {50.f, 5.f}}));
    fillThroughBoth(renderer);
    const wxImage image = finish();
    EXPECT_TRUE(isWhite(image, 40, 40)) << "inside the triangle";
    EXPECT_TRUE(isWhite(image, 60, 40));
    EXPECT_TRUE(isNear(image, 12, 10, {255, 0, 0}, 0));
    EXPECT_TRUE(isNear(image, 88, 10, {0, 0, 255}, 0));
    EXPECT_TRUE(isNear(image, 95, 55, {0, 0, 255}, 0));
}

TEST_F(GcClip, EmptyPolygonListChangesNothing)
{
    begin(60, 40);
    renderer.setClipPolygon(points({}));
    renderer.setClipOutsidePolygon(points({}));
    renderer.drawPolygon(kWholeView, true, kRed, 0, kBlack, false, false, 0, 0, nullptr, false, nullptr);
    const wxImage image = finish();
    EXPECT_TRUE(isNear(image, 1, 1, {255, 0, 0}, 0));
    EXPECT_TRUE(isNear(image, 58, 38, {255, 0, 0}, 0));
}

TEST_F(GcClip, GradientFillOfAClippedShapeAndResetAfterwards)
{
    // What shape nodes do on renderers without native gradients, done here with the
    // device context's gradient rectangle inside a graphics-context clip.
    begin(100, 60);
    renderer.setClipPolygon(points({{0.f, 0.f}, {50.f, 0.f}, {50.f, 60.f}, {0.f, 60.f}}));
    rect<kel::s32> band(0, 0, 100, 60);
    renderer.drawGradientRect(band, kBlue, kRed, true);
    renderer.resetClip();
    position2d<kel::f32> from(60.f, 30.f);
    position2d<kel::f32> to(95.f, 30.f);
    renderer.drawLineF(from, to, kBlack, 3, false, false);
    const wxImage image = finish();
    EXPECT_GT(at(image, 25, 2).b, 200);
    EXPECT_GT(at(image, 25, 57).r, 200);
    EXPECT_TRUE(isWhite(image, 75, 5)) << "gradient clipped to the left half";
    EXPECT_LT(at(image, 80, 30).r, 60) << "the clip is gone for the graphics context";
}

TEST(GcClipPasses, ClipDoesNotLeakIntoTheNextPass)
{
    WebRendererWxWidgetsGraphicsContext renderer;
    ASSERT_TRUE(renderer.beginDrawToBitmap(60, 40, 0, 0, 0));
    rect<kel::s32> clip(0, 0, 5, 5);
    renderer.setClipRect(clip);
    renderer.endDraw();

    ASSERT_TRUE(renderer.beginDrawToBitmap(60, 40, 0, 0, 0));
    renderer.clearToColor(kWhite, nullptr);
    renderer.drawPolygon(kWholeView, true, kRed, 0, kBlack, false, false, 0, 0, nullptr, false, nullptr);
    const wxBitmap copy(*renderer.getRenderBitmap());
    renderer.endDraw();
    EXPECT_TRUE(isNear(copy.ConvertToImage(), 40, 30, {255, 0, 0}, 0));
}

TEST_F(GcClip, PolygonFarLargerThanTheViewStillClips)
{
    // A shape's outline at high zoom reaches far past the view (and past the 32767 pixels
    // toolkit regions can hold); the part inside the view is what counts.
    const auto huge = points({{-40000.f, -40000.f}, {90000.f, -40000.f}, {-40000.f, 90000.f}});
    begin(100, 60);
    renderer.setClipPolygon(huge);
    renderer.drawPolygon(kWholeView, true, kRed, 0, kBlack, false, false, 0, 0, nullptr, false, nullptr);
    wxImage image = finish();
    EXPECT_TRUE(isNear(image, 50, 30, {255, 0, 0}, 0));
    EXPECT_TRUE(isNear(image, 99, 59, {255, 0, 0}, 0));

    begin(100, 60);
    renderer.setClipOutsidePolygon(huge);
    renderer.drawPolygon(kWholeView, true, kRed, 0, kBlack, false, false, 0, 0, nullptr, false, nullptr);
    image = finish();
    EXPECT_EQ(countNonWhite(image), 0);
}
