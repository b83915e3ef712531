/*
 * Holds an x and y pair and calculates with it by value: the plain arithmetic operators return a
 * new vector, while the compound ones, set, normalize and setLength change the object and return
 * it for chaining. A dimension can be added or subtracted, its width going to x and its height to
 * y. Scaling by a number goes through scaled and divided, which choose the int or the float
 * arithmetic at compile time. Distances are the getLength of a difference.
 */
#pragma once
// 2D vector of int or float coordinates. Float vectors compare within 1e-6,
// int vectors exactly.
#include <cmath>
#include <type_traits>
#include "core/dimension2d.h"
#include "core/kelMath.h"
#include "core/kelTypes.h"

namespace kel {
namespace core {

template <class T>
class vector2d {
public:
    vector2d() : x(0), y(0) {}
    vector2d(T nx, T ny) : x(nx), y(ny) {}

    // A float vector converts to an int one by truncation toward zero.
    template <class U, class = typename std::enable_if<!std::is_same<T, U>::value>::type>
    vector2d(const vector2d<U>& other) : x(convertScalar<T>(other.x)), y(convertScalar<T>(other.y))
    {
    }

    vector2d& set(T nx, T ny)
    {
        x = nx;
        y = ny;
        return *this;
    }

    bool equals(const vector2d& other) const
    {
        return core::equals(x, other.x) && core::equals(y, other.y);
    }
    bool equals(const vector2d& other, T tolerance) const
    {
        return core::equals(x, other.x, tolerance) && core::equals(y, other.y, tolerance);
    }
    // For float vectors this means close, not identical: a == b and b == c do not together prove a
    // == c.
    bool operator==(const vector2d& other) const { return equals(other); }
    bool operator!=(const vector2d& other) const { return !equals(other); }

    vector2d operator-() const { return vector2d(-x, -y); }
    vector2d operator+(const vector2d& other) const { return vector2d(x + other.x, y + other.y); }
    vector2d operator-(const vector2d& other) const { return vector2d(x - other.x, y - other.y); }
    vector2d& operator+=(const vector2d& other) { x += other.x; y += other.y; return *this; }
    vector2d& operator-=(const vector2d& other) { x -= other.x; y -= other.y; return *this; }
    vector2d operator+(const dimension2d<T>& size) const { return vector2d(x + size.width, y + size.height); }
    vector2d operator-(const dimension2d<T>& size) const { return vector2d(x - size.width, y - size.height); }
    vector2d& operator+=(const dimension2d<T>& size) { x += size.width; y += size.height; return *this; }
    vector2d& operator-=(const dimension2d<T>& size) { x -= size.width; y -= size.height; return *this; }

    // Scaling by a float; int coordinates truncate toward zero.
    vector2d operator*(f64 scale) const { return vector2d(scaled(x, scale), scaled(y, scale)); }
    vector2d& operator*=(f64 scale) { x = scaled(x, scale); y = scaled(y, scale); return *this; }
    vector2d operator/(f64 scale) const { return vector2d(divided(x, scale), divided(y, scale)); }
    vector2d& operator/=(f64 scale) { x = divided(x, scale); y = divided(y, scale); return *this; }
    // Multiplies coordinate by coordinate, so (2, 3) * (4, 5) is (8, 15); dotProduct adds the same
    // two products up to 23.
    vector2d operator*(const vector2d& other) const { return vector2d(x * other.x, y * other.y); }

    // Float: sqrt(x*x + y*y) in single precision. Int: computed in double and
    // truncated toward zero.
    T getLength() const
    {
        if constexpr (std::is_integral<T>::value)
            return static_cast<T>(saturatingToS32(std::sqrt(static_cast<f64>(x) * x + static_cast<f64>(y) * y)));
        else
            return std::sqrt(x * x + y * y);
    }

    // Stays in T, unlike getLength, which widens first: for int vectors the sum of squares has to
    // fit an s32, as it does while both coordinates lie within -32767 to 32767.
    T getLengthSQ() const { return x * x + y * y; }

    T getDistanceFrom(const vector2d& other) const { return (*this - other).getLength(); }

    T dotProduct(const vector2d& other) const { return x * other.x + y * other.y; }

    // A vector of (near) zero length stays unchanged.
    vector2d& normalize()
    {
        const f32 lengthSQ = static_cast<f32>(x * x + y * y);
        // The squared length is tested, so with a tolerance of 1e-6 a float vector shorter than
        // about 0.001 already counts as zero. A float (3, 4) gives 25, an inverse of 0.2 and the
        // result (0.6, 0.8).
        if (core::equals(lengthSQ, 0.0f))
            return *this;
        const f32 inverse = 1.0f / std::sqrt(lengthSQ);
        x = static_cast<T>(x * inverse);
        y = static_cast<T>(y * inverse);
        return *this;
    }

    // Builds on normalize, so (0, 0), which has no direction, stays (0, 0) whatever the length.
    vector2d& setLength(T length)
    {
        normalize();
        x = x * length;
        y = y * length;
        return *this;
    }

    T x;
    T y;

private:
    // Int coordinates are multiplied as doubles and converted once at the end: 3 * 0.5 gives 1 and
    // -3 * 0.5 gives -1. Otherwise the scale is cast to T first, which keeps the product in T.
    static T scaled(T value, f64 scale)
    {
        if constexpr (std::is_integral<T>::value)
            return convertScalar<T>(value * scale);
        else
            return value * static_cast<T>(scale);
    }
    static T divided(T value, f64 scale)
    {
        if constexpr (std::is_integral<T>::value)
            return convertScalar<T>(value / scale);
        else
            return value / static_cast<T>(scale);
    }
};

template <class T>
inline vector2d<T> operator*(f64 scale, const vector2d<T>& v)
{
    return v * scale;
}

using vector2di = vector2d<s32>;
using vector2df = vector2d<f32>;

} // namespace core
} // namespace kel
