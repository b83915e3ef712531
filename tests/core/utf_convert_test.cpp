/*
 * Checks the UTF-8, UTF-16 and UTF-32 converters on hand-picked input against literal results. The
 * run helpers hand the converter a source cursor and a target cursor, which it advances, and work
 * out from them how much was read and written. Each helper also keeps one guard unit behind the
 * room it offers. The tests therefore pin the exact stopping point on ill-formed, cut or oversized
 * input as well as the output.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/utfConvert.h"

using namespace kel;
using namespace kel::core;

namespace {

struct Outcome {
    EUTFResult result;
    std::size_t consumed;      // source units consumed
    std::vector<u32> written;  // target units written
};

Outcome run8to32(const std::vector<u8>& bytes, std::size_t room)
{
    // One unit more than the converter is told about. The fill value lies above U+10FFFF, so
    // converted text cannot equal it, and the extra unit keeps the buffer non-empty when room is
    // 0.
    std::vector<u32> out(room + 1, 0xDEADBEEF);
    const u8* s = bytes.data();
    u32* t = out.data();
    const EUTFResult r = convertUTF8toUTF32(s, bytes.data() + bytes.size(), t, out.data() + room, EUTF_LENIENT);
    EXPECT_EQ(out[room], 0xDEADBEEFu) << "wrote past the target end";
    // The call moved s and t, so their distance from the start gives the units consumed and
    // written.
    return {r, std::size_t(s - bytes.data()), std::vector<u32>(out.data(), t)};
}

Outcome run16to32(const std::vector<u16>& units, std::size_t room, int flags)
{
    std::vector<u32> out(room + 1, 0xDEADBEEF);
    const u16* s = units.data();
    u32* t = out.data();
    const EUTFResult r = convertUTF16toUTF32(s, units.data() + units.size(), t, out.data() + room, flags);
    EXPECT_EQ(out[room], 0xDEADBEEFu) << "wrote past the target end";
    return {r, std::size_t(s - units.data()), std::vector<u32>(out.data(), t)};
}

// Same three facts as Outcome, with the target unit type left open because UTF-32 is converted to
// both u16 and u8.
template <typename D>
struct Outcome32 {
    EUTFResult result;
    std::size_t consumed;
    std::vector<D> written;
};

Outcome32<u16> run32to16(const std::vector<u32>& units, std::size_t room, int flags)
{
    std::vector<u16> out(room + 1, 0xBEEF);
    const u32* s = units.data();
    u16* t = out.data();
    const EUTFResult r = convertUTF32toUTF16(s, units.data() + units.size(), t, out.data() + room, flags);
    EXPECT_EQ(out[room], 0xBEEF) << "wrote past the target end";
    return {r, std::size_t(s - units.data()), std::vector<u16>(out.data(), t)};
}

Outcome32<u8> run32to8(const std::vector<u32>& units, std::size_t room, int flags)
{
    std::vector<u8> out(room + 1, 0xAA);
    const u32* s = units.data();
    u8* t = out.data();
    const EUTFResult r = convertUTF32toUTF8(s, units.data() + units.size(), t, out.data() + room, flags);
    EXPECT_EQ(out[room], 0xAA) << "wrote past the target end";
    return {r, std::size_t(s - units.data()), std::vector<u8>(out.data(), t)};
}

} // namespace

TEST(UtfConvert, SupplementaryPlanesUseSurrogatePairs)
{
    const std::vector<u32> points = {0x41, 0x10000, 0x10FFFF, 0xFFFF};
    const auto to16 = run32to16(points, 8, EUTF_STRICT);
    EXPECT_EQ(to16.result, EUTF_OK);
    // 0x10000 is taken off before splitting: 0x10000 leaves 0, giving D800 DC00, and 0x10FFFF
    // leaves 0xFFFFF, ten set bits in each half, giving DBFF DFFF. 0xFFFF is the last value that
    // fits one unit.
    EXPECT_EQ(to16.written, (std::vector<u16>{0x41, 0xD800, 0xDC00, 0xDBFF, 0xDFFF, 0xFFFF}));
    const auto back = run16to32(to16.written, 8, EUTF_STRICT);
    EXPECT_EQ(back.result, EUTF_OK);
    EXPECT_EQ(back.written, points);
}

TEST(UtfConvert, Utf32WithoutLegalFormToUtf16)
{
    // Lenient: U+FFFD for surrogates and values past U+10FFFF.
    const auto lenient = run32to16({0x61, 0xD800, 0xDFFF, 0x110000, 0x62}, 8, EUTF_LENIENT);
    EXPECT_EQ(lenient.result, EUTF_OK);
    EXPECT_EQ(lenient.written, (std::vector<u16>{0x61, 0xFFFD, 0xFFFD, 0xFFFD, 0x62}));
    // Strict: a surrogate stops on itself; a value past U+10FFFF is skipped and reported.
    const auto surrogate = run32to16({0x61, 0xDC00, 0x62}, 8, EUTF_STRICT);
    EXPECT_EQ(surrogate.result, EUTF_SOURCE_ILLEGAL);
    EXPECT_EQ(surrogate.consumed, 1u);
    const auto tooLarge = run32to16({0x61, 0x110000, 0x62}, 8, EUTF_STRICT);
    EXPECT_EQ(tooLarge.result, EUTF_SOURCE_ILLEGAL);
    // All three units are consumed and 0x62 is still written, so here the error code does not mark
    // a stopping point as it does for the surrogate.
    EXPECT_EQ(tooLarge.consumed, 3u);
    EXPECT_EQ(tooLarge.written, (std::vector<u16>{0x61, 0x62}));
}

TEST(UtfConvert, Utf32WithoutLegalFormToUtf8)
{
    const auto lenient = run32to8({0x110000, 0xD800}, 8, EUTF_LENIENT);
    // Unlike the UTF-16 direction, a value past U+10FFFF is reported even in lenient mode,
    // although U+FFFD (EF BF BD) is written for it. The surrogate is encoded as an ordinary
    // three-byte value, ED A0 80.
    EXPECT_EQ(lenient.result, EUTF_SOURCE_ILLEGAL);
    EXPECT_EQ(lenient.consumed, 2u);
    EXPECT_EQ(lenient.written, (std::vector<u8>{0xEF, 0xBF, 0xBD, 0xED, 0xA0, 0x80}));
    const auto strict = run32to8({0x41, 0xD800}, 8, EUTF_STRICT);
    EXPECT_EQ(strict.result, EUTF_SOURCE_ILLEGAL);
    EXPECT_EQ(strict.consumed, 1u);
    EXPECT_EQ(strict.written, (std::vector<u8>{0x41}));
}

TEST(UtfConvert, Utf32ToUtf8Lengths)
{
    // The first and last code points around each change of length: one byte up to 0x7F, two up to
    // 0x7FF, three up to 0xFFFF, then four. That makes 1 + 2 + 2 + 3 + 3 + 4 + 4 = 19 bytes.
    const auto r = run32to8({0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}, 32, EUTF_STRICT);
    EXPECT_EQ(r.result, EUTF_OK);
    EXPECT_EQ(r.written, (std::vector<u8>{0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF, 0xF0,
                                          0x90, 0x80, 0x80, 0xF4, 0x8F, 0xBF, 0xBF}));
}

TEST(UtfConvert, TargetOneUnitShortWritesNothingOfTheCharacter)
{
    // 0x41 takes one of the two units and the pair needs two, so the cursor stays on 0x10000 and a
    // caller could go on from there with a new buffer.
    const auto pair = run32to16({0x41, 0x10000}, 2, EUTF_LENIENT);
    EXPECT_EQ(pair.result, EUTF_TARGET_EXHAUSTED);
    EXPECT_EQ(pair.consumed, 1u);
    EXPECT_EQ(pair.written, (std::vector<u16>{0x41}));

    // U+20AC needs three bytes and only two are left after 0x41.
    const auto bytes = run32to8({0x41, 0x20AC}, 3, EUTF_LENIENT);
    EXPECT_EQ(bytes.result, EUTF_TARGET_EXHAUSTED);
    EXPECT_EQ(bytes.consumed, 1u);
    EXPECT_EQ(bytes.written, (std::vector<u8>{0x41}));

    const auto from16 = run16to32({0x41, 0xD83D, 0xDE00}, 1, EUTF_LENIENT);
    EXPECT_EQ(from16.result, EUTF_TARGET_EXHAUSTED);
    EXPECT_EQ(from16.consumed, 1u);  // the whole pair stays unconverted

    const auto from8 = run8to32({0x41, 0xE2, 0x82, 0xAC}, 1);
    EXPECT_EQ(from8.result, EUTF_TARGET_EXHAUSTED);
    EXPECT_EQ(from8.consumed, 1u);
    EXPECT_EQ(from8.written, (std::vector<u32>{0x41}));

    // Without any room not even the first unit is consumed.
    const auto empty16 = run32to16({0x41}, 0, EUTF_LENIENT);
    EXPECT_EQ(empty16.result, EUTF_TARGET_EXHAUSTED);
    EXPECT_EQ(empty16.consumed, 0u);
}

TEST(UtfConvert, Utf16UnpairedSurrogates)
{
    // A high surrogate at the end: what came before is converted, the cursor stays on it.
    const auto atEnd = run16to32({0x41, 0x42, 0xD800}, 8, EUTF_LENIENT);
    EXPECT_EQ(atEnd.result, EUTF_SOURCE_EXHAUSTED);
    EXPECT_EQ(atEnd.consumed, 2u);
    EXPECT_EQ(atEnd.written, (std::vector<u32>{0x41, 0x42}));

    // Lenient mode copies a lone low surrogate, and a high one followed by an ordinary unit,
    // through as their own values. Only a high one at the end stops it, since its partner could
    // still follow.
    const auto lenient = run16to32({0xDC00, 0x41, 0xD800, 0x42}, 8, EUTF_LENIENT);
    EXPECT_EQ(lenient.result, EUTF_OK);
    EXPECT_EQ(lenient.written, (std::vector<u32>{0xDC00, 0x41, 0xD800, 0x42}));

    const auto strictLow = run16to32({0x41, 0xDC00}, 8, EUTF_STRICT);
    EXPECT_EQ(strictLow.result, EUTF_SOURCE_ILLEGAL);
    EXPECT_EQ(strictLow.consumed, 1u);
    const auto strictHigh = run16to32({0x41, 0xD800, 0x42}, 8, EUTF_STRICT);
    EXPECT_EQ(strictHigh.result, EUTF_SOURCE_ILLEGAL);
    EXPECT_EQ(strictHigh.consumed, 1u);
}

TEST(UtfConvert, IllFormedUtf8StopsOnTheLeadByte)
{
    struct Case {
        std::vector<u8> bytes;
        EUTFResult result;
        std::size_t consumed;
    };
    // The ill-formed and cut cases start with a plain 0x41, so consumed 1 means that the cursor
    // rests on the offending lead byte. Where 0x42 follows, skipping the bad sequence and going on
    // would raise the count.
    const Case cases[] = {
        {{0x41, 0xC0, 0x80, 0x42}, EUTF_SOURCE_ILLEGAL, 1},        // overlong NUL
        {{0x41, 0xE0, 0x80, 0x80, 0x42}, EUTF_SOURCE_ILLEGAL, 1},  // overlong three bytes
        {{0x41, 0xC1, 0xBF, 0x42}, EUTF_SOURCE_ILLEGAL, 1},
        {{0x41, 0xF5, 0x80, 0x80, 0x80, 0x42}, EUTF_SOURCE_ILLEGAL, 1},
        {{0x41, 0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x42}, EUTF_SOURCE_ILLEGAL, 1},
        {{0x41, 0x80, 0x42}, EUTF_SOURCE_ILLEGAL, 1},        // stray continuation byte
        {{0x41, 0xED, 0xA0, 0x80, 0x42}, EUTF_SOURCE_ILLEGAL, 1},  // encoded surrogate
        {{0x41, 0xF4, 0x90, 0x80, 0x80, 0x42}, EUTF_SOURCE_ILLEGAL, 1},  // past U+10FFFF
        {{0x41, 0xC3, 0x41, 0x42}, EUTF_SOURCE_ILLEGAL, 1},  // lead then no continuation
        {{0x41, 0xE2, 0x82}, EUTF_SOURCE_EXHAUSTED, 1},     // cut inside a sequence
        {{0x41, 0xC0}, EUTF_SOURCE_EXHAUSTED, 1},           // length test comes first
        {{0x41, 0xF8, 0x80, 0x80, 0x80}, EUTF_SOURCE_EXHAUSTED, 1},
        {{0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}, EUTF_OK, 6},
    };
    for (const Case& c : cases) {
        const Outcome o = run8to32(c.bytes, 16);
        EXPECT_EQ(o.result, c.result) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(o.consumed, c.consumed) << ::testing::PrintToString(c.bytes);
    }
    // C3 A9 gives (3 << 6) | 0x29 = 0xE9, and F0 9F 98 80 gives (0x1F << 12) | (0x18 << 6) =
    // 0x1F600.
    EXPECT_EQ(run8to32({0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}, 4).written, (std::vector<u32>{0xE9, 0x1F600}));
}

TEST(UtfConvert, IsLegalUtf8FollowsTheWellFormedTable)
{
    struct Case {
        std::vector<u8> bytes;
        bool legal;
    };
    // Neighbours on both sides of each limit: E0 A0 80 is U+0800 while E0 9F BF would be an
    // overlong U+07FF, and F4 8F BF BF is U+10FFFF while F4 90 80 80 would be U+110000. The last
    // case is a legal pair with one byte too many, so the length has to match the single character
    // exactly.
    const Case cases[] = {
        {{0x00}, true},  {{0x7F}, true},  {{0x80}, false}, {{0xC2, 0x80}, true}, {{0xC1, 0xBF}, false},
        {{0xDF, 0xBF}, true}, {{0xE0, 0xA0, 0x80}, true}, {{0xE0, 0x9F, 0xBF}, false},
        {{0xED, 0x9F, 0xBF}, true}, {{0xED, 0xA0, 0x80}, false}, {{0xEE, 0x80, 0x80}, true},
        {{0xF0, 0x90, 0x80, 0x80}, true}, {{0xF0, 0x8F, 0xBF, 0xBF}, false}, {{0xF3, 0xBF, 0xBF, 0xBF}, true},
        {{0xF4, 0x8F, 0xBF, 0xBF}, true}, {{0xF4, 0x90, 0x80, 0x80}, false}, {{0xF5, 0x80, 0x80, 0x80}, false},
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, false}, {{0xE1, 0x80, 0xC0}, false}, {{0xC3, 0xA9, 0x80}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isLegalUTF8(c.bytes.data(), static_cast<s32>(c.bytes.size())), c.legal)
            << ::testing::PrintToString(c.bytes);
}

TEST(UtfConvert, WideOverloadsMatchTheUnsignedOnes)
{
    // Three characters and a terminator. The end text + 3 leaves the terminator out and relies on
    // a 32-bit wchar_t, where U+1F600 is one element.
    const wchar_t text[] = L"a\x20AC\x1F600";
    const wchar_t* s = text;
    char bytes[16];
    char* t = bytes;
    EXPECT_EQ(convertUTF32toUTF8(s, text + 3, t, bytes + sizeof(bytes), EUTF_LENIENT), EUTF_OK);
    EXPECT_EQ(std::string(bytes, t), "a\xE2\x82\xAC\xF0\x9F\x98\x80");
    const char* b = bytes;
    // The first call left t behind the last byte written, 1 + 3 + 4 = 8 bytes in, and that is the
    // source end for the way back.
    const char* bytesEnd = t;
    wchar_t back[8];
    wchar_t* w = back;
    EXPECT_EQ(convertUTF8toUTF32(b, bytesEnd, w, back + 8, EUTF_LENIENT), EUTF_OK);
    EXPECT_EQ(std::wstring(back, w), std::wstring(text));
}
