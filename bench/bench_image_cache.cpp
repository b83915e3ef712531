// The renderer's image cache as a document load uses it: every image node asks for its
// image by name once. And an SVG drawn at a steady size: one rasterisation for many frames.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <wx/image.h>
#include "render/WebImageWxWidgetsSVG.h"
#include "tests/support/BenchToolkit.h"
#include "tests/support/RecordingRenderer.h"

namespace {

std::vector<std::wstring> imageNames(int count)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < count; ++i)
        names.push_back(L"C:\\Users\\someone\\Pictures\\holiday 2024\\img_" + std::to_wstring(100000 + i) + L".png");
    return names;
}

// Names as a document written on another system stores them (backslashes), or as
// this one does (slashes).
void CacheLookupEachNameOnce(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<std::wstring> names = imageNames(count);
    if (state.range(1) == 0)
        for (std::wstring& name : names)
            for (wchar_t& unit : name)
                unit = unit == L'\\' ? L'/' : unit;
    RecordingRenderer renderer;
    std::vector<kel::core::string<wchar_t>> keys;
    for (const std::wstring& name : names) {
        std::wstring slashed = name;
        for (wchar_t& unit : slashed)
            unit = unit == L'\\' ? L'/' : unit;
        renderer.existing.insert(slashed);
        keys.emplace_back(name.c_str());
        renderer.getImage(keys.back(), true, false);
    }
    for (auto _ : state) {
        for (const auto& key : keys)
            benchmark::DoNotOptimize(renderer.getImage(key, true, false));
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_lookup"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cached_images"] = renderer.getCachedImageCount();
}
BENCHMARK(CacheLookupEachNameOnce)
    ->ArgNames({"images", "backslashes"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

void SvgSteadySizeHundredFrames(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display for the toolkit");
        return;
    }
    const char* text = "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='150'>"
                       "<circle cx='100' cy='75' r='70' fill='#3a7' stroke='#000' stroke-width='3'/></svg>";
    kel::u32 rasterizations = 0;
    for (auto _ : state) {
        WebImageWxWidgetsSVG* image = new WebImageWxWidgetsSVG(
            wxImage(), L"steady.svg", false, false, kel::video::SvgDrawing::parseData(text, std::strlen(text)));
        for (kel::s32 frame = 1; frame <= 100; ++frame) {
            image->releaseStaleBitmaps(frame, false);
            benchmark::DoNotOptimize(image->getScaledBitmap(kel::core::dimension2d<kel::s32>(400, 300), frame));
        }
        rasterizations = image->getRasterizationCount();
        image->drop();
    }
    state.counters["rasterizations_per_100_frames"] = rasterizations;
}
BENCHMARK(SvgSteadySizeHundredFrames)->Unit(benchmark::kMillisecond);

// A photograph-sized PNG of side state.range(0) read and made ready to draw (decoded and
// given its full-size bitmap): what the per-image pixel cap weighs.
void LoadLargePicture(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display for the toolkit");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    const std::string path = "/tmp/skemio-bench-picture-" + std::to_string(side) + ".png";
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    {
        // Smooth gradients with some texture, which compress like a photograph's areas do.
        wxImage picture(side, side, false);
        unsigned char* rgb = picture.GetData();
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x, rgb += 3) {
                rgb[0] = static_cast<unsigned char>(x * 255 / side);
                rgb[1] = static_cast<unsigned char>(y * 255 / side);
                rgb[2] = static_cast<unsigned char>((x * 7 + y * 13) & 0x3f);
            }
        if (!picture.SaveFile(path, wxBITMAP_TYPE_PNG)) {
            state.SkipWithError("could not write the picture");
            return;
        }
    }
    for (auto _ : state) {
        wxImage read;
        if (!WebImageWxWidgets::readImageFile(path.c_str(), read)) {
            state.SkipWithError("the picture did not load");
            break;
        }
        WebImageWxWidgets* image = new WebImageWxWidgets(read, L"picture.png", false, false);
        benchmark::DoNotOptimize(image->getBitmap());
        image->drop();
    }
    std::remove(path.c_str());
    const double pixels = static_cast<double>(side) * side;
    // Held while it is shown: the pixels (3 bytes) and the full-size bitmap (4 bytes); the
    // anti-aliased renderer adds a graphics bitmap of 4 bytes more.
    state.counters["held_MB_dc"] = pixels * 7 / 1e6;
    state.counters["held_MB_gc"] = pixels * 11 / 1e6;
}
BENCHMARK(LoadLargePicture)->Arg(2048)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
