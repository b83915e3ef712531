#pragma once
// Why a picture file cannot be shown, found the way the image reader would meet
// it but without decoding the picture: a caller that was refused a picture can
// tell the user why. The reader itself only answers yes or no, as a missing
// picture must draw the same whatever kept it away.
#include "core/kelString.h"
#include "core/kelTypes.h"

namespace kel {
namespace video {

enum class ImageFileProblem {
    None,        // nothing found against it: the picture should read
    Missing,     // no file of that name (or a folder on its path missing)
    NotAFile,    // a folder, a pipe, a device: nothing the reader opens
    NotReadable, // this user may not read it
    NotAPicture, // no picture the reader knows, or one too damaged to say its size
    TooLarge,    // a raster picture of more pixels than the reader decodes
};

struct SImageFileCheck {
    ImageFileProblem problem = ImageFileProblem::None;
    // The size the file announces, for a raster picture whose size was read.
    s32 width = 0;
    s32 height = 0;
};

// The most pixels a raster picture may announce and still be read.
u64 getMaxImageFilePixels();

// Looks at the file at path as the image reader would (an SVG file by its name,
// any other as a raster picture by its content).
SImageFileCheck checkImageFile(const core::stringw& path);

} // namespace video
} // namespace kel
