// SVG text from anywhere: parse it, then rasterise it small and at an awkward shape.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "render/SvgDrawing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<kel::video::SvgDrawing> drawing(kel::video::SvgDrawing::parseData(data, size));
    if (!drawing)
        return 0;
    std::vector<kel::u8> rgba;
    const float sx = 32.f / drawing->getWidth();
    const float sy = 16.f / drawing->getHeight();
    drawing->rasterize(32, 16, sx < sy ? sx : sy, rgba);
    drawing->rasterize(1, 7, 0.001f, rgba);
    return 0;
}
