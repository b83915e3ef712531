#pragma once
// PNG files written straight from the pixels of a drawing, row by row. A large export
// is tens of megabytes of pixels: converting them to an image first doubled the
// memory touched and the time taken. The file replaces its target only when it was
// written whole.
#include <memory>

#include "core/kelTypes.h"

namespace kel {
namespace video {

// A PNG file written a band of rows at a time, so that a picture never has to be in
// memory whole: an 8-bit RGB image of a width and height fixed at the start. Rows come
// as 32-bit pixels with red in bits 16-23, green in 8-15, blue in 0-7 and the rest
// ignored (cairo's RGB24). Compressed for speed: each row against the row above, at
// zlib's fastest level. The target is replaced at finish, and only when every row was
// written; a writer dropped before, or after any failure, leaves it as it was.
class PngFileWriter {
public:
    PngFileWriter(const wchar_t* path, s32 width, s32 height);
    ~PngFileWriter();
    PngFileWriter(const PngFileWriter&) = delete;
    PngFileWriter& operator=(const PngFileWriter&) = delete;

    // False when the file could not be started or a write failed.
    bool isOk() const;
    // Why the file could not be started, written or put in place: the system's
    // error number (errno); 0 while nothing failed or when no reason is known.
    int getErrorNumber() const { return errorNumber; }
    s32 getWidth() const { return width; }
    s32 getHeight() const { return height; }
    // Appends count rows, stride bytes apart, each at least the writer's width. False,
    // and the writer no longer ok, on a failure or when more rows come than the height.
    bool writeRows(const u8* rows, s32 count, s32 stride);
    // Ends the image and puts the file in place. False, with the target as it was,
    // unless all the height's rows were written.
    bool finish();

    // libpng's side of it, known only to the source.
    struct State;

private:
    // Ends the writer after a failure, keeping the file's reason.
    void fail();

    std::unique_ptr<State> state;
    int errorNumber = 0;
    s32 width = 0;
    s32 height = 0;
    s32 written = 0;
};

// Writes the width x height pixels at rows (stride bytes apart, as PngFileWriter takes
// them) as an 8-bit RGB PNG to path. False, with the target as it was, when anything
// failed; *error (when given) then holds the system's reason (errno, 0 when unknown).
bool writePngFile(const wchar_t* path, const u8* rows, s32 width, s32 height, s32 stride, int* error = nullptr);

} // namespace video
} // namespace kel
