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

// Equal ignoring the case of the ASCII letters A-Z only.
bool attributeEqualsAsciiNoCase(const char* a, const char* b);
bool attributeEqualsAsciiNoCase(const wchar_t* a, const wchar_t* b);

} // namespace io
} // namespace kel
