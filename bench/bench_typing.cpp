// One key typed into a text node on a 5,000-node page, in the real main
// window under the virtual display, from the key event to the repainted
// window: the key's handling, the page's layout and the repaint of what the
// key invalidated.
//   - own caret: a character event on the canvas;
//   - native control: a character written into the control over the node,
//     copied into the node, the views refreshed (RefreshViews with content)
//     and the canvas repainted.
// Each iteration types a character or deletes one, in turn, so the text
// stays the same length.
//
// Runs in private HOME and XDG folders, so the user's settings and recent
// files are not touched.
#include <benchmark/benchmark.h>

#include <string>

#include <wx/textctrl.h>

#include "app/wx/MainFrame.h"
#include "app/wx/MainView.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "editor/wx/InDocumentTextEditorCtrl.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/NativeTextInput.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/support/BenchHome.h"
#include "tests/support/BenchPage.h"
#include "tests/support/BenchToolkit.h"

namespace {

const wxSize kFrameSize(1900, 1150);

// 5,000 nodes: texts of about 20 characters and shapes with gradients and a
// label, in a grid that fills the canvas at zoom 0.42.
const std::string& documentPath()
{
    static std::string path;
    if (path.empty()) {
        registerNodeTypes();
        WebDocument* document = new WebDocument();
        Diagram* page = document->createPage(nullptr);
        fillBenchPage(page, 2500, 45, false);
        document->setActivePageId(page->getId());
        path = benchHome() + "/typing-5000.skmd";
        if (!document->saveToFile(path.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES))
            std::abort();
        document->drop();
    }
    return path;
}

// The main window with the page open at the zoom, and a text node in the
// middle of the view selected and in edit mode.
struct TypingWindow {
    MainFrame* frame = nullptr;
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* node = nullptr;

    explicit TypingWindow(float zoom)
    {
        frame = new MainFrame(nullptr, kFrameSize);
        frame->Show();
        settleBenchEvents();
        if (!frame->LoadDocument(kel::core::stringw(documentPath().c_str()), false, false))
            std::abort();
        settleBenchEvents();
        WebDocumentView* view = frame->GetMainView()->GetCurrentPageView();
        canvas = view->GetEditor();
        canvas->SetZoom(zoom);
        view->UpdateZoomAndToolbars(false, true, false);
        settleBenchEvents();
        // A text node about the middle of the grid.
        int index = 0;
        for (WebHierarchicalElement* child : canvas->GetPage()->getChildren()) {
            if (child->getType() == ETI_TEXT && index++ == 1100) {
                node = static_cast<WebDocumentTextNode*>(child);
                break;
            }
        }
        frame->SetSelectedElement(node, true, true);
        canvas->SetEditedTextNode(node);
        node->setCaretPosition(node->getTextLength());
        settleBenchEvents();
    }
    ~TypingWindow()
    {
        canvas->SetEditedTextNode(nullptr);
        frame->Destroy();
        wxTheApp->ProcessIdle();
        settleBenchEvents();
    }
};

void BM_TypeKeyOwnCaret(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    useNativeTextInput = false;
    TypingWindow window(static_cast<float>(state.range(0)) / 100.f);
    const int layoutsBefore = window.canvas->GetLayoutCount();
    bool type = true;
    for (auto _ : state) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = type ? static_cast<int>('x') : static_cast<int>(WXK_BACK);
        event.m_uniChar = type ? static_cast<wxChar>('x') : static_cast<wxChar>(WXK_BACK);
        event.SetEventObject(window.canvas);
        window.canvas->GetEventHandler()->ProcessEvent(event);
        window.canvas->Update();
        type = !type;
    }
    state.counters["layouts"] =
        benchmark::Counter(window.canvas->GetLayoutCount() - layoutsBefore, benchmark::Counter::kAvgIterations);
}
// Zoom 1 (about 1,000 nodes in view) and 0.42 (all 5,000 in view).
BENCHMARK(BM_TypeKeyOwnCaret)->Arg(100)->Arg(42)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_TypeKeyNativeControl(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    useNativeTextInput = true;
    {
        TypingWindow window(static_cast<float>(state.range(0)) / 100.f);
        InDocumentTextEditorCtrl* control = window.canvas->GetNativeTextControl();
        if (!control) {
            state.SkipWithError("no native control");
        } else {
            control->SetInsertionPointEnd();
            bool type = true;
            for (auto _ : state) {
                if (type) {
                    control->WriteText("x");
                } else {
                    const long end = control->GetLastPosition();
                    control->Remove(end - 1, end);
                }
                // The change is written into the node once the event turn is over.
                wxTheApp->ProcessPendingEvents();
                window.canvas->Update();
                type = !type;
            }
        }
    }
    useNativeTextInput = false;
}
BENCHMARK(BM_TypeKeyNativeControl)->Arg(100)->Arg(42)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
