#pragma once
// Fast parsers for decimal number text in the "C" locale. They never fail:
// they read what they accept and report where they stopped.
#include "core/kelTypes.h"

namespace kel {
namespace core {

// Unsigned decimal digits; past the 32-bit range the value continues in
// float. No sign, no white space. The end is the first unconsumed character
// (the start when there are no digits). A null text gives 0.
f32 strtoul10(const char* in, const char** out = nullptr);

// Optional "-" or "+", then decimal digits, saturating at 2147483647 (so the
// most negative result is -2147483647). A null text gives 0 and leaves *out.
s32 strtol10(const char* in, const char** out = nullptr);

// Optional "-", digits, optional "." and fraction digits, optional "e"/"E"
// with a signed exponent. "+" and white space are not accepted. The result is
// always finite: overflow gives +-FLT_MAX and a zero mantissa stays 0 whatever
// the exponent. Returns the position after the number (null for a null text).
const char* fastAtof(const char* in, f32& result);

f32 fastAtof(const char* in);

} // namespace core
} // namespace kel
