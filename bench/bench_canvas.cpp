// The page on screen, in the real main window under the virtual display:
//   - one repaint of the current tab's canvas through PaintTo, into a bitmap
//     of the canvas's own size, with 1,000 items in view at zoom 1 and 5,000
//     items in view zoomed out (texts, shapes with gradients, lines);
//   - one repaint of only a caret's rectangle (what the caret timer asks for);
//   - switching to another tab of a 5,000-node page until it has painted once,
//     with the panes that follow the page in front (counted per run);
//   - opening a 5,000-node document until its tab is laid out and painted
//     once, with the text measurements warm (the document was opened before
//     in the run), and the first open of a fresh window apart; the reading of
//     that document alone;
//   - one wheel zoom step on a page of 10,000 text nodes of texts all
//     different, from the step to the repainted window, each step to another
//     zoom than the one before;
//   - opening a document of five 8,000 x 8,000 pictures (one past the decoded-pixel
//     budget) until its tab has painted once, the pictures still on their way.
//
// Runs in private HOME and XDG folders, so the user's settings and recent
// files are not touched.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <filesystem>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainFrame.h"
#include "app/wx/MainView.h"
#include "dialogs/UserPrompt.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "render/WebRendererWxWidgets.h"
#include "tests/support/BenchHome.h"
#include "tests/support/BenchPage.h"
#include "tests/support/BenchToolkit.h"

// The toolkit's frame clock, which tells when a painted frame is shown.
#include <gtk/gtk.h>

namespace {

// The window the canvas is measured in: its canvas is about 1,500 x 900.
const wxSize kFrameSize(1900, 1150);

// Columns of the grid: 1,000 items fill a view of about 1,500 x 900 at zoom 1,
// 5,000 fill it at zoom 0.42.
int columnsFor(int items)
{
    return items == 1000 ? 20 : 45;
}

// A document of pageCount pages of items items each, no two texts alike,
// written once.
const std::string& documentPath(int items, int pageCount)
{
    const int columns = columnsFor(items);
    static std::map<std::pair<int, int>, std::string> paths;
    std::string& path = paths[{items, pageCount}];
    if (path.empty()) {
        registerNodeTypes();
        WebDocument* document = new WebDocument();
        for (int p = 0; p < pageCount; ++p)
            fillBenchPage(document->createPage(nullptr), items / 3, columns, true, true);
        document->setActivePageId((*document->getChildren().begin())->getId());
        path = benchHome() + "/canvas-" + std::to_string(items) + "-" + std::to_string(pageCount) + ".skmd";
        if (!document->saveToFile(path.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES))
            std::abort();
        document->drop();
    }
    return path;
}

WebDocumentEditor* currentCanvas(MainFrame* frame)
{
    WebDocumentView* view = frame->GetMainView()->GetCurrentPageView();
    return view ? view->GetEditor() : nullptr;
}

MainFrame* openWindow(const std::string& document)
{
    MainFrame* frame = new MainFrame(nullptr, kFrameSize);
    frame->Show();
    settleBenchEvents();
    if (!frame->LoadDocument(kel::core::stringw(document.c_str()), false, false))
        std::abort();
    settleBenchEvents();
    return frame;
}

void closeWindow(MainFrame* frame)
{
    frame->Destroy();
    wxTheApp->ProcessIdle();
    settleBenchEvents();
}

// What the wait for a first paint sees of the toolkit's frames: the canvas
// has painted, and the frame that painted it has ended (painted and shown).
struct SFirstPaint {
    bool painted = false;
    bool shown = false;
    std::chrono::steady_clock::time_point shownAt;
};

void onFrameEnd(GdkFrameClock*, gpointer data)
{
    SFirstPaint* wait = static_cast<SFirstPaint*>(data);
    if (wait->painted && !wait->shown) {
        wait->shown = true;
        wait->shownAt = std::chrono::steady_clock::now();
    }
}

// Calls onFrameEnd with wait at the end of each frame of the window's frame
// clock, until the returned function is called. Nothing is connected while
// the window has no clock (not yet realized): the paint then ends the wait.
std::function<void()> watchFrameEnds(wxWindow* window, SFirstPaint* wait)
{
    GdkFrameClock* clock = gtk_widget_get_frame_clock(window->GetHandle());
    if (!clock)
        return nullptr;
    const gulong handler = g_signal_connect(clock, "after-paint", G_CALLBACK(onFrameEnd), wait);
    return [clock, handler] { g_signal_handler_disconnect(clock, handler); };
}

// Runs the event loop until the current tab's canvas has painted once, as
// the application does after an open: a tab opened moments ago is shown,
// sized and painted by the toolkit's own events, all of the window in one
// frame. Nothing forces a paint first: a synchronous Update painted the side
// panes and toolbars in a pass of their own, which the application never
// does, and not the new canvas. The tab has painted once when the frame
// that painted its canvas ends: that moment is returned, so a frame the
// toolkit runs right after it (restyling a few controls) is not counted.
// Null after two seconds without a paint.
std::optional<std::chrono::steady_clock::time_point> waitForFirstPaint(MainFrame* frame)
{
    WebDocumentEditor* canvas = currentCanvas(frame);
    if (!canvas)
        return std::nullopt;
    SFirstPaint wait;
    // Unbound below: the canvas may outlive this wait (the next open can
    // show its page in the same tab).
    const auto onPaint = [&wait](wxPaintEvent& event) {
        wait.painted = true;
        event.Skip();
    };
    canvas->Bind(wxEVT_PAINT, onPaint);
    const std::function<void()> unwatch = watchFrameEnds(frame, &wait);
    const wxLongLong giveUp = wxGetLocalTimeMillis() + 2000;
    while (!wait.shown && wxGetLocalTimeMillis() < giveUp) {
        wxTheApp->Yield(true);
        // Without a frame clock the paint itself is the end.
        if (!unwatch && wait.painted && !wait.shown) {
            wait.shown = true;
            wait.shownAt = std::chrono::steady_clock::now();
        }
    }
    if (unwatch)
        unwatch();
    canvas->Unbind(wxEVT_PAINT, onPaint);
    if (!wait.shown)
        return std::nullopt;
    return wait.shownAt;
}

// One full repaint through PaintTo at the canvas's size; zoom as given.
void BM_CanvasPaint(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const int items = static_cast<int>(state.range(0));
    const float zoom = static_cast<float>(state.range(1)) / 100.f;
    MainFrame* frame = openWindow(documentPath(items, 1));
    WebDocumentEditor* canvas = currentCanvas(frame);
    canvas->SetZoom(zoom);
    frame->GetMainView()->GetCurrentPageView()->UpdateZoomAndToolbars(false, true, false);
    const wxSize size = canvas->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    canvas->PaintTo(dc, size); // once before: images and fonts
    for (auto _ : state)
        canvas->PaintTo(dc, size);
    state.counters["width"] = size.x;
    state.counters["height"] = size.y;
    dc.SelectObject(wxNullBitmap);
    closeWindow(frame);
}
// The grid alone (an empty page), then 1,000 and 5,000 items in view.
BENCHMARK(BM_CanvasPaint)->Args({0, 100})->Args({1000, 100})->Args({5000, 42})->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A repaint of only a caret's few pixels, as the caret timer asks for one,
// with 1,000 items in view.
void BM_CanvasPaintCaretArea(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    MainFrame* frame = openWindow(documentPath(1000, 1));
    WebDocumentEditor* canvas = currentCanvas(frame);
    const wxSize size = canvas->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    const wxRect caret(400, 300, 4, 20);
    canvas->PaintTo(dc, size, &caret);
    for (auto _ : state)
        canvas->PaintTo(dc, size, &caret);
    dc.SelectObject(wxNullBitmap);
    closeWindow(frame);
}
BENCHMARK(BM_CanvasPaintCaretArea)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Two tabs of 5,000-node pages; each iteration brings the other one to the
// front and waits until it has painted.
void BM_SwitchTab(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    MainFrame* frame = openWindow(documentPath(5000, 2));
    WebDocument* document = frame->GetDocument();
    auto page = document->getChildren().begin();
    WebHierarchicalElement* pages[2] = {*page, *(++page)};
    MainView* notebook = frame->GetMainView();
    notebook->FindOrOpenPage(pages[1], true, true);
    settleBenchEvents();
    notebook->FindOrOpenPage(pages[0], true, true);
    settleBenchEvents();
    int next = 1;
    int paints = 0;
    for (size_t i = 0; i < 2; ++i)
        notebook->GetPageView(i)->GetEditor()->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
    int layoutsBefore = 0;
    for (size_t i = 0; i < 2; ++i)
        layoutsBefore += notebook->GetPageView(i)->GetEditor()->GetLayoutCount();
    const int propertiesBefore = frame->GetPropertyWindow()->GetRefreshCount();
    const int diagramsBefore = frame->GetDocumentExplorer()->GetRefreshCount();
    for (auto _ : state) {
        notebook->FindOrOpenPage(pages[next], false, true);
        currentCanvas(frame)->Update();
        next = 1 - next;
    }
    int layoutsAfter = 0;
    for (size_t i = 0; i < 2; ++i)
        layoutsAfter += notebook->GetPageView(i)->GetEditor()->GetLayoutCount();
    state.counters["layouts"] = layoutsAfter - layoutsBefore;
    state.counters["paints"] = paints;
    // Per switch: the panes follow the page in front, Properties rebuilt
    // once, the Diagrams pane moving its highlight without a rebuild.
    state.counters["properties"] = benchmark::Counter(frame->GetPropertyWindow()->GetRefreshCount() - propertiesBefore,
                                                      benchmark::Counter::kAvgIterations);
    state.counters["diagrams"] = benchmark::Counter(frame->GetDocumentExplorer()->GetRefreshCount() - diagramsBefore,
                                                    benchmark::Counter::kAvgIterations);
    closeWindow(frame);
}
BENCHMARK(BM_SwitchTab)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Only the reading of the same 5,000-node document, the first phase of the
// open: a new document reads the file while the window's renderer is current,
// as the main window reads it; the document is dropped outside the timing.
void BM_ReadOpenedDocument(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const std::string& path = documentPath(5000, 1);
    MainFrame* frame = openWindow(path);
    for (auto _ : state) {
        WebDocument* document = new WebDocument();
        if (document->loadFromFile(path.c_str()) != DOCUMENT_LOAD_OK)
            state.SkipWithError("the document did not load");
        state.PauseTiming();
        document->drop();
        state.ResumeTiming();
    }
    closeWindow(frame);
}
BENCHMARK(BM_ReadOpenedDocument)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Opens the document and sets the iteration's time: from the start of the
// open until the frame that first painted the new tab has ended. False
// (with the error set) when it did not open or paint.
bool timeOpen(benchmark::State& state, MainFrame* frame, const kel::core::stringw& path)
{
    const auto start = std::chrono::steady_clock::now();
    if (!frame->LoadDocument(path, false, false)) {
        state.SkipWithError("the document did not load");
        return false;
    }
    const auto shown = waitForFirstPaint(frame);
    if (!shown) {
        state.SkipWithError("the tab did not paint");
        return false;
    }
    state.SetIterationTime(std::chrono::duration<double>(*shown - start).count());
    return true;
}

// Load, lay out and paint the tab once; the same window opened the document
// before, so text measurements are warm.
void BM_OpenToFirstPaint(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const std::string& path = documentPath(5000, 1);
    MainFrame* frame = openWindow(path);
    const kel::core::stringw wide(path.c_str());
    for (auto _ : state) {
        if (!timeOpen(state, frame, wide))
            break;
        state.PauseTiming();
        frame->NewDocument(false);
        settleBenchEvents();
        state.ResumeTiming();
    }
    closeWindow(frame);
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// The first open in a fresh window: every text is measured cold.
void BM_FirstOpenToFirstPaint(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const kel::core::stringw wide(documentPath(5000, 1).c_str());
    for (auto _ : state) {
        state.PauseTiming();
        MainFrame* frame = new MainFrame(nullptr, kFrameSize);
        frame->Show();
        settleBenchEvents();
        state.ResumeTiming();
        const bool opened = timeOpen(state, frame, wide);
        state.PauseTiming();
        closeWindow(frame);
        state.ResumeTiming();
        if (!opened)
            break;
    }
}
BENCHMARK(BM_FirstOpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// 10,000 text nodes of a few words each, no two texts alike, written once.
const std::string& textPagePath()
{
    static std::string path;
    if (path.empty()) {
        registerNodeTypes();
        WebDocument* document = new WebDocument();
        Diagram* page = document->createPage(nullptr);
        for (int i = 0; i < 10000; ++i) {
            WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
            text->setPosition((i % 100) * 90, (i / 100) * 30);
            text->setSize(86, 20);
            const std::wstring words = L"Item " + std::to_wstring(i) + L" of the list";
            text->insertText(kel::core::stringw(words.c_str()), 0, nullptr);
            text->drop();
        }
        document->setActivePageId(page->getId());
        path = benchHome() + "/zoom-texts-10000.skmd";
        if (!document->saveToFile(path.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES))
            std::abort();
        document->drop();
    }
    return path;
}

// One wheel zoom step as the canvas applies it: the new zoom, the page laid out
// at it, the window repainted. The zooms run through 30 % to 99 % by whole
// percents, so each step lays out and draws every shown text at a zoom other
// than the last (as zooming further in or out does).
void BM_WheelZoomStep(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    MainFrame* frame = openWindow(textPagePath());
    WebDocumentEditor* canvas = currentCanvas(frame);
    WebDocumentView* view = frame->GetMainView()->GetCurrentPageView();
    int step = 0;
    for (auto _ : state) {
        canvas->SetZoom(0.3f + 0.01f * static_cast<float>(step++ % 70));
        view->UpdateZoomAndToolbars(false, true, false);
        canvas->Update();
    }
    closeWindow(frame);
}
BENCHMARK(BM_WheelZoomStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A page of five 8,000 x 8,000 pictures, written once through the window's renderer (which
// only reads their headers): four fill the decoded-pixel budget, the fifth is past it. The
// budget is lifted while the page is made, or the fifth would not be in it.
const std::string& bigPicturesPath(WebRendererWxWidgets& renderer)
{
    static std::string path;
    if (path.empty()) {
        renderer.setDecodedPixelBudget(~0ull);
        renderer.setBackgroundDecoding(true);
        const std::string first = benchHome() + "/big-0.png";
        wxImage picture(8000, 8000);
        picture.SetRGB(wxRect(0, 0, 8000, 8000), 90, 140, 200);
        picture.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 1);
        if (!picture.SaveFile(wxString::FromUTF8(first.c_str()), wxBITMAP_TYPE_PNG))
            std::abort();
        WebDocument* document = new WebDocument();
        Diagram* page = document->createPage(nullptr);
        for (int i = 0; i < 5; ++i) {
            const std::string file = benchHome() + "/big-" + std::to_string(i) + ".png";
            if (i > 0)
                std::filesystem::copy_file(first, file, std::filesystem::copy_options::overwrite_existing);
            WebDocumentImageNode* node = new WebDocumentImageNode(page, nullptr);
            node->setImageName(kel::core::stringw(file.c_str()), nullptr);
            node->setPosition(20 + 320 * i, 20);
            node->setSize(300, 300);
            node->drop();
        }
        document->setActivePageId(page->getId());
        path = benchHome() + "/big-pictures.skmd";
        if (!document->saveToFile(path.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES))
            std::abort();
        document->drop();
        renderer.clearImageCache();
        renderer.setBackgroundDecoding(false);
        renderer.setDecodedPixelBudget(kMaxDecodedImagePixels);
    }
    return path;
}

// Answers every prompt at once: the open tells of the picture past the budget, which
// would otherwise wait for a person.
class SilentPrompt : public IUserPrompt {
public:
    SilentPrompt() : previous(setUserPrompt(this)) {}
    ~SilentPrompt() override { setUserPrompt(previous); }
    bool askOkCancel(const kel::core::stringw&, const kel::core::stringw&) override { return false; }
    SaveChangesAnswer askSaveDiscardCancel(const kel::core::stringw&, const kel::core::stringw&) override
    {
        return SaveChangesAnswer::Discard;
    }
    OverwriteAnswer askOverwriteOrSaveElsewhere(const kel::core::stringw&, const kel::core::stringw&) override
    {
        return OverwriteAnswer::Cancel;
    }
    void tell(const kel::core::stringw&, const kel::core::stringw&, PromptMessageKind) override {}
    kel::core::stringw chooseFileToOpen(const SFileChoice&) override { return {}; }
    kel::core::stringw chooseFileToSave(const SFileChoice&, int*) override { return {}; }
    int runModal(wxDialog&) override { return wxID_CANCEL; }
    bool choosePageSetup(wxPageSetupDialogData&) override { return false; }
    bool print(wxPrintout&, wxPrintDialogData&) override { return false; }

private:
    IUserPrompt* previous;
};

// Open to the first painted frame of a document whose pictures are past the budget: the
// page paints with placeholders while the pictures decode; each iteration waits for them
// (untimed) before the next open.
void BM_OpenBigPicturesToFirstPaint(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const SilentPrompt silent;
    MainFrame* frame = openWindow(documentPath(1000, 1));
    auto* renderer = static_cast<WebRendererWxWidgets*>(getCurrentRenderer());
    const kel::core::stringw wide(bigPicturesPath(*renderer).c_str());
    for (auto _ : state) {
        if (!timeOpen(state, frame, wide))
            break;
        state.PauseTiming();
        renderer->finishPendingDecodes();
        frame->NewDocument(false);
        settleBenchEvents();
        state.ResumeTiming();
    }
    closeWindow(frame);
}
BENCHMARK(BM_OpenBigPicturesToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace
