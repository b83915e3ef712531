/*
 * Calculates with three public coordinates of one type T, returning new vectors from the plain
 * arithmetic operators and the changed object from the compound ones. Factors and divisors are of
 * type T too, with no detour through double. Length, distance and normalize all rest on
 * getLengthSQ.
 */
#pragma once
// 3D vector of floats; a value of attributes only.
#include <cmath>
#include "core/kelMath.h"
#include "core/kelTypes.h"

namespace kel {
namespace core {

template <class T>
class vector3d {
public:
    vector3d() : x(0), y(0), z(0) {}
    vector3d(T nx, T ny, T nz) : x(nx), y(ny), z(nz) {}
    // Explicit, so that a lone number never turns into a vector unnoticed: v + 1.0f does not
    // compile.
    explicit vector3d(T all) : x(all), y(all), z(all) {}

    vector3d& set(T nx, T ny, T nz)
    {
        x = nx;
        y = ny;
        z = nz;
        return *this;
    }

    // The default tolerance is cast to T, so for int coordinates a fraction becomes 0.
    bool equals(const vector3d& o, T tolerance = static_cast<T>(ROUNDING_ERROR_f32)) const
    {
        return core::equals(x, o.x, tolerance) && core::equals(y, o.y, tolerance) &&
               core::equals(z, o.z, tolerance);
    }
    bool operator==(const vector3d& o) const { return equals(o); }
    bool operator!=(const vector3d& o) const { return !equals(o); }

    vector3d operator-() const { return vector3d(-x, -y, -z); }
    vector3d operator+(const vector3d& o) const { return vector3d(x + o.x, y + o.y, z + o.z); }
    vector3d operator-(const vector3d& o) const { return vector3d(x - o.x, y - o.y, z - o.z); }
    vector3d& operator+=(const vector3d& o) { x += o.x; y += o.y; z += o.z; return *this; }
    vector3d& operator-=(const vector3d& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    vector3d operator*(T s) const { return vector3d(x * s, y * s, z * s); }
    vector3d& operator*=(T s) { x *= s; y *= s; z *= s; return *this; }
    vector3d operator/(T s) const { return vector3d(x / s, y / s, z / s); }
    vector3d& operator/=(T s) { x /= s; y /= s; z /= s; return *this; }

    T dotProduct(const vector3d& o) const { return (x * o.x + y * o.y) + z * o.z; }
    // The order of the operands sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and
    // swapped it gives (0, 0, -1).
    vector3d crossProduct(const vector3d& o) const
    {
        return vector3d(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    T getLengthSQ() const { return x * x + y * y + z * z; }
    T getLength() const { return std::sqrt(getLengthSQ()); }
    T getDistanceFrom(const vector3d& o) const { return (*this - o).getLength(); }

    // A vector of (near) zero length stays unchanged.
    vector3d& normalize()
    {
        // Computed before any coordinate changes, since all three must be scaled by the same
        // inverse: a float (0, 3, 4) has 25 here, an inverse of 0.2, and becomes (0, 0.6, 0.8).
        const T lengthSQ = getLengthSQ();
        if (core::equals(lengthSQ, static_cast<T>(0)))
            return *this;
        const T inverse = static_cast<T>(1) / std::sqrt(lengthSQ);
        x *= inverse;
        y *= inverse;
        z *= inverse;
        return *this;
    }

    T x;
    T y;
    T z;
};

using vector3df = vector3d<f32>;
using vector3di = vector3d<s32>;

} // namespace core
} // namespace kel
