// The preset looks: the two palettes' sizes and order, rows that follow from
// the tinting rules byte for byte, and the tinting and derivation rules.
#include <gtest/gtest.h>

#include <ostream>

#include "nodes/stylePalette.h"

using namespace kel;
using video::SColor;

namespace kel {
namespace video {
inline void PrintTo(const SColor& c, std::ostream* os)
{
    *os << c.getAlpha() << "/" << c.getRed() << "/" << c.getGreen() << "/" << c.getBlue();
}
} // namespace video
} // namespace kel

namespace {

SColor rgb(u32 r, u32 g, u32 b) { return SColor(255, r, g, b); }

core::dynarray<SStyleEntry> palette(bool mindMap)
{
    core::dynarray<SStyleEntry> out;
    buildStylePalette(mindMap, out);
    return out;
}

struct Row {
    SColor background, gradientBegin, border, text;
};

void expectRow(const SStyleEntry& e, const Row& row, const char* what)
{
    EXPECT_EQ(e.backgroundColor, row.background) << what;
    EXPECT_EQ(e.gradientBeginColor, row.gradientBegin) << what;
    EXPECT_EQ(e.borderColor, row.border) << what;
    EXPECT_EQ(e.textColor, row.text) << what;
}

} // namespace

TEST(StylePalette, DerivedRowsComeOutByteForByte)
{
    const core::dynarray<SStyleEntry> plain = palette(false);
    ASSERT_EQ(plain.size(), 53u);
    const struct {
        u32 index;
        Row row;
        bool gradient;
        s32 borderWidth;
    } cases[] = {
        // Template A, first base colour.
        {11, {rgb(230, 224, 166), rgb(255, 255, 215), rgb(89, 86, 66), rgb(0, 0, 0)}, true, 1},
        // A dark base turns the template's black text white.
        {16, {rgb(49, 65, 80), rgb(98, 114, 129), rgb(25, 31, 36), rgb(255, 255, 255)}, true, 1},
        // A light base turns template B's white text black.
        {25, {rgb(243, 237, 184), rgb(255, 255, 197), rgb(100, 97, 74), rgb(0, 0, 0)}, true, 3},
        // Template C has no gradient: both fill colours are plain tints.
        {44, {rgb(57, 70, 81), rgb(57, 70, 81), rgb(43, 52, 61), rgb(245, 243, 241)}, false, 1},
        // Fixed rows stand as written.
        {0, {rgb(255, 255, 255), rgb(255, 255, 255), rgb(0, 0, 0), rgb(0, 0, 0)}, false, 1},
        {10, {rgb(233, 187, 167), rgb(254, 236, 165), rgb(89, 89, 89), rgb(0, 0, 0)}, true, 1},
    };
    for (const auto& c : cases) {
        const std::string what = "entry " + std::to_string(c.index);
        expectRow(plain[c.index], c.row, what.c_str());
        EXPECT_EQ(plain[c.index].useGradient, c.gradient) << what;
        EXPECT_EQ(plain[c.index].borderWidth, c.borderWidth) << what;
        EXPECT_FALSE(plain[c.index].noBackground) << what;
        EXPECT_FALSE(plain[c.index].boldText) << what;
    }
    // Fixed row 0 alone among the plain fixed rows runs its (unused) gradient vertically.
    EXPECT_TRUE(plain[0].verticalGradient);
    EXPECT_FALSE(plain[1].verticalGradient);
    for (u32 i = 11; i < 53; ++i) {
        EXPECT_EQ(plain[i].borderWidth, i >= 25 && i < 39 ? 3 : 1) << i;
        EXPECT_EQ(plain[i].useGradient, i < 39) << i;
    }
}

TEST(StylePalette, AMindMapPaletteHasItsOwnLooksAroundThePlainOnes)
{
    const core::dynarray<SStyleEntry> plain = palette(false);
    const core::dynarray<SStyleEntry> mind = palette(true);
    ASSERT_EQ(mind.size(), 57u);
    expectRow(mind[0], {rgb(225, 225, 225), rgb(250, 250, 250), rgb(89, 89, 89), rgb(79, 79, 79)}, "topic");
    expectRow(mind[1], {rgb(236, 236, 236), rgb(255, 255, 255), rgb(89, 89, 89), rgb(79, 79, 79)}, "sub-topic");
    EXPECT_TRUE(mind[0].useGradient && mind[0].verticalGradient && mind[1].useGradient);
    for (u32 i : {2u, 56u}) {
        EXPECT_TRUE(mind[i].noBackground) << i;
        EXPECT_FALSE(mind[i].useGradient) << i;
        EXPECT_EQ(mind[i].borderWidth, 0) << i;
    }
    EXPECT_FALSE(mind[2].boldText);
    EXPECT_TRUE(mind[56].boldText);
    // The first template row is warmer on a mind map; its flags and width stay.
    expectRow(mind[14], {rgb(229, 218, 175), rgb(255, 254, 211), rgb(112, 112, 112), rgb(46, 46, 46)}, "warm");
    EXPECT_TRUE(mind[14].useGradient);
    EXPECT_EQ(mind[14].borderWidth, 1);
    // Everything else is the plain palette moved up by three.
    for (u32 i = 0; i < plain.size(); ++i) {
        if (i == 11)
            continue;
        expectRow(mind[i + 3], {plain[i].backgroundColor, plain[i].gradientBeginColor, plain[i].borderColor,
                                plain[i].textColor},
                  std::to_string(i).c_str());
    }
    // Appended, never replacing what the array held.
    core::dynarray<SStyleEntry> held;
    held.pushBack(makeStyleEntry(rgb(1, 2, 3), rgb(1, 2, 3), rgb(1, 2, 3), rgb(1, 2, 3), false, false, 7, false));
    buildStylePalette(true, held);
    ASSERT_EQ(held.size(), 58u);
    EXPECT_EQ(held[0].borderWidth, 7);
    expectRow(held[1], {rgb(225, 225, 225), rgb(250, 250, 250), rgb(89, 89, 89), rgb(79, 79, 79)}, "after held");
    expectRow(held[15], {rgb(229, 218, 175), rgb(255, 254, 211), rgb(112, 112, 112), rgb(46, 46, 46)},
              "warm after held");
}

TEST(StylePalette, TintCarriesLuminanceOntoTheBase)
{
    const struct {
        const char* what;
        SColor colour, base, tinted;
    } cases[] = {
        {"white stays", rgb(255, 255, 255), rgb(74, 90, 105), rgb(255, 255, 255)},
        {"black stays", rgb(0, 0, 0), rgb(74, 90, 105), rgb(0, 0, 0)},
        {"grey on a dark base", rgb(199, 199, 199), rgb(74, 90, 105), rgb(57, 70, 81)},
        {"grey on white", rgb(89, 89, 89), rgb(255, 255, 255), rgb(89, 89, 89)},
        // Alpha comes from the colour, not the base.
        {"translucent colour", SColor(128, 100, 100, 100), rgb(255, 0, 255), SColor(128, 100, 0, 100)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tintColor(c.colour, c.base), c.tinted) << c.what;
}

TEST(StylePalette, DerivingKeepsTheTemplatesFlagsAndSpreadsTheGradientAroundTheBase)
{
    SStyleEntry bold = makeStyleEntry(rgb(100, 100, 100), rgb(140, 140, 140), rgb(50, 50, 50), rgb(128, 128, 128),
                                      true, false, 4, true);
    bold.boldText = true;
    core::dynarray<SStyleEntry> out;
    deriveStyleEntry(bold, rgb(128, 128, 128), out);
    ASSERT_EQ(out.size(), 1u);
    const SStyleEntry& e = out[0];
    EXPECT_TRUE(e.useGradient && e.noBackground && e.boldText);
    EXPECT_FALSE(e.verticalGradient);
    EXPECT_EQ(e.borderWidth, 4);
    // Half the template's spread (20) either side of the base.
    EXPECT_EQ(e.backgroundColor, rgb(108, 108, 108));
    EXPECT_EQ(e.gradientBeginColor, rgb(148, 148, 148));
    // Spreads past the ends are cut at 0 and 255; channels are truncated.
    const SStyleEntry wide =
        makeStyleEntry(rgb(0, 0, 0), rgb(250, 250, 250), rgb(0, 0, 0), rgb(0, 0, 0), true, true, 1, false);
    deriveStyleEntry(wide, rgb(255, 10, 128), out);
    EXPECT_EQ(out[1].backgroundColor, rgb(129, 0, 2));
    EXPECT_EQ(out[1].gradientBeginColor, rgb(255, 135, 253));
}
