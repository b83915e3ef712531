/*
 * Tests a path from the cheapest question to the dearest and stops at the first problem found:
 * does it exist, is it a regular file, may it be read, does it parse or announce a size.
 */
#include "render/imageFileCheck.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <memory>

#include "core/filePathText.h"
#include "render/SvgDrawing.h"
#include "render/WebImageWxWidgets.h"
#include "render/WebRendererWxWidgets.h"

namespace kel {
namespace video {

u64 getMaxImageFilePixels()
{
    return kMaxRasterImagePixels;
}

SImageFileCheck checkImageFile(const core::stringw& path)
{
    SImageFileCheck check;
    core::string<char> utf8;
    struct stat info;
    // The path conversion can fail before any system call, so a leftover EACCES from earlier work
    // would turn Missing into NotReadable.
    errno = 0;
    if (!io::widePathToUtf8(path.c_str(), utf8) || ::stat(utf8.c_str(), &info) != 0) {
        check.problem = errno == EACCES ? ImageFileProblem::NotReadable : ImageFileProblem::Missing;
        return check;
    }
    if (!S_ISREG(info.st_mode)) {
        check.problem = ImageFileProblem::NotAFile;
        return check;
    }
    if (::access(utf8.c_str(), R_OK) != 0) {
        check.problem = ImageFileProblem::NotReadable;
        return check;
    }
    if (WebRendererWxWidgets::isSvgFileName(path)) {
        const std::unique_ptr<SvgDrawing> drawing(SvgDrawing::parseFile(utf8.c_str()));
        if (!drawing)
            check.problem = ImageFileProblem::NotAPicture;
        // A drawing has no pixel size to report, so width and height stay 0.
        return check;
    }
    int width = -1;
    int height = -1;
    if (!WebImageWxWidgets::probeImageFile(utf8.c_str(), width, height)) {
        check.problem = ImageFileProblem::NotAPicture;
        return check;
    }
    check.width = width;
    check.height = height;
    // The factors are widened first: 65536 x 65536 is 2^32, which 32 bits cannot hold.
    if (static_cast<u64>(width) * static_cast<u64>(height) > kMaxRasterImagePixels)
        check.problem = ImageFileProblem::TooLarge;
    return check;
}

} // namespace video
} // namespace kel
