// Element tree and undo log: element creation rate, and one undo step that
// snapshots a large selection (time to record, undo and redo; memory held).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <vector>
#include "core/IAttributes.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebHierarchicalElement.h"
#include "tests/support/TestElement.h"

// Live heap bytes, to weigh what a step holds.
namespace {
// Meaningful as a difference between two calls: the absolute figure also contains the document and
// everything else allocated.
long long liveHeapBytes()
{
    return static_cast<long long>(mallinfo2().uordblks);
}
} // namespace

namespace {

// An element with the attribute load of a shape but only two values that change, x and y, so the
// benchmarks weigh the tree and the undo log rather than a real node's work.
class BenchElement : public TestElement {
public:
    BenchElement(ElementTypeId typeTag, WebHierarchicalElement* parent) : TestElement(typeTag, parent)
    {
        baseTag = ETI_UNKNOWN;
        writeValues = false;
    }

    // About what a shape node writes: 25 attributes with the id.
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override
    {
        // The base class goes first and writes the id. Of the 24 attributes added below only the
        // position varies; the constants give every snapshot the same set of names.
        WebHierarchicalElement::serializeAttributes(out, options);
        out->addInt("PositionX", x);
        out->addInt("PositionY", y);
        out->addInt("Width", 120);
        out->addInt("Height", 50);
        out->addInt("BackgroundMode", 1);
        out->addInt("BackgroundColor", 0xffeeeeee);
        out->addInt("GradientBegin", 0xff7f7f7f);
        out->addInt("GradientEnd", 0xffffffff);
        out->addInt("GradientDirection", 0);
        out->addInt("BorderWidth", 1);
        out->addInt("BorderColor", 0xff404040);
        out->addBool("AcceptsDraggedLayoutChildren", false);
        out->addInt("ShapeType", 1);
        out->addInt("EdgeCount", 5);
        out->addFloat("Roundness", 0.25f);
        out->addFloat("StarDepth", 0.5f);
        out->addStringW("BackgroundImage", L"");
        out->addInt("BackgroundRepeat", 0);
        out->addInt("BackgroundVAlignment", 0);
        out->addInt("BackgroundHAlignment", 0);
        out->addInt("PositionType", 0);
        out->addBool("Visible", true);
        out->addInt("TextVAlignment", 1);
        out->addStringW("Text", L"A topic");
    }
    // Reads back just the position, the only state a move changes. A name missing from the set
    // leaves the current value as it is.
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override
    {
        WebHierarchicalElement::deserializeAttributes(in, options);
        if (in->existsAttribute("PositionX"))
            x = in->getInt("PositionX");
        if (in->existsAttribute("PositionY"))
            y = in->getInt("PositionY");
    }

    kel::s32 x = 0;
    kel::s32 y = 0;
};

// Times building the tree but not freeing it. The document and the page are created within the
// timed part too, yet are not counted as items: two elements beside 10,000 or more.
void BM_CreateElements(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto* document = new BenchElement(ETI_DOCUMENT, nullptr);
        auto* page = new BenchElement(ETI_PAGE, document);
        page->drop();
        // The page keeps each child, so the creator's reference is dropped at once; dropping the
        // document later frees the whole tree.
        for (int i = 0; i < count; ++i)
            (new BenchElement(ETI_SHAPE, page))->drop();
        state.PauseTiming();
        document->drop();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Inverted rate, in seconds per element: 100,000 elements in 50 ms give 0.0000005, shown as
    // 500 n.
    state.counters["ns_per_element"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateElements)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Both the number of nodes built and the divisor of the per-element figures, so the two stay in
// step.
const int SELECTION = 10000;

// Owns the document and, through it, the page and nodes. The vector holds plain pointers without
// references of its own, valid as long as the document lives.
struct LargeSelection {
    LargeSelection()
    {
        document = new BenchElement(ETI_DOCUMENT, nullptr);
        page = new BenchElement(ETI_PAGE, document);
        page->drop();
        for (int i = 0; i < SELECTION; ++i) {
            auto* node = new BenchElement(ETI_SHAPE, page);
            nodes.push_back(node);
            node->drop();
        }
    }
    // The undo manager goes first, so that no recorded step outlives the elements it is about. A
    // manager pointer fetched by a benchmark is dead from here on.
    ~LargeSelection()
    {
        UndoManager::destroyInstance();
        document->drop();
    }

    // The move of the whole selection by (dx, dy) as one command.
    void move(kel::s32 dx)
    {
        // One scope around the loop gathers all nodes into a single step, which is complete once
        // move returns. The same dx is added to both coordinates.
        UndoScope scope;
        UndoManager* undo = scope.getUndoManager();
        for (BenchElement* node : nodes) {
            kel::io::IAttributes* before = nullptr;
            // Takes the image before the change and returns it through the reference; the position
            // must change between this call and endAttributeChange, which is given that image. It
            // is not dropped here.
            node->beginAttributeChange(before, undo);
            node->x += dx;
            node->y += dx;
            node->endAttributeChange(before, undo);
        }
    }

    BenchElement* document;
    BenchElement* page;
    std::vector<BenchElement*> nodes;
};

void BM_UndoStepRecord(benchmark::State& state)
{
    LargeSelection selection;
    UndoManager* undo = UndoManager::getInstance(true);
    long long held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Has to come before the heap is read: if the previous step were freed after the baseline,
        // its bytes would be subtracted from the new step's and held would come out near zero.
        undo->clear();
        const long long before = liveHeapBytes();
        state.ResumeTiming();
        selection.move(10);
        state.PauseTiming();
        // The step is closed by now, so this is its full weight. The last iteration's value is the
        // one reported: 20,000,000 bytes would give 2,000 per element.
        held = liveHeapBytes() - before;
        state.ResumeTiming();
    }
    state.counters["step_bytes_per_element"] = static_cast<double>(held) / SELECTION;
    state.SetItemsProcessed(state.iterations() * SELECTION);
}
BENCHMARK(BM_UndoStepRecord)->Unit(benchmark::kMillisecond);

// What the two attribute sets per node cost by themselves (filled and
// freed), the floor under the time to record a step.
void BM_SnapshotSetsOnly(benchmark::State& state)
{
    LargeSelection selection;
    for (auto _ : state) {
        for (BenchElement* node : selection.nodes) {
            // Two rounds stand for the images before and after a change. Each set is freed before
            // the next is made, whereas a recorded step has to keep what it needs.
            for (int image = 0; image < 2; ++image) {
                kel::io::IAttributes* set = kel::io::createAttributes();
                node->serializeAttributes(set, nullptr);
                set->drop();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * SELECTION);
}
BENCHMARK(BM_SnapshotSetsOnly)->Unit(benchmark::kMillisecond);

void BM_UndoStepUndoRedo(benchmark::State& state)
{
    LargeSelection selection;
    UndoManager* undo = UndoManager::getInstance(true);
    // The one step that the loop replays, recorded untimed.
    selection.move(10);
    for (auto _ : state) {
        // Undo takes a node's x from 10 to 0 and redo brings it back to 10, so every iteration
        // starts from the same state and needs no untimed reset.
        undo->undo();
        undo->redo();
    }
    // Each iteration passes over the selection twice, so it counts as 20,000 items.
    state.SetItemsProcessed(state.iterations() * SELECTION * 2);
}
BENCHMARK(BM_UndoStepUndoRedo)->Unit(benchmark::kMillisecond);

} // namespace
