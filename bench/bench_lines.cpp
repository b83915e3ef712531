// Page layout with connector lines: a page of plain nodes, standing in for
// text-free shapes, and lines attached to them in every routing style, some
// with waypoints, arrow heads at one or both ends and every attachment mode.
// Both layout passes run, as for every paint and export.
#include <benchmark/benchmark.h>

#include "document/Diagram.h"
#include "document/WebDocumentNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebLinePoint.h"
#include "tests/support/RecordingRenderer.h"

namespace {

constexpr int kNodes = 2000;
constexpr int kColumns = 50;
constexpr int kSpacing = 120;

// Node i of the grid, 80 x 50, placed kSpacing apart.
void addNodes(Diagram* page, std::vector<WebDocumentNode*>& nodes)
{
    for (int i = 0; i < kNodes; ++i) {
        WebDocumentNode* node = new WebDocumentNode(page, nullptr);
        node->setPosition((i % kColumns) * kSpacing, (i / kColumns) * kSpacing);
        node->setSize(80, 50);
        nodes.push_back(node);
        node->drop();
    }
}

// Line i between two grid nodes a few places apart; the tags cycle through
// every style preset.
void addLine(Diagram* page, const std::vector<WebDocumentNode*>& nodes, int i)
{
    static const ElementTypeId tags[] = {ETI_LINE,
                                         makeElementTypeId("lin2"),
                                         makeElementTypeId("lin3"),
                                         makeElementTypeId("lin4"),
                                         makeElementTypeId("lin5"),
                                         makeElementTypeId("lin6")};
    WebDocumentNode* from = nodes[static_cast<size_t>(i % kNodes)];
    WebDocumentNode* to = nodes[static_cast<size_t>((i % kNodes + 1 + (i * 7) % 53) % kNodes)];
    WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, tags[i % 6]);
    line->setFrom(0, 0, from, nullptr);
    line->setTo(0, 0, to, nullptr);
    if (i % 5 == 1)
        line->setFromAttachOnBorder(nullptr, 0.3f);
    if (i % 7 == 2)
        line->setToAttachRelative(nullptr, 0.25f, 0.5f);
    if (i % 3 == 0)
        line->setStartArrowHead(WebDocumentLineNode::ARROW_WHITE, nullptr);
    if (i % 4 == 0) {
        const kel::core::position2di a = from->getPosition(), b = to->getPosition();
        line->addWaypoint((a.x + b.x) / 2 + 40, a.y + 90, nullptr);
        if (i % 8 == 0)
            line->addWaypoint((a.x + b.x) / 2 - 30, b.y - 40, nullptr);
    }
    line->drop();
}

void BM_LayoutNodesOnly(benchmark::State& state)
{
    RecordingRenderer renderer;
    Diagram* page = new Diagram(nullptr, nullptr);
    std::vector<WebDocumentNode*> nodes;
    addNodes(page, nodes);
    for (auto _ : state) {
        page->layoutPage(&renderer);
        benchmark::DoNotOptimize(page->getPageExtent());
    }
    state.counters["per_node"] = benchmark::Counter(
        static_cast<double>(kNodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    page->drop();
}
BENCHMARK(BM_LayoutNodesOnly)->Unit(benchmark::kMicrosecond);

// The whole page; per_line charges everything to the lines, an upper bound
// of their own cost (BM_LayoutNodesOnly gives the nodes' share).
void BM_LayoutNodesAndLines(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    RecordingRenderer renderer;
    Diagram* page = new Diagram(nullptr, nullptr);
    std::vector<WebDocumentNode*> nodes;
    addNodes(page, nodes);
    for (int i = 0; i < lines; ++i)
        addLine(page, nodes, i);
    for (auto _ : state) {
        page->layoutPage(&renderer);
        benchmark::DoNotOptimize(page->getPageExtent());
    }
    state.counters["lines"] = lines;
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    page->drop();
}
BENCHMARK(BM_LayoutNodesAndLines)->Arg(3000)->Unit(benchmark::kMicrosecond);

} // namespace
