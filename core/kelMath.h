#pragma once
// Small numeric helpers used throughout: min/max, clamping, rounding and
// tolerant comparison.
#include <cmath>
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

// Float to int without undefined behaviour: NaN gives 0, values beyond the
// int range saturate, everything else truncates toward zero.
inline s32 saturatingToS32(f64 x)
{
    if (x != x)
        return 0;
    if (x >= 2147483647.0)
        return 2147483647;
    if (x <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<s32>(x);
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
