// Shape SVG text from anywhere: the loader must end, read nothing outside the
// input, and give points inside 0..1 with a finite, positive size, or nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "nodes/SvgLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    // The loader takes over a new[] block; the last byte is left out of the
    // length on odd sizes, so both ends (zero byte and length) are reached.
    char* block = new char[size + 1];
    if (size)
        std::memcpy(block, data, size);
    block[size] = 0;
    const kel::u32 length = static_cast<kel::u32>(size % 2 ? size - 1 : size);

    SvgLoader loader;
    const bool valid = loader.load(block, length);
    if (valid != !loader.getPolygons().empty())
        std::abort();
    if (!std::isfinite(loader.getWidth()) || !std::isfinite(loader.getHeight()) || !(loader.getWidth() > 0) || !(loader.getHeight() > 0))
        std::abort();
    const auto& polygons = loader.getPolygons();
    for (kel::u32 i = 0; i < polygons.size(); ++i) {
        if (polygons[i].points.empty())
            std::abort();
        for (kel::u32 k = 0; k < polygons[i].points.size(); ++k) {
            const auto& p = polygons[i].points[k];
            if (!(p.x >= 0.f && p.x <= 1.f && p.y >= 0.f && p.y <= 1.f))
                std::abort();
        }
    }
    return 0;
}
