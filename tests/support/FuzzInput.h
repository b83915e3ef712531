#pragma once
// The bytes of one fuzz input, read front to back as the values a target needs.
// Past the end every read gives zero, so a target never has to check the length.
#include <cstddef>
#include <cstdint>
#include <cstring>

struct FuzzInput {
    FuzzInput(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}

    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    bool flag() { return (byte() & 1) != 0; }
    // Four bytes, most significant first.
    int32_t int32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | byte();
        int32_t s;
        std::memcpy(&s, &v, sizeof s);
        return s;
    }
    // The bits of int32 as a float, NaNs and infinities included.
    float float32()
    {
        const int32_t bits = int32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
};
