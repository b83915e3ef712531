/*
 * Reads integers out of attribute text and compares strings without regard to ASCII case, using
 * its own character tests, so the locale has no effect. Both comparison overloads share one
 * template.
 */
#include "core/attributeText.h"

#include <cmath>

namespace kel {
namespace io {

namespace {

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <typename T>
T foldAscii(T c)
{
    return (c >= T('A') && c <= T('Z')) ? T(c + 32) : c;
}

template <typename T>
bool equalsAsciiNoCase(const T* a, const T* b)
{
    // A null equals only another null, not an empty string.
    if (!a || !b)
        return a == b;
    for (;; ++a, ++b) {
        // Testing for a difference before the end makes the shorter string fail at its terminator,
        // so neither is read past it.
        if (foldAscii(*a) != foldAscii(*b))
            return false;
        if (*a == 0)
            return true;
    }
}

} // namespace

s32 attributeTextToInt(const char* text)
{
    if (!text)
        return 0;
    while (isCSpace(*text))
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        ++text;
    }
    // Accumulate the magnitude with room for one digit past the s32 range.
    s64 value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Once past the s32 range the value stops growing, while further digits are still
        // consumed: "99999999999" stays at 9999999999 and is clamped to 2147483647.
        if (value <= 2147483648LL)
            value = value * 10 + (*text - '0');
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return 2147483647;
    if (value < -2147483647LL - 1)
        return -2147483647 - 1;
    return static_cast<s32>(value);
}

bool attributeEqualsAsciiNoCase(const char* a, const char* b)
{
    return equalsAsciiNoCase(a, b);
}

bool attributeEqualsAsciiNoCase(const wchar_t* a, const wchar_t* b)
{
    return equalsAsciiNoCase(a, b);
}

} // namespace io
} // namespace kel
