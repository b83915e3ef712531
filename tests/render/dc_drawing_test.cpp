// Pixels drawn by the device-context renderer into a bitmap pass.
#include <wx/dcmemory.h>
#include "tests/support/BitmapPass.h"

using namespace dctest;
using kel::f32;

namespace {

// Adds nothing to the base; it gives these tests their suite name. Googletest constructs a new
// fixture object for each test.
class DcDrawing : public BitmapPass {};

TEST_F(DcDrawing, RectangleWithoutBorderIsStillFilled)
{
    begin();
    // Zero and negative widths both mean no border, and neither may suppress the fill.
    for (s32 width : {0, -3}) {
        renderer.clearToColor(kWhite, nullptr);
        rect<s32> r(20, 20, 60, 50);
        renderer.drawRectangle(r, kRed, width, kBlack, false, false, false, nullptr);
        const wxImage image = snapshot();
        // The counted area stays two pixels inside each edge, giving 58 - 22 = 36 by 48 - 22 = 26
        // pixels. The check therefore doesn't depend on which edge pixels a rectangle owns.
        EXPECT_EQ(count(image, rgbOf(kRed), 22, 22, 58, 48), 36 * 26) << width;
        EXPECT_EQ(count(image, rgbOf(kBlack), 0, 0, 200, 150), 0) << width;
    }
    renderer.clearToColor(kWhite, nullptr);
    rect<s32> r(20, 20, 60, 50);
    renderer.drawRectangle(r, kRed, 2, kBlack, false, false, false, nullptr);
    // With a real border the top edge takes the border colour, while the inside keeps the fill.
    EXPECT_EQ(pixel(40, 20), rgbOf(kBlack));
    EXPECT_EQ(pixel(40, 35), rgbOf(kRed));
}

TEST_F(DcDrawing, LineWidthIsNotScaledByZoomAndZeroDrawsNothing)
{
    begin();
    position2d<s32> a(5, 10), b(40, 10);
    renderer.drawLine(a, b, kBlack, 0, false, false);
    rect<s32> outline(5, 5, 50, 50);
    renderer.drawRectangleOutline(outline, kBlack, 0, false, false);
    // One snapshot covers both the line and the outline drawn with width 0.
    EXPECT_EQ(countNot(snapshot(), rgbOf(kWhite), 0, 0, 200, 150), 0);

    // Zoom scales positions but not pen widths, so a width of 3 must stay 3 pixels and not become
    // 12.
    renderer.setZoom(4.f);
    position2d<s32> c(5, 10), d(40, 10); // device (20, 40)-(160, 40)
    renderer.drawLine(c, d, kBlack, 3, false, false);
    const wxImage image = snapshot();
    int thick = 0;
    // Walks down one column through the line, well away from its ends, and counts the black rows
    // around device y = 40.
    for (int y = 30; y < 50; ++y)
        if (Rgb{image.GetRed(90, y), image.GetGreen(90, y), image.GetBlue(90, y)} == rgbOf(kBlack))
            ++thick;
    EXPECT_EQ(thick, 3);
}

TEST_F(DcDrawing, DottedWinsOverDashed)
{
    begin(300, 30);
    // Clears first and then draws the same line each time, so the pictures can differ only through
    // the two flags.
    auto draw = [&](bool dotted, bool dashed) {
        renderer.clearToColor(kWhite, nullptr);
        position2d<s32> a(0, 10), b(300, 10);
        renderer.drawLine(a, b, kBlack, 2, dotted, dashed);
        return snapshot();
    };
    const wxImage both = draw(true, true);
    const wxImage dotted = draw(true, false);
    const wxImage dashed = draw(false, true);
    const wxImage solid = draw(false, false);
    auto same = [](const wxImage& x, const wxImage& y) {
        // Compares the raw RGB bytes, three per pixel. Both images must have the same size, which
        // holds because they come from the same pass.
        return std::equal(x.GetData(), x.GetData() + x.GetWidth() * x.GetHeight() * 3, y.GetData());
    };
    EXPECT_TRUE(same(both, dotted));
    // Shows that the two patterns really look different; otherwise the equality above would say
    // nothing about which flag wins.
    EXPECT_FALSE(same(both, dashed));
    EXPECT_FALSE(same(dotted, solid));
}

TEST_F(DcDrawing, PolygonGradientIsClippedToThePolygonAndTheClipIsRemoved)
{
    begin();
    // A triangle pointing down: its bounding box corners outside it stay white.
    const auto triangle = polygon({{20.f, 20.f}, {180.f, 20.f}, {100.f, 140.f}});
    // The colour passed by pointer is the start of the gradient, here at the top, and the fill
    // colour is its end. The last flag before the final null selects the vertical direction.
    renderer.drawPolygon(triangle, true, kRed, 0, kBlack, false, false, 0, 0, &kBlue, true, nullptr);
    const wxImage image = snapshot();
    // Both samples lie on the column of the lower tip, close to the two ends of the gradient,
    // where the triangle is still a few pixels wide.
    const Rgb top{image.GetRed(100, 22), image.GetGreen(100, 22), image.GetBlue(100, 22)};
    const Rgb bottom{image.GetRed(100, 135), image.GetGreen(100, 135), image.GetBlue(100, 135)};
    EXPECT_GT(top.b, 200);
    EXPECT_LT(top.r, 50);
    EXPECT_GT(bottom.r, 200);
    EXPECT_LT(bottom.b, 50);
    // At y = 100 the left side of the triangle has already reached x = 73, so this block lies
    // outside it although it is inside the bounding box.
    EXPECT_EQ(count(image, rgbOf(kWhite), 20, 100, 40, 140), 20 * 40); // left bottom corner of the box
    EXPECT_EQ(count(image, rgbOf(kWhite), 165, 100, 180, 140), 15 * 40);

    // Drawing outside the polygon works again afterwards.
    rect<s32> r(25, 120, 35, 130);
    // This rectangle is beside the triangle, so a polygon clip left in place would swallow it.
    renderer.drawRectangle(r, kGreen, 0, kBlack, false, false, false, nullptr);
    EXPECT_EQ(pixel(30, 125), rgbOf(kGreen));
}

TEST_F(DcDrawing, PolygonGradientStaysInsideAnOuterClipAndThenEndsIt)
{
    begin();
    rect<s32> left(0, 0, 100, 150);
    renderer.setClipRect(left);
    const auto square = polygon({{10.f, 10.f}, {190.f, 10.f}, {190.f, 140.f}, {10.f, 140.f}});
    renderer.drawPolygon(square, true, kRed, 0, kBlack, false, false, 0, 0, &kBlue, true, nullptr);
    // Starts at x = 101, one column past the clip's right edge.
    EXPECT_EQ(countNot(snapshot(), rgbOf(kWhite), 101, 0, 200, 150), 0);
    EXPECT_FALSE(pixel(50, 75) == rgbOf(kWhite));
    // The gradient removed every clip, the outer one included.
    rect<s32> right(120, 20, 180, 60);
    // Lies wholly outside the outer clip, so green can appear only if that clip is gone. A caller
    // that still needs its clip has to set it again after a gradient polygon.
    renderer.drawRectangle(right, kGreen, 0, kBlack, false, false, false, nullptr);
    EXPECT_EQ(pixel(150, 40), rgbOf(kGreen));
}

// A gradient polygon covers the same pixels as the plain polygon of its outline.
TEST_F(DcDrawing, PolygonGradientCoversThePolygonsPixels)
{
    begin();
    // One step away from the fill colour, so the gradient isn't between two equal colours. Its
    // green stays 0, which lets the green channel alone tell covered pixels from the white
    // background.
    const SColor nearlyRed(255, 254, 0, 0);
    const kel::core::dynarray<position2d<f32>> shapes[] = {
        polygon({{20.3f, 10.7f}, {180.2f, 30.1f}, {60.6f, 140.4f}}),
        polygon({{100.f, 5.f}, {130.f, 140.f}, {10.f, 50.f}, {190.f, 50.f}, {70.f, 140.f}}), // self-crossing star
        polygon({{-50.f, -50.f}, {250.f, 20.f}, {120.f, 400.f}}),                                // past the view
    };
    for (const auto& shape : shapes) {
        renderer.clearToColor(kWhite, nullptr);
        // The null gradient pointer selects the plain fill, which serves as the reference.
        renderer.drawPolygon(shape, true, kRed, 0, kBlack, false, false, 0, 0, nullptr, true, nullptr);
        const wxImage plain = snapshot();
        renderer.clearToColor(kWhite, nullptr);
        renderer.drawPolygon(shape, true, kRed, 0, kBlack, false, false, 0, 0, &nearlyRed, true, nullptr);
        const wxImage gradient = snapshot();
        int differ = 0, covered = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                // White has green 255 and both reds have 0, so each flag says whether the polygon
                // covers that pixel, whatever its exact shade.
                const bool a = plain.GetGreen(x, y) == 0, b = gradient.GetGreen(x, y) == 0;
                differ += a != b;
                covered += a;
            }
        // Without this floor, two empty pictures would count as a match.
        EXPECT_GT(covered, 1000);
        // No difference is tolerated, not even on slanted edges, at the star's crossings or where
        // the shape is cut off by the view.
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(DcDrawing, HorizontalPolygonGradientRunsLeftToRight)
{
    begin();
    const auto square = polygon({{10.f, 10.f}, {190.f, 10.f}, {190.f, 140.f}, {10.f, 140.f}});
    renderer.drawPolygon(square, true, kRed, 1, kBlack, false, false, 0, 0, &kBlue, false, nullptr);
    // Both samples are a few pixels inside the square, clear of the border of width 1.
    const Rgb left = pixel(14, 75), right = pixel(185, 75);
    EXPECT_GT(left.b, 200);
    EXPECT_GT(right.r, 200);
    // The border goes over the gradient.
    EXPECT_EQ(pixel(100, 10), rgbOf(kBlack));
}

TEST_F(DcDrawing, PolygonGradientOfTheFillColourIsASolidFill)
{
    begin();
    const auto square = polygon({{10.f, 10.f}, {110.f, 10.f}, {110.f, 110.f}, {10.f, 110.f}});
    renderer.drawPolygon(square, true, kRed, 0, kBlack, false, false, 0, 0, &kRed, true, nullptr);
    // Every counted pixel must be exactly the fill colour, so blending two equal colours may not
    // introduce rounding differences.
    EXPECT_EQ(count(snapshot(), rgbOf(kRed), 12, 12, 108, 108), 96 * 96);
}

TEST_F(DcDrawing, PolygonOffsetMovesEveryPoint)
{
    begin();
    const auto square = polygon({{50.f, 50.f}, {90.f, 50.f}, {90.f, 90.f}, {50.f, 90.f}});
    renderer.setZoom(1.f);
    // The offset (3, -2) moves the square from 50..90 on both axes to x 53..93 and y 48..88.
    renderer.drawPolygon(square, true, kBlue, 0, kBlack, false, false, 3, -2, nullptr, false, nullptr);
    const wxImage image = snapshot();
    // This pixel is above the old top edge, so it is blue only if the vertical offset was applied.
    EXPECT_EQ(pixel(54, 49), rgbOf(kBlue));
    // Inside the square before the move, but left of it afterwards; (92, 60) below is the opposite
    // case.
    EXPECT_EQ(pixel(52, 60), rgbOf(kWhite));
    EXPECT_EQ(pixel(92, 60), rgbOf(kBlue));
    EXPECT_EQ(count(image, rgbOf(kBlue), 54, 49, 92, 87), 38 * 38);
    // Not filled: only the outline.
    renderer.clearToColor(kWhite, nullptr);
    // With the fill flag off, the fill colour is ignored and the centre stays white.
    renderer.drawPolygon(square, false, kBlue, 1, kBlack, false, false, 0, 0, nullptr, false, nullptr);
    EXPECT_EQ(pixel(70, 70), rgbOf(kWhite));
    EXPECT_EQ(pixel(70, 50), rgbOf(kBlack));
}

TEST_F(DcDrawing, EllipseIgnoresGradientAndKeepsTheCallersRectangle)
{
    begin();
    renderer.setZoom(2.f);
    // At zoom 2 this becomes device (20, 20)-(120, 80), with its centre at (70, 50).
    rect<s32> r(10, 10, 60, 40);
    renderer.drawEllipse(r, true, kGreen, 0, kBlack, false, false, &kBlue, true);
    // The scaling for zoom must not be written back into the caller's rectangle, which may be used
    // again for the next draw.
    EXPECT_EQ(r, rect<s32>(10, 10, 60, 40));
    EXPECT_EQ(pixel(70, 50), rgbOf(kGreen));
    EXPECT_EQ(pixel(70, 22), rgbOf(kGreen)); // near the top: no blue
    EXPECT_EQ(pixel(22, 22), rgbOf(kWhite)); // corner of the box lies outside the ellipse
}

TEST_F(DcDrawing, GradientRectangleDirections)
{
    begin();
    rect<s32> v(0, 0, 100, 100);
    // The first colour is at the top, or at the left when the flag is false, and the second at the
    // opposite end.
    renderer.drawGradientRect(v, kBlue, kRed, true);
    // One pixel in from each end the colour may already have changed a little, hence a bound and
    // not an exact value.
    EXPECT_GT(pixel(50, 1).b, 240);
    EXPECT_GT(pixel(50, 98).r, 240);
    rect<s32> h(100, 0, 200, 100);
    renderer.drawGradientRect(h, kBlue, kRed, false);
    EXPECT_GT(pixel(101, 50).b, 240);
    EXPECT_GT(pixel(198, 50).r, 240);
    // Empty rectangles draw nothing.
    rect<s32> empty(0, 110, 100, 110);
    renderer.drawGradientRect(empty, kBlue, kRed, true);
    // Starts at row 105, below the two gradients drawn earlier, which end at row 100.
    EXPECT_EQ(countNot(snapshot(), rgbOf(kWhite), 0, 105, 200, 150), 0);
}

TEST_F(DcDrawing, ClipRectangleAndOutsidePolygon)
{
    begin();
    rect<s32> clip(50, 50, 100, 100);
    renderer.setClipRect(clip);
    rect<s32> all(0, 0, 200, 150);
    renderer.drawRectangle(all, kRed, 0, kBlack, false, false, false, nullptr);
    renderer.resetClip();
    const wxImage clipped = snapshot();
    // The rectangle covers the whole view, so the red count measures the clip itself: 50 by 50
    // pixels, with right and bottom exclusive.
    EXPECT_EQ(count(clipped, rgbOf(kRed), 0, 0, 200, 150), 50 * 50);

    renderer.clearToColor(kWhite, nullptr);
    const auto square = polygon({{50.f, 50.f}, {100.f, 50.f}, {100.f, 100.f}, {50.f, 100.f}});
    // The inverse clip lets drawing through everywhere except inside the polygon, so the square is
    // what remains white.
    renderer.setClipOutsidePolygon(square);
    rect<s32> all2(0, 0, 200, 150);
    renderer.drawRectangle(all2, kBlue, 0, kBlack, false, false, false, nullptr);
    renderer.resetClip();
    const wxImage outside = snapshot();
    EXPECT_EQ(count(outside, rgbOf(kWhite), 0, 0, 200, 150), 50 * 50);
    EXPECT_EQ(pixel(75, 75), rgbOf(kWhite));

    renderer.clearToColor(kWhite, nullptr);
    // The same square as an ordinary clip: now only its inside is painted.
    renderer.setClipPolygon(square);
    rect<s32> all3(0, 0, 200, 150);
    renderer.drawRectangle(all3, kGreen, 0, kBlack, false, false, false, nullptr);
    renderer.resetClip();
    EXPECT_EQ(count(snapshot(), rgbOf(kGreen), 0, 0, 200, 150), 50 * 50);
}

// Polygons far larger than the view (a shape at high zoom) clip like small ones and
// quickly; ones wholly outside clip everything away.
TEST_F(DcDrawing, HugeAndFarAwayClipPolygons)
{
    begin();
    renderer.setZoom(50.f);
    // Device (0, 0), (2,000,000, 0), (0, 2,000,000): the view lies in its upper-left part,
    // cut by the diagonal x + y = 2,000,000, far beyond the view.
    const auto huge = polygon({{0.f, 0.f}, {40000.f, 0.f}, {0.f, 40000.f}});
    // Clip polygons are given in the same unzoomed units as shapes, so 40,000 becomes 2,000,000 at
    // this zoom.
    renderer.setClipPolygon(huge);
    rect<s32> all(0, 0, 4, 3); // device (0, 0)-(200, 150)
    renderer.drawRectangle(all, kRed, 0, kBlack, false, false, false, nullptr);
    renderer.resetClip();
    EXPECT_EQ(count(snapshot(), rgbOf(kRed), 0, 0, 200, 150), 200 * 150);

    // A thin sliver crossing the view diagonally, its corners far outside.
    renderer.clearToColor(kWhite, nullptr);
    // The sliver below is given in device pixels, so the zoom has to go back to 1 first.
    renderer.setZoom(1.f);
    const auto sliver = polygon({{-100000.f, -100000.f}, {100000.f, 100000.f}, {100000.f, 100020.f}});
    renderer.drawPolygon(sliver, true, kRed, 0, kBlack, false, false, 0, 0, &kBlue, true, nullptr);
    const wxImage image = snapshot();
    // A loose lower bound: the sliver is about 10 pixels high where it crosses the view, which
    // gives well over a thousand pixels.
    EXPECT_GT(countNot(image, rgbOf(kWhite), 0, 0, 200, 150), 100);
    EXPECT_EQ(pixel(150, 20), rgbOf(kWhite));  // above the diagonal
    // At x = 120.5 the lower edge is (120.5 + 100,000) * 20 / 200,000, about 10.01, below the
    // diagonal. The pixel's centre is 10 below it, so it is just inside, and lost precision in the
    // far corners would show here.
    EXPECT_FALSE(pixel(120, 130) == rgbOf(kWhite)); // just below it, inside the sliver

    renderer.clearToColor(kWhite, nullptr);
    const auto away = polygon({{5000.f, 5000.f}, {6000.f, 5000.f}, {6000.f, 6000.f}});
    // A clip with no part in the view must hide everything; treating it as no clip would paint the
    // view red.
    renderer.setClipPolygon(away);
    rect<s32> all2(0, 0, 200, 150);
    renderer.drawRectangle(all2, kRed, 0, kBlack, false, false, false, nullptr);
    renderer.resetClip();
    EXPECT_EQ(countNot(snapshot(), rgbOf(kWhite), 0, 0, 200, 150), 0);
    // Repeats the case for a gradient fill, this time without a clip set by the caller.
    renderer.drawPolygon(away, true, kRed, 0, kBlack, false, false, 0, 0, &kBlue, true, nullptr);
    EXPECT_EQ(countNot(snapshot(), rgbOf(kWhite), 0, 0, 200, 150), 0);
    // Turned round, the distant polygon excludes nothing visible, so the whole view is painted.
    renderer.setClipOutsidePolygon(away);
    rect<s32> all3(0, 0, 200, 150);
    renderer.drawRectangle(all3, kGreen, 0, kBlack, false, false, false, nullptr);
    renderer.resetClip();
    EXPECT_EQ(count(snapshot(), rgbOf(kGreen), 0, 0, 200, 150), 200 * 150);
}

TEST_F(DcDrawing, ScaledImageRestoresTheUserScale)
{
    begin(300, 200);
    wxImage source(100, 50);
    source.SetRGB(wxRect(0, 0, 100, 50), 0, 0, 255);
    // Overwrites the right half, leaving blue on the left and red on the right, so a shifted or
    // mirrored picture is noticed.
    source.SetRGB(wxRect(50, 0, 50, 50), 255, 0, 0);
    WebImageWxWidgets* image = new WebImageWxWidgets(source, L"test", false, false);
    // 200 by 100 pixels, twice the size of the source in both directions.
    rect<s32> r(30, 40, 230, 140);
    // Sets a known scale beforehand, so the values read after the draw show whether it was put
    // back.
    renderer.getDC()->SetUserScale(1.0, 1.0);
    renderer.drawImageScaled(r, image, nullptr, false);
    double sx = 0, sy = 0;
    renderer.getDC()->GetUserScale(&sx, &sy);
    EXPECT_DOUBLE_EQ(sx, 1.0);
    EXPECT_DOUBLE_EQ(sy, 1.0);
    const wxImage out = snapshot();
    EXPECT_EQ(pixel(35, 45), Rgb({0, 0, 255}));
    EXPECT_EQ(pixel(225, 135), Rgb({255, 0, 0}));
    EXPECT_EQ(pixel(28, 90), rgbOf(kWhite));
    EXPECT_EQ(pixel(232, 90), rgbOf(kWhite));
    // No background may show through inside the picture; two pixels at each edge are left out.
    EXPECT_EQ(count(out, rgbOf(kWhite), 32, 42, 228, 138), 0);

    // drawImage at zoom 2 goes through the scaled path; the frame stamp is set.
    renderer.clearToColor(kWhite, nullptr);
    renderer.setZoom(2.f);
    // At zoom 2 the image starts at device (20, 20) and, being 100 by 50, ends at (220, 120). The
    // samples below lie two pixels inside or outside those edges.
    position2d<s32> at(10, 10);
    renderer.drawImage(at, image);
    // Drawing marks the image as used in the current frame.
    EXPECT_EQ(image->getLastUsedFrame(), renderer.getFrameCounter());
    EXPECT_EQ(pixel(22, 22), Rgb({0, 0, 255}));
    EXPECT_EQ(pixel(218, 118), Rgb({255, 0, 0}));
    EXPECT_EQ(pixel(222, 60), rgbOf(kWhite));
    // Gives up the test's own reference, so it comes after the last use of the image.
    image->drop();
}

TEST_F(DcDrawing, ImageAtNaturalSizeWithItsMask)
{
    begin();
    wxImage source(20, 20);
    source.SetRGB(wxRect(0, 0, 20, 20), 255, 0, 255);
    // A 10 by 10 green square in the middle of the mask colour; drawn at (30, 30), it covers
    // 35..45 on both axes.
    source.SetRGB(wxRect(5, 5, 10, 10), 0, 128, 0);
    source.SetMaskColour(255, 0, 255);
    WebImageWxWidgets* image = new WebImageWxWidgets(source, L"masked", false, false);
    position2d<s32> at(30, 30);
    renderer.drawImage(at, image);
    EXPECT_EQ(pixel(40, 40), Rgb({0, 128, 0}));
    // Falls on the masked rim, so the white background must show there and not the mask colour.
    EXPECT_EQ(pixel(31, 31), rgbOf(kWhite));
    // Null images and bitmaps draw nothing.
    position2d<s32> at2(0, 0);
    // What matters for these three calls is that they return normally when given nothing to draw.
    renderer.drawImage(at2, nullptr);
    renderer.drawBitmap(at2, wxNullBitmap, true);
    rect<s32> r(0, 0, 10, 10);
    renderer.drawImageScaled(r, nullptr, nullptr, false);
    image->drop();
}

TEST_F(DcDrawing, NativeControlsDrawOnlyKnownKinds)
{
    begin();
    rect<s32> unknown(10, 10, 40, 40);
    // Kind 7 is outside the range 0 to 5 tested below and has to be ignored without leaving a
    // mark.
    renderer.drawNativeControl(unknown, 7);
    EXPECT_EQ(countNot(snapshot(), rgbOf(kWhite), 0, 0, 200, 150), 0);
    for (s32 kind = 0; kind <= 5; ++kind) {
        // Cleared for each kind, so marks left by the previous control can't satisfy the check.
        renderer.clearToColor(kWhite, nullptr);
        rect<s32> r(10, 10, 40, 40);
        renderer.drawNativeControl(r, kind);
        EXPECT_GT(countNot(snapshot(), rgbOf(kWhite), 10, 10, 40, 40), 0) << kind;
        // Starting at 41 allows one pixel past the rectangle's lower right corner; beyond that the
        // control may not spill.
        EXPECT_EQ(countNot(snapshot(), rgbOf(kWhite), 41, 41, 200, 150), 0) << kind;
    }
}

} // namespace
