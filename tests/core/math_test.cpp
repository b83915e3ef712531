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
    EXPECT_EQ(maxOf<u32>(0x80000000u, 1u), 0x80000000u); // unsigned comparison
    EXPECT_EQ(clamp(5, 0, 10), 5);
    EXPECT_EQ(clamp(-5, 0, 10), 0);
    EXPECT_EQ(clamp(5, 10, 0), 0); // low above high gives high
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
    EXPECT_EQ(roundToInt(-inf), -2147483647 - 1);
    EXPECT_EQ(ceilToInt(3e9f), 2147483647);
    EXPECT_EQ(ceilToInt(-FLT_MAX), -2147483647 - 1);
    EXPECT_EQ(roundToInt(2147483520.0f), 2147483520); // largest float below 2^31
}

TEST(KelMath, EqualsIsInclusiveTolerance)
{
    EXPECT_TRUE(equals(1.0f, 1.0f + 0.5e-6f));
    EXPECT_FALSE(equals(1.0f, 1.00001f));
    EXPECT_TRUE(equals(1.0f, 1.25f, 0.25f));
    EXPECT_FALSE(equals(1.0f, 1.26f, 0.25f));
    EXPECT_NEAR(reciprocalSquareRoot(4.0f), 0.5f, 1e-7f);
}
