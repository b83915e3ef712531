// Dragging on a large page:
//   - one pointer move while 100 selected nodes are dragged, in the window-free
//     gesture alone (the rectangles and the drop-target search) on plain nodes;
//   - the same move as the user sees it: a motion event handled by the real
//     canvas of a tab (gesture, drop target, scroll bars) and the window
//     repainted, on a page of 5,000 shapes with text, at zoom 1 and zoomed out
//     until the whole page is in view;
//   - committing a move of 10,000 nodes with the lines attached to them, and
//     the undo record that move leaves, in bytes per node.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "document/WebDocumentNode.h"
#include "editor/CanvasState.h"
#include "editor/SelectTool.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/BenchToolkit.h"
#include "tests/support/RecordingRenderer.h"

namespace {

constexpr int kColumns = 100;
constexpr int kSpacing = 120;

struct DragPage {
    explicit DragPage(int nodes, int lines)
    {
        UndoManager::destroyInstance();
        UndoManager::setHost(nullptr);
        undo = UndoManager::getInstance(true);
        page = new Diagram(nullptr, nullptr);
        host.currentPage = page;
        for (int i = 0; i < nodes; ++i) {
            auto* n = new WebDocumentNode(page, nullptr);
            n->setPosition((i % kColumns) * kSpacing, (i / kColumns) * kSpacing);
            n->setSize(80, 50);
            all.push_back(n);
            n->drop();
        }
        for (int i = 0; i < lines; ++i) {
            auto* l = new WebDocumentLineNode(page, nullptr, ETI_LINE);
            WebDocumentNode* from = all[static_cast<size_t>(i % nodes)];
            // Every tenth line loops back to its node, with a waypoint to move.
            WebDocumentNode* to = i % 10 == 0 ? from : all[static_cast<size_t>((i * 7 + 1) % nodes)];
            l->setFrom(0, 0, from, nullptr);
            l->setTo(0, 0, to, nullptr);
            if (i % 10 == 0)
                l->addWaypoint(from->getPosition().x + 100, from->getPosition().y - 40, nullptr);
            l->drop();
        }
        page->layoutPage(&renderer);
    }
    ~DragPage()
    {
        host.selection.Clear();
        page->drop();
        UndoManager::destroyInstance();
    }
    // Selects the first count nodes, the first one primary.
    void selectFirst(int count)
    {
        host.selection.SetSelectedElement(all[0], true);
        for (int i = 1; i < count; ++i)
            host.selection.AddSelectedNode(all[static_cast<size_t>(i)]);
    }
    // A press in the middle of the first node: the whole selection is dragged.
    void press(SelectTool& gesture) { gesture.press(SPointer{{40, 25}}); }
    // What the Select tool works on: this page, as a canvas would hand it.
    SCanvasToolContext context() { return SCanvasToolContext{state, page, host, site}; }

    RecordingRenderer renderer;
    FakeEditorHost host;
    FakeToolSite site;
    CanvasState state;
    UndoManager* undo = nullptr;
    Diagram* page = nullptr;
    std::vector<WebDocumentNode*> all;
};

void BM_DragMove100Of5000(benchmark::State& st)
{
    DragPage p(5000, 2000);
    p.selectFirst(100);
    SelectTool gesture(p.context());
    p.press(gesture);
    int step = 0;
    for (auto _ : st) {
        ++step;
        const kel::core::position2d<kel::s32> at(40 + step % 300, 25 + step % 200);
        p.state.currentPoint = at;
        benchmark::DoNotOptimize(gesture.move(SPointer{at}));
    }
    gesture.cancel();
}
BENCHMARK(BM_DragMove100Of5000)->Unit(benchmark::kMicrosecond);

long long liveHeapBytes()
{
    return static_cast<long long>(mallinfo2().uordblks);
}

void BM_CommitMoveOf10000(benchmark::State& st)
{
    DragPage p(10000, 5000);
    p.selectFirst(10000);
    {
        // What the step holds: the heap it frees when the history is cleared.
        SelectTool gesture(p.context());
        p.press(gesture);
        p.state.currentPoint = {70, 45};
        gesture.move(SPointer{{70, 45}});
        gesture.release(SPointer{{70, 45}});
        const long long held = liveHeapBytes();
        p.undo->clear();
        st.counters["undo_bytes_per_node"] = static_cast<double>(held - liveHeapBytes()) / 10000.0;
        p.page->layoutPage(&p.renderer);
    }
    for (auto _ : st) {
        st.PauseTiming();
        SelectTool gesture(p.context());
        p.press(gesture);
        p.state.currentPoint = {70, 45};
        gesture.move(SPointer{{70, 45}});
        st.ResumeTiming();
        gesture.release(SPointer{{70, 45}});
        st.PauseTiming();
        p.undo->undo();
        p.page->layoutPage(&p.renderer);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_CommitMoveOf10000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A page of shapes with a gradient and a word each, in a tab of its own with
// the graphics-context renderer current, as the program paints.
struct DragTab {
    explicit DragTab(int nodes)
    {
        registerNodeTypes();
        UndoManager::destroyInstance();
        UndoManager::setHost(nullptr);
        UndoManager::getInstance(true);
        previous = getCurrentRenderer();
        setCurrentRenderer(&renderer);
        document = new WebDocument;
        page = document->createPage(nullptr);
        host.document = document;
        host.currentPage = page;
        const kel::video::SColor light(255, 250, 240, 200), dark(255, 200, 120, 40);
        for (int i = 0; i < nodes; ++i) {
            auto* n = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
            n->setPosition((i % kColumns) * kSpacing, (i / kColumns) * kSpacing);
            n->setSize(80, 50);
            n->setBackgroundMode(2);
            n->setGradientBeginColor(light);
            n->setBackgroundColor(dark);
            n->insertText(L"Step", 0, nullptr);
            all.push_back(n);
            n->drop();
        }
        frame = new wxFrame(nullptr, wxID_ANY, "drag", wxPoint(0, 0), wxSize(1600, 1000));
        view = new WebDocumentView(frame, page);
        canvas = view->GetEditor();
        canvas->GetCaretTimer().Stop();
        canvas->GetAutoScrollTimer().Stop();
        frame->Show();
        for (int i = 0; i < 20; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        canvas->Redraw(false);
    }
    ~DragTab()
    {
        host.selection.Clear();
        frame->Destroy();
        while (wxTopLevelWindows.Find(frame))
            wxTheApp->ProcessIdle();
        document->drop();
        setCurrentRenderer(previous);
        UndoManager::destroyInstance();
    }
    void mouse(wxEventType type, const wxPoint& pixel, bool held)
    {
        wxMouseEvent event(type);
        event.SetPosition(pixel);
        event.m_leftDown = held;
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }
    wxPoint pixelOf(int x, int y) const
    {
        canvas->DocumentToWindow(x, y);
        return wxPoint(x, y);
    }

    FakeEditorHost host;
    WebRendererWxWidgetsGraphicsContext renderer;
    WebRenderer* previous = nullptr;
    WebDocument* document = nullptr;
    Diagram* page = nullptr;
    std::vector<WebDocumentNode*> all;
    wxFrame* frame = nullptr;
    WebDocumentView* view = nullptr;
    WebDocumentEditor* canvas = nullptr;
};

// One pointer move with 100 of 5,000 shapes dragged: the motion event as the
// canvas handles it, then the repaint it asks for, into a bitmap of the
// window's size as OnPaint does. Argument: the zoom in percent.
void BM_DragStepOnCanvas(benchmark::State& st)
{
    if (!startBenchToolkit()) {
        st.SkipWithError("no display");
        return;
    }
    DragTab t(5000);
    t.canvas->SetZoom(static_cast<float>(st.range(0)) / 100.f);
    t.view->UpdateZoomAndToolbars(false, true, false);
    t.host.selection.SetSelectedElement(t.all[0], true);
    for (int i = 1; i < 100; ++i)
        t.host.selection.AddSelectedNode(t.all[static_cast<size_t>(i)]);
    const wxSize size = t.canvas->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    t.canvas->PaintTo(dc, size);
    // The shape's margin, outside its text: a press there moves.
    const wxPoint from = t.pixelOf(6, 40);
    t.mouse(wxEVT_LEFT_DOWN, from, true);
    if (!t.canvas->IsMovingSelection()) {
        st.SkipWithError("the press did not start a move");
        return;
    }
    int step = 0;
    for (auto _ : st) {
        ++step;
        t.mouse(wxEVT_MOTION, from + wxPoint(step % 300, step % 200), true);
        t.canvas->PaintTo(dc, size);
    }
    st.counters["width"] = size.x;
    st.counters["height"] = size.y;
    wxMouseCaptureLostEvent lost(t.canvas->GetId());
    lost.SetEventObject(t.canvas);
    t.canvas->GetEventHandler()->ProcessEvent(lost);
    dc.SelectObject(wxNullBitmap);
}
// Zoom 1 (part of the page in view) and 12 % (the whole 12,000 x 6,000 page).
BENCHMARK(BM_DragStepOnCanvas)->Arg(100)->Arg(12)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
