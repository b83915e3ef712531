/*
 * Converts text between UTF-8, UTF-16 and UTF-32, with wchar_t taken as a UTF-32 unit. The public
 * overloads only pick element types for four templates, which work on local copies of the source
 * and target pointers and store them back on the way out. A caller therefore sees how far a
 * conversion came, and on a stop the source points at the start of the sequence that was not
 * converted. Zero flags mean strict handling of surrogates, other values lenient handling. No
 * terminator is added.
 */
#include "core/utfConvert.h"

namespace kel {
namespace core {
namespace {

constexpr u32 kReplacement = 0xFFFD;
constexpr u32 kHighFirst = 0xD800, kHighLast = 0xDBFF;
constexpr u32 kLowFirst = 0xDC00, kLowLast = 0xDFFF;
constexpr u32 kLargest = 0x10FFFF;
constexpr u32 kPlaneBase = 0x10000;
// Each surrogate carries 10 bits of the value left after kPlaneBase is subtracted.
constexpr int kHalfShift = 10;
constexpr u32 kHalfMask = 0x3FF;

// The marker bits of a sequence of n continuation bytes, summed at their byte places.
constexpr u32 kSequenceOffset[4] = {0, 0x3080, 0xE2080, 0x3C82080};
// Indexed by the total sequence length, 1 to 4, whereas kSequenceOffset is indexed by the number
// of continuation bytes.
constexpr u8 kFirstByteMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};

// One range test is enough because the low surrogates start right after the high ones.
bool isSurrogate(u32 c) { return c >= kHighFirst && c <= kLowLast; }
bool isHigh(u32 c) { return c >= kHighFirst && c <= kHighLast; }
bool isLow(u32 c) { return c >= kLowFirst && c <= kLowLast; }

u32 unitValue(u32 c) { return c; }
// A negative wchar_t turns into a huge u32 and is then handled as a value above kLargest.
u32 unitValue(wchar_t c) { return static_cast<u32>(c); }
u8 byteValue(u8 c) { return c; }
// char may be signed; without the cast a byte such as 0xE2 could become negative and spoil the
// comparisons and sums.
u8 byteValue(char c) { return static_cast<u8>(c); }

template <typename S, typename D>
EUTFResult utf32to16(const S*& source, const S* sourceEnd, D*& target, D* targetEnd, int flags)
{
    EUTFResult result = EUTF_OK;
    const S* s = source;
    D* t = target;
    while (s < sourceEnd) {
        if (t >= targetEnd) {
            result = EUTF_TARGET_EXHAUSTED;
            break;
        }
        const u32 c = unitValue(*s++);
        if (c <= 0xFFFF) {
            if (isSurrogate(c)) {
                if (!flags) {
                    // Stepping back leaves the source on the offending value.
                    --s;
                    result = EUTF_SOURCE_ILLEGAL;
                    break;
                }
                *t++ = static_cast<D>(kReplacement);
            } else {
                *t++ = static_cast<D>(c);
            }
        } else if (c > kLargest) {
            // Strict skips the value and carries on; the result remembers it.
            if (!flags)
                result = EUTF_SOURCE_ILLEGAL;
            else
                *t++ = static_cast<D>(kReplacement);
        } else {
            // A pair is written whole or not at all; with one unit of room left the source steps
            // back, so a later call can repeat the value.
            if (targetEnd - t < 2) {
                --s;
                result = EUTF_TARGET_EXHAUSTED;
                break;
            }
            // For 0x1F600, v is 0xF600: its upper bits 0x3D give 0xD83D and its lower bits 0x200
            // give 0xDE00.
            const u32 v = c - kPlaneBase;
            *t++ = static_cast<D>(kHighFirst + (v >> kHalfShift));
            *t++ = static_cast<D>(kLowFirst + (v & kHalfMask));
        }
    }
    source = s;
    target = t;
    return result;
}

template <typename D>
EUTFResult utf16to32(const u16*& source, const u16* sourceEnd, D*& target, D* targetEnd, int flags)
{
    EUTFResult result = EUTF_OK;
    const u16* s = source;
    D* t = target;
    while (s < sourceEnd) {
        const u16* start = s;
        u32 c = *s++;
        if (isHigh(c)) {
            // A high surrogate at the very end may be half of a pair still to come, so it stays
            // unread whatever the flags say.
            if (s >= sourceEnd) {
                s = start;
                result = EUTF_SOURCE_EXHAUSTED;
                break;
            }
            const u32 d = *s;
            if (isLow(d)) {
                // 0xD83D and 0xDE00 give (0x3D << 10) + 0x200 + 0x10000 = 0x1F600. The low half is
                // consumed only here; in lenient mode an unpaired high surrogate is copied as it
                // is and the next unit is read afresh.
                c = ((c - kHighFirst) << kHalfShift) + (d - kLowFirst) + kPlaneBase;
                ++s;
            } else if (!flags) {
                s = start;
                result = EUTF_SOURCE_ILLEGAL;
                break;
            }
        } else if (isLow(c) && !flags) {
            s = start;
            result = EUTF_SOURCE_ILLEGAL;
            break;
        }
        if (t >= targetEnd) {
            // start, not s - 1, because a pair has consumed two units by now.
            s = start;
            result = EUTF_TARGET_EXHAUSTED;
            break;
        }
        *t++ = static_cast<D>(c);
    }
    source = s;
    target = t;
    return result;
}

template <typename S, typename D>
EUTFResult utf32to8(const S*& source, const S* sourceEnd, D*& target, D* targetEnd, int flags)
{
    EUTFResult result = EUTF_OK;
    const S* s = source;
    D* t = target;
    while (s < sourceEnd) {
        u32 c = unitValue(*s++);
        // With lenient flags a surrogate passes on and is written as three bytes.
        if (!flags && isSurrogate(c)) {
            --s;
            result = EUTF_SOURCE_ILLEGAL;
            break;
        }
        int length;
        if (c < 0x80)
            length = 1;
        else if (c < 0x800)
            length = 2;
        else if (c < 0x10000)
            length = 3;
        else if (c <= kLargest)
            length = 4;
        else {
            // A value above kLargest is written as the replacement character whatever the flags,
            // and the loop goes on.
            c = kReplacement;
            length = 3;
            result = EUTF_SOURCE_ILLEGAL;
        }
        // Room for the whole sequence is checked before any byte is written, so the target does
        // not end in a partial character.
        if (targetEnd - t < length) {
            --s;
            result = EUTF_TARGET_EXHAUSTED;
            break;
        }
        // Last byte first: each continuation byte takes the low 6 bits.
        for (int i = length - 1; i > 0; --i) {
            // For 0x20AC with length 3, this writes 0xAC and then 0x82; the remaining 2 joins the
            // mark 0xE0 to give the first byte 0xE2.
            t[i] = static_cast<D>(0x80 | (c & 0x3F));
            c >>= 6;
        }
        t[0] = static_cast<D>(c | kFirstByteMark[length]);
        t += length;
    }
    source = s;
    target = t;
    return result;
}

template <typename S, typename D>
EUTFResult utf8to32(const S*& source, const S* sourceEnd, D*& target, D* targetEnd)
{
    EUTFResult result = EUTF_OK;
    const S* s = source;
    D* t = target;
    while (s < sourceEnd) {
        const u32 n = utf8TrailingBytes(byteValue(*s));
        // The length test comes first: a lead byte whose sequence reaches the end is "exhausted".
        if (static_cast<long long>(n) >= sourceEnd - s) {
            result = EUTF_SOURCE_EXHAUSTED;
            break;
        }
        // This must precede the decoding: utf8TrailingBytes can return 4 or 5, but the legality
        // test refuses lengths above 4, so n stays within kSequenceOffset.
        if (!isLegalUTF8(reinterpret_cast<const u8*>(s), static_cast<s32>(n + 1))) {
            result = EUTF_SOURCE_ILLEGAL;
            break;
        }
        u32 c = byteValue(s[0]);
        for (u32 i = 1; i <= n; ++i)
            c = (c << 6) + byteValue(s[i]);
        // The loop adds the bytes with their marker bits, which come off in one step: E2 82 AC
        // sums to 0xE412C, and minus 0xE2080 that is 0x20AC.
        c -= kSequenceOffset[n];
        if (t >= targetEnd) {
            result = EUTF_TARGET_EXHAUSTED;
            break;
        }
        // The source moves only after the target check, so a full target leaves the character
        // unread.
        s += n + 1;
        *t++ = static_cast<D>(c);
    }
    source = s;
    target = t;
    return result;
}

} // namespace

// Looks at the lead alone and does not judge it: a stray continuation byte such as 0x80 gives 0,
// and 0xFF gives 5. isLegalUTF8 refuses both.
u32 utf8TrailingBytes(u8 lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// length must be exactly what the lead calls for, and that many bytes must be readable.
bool isLegalUTF8(const u8* lead, s32 length)
{
    if (!lead || length < 1 || length > 4)
        return false;
    const u8 first = lead[0];
    s32 expected;
    if (first < 0x80)
        expected = 1;
    else if (first >= 0xC2 && first <= 0xDF)
        expected = 2;
    else if (first >= 0xE0 && first <= 0xEF)
        expected = 3;
    else if (first >= 0xF0 && first <= 0xF4)
        expected = 4;
    else
        return false;
    if (length != expected)
        return false;
    if (length == 1)
        return true;
    // The second byte's range depends on the lead; it excludes overlong forms,
    // surrogates and values above U+10FFFF.
    u8 low = 0x80, high = 0xBF;
    // The limits fall on the edges of the ranges: E0 A0 80 is U+0800, ED 9F BF is U+D7FF, F0 90 80
    // 80 is U+10000 and F4 8F BF BF is U+10FFFF.
    switch (first) {
    case 0xE0: low = 0xA0; break;
    case 0xED: high = 0x9F; break;
    case 0xF0: low = 0x90; break;
    case 0xF4: high = 0x8F; break;
    default: break;
    }
    if (lead[1] < low || lead[1] > high)
        return false;
    for (s32 i = 2; i < length; ++i)
        if (lead[i] < 0x80 || lead[i] > 0xBF)
            return false;
    return true;
}

EUTFResult convertUTF32toUTF16(const u32*& source, const u32* sourceEnd, u16*& target, u16* targetEnd, int flags)
{
    return utf32to16(source, sourceEnd, target, targetEnd, flags);
}

EUTFResult convertUTF32toUTF16(const wchar_t*& source, const wchar_t* sourceEnd, u16*& target, u16* targetEnd,
                               int flags)
{
    return utf32to16(source, sourceEnd, target, targetEnd, flags);
}

EUTFResult convertUTF16toUTF32(const u16*& source, const u16* sourceEnd, u32*& target, u32* targetEnd, int flags)
{
    return utf16to32(source, sourceEnd, target, targetEnd, flags);
}

EUTFResult convertUTF16toUTF32(const u16*& source, const u16* sourceEnd, wchar_t*& target, wchar_t* targetEnd,
                               int flags)
{
    return utf16to32(source, sourceEnd, target, targetEnd, flags);
}

EUTFResult convertUTF32toUTF8(const u32*& source, const u32* sourceEnd, u8*& target, u8* targetEnd, int flags)
{
    return utf32to8(source, sourceEnd, target, targetEnd, flags);
}

EUTFResult convertUTF32toUTF8(const wchar_t*& source, const wchar_t* sourceEnd, char*& target, char* targetEnd,
                              int flags)
{
    return utf32to8(source, sourceEnd, target, targetEnd, flags);
}

EUTFResult convertUTF32toUTF8(const wchar_t*& source, const wchar_t* sourceEnd, u8*& target, u8* targetEnd,
                              int flags)
{
    return utf32to8(source, sourceEnd, target, targetEnd, flags);
}

// The flags are ignored in the UTF-8 to UTF-32 overloads: an illegal sequence stops the conversion
// in either mode.
EUTFResult convertUTF8toUTF32(const u8*& source, const u8* sourceEnd, u32*& target, u32* targetEnd, int)
{
    return utf8to32(source, sourceEnd, target, targetEnd);
}

EUTFResult convertUTF8toUTF32(const char*& source, const char* sourceEnd, wchar_t*& target, wchar_t* targetEnd, int)
{
    return utf8to32(source, sourceEnd, target, targetEnd);
}

EUTFResult convertUTF8toUTF32(const u8*& source, const u8* sourceEnd, wchar_t*& target, wchar_t* targetEnd, int)
{
    return utf8to32(source, sourceEnd, target, targetEnd);
}

} // namespace core
} // namespace kel
