/*
 * Checks the 2D value types on small hand-computed cases, moving from points and vectors through
 * rectangles to line segments. Both integer and float forms are exercised because they behave
 * differently: s32 results are truncated or saturated, while f32 points compare within a small
 * tolerance. Each test builds its own values, so nothing passes between tests and their order does
 * not matter. The assertions at the end act at compile time and stop the build instead of failing
 * a test.
 */
#include <gtest/gtest.h>
#include <type_traits>
#include "core/dimension2d.h"
#include "core/line2d.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "core/vector2d.h"

using namespace kel;
using namespace kel::core;

TEST(Geometry2d, PointsCompareExactlyForIntAndWithinToleranceForFloat)
{
    EXPECT_TRUE(position2d<s32>(1, 2) == position2d<s32>(1, 2));
    EXPECT_TRUE(position2d<s32>(1, 2) != position2d<s32>(1, 3));
    // 1.0000005f lies about 5e-7 from 1 and must still count as equal; 1.0001f on the next line is
    // 1e-4 away and must not. The pair brackets the tolerance without fixing its exact value.
    EXPECT_TRUE(position2d<f32>(1.0f, 2.0f) == position2d<f32>(1.0000005f, 2.0f));
    EXPECT_FALSE(position2d<f32>(1.0f, 2.0f) == position2d<f32>(1.0001f, 2.0f));
    EXPECT_TRUE(vector2d<f32>(0.5f, 0.5f).equals(vector2d<f32>(0.5f, 0.5000001f)));
}

TEST(Geometry2d, PointArithmeticAndConversion)
{
    position2d<s32> p(3, 4);
    p += position2d<s32>(1, 1);
    EXPECT_EQ(p, position2d<s32>(4, 5));
    position2d<s32> q = p - position2d<s32>(4, 5);
    EXPECT_EQ(q, position2d<s32>(0, 0));
    EXPECT_EQ(position2d<s32>(p + dimension2d<s32>(10, 20)), position2d<s32>(14, 25));
    // The factor must not be converted to s32 first, since 0.5 would become 0. The products 2.5
    // and -2.5 become 2 and -2, where rounding down would give -3 for y.
    EXPECT_EQ(position2d<s32>(5, -5) * 0.5f, position2d<s32>(2, -2)); // truncates toward zero
    position2d<f32> f(1.5f, 2.0f);
    f *= 2.0f;
    EXPECT_EQ(f, position2d<f32>(3.0f, 4.0f));
    f /= 2.0f;
    EXPECT_EQ(f, position2d<f32>(1.5f, 2.0f));
    // Copy initialization compiles only while the conversion between element types is implicit.
    // The fraction is dropped on both sides of zero, so -2.7 gives -2 and not -3.
    position2d<s32> truncated = position2d<f32>(-2.7f, 2.7f);
    EXPECT_EQ(truncated, position2d<s32>(-2, 2));
    // Points and vectors have to convert implicitly in both directions; making either conversion
    // explicit breaks the build here.
    vector2d<f32> v = position2d<f32>(1.0f, 1.0f);
    position2d<f32> back = v;
    EXPECT_EQ(back, position2d<f32>(1.0f, 1.0f));
}

TEST(Geometry2d, LengthsAndNormalize)
{
    EXPECT_FLOAT_EQ(position2d<f32>(3.0f, 4.0f).getLength(), 5.0f);
    EXPECT_EQ(vector2d<s32>(1, 1).getLength(), 1); // sqrt 2 truncated
    // The squares add up to 2500000000, which is past the s32 range, so the sum has to be formed
    // in a wider type even though the length itself fits.
    EXPECT_EQ(vector2d<s32>(30000, 40000).getLength(), 50000);
    // The true length is about 2.83e9, more than an s32 can hold.
    EXPECT_EQ(vector2d<s32>(2000000000, 2000000000).getLength(), 2147483647); // saturates
    EXPECT_EQ(position2d<s32>(0, 0).getDistanceFrom(position2d<s32>(6, 8)), 10);
    EXPECT_FLOAT_EQ(position2d<f32>(1.0f, 1.0f).getDistanceFrom(position2d<f32>(4.0f, 5.0f)), 5.0f);
    EXPECT_FLOAT_EQ(vector2d<f32>(2.0f, 3.0f).dotProduct(vector2d<f32>(4.0f, -1.0f)), 5.0f);

    position2d<f32> zero(0.0f, 0.0f);
    // The length is 0, so dividing by it would turn both components into NaN. The vector has to
    // stay as it is.
    zero.normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    position2d<f32> tiny(0.0005f, 0.0f); // squared length within 1e-6 of 0: unchanged
    tiny.normalize();
    // 0.0005 squared is 2.5e-7. The threshold applies to the squared length, so a vector whose
    // length is well above 1e-6 can still be left alone.
    EXPECT_EQ(tiny.x, 0.0005f);
    position2d<f32> v(3.0f, 4.0f);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    // The direction is kept and only the length changes: (0.6, 0.8) times 10 gives (6, 8).
    v.setLength(10.0f);
    EXPECT_FLOAT_EQ(v.x, 6.0f);
    EXPECT_FLOAT_EQ(v.y, 8.0f);
}

TEST(Rect, ConstructionSizeAndCenter)
{
    // The size is added to the upper-left corner: 2 + 10 = 12 and 3 + 20 = 23.
    rect<s32> fromSize(position2d<s32>(2, 3), dimension2d<s32>(10, 20));
    EXPECT_EQ(fromSize, rect<s32>(2, 3, 12, 23));
    EXPECT_EQ(fromSize.getWidth(), 10);
    EXPECT_EQ(fromSize.getHeight(), 20);
    EXPECT_EQ(fromSize.getSize(), dimension2d<s32>(10, 20));
    EXPECT_EQ(fromSize.getArea(), 200);
    // Resizing keeps the upper-left corner and moves the lower-right one to (2 + 1, 3 + 1).
    fromSize.setSize(dimension2d<s32>(1, 1));
    EXPECT_EQ(fromSize, rect<s32>(2, 3, 3, 4));
    EXPECT_EQ(rect<s32>(), rect<s32>(0, 0, 0, 0));
    // The edges sum to -3, and halving truncates toward zero to -1. A right shift in place of the
    // division would typically give -2.
    EXPECT_EQ(rect<s32>(-3, -3, 0, 0).getCenter(), position2d<s32>(-1, -1));
    EXPECT_EQ(rect<s32>(0, 0, 5, 7).getCenter(), position2d<s32>(2, 3));
    // Reversed corners give a negative width, not an absolute value or zero, so callers can meet
    // negative sizes until the corners are normalized.
    EXPECT_EQ(rect<s32>(5, 5, 0, 0).getWidth(), -5);
    // Huge rectangles neither overflow the area nor the center.
    EXPECT_EQ(rect<s32>(-2000000000, -2000000000, 2000000000, 2000000000).getArea(), 2147483647);
    // The two x edges sum to 4000000000, which does not fit in an s32, so the midpoint cannot be
    // formed by a plain 32-bit addition.
    EXPECT_EQ(rect<s32>(2000000000, 0, 2000000000, 0).getCenter(), position2d<s32>(2000000000, 0));
    rect<s32> moved(1, 1, 2, 2);
    moved -= position2d<s32>(1, 1);
    EXPECT_EQ(moved, rect<s32>(0, 0, 1, 1));
    EXPECT_EQ(moved + position2d<s32>(5, 5), rect<s32>(5, 5, 6, 6));
}

TEST(Rect, ContainmentAndCollisionIncludeBorders)
{
    const rect<s32> r(0, 0, 10, 10);
    // Both corners belong to the rectangle, so 0 to 10 covers eleven integer positions on each
    // axis.
    EXPECT_TRUE(r.isPointInside(position2d<s32>(10, 10)));
    EXPECT_TRUE(r.isPointInside(position2d<s32>(0, 0)));
    EXPECT_FALSE(r.isPointInside(position2d<s32>(11, 5)));
    EXPECT_FALSE(r.isPointInside(-1, 5));
    // Sharing the single point (10, 10) is enough to collide.
    EXPECT_TRUE(r.isRectCollided(rect<s32>(10, 10, 20, 20)));
    EXPECT_FALSE(r.isRectCollided(rect<s32>(11, 0, 20, 10)));
    // Checked from both sides because the inner rectangle contains no corner of the outer one. A
    // test that only looked for corners of r inside the other would miss this.
    EXPECT_TRUE(r.isRectCollided(rect<s32>(2, 2, 3, 3)));
    EXPECT_TRUE(rect<s32>(2, 2, 3, 3).isRectCollided(r));
    // The x ranges match exactly, but y ends at -1, one short of r's top edge. Overlap is needed
    // on both axes.
    EXPECT_FALSE(r.isRectCollided(rect<s32>(0, -5, 10, -1)));
}

TEST(Rect, GrowAndNormalize)
{
    rect<s32> r(0, 0, 1, 1);
    // Each axis grows on its own: x = 5 moves the right edge from 1 to 5, and y = -3 moves the top
    // from 0 to -3. The other two edges stay.
    r.addInternalPoint(5, -3);
    EXPECT_EQ(r, rect<s32>(0, -3, 5, 1));
    r.addInternalRect(rect<s32>(-2, 0, 0, 9));
    EXPECT_EQ(r, rect<s32>(-2, -3, 5, 9));
    rect<f32> f(0.0f, 0.0f, 0.0f, 0.0f);
    // Growing never drops what was covered before, so the origin remains as the right and top
    // edge.
    f.addInternalPoint(position2d<f32>(-1.5f, 2.5f));
    EXPECT_EQ(f, rect<f32>(-1.5f, 0.0f, 0.0f, 2.5f));
    // A point beyond an invalid rectangle moves the lower-right corner first.
    rect<s32> invalid(10, 10, 0, 0);
    // 20 is past the lower-right 0, so that corner becomes 20; it is not below the upper-left 10,
    // so that corner stays. The rectangle ends up valid.
    invalid.addInternalPoint(20, 20);
    EXPECT_EQ(invalid, rect<s32>(10, 10, 20, 20));
    rect<s32> n(10, 5, 0, 0);
    // Corners are swapped per axis where they are reversed: 10 and 0 in x, 5 and 0 in y.
    n.normalizeCorners();
    EXPECT_EQ(n, rect<s32>(0, 0, 10, 5));
    EXPECT_TRUE(n.isValid());
}

TEST(Line2d, DefaultsAndMeasures)
{
    const line2d<f32> def;
    EXPECT_EQ(def.start, position2d<f32>(0.0f, 0.0f));
    // A default line is not degenerate: it runs from the origin to (1, 1), so it has a direction
    // and a nonzero length.
    EXPECT_EQ(def.end, position2d<f32>(1.0f, 1.0f));
    const line2d<s32> defInt;
    EXPECT_EQ(defInt.end, position2d<s32>(1, 1));
    const line2d<f32> l(0.0f, 0.0f, 6.0f, 8.0f);
    EXPECT_FLOAT_EQ(l.getLength(), 10.0f);
    EXPECT_EQ(l.getMiddle(), position2d<f32>(3.0f, 4.0f));
    EXPECT_EQ(l.getUnitVector(), vector2d<f32>(0.6f, 0.8f));
    // The reversed vector is start minus end and keeps its length; only getUnitVector divides by
    // the length 10.
    EXPECT_EQ(l.getReversedVector(), vector2d<f32>(-6.0f, -8.0f));
}

TEST(Line2d, IntersectionTable)
{
    // The point in "at" is read only when "meets" is true, so rows without an intersection leave
    // it empty.
    struct Case {
        const char* name;
        line2d<f32> a, b;
        bool meets;
        position2d<f32> at;
    };
    // Collinear segments share a stretch, not a point, so one point stands for it. The diagonal
    // row expects 7.5, the middle of the shared 5 to 10; the row with one segment inside the other
    // expects 4, an end of the inner segment.
    const Case cases[] = {
        {"crossing", {0, 0, 10, 0}, {5, -5, 5, 5}, true, {5, 0}},
        {"parallel", {0, 0, 10, 0}, {0, 1, 10, 1}, false, {}},
        {"shared end point", {0, 0, 10, 0}, {10, 0, 20, 0}, true, {10, 0}},
        {"shared start point", {0, 0, 10, 0}, {-5, 0, 0, 0}, true, {0, 0}},
        {"collinear overlapping", {0, 0, 10, 0}, {2, 0, 4, 0}, true, {4, 0}},
        {"collinear disjoint", {0, 0, 10, 0}, {20, 0, 30, 0}, false, {}},
        {"collinear disjoint vertical", {0, 0, 0, 10}, {0, 11, 0, 30}, false, {}},
        {"collinear diagonal overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, true, {7.5f, 7.5f}},
        {"touching at an end of the other", {0, 0, 10, 0}, {5, 0, 5, 5}, true, {5, 0}},
        {"missing beyond the end", {0, 0, 10, 0}, {11, -5, 11, 5}, false, {}},
        {"missing beyond the other's end", {0, 0, 10, 0}, {5, 1, 5, 5}, false, {}},
    };
    for (const Case& c : cases) {
        // No row expects (-99, -99), so returning true without writing the output shows up as a
        // wrong point.
        position2d<f32> out(-99.0f, -99.0f);
        EXPECT_EQ(c.a.intersectWith(c.b, out), c.meets) << c.name;
        if (c.meets) {
            EXPECT_EQ(out, c.at) << c.name << " gave " << out.x << "," << out.y;
        }
    }
}

TEST(Line2d, ClosestPoint)
{
    const line2d<f32> l(0.0f, 0.0f, 10.0f, 0.0f);
    // The projection falls before the start, so the result is held at the start point; x = 15
    // below is held at the end in the same way.
    EXPECT_EQ(l.getClosestPoint(position2d<f32>(-5.0f, 3.0f)), position2d<f32>(0.0f, 0.0f));
    EXPECT_EQ(l.getClosestPoint(position2d<f32>(5.0f, 3.0f)), position2d<f32>(5.0f, 0.0f));
    EXPECT_EQ(l.getClosestPoint(position2d<f32>(15.0f, 3.0f)), position2d<f32>(10.0f, 0.0f));
    // With equal end points the squared length is 0, and a projection would divide by it. The only
    // point of the segment has to come back.
    const line2d<f32> point(2.0f, 3.0f, 2.0f, 3.0f);
    EXPECT_EQ(point.getClosestPoint(position2d<f32>(7.0f, 7.0f)), position2d<f32>(2.0f, 3.0f));
}

// Arrays of these use setUsed, which only plain element types allow.
static_assert(std::is_trivially_copyable<position2d<f32>>::value, "plain point");
// Every instantiation is a separate type and needs its own check. A user-written copy constructor
// or destructor in one of these templates would trip its assertion.
static_assert(std::is_trivially_copyable<position2d<s32>>::value, "plain point");
static_assert(std::is_trivially_copyable<dimension2d<s32>>::value, "plain size");
static_assert(std::is_trivially_copyable<rect<s32>>::value, "plain rectangle");
static_assert(std::is_trivially_copyable<line2d<f32>>::value, "plain segment");
