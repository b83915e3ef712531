#pragma once
// The stored form of a polygon's points: for each point its x then its y, each
// a 32-bit IEEE-754 float in little-endian byte order, 8 bytes per point, on
// every machine. Document files carry these bytes as hexadecimal text.
//
// Reading trusts nothing: it never makes more points than the bytes hold,
// whatever count the file claims, and a value that is not a finite number
// (NaN or infinity bytes) reads as 0.
#include <vector>
#include "core/dynarray.h"
#include "core/kelTypes.h"
#include "core/position2d.h"

namespace polyPointBytes {

using PointList = kel::core::dynarray<kel::core::position2d<kel::f32>>;

std::vector<kel::u8> encode(const PointList& points);

// At most declaredCount points (none when it is not positive), and no more
// than byteCount / 8. out is replaced.
void decode(const kel::u8* bytes, kel::u32 byteCount, kel::s32 declaredCount, PointList& out);

} // namespace polyPointBytes
