// Editing text nodes without layout: typing into a run of 100,000 characters
// (the check that merges quick typing into the last undo step included), and
// formatting the whole text of a node of 10,000 runs.
#include <benchmark/benchmark.h>

#include <string>
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "tests/support/RecordingRenderer.h"

using kel::s32;
using kel::core::stringw;

namespace {

// The constructor hangs the span under node, which keeps it alive; drop gives up only the
// creator's reference, so the span must not be used here afterwards.
void addRun(WebDocumentTextNode* node, const std::wstring& text, const SFontStyle& font)
{
    WebTextSpan* span = new WebTextSpan(node, nullptr);
    span->setText(stringw(text.c_str()));
    span->setFont(font, nullptr);
    span->drop();
}

// Without a new manager, steps left by an earlier run would be counted in "steps", and the first
// key could meet an old step to merge with.
void freshUndoManager()
{
    UndoManager::destroyInstance();
    UndoManager::getInstance(true);
}

void BM_TypeIntoLongRun(benchmark::State& state)
{
    freshUndoManager();
    RecordingRenderer renderer;
    Diagram* page = new Diagram(nullptr, nullptr);
    WebDocumentTextNode* node = new WebDocumentTextNode(page, nullptr);
    std::wstring text;
    // Each pass adds one character, so the text ends at exactly 100,000: words of 11 letters, each
    // followed by a space.
    for (int i = 0; text.size() < 100000; ++i)
        text += (i % 12 == 11) ? L' ' : static_cast<wchar_t>(L'a' + i % 26);
    addRun(node, text, SFontStyle());
    page->layoutPage(&renderer);
    // Half of the text lies behind the caret. The run grows by one character per iteration and is
    // not laid out again.
    node->setCaretPosition(50000);
    for (auto _ : state)
        node->handleCharacter(L'x', false, false);
    state.counters["steps"] = UndoManager::getInstance(true)->getUndoStepCount();
    node->drop();
    page->drop();
    UndoManager::destroyInstance();
}
BENCHMARK(BM_TypeIntoLongRun)->Unit(benchmark::kMicrosecond);

// 10,000 runs of 8 characters. With alternating colours no two runs ever join;
// with alternating weights making everything bold joins them all into one.
void BM_FormatWholeText(benchmark::State& state)
{
    const bool joining = state.range(0) != 0;
    const int runs = 10000;
    RecordingRenderer renderer;
    Diagram* page = new Diagram(nullptr, nullptr);
    WebDocumentTextNode* node = nullptr;
    // Replaces the node with a newly built one. The old node is held by the page and by this
    // function, so it is both removed and dropped; on the first call there is none.
    auto build = [&]() {
        if (node) {
            node->removeFromParent(nullptr);
            node->drop();
        }
        node = new WebDocumentTextNode(page, nullptr);
        for (int i = 0; i < runs; ++i) {
            SFontStyle font;
            // Neighbours differ only in weight here, so one common weight makes them equal. In the
            // other branch red alternates between 0 and 200, which keeps them apart whatever the
            // weight.
            if (joining)
                font.setBold(i % 2 == 0);
            else
                font.color = kel::video::SColor(255, static_cast<kel::u32>(i % 2) * 200, 0, 0);
            // Counting from 10000 to 19999 keeps every number at five digits, so all runs are
            // equally long.
            addRun(node, L"run" + std::to_wstring(10000 + i) + L" ", font);
        }
        page->layoutPage(&renderer);
    };
    build();
    bool bold = true;
    for (auto _ : state) {
        state.PauseTiming();
        freshUndoManager();
        // The previous iteration left the runs joined, so they are built anew, untimed. The colour
        // case keeps its runs and flips bold below instead, so each pass has a real change to
        // make.
        if (joining)
            build();
        state.ResumeTiming();
        // Opened after the manager was replaced and closed at the end of the iteration, so closing
        // the step is timed too.
        UndoScope scope;
        node->changeTextAttributes(scope.getUndoManager(), true, nullptr, false, 0, false, bold, true, false, false,
                                   false, false, 0, false, kel::video::SColor(0u), false, nullptr, false);
        if (!joining)
            bold = !bold;
    }
    state.counters["runs_after"] = static_cast<double>(node->getChildren().size());
    // The inverted rate is seconds per run: 20 ms for 10,000 runs gives 0.000002, or 2
    // microseconds.
    state.counters["per_run_us"] = benchmark::Counter(static_cast<double>(runs) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    node->drop();
    page->drop();
    UndoManager::destroyInstance();
}
BENCHMARK(BM_FormatWholeText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
