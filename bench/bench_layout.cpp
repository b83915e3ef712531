// Page layout cost: both layout passes and the extent walk over plain nodes,
// which every paint and export runs.
#include <benchmark/benchmark.h>

#include "document/Diagram.h"
#include "document/WebDocumentNode.h"
#include "render/WebRenderer.h"

namespace {

// Answers the few questions layout asks; draws nothing.
class LayoutOnlyRenderer : public WebRenderer {
public:
    // Every query gets the same view size and a zero scroll offset, so the layouts in one run all
    // work from identical answers.
    kel::core::dimension2di getViewSize() const override { return kel::core::dimension2di(1920, 1080); }
    kel::core::position2di getScrollOffset() const override { return kel::core::position2di(0, 0); }
    void clearToColor(kel::video::SColor, WebImage*) override {}
    void setClipRect(const kel::core::recti&) override {}
    void setClipPolygon(const kel::core::dynarray<kel::core::position2df>&) override {}
    void setClipOutsidePolygon(const kel::core::dynarray<kel::core::position2df>&) override {}
    void resetClip() override {}
    void drawRectangle(const kel::core::recti&, kel::video::SColor, kel::s32, kel::video::SColor, bool, bool, bool,
                       WebImage*) override
    {
    }
    void drawRectangleOutline(const kel::core::recti&, kel::video::SColor, kel::s32, bool, bool) override {}
    void drawBitmap(const kel::core::position2di&, const wxBitmap&, bool) override {}
    void drawLine(const kel::core::position2di&, const kel::core::position2di&, kel::video::SColor, kel::s32, bool,
                  bool) override
    {
    }
    void drawImage(const kel::core::position2di&, WebImage*) override {}
    void drawImageScaled(const kel::core::recti&, WebImage*, WebImage*, bool) override {}
    void drawGradientRect(const kel::core::recti&, kel::video::SColor, kel::video::SColor, bool) override {}
    void drawNativeControl(const kel::core::recti&, kel::s32) override {}
    void drawPolygon(const kel::core::dynarray<kel::core::position2df>&, bool, kel::video::SColor, kel::s32,
                     kel::video::SColor, bool, bool, kel::s32, kel::s32, const kel::video::SColor*, bool,
                     WebImage*) override
    {
    }
    void drawEllipse(const kel::core::recti&, bool, kel::video::SColor, kel::s32, kel::video::SColor, bool, bool,
                     const kel::video::SColor*, bool) override
    {
    }
    // Text measures as empty while the line height below stays a non-zero 10. The benchmarks here
    // set no text on their nodes.
    kel::core::dimension2di getTextExtent(const stringw&, const SFontStyle&) override { return {}; }
    void getCharacterWidths(const stringw&, const SFontStyle&, kel::core::dynarray<kel::s32>&) override {}
    kel::s32 getLineHeight(const SFontStyle&) override { return 10; }
    void drawText(const kel::core::position2di&, const SFontStyle&, const stringw&, bool, WebImage*) override {}
    WebImage* createImage(const stringw&, kel::s32, kel::s32, bool, bool, bool, bool) override { return nullptr; }
    WebImage* getPlaceholderImage(kel::s32) override { return nullptr; }
};

// The page is built before the timed loop, so an iteration covers only layoutPage and the
// getPageExtent walk that follows it. No node changes between iterations, so what is timed is the
// repeated layout of an unchanged page. The per_node counter divides the elapsed time by nodes
// times iterations: 225 us per iteration over 5000 nodes shows as 45n.
void BM_LayoutPage(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    LayoutOnlyRenderer renderer;
    Diagram* page = new Diagram(nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        WebDocumentNode* node = new WebDocumentNode(page, nullptr);
        // Rows of 200 on a 30-unit pitch: node 4999 lands in column 199, row 24, at (5970, 720).
        // At 25 x 25 the nodes keep a gap of 5 and never overlap, and the grid runs well past the
        // 1920-wide view.
        node->setPosition((i % 200) * 30, (i / 200) * 30);
        node->setSize(25, 25);
        // Gives up the creating reference; the page holds its own, which keeps the node alive for
        // the loop.
        node->drop();
    }
    for (auto _ : state) {
        page->layoutPage(&renderer);
        // Consuming the extent keeps the compiler from discarding the walk as unused work.
        benchmark::DoNotOptimize(page->getPageExtent());
    }
    state.counters["nodes"] = count;
    // Time per node (shown with an SI prefix, "45n" is 45 ns).
    state.counters["per_node"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    page->drop();
}
// 25 and 250 full rows; comparing per_node between the two shows whether the cost grows faster
// than the node count.
BENCHMARK(BM_LayoutPage)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Times three outline queries together on one node, so the reported figure is their sum.
void BM_OutlineAttachment(benchmark::State& state)
{
    LayoutOnlyRenderer renderer;
    Diagram* page = new Diagram(nullptr, nullptr);
    // This reference is kept until after the loop, because the queries call the node directly.
    WebDocumentNode* node = new WebDocumentNode(page, nullptr);
    node->setSize(100, 60);
    // Runs once, outside the timing, so the queries meet a node that has been through layout.
    page->layoutPage(&renderer);
    float fraction = 0.f;
    for (auto _ : state) {
        kel::core::position2di hit;
        benchmark::DoNotOptimize(node->intersectOutline(kel::core::position2di(50, 30), kel::core::position2di(400, 90), hit));
        benchmark::DoNotOptimize(node->attachPointOnOutline(fraction));
        benchmark::DoNotOptimize(node->getClosestOutlinePoint(kel::core::position2di(130, 10), nullptr, nullptr));
        // Steps the attachment point along the outline instead of repeating one position. The test
        // precedes the step, so each cycle passes one value just above 1 before returning to 0.
        fraction = fraction > 1.f ? 0.f : fraction + 0.01f;
    }
    node->drop();
    page->drop();
}
BENCHMARK(BM_OutlineAttachment);

} // namespace
