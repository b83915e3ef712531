/*
 * Checks the scalar helpers for limits, rounding, number conversion and tolerant comparison,
 * mostly at the values where they could go wrong. Converting NaN or an out-of-range floating value
 * to an integer is undefined in C++, so the conversions have to test the value before they cast.
 * The tables state the results that replace it: 0 for NaN and the nearest end of the range for the
 * rest.
 */
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <limits>
#include "core/kelMath.h"

using namespace kel;
using namespace kel::core;

TEST(KelMath, MinMaxClamp)
{
    EXPECT_EQ(minOf(3, -2), -2);
    EXPECT_EQ(maxOf(3, -2), 3);
    EXPECT_EQ(maxOf<float>(1.5f, 7.0f, -2.0f), 7.0f);
    EXPECT_EQ(minOf<float>(1.5f, 7.0f, -2.0f), -2.0f);
    // Compared as signed values, 0x80000000 would be negative and 1 would win.
    EXPECT_EQ(maxOf<u32>(0x80000000u, 1u), 0x80000000u); // unsigned comparison
    EXPECT_EQ(clamp(5, 0, 10), 5);
    EXPECT_EQ(clamp(-5, 0, 10), 0);
    // The upper limit is applied last: 5 is raised to 10 and then cut to 0.
    EXPECT_EQ(clamp(5, 10, 0), 0); // low above high gives high
    // Narrowing to a 32-bit int first would turn 2^40 into 0 and hide the upper limit.
    EXPECT_EQ(clamp<long>(1L << 40, 0L, 100L), 100L);
    EXPECT_EQ(clamp<float>(1.25f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(absoluteValue(-7), 7);
}

TEST(KelMath, RoundingIsHalfUp)
{
    struct Case {
        f32 in;
        s32 round, ceil;
    };
    // Halves go up, not away from zero: -2.5 + 0.5 is -2, while -2.6 + 0.5 is -2.1 and goes down
    // to -3. std::round would give -3 for both.
    const Case cases[] = {{2.5f, 3, 3}, {-2.5f, -2, -2}, {-2.6f, -3, -2}, {0.49f, 0, 1},
                          {-0.5f, 0, 0}, {7.0f, 7, 7},   {-7.2f, -7, -7}};
    for (const Case& c : cases) {
        EXPECT_EQ(roundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(ceilToInt(c.in), c.ceil) << c.in;
    }
}

TEST(KelMath, FloatToIntNeverOverflows)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    EXPECT_EQ(roundToInt(nan), 0);
    EXPECT_EQ(ceilToInt(nan), 0);
    EXPECT_EQ(roundToInt(inf), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int, so the minimum has no
    // direct int literal.
    EXPECT_EQ(roundToInt(-inf), -2147483647 - 1);
    EXPECT_EQ(ceilToInt(3e9f), 2147483647);
    EXPECT_EQ(ceilToInt(-FLT_MAX), -2147483647 - 1);
    // Floats of this size are 128 apart, so this is 2^31 - 128. It must pass through unchanged and
    // not be treated as too large.
    EXPECT_EQ(roundToInt(2147483520.0f), 2147483520); // largest float below 2^31
}

TEST(KelMath, SaturatingCastHoldsEveryIntegerType)
{
    const f64 nan = std::numeric_limits<f64>::quiet_NaN();
    const f64 inf = std::numeric_limits<f64>::infinity();
    // One input with the expected result for each target type, so the limits of all four are seen
    // side by side.
    struct Case {
        f64 in;
        s32 s32Value;
        u32 u32Value;
        s64 s64Value;
        u8 u8Value;
    };
    const s64 s64Max = std::numeric_limits<s64>::max(), s64Min = std::numeric_limits<s64>::min();
    // The largest s64 has no exact double and rounds up to 2^63. Testing "in <= max" after that
    // rounding would let 2^63 through to an undefined cast, so that row needs a check that
    // excludes the bound.
    const Case cases[] = {
        {nan, 0, 0, 0, 0},
        {inf, 2147483647, 4294967295u, s64Max, 255},
        {-inf, -2147483647 - 1, 0, s64Min, 0},
        {2147483647.0, 2147483647, 2147483647u, 2147483647, 255},
        {2147483648.0, 2147483647, 2147483648u, 2147483648LL, 255},  // just past s32
        {-2147483649.0, -2147483647 - 1, 0, -2147483649LL, 0},       // just below s32
        {4294967296.0, 2147483647, 4294967295u, 4294967296LL, 255},  // just past u32
        {9223372036854775808.0, 2147483647, 4294967295u, s64Max, 255}, // 2^63, past s64
        {-9223372036854775808.0, -2147483647 - 1, 0, s64Min, 0},    // -2^63 is s64's own end
        {255.9, 255, 255, 255, 255},
        {256.0, 256, 256, 256, 255},
        {-0.9, 0, 0, 0, 0},  // truncates to zero, also for unsigned types
        {-1.0, -1, 0, -1, 0},
        {-7.6, -7, 0, -7, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saturatingCast<s32>(c.in), c.s32Value) << c.in;
        EXPECT_EQ(saturatingCast<u32>(c.in), c.u32Value) << c.in;
        EXPECT_EQ(saturatingCast<s64>(c.in), c.s64Value) << c.in;
        EXPECT_EQ(saturatingCast<u8>(c.in), c.u8Value) << c.in;
    }
    // The largest double below 2^63 still converts exactly.
    EXPECT_EQ(saturatingCast<s64>(std::nextafter(9223372036854775808.0, 0.0)), 9223372036854774784LL);
}

TEST(KelMath, EqualsIsInclusiveTolerance)
{
    EXPECT_TRUE(equals(1.0f, 1.0f + 0.5e-6f));
    EXPECT_FALSE(equals(1.0f, 1.00001f));
    // 1.25 - 1 is exactly 0.25 in binary, so this shows that a difference equal to the tolerance
    // still counts as equal.
    EXPECT_TRUE(equals(1.0f, 1.25f, 0.25f));
    EXPECT_FALSE(equals(1.0f, 1.26f, 0.25f));
    EXPECT_NEAR(reciprocalSquareRoot(4.0f), 0.5f, 1e-7f);
}
