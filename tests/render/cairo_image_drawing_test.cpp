// Shapes drawn straight into a cairo image surface look like cairo's own anti-aliased
// drawing of them, and the painter composites, clips and grades as cairo does.
#include <gtest/gtest.h>
#include <cairo.h>
#include <cmath>
#include <functional>
#include <vector>
#include "render/CairoImageDrawing.h"
#include "render/CoverageRasterizer.h"
#include "render/SpanPainter.h"

using namespace kel;
using namespace kel::video;

namespace {
// Draws the same thing by two routes and compares the resulting pixels. Where cairo is the
// reference, small differences are allowed; where both routes run through the project's own code,
// the pixels must be identical. CairoImageDrawing has to be attached to a context before it draws,
// and attach() refuses states it cannot handle. SpanPainter is tested below that level, on plain
// pixel arrays or surface memory, and needs a target and a colour before it paints. The surfaces
// here hold 32-bit pixels and start out white, so that the two sides of a comparison begin alike.
struct Surface {
    explicit Surface(cairo_format_t format = CAIRO_FORMAT_RGB24, int w = 120, int h = 90)
        : surface(cairo_image_surface_create(format, w, h)), context(cairo_create(surface))
    {
        // Surfaces with alpha start half see-through, so that blending over them counts.
        cairo_set_source_rgba(context, 1, 1, 1, format == CAIRO_FORMAT_ARGB32 ? 0.5 : 1);
        cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
        cairo_paint(context);
        // Back to painting over, since attach() refuses a context left on the SOURCE operator.
        cairo_set_operator(context, CAIRO_OPERATOR_OVER);
    }
    // Owns both handles, so a Surface is handed round by pointer or reference; a copy would
    // release them twice.
    ~Surface()
    {
        cairo_destroy(context);
        cairo_surface_destroy(surface);
    }
    u32 pixel(int x, int y)
    {
        // Cairo may still hold back drawing, so it is made to finish before the memory is read.
        cairo_surface_flush(surface);
        const u8* data = cairo_image_surface_get_data(surface);
        // The stride counts bytes, so the row is found on the byte pointer before the cast to
        // whole pixels. The coordinates are not checked and must lie on the surface.
        return reinterpret_cast<const u32*>(data + y * cairo_image_surface_get_stride(surface))[x];
    }
    // Declared before the context, which is created from it: members are initialised in this
    // order.
    cairo_surface_t* surface;
    cairo_t* context;
};

// Gives the largest difference in any one of the four bytes, so a single wrong channel is not
// averaged away. 0xFF102030 against 0xFF142031 gives 4.
int channelDifference(u32 a, u32 b)
{
    int most = 0;
    // The bytes become int before the subtraction, as unsigned values would wrap round when b is
    // the larger.
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    return most;
}

void setSource(cairo_t* c, SColor colour)
{
    // Cairo takes channels from 0 to 1 that are not yet multiplied by alpha; it does that itself.
    cairo_set_source_rgba(c, colour.getRed() / 255.0, colour.getGreen() / 255.0, colour.getBlue() / 255.0,
                          colour.getAlpha() / 255.0);
}
} // namespace

TEST(CairoImageDrawing, LooksLikeCairosOwnDrawing)
{
    // The colour called glass is half see-through, so that mistakes in blending show as well as
    // mistakes in shape.
    const SColor fillColour(255, 200, 60, 20), penColour(255, 10, 40, 120), glass(128, 0, 160, 0);
    struct Case {
        const char* name;
        std::function<void(CairoImageDrawing&)> ours;
        std::function<void(cairo_t*)> theirs;
    };
    const DevicePoint pentagon[] = {{60, 8}, {110, 35}, {95, 85}, {25, 85}, {10, 35}};
    const DevicePoint zigzag[] = {{5, 80}, {30, 10}, {55, 70}, {80, 12}, {115, 60}};
    // The shift copies the last argument of the draw calls: 0.5 where that is true, 0 where it is
    // false. The path is left open, so polygons close it themselves and the polyline does not.
    auto path = [](cairo_t* c, const DevicePoint* p, int n, f64 shift) {
        cairo_move_to(c, p[0].x + shift, p[0].y + shift);
        for (int i = 1; i < n; ++i)
            cairo_line_to(c, p[i].x + shift, p[i].y + shift);
    };
    // The lambdas refer to the locals above, which is fine as they are run before the test
    // returns.
    const std::vector<Case> cases = {
        {"polygon fill and even border",
         [&](CairoImageDrawing& d) {
             const ShapeFill f{fillColour};
             const ShapePen p{penColour, 2};
             d.drawPolygon(pentagon, 5, &f, &p, false);
         },
         [&](cairo_t* c) {
             path(c, pentagon, 5, 0);
             cairo_close_path(c);
             cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
             setSource(c, fillColour);
             // Keeps the path, so that the border runs along the very outline that was filled.
             cairo_fill_preserve(c);
             setSource(c, penColour);
             cairo_set_line_width(c, 2);
             cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
             cairo_stroke(c);
         }},
        {"translucent ellipse, odd border moved half a pixel",
         [&](CairoImageDrawing& d) {
             const ShapeFill f{glass};
             const ShapePen p{penColour, 3};
             // The box from (10, 12) to (110, 80) has its centre at (60, 46) and radii of 50 and
             // 34. The half pixel moves the centre to (60.5, 46.5), which is where the cairo side
             // puts it.
             d.drawEllipse(10, 12, 110, 80, &f, &p, true);
         },
         [&](cairo_t* c) {
             cairo_save(c);
             cairo_translate(c, 60.5, 46.5);
             cairo_scale(c, 50, 34);
             cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
             // The scale is undone before the stroke. The path keeps its shape, while a pen
             // stroked under the scale would be stretched to 50 times its width across and 34
             // times down.
             cairo_restore(c);
             setSource(c, glass);
             cairo_fill_preserve(c);
             setSource(c, penColour);
             cairo_set_line_width(c, 3);
             cairo_stroke(c);
         }},
        {"polyline with round joins and caps",
         [&](CairoImageDrawing& d) { d.drawPolyline(zigzag, 5, ShapePen{penColour, 5}, true); },
         [&](cairo_t* c) {
             path(c, zigzag, 5, 0.5);
             setSource(c, penColour);
             cairo_set_line_width(c, 5);
             cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
             // Set because cairo's default ends are cut off flat, while the polyline under test
             // ends in half circles.
             cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
             cairo_stroke(c);
         }},
        {"hairline border, one pixel wide at any scale",
         [&](CairoImageDrawing& d) {
             const ShapeFill f{fillColour};
             const ShapePen p{penColour, 0};
             d.drawPolygon(pentagon, 5, &f, &p, true);
         },
         [&](cairo_t* c) {
             path(c, pentagon, 5, 0.5);
             cairo_close_path(c);
             cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
             setSource(c, fillColour);
             cairo_fill_preserve(c);
             setSource(c, penColour);
             // A pen of width 0 must come out like a pen of one device pixel, so cairo is given 1.
             cairo_set_line_width(c, 1);
             cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
             cairo_stroke(c);
         }},
        {"quadratic curve",
         [&](CairoImageDrawing& d) { d.drawQuadratic({10, 80}, {60, -20}, {110, 80}, ShapePen{penColour, 2}, false); },
         [&](cairo_t* c) {
             // The same curve as a cubic.
             cairo_move_to(c, 10, 80);
             // Each cubic control point lies two thirds of the way from an end to the quadratic's
             // control point (60, -20). From (10, 80) that is (43.3, 13.3), and from (110, 80) it
             // is (76.7, 13.3).
             cairo_curve_to(c, 10 + 2.0 / 3 * 50, 80 + 2.0 / 3 * -100, 110 + 2.0 / 3 * -50, 80 + 2.0 / 3 * -100, 110, 80);
             setSource(c, penColour);
             cairo_set_line_width(c, 2);
             cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
             cairo_stroke(c);
         }},
        {"gradients across and down",
         [&](CairoImageDrawing& d) {
             const SColor from(255, 0, 0, 255);
             ShapeFill across{fillColour};
             // The fill holds a pointer to the start colour, which must live until the shape is
             // drawn. The fill's own colour is where the gradient ends.
             across.gradientFrom = &from;
             across.x1 = 10;
             // The gradient stops at 75 while the pentagon reaches 110, so the colour beyond the
             // end is compared as well.
             across.x2 = 75;
             across.y1 = across.y2 = 40;
             d.drawPolygon(pentagon, 5, &across, nullptr, false);
             ShapeFill down{glass};
             down.gradientFrom = &from;
             down.x1 = down.x2 = 90;
             // Runs down exactly the height of the ellipse, from 20 to 85, and ends in the
             // translucent colour, so alpha changes along the way too.
             down.y1 = 20;
             down.y2 = 85;
             d.drawEllipse(70, 20, 115, 85, &down, nullptr, false);
         },
         [&](cairo_t* c) {
             auto gradient = [c](double x1, double y1, double x2, double y2, SColor to) {
                 cairo_pattern_t* g = cairo_pattern_create_linear(x1, y1, x2, y2);
                 cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 1, 1);
                 cairo_pattern_add_color_stop_rgba(g, 1, to.getRed() / 255.0, to.getGreen() / 255.0,
                                                   to.getBlue() / 255.0, to.getAlpha() / 255.0);
                 cairo_set_source(c, g);
                 // The context took its own reference when the pattern became its source, so this
                 // one can go.
                 cairo_pattern_destroy(g);
             };
             path(c, pentagon, 5, 0);
             cairo_close_path(c);
             gradient(10, 40, 75, 40, fillColour);
             cairo_fill(c);
             cairo_save(c);
             // Centre and radii of the box from (70, 20) to (115, 85).
             cairo_translate(c, 92.5, 52.5);
             cairo_scale(c, 22.5, 32.5);
             cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
             cairo_restore(c);
             gradient(90, 20, 90, 85, glass);
             cairo_fill(c);
         }},
    };
    for (cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32})
    for (const Case& c : cases) {
        // New surfaces for each case, so that one case cannot hide or add to the differences of
        // another.
        Surface ours(format), theirs(format);
        CairoImageDrawing drawing;
        ASSERT_TRUE(drawing.attach(ours.context)) << c.name;
        c.ours(drawing);
        c.theirs(theirs.context);
        // Two measures, as they catch different faults: the worst pixel finds an edge in the wrong
        // place, the sum finds a small error spread over a whole area.
        int worst = 0;
        double sum = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) {
                const int d = channelDifference(ours.pixel(x, y), theirs.pixel(x, y));
                worst = std::max(worst, d);
                sum += d;
            }
        // Cairo samples coverage on a grid where this computes it exactly; edges differ
        // by a few levels, nowhere by a visible step.
        EXPECT_LE(worst, 40) << c.name << (format == CAIRO_FORMAT_ARGB32 ? " with alpha" : "");
        // One level wrong on all 10800 pixels averages 1 and fails, although it is far below the
        // limit for a single pixel.
        EXPECT_LT(sum / (120 * 90), 0.6) << c.name << (format == CAIRO_FORMAT_ARGB32 ? " with alpha" : "");
    }
}

TEST(CairoImageDrawing, FollowsTheContextsClipAndTransform)
{
    Surface target;
    CairoImageDrawing drawing;
    const DevicePoint square[] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
    const ShapeFill red{SColor(255, 255, 0, 0)};

    // Added before the transform is set, so these are device pixels: x 10 to 30 and 60 to 80, y 10
    // to 30 for both.
    cairo_rectangle(target.context, 10, 10, 20, 20);
    cairo_rectangle(target.context, 60, 10, 20, 20);
    cairo_clip(target.context);
    cairo_translate(target.context, 5, 5);
    cairo_scale(target.context, 2, 2);
    ASSERT_TRUE(drawing.attach(target.context));
    // Its 0 to 50 becomes 5 to 105 in device pixels, which covers both clip rectangles and the gap
    // between them.
    drawing.drawPolygon(square, 4, &red, nullptr, false);
    EXPECT_EQ(target.pixel(15, 15) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(target.pixel(70, 20) & 0xFFFFFF, 0xFF0000u) << "scaled by 2 and moved by 5: reaches x 105";
    EXPECT_EQ(target.pixel(45, 15) & 0xFFFFFF, 0xFFFFFFu) << "between the clip rectangles";
    EXPECT_EQ(target.pixel(15, 40) & 0xFFFFFF, 0xFFFFFFu) << "below the clip";

    // What this cannot draw exactly is left to cairo.
    cairo_rotate(target.context, 0.3);
    EXPECT_FALSE(drawing.attach(target.context)) << "rotated";
    // Takes the rotation away again, so that the next refusal can come only from the clip.
    cairo_identity_matrix(target.context);
    cairo_reset_clip(target.context);
    cairo_new_path(target.context);
    cairo_arc(target.context, 50, 50, 20, 0, 6.28);
    cairo_clip(target.context);
    // Drops what the drawing keeps of the earlier clip, so that attach() has to judge the circle.
    drawing.forgetClip();
    EXPECT_FALSE(drawing.attach(target.context)) << "clipped to a circle";
    cairo_reset_clip(target.context);
    cairo_set_operator(target.context, CAIRO_OPERATOR_SOURCE);
    EXPECT_FALSE(drawing.attach(target.context)) << "not painting over";
    cairo_set_operator(target.context, CAIRO_OPERATOR_OVER);
    // Operator, transform and clip are all plain again, which shows that a refusal does not leave
    // the drawing unusable.
    EXPECT_TRUE(drawing.attach(target.context));
    EXPECT_TRUE(drawing.attach(target.context, 40));
    EXPECT_FALSE(drawing.attach(target.context, 1e7)) << "a pen wider than any page draws";
    // NaN is neither above nor below a limit, so a simple test for pens that are too wide would
    // let it through.
    EXPECT_FALSE(drawing.attach(target.context, std::nan(""))) << "a pen of no width at all";

    // Has one byte per pixel, where the drawing writes four.
    cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, 10, 10);
    cairo_t* maskContext = cairo_create(a8);
    EXPECT_FALSE(drawing.attach(maskContext)) << "8-bit surfaces";
    cairo_destroy(maskContext);
    cairo_surface_destroy(a8);
}

TEST(CairoImageDrawing, StraightHairlinesMatchTheGeneralStroke)
{
    // A straight pixel-wide line is painted row by row, through pixel centres or across
    // them (the grid at most zooms); the same line given with a point in its middle goes
    // through scan conversion. Both must leave the same pixels, for every colour,
    // direction, length, fraction of a pixel and clip.
    struct Line {
        // In device pixels, after the half pixel has been added.
        DevicePoint a, b;
    };
    // Besides centred lines there are reversed ones, one a single pixel long, ones that run off
    // the surface at both ends, and ones lying a fraction off the pixel centres.
    const Line lines[] = {
        {{10.5, 5.5}, {10.5, 80.5}},     {{10.5, 80.5}, {10.5, 5.5}},      {{4.5, 40.5}, {110.5, 40.5}},
        {{50.5, 7.5}, {51.5, 7.5}},      {{-20.5, 60.5}, {200.5, 60.5}},   {{60.5, -30.5}, {60.5, 300.5}},
        {{118.5, 3.5}, {118.5, 9.5}},    {{10.3, 5.8}, {10.3, 80.1}},      {{60.9, 80.35}, {60.9, -30.6}},
        {{4.77, 40.25}, {110.1, 40.25}}, {{-20.4, 59.95}, {200.5, 59.95}}, {{33.2, 12.9}, {33.2, 22.4}},
        {{70.6, 50.1}, {76.1, 50.1}},    {{0.0, 21.0}, {49.0, 21.0}},      {{12.75, 74.5}, {108.25, 74.5}},
    };
    const SColor colours[] = {SColor(255, 10, 40, 120), SColor(128, 200, 0, 0)};
    for (cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32})
        for (const SColor& colour : colours)
            for (const Line& line : lines)
                for (int clipped : {0, 1, 2})
                    for (f64 width : {1.0, 0.0}) {
                        Surface straight(format), general(format);
                        // No clip, one rectangle, or two apart (a window's damage in pieces).
                        for (Surface* s : {&straight, &general})
                            if (clipped > 0) {
                                // Covers x 0 to 50 and y 20 to 60. The second rectangle joins the
                                // same path before the one call to clip, so the clip is both areas
                                // together; a clip call for each would leave what they share,
                                // which is nothing.
                                cairo_rectangle(s->context, 0, 20, 50, 40);
                                if (clipped == 2)
                                    cairo_rectangle(s->context, 8, 70, 112, 12);
                                cairo_clip(s->context);
                            }
                        CairoImageDrawing one, other;
                        ASSERT_TRUE(one.attach(straight.context, width));
                        ASSERT_TRUE(other.attach(general.context, width));
                        // Both given in user space half a pixel off, as odd pens are.
                        const DevicePoint two[] = {{line.a.x - 0.5, line.a.y - 0.5}, {line.b.x - 0.5, line.b.y - 0.5}};
                        // On the line, so that it stays straight.
                        auto middle = [](f64 a, f64 b) { return a == b ? a : std::floor((a + b) / 2); };
                        const DevicePoint three[] = {
                            two[0], {middle(two[0].x, two[1].x), middle(two[0].y, two[1].y)}, two[1]};
                        one.drawPolyline(two, 2, ShapePen{colour, width}, true);
                        other.drawPolyline(three, 3, ShapePen{colour, width}, true);
                        // Counted and checked once, so that a broken line reports one failure and
                        // not one for each pixel.
                        int differing = 0;
                        for (int y = 0; y < 90; ++y)
                            for (int x = 0; x < 120; ++x)
                                differing += straight.pixel(x, y) != general.pixel(x, y) ? 1 : 0;
                        EXPECT_EQ(differing, 0) << line.a.x << "," << line.a.y << " to " << line.b.x << ","
                                                << line.b.y << " alpha " << colour.getAlpha() << " clipped "
                                                << clipped << " width " << width << " format " << format;
                    }
}

TEST(SpanPainter, CompositesGradesAndClips)
{
    // Four rows of eight pixels. Row y starts at index 8 y, and a row takes 32 bytes.
    u32 pixels[4 * 8];
    SpanPainter painter;
    auto paint = [&](s32 y, s32 x, s32 length, u8 coverage) {
        const CoverageSpan span{x, length, coverage};
        painter.paintRow(y, &span, 1);
    };

    // Without alpha: the colour blends by coverage times its alpha; the top byte is ignored.
    std::fill(std::begin(pixels), std::end(pixels), 0x00FFFFFFu);
    painter.setTarget(reinterpret_cast<u8*>(pixels), 8, 4, 32, false);
    painter.setSolid(SColor(255, 0, 0, 0));
    paint(0, 0, 1, 255);
    // Half covered black over white leaves 255 x 127 / 255 = 127. The next pixel gets there by the
    // other way, full coverage with a colour of alpha 128.
    paint(0, 1, 1, 128);
    painter.setSolid(SColor(128, 0, 0, 0));
    paint(0, 2, 1, 255);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0u);
    EXPECT_NEAR(static_cast<int>(pixels[1] & 255), 127, 1);
    EXPECT_NEAR(static_cast<int>(pixels[2] & 255), 127, 1);

    // With alpha: premultiplied over a transparent pixel.
    std::fill(std::begin(pixels), std::end(pixels), 0u);
    painter.setTarget(reinterpret_cast<u8*>(pixels), 8, 4, 32, true);
    painter.setSolid(SColor(128, 255, 0, 0));
    paint(1, 0, 1, 255);
    EXPECT_EQ(pixels[8] >> 24, 128u);
    // Red is stored multiplied by alpha: 255 x 128 / 255 = 128, not 255.
    EXPECT_EQ((pixels[8] >> 16) & 255, 128u);

    // A horizontal gradient takes the colour at each pixel's centre and pads beyond its ends.
    painter.setLinearGradient(1, 0, 7, 0, SColor(255, 0, 0, 0), SColor(255, 240, 0, 0));
    paint(2, 0, 8, 255);
    EXPECT_EQ((pixels[16] >> 16) & 255, 0u);
    EXPECT_EQ((pixels[16 + 4] >> 16) & 255, 140u) << "x 4.5 is 3.5 / 6 of the way";
    EXPECT_EQ((pixels[16 + 7] >> 16) & 255, 240u);

    // Only inside the clip rectangles.
    std::fill(std::begin(pixels), std::end(pixels), 0u);
    // The right and bottom edges do not belong to a rectangle: the first covers x 1 and 2. The
    // second reaches well past the target.
    const core::rect<s32> clip[] = {{1, 0, 3, 4}, {5, 3, 20, 9}};
    painter.setClip(clip, 2);
    // The limits of both rectangles would be (1, 0, 20, 9); they are cut to the target's 8 x 4.
    EXPECT_EQ(painter.getClipBounds(), core::rect<s32>(1, 0, 8, 4));
    painter.setSolid(SColor(255, 1, 2, 3));
    // Starts above and left of the target and ends below and right of it. What lies outside must
    // be dropped, or the painter would write beyond the array.
    for (s32 y = -1; y < 5; ++y)
        paint(y, -3, 20, 255);
    for (s32 y = 0; y < 4; ++y)
        for (s32 x = 0; x < 8; ++x)
            EXPECT_EQ(pixels[y * 8 + x] != 0, (x >= 1 && x < 3) || (y == 3 && x >= 5)) << x << "," << y;
}

// A shape inside one clip rectangle is painted straight from the sweep; with the
// clip in pieces its runs go through paintRow. Both must leave the same pixels,
// for opaque and translucent colours (shadows), with and without alpha.
TEST(SpanPainter, ShapesInOneClipPaintAsRowByRow)
{
    // Outer and inner points take turns, and the outline never crosses itself, so both fill rules
    // cover the same area. Corners on fractions give the edges many levels of coverage.
    const DevicePoint star[] = {{60.3, 4.2}, {72.6, 40.1}, {112.4, 41.7}, {80.2, 62.3}, {92.5, 87.9},
                                {60.1, 70.4}, {27.7, 88.2}, {39.4, 61.8}, {7.9, 41.2}, {47.3, 39.6}};
    const SColor colours[] = {SColor(255, 200, 30, 90), SColor(100, 20, 200, 40), SColor(40, 0, 0, 0)};
    for (const bool alpha : {false, true})
        for (const SColor& colour : colours)
            for (const EFillRule rule : {EFillRule::NonZero, EFillRule::EvenOdd}) {
                std::vector<u32> direct(120 * 90), byRows(120 * 90);
                // Multiplying the index scatters the background, so neighbouring pixels differ and
                // a misplaced blend shows. The alpha byte is 0x80 and the mask keeps the colours
                // at 0x7F or less, below alpha, as premultiplied pixels require.
                for (size_t i = 0; i < direct.size(); ++i)
                    direct[i] = byRows[i] = 0x80000000u | static_cast<u32>(i * 2654435761u >> 8 & 0x7F7F7Fu);
                const core::rect<s32> whole(0, 0, 120, 90);
                // The two halves touch and together cover the whole target, so the clip comes in
                // pieces without hiding a pixel.
                const core::rect<s32> halves[] = {{0, 0, 120, 45}, {0, 45, 120, 90}};
                for (std::vector<u32>* pixels : {&direct, &byRows}) {
                    SpanPainter painter;
                    painter.setTarget(reinterpret_cast<u8*>(pixels->data()), 120, 90, 480, alpha);
                    if (pixels == &direct)
                        painter.setClip(&whole, 1);
                    else
                        painter.setClip(halves, 2);
                    painter.setSolid(colour);
                    CoverageRasterizer rasterizer;
                    // The limits are set before the outline is added, and match the target so that
                    // nothing of the star is lost.
                    rasterizer.reset(0, 0, 120, 90);
                    rasterizer.addPolygon(star, 10);
                    EXPECT_TRUE(painter.paintShape(rasterizer, rule));
                }
                int differing = 0;
                for (size_t i = 0; i < direct.size(); ++i)
                    differing += direct[i] != byRows[i] ? 1 : 0;
                EXPECT_EQ(differing, 0) << "alpha " << alpha << " colour alpha " << colour.getAlpha() << " rule "
                                        << static_cast<int>(rule);
            }
}

// Masks (glyphs) composite in one colour as cairo masks a colour with them, inside the clip.
TEST(SpanPainter, PaintsMasksAsCairoMasksAColour)
{
    // Levels from 0 to 247 in steps of 13, packed without padding: a row takes 5 bytes.
    u8 mask[5 * 4];
    for (int i = 0; i < 20; ++i)
        mask[i] = static_cast<u8>(i * 13);
    for (cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32})
        for (const SColor colour : {SColor(255, 200, 30, 90), SColor(100, 20, 200, 40)}) {
            Surface ours(format, 12, 8), theirs(format, 12, 8);
            SpanPainter painter;
            painter.setTarget(cairo_image_surface_get_data(ours.surface), 12, 8,
                              cairo_image_surface_get_stride(ours.surface), format == CAIRO_FORMAT_ARGB32);
            // The mask is placed at x 3 to 7, so its last two columns fall outside this clip and
            // must not appear.
            const core::rect<s32> clip(0, 0, 6, 8);
            painter.setClip(&clip, 1);
            painter.setSolid(colour);
            // Painting goes straight into the surface's memory: cairo finishes its own drawing
            // first, and is told of the change afterwards, so that it does not work from an
            // outdated copy.
            cairo_surface_flush(ours.surface);
            painter.paintMask(3, 2, mask, 5, 4, 5);
            cairo_surface_mark_dirty(ours.surface);

            // Cairo wants rows aligned to four bytes, so 5 becomes 8. The packed mask cannot be
            // handed over as it is and is copied row by row.
            const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, 5);
            std::vector<u8> rows(static_cast<size_t>(stride) * 4);
            for (int y = 0; y < 4; ++y)
                std::copy(mask + y * 5, mask + y * 5 + 5, rows.begin() + y * stride);
            // Uses the memory of rows without copying it, so rows must stay alive until the
            // surface is destroyed.
            cairo_surface_t* source = cairo_image_surface_create_for_data(rows.data(), CAIRO_FORMAT_A8, 5, 4, stride);
            cairo_rectangle(theirs.context, 0, 0, 6, 8);
            cairo_clip(theirs.context);
            setSource(theirs.context, colour);
            cairo_mask_surface(theirs.context, source, 3, 2);
            cairo_surface_destroy(source);
            // The whole surface is compared, so paint outside the mask or the clip is found too.
            // Two levels are allowed for different rounding.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 12; ++x)
                    EXPECT_LE(channelDifference(ours.pixel(x, y), theirs.pixel(x, y)), 2) << x << "," << y;
        }
}

// A mask blends each of its pixels exactly as a one-pixel span of that coverage would,
// whatever lies under it and however its levels fall: none in a stretch, full, partial,
// mixed, and a row whose width is no multiple of the pixels handled at once.
TEST(SpanPainter, MasksBlendAsSinglePixels)
{
    // Eleven is no multiple of 2, 4 or 8, so a few pixels remain at the end of a row whichever of
    // these is handled at a time.
    constexpr s32 w = 11, h = 4;
    // The first row is empty. The others hold lone levels, full stretches, and values next to the
    // limits such as 1 and 254, where rounding and shortcuts for none or full would go wrong.
    const u8 levels[h][w] = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                             {0, 255, 128, 0, 0, 0, 0, 1, 255, 255, 77},
                             {255, 255, 255, 255, 3, 90, 200, 254, 0, 12, 0},
                             {0, 0, 0, 200, 0, 0, 0, 0, 64, 64, 64}};
    const SColor colours[] = {SColor(255, 20, 30, 40), SColor(255, 250, 128, 3), SColor(120, 10, 200, 60)};
    for (const bool alpha : {false, true})
        for (const SColor& colour : colours) {
            // Under the mask: a repeating colour, changes, half see-through and clear pixels.
            std::vector<u32> masked(w * h), single(w * h);
            // Going by sevens through five kinds visits them in the order 0, 2, 4, 1, 3. As a row
            // has 11 pixels, each row starts at another kind, so levels and backgrounds meet in
            // many pairs.
            for (size_t i = 0; i < masked.size(); ++i) {
                const u32 kinds[] = {0xFFFFFFFF, 0xFF102030, 0x80402010, 0x00000000, 0xFFFFFFFF};
                masked[i] = single[i] = kinds[(i * 7) % 5];
            }
            SpanPainter painter;
            painter.setSolid(colour);
            painter.setTarget(reinterpret_cast<u8*>(masked.data()), w, h, w * 4, alpha);
            painter.paintMask(0, 0, &levels[0][0], w, h, w);
            // Only the target changes; the colour set above stays in force for both ways of
            // painting.
            painter.setTarget(reinterpret_cast<u8*>(single.data()), w, h, w * 4, alpha);
            // Pixels of level 0 are skipped here, so the mask must leave them exactly as they
            // were.
            for (s32 y = 0; y < h; ++y)
                for (s32 x = 0; x < w; ++x)
                    if (levels[y][x]) {
                        const CoverageSpan one{x, 1, levels[y][x]};
                        painter.paintRow(y, &one, 1);
                    }
            // Without alpha the top byte has no meaning and may differ. Setting it to 0xFF on both
            // sides takes it out of the comparison; with alpha, nothing is added and it counts.
            const u32 topByte = alpha ? 0u : 0xFF000000u;
            for (s32 i = 0; i < w * h; ++i)
                EXPECT_EQ(masked[i] | topByte, single[i] | topByte)
                    << "pixel " << i % w << "," << i / w << ", alpha " << alpha << ", colour alpha "
                    << colour.getAlpha();
        }
}

// A shape drawn again elsewhere may be painted from the coverage kept of its first
// drawing. Whatever is kept, the second shape must leave exactly the pixels its own
// scan conversion leaves: moved by whole pixels (kept), by a fraction (not the same
// coverage), cut by the clip, in another colour, with another pen, or left open.
TEST(CairoImageDrawing, RepeatedShapesPaintAsTheirOwnScanConversion)
{
    // A rounded box with corners on eighths of a pixel, so that moved copies are exact.
    const DevicePoint box[] = {{14.5, 10.125}, {40.25, 10.125}, {46.875, 13.5}, {48.5, 20.25},
                               {48.5, 28.75},  {44.125, 34.5},  {14.5, 34.5},   {10.375, 30.25},
                               {10.375, 14.5}};
    const SColor light(255, 250, 240, 200), dark(255, 200, 120, 40), shadow(20, 0, 0, 0), pen(255, 60, 60, 60);
    struct Case {
        const char* name;
        // The offset of the copy. Eighths and quarters are exact in binary, so adding it brings in
        // no rounding that would itself alter the coverage.
        f64 dx, dy;
        bool gradient, translucent, stroked, open; // open: the copy is a line, not a figure
        // A pen of 1.2 instead of 1 reaches 0.1 further. The box's right edge at 49, after the
        // half pixel, ends at 49.6 and not 49.5, still within pixel 49. The limits in whole pixels
        // are therefore the same, and reuse may not go by them alone.
        f64 secondPen; // pen width of the copy
        SColor secondColour;
    };
    const Case cases[] = {
        {"whole pixels, gradient and border", 51, 40, true, false, true, false, 1, dark},
        {"whole pixels, shadow", 37, 41, false, true, false, false, 0, shadow},
        {"whole pixels, another colour", 51, 40, false, false, true, false, 1, SColor(255, 0, 90, 200)},
        {"a fraction across", 51.25, 40, true, false, true, false, 1, dark},
        {"a fraction down, shadow", 37, 40.5, false, true, false, false, 0, shadow},
        {"cut by the clip", 80, 40, true, false, true, false, 1, dark},
        {"a wider pen, in the same limits", 51, 40, false, false, true, false, 1.2, dark},
        {"left open", 51, 40, false, false, true, true, 1, dark},
    };
    for (const Case& c : cases)
        for (cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32}) {
            Surface kept(format, 130, 90), fresh(format, 130, 90);
            for (Surface* s : {&kept, &fresh}) {
                // Stripes under the shapes, so that every blend shows.
                for (int x = 0; x < 130; x += 3) {
                    cairo_rectangle(s->context, x, 0, 1, 90);
                    cairo_set_source_rgb(s->context, (x % 7) / 7.0, 0.5, (x % 5) / 5.0);
                    cairo_fill(s->context);
                }
                // Cuts the copy moved by 80, which would reach x 128, while the first box, ending
                // near 49, stays whole.
                cairo_rectangle(s->context, 0, 0, 115, 90);
                cairo_clip(s->context);
            }
            // The first object draws both shapes and so can reuse coverage. The other two draw one
            // shape each, so the second has nothing kept to draw from.
            CairoImageDrawing drawing, first, second;
            ASSERT_TRUE(drawing.attach(kept.context, 3));
            ASSERT_TRUE(first.attach(fresh.context, 3));
            ASSERT_TRUE(second.attach(fresh.context, 3));
            DevicePoint copy[9];
            for (int i = 0; i < 9; ++i)
                copy[i] = DevicePoint{box[i].x + c.dx, box[i].y + c.dy};
            // Takes the points from its caller, and the gradient with them, so a moved shape has
            // its gradient moved along.
            auto draw = [&](CairoImageDrawing& d, const DevicePoint* points, f64 penWidth, SColor colour, bool open) {
                ShapeFill fill{colour};
                if (c.gradient) {
                    // Points at a colour declared outside the loops, so it outlives the call.
                    fill.gradientFrom = &light;
                    fill.x1 = fill.x2 = points[0].x;
                    fill.y1 = points[0].y;
                    // The seventh point is on the bottom edge: for the first box the gradient runs
                    // from 10.125 down to 34.5.
                    fill.y2 = points[6].y;
                }
                const ShapePen border{pen, penWidth};
                // An open copy has the same points but no closing side and no fill, so it must not
                // be taken for the figure drawn before.
                if (open)
                    d.drawPolyline(points, 9, border, true);
                else
                    d.drawPolygon(points, 9, &fill, c.stroked ? &border : nullptr, !c.translucent);
            };
            draw(drawing, box, 1, c.translucent ? shadow : dark, false);
            // The call under test, the one that may be painted from kept coverage. It has to come
            // second on the same object.
            draw(drawing, copy, c.secondPen, c.secondColour, c.open);
            draw(first, box, 1, c.translucent ? shadow : dark, false);
            // Laid over the box of the call above on the same surface, so both surfaces go through
            // the same two layers in the same order.
            draw(second, copy, c.secondPen, c.secondColour, c.open);
            int differing = 0;
            for (int y = 0; y < 90; ++y)
                for (int x = 0; x < 130; ++x)
                    differing += kept.pixel(x, y) != fresh.pixel(x, y) ? 1 : 0;
            EXPECT_EQ(differing, 0) << c.name << ", format " << format;
        }
}

// A run, and a column (grid lines), blend each pixel as a pixel of its own would be
// blended, however the pixels under them change along the way.
TEST(SpanPainter, RunsAndColumnsBlendAsSinglePixels)
{
    const SColor colours[] = {SColor(255, 200, 30, 90), SColor(20, 0, 0, 0), SColor(130, 10, 200, 60)};
    for (const bool alpha : {false, true})
        for (const SColor& colour : colours)
            for (const u8 coverage : {u8(255), u8(90)}) {
                // Repeats, single changes and a change at the very end of the run.
                const u32 under[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF102030, 0xFFFFFFFF, 0x80402010,
                                     0x80402010, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000};
                // Three copies of one background, one for each way of painting.
                u32 run[10], column[10], single[10];
                std::copy(std::begin(under), std::end(under), run);
                std::copy(std::begin(under), std::end(under), column);
                std::copy(std::begin(under), std::end(under), single);
                SpanPainter painter;
                painter.setSolid(colour);
                painter.setTarget(reinterpret_cast<u8*>(run), 10, 1, 40, alpha);
                const CoverageSpan whole{0, 10, coverage};
                painter.paintRow(0, &whole, 1);
                // The array is now seen as one pixel wide and ten high. With a stride of 4 bytes
                // the next row is simply the next element, so the column can be compared index by
                // index with the run.
                painter.setTarget(reinterpret_cast<u8*>(column), 1, 10, 4, alpha);
                painter.paintColumn(0, 0, 10, coverage);
                painter.setTarget(reinterpret_cast<u8*>(single), 10, 1, 40, alpha);
                // The reference: ten spans of one pixel, where no result can carry over from a
                // neighbour within a span.
                for (s32 x = 0; x < 10; ++x) {
                    const CoverageSpan one{x, 1, coverage};
                    painter.paintRow(0, &one, 1);
                }
                const u32 topByte = alpha ? 0u : 0xFF000000u;
                for (int x = 0; x < 10; ++x) {
                    EXPECT_EQ(run[x] | topByte, single[x] | topByte)
                        << "run " << x << ", alpha " << alpha << ", colour alpha " << colour.getAlpha()
                        << ", coverage " << int(coverage);
                    EXPECT_EQ(column[x] | topByte, single[x] | topByte)
                        << "column " << x << ", alpha " << alpha << ", colour alpha " << colour.getAlpha()
                        << ", coverage " << int(coverage);
                }
            }
}
