/*
 * Pairs a width with a height and does arithmetic on each separately, either in place or into a
 * new pair. Converting to another element type passes each value through f64, which holds any s32
 * exactly.
 */
#pragma once
// Width and height pair.
#include <type_traits>
#include "core/kelMath.h"
#include "core/kelTypes.h"

namespace kel {
namespace core {

// Converts a scalar to T; float to int truncates toward zero and saturates.
template <class T>
inline T convertScalar(f64 value)
{
    // Every integral T passes through the s32 range, even a wider or unsigned one: 3000000000
    // becomes 2147483647.
    if constexpr (std::is_integral<T>::value)
        return static_cast<T>(saturatingToS32(value));
    else
        return static_cast<T>(value);
}

template <class T>
class dimension2d {
public:
    dimension2d() : width(0), height(0) {}
    dimension2d(T w, T h) : width(w), height(h) {}

    // Explicit, so a conversion that may lose fractions has to be written out at the call.
    template <class U>
    explicit dimension2d(const dimension2d<U>& other)
        : width(convertScalar<T>(other.width)), height(convertScalar<T>(other.height))
    {
    }

    bool operator==(const dimension2d& other) const
    {
        return core::equals(width, other.width) && core::equals(height, other.height);
    }
    bool operator!=(const dimension2d& other) const { return !(*this == other); }

    dimension2d& set(T w, T h)
    {
        width = w;
        height = h;
        return *this;
    }

    dimension2d operator+(const dimension2d& other) const { return dimension2d(width + other.width, height + other.height); }
    dimension2d operator-(const dimension2d& other) const { return dimension2d(width - other.width, height - other.height); }
    dimension2d& operator+=(const dimension2d& other) { width += other.width; height += other.height; return *this; }
    dimension2d& operator-=(const dimension2d& other) { width -= other.width; height -= other.height; return *this; }
    dimension2d operator*(T scale) const { return dimension2d(width * scale, height * scale); }
    // With an integer T the quotient drops its fraction, 7 x 5 divided by 2 giving 3 x 2, and the
    // scale must not be zero.
    dimension2d operator/(T scale) const { return dimension2d(width / scale, height / scale); }

    // The product is formed in T, so with s32 sides it has to stay within 2147483647: 46340 x
    // 46340 still fits.
    T getArea() const { return width * height; }

    T width;
    T height;
};

using dimension2di = dimension2d<s32>;
using dimension2df = dimension2d<f32>;

} // namespace core
} // namespace kel
