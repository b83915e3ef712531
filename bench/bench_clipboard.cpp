// Copy, paste and delete of a large selection, and pasting many pages of one
// name into one folder: each is one command a user waits for, and none may
// grow faster than the elements it handles.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/paste/ClipboardTransfer.h"
#include "app/DeleteAndSelectAll.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "document/WebFolder.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/RecordingRenderer.h"

namespace {

// A document whose first page holds shapes and lines, each line joining two
// neighbouring shapes, every node selected as a user's Select All leaves it.
class Scene {
public:
    // Shapes fill a grid of 100 columns and each line joins shape i to the next one modulo the
    // shape count, so lines above zero need at least one shape. Scene(0, 0) skips both loops and
    // leaves an empty page.
    Scene(int shapes, int lines)
    {
        registerNodeTypes();
        setCurrentRenderer(&renderer);
        document = new WebDocument();
        page = document->createPage(nullptr);
        std::vector<WebDocumentShapeNode*> made;
        for (int i = 0; i < shapes; ++i) {
            WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr);
            // Shape 250 lands in column 50 of row 2, at (1500, 60).
            shape->setPosition(i % 100 * 30, i / 100 * 30);
            made.push_back(shape);
            // The page keeps the shape alive after this drop, which is why the raw pointers in
            // made can still be used for the lines below.
            shape->drop();
        }
        for (int i = 0; i < lines; ++i) {
            WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
            line->setFrom(0, 0, made[i % shapes], nullptr);
            line->setTo(0, 0, made[(i + 1) % shapes], nullptr);
            line->drop();
        }
        host.document = document;
        host.currentPage = page;
        canvas.onCanvas = true;
        canvas.canvasPage = page;
    }
    ~Scene()
    {
        // The selection is emptied while its elements still exist, then the document goes. The
        // global renderer pointer is reset because the renderer member dies right after this body.
        host.selection.Clear();
        document->drop();
        UndoManager::destroyInstance();
        setCurrentRenderer(nullptr);
    }
    void selectAll() { DeleteAndSelectAll::selectAll(host, canvas); }

    RecordingRenderer renderer;
    WebDocument* document = nullptr;
    Diagram* page = nullptr;
    FakeEditorHost host;
    SEditFocus canvas;
};

// With fewer lines than shapes, the modulo in Scene never wraps: the last line joins shapes 1999
// and 2000, and no pair is joined twice.
constexpr int SHAPES = 3000;
constexpr int LINES = 2000;

void BM_CopyNodes(benchmark::State& state)
{
    Scene scene(SHAPES, LINES);
    scene.selectAll();
    SClipboardContent content;
    for (auto _ : state) {
        ClipboardTransfer::copy(scene.host, scene.canvas, content);
        benchmark::DoNotOptimize(content.elements.data());
    }
    state.SetItemsProcessed(state.iterations() * (SHAPES + LINES));
    state.counters["bytes"] = static_cast<double>(content.elements.size());
}
BENCHMARK(BM_CopyNodes)->Unit(benchmark::kMillisecond);

// The copied nodes pasted back onto their page, as one undo step; the paste
// is undone outside the timing.
void BM_PasteNodes(benchmark::State& state)
{
    Scene scene(SHAPES, LINES);
    scene.selectAll();
    SClipboardContent content;
    ClipboardTransfer::copy(scene.host, scene.canvas, content);
    UndoManager* undo = UndoManager::getInstance(true);
    for (auto _ : state) {
        // The first pass empties the 5,000 element selection left by selectAll; later passes find
        // it already cleared by the untimed part.
        scene.host.selection.Clear();
        kel::u32 pasted = 0;
        ClipboardTransfer::pasteElements(scene.host, scene.canvas, content.elements.data(), content.elements.size(),
                                         &pasted);
        if (pasted != SHAPES + LINES)
            state.SkipWithError("the paste left elements out");
        state.PauseTiming();
        // The selection is cleared before the undo takes the pasted elements away. Undo and clear
        // then restore the page and empty the history; otherwise every pass would add 5,000 nodes
        // and paste onto a larger page.
        scene.host.selection.Clear();
        undo->undo();
        undo->clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (SHAPES + LINES));
}
BENCHMARK(BM_PasteNodes)->Unit(benchmark::kMillisecond);

// Deleting uses up the scene, so each pass builds a new one with the clock stopped, and the timed
// part is the deleteSelection call with its result check.
void BM_DeleteNodes(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(SHAPES, LINES);
        scene->selectAll();
        state.ResumeTiming();
        if (!DeleteAndSelectAll::deleteSelection(scene->host, scene->canvas).any())
            state.SkipWithError("nothing deleted");
        state.PauseTiming();
        if (!scene->page->getChildren().empty())
            state.SkipWithError("nodes left on the page");
        // Freed here rather than at the end of the body, where the clock runs again and the
        // teardown would be counted.
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (SHAPES + LINES));
}
// The count is fixed because the library otherwise adds passes until enough timed work is done,
// and each pass also pays for an untimed scene.
BENCHMARK(BM_DeleteNodes)->Unit(benchmark::kMillisecond)->Iterations(10);

// state.range(0) copied pages named "Plan" pasted into a folder already
// holding one: each gets the next free number.
void BM_PastePagesOfOneName(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Scene scene(0, 0);
    scene.page->setName(L"Plan");
    WebDocument* source = new WebDocument();
    ClipboardTransfer::ElementList pages;
    for (int i = 0; i < count; ++i) {
        Diagram* page = source->createPage(nullptr);
        page->setName(L"Plan");
        // The list borrows its pages from source, so source may be dropped only after
        // writeElementForm has turned them into bytes.
        pages.push_back(page);
    }
    std::vector<char> stream;
    ClipboardTransfer::writeElementForm(pages, stream);
    source->drop();
    WebFolder* folder = scene.document->createFolder(nullptr);
    // The scene's own page becomes the "Plan" already in the folder, so pasting 1,000 pages has to
    // find 1,000 further names.
    scene.page->setParent(folder, nullptr);
    UndoManager* undo = UndoManager::getInstance(true);
    for (auto _ : state) {
        scene.host.selection.SetSelectedElement(folder, true);
        kel::u32 pasted = 0;
        ClipboardTransfer::pasteElements(scene.host, scene.canvas, stream.data(), stream.size(), &pasted);
        if (pasted != static_cast<kel::u32>(count))
            state.SkipWithError("the paste left pages out");
        state.PauseTiming();
        scene.host.selection.Clear();
        // Takes the pasted pages out again, so each pass starts with one "Plan" in the folder
        // instead of a growing set of taken names.
        undo->undo();
        undo->clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// If the time grows in step with the pages, both sizes show about the same items per second;
// quadratic naming would cut the rate at 4,000 to about a quarter.
BENCHMARK(BM_PastePagesOfOneName)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
