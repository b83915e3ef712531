// The explorer trees and the property window, which the main window rebuilds
// on every refresh: the element browser listing a page of 5,000 nodes (texts,
// shapes and the lines between them; target under 50 ms) when a refresh
// changes nothing of its structure (a selection, a moved node) and when every
// item is new (another page, also of 50,000 nodes; also with the rows drawn
// afterwards), a group of 250, 5,000 or 50,000 nodes closed and opened again
// (the first told to the toolkit row by row, the others as a new list), the
// same list made by the window-free model alone, and one rebuild of the
// property window for a selected shape (target under 5 ms).
#include <benchmark/benchmark.h>

#include <wx/frame.h>

#include "app/panes/ExplorerTreeModel.h"
#include "app/panes/wx/ElementBrowser.h"
#include "app/panes/wx/PropertyWindow.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/BenchToolkit.h"
#include "tests/support/RecordingPaneHost.h"

namespace {

// One page of count nodes in threes of a text, a shape and a line from the
// shape to the text; the document holds every reference.
struct LargePage {
    explicit LargePage(int count = 5000) : document(new WebDocument()), page(document->createPage(nullptr))
    {
        for (int n = 0; n < count; n += 3) {
            const int x = (n % 30) * 40;
            const int y = (n / 30) * 60;
            WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
            text->setPosition(x, y);
            text->insertText(L"Node text, a few words long", 0, nullptr);
            WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
            shape->setPosition(x + 10, y + 200);
            if (n + 2 < count) {
                WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
                line->setFrom(x + 50, y + 225, shape, nullptr);
                line->setTo(x + 60, y + 20, text, nullptr);
                line->drop();
            }
            text->drop();
            shape->drop();
        }
    }
    ~LargePage() { document->drop(); }
    LargePage(const LargePage&) = delete;
    LargePage& operator=(const LargePage&) = delete;

    WebDocument* document;
    Diagram* page;
};

void BM_ElementBrowserModel(benchmark::State& state)
{
    LargePage large;
    ExplorerTreeModel model;
    model.setMode(ExplorerTreeModel::MODE_PAGE_NODES);
    for (auto _ : state) {
        model.rebuild(large.document, large.page);
        benchmark::DoNotOptimize(model.getItems().data());
    }
    state.counters["items"] = static_cast<double>(model.getItems().size());
}
BENCHMARK(BM_ElementBrowserModel)->Unit(benchmark::kMillisecond);

void BM_ElementBrowserRebuild(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    LargePage large;
    FakeEditorHost host;
    host.document = large.document;
    host.currentPage = large.page;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(400, 600));
    ElementBrowser* browser = new ElementBrowser(frame);
    frame->Show();
    wxTheApp->ProcessIdle();
    for (auto _ : state)
        browser->RefreshTree();
    state.counters["items"] = static_cast<double>(browser->GetItemCount());
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_ElementBrowserRebuild)->Unit(benchmark::kMillisecond);

// Every rebuild shows the other of two such pages: all items are new.
void BM_ElementBrowserRebuildOtherPage(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    LargePage first(static_cast<int>(state.range(0)));
    LargePage second(static_cast<int>(state.range(0)));
    FakeEditorHost host;
    host.document = first.document;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(400, 600));
    ElementBrowser* browser = new ElementBrowser(frame);
    frame->Show();
    wxTheApp->ProcessIdle();
    bool showFirst = false;
    for (auto _ : state) {
        state.PauseTiming();
        showFirst = !showFirst;
        host.document = showFirst ? first.document : second.document;
        host.currentPage = showFirst ? first.page : second.page;
        state.ResumeTiming();
        browser->RefreshTree();
    }
    state.counters["items"] = static_cast<double>(browser->GetItemCount());
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_ElementBrowserRebuildOtherPage)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The same, with what the toolkit does afterwards: the rows drawn and the
// idle handlers run. The CPU column is the cost; the wall time also holds the
// waits for the display server (3 x 8 ms).
void BM_ElementBrowserRebuildOtherPageAndDraw(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    LargePage first;
    LargePage second;
    FakeEditorHost host;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(400, 600));
    ElementBrowser* browser = new ElementBrowser(frame);
    frame->Show();
    wxTheApp->Yield(true);
    bool showFirst = false;
    for (auto _ : state) {
        showFirst = !showFirst;
        host.document = showFirst ? first.document : second.document;
        host.currentPage = showFirst ? first.page : second.page;
        browser->RefreshTree();
        for (int turn = 0; turn < 3; ++turn) {
            wxTheApp->Yield(true);
            wxMilliSleep(8);
        }
    }
    state.counters["items"] = static_cast<double>(browser->GetItemCount());
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_ElementBrowserRebuildOtherPageAndDraw)->Unit(benchmark::kMillisecond);

// A page whose nodes all lie in one group: each pass closes the group and
// opens it again, as a click on its expander does.
void BM_ElementBrowserCloseAndOpenGroup(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebDocument* document = new WebDocument();
    Diagram* page = document->createPage(nullptr);
    WebDocumentTextNode* group = new WebDocumentTextNode(page, nullptr);
    group->setAcceptsDraggedLayoutChildren(true);
    for (int n = 0; n < state.range(0); ++n) {
        WebDocumentTextNode* text = new WebDocumentTextNode(group, nullptr);
        text->insertText(L"Node text, a few words long", 0, nullptr);
        text->drop();
    }
    FakeEditorHost host;
    host.document = document;
    host.currentPage = page;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(400, 600));
    ElementBrowser* browser = new ElementBrowser(frame);
    frame->Show();
    wxTheApp->ProcessIdle();
    browser->RefreshTree();
    for (auto _ : state) {
        browser->Collapse(browser->GetItemOfElement(group));
        browser->Expand(browser->GetItemOfElement(group));
    }
    state.counters["rows"] = static_cast<double>(browser->GetRowCount());
    frame->Destroy();
    wxTheApp->ProcessIdle();
    group->drop();
    document->drop();
}
BENCHMARK(BM_ElementBrowserCloseAndOpenGroup)->Arg(250)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_PropertyWindowRebuild(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebDocument* document = new WebDocument();
    Diagram* page = document->createPage(nullptr);
    WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
    shape->insertText(L"A shape with a line of text", 0, nullptr);
    FakeEditorHost host;
    host.document = document;
    host.selection.SetSelectedElement(shape, true);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(300, 600));
    RecordingPaneHost paneHost;
    PropertyWindow* window = new PropertyWindow(frame, paneHost, wxSize(220, 500));
    frame->Show();
    wxTheApp->ProcessIdle();
    for (auto _ : state)
        window->RefreshProperties();
    state.counters["rows"] = static_cast<double>(window->GetPropertyList().size());
    frame->Destroy();
    wxTheApp->ProcessIdle();
    host.selection.Clear();
    shape->drop();
    document->drop();
}
BENCHMARK(BM_PropertyWindowRebuild)->Unit(benchmark::kMillisecond);

} // namespace
