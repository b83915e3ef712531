// The renderer's image cache as a document load uses it: every image node asks for its
// image by name once. And an SVG drawn at a steady size: one rasterisation for many frames.
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/init.h>
#include "render/WebImageWxWidgetsSVG.h"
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

bool startToolkit()
{
    static const bool started = [] {
        static int argc = 1;
        static char name[] = "bench_image_cache";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

void SvgSteadySizeHundredFrames(benchmark::State& state)
{
    if (!startToolkit()) {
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

} // namespace
