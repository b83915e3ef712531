// The coverage rasterizer and the stroke outliner against exact areas: what a pixel
// gets is the share of it the shape covers.
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <vector>
#include "render/CoverageRasterizer.h"
#include "render/StrokeOutliner.h"
#include "render/curveFlattening.h"

using namespace kel;
using namespace kel::video;

namespace {
// Used for the expected areas of round pen ends and for the ellipse perimeter.
constexpr f64 kPi = 3.14159265358979323846;

// Every pixel's coverage, 0..1.
struct CoverageMap : ICoverageSink {
    // Holds an entry just for pixels that some span painted; at() reads a missing pixel as zero
    // coverage.
    std::map<std::pair<s32, s32>, f64> pixels;
    // Unrolls the spans of one row into single pixels, checking their form on the way. Dividing by
    // 255.0 turns full coverage into exactly 1.0, which is why the tests can compare solid pixels
    // with EXPECT_EQ.
    void paintRow(s32 y, const CoverageSpan* spans, u32 count) override
    {
        for (u32 i = 0; i < count; ++i) {
            EXPECT_GT(spans[i].length, 0);
            for (s32 x = spans[i].x; x < spans[i].x + spans[i].length; ++x) {
                // This has to come before the store below, which would silently overwrite the
                // earlier value of a pixel covered by two spans.
                EXPECT_EQ(pixels.count({x, y}), 0u) << "pixel painted twice";
                pixels[{x, y}] = spans[i].coverage / 255.0;
            }
        }
    }
    f64 at(s32 x, s32 y) const
    {
        auto found = pixels.find({x, y});
        return found == pixels.end() ? 0 : found->second;
    }
    f64 total() const
    {
        f64 sum = 0;
        for (const auto& entry : pixels)
            sum += entry.second;
        return sum;
    }
};

// Length shared by two intervals, zero when they are apart. For pixel column 10 and a box from
// 10.25 to 20.75 it gives 11 - 10.25 = 0.75; the product of both axes is the exact coverage.
f64 overlap(f64 a0, f64 a1, f64 b0, f64 b1)
{
    return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

// Share of pixel (x, y) inside the polygon, by 64 x 64 samples.
f64 sampledCoverage(const std::vector<DevicePoint>& polygon, s32 x, s32 y, bool evenOdd)
{
    int inside = 0;
    for (int sy = 0; sy < 64; ++sy)
        for (int sx = 0; sx < 64; ++sx) {
            const f64 px = x + (sx + 0.5) / 64, py = y + (sy + 0.5) / 64;
            int winding = 0;
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const DevicePoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
                // The half-open test counts a corner lying exactly at the sample's height for one
                // side only. It also skips horizontal edges, so the division below never has a
                // zero divisor.
                if ((a.y <= py) != (b.y <= py)) {
                    const f64 cx = a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
                    if (cx > px)
                        winding += a.y < b.y ? 1 : -1;
                }
            }
            // Comparing the remainder with zero, not with one, matters for negative windings: -1 %
            // 2 is -1 in C++.
            inside += evenOdd ? (winding % 2 != 0) : (winding != 0);
        }
    return inside / 4096.0;
}

// Runs the whole sequence on a fresh rasterizer: reset sets the limits, addPolygon collects edges,
// sweep delivers the coverage to the map. The left and top limits are inclusive, the right and
// bottom ones exclusive.
CoverageMap fill(const std::vector<DevicePoint>& polygon, EFillRule rule, s32 left = 0, s32 top = 0,
                 s32 right = 64, s32 bottom = 64)
{
    CoverageRasterizer rasterizer;
    rasterizer.reset(left, top, right, bottom);
    rasterizer.addPolygon(polygon.data(), static_cast<u32>(polygon.size()));
    CoverageMap map;
    rasterizer.sweep(rule, map);
    return map;
}
} // namespace

TEST(CoverageRasterizer, RectanglesGetTheirExactOverlapWithEveryPixel)
{
    // A box with fractional sides, one exact pixel, a sliver narrower than a pixel, and a box
    // inside a single pixel. That last one covers 0.25 * 0.1 = 0.025 of pixel (7, 7).
    const f64 boxes[][4] = {{10.25, 5.5, 20.75, 8.0}, {3, 3, 4, 4}, {0.1, 0.9, 0.3, 30.2}, {7.5, 7.5, 7.75, 7.6}};
    for (const auto& b : boxes) {
        const CoverageMap map = fill({{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}}, EFillRule::NonZero);
        for (s32 y = 0; y < 40; ++y)
            for (s32 x = 0; x < 40; ++x)
                EXPECT_NEAR(map.at(x, y), overlap(x, x + 1, b[0], b[2]) * overlap(y, y + 1, b[1], b[3]), 0.5 / 255 + 1e-9)
                    << "pixel " << x << "," << y;
    }
}

TEST(CoverageRasterizer, SlantedEdgesMatchASampledReference)
{
    const std::vector<std::vector<DevicePoint>> shapes = {
        {{2.3, 1.7}, {40.9, 12.2}, {11.4, 33.8}},                           // triangle
        {{5, 5}, {50, 7.5}, {30.2, 9.1}, {48, 40}, {3.3, 30}},               // concave
        {{20, 2}, {26, 40}, {4, 14}, {40, 14}, {12, 40}},                    // star: even-odd leaves a hole
    };
    for (std::size_t s = 0; s < shapes.size(); ++s)
        for (EFillRule rule : {EFillRule::NonZero, EFillRule::EvenOdd}) {
            const CoverageMap map = fill(shapes[s], rule);
            // Where edges cross inside one pixel the rule is applied to the pixel's sum,
            // not point by point: those few pixels may be off by more.
            int off = 0;
            // The scan goes past the largest corner coordinates, x = 50 and y = 40, so paint just
            // outside a shape counts as an error too.
            for (s32 y = 0; y < 45; ++y)
                for (s32 x = 0; x < 55; ++x) {
                    const f64 error = std::fabs(map.at(x, y) - sampledCoverage(shapes[s], x, y, rule == EFillRule::EvenOdd));
                    ASSERT_LT(error, 0.5) << "shape " << s << " pixel " << x << "," << y;
                    off += error > 0.03;
                }
            // Only the star crosses itself, so it alone may have pixels beyond the 0.03 limit.
            EXPECT_LE(off, s == 2 ? 5 : 0) << "shape " << s;
        }
}

TEST(CoverageRasterizer, OverlapsAddUpByTheFillRule)
{
    // Two squares the same way round: the overlap winds twice.
    CoverageRasterizer rasterizer;
    for (EFillRule rule : {EFillRule::NonZero, EFillRule::EvenOdd}) {
        rasterizer.reset(0, 0, 40, 40);
        const DevicePoint a[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
        const DevicePoint b[] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
        // Both squares are added before the one sweep, so they form a single shape whose windings
        // add up.
        rasterizer.addPolygon(a, 4);
        rasterizer.addPolygon(b, 4);
        CoverageMap map;
        rasterizer.sweep(rule, map);
        // Pixel (15, 15) lies in both squares and has winding 2: filled under nonzero, empty under
        // even-odd. The two pixels checked next lie in one square each and are full under either
        // rule.
        EXPECT_EQ(map.at(15, 15), rule == EFillRule::NonZero ? 1.0 : 0.0);
        EXPECT_EQ(map.at(5, 5), 1.0);
        EXPECT_EQ(map.at(25, 25), 1.0);
    }
}

TEST(CoverageRasterizer, ShapesReachingPastTheLimitsFillUpToThem)
{
    // Far beyond every side, and with points the rasterizer has to make sense of.
    const CoverageMap map = fill({{-1e9, -500}, {1e9, -500}, {1e9, 1e12}, {-1e9, 1e12}}, EFillRule::NonZero, 10, 20, 30, 25);
    // Looks five pixels beyond the limits on every side, so anything painted outside them is
    // caught.
    for (s32 y = 15; y < 30; ++y)
        for (s32 x = 5; x < 35; ++x)
            EXPECT_EQ(map.at(x, y), (x >= 10 && x < 30 && y >= 20 && y < 25) ? 1.0 : 0.0) << x << "," << y;

    // A NaN corner has no correct shape to compare with, so only the columns of the painted pixels
    // are checked against the limits.
    const f64 nan = std::nan("");
    const CoverageMap odd = fill({{2, 2}, {nan, 5}, {20, 20}, {2, 20}}, EFillRule::NonZero);
    for (const auto& entry : odd.pixels) {
        EXPECT_GE(entry.first.first, 0);
        EXPECT_LT(entry.first.first, 64);
    }
}

TEST(CoverageRasterizer, NewShapeStartsClearEvenWhenTheLastWasNeverSwept)
{
    CoverageRasterizer rasterizer;
    rasterizer.reset(0, 0, 30, 30);
    const DevicePoint square[] = {{1, 1}, {20, 1}, {20, 20}, {1, 20}};
    rasterizer.addPolygon(square, 4);
    // The new limits overlap the square added before, so edges left over from it would show up in
    // the sweep.
    rasterizer.reset(5, 5, 25, 12); // other limits, nothing swept
    CoverageMap map;
    // With no polygon added since the reset, sweep returns false and paints nothing.
    EXPECT_FALSE(rasterizer.sweep(EFillRule::NonZero, map));
    EXPECT_TRUE(map.pixels.empty());
}

TEST(StrokeOutline, CoversThePensAreaWithRoundEndsAndBends)
{
    struct Case {
        const char* name;
        std::vector<DevicePoint> points;
        bool closed;
        f64 width;
        // Zero skips the area check and leaves only the check of single pixels.
        f64 area; // what the pen covers
    };
    const f64 r = 2;
    // The line is a 40 by 4 bar plus two half discs. The right angle has two 30 by 4 arms that
    // share a 2 by 2 square, the disc of its two ends, and a quarter disc outside the bend. The
    // ring is the 34 square less the 26 square, with its four outer corners rounded.
    const std::vector<Case> cases = {
        {"line", {{10.3, 20.6}, {50.3, 20.6}}, false, 4, 40 * 4 + kPi * r * r},
        {"right angle", {{10, 10}, {40, 10}, {40, 40}}, false, 4, 60 * 4 - r * r + kPi * r * r + kPi * r * r / 4},
        {"square ring", {{10, 10}, {40, 10}, {40, 40}, {10, 40}}, true, 4, 34 * 34 - 26 * 26 - (4 - kPi) * r * r},
        {"dot", {{20.5, 20.5}, {20.5, 20.5}}, false, 6, kPi * 9},
        {"hairpin", {{10, 30}, {50, 30}, {10, 31}}, false, 2, 0}, // only checked for holes below
    };
    StrokeOutliner outliner;
    CoverageRasterizer rasterizer;
    for (const Case& c : cases) {
        rasterizer.reset(0, 0, 64, 64);
        // The outliner adds the stroke straight to the rasterizer, so reset must come before it
        // and sweep after it.
        outliner.addStroke(rasterizer, c.points.data(), static_cast<u32>(c.points.size()), c.width, c.closed);
        CoverageMap map;
        // Nonzero keeps places solid where the stroke runs over itself, as in the hairpin;
        // even-odd could cut holes there.
        rasterizer.sweep(EFillRule::NonZero, map);
        // Round parts are flattened to within 0.1 pixel, which costs a small circle a few
        // per cent of its area.
        if (c.area > 0) {
            EXPECT_NEAR(map.total(), c.area, 0.04 * c.area + 0.5) << c.name;
        }
        // No holes: every pixel whose centre is well inside the pen is fully covered.
        for (s32 y = 0; y < 64; ++y)
            for (s32 x = 0; x < 64; ++x) {
                f64 nearest = 1e9;
                const std::size_t n = c.points.size();
                // An open path of n points has n - 1 segments; a closed one has n, the last
                // leading back to point 0 through the modulo. Adding 1 to i avoids subtracting
                // from an unsigned count.
                for (std::size_t i = 0; i + 1 < n + (c.closed ? 1 : 0); ++i) {
                    const DevicePoint a = c.points[i], b = c.points[(i + 1) % n];
                    const f64 dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
                    // Here len is the squared length. Clamping t to the segment makes the distance
                    // beyond an end that to the end point, which matches round caps. For the dot,
                    // len is 0 and t = 0 measures from the point itself.
                    const f64 t = len > 0 ? std::clamp(((x + 0.5 - a.x) * dx + (y + 0.5 - a.y) * dy) / len, 0.0, 1.0) : 0;
                    nearest = std::min(nearest, std::hypot(a.x + t * dx - x - 0.5, a.y + t * dy - y - 0.5));
                }
                // Half a pixel's diagonal is about 0.707, so with a margin of 0.75 the pixel lies
                // wholly inside or wholly outside the ideal pen area. Pixels in the band between
                // are not checked.
                if (nearest < c.width / 2 - 0.75) {
                    EXPECT_EQ(map.at(x, y), 1.0) << c.name << " hole at " << x << "," << y;
                } else if (nearest > c.width / 2 + 0.75) {
                    EXPECT_EQ(map.at(x, y), 0.0) << c.name << " stray at " << x << "," << y;
                }
            }
    }
}

TEST(StrokeOutline, EllipseRingMatchesItsPerimeterTimesTheWidth)
{
    std::vector<DevicePoint> ellipse;
    appendEllipse(ellipse, 40, 30, 30, 12, 0.1);
    StrokeOutliner outliner;
    CoverageRasterizer rasterizer;
    rasterizer.reset(0, 0, 80, 60);
    outliner.addStroke(rasterizer, ellipse.data(), static_cast<u32>(ellipse.size()), 2, true);
    CoverageMap map;
    rasterizer.sweep(EFillRule::NonZero, map);
    // Ramanujan's perimeter of a 30 x 12 ellipse.
    const f64 h = std::pow(30.0 - 12, 2) / std::pow(30.0 + 12, 2);
    // About 138.1 here, so the ring should cover about 276 pixels. Perimeter times width holds
    // because half the width, 1, is less than the tightest bend radius, 12 * 12 / 30 = 4.8.
    const f64 perimeter = kPi * (30 + 12) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
    EXPECT_NEAR(map.total(), perimeter * 2, 0.02 * perimeter * 2);
    EXPECT_EQ(map.at(40, 30), 0.0) << "the ring's inside stays empty";
    // At its rightmost point the ring reaches from x = 69 to 71, so this pixel is entirely inside
    // it.
    EXPECT_EQ(map.at(69, 30), 1.0) << "the ring at its rightmost point";
}

TEST(CurveFlattening, StaysWithinTheTolerance)
{
    std::vector<DevicePoint> points;
    appendEllipse(points, 0, 0, 500, 200, 0.1);
    EXPECT_EQ(points.size() % 4, 0u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The modulo includes the chord that closes the ellipse.
        const DevicePoint a = points[i], b = points[(i + 1) % points.size()];
        // The middle of each chord lies within the tolerance of the ellipse.
        const f64 mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        // Dividing by the radii maps the ellipse to a unit circle, where atan2 gives the curve's
        // parameter. The distance to that curve point can't be less than the true distance, so the
        // check is on the strict side.
        const f64 angle = std::atan2(my / 200, mx / 500);
        EXPECT_LT(std::hypot(500 * std::cos(angle) - mx, 200 * std::sin(angle) - my), 0.11);
    }
    points.clear();
    appendQuadratic(points, {0, 0}, {50, 100}, {100, 0}, 0.1);
    // The curve ends exactly on the given end point.
    EXPECT_EQ(points.back().x, 100);
    EXPECT_GT(points.size(), 10u);
    points.clear();
    appendQuadratic(points, {0, 0}, {5, 0}, {10, 0}, 0.1);
    // Only the end point is appended, not the start, so one segment adds one point.
    EXPECT_EQ(points.size(), 1u) << "a straight curve is one segment";
}
