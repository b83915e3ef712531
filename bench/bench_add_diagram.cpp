// Add Diagram copying a page of shapes joined by lines: the copy, its fresh
// ids and its lines' re-attached ends are one command a user waits for, and
// must grow with the page, not with its square. Compare the two sizes'
// time per node.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/export/PageCopy.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/support/RecordingRenderer.h"

namespace {

// state.range(0) nodes on one page: two thirds shapes, one third lines each
// joining two neighbouring shapes.
void BM_AddDiagramCopy(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const int shapes = nodes * 2 / 3;
    registerNodeTypes();
    RecordingRenderer renderer;
    setCurrentRenderer(&renderer);
    WebDocument* document = new WebDocument();
    Diagram* page = document->createPage(nullptr);
    page->setName(L"Plan");
    std::vector<WebDocumentShapeNode*> made;
    for (int i = 0; i < shapes; ++i) {
        WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr);
        shape->setPosition(i % 100 * 30, i / 100 * 30);
        made.push_back(shape);
        shape->drop();
    }
    for (int i = shapes; i < nodes; ++i) {
        WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
        line->setFrom(0, 0, made[i % shapes], nullptr);
        line->setTo(0, 0, made[(i + 1) % shapes], nullptr);
        line->drop();
    }
    UndoManager* undo = UndoManager::getInstance(true);
    for (auto _ : state) {
        WebHierarchicalElement* copy = nullptr;
        {
            UndoScope scope;
            copy = copyPageInto(*document, page, nullptr, scope.getUndoManager());
        }
        if (!copy || copy->getChildren().size() != static_cast<kel::u32>(nodes))
            state.SkipWithError("the copy is not whole");
        state.PauseTiming();
        undo->undo();
        undo->clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * nodes);
    document->drop();
    UndoManager::destroyInstance();
    setCurrentRenderer(nullptr);
}
BENCHMARK(BM_AddDiagramCopy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
