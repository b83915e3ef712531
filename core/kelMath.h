#pragma once
// Small numeric helpers used throughout: min/max, clamping, rounding and
// tolerant comparison.
#include <cmath>
#include <limits>
#include "core/kelTypes.h"

namespace kel {
namespace core {

// Tolerance callers use for float comparisons.
const f32 ROUNDING_ERROR_f32 = 0.000001f;

template <class T>
inline T minOf(const T& a, const T& b)
{
    return a < b ? a : b;
}

template <class T>
inline T minOf(const T& a, const T& b, const T& c)
{
    return minOf(minOf(a, b), c);
}

template <class T>
inline T maxOf(const T& a, const T& b)
{
    return a < b ? b : a;
}

template <class T>
inline T maxOf(const T& a, const T& b, const T& c)
{
    return maxOf(maxOf(a, b), c);
}

// With low > high the result is high.
template <class T>
inline T clamp(const T& value, const T& low, const T& high)
{
    return minOf(maxOf(value, low), high);
}

template <class T>
inline T absoluteValue(const T& x)
{
    return x < T(0) ? -x : x;
}

inline bool equals(f32 a, f32 b, f32 tolerance = ROUNDING_ERROR_f32)
{
    return (a - tolerance <= b) && (b <= a + tolerance);
}

inline bool equals(f64 a, f64 b, f64 tolerance = ROUNDING_ERROR_f32)
{
    return (a - tolerance <= b) && (b <= a + tolerance);
}

inline bool equals(s32 a, s32 b, s32 tolerance = 0)
{
    return (a - tolerance <= b) && (b <= a + tolerance);
}

inline bool isZero(f32 a, f32 tolerance = ROUNDING_ERROR_f32)
{
    return std::fabs(a) <= tolerance;
}

// Float to an integer type without undefined behaviour: NaN gives 0, values
// beyond the type's range saturate to its ends, everything else truncates
// toward zero. Every conversion of a value that outside input can reach goes
// through here: a plain cast of an out-of-range float is undefined.
template <class Int>
inline Int saturatingCast(f64 x)
{
    static_assert(std::numeric_limits<Int>::is_integer, "saturatingCast converts to integers");
    // 2^digits, the first value past the top, is exact in a double for every width.
    constexpr f64 past = 2.0 * static_cast<f64>(static_cast<Int>(Int(1) << (std::numeric_limits<Int>::digits - 1)));
    if (x != x)
        return 0;
    if (x >= past)
        return std::numeric_limits<Int>::max();
    if (std::numeric_limits<Int>::is_signed ? x <= -past : x <= -1.0)
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(x);
}

inline s32 saturatingToS32(f64 x)
{
    return saturatingCast<s32>(x);
}

inline s32 roundToInt(f32 x)
{
    return saturatingToS32(std::floor(x + 0.5f));
}

inline s32 ceilToInt(f32 x)
{
    return saturatingToS32(std::ceil(x));
}

inline f32 reciprocalSquareRoot(f32 x)
{
    return 1.0f / std::sqrt(x);
}

} // namespace core
} // namespace kel
