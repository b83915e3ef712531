// Base64 decoding of arbitrary text: no read outside the input, output never
// longer than the text allows, and decoded bytes survive encoding and decoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include "core/base64.h"

using namespace kel;
using namespace kel::core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<char[]> text(new char[size ? size : 1]);
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>(data[i]);

    const std::string decoded = base64Decode(text.get(), size);
    if (decoded.size() > size / 4 * 3 + 2)
        abort();
    const std::string encoded = base64Encode(decoded.data(), static_cast<s32>(decoded.size()));
    if (base64Decode(encoded) != decoded)
        abort();

    // Any bytes survive the way through base64.
    const std::string raw(text.get(), size);
    if (base64Decode(base64Encode(raw.data(), static_cast<s32>(raw.size()))) != raw)
        abort();
    return 0;
}
