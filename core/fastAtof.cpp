/*
 * Number text is read here from left to right, each step passing on the position where it stopped.
 * fastAtof takes the sign itself, gets the whole and fraction digits from strtoul10 and the
 * exponent from strtol10, then joins them in float arithmetic. No state is kept between calls.
 */
#include "core/fastAtof.h"

#include <cfloat>
#include <cmath>

namespace kel {
namespace core {

namespace {

// 10^-n as the nearest float, for n fraction digits.
const f32 kFractionScale[16] = {0.0f,    0.1f,    0.01f,    0.001f,    0.0001f,    1e-5f,    1e-6f,    1e-7f,
                                1e-8f,   1e-9f,   1e-10f,   1e-11f,    1e-12f,     1e-13f,   1e-14f,   1e-15f};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

f32 clampToFinite(f32 value)
{
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return value;
}

// Beyond the table, the fraction is summed digit by digit in double so that
// neither the scale nor the digits overflow.
f32 longFraction(const char* digits, u32 count)
{
    f64 fraction = 0.0;
    f64 scale = 0.1;
    for (u32 i = 0; i < count; ++i) {
        fraction += (digits[i] - '0') * scale;
        scale *= 0.1;
    }
    return static_cast<f32>(fraction);
}

} // namespace

// Works in u32 while one more digit is sure to fit: 429496718 * 10 + 9 is 4294967189, still below
// 2^32. From 429496719 on, further digits are added in float, which trades exactness for range.
f32 strtoul10(const char* in, const char** out)
{
    if (!in) {
        if (out)
            *out = in;
        return 0.0f;
    }
    u32 value = 0;
    while (isDigit(*in) && value <= 429496718u) {
        value = value * 10 + static_cast<u32>(*in - '0');
        ++in;
    }
    f32 result = static_cast<f32>(value);
    while (isDigit(*in)) {
        result = result * 10.0f + static_cast<f32>(*in - '0');
        ++in;
        if (result > FLT_MAX)
            break;
    }
    if (out)
        *out = in;
    return result;
}

s32 strtol10(const char* in, const char** out)
{
    if (!in)
        return 0;
    bool negative = false;
    if (*in == '-') {
        negative = true;
        ++in;
    } else if (*in == '+') {
        ++in;
    }
    // The value is at most 2147483647 before a digit is added, so the s64 cannot overflow before
    // the check below saturates it.
    s64 value = 0;
    while (isDigit(*in)) {
        value = value * 10 + (*in - '0');
        ++in;
        if (value > 2147483647) {
            value = 2147483647;
            break;
        }
    }
    if (out)
        *out = in;
    return static_cast<s32>(negative ? -value : value);
}

const char* fastAtof(const char* in, f32& result)
{
    result = 0.0f;
    if (!in)
        return nullptr;
    bool negative = false;
    if (*in == '-') {
        negative = true;
        ++in;
    }
    f32 value = strtoul10(in, &in);
    if (*in == '.') {
        const char* fractionStart = ++in;
        const f32 fraction = strtoul10(in, &in);
        // The digit count sets the scale, leading zeros included: "3.05" gives fraction 5 and n 2,
        // hence 5 * 0.01 + 3. For "3." n is 0 and nothing is added.
        const u32 n = static_cast<u32>(in - fractionStart);
        if (n < 16)
            value = kFractionScale[n] * fraction + value;
        else
            value = longFraction(fractionStart, n) + value;
    }
    // A letter with no digits after it is consumed too and counts as exponent 0, which multiplies
    // by 1.
    if (*in == 'e' || *in == 'E') {
        ++in;
        const s32 exponent = strtol10(in, &in);
        // 0 * 10^40 would be 0 * inf: a zero mantissa stays zero.
        if (value != 0.0f)
            value = clampToFinite(value) * std::pow(10.0f, static_cast<f32>(exponent));
    }
    // "1e40" makes the power infinite in float, so the bound is applied once more after the
    // multiplication.
    value = clampToFinite(value);
    result = negative ? -value : value;
    return in;
}

f32 fastAtof(const char* in)
{
    f32 value;
    fastAtof(in, value);
    return value;
}

} // namespace core
} // namespace kel
