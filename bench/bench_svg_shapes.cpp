// Palette shapes: reading a shape's SVG text into polygons (once per shape,
// then cached), and building the outline of a drawing in its node's box, which
// every layout of a page does for every such node (target: under 1 us).
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <string>
#include "nodes/SvgLoader.h"
#include "nodes/polyGeometry.h"

namespace {

// A drawing as large as a palette shape gets: a 160-point outline with a
// gradient, and two smaller parts in a moved group.
std::string largeShape()
{
    std::string text = "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">"
                       "<defs><linearGradient id=\"g\"><stop style=\"stop-color:rgb(255,255,255)\"/>"
                       "<stop style=\"stop-color:rgb(200,220,240)\"/></linearGradient></defs><path style=\"fill:url(#g)\" d=\"M ";
    for (int i = 0; i < 160; ++i) {
        const double a = i * 2 * M_PI / 160;
        text += std::to_string(100 + 100 * std::cos(a) * (1 + 0.1 * std::sin(7 * a))) + "," + std::to_string(100 + 100 * std::sin(a)) +
                (i == 0 ? " L " : " ");
    }
    text += "Z\"/><g transform=\"translate(50,60)\"><path style=\"fill:#f0c8a0\" d=\"M 0,0 H 30 V 20 H 0 Z\"/>"
            "<path d=\"m 40,0 l 10,0 c 1,1 2,2 5,5 l -15,0 z\"/></g></svg>";
    return text;
}

void BM_LoadShape(benchmark::State& state)
{
    const std::string text = largeShape();
    for (auto _ : state) {
        char* block = new char[text.size() + 1];
        std::memcpy(block, text.c_str(), text.size() + 1);
        SvgLoader loader;
        benchmark::DoNotOptimize(loader.load(block, static_cast<kel::u32>(text.size())));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadShape);

void BM_BuildOutline(benchmark::State& state)
{
    const std::string text = largeShape();
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.c_str(), text.size() + 1);
    SvgLoader loader;
    loader.load(block, static_cast<kel::u32>(text.size()));
    // One polygon: the outline is the drawing itself, the costly case.
    kel::core::dynarray<SPolyData> polygons;
    polygons.pushBack(loader.getPolygons()[0]);
    polyGeometry::PointList outline;
    for (auto _ : state) {
        polyGeometry::buildOutline(polygons, kel::core::position2d<kel::s32>(120, 80), kel::core::dimension2d<kel::s32>(160, 140), outline);
        benchmark::DoNotOptimize(outline.pointer());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(polygons[0].points.size()));
}
BENCHMARK(BM_BuildOutline);

} // namespace
