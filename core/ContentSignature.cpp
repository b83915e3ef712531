/*
 * Mixes bytes into a 64-bit signature in blocks of 32, eight bytes to each of four lanes. add
 * keeps an incomplete block in pending for the next call, and value folds that rest, the lanes and
 * the byte count together.
 */
#include "core/ContentSignature.h"

#include <cstring>

namespace kel {

namespace {

constexpr u64 kSignatureMultiplier = 0x9E3779B97F4A7C15ull;
constexpr u64 kSignatureMixer = 0xBF58476D1CE4E5B9ull;

// by must lie between 1 and 63, because shifting by 64 is undefined.
u64 rotateSignatureLane(u64 value, unsigned by)
{
    return (value << by) | (value >> (64 - by));
}

u64 signatureLaneStep(u64 lane, u64 word)
{
    return rotateSignatureLane(lane ^ (word * kSignatureMultiplier), 29) * kSignatureMixer;
}

u64 loadSignatureWord(const u8* at)
{
    // Little-endian by definition, so a signature means the same on every machine.
    u64 word = 0;
    for (unsigned i = 0; i < 8; ++i)
        word |= static_cast<u64>(at[i]) << (8 * i);
    return word;
}

} // namespace

void ContentSignature::addBlock(const u8* block)
{
    for (unsigned lane = 0; lane < 4; ++lane)
        lanes[lane] = signatureLaneStep(lanes[lane], loadSignatureWord(block + 8 * lane));
}

void ContentSignature::add(const void* data, std::size_t size)
{
    const u8* bytes = static_cast<const u8*>(data);
    count += size;
    if (pendingSize > 0) {
        // With 20 bytes pending, adding 50 takes 12 to fill the block; of the other 38, 32 are
        // mixed directly and 6 wait in pending.
        const std::size_t taken = size < 32 - pendingSize ? size : 32 - pendingSize;
        std::memcpy(pending + pendingSize, bytes, taken);
        pendingSize += taken;
        bytes += taken;
        size -= taken;
        // Returning here matters: the copy at the end would overwrite pending from its start.
        if (pendingSize < 32)
            return;
        addBlock(pending);
        pendingSize = 0;
    }
    for (; size >= 32; bytes += 32, size -= 32)
        addBlock(bytes);
    std::memcpy(pending, bytes, size);
    pendingSize = size;
}

u64 ContentSignature::value() const
{
    // Works on copies, so the lanes and pending bytes stay ready for more add calls.
    u64 last[4] = {lanes[0], lanes[1], lanes[2], lanes[3]};
    u8 tail[32] = {};
    std::memcpy(tail, pending, pendingSize);
    for (unsigned lane = 0; lane < 4; ++lane)
        last[lane] = signatureLaneStep(last[lane], loadSignatureWord(tail + 8 * lane));
    // The length goes in, so bytes of zero added at the end change the value.
    u64 hash = count * kSignatureMultiplier;
    for (unsigned lane = 0; lane < 4; ++lane)
        hash = signatureLaneStep(hash, last[lane]);
    hash ^= hash >> 31;
    hash *= kSignatureMixer;
    hash ^= hash >> 29;
    return hash;
}

} // namespace kel
