#pragma once
// Base64 of RFC 4648 with the standard alphabet and "=" padding. Texts and
// byte strings are std::string: appending unit by unit stays linear.
#include <string>
#include "core/kelTypes.h"

namespace kel {
namespace core {

// Four characters per three bytes, padded with "="; no line breaks. A count of 0 or less gives "".
std::string base64Encode(const void* bytes, s32 count);

// Decodes up to the end, the first "=" or the first character outside the alphabet;
// the rest is ignored, so padding is optional. A trailing group of k characters gives k - 1 bytes.
std::string base64Decode(const char* text, std::size_t length);
std::string base64Decode(const std::string& text);

// An ASCII letter or digit, "+" or "/".
bool isBase64Char(u8 c);

} // namespace core
} // namespace kel
