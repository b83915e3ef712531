// WebP files from anywhere (a document names them, a user drops them): the header probe
// and the decoding behind it. The input is what follows the RIFF header, so every run
// reaches the WebP reader rather than the other image loaders.
#include <sys/mman.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <wx/image.h>
#include <wx/init.h>
#include "render/WebImageWxWidgets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static wxInitializer toolkit;

    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    const std::uint32_t riffSize = static_cast<std::uint32_t>(size + 4);
    for (int shift = 0; shift < 32; shift += 8)
        file.push_back(static_cast<std::uint8_t>(riffSize >> shift));
    file.insert(file.end(), {'W', 'E', 'B', 'P'});
    file.insert(file.end(), data, data + size);

    const int fd = memfd_create("fuzz_webp", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) {
        close(fd);
        return 0;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    int width = 0, height = 0;
    WebImageWxWidgets::probeImageFile(path.c_str(), width, height);
    // A small cap keeps runs short and exercises the same refusals as the real one.
    wxImage image;
    WebImageWxWidgets::readImageFile(path.c_str(), image, 1024 * 1024);
    close(fd);
    return 0;
}
