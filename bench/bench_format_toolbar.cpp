// The document tab's formatting toolbars, under the virtual display:
//   - opening a tab after the first one of the run: both toolbars with the
//     face list (every installed family) and the style previews (drawn once
//     per run), until the tab is laid out;
//   - the toolbars' refresh after a selection change, between a text shape
//     (every text control set and enabled) and an image (all of them
//     cleared and disabled).
// Targets: a tab under 50 ms, a refresh under 1 ms.
#include <benchmark/benchmark.h>

#include <wx/frame.h>

#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/BenchHome.h"
#include "tests/support/BenchToolkit.h"

namespace {

// A document of one page with a text shape and an image, the fake host
// installed and the program's renderer current.
struct TabBench {
    TabBench() : document(new WebDocument), page(document->createPage(nullptr))
    {
        setCurrentRenderer(&renderer);
        host.document = document;
        host.currentPage = page;
        shape = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
        shape->setPosition(40, 40);
        shape->insertText(L"Formatted text", 0, nullptr);
        shape->drop();
        image = new WebDocumentImageNode(page, nullptr);
        image->setPosition(300, 40);
        image->drop();
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(20, 20), wxSize(1200, 800));
        frame->Show();
    }
    ~TabBench()
    {
        host.selection.Clear();
        frame->Destroy();
        wxTheApp->ProcessIdle();
        document->drop();
        setCurrentRenderer(nullptr);
    }
    WebDocumentView* openTab()
    {
        WebDocumentView* view = new WebDocumentView(frame, page);
        frame->Layout();
        view->SetSize(frame->GetClientSize());
        return view;
    }

    FakeEditorHost host;
    WebRendererWxWidgetsGraphicsContext renderer;
    WebDocument* document;
    Diagram* page;
    WebDocumentShapeNode* shape = nullptr;
    WebDocumentImageNode* image = nullptr;
    wxFrame* frame = nullptr;
};

void BM_OpenTabAfterTheFirst(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    TabBench bench;
    bench.openTab()->Destroy(); // the face list and the previews of the run
    wxTheApp->ProcessIdle();
    for (auto _ : state) {
        WebDocumentView* view = bench.openTab();
        benchmark::DoNotOptimize(view);
        state.PauseTiming();
        view->Destroy();
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTabAfterTheFirst)->Unit(benchmark::kMillisecond);

void BM_ToolbarRefreshAfterSelectionChange(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    TabBench bench;
    WebDocumentView* view = bench.openTab();
    bool onShape = false;
    for (auto _ : state) {
        onShape = !onShape;
        bench.host.selection.SetSelectedElement(onShape ? static_cast<WebDocumentNode*>(bench.shape) : bench.image,
                                                true);
        view->UpdateToolbarVisibility();
        view->UpdateTextToolbar(false);
        view->UpdateLineToolbar();
    }
}
BENCHMARK(BM_ToolbarRefreshAfterSelectionChange)->Unit(benchmark::kMicrosecond);

} // namespace
