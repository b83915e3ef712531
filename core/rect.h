/*
 * Stores a rectangle as two corners and derives width, height, area and centre from them on
 * demand, so there is no cached size to keep in step. Moving shifts both corners, resizing moves
 * only the lower-right one, and the addInternal methods push corners outward to take in more
 * points. Tests and growth expect ordered corners, so call normalizeCorners first on a rectangle
 * whose corners may be swapped.
 */
#pragma once
// Axis-aligned rectangle of an upper-left and a lower-right corner. It is
// valid while the upper-left corner is not right of or below the lower-right
// one; operations do not enforce that (normalizeCorners restores it).
#include <type_traits>
#include "core/dimension2d.h"
#include "core/kelMath.h"
#include "core/position2d.h"

namespace kel {
namespace core {

template <class T>
class rect {
public:
    rect() : upperLeftCorner(0, 0), lowerRightCorner(0, 0) {}
    rect(T x1, T y1, T x2, T y2) : upperLeftCorner(x1, y1), lowerRightCorner(x2, y2) {}
    rect(const position2d<T>& upperLeft, const position2d<T>& lowerRight)
        : upperLeftCorner(upperLeft), lowerRightCorner(lowerRight)
    {
    }
    // Position (10, 20) with size 30 x 40 gives the corners (10, 20) and (40, 60). A negative size
    // gives swapped corners.
    rect(const position2d<T>& position, const dimension2d<T>& size)
        : upperLeftCorner(position), lowerRightCorner(position.x + size.width, position.y + size.height)
    {
    }

    // Takes part only when the element types differ, which leaves same-type copies to the ordinary
    // copy constructor. It is explicit, so a change of element type has to be written out by the
    // caller.
    template <class U, class = typename std::enable_if<!std::is_same<T, U>::value>::type>
    explicit rect(const rect<U>& other)
        : upperLeftCorner(position2d<U>(other.upperLeftCorner)), lowerRightCorner(position2d<U>(other.lowerRightCorner))
    {
    }

    bool operator==(const rect& other) const
    {
        return upperLeftCorner == other.upperLeftCorner && lowerRightCorner == other.lowerRightCorner;
    }
    bool operator!=(const rect& other) const { return !(*this == other); }

    rect operator+(const position2d<T>& offset) const { rect r(*this); r += offset; return r; }
    rect operator-(const position2d<T>& offset) const { rect r(*this); r -= offset; return r; }
    rect& operator+=(const position2d<T>& offset)
    {
        upperLeftCorner += offset;
        lowerRightCorner += offset;
        return *this;
    }
    rect& operator-=(const position2d<T>& offset)
    {
        upperLeftCorner -= offset;
        lowerRightCorner -= offset;
        return *this;
    }

    // Negative while the corners are swapped, and so is getHeight.
    T getWidth() const { return lowerRightCorner.x - upperLeftCorner.x; }
    T getHeight() const { return lowerRightCorner.y - upperLeftCorner.y; }
    dimension2d<T> getSize() const { return dimension2d<T>(getWidth(), getHeight()); }

    // Int rectangles saturate instead of overflowing.
    T getArea() const
    {
        if constexpr (std::is_integral<T>::value) {
            // Widening to s64 before subtracting keeps the sides exact: from -2000000000 to
            // 2000000000 is 4000000000, too large for s32. The product is formed in f64 because it
            // may not fit an integer either.
            const f64 area = static_cast<f64>(static_cast<s64>(lowerRightCorner.x) - upperLeftCorner.x) *
                             static_cast<f64>(static_cast<s64>(lowerRightCorner.y) - upperLeftCorner.y);
            return static_cast<T>(saturatingToS32(area));
        } else {
            return getWidth() * getHeight();
        }
    }

    // The upper-left corner stays where it is.
    void setSize(const dimension2d<T>& size)
    {
        lowerRightCorner.x = upperLeftCorner.x + size.width;
        lowerRightCorner.y = upperLeftCorner.y + size.height;
    }

    // Int: integer division rounding toward zero.
    position2d<T> getCenter() const
    {
        // The sum is formed in s64: 2000000000 and 2100000000 add up to 4100000000, beyond s32,
        // yet their centre 2050000000 fits. With corners at -3 and 0 the centre is -1.
        if constexpr (std::is_integral<T>::value)
            return position2d<T>(static_cast<T>((static_cast<s64>(upperLeftCorner.x) + lowerRightCorner.x) / 2),
                                 static_cast<T>((static_cast<s64>(upperLeftCorner.y) + lowerRightCorner.y) / 2));
        else
            return position2d<T>((upperLeftCorner.x + lowerRightCorner.x) / 2,
                                 (upperLeftCorner.y + lowerRightCorner.y) / 2);
    }

    // Borders count as inside.
    bool isPointInside(T px, T py) const
    {
        // With both borders inside, a rectangle from 0 to 10 holds 11 integer columns although
        // getWidth gives 10, and one of zero size still holds its corner.
        return upperLeftCorner.x <= px && px <= lowerRightCorner.x && upperLeftCorner.y <= py &&
               py <= lowerRightCorner.y;
    }
    bool isPointInside(const position2d<T>& p) const { return isPointInside(p.x, p.y); }

    // Rectangles that only touch collide.
    bool isRectCollided(const rect& other) const
    {
        return other.lowerRightCorner.x >= upperLeftCorner.x && lowerRightCorner.x >= other.upperLeftCorner.x &&
               other.lowerRightCorner.y >= upperLeftCorner.y && lowerRightCorner.y >= other.upperLeftCorner.y;
    }

    // Start from a rectangle at the first point, because a default one already holds the origin:
    // adding (5, 5) to it gives (0, 0) to (5, 5). Swapped corners lose their extent: with x from
    // 10 to 0, adding 5 leaves 5 to 5.
    void addInternalPoint(T px, T py)
    {
        if (px > lowerRightCorner.x)
            lowerRightCorner.x = px;
        if (py > lowerRightCorner.y)
            lowerRightCorner.y = py;
        if (px < upperLeftCorner.x)
            upperLeftCorner.x = px;
        if (py < upperLeftCorner.y)
            upperLeftCorner.y = py;
    }
    void addInternalPoint(const position2d<T>& p) { addInternalPoint(p.x, p.y); }

    // Both corners go in as points, so other may have its corners swapped.
    void addInternalRect(const rect& other)
    {
        addInternalPoint(other.upperLeftCorner);
        addInternalPoint(other.lowerRightCorner);
    }

    // Each axis is swapped on its own: (10, 0) to (0, 5) becomes (0, 0) to (10, 5).
    rect& normalizeCorners()
    {
        if (lowerRightCorner.x < upperLeftCorner.x) {
            const T t = lowerRightCorner.x;
            lowerRightCorner.x = upperLeftCorner.x;
            upperLeftCorner.x = t;
        }
        if (lowerRightCorner.y < upperLeftCorner.y) {
            const T t = lowerRightCorner.y;
            lowerRightCorner.y = upperLeftCorner.y;
            upperLeftCorner.y = t;
        }
        return *this;
    }

    // A rectangle of zero width or height is valid.
    bool isValid() const
    {
        return lowerRightCorner.x >= upperLeftCorner.x && lowerRightCorner.y >= upperLeftCorner.y;
    }

    position2d<T> upperLeftCorner;
    position2d<T> lowerRightCorner;
};

using recti = rect<s32>;
using rectf = rect<f32>;

} // namespace core
} // namespace kel
