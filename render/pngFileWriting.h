#pragma once
// PNG files written straight from the pixels of a drawing, row by row. A large export
// is tens of megabytes of pixels: converting them to an image first doubled the
// memory touched and the time taken. The file replaces its target only when it was
// written whole.
#include "core/kelTypes.h"

namespace kel {
namespace video {

// Writes the width x height pixels at rows (stride bytes apart, each pixel 32 bits
// with red in bits 16-23, green in 8-15, blue in 0-7, the rest ignored: cairo's RGB24)
// as an 8-bit RGB PNG to path. Compressed for speed: each row against the row above,
// at zlib's fastest level. False, with the target as it was, when anything failed.
bool writePngFile(const wchar_t* path, const u8* rows, s32 width, s32 height, s32 stride);

} // namespace video
} // namespace kel
