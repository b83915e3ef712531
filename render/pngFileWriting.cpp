#include "render/pngFileWriting.h"

#include <png.h>
#include <csetjmp>
#include <cstdlib>
#include "core/atomicFileReplace.h"

namespace kel {
namespace video {

namespace {

// What libpng writes to, and whether a write failed.
struct PngSink {
    io::CAtomicWriteFile* file = nullptr;
    bool failed = false;
};

void writeToSink(png_structp png, png_bytep data, png_size_t length)
{
    PngSink* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (length > 0x7fffffffu || sink->file->write(data, static_cast<u32>(length)) != static_cast<s32>(length)) {
        sink->failed = true;
        png_error(png, "write failed");
    }
}

void flushNothing(png_structp) {}

// Everything between the setup and the end of the image, where libpng reports errors
// by jumping back here: nothing with a destructor lives in this frame.
bool encode(png_structp png, png_infop info, PngSink* sink, const u8* rows, s32 width, s32 height, s32 stride,
            png_bytep line)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, sink, writeToSink, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A diagram is mostly flat colour, whose rows repeat the row above: the "up" filter
    // alone at the fastest level packs it about as small as trying every filter on
    // every row, several times faster.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (s32 y = 0; y < height; ++y) {
        const u32* pixel = reinterpret_cast<const u32*>(rows + static_cast<std::size_t>(y) * stride);
        png_bytep out = line;
        for (s32 x = 0; x < width; ++x, ++pixel) {
            *out++ = static_cast<png_byte>(*pixel >> 16);
            *out++ = static_cast<png_byte>(*pixel >> 8);
            *out++ = static_cast<png_byte>(*pixel);
        }
        png_write_row(png, line);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

bool writePngFile(const wchar_t* path, const u8* rows, s32 width, s32 height, s32 stride)
{
    if (!rows || width <= 0 || height <= 0 || stride < width * 4)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    png_bytep line = static_cast<png_bytep>(std::malloc(static_cast<std::size_t>(width) * 3));
    PngSink sink;
    sink.file = info && line ? io::createAtomicWriteFile(path) : nullptr;
    bool ok = sink.file && encode(png, info, &sink, rows, width, height, stride, line) && !sink.failed;
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    std::free(line);
    if (sink.file) {
        ok = ok && sink.file->commit();
        sink.file->drop();
    }
    return ok;
}

} // namespace video
} // namespace kel
