// Creating pages one after another, each with its own default name: the cost of a page
// must not grow with the number of pages the document already holds.
#include <benchmark/benchmark.h>

#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"

namespace {

// state.range(0) pages created in a loop, with an undo log as the editor keeps one.
void BM_CreatePagesInALoop(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        WebDocument* document = new WebDocument();
        UndoManager* undo = state.range(1) ? UndoManager::getInstance() : nullptr;
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(document->createPage(undo));
        state.PauseTiming();
        document->drop();
        UndoManager::destroyInstance();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreatePagesInALoop)
    ->Args({1000, 0})
    ->Args({4000, 0})
    ->Args({40000, 0})
    ->Args({40000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
