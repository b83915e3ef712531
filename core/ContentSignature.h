#pragma once
// A 64-bit signature of a run of bytes, fed in pieces of any size: the same
// bytes give the same signature however they are cut. It tells a file that
// was changed from the one that was signed (it is no defence against someone
// who makes a file to match it); four lanes keep it near the speed of reading.
#include <cstddef>

#include "core/kelTypes.h"

namespace kel {

class ContentSignature {
public:
    void add(const void* data, std::size_t size);
    // The signature of everything added so far (adding may go on after).
    u64 value() const;
    u64 byteCount() const { return count; }

private:
    void addBlock(const u8* block);

    u64 lanes[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
    // Bytes not yet making a whole block of 32.
    u8 pending[32] = {};
    std::size_t pendingSize = 0;
    u64 count = 0;
};

} // namespace kel
