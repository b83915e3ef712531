#include "core/attributeText.h"

#include <cmath>
#include <cstdio>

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
    if (!a || !b)
        return a == b;
    for (;; ++a, ++b) {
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

s32 attributeFloatToInt(f32 value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<s32>(value);
}

core::string<char> attributeFloatText(f32 value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%0.6f", static_cast<double>(value));
    return core::string<char>(buffer);
}

core::string<wchar_t> attributeFloatTextW(f32 value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%0.6f", static_cast<double>(value));
    return core::string<wchar_t>(buffer);
}

core::string<char> attributeIntText(s32 value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", static_cast<int>(value));
    return core::string<char>(buffer);
}

core::string<wchar_t> attributeIntTextW(s32 value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", static_cast<int>(value));
    return core::string<wchar_t>(buffer);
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
