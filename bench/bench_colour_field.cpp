// Time to rebuild the colour picker's saturation-lightness field for a new hue, bitmap
// included, as happens at every motion event while the hue strip is dragged.
// Target: at most 50 ns per pixel (about 1.1 ms at 150 x 150, 4.5 ms at 300 x 300).
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include "dialogs/ColorDisplayRect.h"
#include "tests/support/BenchToolkit.h"

namespace {

void BM_FieldRebuildForNewHue(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* field = new ColorDisplayRect(frame, wxID_ANY, ColorDisplayRect::KIND_FIELD, wxPoint(0, 0), wxSize(side, side));
    float hue = 0.0f;
    for (auto _ : state) {
        hue = hue < 0.5f ? 0.75f : 0.25f;
        field->SetHue(hue);
    }
    state.counters["builds"] = field->GetBitmapBuildCount();
    state.counters["ns_per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * side * side,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    frame->Destroy();
}
BENCHMARK(BM_FieldRebuildForNewHue)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
