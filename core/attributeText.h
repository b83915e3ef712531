#pragma once
// Number and text conversions shared by the attribute value classes. The
// integer conversions saturate instead of overflowing: values come from
// files and from what users type.
#include "core/kelTypes.h"
#include "core/kelString.h"

namespace kel {
namespace io {

// Like the C library's atoi (leading white space, optional sign, decimal
// digits), but clamped to the s32 range.
s32 attributeTextToInt(const char* text);

// Truncates toward zero, clamped to the s32 range; NaN gives 0.
s32 attributeFloatToInt(f32 value);

// "%0.6f" of the value widened to double.
core::string<char> attributeFloatText(f32 value);
core::string<wchar_t> attributeFloatTextW(f32 value);

// Decimal digits, "-" before negatives.
core::string<char> attributeIntText(s32 value);
core::string<wchar_t> attributeIntTextW(s32 value);

// Equal ignoring the case of the ASCII letters A-Z only.
bool attributeEqualsAsciiNoCase(const char* a, const char* b);
bool attributeEqualsAsciiNoCase(const wchar_t* a, const wchar_t* b);

} // namespace io
} // namespace kel
