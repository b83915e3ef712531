// Shape outlines: building one figure's polygon (every first layout pass does
// it for every shape), a page of mixed shapes laid out, and a line end meeting
// an outline. The tests/support recording renderer stands in for a real one.
#include <benchmark/benchmark.h>

#include "document/Diagram.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/support/RecordingRenderer.h"

namespace {

using kel::s32;

struct Figure {
    const char* name;
    s32 type;
    s32 width, height;
    s32 parameter; // radius, edge count or spikes
};

// The common presets and the largest outline of each figure.
const Figure kFigures[] = {
    {"rectangle", WebDocumentShapeNode::SHAPE_RECTANGLE, 120, 50, 0},
    {"round rectangle r16 (29 points)", WebDocumentShapeNode::SHAPE_ROUND_RECTANGLE, 120, 50, 16},
    {"round rectangle r200 (165 points)", WebDocumentShapeNode::SHAPE_ROUND_RECTANGLE, 600, 600, 200},
    {"ellipse 130 (34 points)", WebDocumentShapeNode::SHAPE_ELLIPSE, 130, 130, 0},
    {"ellipse 600 (102 points)", WebDocumentShapeNode::SHAPE_ELLIPSE, 600, 300, 0},
    {"hexagon", WebDocumentShapeNode::SHAPE_POLYGON, 104, 104, 6},
    {"32-gon", WebDocumentShapeNode::SHAPE_POLYGON, 104, 104, 32},
    {"star 7", WebDocumentShapeNode::SHAPE_STAR, 104, 104, 7},
    {"star 32 (65 points)", WebDocumentShapeNode::SHAPE_STAR, 104, 104, 32},
};

WebDocumentShapeNode* makeShape(Diagram* page, const Figure& figure)
{
    WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr);
    shape->setShapeType(figure.type);
    shape->setSize(figure.width, figure.height);
    if (figure.type == WebDocumentShapeNode::SHAPE_ROUND_RECTANGLE)
        shape->setBorderRadius(figure.parameter);
    if (figure.type == WebDocumentShapeNode::SHAPE_POLYGON)
        shape->setEdgeCount(figure.parameter);
    if (figure.type == WebDocumentShapeNode::SHAPE_STAR)
        shape->setSpikes(figure.parameter);
    shape->drop();
    return shape;
}

void BM_BuildOutline(benchmark::State& state)
{
    const Figure& figure = kFigures[state.range(0)];
    state.SetLabel(figure.name);
    RecordingRenderer renderer;
    Diagram* page = new Diagram(nullptr, nullptr);
    WebDocumentShapeNode* shape = makeShape(page, figure);
    page->layoutPage(&renderer);
    // A shape keeps its outline while its figure, place and size stay as they were, so
    // the place alternates between two that differ by one unit: every call builds.
    const kel::core::position2d<s32> places[2] = {shape->getLayoutPosition(),
                                                  shape->getLayoutPosition() + kel::core::position2d<s32>(1, 0)};
    int which = 0;
    for (auto _ : state) {
        which ^= 1;
        shape->setLayoutPosition(places[which]);
        shape->buildOutline(&renderer, 0, page);
        benchmark::DoNotOptimize(shape->getOutlinePolygon().const_pointer());
    }
    page->drop();
}
BENCHMARK(BM_BuildOutline)->DenseRange(0, sizeof kFigures / sizeof kFigures[0] - 1);

// Both layout passes over a page of shapes with one run of text each; the
// figure is built in pass 0 next to the text flow.
void BM_LayoutShapePage(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    RecordingRenderer renderer;
    renderer.setTextMetrics(7, 14);
    Diagram* page = new Diagram(nullptr, nullptr);
    const int figures = static_cast<int>(sizeof kFigures / sizeof kFigures[0]);
    for (int i = 0; i < count; ++i) {
        WebDocumentShapeNode* shape = makeShape(page, kFigures[i % figures]);
        shape->setPosition((i % 20) * 150, (i / 20) * 150);
        shape->insertText(kel::core::stringw(L"Step"), 0, nullptr);
    }
    for (auto _ : state) {
        page->layoutPage(&renderer);
        renderer.calls.clear();
    }
    state.SetItemsProcessed(state.iterations() * count);
    page->drop();
}
BENCHMARK(BM_LayoutShapePage)->Arg(100)->Arg(1000);

// One line end meeting a shape: the nearest crossing, and the nearest outline point.
void BM_LineMeetsOutline(benchmark::State& state)
{
    RecordingRenderer renderer;
    Diagram* page = new Diagram(nullptr, nullptr);
    WebDocumentShapeNode* ellipse = makeShape(page, kFigures[4]);
    page->layoutPage(&renderer);
    kel::core::position2di hit;
    kel::f32 distance = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ellipse->intersectOutline(kel::core::position2di(300, 150), kel::core::position2di(900, 400), hit));
        benchmark::DoNotOptimize(ellipse->getClosestOutlinePoint(kel::core::position2di(650, 40), &distance, nullptr));
    }
    page->drop();
}
BENCHMARK(BM_LineMeetsOutline);

} // namespace
