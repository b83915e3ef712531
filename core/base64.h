#pragma once
// Base64 of RFC 4648 with the standard alphabet and "=" padding. Texts and
// byte strings are std::string: appending unit by unit stays linear.
#include <string>
#include "core/kelTypes.h"

namespace kel {
namespace core {

// Four characters per three bytes, padded with "="; no line breaks. A count of 0 or less gives "".
std::string base64Encode(const void* bytes, s32 count);

// Decodes up to the end, the first "=" or the first character outside the alphabet; the
// rest is ignored, so padding is optional. ASCII white space is skipped wherever it stands,
// so base64 wrapped into lines (as the base64 tool writes it) decodes whole. A trailing
// group of k characters gives k - 1 bytes. whole, when given, tells whether the text was
// base64 to its end: nothing but "=" padding and white space after the last group, and no
// lone character in it.
std::string base64Decode(const char* text, std::size_t length, bool* whole = nullptr);
std::string base64Decode(const std::string& text, bool* whole = nullptr);

// An ASCII letter or digit, "+" or "/".
bool isBase64Char(u8 c);

} // namespace core
} // namespace kel
