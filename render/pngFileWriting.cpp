/*
 * Streams rows of 32-bit pixels through libpng into an atomically replaced file. The constructor
 * creates the libpng structures and the file and writes the PNG header, writeRows converts and
 * appends bands, and finish writes the trailer and commits. State owns the libpng side and the
 * file, and dropping it without a commit abandons the new file. Errors inside libpng jump back to
 * the setjmp of the step that is running, which answers false.
 */
#include "render/pngFileWriting.h"

#include <png.h>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include "core/atomicFileReplace.h"

namespace kel {
namespace video {

// What libpng writes to, and whether a write failed.
struct PngFileWriter::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep line = nullptr;
    io::CAtomicWriteFile* file = nullptr;
    bool failed = false;

    // Works on a half-built state too, since the constructor can stop after any of the
    // allocations: png_destroy_write_struct accepts null pointers and free accepts a null line.
    ~State()
    {
        png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
        std::free(line);
        if (file)
            file->drop();
    }
};

namespace {

using State = PngFileWriter::State;

void writeToSink(png_structp png, png_bytep data, png_size_t length)
{
    State* sink = static_cast<State*>(png_get_io_ptr(png));
    // The sink takes a u32 and answers with an s32, so a length above 0x7fffffff could not be
    // compared with its answer. failed is set before png_error because that call does not return.
    if (length > 0x7fffffffu || sink->file->write(data, static_cast<u32>(length)) != static_cast<s32>(length)) {
        sink->failed = true;
        png_error(png, "write failed");
    }
}

void flushNothing(png_structp) {}

// The steps below are where libpng reports errors by jumping back to their start:
// nothing with a destructor lives in their frames.

bool start(State* state, s32 width, s32 height)
{
    png_structp png = state->png;
    // Each step sets its own jump target, as the one set by an earlier step is dead once that
    // function has returned.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, state, writeToSink, flushNothing);
    png_set_IHDR(png, state->info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A diagram is mostly flat colour, whose rows repeat the row above: the "up" filter
    // alone at the fastest level packs it about as small as trying every filter on
    // every row, several times faster.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, state->info);
    return true;
}

bool appendRows(State* state, const u8* rows, s32 width, s32 count, s32 stride)
{
    png_structp png = state->png;
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (s32 y = 0; y < count; ++y) {
        // Shifting the whole pixel keeps the order independent of the machine's byte order:
        // 0x00FF8040 becomes the bytes FF 80 40.
        const u32* pixel = reinterpret_cast<const u32*>(rows + static_cast<std::size_t>(y) * stride);
        png_bytep out = state->line;
        for (s32 x = 0; x < width; ++x, ++pixel) {
            *out++ = static_cast<png_byte>(*pixel >> 16);
            *out++ = static_cast<png_byte>(*pixel >> 8);
            *out++ = static_cast<png_byte>(*pixel);
        }
        png_write_row(png, state->line);
    }
    return true;
}

bool end(State* state)
{
    png_structp png = state->png;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_end(png, state->info);
    return true;
}

} // namespace

PngFileWriter::PngFileWriter(const wchar_t* path, s32 width_, s32 height_) : width(width_), height(height_)
{
    if (!path || width <= 0 || height <= 0)
        return;
    std::unique_ptr<State> s(new State);
    s->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    s->info = s->png ? png_create_info_struct(s->png) : nullptr;
    s->line = static_cast<png_bytep>(std::malloc(static_cast<std::size_t>(width) * 3));
    if (!s->info || !s->line) {
        errorNumber = ENOMEM;
        return;
    }
    s->file = io::createAtomicWriteFile(path, &errorNumber);
    if (!s->file)
        return;
    if (!start(s.get(), width, height) || s->failed) {
        // The reason is read while s still holds the file; returning then destroys s and leaves
        // state null, which isOk reports as a failure.
        errorNumber = s->file->getErrorNumber();
        return;
    }
    state = std::move(s);
}

PngFileWriter::~PngFileWriter() = default;

bool PngFileWriter::isOk() const
{
    return state && !state->failed;
}

void PngFileWriter::fail()
{
    if (!state)
        return;
    // An error number that is already known is kept, so the first reason wins.
    state->failed = true;
    if (errorNumber == 0 && state->file)
        errorNumber = state->file->getErrorNumber();
}

bool PngFileWriter::writeRows(const u8* rows, s32 count, s32 stride)
{
    if (!isOk())
        return false;
    // Comparing with the rows still due avoids adding to written: at height 10 with 8 written, a
    // band of 3 is refused because only 2 are left.
    if (!rows || count < 0 || count > height - written || stride < width * 4 ||
        !appendRows(state.get(), rows, width, count, stride) || state->failed) {
        fail();
        return false;
    }
    written += count;
    return true;
}

bool PngFileWriter::finish()
{
    // The order matters: the trailer must reach the file before commit puts it in place, and a
    // short image stops before either.
    const bool ok = isOk() && written == height && end(state.get()) && !state->failed && state->file->commit();
    if (!ok)
        fail();
    state.reset();
    return ok;
}

bool writePngFile(const wchar_t* path, const u8* rows, s32 width, s32 height, s32 stride, int* error)
{
    PngFileWriter writer(path, width, height);
    const bool ok = writer.writeRows(rows, height, stride) && writer.finish();
    if (error)
        *error = ok ? 0 : writer.getErrorNumber();
    return ok;
}

} // namespace video
} // namespace kel
