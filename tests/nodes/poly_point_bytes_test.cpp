// The stored bytes of polygon points: exact round trips, the little-endian
// layout, and reading that trusts neither the count nor the values of a file.
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "nodes/polyPointBytes.h"

using kel::u8;
using polyPointBytes::PointList;

namespace {

// Takes a flat list x, y, x, y. An odd coordinate at the end would be left out, as the loop needs
// a full pair.
PointList points(const std::vector<float>& coordinates)
{
    PointList out;
    for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2)
        out.pushBack(kel::core::position2d<kel::f32>(coordinates[i], coordinates[i + 1]));
    return out;
}

TEST(PolyPointBytes, PointsAreLittleEndianFloatsXThenY)
{
    const std::vector<u8> bytes = polyPointBytes::encode(points({0.5f, 1.0f}));
    // 0.5f has the bits 0x3f000000 and 1.0f has 0x3f800000. Each is stored lowest byte first, x
    // before y.
    EXPECT_EQ(bytes, (std::vector<u8>{0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x80, 0x3f}));
    EXPECT_TRUE(polyPointBytes::encode(PointList()).empty());
}

TEST(PolyPointBytes, ARoundTripKeepsEveryBit)
{
    // Holds values that a detour through text or rounding could change: negative zero, the
    // smallest denormal and both ends of the float range.
    const PointList original = points({0.1f, -0.0f, 1e-45f, FLT_MAX, -FLT_MAX, 0.333333343f, 1.5f, -2.25f});
    const std::vector<u8> bytes = polyPointBytes::encode(original);
    // Two floats of four bytes make eight bytes a point, with no header before them.
    ASSERT_EQ(bytes.size(), original.size() * 8);
    PointList read;
    polyPointBytes::decode(bytes.data(), static_cast<kel::u32>(bytes.size()), static_cast<kel::s32>(original.size()), read);
    ASSERT_EQ(read.size(), original.size());
    // Compares the bits, since comparing as numbers would take -0.0f and 0.0f for the same.
    EXPECT_EQ(std::memcmp(read.pointer(), original.pointer(), original.size() * sizeof(original[0])), 0);
}

TEST(PolyPointBytes, ReadingMakesNoMorePointsThanTheBytesHold)
{
    const std::vector<u8> bytes = polyPointBytes::encode(points({1, 2, 3, 4}));
    struct Case {
        kel::s32 declared;
        kel::u32 byteCount;
        kel::u32 expected;
    };
    // The result is the smaller of the declared count and the whole points in the bytes: 15 bytes
    // hold 15 / 8 = 1 point and 7 bytes none. A huge declared count is cut to 2, and a negative
    // one gives no points.
    const Case cases[] = {
        {2, 16, 2}, {1, 16, 1}, {1000000000, 16, 2}, {2147483647, 15, 1}, {2, 7, 0}, {0, 16, 0}, {-5, 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared);
        // An old point is in the list, so the cases that expect 0 also show that the list is
        // emptied.
        PointList read = points({9, 9});
        polyPointBytes::decode(bytes.data(), c.byteCount, c.declared, read);
        ASSERT_EQ(read.size(), c.expected);
        if (c.expected) {
            EXPECT_EQ(read[0].x, 1.f);
            EXPECT_EQ(read[0].y, 2.f);
        }
    }
    PointList read = points({9, 9});
    // Null data gives an empty list even though the byte count and the declared count promise two
    // points.
    polyPointBytes::decode(nullptr, 16, 2, read);
    EXPECT_TRUE(read.empty());
}

TEST(PolyPointBytes, ValuesThatAreNoFiniteNumberReadAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<u8> bytes = polyPointBytes::encode(points({nan, inf, -inf, 0.75f}));
    PointList read;
    polyPointBytes::decode(bytes.data(), static_cast<kel::u32>(bytes.size()), 2, read);
    ASSERT_EQ(read.size(), 2u);
    // Each coordinate is judged by itself: the second point keeps its y of 0.75 although its x
    // becomes zero, and no point is dropped from the list.
    EXPECT_EQ(read[0].x, 0.f);
    EXPECT_EQ(read[0].y, 0.f);
    EXPECT_EQ(read[1].x, 0.f);
    EXPECT_EQ(read[1].y, 0.75f);
}

} // namespace
