#pragma once
// Our adapter over librsvg: parses an SVG document once and rasterises it at any
// size into straight (non-premultiplied) RGBA bytes. Nothing here knows the toolkit.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "core/kelString.h"
#include "core/kelTypes.h"

struct _RsvgHandle;

namespace kel {
namespace video {

// Largest SVG file we read; bigger files are refused before parsing.
constexpr std::size_t kMaxSvgFileBytes = 32u * 1024u * 1024u;
// Largest rasterisation in pixels (128 MB as RGBA); bigger requests are scaled down.
constexpr u64 kMaxSvgRasterPixels = 32ull * 1024ull * 1024ull;

class SvgDrawing {
public:
    ~SvgDrawing();
    SvgDrawing(const SvgDrawing&) = delete;
    SvgDrawing& operator=(const SvgDrawing&) = delete;

    // A new drawing from SVG text, or null when it does not parse or draws nothing.
    static SvgDrawing* parseData(const void* data, std::size_t length);
    // A new drawing from a regular file (UTF-8 path) of at most kMaxSvgFileBytes, or null.
    static SvgDrawing* parseFile(const char* utf8Path);
    static SvgDrawing* parseFile(const core::string<wchar_t>& path);

    // Natural size in pixels at 96 dpi: the intrinsic size, else the viewBox, else the
    // extent of what is drawn.
    f32 getWidth() const { return width; }
    f32 getHeight() const { return height; }

    // The document's own bytes, so it can be written out again unchanged.
    const std::vector<u8>& getSource() const { return source; }

    // Draws the document at `scale`, anchored top-left, into a transparent raster of
    // width x height; out receives width * height * 4 bytes R, G, B, A (straight alpha).
    // False, with out empty, for a size outside 1 .. kMaxSvgRasterPixels or when the
    // drawing surface cannot be made.
    bool rasterize(s32 rasterWidth, s32 rasterHeight, f32 scale, std::vector<u8>& out) const;

private:
    SvgDrawing() = default;
    static SvgDrawing* fromBytes(std::vector<u8>&& bytes, const char* basePath);

    _RsvgHandle* handle = nullptr;
    f32 width = 0.f;
    f32 height = 0.f;
    std::vector<u8> source;
};

// Reads a whole regular file of at most maxBytes into out; false for anything else
// (missing, a folder or device, too big, a short read).
bool readRegularFile(const char* utf8Path, std::size_t maxBytes, std::vector<u8>& out);

} // namespace video
} // namespace kel
