/*
 * Converts bytes to base64 text and back, three bytes to four characters of six bits each.
 * Encoding indexes the alphabet string; decoding goes through a 256-entry table, built once on
 * first use, that also marks white space and foreign characters. The decoder collects values in
 * groups of four, handles a short last group separately, and then judges whatever follows the
 * point where it stopped.
 */
#include "core/base64.h"

namespace kel {
namespace core {
namespace {

constexpr char kAlphabet[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Position of a character of the alphabet (the caller has checked it belongs).
u32 sextet(u8 c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    return c == '+' ? 62 : 63;
}

bool isAsciiSpace(u8 c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The position of every byte in the alphabet, kSpace for white space, kNone for the others.
struct SextetTable {
    // Both markers lie above 63, the highest alphabet position, so they can't be mistaken for a
    // decoded value.
    static constexpr u8 kNone = 0xFF;
    static constexpr u8 kSpace = 0xFE;
    u8 value[256];
    SextetTable()
    {
        for (u32 c = 0; c < 256; ++c)
            value[c] = isAsciiSpace(static_cast<u8>(c)) ? kSpace : kNone;
        // The membership test has to come first, because sextet answers 63 for any character it
        // doesn't recognise.
        for (u32 c = 0; c < 256; ++c)
            if (isBase64Char(static_cast<u8>(c)))
                value[c] = static_cast<u8>(sextet(static_cast<u8>(c)));
    }
};

// Whether text[from, length) holds nothing but at most two "=" and white space.
bool onlyPaddingFrom(const char* text, std::size_t from, std::size_t length)
{
    int padding = 0;
    for (std::size_t i = from; i < length; ++i) {
        const u8 c = static_cast<u8>(text[i]);
        // A third "=" fails the count, drops to the white space test and is rejected there.
        if (c == '=' && ++padding <= 2)
            continue;
        if (!isAsciiSpace(c))
            return false;
    }
    return true;
}

} // namespace

bool isBase64Char(u8 c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::string base64Encode(const void* bytes, s32 count)
{
    std::string text;
    if (!bytes || count <= 0)
        return text;
    const u8* in = static_cast<const u8*>(bytes);
    const std::size_t n = static_cast<std::size_t>(count);
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((n + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const u32 group = (u32(in[i]) << 16) | (u32(in[i + 1]) << 8) | in[i + 2];
        text.push_back(kAlphabet[(group >> 18) & 0x3F]);
        text.push_back(kAlphabet[(group >> 12) & 0x3F]);
        text.push_back(kAlphabet[(group >> 6) & 0x3F]);
        text.push_back(kAlphabet[group & 0x3F]);
    }
    const std::size_t remaining = n - i;
    if (remaining) {
        // Missing bytes count as zero bits. The single byte 0x4D gives positions 19 and 16, so the
        // text is "TQ==".
        const u32 group = (u32(in[i]) << 16) | (remaining == 2 ? u32(in[i + 1]) << 8 : 0);
        text.push_back(kAlphabet[(group >> 18) & 0x3F]);
        text.push_back(kAlphabet[(group >> 12) & 0x3F]);
        text.push_back(remaining == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=');
        text.push_back('=');
    }
    return text;
}

std::string base64Decode(const char* text, std::size_t length, bool* whole)
{
    std::string bytes;
    // This answer stands only for a null text, which is whole when its length is 0; otherwise the
    // end of the function overwrites it.
    if (whole)
        *whole = text || length == 0;
    if (!text)
        return bytes;
    // Settings files run to megabytes: a table and a buffer written in place, not a
    // test chain and an append per byte.
    static const SextetTable table;
    // Room for every full group plus the two bytes a short one can add: 7 characters give 3 + 2.
    // The 2 also keeps the buffer non-empty for the address taken next.
    bytes.resize(length / 4 * 3 + 2);
    char* out = &bytes[0];
    u32 group[4] = {0, 0, 0, 0};
    int k = 0;
    std::size_t i = 0;
    for (; i < length; ++i) {
        const u8 value = table.value[static_cast<u8>(text[i])];
        if (value == SextetTable::kSpace)
            continue;
        // Leaves i on the stopping character, where the padding check later begins.
        if (value == SextetTable::kNone)
            break; // "=" is not in the alphabet either
        group[k++] = value;
        // "TWFu" holds 19, 22, 5 and 46, which become the bytes 77, 97 and 110, "Man".
        if (k == 4) {
            *out++ = static_cast<char>((group[0] << 2) + (group[1] >> 4));
            *out++ = static_cast<char>(((group[1] & 0x0F) << 4) + (group[2] >> 2));
            *out++ = static_cast<char>(((group[2] & 0x03) << 6) + group[3]);
            k = 0;
        }
    }
    // One leftover character carries only six bits and yields no byte; "TWE" leaves three and
    // yields two, "Ma".
    if (k > 1) {
        for (int j = k; j < 4; ++j)
            group[j] = 0;
        *out++ = static_cast<char>((group[0] << 2) + (group[1] >> 4));
        if (k == 3)
            *out++ = static_cast<char>(((group[1] & 0x0F) << 4) + (group[2] >> 2));
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    if (whole)
        *whole = k != 1 && onlyPaddingFrom(text, i, length);
    return bytes;
}

std::string base64Decode(const std::string& text, bool* whole)
{
    return base64Decode(text.data(), text.size(), whole);
}

} // namespace core
} // namespace kel
