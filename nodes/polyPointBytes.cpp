/*
 * Packs points into bytes and reads them back, eight bytes a point: x, then y, each as a 32-bit
 * float with its lowest byte first. Shifts fix that order, so it does not depend on the machine.
 */
#include "nodes/polyPointBytes.h"
#include <cmath>
#include <cstring>

using kel::f32;
using kel::s32;
using kel::u32;
using kel::u8;

namespace polyPointBytes {

namespace {

void putFloat(f32 value, std::vector<u8>& bytes)
{
    u32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // 1.0f has the bits 0x3F800000 and is written as 00 00 80 3F.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<u8>(bits >> shift));
}

f32 takeFloat(const u8* bytes)
{
    const u32 bits = static_cast<u32>(bytes[0]) | static_cast<u32>(bytes[1]) << 8 | static_cast<u32>(bytes[2]) << 16 |
                     static_cast<u32>(bytes[3]) << 24;
    f32 value = 0.f;
    std::memcpy(&value, &bits, sizeof value);
    // Infinities and NaN in the data become 0.
    return std::isfinite(value) ? value : 0.f;
}

} // namespace

std::vector<u8> encode(const PointList& points)
{
    std::vector<u8> bytes;
    bytes.reserve(points.size() * 8u);
    for (u32 i = 0; i < points.size(); ++i) {
        putFloat(points[i].x, bytes);
        putFloat(points[i].y, bytes);
    }
    return bytes;
}

void decode(const u8* bytes, u32 byteCount, s32 declaredCount, PointList& out)
{
    out.clear();
    if (!bytes || declaredCount <= 0)
        return;
    const u32 held = byteCount / 8u;
    // The smaller count wins: 20 bytes declared as 5 points give 2, and the last 4 bytes are
    // ignored.
    const u32 count = static_cast<u32>(declaredCount) < held ? static_cast<u32>(declaredCount) : held;
    out.reallocate(count);
    for (u32 i = 0; i < count; ++i)
        out.pushBack(kel::core::position2d<f32>(takeFloat(bytes + i * 8u), takeFloat(bytes + i * 8u + 4u)));
}

} // namespace polyPointBytes
