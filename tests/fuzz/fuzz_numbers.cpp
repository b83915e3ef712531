// Number parsers on arbitrary bytes: no crash, no read past the terminator,
// end pointers inside the text and finite float results.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "core/fastAtof.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    const char* begin = text.data();
    const char* limit = begin + std::strlen(begin);

    for (const char* at = begin; at <= limit; ++at) {
        kel::f32 value = 0.0f;
        const char* end = kel::core::fastAtof(at, value);
        if (end < at || end > limit || !std::isfinite(value))
            std::abort();

        const char* intEnd = nullptr;
        kel::core::strtol10(at, &intEnd);
        if (intEnd < at || intEnd > limit)
            std::abort();

        const char* digitsEnd = nullptr;
        kel::core::strtoul10(at, &digitsEnd);
        if (digitsEnd < at || digitsEnd > limit)
            std::abort();
        if (at - begin > 64)
            break; // later starts add nothing new
    }
    return 0;
}
