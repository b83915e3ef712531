#pragma once
// Conversions between UTF-32, UTF-16 and UTF-8. Each routine converts the range
// [source, sourceEnd) into [target, targetEnd), moves both cursors (the source
// to the first unit not consumed, the target past the last unit written) and
// says why it stopped. Nothing is allocated.
#include "core/kelTypes.h"

namespace kel {
namespace core {

enum EUTFResult : u8 {
    EUTF_OK = 0,                // the whole source was converted
    EUTF_SOURCE_EXHAUSTED = 1,  // the source ends inside a multi-unit sequence
    EUTF_TARGET_EXHAUSTED = 2,  // the next character does not fit into the target
    EUTF_SOURCE_ILLEGAL = 3     // a value or sequence without a legal form was met
};

// Lenient (any non-zero flag) writes U+FFFD for UTF-32 values without a legal form,
// keeps unpaired UTF-16 surrogates and encodes UTF-32 surrogates into UTF-8.
enum EUTFFlags : int { EUTF_STRICT = 0, EUTF_LENIENT = 1 };

// Wide units (wchar_t) are UTF-32 code units; char units are UTF-8 bytes.
EUTFResult convertUTF32toUTF16(const u32*& source, const u32* sourceEnd, u16*& target, u16* targetEnd, int flags);
EUTFResult convertUTF32toUTF16(const wchar_t*& source, const wchar_t* sourceEnd, u16*& target, u16* targetEnd,
                               int flags);

EUTFResult convertUTF16toUTF32(const u16*& source, const u16* sourceEnd, u32*& target, u32* targetEnd, int flags);
EUTFResult convertUTF16toUTF32(const u16*& source, const u16* sourceEnd, wchar_t*& target, wchar_t* targetEnd,
                               int flags);

EUTFResult convertUTF32toUTF8(const u32*& source, const u32* sourceEnd, u8*& target, u8* targetEnd, int flags);
EUTFResult convertUTF32toUTF8(const wchar_t*& source, const wchar_t* sourceEnd, char*& target, char* targetEnd,
                              int flags);
EUTFResult convertUTF32toUTF8(const wchar_t*& source, const wchar_t* sourceEnd, u8*& target, u8* targetEnd,
                              int flags);

// The flag changes nothing here: ill-formed UTF-8 always stops the conversion.
EUTFResult convertUTF8toUTF32(const u8*& source, const u8* sourceEnd, u32*& target, u32* targetEnd, int flags);
EUTFResult convertUTF8toUTF32(const char*& source, const char* sourceEnd, wchar_t*& target, wchar_t* targetEnd,
                              int flags);
EUTFResult convertUTF8toUTF32(const u8*& source, const u8* sourceEnd, wchar_t*& target, wchar_t* targetEnd,
                              int flags);

// True when the length bytes from lead form exactly one well-formed UTF-8 sequence.
// Reads no more than length bytes.
bool isLegalUTF8(const u8* lead, s32 length);

// Continuation bytes announced by a lead byte (0 to 5).
u32 utf8TrailingBytes(u8 lead);

} // namespace core
} // namespace kel
