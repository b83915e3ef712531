// Colours and gradients of loaded polygons: fills that carry over from path to
// path, hex and gradient fills, stop colours, and the fixed border.
#include <gtest/gtest.h>
#include "svg_loader_test_support.h"

using kel::u32;
using svgtest::path;
using svgtest::svg;

namespace {

// Puts small SVG texts together from strings, loads each into a fresh loader and compares the
// colours of the resulting polygons as packed 0xAARRGGBB numbers. The loader carries its fill from
// one path to the next, so the order of the elements in a text is part of each case, and a path
// without a style shows what the one before it left behind. For gradients the first stop is
// expected in gradientColor and the second in fillColor.
const u32 kDefaultFill = 0xffc8c8c8;
// Expected even where a path asks for another stroke colour and width.
const u32 kBorder = 0xff646464;
// Three corners and a Z make one closed polygon. The tests here look only at its colours, so the
// shape does not matter.
const char* const kSquare = "M 0,0 L 10,0 L 10,10 Z";

std::string gradient(const std::string& id, const std::string& stops)
{
    return "<defs><linearGradient id=\"" + id + "\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\">" + stops + "</linearGradient></defs>";
}

// All stops share offset 0, so only their order in the text tells the first from the second.
std::string stop(const std::string& colour)
{
    return "<stop offset=\"0\" style=\"stop-color:" + colour + ";stop-opacity:1\"/>";
}

TEST(SvgLoaderStyle, EveryPolygonGetsTheFixedBorderAndNoVerticalGradient)
{
    SvgLoader loader;
    ASSERT_TRUE(svgtest::load(loader, svg(path(kSquare) + path("M 0,0 L 5,5 Z M 1,1 L 2,2 Z", "fill:#123456;stroke:#ff0000;stroke-width:7"))));
    // One polygon comes from the first path and two from the second, whose Z splits it. Both of
    // those must carry the same style.
    ASSERT_EQ(loader.getPolygons().size(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        const SPolyData& polygon = loader.getPolygons()[i];
        EXPECT_EQ(polygon.borderColor.color, kBorder);
        EXPECT_EQ(polygon.borderWidth, 1);
        EXPECT_FALSE(polygon.verticalGradient);
        EXPECT_FALSE(polygon.useGradient);
    }
    EXPECT_EQ(loader.getPolygons()[0].fillColor.color, kDefaultFill);
    EXPECT_EQ(loader.getPolygons()[0].gradientColor.color, kDefaultFill);
    EXPECT_EQ(loader.getPolygons()[1].fillColor.color, 0xff123456u);
    EXPECT_EQ(loader.getPolygons()[2].fillColor.color, 0xff123456u);
}

TEST(SvgLoaderStyle, FillStylesSetTheFillOfThisAndTheFollowingPaths)
{
    struct Case {
        const char* style;
        u32 fill;
    };
    // For example, "#12345678ab" is cut to 12345678 and its top byte 12 becomes ff, giving
    // ff345678. A blank after the colon is enough for the fill not to be recognised.
    const Case cases[] = {
        {"fill:#00ff00", 0xff00ff00},
        {"opacity:1;fill:#0000FF;stroke:#000000", 0xff0000ff},
        // The short form is read as the number it spells, not widened.
        {"fill:#f00", 0xff000f00},
        {"fill:#", 0xff000000},
        // At most eight digits; the top byte is always opaque.
        {"fill:#12345678ab", 0xff345678},
        {"fill:none", kDefaultFill},
        {"fill:red", kDefaultFill},
        {"stroke:#ff0000", kDefaultFill},
        {"fill: #ff0000", kDefaultFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        SvgLoader loader;
        // The second path has no style of its own and keeps the first one's fill.
        ASSERT_TRUE(svgtest::load(loader, svg(path(kSquare, c.style) + path(kSquare))));
        ASSERT_EQ(loader.getPolygons().size(), 2u);
        EXPECT_EQ(loader.getPolygons()[0].fillColor.color, c.fill);
        EXPECT_EQ(loader.getPolygons()[1].fillColor.color, c.fill);
    }
}

TEST(SvgLoaderStyle, AGradientFillTakesItsFirstTwoStopsUntilAPlainFillReplacesIt)
{
    // 10,20,30 is 0a141e in hex and 40,50,60 is 28323c. The third stop must show up in neither
    // colour.
    const std::string defs = gradient("sky", stop("rgb(10,20,30)") + stop("rgb(40, 50, 60)") + stop("rgb(1,1,1)"));
    SvgLoader loader;
    ASSERT_TRUE(svgtest::load(loader, svg(defs + path(kSquare, "fill:url(#sky)") + path(kSquare) + path(kSquare, "fill:#ff0000"))));
    ASSERT_EQ(loader.getPolygons().size(), 3u);
    // The second path names no fill and must carry the whole gradient on, not just one colour.
    for (u32 i = 0; i < 2; ++i) {
        const SPolyData& polygon = loader.getPolygons()[i];
        EXPECT_TRUE(polygon.useGradient);
        EXPECT_EQ(polygon.gradientColor.color, 0xff0a141eu);
        EXPECT_EQ(polygon.fillColor.color, 0xff28323cu);
    }
    EXPECT_FALSE(loader.getPolygons()[2].useGradient);
    EXPECT_EQ(loader.getPolygons()[2].fillColor.color, 0xffff0000u);
}

// A gradient that cannot give two colours turns the gradient on with the
// colours as they were; one that is unknown when named changes nothing.
TEST(SvgLoaderStyle, GradientsWithoutTwoStopsOrNotYetDefinedKeepTheColours)
{
    // Each body holds exactly one path, which becomes polygon 1 after the green one put in front
    // of it.
    struct Case {
        const char* name;
        std::string body;
        bool useGradient;
    };
    // The first three name a gradient that exists but has fewer than two stops; in the last three
    // the name finds nothing at that moment.
    const Case cases[] = {
        {"one stop", gradient("g", stop("rgb(9,9,9)")) + path(kSquare, "fill:url(#g)"), true},
        {"no stop", gradient("g", "") + path(kSquare, "fill:url(#g)"), true},
        {"stop after the gradient ended", gradient("g", stop("rgb(9,9,9)")) + stop("rgb(8,8,8)") + path(kSquare, "fill:url(#g)"), true},
        {"unknown id", gradient("g", stop("rgb(9,9,9)") + stop("rgb(8,8,8)")) + path(kSquare, "fill:url(#other)"), false},
        {"id without end", gradient("g", stop("rgb(9,9,9)") + stop("rgb(8,8,8)")) + path(kSquare, "fill:url(#g"), false},
        {"defined after use", path(kSquare, "fill:url(#g)") + gradient("g", stop("rgb(9,9,9)") + stop("rgb(8,8,8)")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SvgLoader loader;
        ASSERT_TRUE(svgtest::load(loader, svg(path(kSquare, "fill:#00ff00") + c.body)));
        ASSERT_EQ(loader.getPolygons().size(), 2u);
        const SPolyData& polygon = loader.getPolygons()[1];
        EXPECT_EQ(polygon.useGradient, c.useGradient);
        // The colours are the same in both outcomes: the green of the path before, and a
        // gradientColor that a plain fill does not touch. Only the flag tells the two apart.
        EXPECT_EQ(polygon.fillColor.color, 0xff00ff00u);
        EXPECT_EQ(polygon.gradientColor.color, kDefaultFill);
    }
}

TEST(SvgLoaderStyle, StopColoursAreReadAsThreeBoundedIntegers)
{
    // When added is false the stop gives no colour, which leaves the gradient with the single stop
    // rgb(1,1,1).
    struct Case {
        const char* colour;
        bool added;
        u32 expected;
    };
    // The twenty-digit number ends as ff, the low byte of the largest int. In "rgb(7 ,5,6)" the
    // blank before the comma ends the reading, so 7 stays and the other two are 0.
    const Case cases[] = {
        {"rgb(1,2,3)", true, 0xff010203},
        {"rgb(1, 2, 3)", true, 0xff010203},
        // Each value keeps its low eight bits: 300 gives 44, -1 gives 255.
        {"rgb(300,0,0)", true, 0xff2c0000},
        {"rgb(-1,0,+7)", true, 0xffff0007},
        {"rgb(99999999999999999999,5,6)", true, 0xffff0506},
        // Reading ends at the first value it cannot read; the rest count as 0.
        {"rgb(x,5,6)", true, 0xff000000},
        {"rgb(7 ,5,6)", true, 0xff070000},
        {"rgb(7,5", true, 0xff070500},
        {"#ff0000", false, 0},
        {"red", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        SvgLoader loader;
        ASSERT_TRUE(svgtest::load(loader, svg(gradient("g", stop(c.colour) + stop("rgb(1,1,1)")) + path(kSquare, "fill:url(#g)"))));
        const SPolyData& polygon = loader.getPolygons()[0];
        EXPECT_TRUE(polygon.useGradient);
        // With a usable first stop, rgb(1,1,1) is the second and becomes the fill. Without it both
        // colours keep their defaults, though the flag is still on.
        EXPECT_EQ(polygon.gradientColor.color, c.added ? c.expected : kDefaultFill);
        EXPECT_EQ(polygon.fillColor.color, c.added ? 0xff010101u : kDefaultFill);
    }
}

} // namespace
