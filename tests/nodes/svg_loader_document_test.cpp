// The SVG document around the paths: groups that move what they hold, elements
// passed over, input that is not a shape file, and the bounds of the input.
#include <gtest/gtest.h>
#include "svg_loader_test_support.h"

using svgtest::path;
using svgtest::svg;

namespace {

const char* const kSquare = "M 0,0 L 10,0 L 10,10 Z";
const svgtest::RawPolygon kMarker = {{0, 0}, {1, 1}};

TEST(SvgLoaderDocument, GroupsMoveTheirPathsByTheirTranslation)
{
    struct Case {
        const char* name;
        std::string body;
        std::vector<svgtest::RawPolygon> expected;
    };
    const Case cases[] = {
        {"translate", "<g transform=\"translate(5,10)\">" + path(kSquare) + "</g>", {{{5, 10}, {15, 10}, {15, 20}, {5, 10}}}},
        {"blank after the comma", "<g transform=\"translate(5, 10)\">" + path(kSquare) + "</g>", {{{5, 10}, {15, 10}, {15, 20}, {5, 10}}}},
        {"one number", "<g transform=\"translate(-5)\">" + path(kSquare) + "</g>", {{{-5, 0}, {5, 0}, {5, 10}, {-5, 0}}}},
        {"among other transforms", "<g transform=\"scale(2) translate(1.5,-2)\">" + path(kSquare) + "</g>",
         {{{1.5f, -2}, {11.5f, -2}, {11.5f, 8}, {1.5f, -2}}}},
        {"other transform only", "<g transform=\"rotate(45)\">" + path(kSquare) + "</g>", {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}}},
        {"a path's own transform is not read", "<path transform=\"translate(5,10)\" d=\"M 0,0 L 10,0\"/>", {{{0, 0}, {10, 0}}}},
        // Nested groups add up; a group's translation ends with the group.
        {"nested", "<g transform=\"translate(5,10)\"><g transform=\"translate(1,1)\">" + path(kSquare) + "</g>" + path("M 0,0 L 2,0") + "</g>" +
                       path("M 0,0 L 3,0"),
         {{{6, 11}, {16, 11}, {16, 21}, {6, 11}}, {{5, 10}, {7, 10}}, {{0, 0}, {3, 0}}}},
        {"empty group", "<g transform=\"translate(5,10)\"/>" + path(kSquare), {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}}},
        {"stray group end", "</g>" + path(kSquare), {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SvgLoader loader;
        // A marker path outside every group shows where the others landed.
        ASSERT_TRUE(svgtest::load(loader, svg(path("M 0,0 L 1,1") + c.body)));
        std::vector<svgtest::RawPolygon> expected = {kMarker};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        svgtest::expectPolygons(loader, expected);
    }
}

TEST(SvgLoaderDocument, TranslationsAreReadWithBlanksAndCommas)
{
    struct Case {
        const char* transform;
        float x, y;
    };
    const Case cases[] = {
        {"translate(5,10)", 5, 10},         {"translate(5, 10)", 5, 10}, {"translate( 5 , 10 )", 5, 10},
        {"translate(-2.5,4e1)", -2.5f, 40}, {"translate(5)", 5, 0},      {"matrix(1,0,0,1,5,5)", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transform);
        const auto t = svgPathText::parseTranslate(c.transform);
        EXPECT_FLOAT_EQ(t.x, c.x);
        EXPECT_FLOAT_EQ(t.y, c.y);
    }
    EXPECT_FLOAT_EQ(svgPathText::parseTranslate(nullptr).x, 0.f);
}

TEST(SvgLoaderDocument, ElementsOtherThanPathsDrawNothing)
{
    const std::string body = "<title>t</title><!-- M 0,0 L 9,9 --><rect x=\"0\" y=\"0\" width=\"50\" height=\"50\"/>"
                             "<circle cx=\"5\" cy=\"5\" r=\"50\"/><polygon points=\"0,0 90,90 0,90\"/><text>M 0,0 L 9,9</text>" +
                             path(kSquare) + "<PATH d=\"M 0,0 L 99,99\"/><path style=\"fill:#ff0000\"/>";
    SvgLoader loader;
    ASSERT_TRUE(svgtest::load(loader, svg(body)));
    svgtest::expectPolygons(loader, {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}});
}

TEST(SvgLoaderDocument, InputThatIsNoShapeFileGivesNoPolygonsAndAFalseResult)
{
    const std::string cases[] = {
        "",
        "just some text M 0,0 L 10,10",
        svg(""),
        svg("<rect width=\"10\" height=\"10\"/>"),
        "<svg><path d=\"M 0,0 L 10,10",
        std::string("\xff\xfe<\0p\0a\0t\0h\0", 12),
        "<<<>>>&&&;;;\"\"''",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        SvgLoader loader;
        EXPECT_FALSE(svgtest::load(loader, text));
        EXPECT_FALSE(loader.isValid());
        EXPECT_TRUE(loader.getPolygons().empty());
    }
    SvgLoader loader;
    EXPECT_FALSE(loader.load(nullptr, 0));
    EXPECT_FALSE(loader.isValid());
}

TEST(SvgLoaderDocument, TheTextEndsAtItsZeroByteOrItsLength)
{
    const std::string first = svg(path(kSquare));
    const std::string second = "<path d=\"M 0,0 L 50,50\"/>";
    char* block = new char[first.size() + second.size() + 1];
    std::memcpy(block, first.data(), first.size());
    std::memcpy(block + first.size(), second.data(), second.size() + 1);

    // A length that stops short of the path leaves nothing to draw.
    const std::size_t pathStart = first.find("<path");
    char* cut = new char[first.size() + 1];
    std::memcpy(cut, first.c_str(), first.size() + 1);
    SvgLoader shortLoader;
    EXPECT_FALSE(shortLoader.load(cut, static_cast<kel::u32>(pathStart)));

    // A zero byte inside the block ends the text before the second path.
    block[first.size()] = 0;
    SvgLoader loader;
    ASSERT_TRUE(loader.load(block, static_cast<kel::u32>(first.size() + second.size())));
    svgtest::expectPolygons(loader, {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}});
}

TEST(SvgLoaderDocument, EachLoadStartsAfresh)
{
    SvgLoader loader;
    ASSERT_TRUE(svgtest::load(loader, svg(path("M 0,0 L 100,0 L 100,50 Z", "fill:#ff0000"))));
    ASSERT_TRUE(svgtest::load(loader, svg(path(kSquare))));
    svgtest::expectPolygons(loader, {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}});
    EXPECT_EQ(loader.getPolygons()[0].fillColor.color, 0xffc8c8c8u);
    EXPECT_FALSE(svgtest::load(loader, "nothing"));
    EXPECT_TRUE(loader.getPolygons().empty());
    EXPECT_FLOAT_EQ(loader.getWidth(), 1.f);
}

} // namespace
