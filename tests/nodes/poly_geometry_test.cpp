// Placing a drawing's relative polygons in a node's box, and the outline that
// lines attach to.
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>
#include "nodes/polyGeometry.h"

using kel::core::dimension2d;
using kel::core::position2d;
using polyGeometry::PointList;

namespace {

// Keeps the pairs in their order. The tests use it for the input and also to fill the output list
// with old points beforehand.
PointList points(const std::vector<std::pair<float, float>>& list)
{
    PointList out;
    for (const auto& p : list)
        out.pushBack(position2d<kel::f32>(p.first, p.second));
    return out;
}

void expectPoints(const PointList& actual, const std::vector<std::pair<float, float>>& expected)
{
    // Stops the helper before the loop could index past the shorter list. The calling test still
    // goes on after this failure.
    ASSERT_EQ(actual.size(), expected.size());
    for (kel::u32 i = 0; i < actual.size(); ++i) {
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].first) << "point " << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].second) << "point " << i;
    }
}

SPolyData polygon(const std::vector<std::pair<float, float>>& list)
{
    SPolyData p;
    p.points = points(list);
    return p;
}

const position2d<kel::s32> kPosition(100, 50);
const dimension2d<kel::s32> kSize(80, 40);
// The box as a closed line: clockwise from the top left, with the first corner repeated. 180 is
// 100 + 80 and 90 is 50 + 40.
const std::vector<std::pair<float, float>> kRectangle = {{100, 50}, {180, 50}, {180, 90}, {100, 90}, {100, 50}};

TEST(PolyGeometry, RelativePointsStretchOverTheBoxAndMayReachOutside)
{
    // The list starts with an old point, so the exact comparison also shows that the mapping
    // replaces what was there.
    PointList out = points({{7, 7}});
    // A coordinate is position plus fraction times side: 0.5 gives 100 + 0.5 * 80 = 140. Fractions
    // are not cut to 0..1, so -0.5 gives 60 and 1.5 gives 50 + 60 = 110.
    polyGeometry::mapRelativePoints(points({{0, 0}, {1, 0}, {0.5f, 1}, {-0.5f, 1.5f}}), kPosition, kSize, out);
    expectPoints(out, {{100, 50}, {180, 50}, {140, 90}, {60, 110}});

    // Values that would overflow the page stay finite.
    polyGeometry::mapRelativePoints(points({{3e38f, -3e38f}, {NAN, 0}}), kPosition, dimension2d<kel::s32>(1000, 1000), out);
    ASSERT_EQ(out.size(), 2u);
    // 3e38 * 1000 is more than a float holds, so the result stops at the largest float and keeps
    // its sign.
    EXPECT_EQ(out[0].x, FLT_MAX);
    EXPECT_EQ(out[0].y, -FLT_MAX);
    // A NaN coordinate must come out finite; which number it becomes is left open.
    EXPECT_TRUE(std::isfinite(out[1].x));
}

TEST(PolyGeometry, OnlyASinglePolygonWithALineToFollowIsTheOutline)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<float, float>>> polygons;
        std::vector<std::pair<float, float>> outline;
    };
    // Two points are the least that make a line, and they are passed on without closing them. With
    // two polygons neither is preferred, and the box's rectangle is taken.
    const Case cases[] = {
        {"no polygon", {}, kRectangle},
        {"one polygon", {{{0, 0}, {1, 0}, {0.5f, 1}, {0, 0}}}, {{100, 50}, {180, 50}, {140, 90}, {100, 50}}},
        {"one line", {{{0, 0}, {1, 1}}}, {{100, 50}, {180, 90}}},
        {"two polygons", {{{0, 0}, {1, 0}, {0.5f, 1}}, {{0, 0}, {1, 1}, {0, 1}}}, kRectangle},
        // An outline without a line to follow would send attached lines to the page origin.
        {"one polygon without points", {std::vector<std::pair<float, float>>()}, kRectangle},
        {"one polygon of one point", {{{0.5f, 0.5f}}}, kRectangle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kel::core::dynarray<SPolyData> polygons;
        for (const auto& p : c.polygons)
            polygons.pushBack(polygon(p));
        // Two old points that must be gone afterwards, in the rectangle cases as well.
        PointList outline = points({{1, 2}, {3, 4}});
        polyGeometry::buildOutline(polygons, kPosition, kSize, outline);
        expectPoints(outline, c.outline);
    }
}

} // namespace
