// UTF-8 -> UTF-32 on arbitrary bytes: no read outside the source, no write
// outside the target, and well-formed input survives the way back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "core/kelStringUtils.h"
#include "core/utfConvert.h"

using namespace kel;
using namespace kel::core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy so any overread lands outside the allocation.
    std::vector<u8> bytes(data, data + size);
    const u8* begin = bytes.data();
    const u8* end = begin + size;

    std::vector<u32> units(size);
    const u8* s = begin;
    u32* t = units.data();
    const EUTFResult result = convertUTF8toUTF32(s, end, t, units.data() + units.size(), EUTF_STRICT);
    if (s < begin || s > end || t < units.data() || t > units.data() + units.size())
        abort();
    if (result == EUTF_OK && s != end)
        abort();
    for (const u32* p = units.data(); p < t; ++p)
        if (*p > 0x10FFFF || (*p >= 0xD800 && *p <= 0xDFFF))
            abort();

    // Back to UTF-8: the consumed prefix comes out unchanged.
    const std::size_t count = std::size_t(t - units.data());
    std::vector<u8> again(count * 4);
    const u32* back = units.data();
    u8* out = again.data();
    if (convertUTF32toUTF8(back, units.data() + count, out, again.data() + again.size(), EUTF_STRICT) != EUTF_OK)
        abort();
    if (std::size_t(out - again.data()) != std::size_t(s - begin) || (count && std::memcmp(again.data(), begin, std::size_t(s - begin))))
        abort();

    // A target too small for everything stops cleanly.
    if (size > 1) {
        std::vector<u32> half(size / 2);
        const u8* hs = begin;
        u32* ht = half.data();
        convertUTF8toUTF32(hs, end, ht, half.data() + half.size(), EUTF_LENIENT);
        if (ht > half.data() + half.size())
            abort();
    }

    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t n = utf8TrailingBytes(begin[i]) + 1;
        if (i + n <= size)
            isLegalUTF8(begin + i, static_cast<s32>(n));
    }

    const stringw wide = UTF8ToWide(stringc(reinterpret_cast<const char*>(begin), static_cast<u32>(size)));
    wideToUTF8(wide);
    return 0;
}
