// Image files from anywhere (a document names them): the header probe and the decoding
// behind it, through a file as the program reads them.
#include <sys/mman.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <wx/image.h>
#include <wx/init.h>
#include "render/WebImageWxWidgets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static wxInitializer toolkit;
    static const bool handlers = [] {
        wxInitAllImageHandlers();
        return true;
    }();
    (void)handlers;

    const int fd = memfd_create("fuzz_image", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        return 0;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    int width = 0, height = 0;
    WebImageWxWidgets::probeImageFile(path.c_str(), width, height);
    // A picture at the real cap takes seconds to decode; a smaller cap keeps runs short and
    // exercises the same refusals.
    wxImage image;
    WebImageWxWidgets::readImageFile(path.c_str(), image, 1024 * 1024);
    close(fd);
    return 0;
}
