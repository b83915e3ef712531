// Opening the new-page dialog on a document of many pages: the dialog lists every
// page to copy from, so its cost must grow with the pages no faster than their
// number (1,000, 10,000 and 100,000 pages).
#include <benchmark/benchmark.h>

#include <wx/frame.h>
#include "dialogs/UserSelectPageDialog.h"
#include "document/WebDocument.h"
#include "tests/support/BenchToolkit.h"

namespace {

void BM_OpenNewPageDialog(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebDocument* document = new WebDocument();
    for (int64_t i = 0; i < state.range(0); ++i)
        document->createPage(nullptr);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    for (auto _ : state) {
        auto* dialog = new UserSelectPageDialog(frame, document);
        benchmark::DoNotOptimize(dialog->GetPageToCopy());
        dialog->Destroy();
    }
    frame->Destroy();
    document->drop();
    state.counters["us_per_page"] = benchmark::Counter(static_cast<double>(state.range(0)) * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenNewPageDialog)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
