/*
 * Checks the packed 32-bit colour and its float counterpart, mostly against exact values. SColor
 * takes alpha first and packs from the high byte down, while SColorf takes alpha last, so expected
 * values change order between the two types. Converting a colour to floats and back must give the
 * same bytes, which ties the scale constant to the way the result is cut to an integer.
 */
#include <gtest/gtest.h>
#include <limits>
#include <type_traits>
#include "core/SColor.h"

using namespace kel;
using kel::video::SColor;
using kel::video::SColorf;

TEST(SColor, PacksAndMasksChannels)
{
    SColor c(255, 100, 150, 200);
    EXPECT_EQ(c.color, 0xFF6496C8u);
    EXPECT_EQ(c.getAlpha(), 255u);
    EXPECT_EQ(c.getRed(), 100u);
    EXPECT_EQ(c.getGreen(), 150u);
    EXPECT_EQ(c.getBlue(), 200u);
    EXPECT_EQ(SColor(0x1FF, 0x101, 2, 3).color, 0xFF010203u); // low 8 bits only
    c.setRed(0x1AB);
    c.setAlpha(0);
    c.setGreen(1);
    c.setBlue(2);
    EXPECT_EQ(c.color, 0x00AB0102u);
    SColor p(0x12345678u);
    EXPECT_EQ(p.getValue(), 0x12345678u);
    p = 0xFFFFFFFFu;
    EXPECT_TRUE(p != SColor(0xFFFFFFFEu));
    EXPECT_TRUE(p == SColor(255, 255, 255, 255));
}

TEST(SColor, LuminanceAverageAndInterpolation)
{
    EXPECT_NEAR(SColor(255, 255, 255, 255).getLuminance(), 255.0f, 0.001f);
    EXPECT_NEAR(SColor(255, 0, 0, 255).getLuminance(), 28.05f, 0.0001f);
    // Alpha is left out and the division truncates: (10 + 20 + 31) / 3 = 20.
    EXPECT_EQ(SColor(0, 10, 20, 31).getAverage(), 20u);
    const SColor a(255, 0, 100, 200);
    const SColor b(0, 100, 0, 50);
    // The factor is the weight of the object called on, and halves are cut: 255 * 0.5 = 127.5
    // becomes 127.
    EXPECT_EQ(a.getInterpolated(b, 0.5f), SColor(127, 50, 50, 125));
    EXPECT_EQ(a.getInterpolated(b, 1.0f), a);
    EXPECT_EQ(a.getInterpolated(b, 0.0f), b);
    EXPECT_EQ(a.getInterpolated(b, 7.0f), a); // clamped
    EXPECT_EQ(a.getInterpolated(b, -1.0f), b);
}

TEST(SColorf, EveryByteSurvivesTheRoundTrip)
{
    for (u32 v = 0; v < 256; ++v) {
        // 7 is odd, so v * 7 modulo 256 also takes each byte value once.
        const SColor c(v, 255 - v, v, (v * 7) & 0xff);
        EXPECT_EQ(SColorf(c).toSColor(), c) << v;
    }
}

// For the wrapping case, 1.5 * 255 = 382.5 is cut to 382, whose low byte is 126; -0.1 gives -25.5,
// cut to -25, whose low byte is 231.
TEST(SColorf, ConversionConstantAndWrapping)
{
    const SColorf f(SColor(255, 0, 1, 255));
    EXPECT_EQ(f.a, 255.0f * 0.003921569f);
    EXPECT_EQ(f.g, 0.003921569f);
    EXPECT_EQ(f.r, 0.0f);
    // Out-of-range channels wrap instead of clamping: stored files rely on it.
    EXPECT_EQ(SColorf(1.5f, -0.1f, 1.0f, 1.0f).toSColor(), SColor(255, 126, 231, 255));
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    EXPECT_EQ(SColorf(nan, inf, -inf, 1.0f).toSColor(), SColor(255, 0, 0xff, 0));
    SColorf s;
    s.set(0.25f, 0.5f, 0.75f, 1.0f);
    // These fractions are exact in binary, so the comparisons need no tolerance.
    const SColorf half = (s - SColorf(0.25f, 0.25f, 0.25f, 0.0f)) / 2.0f;
    EXPECT_EQ(half, SColorf(0.0f, 0.125f, 0.25f, 0.5f));
    EXPECT_EQ(half + half * 1.0f, SColorf(0.0f, 0.25f, 0.5f, 1.0f));
}

static_assert(std::is_trivially_copyable<SColor>::value, "arrays of colours use setUsed");
