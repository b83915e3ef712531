// Full layout (both passes) of mind maps of 2,000 and 20,000 topics in two
// shapes: balanced (each topic has up to eight sub-topics) and a deep comb (a
// chain 250 levels deep with the other topics as leaves along it). Texts are
// unchanged between layouts, so measuring costs what a warm cache costs; the
// tests/support recording renderer stands in for a real one.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/kelString.h"
#include "document/Diagram.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "tests/support/RecordingRenderer.h"

namespace {

using kel::s32;

WebDocumentMindMapNode* addTopic(WebHierarchicalElement* parent, s32 n)
{
    WebDocumentMindMapNode* topic = new WebDocumentMindMapNode(parent, nullptr);
    topic->insertText(kel::core::stringw(L"Topic ") + kel::core::stringw(n), 0, nullptr);
    topic->drop();
    return topic;
}

// Breadth first: eight top-level topics around the root, then up to eight
// children under each topic in turn.
void buildBalanced(WebDocumentMindMapRoot* root, s32 count)
{
    std::vector<WebDocumentMindMapNode*> queue;
    for (s32 i = 0; i < 8 && i < count; ++i) {
        WebDocumentMindMapNode* top = addTopic(root, i);
        top->setPosition(i % 2 ? 300 : -400, (i / 2) * 400 - 600);
        queue.push_back(top);
    }
    size_t next = 0;
    for (s32 made = static_cast<s32>(queue.size()); made < count; ++next)
        for (s32 k = 0; k < 8 && made < count; ++k)
            queue.push_back(addTopic(queue[next], made++));
}

// A chain 250 deep below one top-level topic, the other topics leaves spread
// evenly along it. Made in file order (each topic before its children, a
// chain topic's leaves before the next chain topic), as a loaded map is.
void buildComb(WebDocumentMindMapRoot* root, s32 count)
{
    const s32 depth = 250;
    const s32 leaves = count - depth;
    WebHierarchicalElement* parent = root;
    s32 made = 0;
    for (s32 i = 0; i < depth; ++i) {
        WebDocumentMindMapNode* topic = addTopic(parent, made++);
        if (i == 0)
            topic->setPosition(300, 0);
        const s32 own = leaves / depth + (i < leaves % depth ? 1 : 0);
        for (s32 k = 0; k < own; ++k)
            addTopic(topic, made++);
        parent = topic;
    }
}

void BM_MindMapLayout(benchmark::State& state)
{
    const s32 count = static_cast<s32>(state.range(0));
    const bool comb = state.range(1) != 0;
    state.SetLabel(comb ? "comb 250 deep" : "balanced");
    RecordingRenderer renderer;
    Diagram* page = new Diagram(nullptr, nullptr);
    WebDocumentMindMapRoot* root = new WebDocumentMindMapRoot(page, nullptr);
    root->setPosition(2000, 2000);
    root->drop();
    if (comb)
        buildComb(root, count);
    else
        buildBalanced(root, count);
    page->layoutPage(&renderer); // the first layout measures every text
    for (auto _ : state) {
        page->layoutPage(&renderer);
        benchmark::DoNotOptimize(root->getMapBounds());
    }
    // Seconds per topic, shown in microseconds by the rate inversion.
    state.counters["topics"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    page->drop();
}

} // namespace

BENCHMARK(BM_MindMapLayout)
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({2000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);
