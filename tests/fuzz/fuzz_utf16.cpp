// UTF-16 -> UTF-32 on arbitrary units, strict and lenient: no read outside the
// source, no write outside the target, and well-formed input survives the way back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "core/utfConvert.h"

using namespace kel;
using namespace kel::core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<u16> units(size / 2);
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * 2);
    const u16* begin = units.data();
    const u16* end = begin + units.size();

    for (int flags : {int(EUTF_STRICT), int(EUTF_LENIENT)}) {
        std::vector<u32> wide(units.size());
        const u16* s = begin;
        u32* t = wide.data();
        const EUTFResult result = convertUTF16toUTF32(s, end, t, wide.data() + wide.size(), flags);
        if (s < begin || s > end || t > wide.data() + wide.size())
            abort();
        if (result == EUTF_OK && s != end)
            abort();
        const std::size_t count = std::size_t(t - wide.data());

        // Back to UTF-16: in strict mode the consumed units come out unchanged.
        std::vector<u16> again(count * 2);
        const u32* back = wide.data();
        u16* out = again.data();
        const EUTFResult backResult =
            convertUTF32toUTF16(back, wide.data() + count, out, again.data() + again.size(), flags);
        if (flags == EUTF_STRICT) {
            if (backResult != EUTF_OK || std::size_t(out - again.data()) != std::size_t(s - begin) ||
                (count && std::memcmp(again.data(), begin, std::size_t(s - begin) * 2)))
                abort();
        }

        std::vector<u8> bytes(count * 4);
        const u32* w = wide.data();
        u8* b = bytes.data();
        convertUTF32toUTF8(w, wide.data() + count, b, bytes.data() + bytes.size(), flags);
        if (b > bytes.data() + bytes.size())
            abort();

        // One unit of room less than needed.
        if (count > 1) {
            std::vector<u32> small(count - 1);
            const u16* ss = begin;
            u32* st = small.data();
            if (convertUTF16toUTF32(ss, end, st, small.data() + small.size(), flags) == EUTF_OK)
                abort();
        }
    }
    return 0;
}
