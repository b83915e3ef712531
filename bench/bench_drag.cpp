// Dragging on a large page: one pointer move while 100 selected nodes are
// dragged (the rectangles and the drop-target search), and committing a move
// of 10,000 nodes with the lines attached to them. Both run the canvas's
// window-free gesture on a page of plain nodes laid out as for a paint.
#include <benchmark/benchmark.h>

#include <vector>

#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocumentNode.h"
#include "editor/CanvasState.h"
#include "editor/DragGesture.h"
#include "nodes/WebDocumentLineNode.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/RecordingRenderer.h"

namespace {

constexpr int kColumns = 100;
constexpr int kSpacing = 120;

struct DragPage {
    explicit DragPage(int nodes, int lines)
    {
        UndoManager::destroyInstance();
        UndoManager::setHost(nullptr);
        undo = UndoManager::getInstance(true);
        page = new Diagram(nullptr, nullptr);
        host.currentPage = page;
        for (int i = 0; i < nodes; ++i) {
            auto* n = new WebDocumentNode(page, nullptr);
            n->setPosition((i % kColumns) * kSpacing, (i / kColumns) * kSpacing);
            n->setSize(80, 50);
            all.push_back(n);
            n->drop();
        }
        for (int i = 0; i < lines; ++i) {
            auto* l = new WebDocumentLineNode(page, nullptr, ETI_LINE);
            WebDocumentNode* from = all[static_cast<size_t>(i % nodes)];
            // Every tenth line loops back to its node, with a waypoint to move.
            WebDocumentNode* to = i % 10 == 0 ? from : all[static_cast<size_t>((i * 7 + 1) % nodes)];
            l->setFrom(0, 0, from, nullptr);
            l->setTo(0, 0, to, nullptr);
            if (i % 10 == 0)
                l->addWaypoint(from->getPosition().x + 100, from->getPosition().y - 40, nullptr);
            l->drop();
        }
        page->layoutPage(&renderer);
    }
    ~DragPage()
    {
        host.selection.Clear();
        page->drop();
        UndoManager::destroyInstance();
    }
    // Selects the first count nodes, the first one primary.
    void selectFirst(int count)
    {
        host.selection.SetSelectedElement(all[0], true);
        for (int i = 1; i < count; ++i)
            host.selection.AddSelectedNode(all[static_cast<size_t>(i)]);
    }
    // A press in the middle of the first node: the whole selection is dragged.
    void press(DragGesture& gesture) { gesture.press({40, 25}, false, false); }

    RecordingRenderer renderer;
    FakeEditorHost host;
    CanvasState state;
    UndoManager* undo = nullptr;
    Diagram* page = nullptr;
    std::vector<WebDocumentNode*> all;
};

void BM_DragMove100Of5000(benchmark::State& st)
{
    DragPage p(5000, 2000);
    p.selectFirst(100);
    DragGesture gesture(p.state, p.page, p.host);
    p.press(gesture);
    int step = 0;
    for (auto _ : st) {
        ++step;
        const kel::core::position2d<kel::s32> at(40 + step % 300, 25 + step % 200);
        p.state.currentPoint = at;
        benchmark::DoNotOptimize(gesture.move(at, false, false));
    }
    gesture.captureLost();
}
BENCHMARK(BM_DragMove100Of5000)->Unit(benchmark::kMicrosecond);

void BM_CommitMoveOf10000(benchmark::State& st)
{
    DragPage p(10000, 5000);
    p.selectFirst(10000);
    for (auto _ : st) {
        st.PauseTiming();
        DragGesture gesture(p.state, p.page, p.host);
        p.press(gesture);
        p.state.currentPoint = {70, 45};
        gesture.move({70, 45}, false, false);
        st.ResumeTiming();
        gesture.release(false, false);
        st.PauseTiming();
        p.undo->undo();
        p.page->layoutPage(&p.renderer);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_CommitMoveOf10000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
