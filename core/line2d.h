/*
 * Models a segment by its two public end points and works out length, direction, crossing and
 * nearest point from them. Nothing derived is cached, so the ends may change between calls.
 * intersectWith() solves the general case itself and turns to the private helpers samePoint() and
 * overlapsCollinear() for segments on one line.
 */
#pragma once
// 2D segment from start to end.
#include <cmath>
#include "core/kelMath.h"
#include "core/position2d.h"

namespace kel {
namespace core {

template <class T>
class line2d {
public:
    line2d() : start(0, 0), end(1, 1) {}
    line2d(T x1, T y1, T x2, T y2) : start(x1, y1), end(x2, y2) {}
    line2d(const vector2d<T>& s, const vector2d<T>& e) : start(s), end(e) {}

    // Direction does not count: (0,0)-(4,0) equals (4,0)-(0,0), although their getVector() results
    // differ.
    bool operator==(const line2d& other) const
    {
        return (start == other.start && end == other.end) || (end == other.start && start == other.end);
    }
    bool operator!=(const line2d& other) const { return !(*this == other); }

    void setLine(T x1, T y1, T x2, T y2)
    {
        start.set(x1, y1);
        end.set(x2, y2);
    }

    T getLength() const { return start.getDistanceFrom(end); }
    position2d<T> getMiddle() const { return (start + end) * 0.5; }
    vector2d<T> getVector() const { return end - start; }
    vector2d<T> getUnitVector() const
    {
        const T length = getLength();
        return (end - start) * (1.0 / length);
    }
    vector2d<T> getReversedVector() const { return start - end; }

    // End points count as intersections. Collinear segments meet only where
    // they overlap: at a shared end point, or else at the mean of the four
    // end points.
    bool intersectWith(const line2d& other, position2d<T>& out) const
    {
        // Cross product of the two directions, zero when they are parallel or either segment is a
        // point. out is written only on the paths that return true.
        const f32 denominator = static_cast<f32>((other.end.y - other.start.y) * (end.x - start.x) -
                                                 (other.end.x - other.start.x) * (end.y - start.y));
        const f32 numeratorA = static_cast<f32>((other.end.x - other.start.x) * (start.y - other.start.y) -
                                                (other.end.y - other.start.y) * (start.x - other.start.x));
        const f32 numeratorB = static_cast<f32>((end.x - start.x) * (start.y - other.start.y) -
                                                (end.y - start.y) * (start.x - other.start.x));

        if (core::equals(denominator, 0.0f)) {
            // Both are tested because a zero-length segment makes one of them zero wherever it
            // lies; the other then tells whether that point is on the line.
            if (!core::equals(numeratorA, 0.0f) || !core::equals(numeratorB, 0.0f))
                return false;
            if (!overlapsCollinear(other))
                return false;
            if (samePoint(start, other.start) || samePoint(start, other.end))
                out = start;
            else if (samePoint(end, other.end) || samePoint(end, other.start))
                out = end;
            else
                out = position2d<T>((start + end + other.start + other.end) * 0.25);
            return true;
        }

        // uA is the position along this segment, 0 at start and 1 at end; uB is the same along
        // other. For (0,0)-(4,4) and (0,4)-(4,0) the denominator is -32 and both numerators are
        // -16, so both are 0.5 and out is (2,2).
        const f32 uA = numeratorA / denominator;
        if (uA < 0.0f || uA > 1.0f)
            return false;
        const f32 uB = numeratorB / denominator;
        if (uB < 0.0f || uB > 1.0f)
            return false;
        out = position2d<T>(static_cast<T>(start.x + uA * (end.x - start.x)),
                            static_cast<T>(start.y + uA * (end.y - start.y)));
        return true;
    }

    // The point of the segment nearest to p; a segment of zero length gives
    // its start.
    position2d<T> getClosestPoint(const position2d<T>& p) const
    {
        const vector2d<f32> c(static_cast<f32>(p.x - start.x), static_cast<f32>(p.y - start.y));
        vector2d<f32> v(static_cast<f32>(end.x - start.x), static_cast<f32>(end.y - start.y));
        const f32 d = v.getLength();
        // Guards the division by d below; in this negated form the test also catches a NaN length.
        if (!(d > 0.0f))
            return start;
        v /= d;
        // v has length 1 here, so t is a distance from start and compares directly with d. For
        // (0,0)-(10,0) and p (3,4), t is 3 and the result (3,0).
        const f32 t = v.dotProduct(c);
        if (t < 0.0f)
            return start;
        if (t > d)
            return end;
        return position2d<T>(vector2d<f32>(start.x + v.x * t, start.y + v.y * t));
    }

    position2d<T> start;
    position2d<T> end;

private:
    static bool samePoint(const vector2d<T>& a, const vector2d<T>& b)
    {
        return core::equals(static_cast<f32>(a.x), static_cast<f32>(b.x)) &&
               core::equals(static_cast<f32>(a.y), static_cast<f32>(b.y));
    }

    // Both segments lie on one line: compare their extents along the axis
    // on which they spread most.
    bool overlapsCollinear(const line2d& other) const
    {
        const f32 spreadX = std::fabs(static_cast<f32>(end.x - start.x)) +
                            std::fabs(static_cast<f32>(other.end.x - other.start.x));
        const f32 spreadY = std::fabs(static_cast<f32>(end.y - start.y)) +
                            std::fabs(static_cast<f32>(other.end.y - other.start.y));
        const bool useX = spreadX >= spreadY;
        const f32 a0 = static_cast<f32>(useX ? start.x : start.y);
        const f32 a1 = static_cast<f32>(useX ? end.x : end.y);
        const f32 b0 = static_cast<f32>(useX ? other.start.x : other.start.y);
        const f32 b1 = static_cast<f32>(useX ? other.end.x : other.end.y);
        // The shared stretch runs from the larger lower end to the smaller upper end: extents 0 to
        // 4 and 2 to 6 share 2 to 4, while 0 to 4 and 5 to 6 give 5 above 4, no overlap. Touching
        // ends pass.
        const f32 low = maxOf(minOf(a0, a1), minOf(b0, b1));
        const f32 high = minOf(maxOf(a0, a1), maxOf(b0, b1));
        return low <= high + ROUNDING_ERROR_f32;
    }
};

using line2di = line2d<s32>;
using line2df = line2d<f32>;

} // namespace core
} // namespace kel
