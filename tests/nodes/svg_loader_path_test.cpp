// Path data into polygons: every command in both forms, closing, curves reduced
// to their end points, arcs passed over, compact numbers, and data that yields
// nothing.
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include "svg_loader_test_support.h"

using svgtest::RawPolygon;

namespace {

struct PathCase {
    const char* d;
    std::vector<RawPolygon> expected;
};

const PathCase kPathCases[] = {
    // Z closes with the first point; the empty polygon it begins is dropped.
    {"M 0,0 L 10,0 L 10,10 Z", {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}}},
    // A second moveto does not begin a polygon: it becomes a line.
    {"M 0,0 L 10,0 M 20,20 L 30,20", {{{0, 0}, {10, 0}, {20, 20}, {30, 20}}}},
    {"m 10,10 l 5,0 l 0,5 z", {{{10, 10}, {15, 10}, {15, 15}, {10, 10}}}},
    {"M 10,10 h 5 v 5", {{{10, 10}, {15, 10}, {15, 15}}}},
    {"M 10,10 H 20 V 30 h -5 v -5", {{{10, 10}, {20, 10}, {20, 30}, {15, 30}, {15, 25}}}},
    // Further points of a moveto are lines, relative for "m".
    {"M 0,0 10,0 10,10", {{{0, 0}, {10, 0}, {10, 10}}}},
    {"m 1,1 2,0 0,2", {{{1, 1}, {3, 1}, {3, 3}}}},
    // Curves keep only their end points, relative to where the segment starts.
    {"M 0,0 C 1,1 2,2 10,0", {{{0, 0}, {10, 0}}}},
    {"M 0,0 c 1,1 2,2 10,0 3,3 4,4 5,5 s 1,1 10,10", {{{0, 0}, {10, 0}, {15, 5}, {25, 15}}}},
    {"M 0,0 Q 5,5 10,0 T 20,0 S 1,1 30,5", {{{0, 0}, {10, 0}, {20, 0}, {30, 5}}}},
    {"M 0,0 q 5,5 10,0 t 10,5", {{{0, 0}, {10, 0}, {20, 5}}}},
    // An incomplete curve segment draws nothing.
    {"M 0,0 L 5,5 C 1,1 2,2", {{{0, 0}, {5, 5}}}},
    // Arcs are passed over and the current point stays.
    {"M 0,0 A 5,5 0 0 1 10,0 L 20,0", {{{0, 0}, {20, 0}}}},
    {"M 0,0 a 5,5 0 0 1 10,0 l 20,0", {{{0, 0}, {20, 0}}}},
    // Numbers right after the letter, and signs that separate numbers.
    {"M10,20 L30,40", {{{10, 20}, {30, 40}}}},
    {"M0,0l-5,3l5,3z", {{{0, 0}, {-5, 3}, {0, 6}, {0, 0}}}},
    {"M 0.5.5 L 1e1,0 L10-5", {{{0.5f, 0.5f}, {10, 0}, {10, -5}}}},
    // Two closed subpaths are two polygons; after Z drawing goes on from the last point.
    {"M 0 0 L 10 0 L 10 10 Z M 20 20 L 30 20 L 30 30 Z", {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {{20, 20}, {30, 20}, {30, 30}, {20, 20}}}},
    {"M 0,0 L 10,0 L 10,10 Z L 0,10", {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {{10, 10}, {0, 10}}}},
    // A character that starts no number counts as 0 and reading goes on after it.
    {"M 0,0 L 10,+5 20", {{{0, 0}, {10, 0}, {5, 20}}}},
    // Unknown letters are passed over.
    {"M 0,0 X L 10,0", {{{0, 0}, {10, 0}}}},
};

TEST(SvgLoaderPath, CommandsGiveThePolygonsTheyDraw)
{
    for (const PathCase& c : kPathCases) {
        SCOPED_TRACE(c.d);
        SvgLoader loader;
        EXPECT_TRUE(svgtest::load(loader, svgtest::svg(svgtest::path(c.d))));
        svgtest::expectPolygons(loader, c.expected);
    }
}

TEST(SvgLoaderPath, DataThatDrawsNothingGivesNoPolygonAndAFalseResult)
{
    const char* const cases[] = {"", "Z z", "L", "M 5", "no numbers here", "M", "A 1,2 3 0 0 4,5"};
    for (const char* d : cases) {
        SCOPED_TRACE(d);
        SvgLoader loader;
        EXPECT_FALSE(svgtest::load(loader, svgtest::svg(svgtest::path(d))));
        EXPECT_FALSE(loader.isValid());
        EXPECT_TRUE(loader.getPolygons().empty());
    }
}

TEST(SvgLoaderPath, PolygonsOfSeveralPathsShareOneBoxAndKeepTheirOrder)
{
    SvgLoader loader;
    ASSERT_TRUE(svgtest::load(loader, svgtest::svg(svgtest::path("M 0,0 L 40,0 L 40,20 Z") + svgtest::path("M 10 5 L 20 5") +
                                                   svgtest::path("M 30,10 L 35,10 Z"))));
    svgtest::expectPolygons(loader, {{{0, 0}, {40, 0}, {40, 20}, {0, 0}}, {{10, 5}, {20, 5}}, {{30, 10}, {35, 10}, {30, 10}}});
}

TEST(SvgLoaderPath, AFlatDrawingCountsItsMissingSideAsOne)
{
    SvgLoader loader;
    ASSERT_TRUE(svgtest::load(loader, svgtest::svg(svgtest::path("M 0,5 L 10,5"))));
    EXPECT_FLOAT_EQ(loader.getWidth(), 10.f);
    EXPECT_FLOAT_EQ(loader.getHeight(), 1.f);
    EXPECT_FLOAT_EQ(loader.getPolygons()[0].points[1].x, 1.f);
    EXPECT_FLOAT_EQ(loader.getPolygons()[0].points[1].y, 0.f);
}

// Coordinates at the ends of the float range, added up by relative commands and
// groups, must still give finite points inside the box and a finite size.
TEST(SvgLoaderPath, HugeCoordinatesStayFinite)
{
    const std::string body = "<g transform=\"translate(3e38,3e38)\">" + svgtest::path("m 3e38,-3e38 l 3e38,3e38 l -3e38,1e-30 h 3e38 v -3e38") +
                             "</g>" + svgtest::path("M -3.4e38,-3.4e38 L 1e40,1e40");
    SvgLoader loader;
    ASSERT_TRUE(svgtest::load(loader, svgtest::svg(body)));
    EXPECT_TRUE(std::isfinite(loader.getWidth()) && loader.getWidth() > 0);
    EXPECT_TRUE(std::isfinite(loader.getHeight()) && loader.getHeight() > 0);
    for (kel::u32 i = 0; i < loader.getPolygons().size(); ++i)
        for (kel::u32 k = 0; k < loader.getPolygons()[i].points.size(); ++k) {
            const auto& p = loader.getPolygons()[i].points[k];
            EXPECT_TRUE(p.x >= 0.f && p.x <= 1.f && p.y >= 0.f && p.y <= 1.f) << p.x << ", " << p.y;
        }
}

TEST(SvgLoaderPath, ReadNumberAlwaysMovesOnOrStops)
{
    struct Case {
        const char* text;
        bool read;
        float value;
        int consumed;
    };
    const Case cases[] = {
        {" , 12.5,", true, 12.5f, 7}, {"-3e2 ", true, -300.f, 4}, {"+4", true, 0.f, 1}, {"\t7", true, 0.f, 1},
        {"  L 5", false, 0.f, 2},     {", ", false, 0.f, 2},       {"", false, 0.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const char* cursor = c.text;
        float value = -1.f;
        EXPECT_EQ(svgPathText::readNumber(cursor, value), c.read);
        EXPECT_EQ(cursor - c.text, c.consumed);
        if (c.read) {
            EXPECT_FLOAT_EQ(value, c.value);
        }
    }
}

} // namespace
