// Polygons and ellipses through the graphics context: fills, borders, gradients in both
// directions, the drawing offset and the size test of ellipses.
#include "tests/support/GcPass.h"

using namespace gcfixture;
using kel::core::position2d;
using kel::core::rect;

namespace {
using GcShapes = GcPass;

// Covers the whole 100 x 50 image at scale 1, so a gradient across the polygon has its two end
// colours at the outermost rows or columns. The first point is not repeated at the end.
const auto kBand = points({{0.f, 0.f}, {100.f, 0.f}, {100.f, 50.f}, {0.f, 50.f}});
} // namespace

TEST_F(GcShapes, VerticalGradientRunsFromGradientColourAtTopToFillAtBottom)
{
    begin(100, 50);
    // The gradient colour is passed by pointer, and a null one elsewhere in these tests means a
    // plain fill. The flag after it picks the direction: true runs top to bottom, false left to
    // right.
    renderer.drawPolygon(kBand, true, kRed, 0, kBlack, false, false, 0, 0, &kBlue, true, nullptr);
    const wxImage image = finish();
    // Pixels are sampled at their centres, so even the outermost row is slightly mixed: row 0 lies
    // at 0.5 / 50 = 1 %, about (3, 0, 252). The tolerance leaves room for that.
    EXPECT_TRUE(isNear(image, 50, 0, {0, 0, 255}, 12));
    EXPECT_TRUE(isNear(image, 50, 49, {255, 0, 0}, 12));
    const Rgb middle = at(image, 50, 25);
    // Row 25 has its centre at 25.5 / 50 = 51 %, giving red near 130 and blue near 125.
    EXPECT_NEAR(middle.r, 128, 20);
    EXPECT_NEAR(middle.b, 128, 20);
    // The same along every column: the gradient line is vertical.
    EXPECT_TRUE(isNear(image, 3, 25, middle, 2));
    EXPECT_TRUE(isNear(image, 97, 25, middle, 2));
}

TEST_F(GcShapes, HorizontalGradientRunsFromLeftToRight)
{
    begin(100, 50);
    renderer.drawPolygon(kBand, true, kRed, 0, kBlack, false, false, 0, 0, &kBlue, false, nullptr);
    const wxImage image = finish();
    EXPECT_TRUE(isNear(image, 0, 25, {0, 0, 255}, 8));
    EXPECT_TRUE(isNear(image, 99, 25, {255, 0, 0}, 8));
    // Compares two rows of one column with each other, so the exact colour does not matter. A
    // vertical gradient would fail here, with the rows at 5 % and 95 % of the run.
    EXPECT_TRUE(isNear(image, 50, 2, at(image, 50, 47), 2));
}

TEST_F(GcShapes, GradientOfEqualColoursIsAPlainFill)
{
    begin(100, 50);
    renderer.drawPolygon(kBand, true, kRed, 0, kBlack, false, false, 0, 0, &kRed, true, nullptr);
    const wxImage image = finish();
    // Tolerance 0 at both ends: interpolating between equal colours may not drift by even one
    // level.
    EXPECT_TRUE(isNear(image, 50, 1, {255, 0, 0}, 0));
    EXPECT_TRUE(isNear(image, 50, 48, {255, 0, 0}, 0));
}

TEST_F(GcShapes, OffsetMovesEveryPointWithoutAnEdgeToTheUnmovedStart)
{
    const auto box = points({{10.f, 10.f}, {50.f, 10.f}, {50.f, 40.f}, {10.f, 40.f}});
    begin(100, 60);
    // Offset (3, 3) takes the box from (10, 10)-(50, 40) to (13, 13)-(53, 43).
    renderer.drawPolygon(box, false, kRed, 1, kBlack, false, false, 3, 3, nullptr, false, nullptr);
    const wxImage image = finish();
    EXPECT_LT(at(image, 13, 25).r, 200) << "left edge moved to x 13";
    EXPECT_LT(at(image, 30, 43).r, 200) << "bottom edge moved to y 43";
    EXPECT_TRUE(isWhite(image, 9, 25)) << "nothing at the unmoved left edge";
    // (11, 11) lies on the diagonal from (10, 10) to (13, 13), where a path begun at the unmoved
    // point would leave ink.
    EXPECT_TRUE(isWhite(image, 11, 11)) << "no edge back to the unmoved first point";
    EXPECT_TRUE(isWhite(image, 30, 25)) << "not filled";
}

TEST_F(GcShapes, FilledAndBorderAreIndependent)
{
    const auto box = points({{10.f, 10.f}, {50.f, 10.f}, {50.f, 40.f}, {10.f, 40.f}});

    // Border only.
    begin(60, 50);
    renderer.drawPolygon(box, false, kRed, 2, kBlack, false, false, 0, 0, nullptr, false, nullptr);
    wxImage image = finish();
    EXPECT_TRUE(isWhite(image, 30, 25));
    // A 2-wide border centred on y 10 spans y 9 to 11, so row 10 is wholly covered.
    EXPECT_TRUE(isNear(image, 30, 10, {0, 0, 0}, 40));

    // Fill only: a border width of 0 (or less) gives no border, whatever its colour.
    for (int width : {0, -3}) {
        begin(60, 50);
        renderer.drawPolygon(box, true, kRed, width, kBlack, false, false, 0, 0, nullptr, false, nullptr);
        image = finish();
        EXPECT_TRUE(isNear(image, 30, 25, {255, 0, 0}, 0));
        // Green 0 rules out any white showing through at the edge; the red check below rules out
        // black.
        EXPECT_EQ(at(image, 30, 10).g, 0);
        EXPECT_GT(at(image, 30, 10).r, 100) << "the edge is red fill, not a black border";
    }
}

TEST_F(GcShapes, PolygonBorderIsClosedEvenWithoutARepeatedFirstPoint)
{
    // Arrow heads hand over three points; the third edge is part of the border too.
    const auto triangle = points({{10.f, 10.f}, {90.f, 10.f}, {50.f, 50.f}});
    begin(100, 60);
    // White fill on a white background leaves the border as the only visible ink.
    renderer.drawPolygon(triangle, true, kWhite, 2, kBlack, false, false, 0, 0, nullptr, false, nullptr);
    const wxImage image = finish();
    EXPECT_LT(at(image, 50, 10).r, 100) << "first edge";
    // (70, 30) and (30, 30) are the midpoints of the two slanted edges.
    EXPECT_LT(at(image, 70, 30).r, 128) << "second edge";
    EXPECT_LT(at(image, 30, 30).r, 128) << "closing edge";
}

TEST_F(GcShapes, TransparentFillBlendsOverWhatIsThere)
{
    begin(60, 40);
    // SColor takes alpha first: this is black at alpha 128.
    renderer.drawPolygon(points({{0.f, 0.f}, {60.f, 0.f}, {60.f, 40.f}, {0.f, 40.f}}), true,
                         kel::video::SColor(128, 0, 0, 0), 0, kBlack, false, false, 0, 0, nullptr, false, nullptr);
    const wxImage image = finish();
    // 255 x (255 - 128) / 255 = 127; the tolerance is for rounding.
    EXPECT_NEAR(at(image, 30, 20).r, 127, 3);
}

TEST_F(GcShapes, EmptyPolygonDrawsNothing)
{
    begin(40, 40);
    // Fill, gradient and border are all requested, so a blank image shows that none of the three
    // leaves ink for zero points.
    renderer.drawPolygon(points({}), true, kRed, 2, kBlack, false, false, 0, 0, &kBlue, true, nullptr);
    EXPECT_EQ(countNonWhite(finish()), 0);
}

TEST_F(GcShapes, EllipseSizeTest)
{
    // The rectangle is given as two corners, not as position and size: {20, 10, 20, 50} has width
    // 0 and height 40.
    struct Case {
        rect<kel::s32> r;
        bool drawn;
        const char* what;
    };
    // What decides is the sign of width x height: -40 x 40 is negative and not drawn, -10 x -10 =
    // 100 is. The last case has an area of 2,500,000,000, above the signed 32-bit maximum of
    // 2,147,483,647.
    const Case cases[] = {
        {{20, 10, 20, 50}, false, "width 0"},
        {{20, 10, 60, 10}, false, "height 0"},
        {{60, 10, 20, 50}, false, "negative width only: negative area"},
        {{60, 50, 50, 40}, true, "-10 x -10: positive area"},
        // 50,000 x 50,000 wraps negative in 32 bits; the view lies inside the ellipse.
        {{-25000, -25000, 25000, 25000}, true, "area beyond 32 bits"},
    };
    for (const Case& c : cases) {
        begin(100, 60);
        // The table is const; a mutable copy is passed, so no call can change a case.
        rect<kel::s32> r = c.r;
        renderer.drawEllipse(r, true, kRed, 0, kBlack, false, false, nullptr, false);
        const wxImage image = finish();
        // Checks only whether there is ink; the next test checks where it falls.
        EXPECT_EQ(countNonWhite(image) > 0, c.drawn) << c.what;
    }
}

TEST_F(GcShapes, NegativeEllipseIsDrawnWhereItsCornersAre)
{
    begin(100, 60);
    // The second corner is up and left of the first, so the ellipse covers x 50 to 60 and y 40 to
    // 50, with its centre at (55, 45).
    rect<kel::s32> r(60, 50, 50, 40);
    renderer.drawEllipse(r, true, kRed, 0, kBlack, false, false, nullptr, false);
    const wxImage image = finish();
    EXPECT_TRUE(isNear(image, 55, 45, {255, 0, 0}, 0));
    EXPECT_TRUE(isWhite(image, 30, 20));
}

TEST_F(GcShapes, EllipseWithGradientAndBorder)
{
    begin(100, 60, 2.f);
    rect<kel::s32> r(5, 5, 45, 25);
    renderer.drawEllipse(r, true, kRed, 1, kBlack, false, false, &kBlue, true);
    const wxImage image = finish();
    // Device box (10, 10)-(90, 50): blue near the top, red near the bottom along x 50.
    EXPECT_GT(at(image, 50, 14).b, 180);
    // Row 46 is about 91 % down the box, so nearly all red, yet still inside the border.
    EXPECT_GT(at(image, 50, 46).r, 180);
    EXPECT_LT(at(image, 10, 30).r + at(image, 11, 30).r, 300) << "border at the left end";
    // With centre (50, 30) and radii 40 and 20, this pixel gives 0.88 + 0.77 = 1.65 in the ellipse
    // equation; above 1 is outside.
    EXPECT_TRUE(isWhite(image, 12, 12)) << "corner of the box is outside the ellipse";
}

TEST_F(GcShapes, EllipseWithoutFillIsOnlyItsBorder)
{
    begin(100, 60);
    rect<kel::s32> r(10, 10, 90, 50);
    renderer.drawEllipse(r, false, kRed, 2, kBlack, false, false, nullptr, false);
    const wxImage image = finish();
    EXPECT_TRUE(isWhite(image, 50, 30));
    EXPECT_LT(at(image, 50, 10).r, 128);
}

TEST_F(GcShapes, DeviceAndGraphicsContextsKeepTheirOwnAntiAliasing)
{
    // On GTK 3 both draw on one cairo context; the device-context drawing of the base
    // renderer is aliased, the graphics context's is smooth, interleaved in one pass.
    auto partial = [](const wxImage& image, int x0, int x1) {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = x0; x < x1; ++x) {
                const int g = at(image, x, y).g;
                // Red and blue fills both have green 0 and the background 255, so one channel
                // finds blended pixels for either colour.
                if (g > 30 && g < 225)
                    ++count;
            }
        return count;
    };
    begin(120, 60);
    rect<kel::s32> left(5, 5, 55, 55);
    renderer.drawEllipse(left, true, kRed, 0, kBlack, false, false, nullptr, false);
    rect<kel::s32> right(65, 5, 115, 55);
    // The qualified name calls the base class's version instead of the override.
    renderer.WebRendererWxWidgets::drawEllipse(right, true, kRed, 0, kBlack, false, false, nullptr, false);
    rect<kel::s32> again(5, 5, 55, 55);
    // Same box as the first ellipse, drawn last so that a graphics-context shape also follows a
    // device-context one.
    renderer.drawEllipse(again, true, kBlue, 0, kBlack, false, false, nullptr, false);
    const wxImage image = finish();
    EXPECT_GT(partial(image, 0, 60), 10) << "graphics-context ellipse blends its edge";
    EXPECT_EQ(partial(image, 60, 120), 0) << "device-context ellipse stays aliased";
}

TEST_F(GcShapes, FillWithoutBorderKeepsItsEdgesWhereAnOddBorderMovesThemHalfAPixel)
{
    const auto box = points({{10.f, 10.f}, {50.f, 10.f}, {50.f, 40.f}, {10.f, 40.f}});
    begin(60, 50);
    // Without a border the fill spans exactly x 10 to 50, which is columns 10 to 49.
    renderer.drawPolygon(box, true, kRed, 0, kBlack, false, false, 0, 0, nullptr, false, nullptr);
    wxImage image = finish();
    EXPECT_TRUE(isWhite(image, 9, 25));
    EXPECT_TRUE(isNear(image, 10, 25, {255, 0, 0}, 0)) << "whole pixels, no blend at the edge";
    EXPECT_TRUE(isNear(image, 49, 25, {255, 0, 0}, 0));
    EXPECT_TRUE(isWhite(image, 50, 25));

    // A 1-unit border centres on the pixels of the outline, and the fill moves with it.
    begin(60, 50);
    // Moved by half a pixel, the left outline lies at x 10.5 and its ink spans 10 to 11; the right
    // one lies at 50.5 and fills column 50.
    renderer.drawPolygon(box, true, kRed, 1, kBlack, false, false, 0, 0, nullptr, false, nullptr);
    image = finish();
    EXPECT_TRUE(isNear(image, 10, 25, {0, 0, 0}, 0)) << "the border fills column 10";
    EXPECT_TRUE(isNear(image, 50, 25, {0, 0, 0}, 0)) << "and column 50";
    EXPECT_TRUE(isNear(image, 11, 25, {255, 0, 0}, 0));
    EXPECT_TRUE(isWhite(image, 9, 25));
    EXPECT_TRUE(isWhite(image, 51, 25));
}
