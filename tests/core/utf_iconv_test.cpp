// Differential test of the converters against the C library's iconv:
// well-formed text must give exactly iconv's result; ill-formed input must stop
// where iconv stops, with our own result codes.
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <random>
#include <string>
#include <vector>
#include "core/utfConvert.h"

using namespace kel;
using namespace kel::core;

namespace {

// Counts are in bytes whatever the encoding, so callers scale their own unit counts by 2 or 4
// before comparing.
struct IconvOutcome {
    int error = 0;             // 0, EILSEQ or EINVAL
    std::size_t consumed = 0;  // input bytes consumed
    std::string output;
};

// Converts the whole input in one call. On ill-formed or cut input the outcome holds what was
// converted before the stop.
IconvOutcome iconvConvert(const char* to, const char* from, const std::string& input)
{
    IconvOutcome o;
    iconv_t cd = iconv_open(to, from);
    // iconv_open reports failure with the value -1 cast to its handle type, not with null.
    // ADD_FAILURE does not leave the function, so an empty outcome is returned.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv cannot convert " << from << " to " << to;
        return o;
    }
    // The largest growth is one UTF-8 byte becoming a four-byte UTF-32 unit, so the output cannot
    // run out of room and E2BIG does not arise.
    std::vector<char> out(input.size() * 4 + 16);
    // iconv takes a non-const pointer, though it only reads the input through it.
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        o.error = errno;
    // iconv has lowered inLeft by what it converted, so after an error this is the offset of the
    // sequence it stopped on.
    o.consumed = input.size() - inLeft;
    o.output.assign(out.data(), outPtr);
    iconv_close(cd);
    return o;
}

// Shifting the bytes out lowest first gives the LE encodings named to iconv on any host: the u16
// 0x20AC becomes AC 20.
template <typename U>
std::string bytesOf(const std::vector<U>& units)
{
    std::string bytes;
    for (U u : units)
        for (std::size_t i = 0; i < sizeof(U); ++i)  // little-endian
            bytes.push_back(static_cast<char>((static_cast<u32>(u) >> (8 * i)) & 0xFF));
    return bytes;
}

// Returns the code points written before the converter stopped, with its result code and the bytes
// consumed.
std::vector<u32> ours8to32(const std::string& bytes, EUTFResult* result, std::size_t* consumed)
{
    // A byte yields at most one code point, so the target cannot be exhausted; the extra unit
    // keeps the buffer non-empty for empty input.
    std::vector<u32> out(bytes.size() + 1);
    const u8* begin = reinterpret_cast<const u8*>(bytes.data());
    const u8* s = begin;
    u32* t = out.data();
    *result = convertUTF8toUTF32(s, begin + bytes.size(), t, out.data() + out.size(), EUTF_LENIENT);
    *consumed = std::size_t(s - begin);
    out.resize(std::size_t(t - out.data()));
    return out;
}

std::vector<u32> ours16to32(const std::vector<u16>& units, int flags, EUTFResult* result, std::size_t* consumed)
{
    std::vector<u32> out(units.size() + 1);
    const u16* s = units.data();
    u32* t = out.data();
    *result = convertUTF16toUTF32(s, units.data() + units.size(), t, out.data() + out.size(), flags);
    *consumed = std::size_t(s - units.data());
    out.resize(std::size_t(t - out.data()));
    return out;
}

std::vector<u8> ours32to8(const std::vector<u32>& units, int flags, EUTFResult* result, std::size_t* consumed)
{
    // Four bytes is the longest encoding of a code point, so room never decides the result.
    std::vector<u8> out(units.size() * 4 + 1);
    const u32* s = units.data();
    u8* t = out.data();
    *result = convertUTF32toUTF8(s, units.data() + units.size(), t, out.data() + out.size(), flags);
    *consumed = std::size_t(s - units.data());
    out.resize(std::size_t(t - out.data()));
    return out;
}

std::vector<u16> ours32to16(const std::vector<u32>& units, int flags, EUTFResult* result, std::size_t* consumed)
{
    // A code point takes at most two units, a surrogate pair.
    std::vector<u16> out(units.size() * 2 + 1);
    const u32* s = units.data();
    u16* t = out.data();
    *result = convertUTF32toUTF16(s, units.data() + units.size(), t, out.data() + out.size(), flags);
    *consumed = std::size_t(s - units.data());
    out.resize(std::size_t(t - out.data()));
    return out;
}

// Code points from every encoding length, and the edges of each range.
u32 randomCodePoint(std::mt19937& rng)
{
    static const u32 edges[] = {0x0,    0x7F,   0x80,   0x7FF,  0x800,   0xD7FF,  0xE000,
                                0xFFFD, 0xFFFF, 0x10000, 0xFFFFF, 0x100000, 0x10FFFF};
    // Choosing the range first gives short encodings a fair share; a uniform draw over all code
    // points would be almost entirely four-byte ones.
    switch (rng() % 5) {
    case 0: return edges[rng() % (sizeof(edges) / sizeof(edges[0]))];
    case 1: return 0x20 + rng() % 0x60;
    case 2: return 0x80 + rng() % 0x780;
    case 3: {
        // Covers 0x800 to 0xFFFF. Surrogates are moved down by 0x800, so 0xD800 becomes 0xD000 and
        // 0xDFFF becomes 0xD7FF, which keeps every result a legal code point.
        u32 c = 0x800 + rng() % 0xF800;
        return (c >= 0xD800 && c <= 0xDFFF) ? c - 0x800 : c;
    }
    default: return 0x10000 + rng() % 0x100000;
    }
}

std::vector<u32> randomText(std::mt19937& rng)
{
    // Up to 23 code points; a length of 0 is possible, so empty text is tested too.
    std::vector<u32> text(rng() % 24);
    for (u32& c : text)
        c = randomCodePoint(rng);
    return text;
}

} // namespace

TEST(UtfIconv, WellFormedTextAgreesExactly)
{
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 rng(20261214);
    for (int round = 0; round < 3000; ++round) {
        const std::vector<u32> text = randomText(rng);
        const std::string utf32 = bytesOf(text);
        const IconvOutcome utf8 = iconvConvert("UTF-8", "UTF-32LE", utf32);
        const IconvOutcome utf16 = iconvConvert("UTF-16LE", "UTF-32LE", utf32);
        ASSERT_EQ(utf8.error, 0);
        ASSERT_EQ(utf16.error, 0);

        EUTFResult result;
        std::size_t consumed;
        // The flags only matter for ill-formed input, so both settings must give iconv's bytes
        // here.
        for (int flags : {int(EUTF_STRICT), int(EUTF_LENIENT)}) {
            const std::vector<u8> our8 = ours32to8(text, flags, &result, &consumed);
            EXPECT_EQ(result, EUTF_OK);
            EXPECT_EQ(std::string(our8.begin(), our8.end()), utf8.output) << ::testing::PrintToString(text);
            const std::vector<u16> our16 = ours32to16(text, flags, &result, &consumed);
            EXPECT_EQ(result, EUTF_OK);
            EXPECT_EQ(bytesOf(our16), utf16.output) << ::testing::PrintToString(text);

            // Two bytes make one unit. The copy takes iconv's little-endian bytes as they lie in
            // memory, so it needs a little-endian host; it is left out for empty text, where
            // data() may be null.
            std::vector<u16> units(utf16.output.size() / 2);
            if (!units.empty())
                std::memcpy(units.data(), utf16.output.data(), utf16.output.size());
            EXPECT_EQ(ours16to32(units, flags, &result, &consumed), text);
            EXPECT_EQ(result, EUTF_OK);
        }
        EXPECT_EQ(ours8to32(utf8.output, &result, &consumed), text);
        EXPECT_EQ(result, EUTF_OK);
    }
}

TEST(UtfIconv, IllFormedUtf8StopsWhereIconvStops)
{
    std::mt19937 rng(4648);
    // Bytes at the limits of the UTF-8 table: the continuation range, the leads that change the
    // rules for the second byte, and leads that are never legal.
    const u8 tricky[] = {0x80, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF8, 0xFC, 0xFF};
    int illFormed = 0;
    for (int round = 0; round < 20000; ++round) {
        // Well-formed pieces, stray bytes and cut sequences.
        std::string bytes;
        const int pieces = 1 + rng() % 8;
        for (int p = 0; p < pieces; ++p) {
            const std::vector<u32> one = {randomCodePoint(rng)};
            EUTFResult r;
            std::size_t c;
            const std::vector<u8> enc = ours32to8(one, EUTF_STRICT, &r, &c);
            // Draws one byte from low to high, both included; it also serves for lead bytes such
            // as C0 and C1.
            const auto cont = [&rng](u32 low, u32 high) { return static_cast<char>(low + rng() % (high - low + 1)); };
            switch (rng() % 6) {
            case 0: bytes.push_back(static_cast<char>(tricky[rng() % sizeof(tricky)])); break;
            // Keeps between one byte and the whole sequence, so the piece may be cut anywhere or
            // be complete.
            case 1: bytes.append(enc.begin(), enc.begin() + 1 + rng() % enc.size()); break;
            case 2: {
                // Complete sequences just outside the well-formed table: surrogates, overlong forms,
                // values past U+10FFFF.
                switch (rng() % 5) {
                // The elements of a braced list are evaluated left to right, so the random draws
                // keep a fixed order.
                case 0: bytes += {'\xED', cont(0xA0, 0xBF), cont(0x80, 0xBF)}; break;
                case 1: bytes += {cont(0xC0, 0xC1), cont(0x80, 0xBF)}; break;
                case 2: bytes += {'\xE0', cont(0x80, 0x9F), cont(0x80, 0xBF)}; break;
                case 3: bytes += {'\xF0', cont(0x80, 0x8F), cont(0x80, 0xBF), cont(0x80, 0xBF)}; break;
                default: bytes += {'\xF4', cont(0x90, 0xBF), cont(0x80, 0xBF), cont(0x80, 0xBF)}; break;
                }
                break;
            }
            case 3: bytes.push_back(static_cast<char>(rng() & 0xFF)); break;
            default: bytes.append(enc.begin(), enc.end()); break;
            }
        }
        const IconvOutcome expected = iconvConvert("UTF-32LE", "UTF-8", bytes);
        EUTFResult result;
        std::size_t consumed;
        const std::vector<u32> ours = ours8to32(bytes, &result, &consumed);
        const std::string shown = ::testing::PrintToString(std::vector<u8>(bytes.begin(), bytes.end()));
        // Fatal, like the check after it, because consumed serves as an index into bytes further
        // down.
        ASSERT_EQ(bytesOf(ours), expected.output) << shown;
        ASSERT_EQ(consumed, expected.consumed) << shown;
        if (expected.error == 0) {
            EXPECT_EQ(result, EUTF_OK) << shown;
            continue;
        }
        ++illFormed;
        // Our length test comes first: a sequence reaching the end is "exhausted" even when ill-formed.
        const u8 lead = static_cast<u8>(bytes[consumed]);
        // With 41 C0 the cursor stops at 1 and the lead C0 asks for one more byte: 1 + 1 >= 2, so
        // we report exhausted where iconv reports EILSEQ.
        const bool reachesEnd = consumed + utf8TrailingBytes(lead) >= bytes.size();
        // EINVAL is iconv's code for input that ends inside a sequence that was valid so far.
        if (expected.error == EINVAL)
            EXPECT_EQ(result, EUTF_SOURCE_EXHAUSTED) << shown;
        else
            EXPECT_EQ(result, reachesEnd ? EUTF_SOURCE_EXHAUSTED : EUTF_SOURCE_ILLEGAL) << shown;
    }
    // Guards the test itself: if the generator produced hardly any ill-formed input, the
    // comparisons above would prove little.
    EXPECT_GT(illFormed, 1000);
}

TEST(UtfIconv, UnpairedUtf16SurrogatesStopStrictWhereIconvStops)
{
    std::mt19937 rng(16);
    for (int round = 0; round < 5000; ++round) {
        // At least one unit, which units.back() below depends on.
        std::vector<u16> units(1 + rng() % 12);
        for (u16& u : units) {
            switch (rng() % 3) {
            // High and low surrogates alike, so some neighbours form valid pairs and others stay
            // unpaired.
            case 0: u = static_cast<u16>(0xD800 + rng() % 0x800); break;
            case 1: u = static_cast<u16>(0x20 + rng() % 0x60); break;
            default: u = static_cast<u16>(0xE000 + rng() % 0x2000); break;
            }
        }
        const IconvOutcome expected = iconvConvert("UTF-32LE", "UTF-16LE", bytesOf(units));
        EUTFResult result;
        std::size_t consumed;
        const std::vector<u32> strict = ours16to32(units, EUTF_STRICT, &result, &consumed);
        const std::string shown = ::testing::PrintToString(units);
        ASSERT_EQ(bytesOf(strict), expected.output) << shown;
        // One UTF-16 unit is two of iconv's bytes.
        ASSERT_EQ(consumed * 2, expected.consumed) << shown;
        const EUTFResult want = expected.error == 0        ? EUTF_OK
                                : expected.error == EINVAL ? EUTF_SOURCE_EXHAUSTED
                                                           : EUTF_SOURCE_ILLEGAL;
        EXPECT_EQ(result, want) << shown;

        // Lenient keeps every unpaired surrogate; only a high one at the very end stops it.
        const std::vector<u32> lenient = ours16to32(units, EUTF_LENIENT, &result, &consumed);
        // A high surrogate in the last place can have no partner, whatever comes before it.
        const bool highAtEnd = units.back() >= 0xD800 && units.back() <= 0xDBFF;
        EXPECT_EQ(result, highAtEnd ? EUTF_SOURCE_EXHAUSTED : EUTF_OK) << shown;
        // Strict may stop at an earlier surrogate that lenient passes, so it never has more
        // output.
        EXPECT_GE(lenient.size(), strict.size());
    }
}

TEST(UtfIconv, Utf32WithoutLegalFormStopsStrictWhereIconvStops)
{
    std::mt19937 rng(32);
    for (int round = 0; round < 3000; ++round) {
        std::vector<u32> text = randomText(rng);
        // The test for empty text avoids a remainder by zero.
        const std::size_t at = text.empty() ? 0 : rng() % text.size();
        // Exactly one surrogate goes into otherwise legal text, so iconv must report EILSEQ in
        // every round and its offset is that of the inserted unit.
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), 0xD800 + rng() % 0x800);
        const IconvOutcome expected = iconvConvert("UTF-8", "UTF-32LE", bytesOf(text));
        ASSERT_EQ(expected.error, EILSEQ);
        EUTFResult result;
        std::size_t consumed;
        const std::vector<u8> ours = ours32to8(text, EUTF_STRICT, &result, &consumed);
        EXPECT_EQ(result, EUTF_SOURCE_ILLEGAL);
        EXPECT_EQ(consumed * 4, expected.consumed);
        EXPECT_EQ(std::string(ours.begin(), ours.end()), expected.output);
    }
}
