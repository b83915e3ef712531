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
// Also a paste of plain text into that node from the key to the repainted
// window: 1 MB and the longest text a paste accepts, each in one long line
// and in lines of 80 characters, and 100 KB in lines; the pasted text is taken out again untimed.
// And the whole paste command with the text on the clipboard of another
// program (a connection of its own to the display): 1 MB and the longest
// accepted text go in, 50 MB, 100 MB and 1 GiB are refused; with the longest
// time the window's timers waited meanwhile and the memory the paste added at
// its peak. The same for our element format offered by another program
// beyond its bound (300 MB, 1 GiB), refused with one message, and for text
// whose incremental transfer announces one byte and then sends 64 MiB as one
// piece (refused from the piece's size, before its bytes are fetched).
//
// Runs in private HOME and XDG folders, so the user's settings and recent
// files are not touched.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <sys/resource.h>

#include <wx/textctrl.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include "app/paste/ClipboardTransfer.h"
#include "app/wx/MainFrame.h"
#include "app/wx/MainView.h"
#include "dialogs/UserPrompt.h"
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
#include "tests/support/ClipboardServer.h"
#include "tests/support/CountingPrompt.h"
#include "tests/support/HostileClipboardOwner.h"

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

// Text of length characters in lines of lineLength (0: one line), words of
// five letters and a space.
kel::core::stringw pastedText(std::size_t length, std::size_t lineLength)
{
    std::wstring text;
    text.reserve(length);
    for (std::size_t i = 0; text.size() < length; ++i) {
        if (lineLength > 0 && (i + 1) % lineLength == 0)
            text += L'\n';
        else
            text += (i % 6 == 5) ? L' ' : static_cast<wchar_t>(L'a' + i % 26);
    }
    return kel::core::stringw(text.c_str(), static_cast<kel::u32>(text.size()));
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// range(0): characters (0: the longest accepted), range(1): line length (0: one line).
void BM_PasteText(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    useNativeTextInput = false;
    TypingWindow window(1.f);
    const std::size_t length =
        state.range(0) > 0 ? static_cast<std::size_t>(state.range(0)) : CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS;
    const kel::core::stringw text = pastedText(length, static_cast<std::size_t>(state.range(1)));
    const kel::s32 caret = window.node->getCaretPosition();
    // Where the paste command finds the focus when the canvas has it.
    SEditFocus focus;
    focus.onCanvas = true;
    focus.canvasPage = window.canvas->GetPage();
    focus.editedTextNode = window.node;
    for (auto _ : state) {
        const SEditOutcome outcome = ClipboardTransfer::pasteText(focus, text);
        window.frame->ApplyOutcome(outcome);
        window.canvas->Update();
        state.PauseTiming();
        if (window.node->getTextLength() != caret + static_cast<kel::s32>(length))
            state.SkipWithError("the text was not pasted whole");
        window.node->deleteText(caret, static_cast<kel::s32>(length), nullptr);
        window.node->setCaretPosition(caret);
        window.canvas->Redraw(false);
        window.canvas->Update();
        state.ResumeTiming();
    }
    state.counters["chars"] = static_cast<double>(length);
    state.counters["peakMB"] = peakMegabytes();
}
BENCHMARK(BM_PasteText)
    ->Args({100000, 80})
    ->Args({1000000, 0})
    ->Args({1000000, 80})
    ->Args({0, 0})
    ->Args({0, 80})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The process's resident memory now and at its peak since the peak was last
// reset (the kernel's VmRSS and VmHWM), in bytes.
long statusKilobytes(const char* field)
{
    long value = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, field, std::strlen(field)) == 0)
                value = std::atol(line + std::strlen(field));
        std::fclose(status);
    }
    return value * 1024;
}

void resetPeakMemory()
{
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

// range(0): bytes of text on the clipboard (0: the longest accepted text),
// in lines of 80 characters.
void BM_PasteFromAnotherProgram(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    useNativeTextInput = false;
    TypingWindow window(1.f);
    const std::size_t length =
        state.range(0) > 0 ? static_cast<std::size_t>(state.range(0)) : CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS;
    const bool accepted = length <= CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS;
    std::string text;
    if (accepted) {
        const kel::core::stringw wide = pastedText(length, 80);
        text.assign(wide.c_str(), wide.c_str() + wide.size());
    } else {
        // Refused texts only need their length: lines of one letter each.
        text.reserve(length);
        while (text.size() < length)
            text +=
                std::string(std::min<std::size_t>(79, length - text.size() - 1), 'a' + text.size() / 80 % 26) + '\n';
        text.resize(length);
    }
    ClipboardServer server(std::move(text));
    if (!server.owns()) {
        state.SkipWithError("the clipboard could not be taken");
        return;
    }
    window.canvas->SetFocus();
    settleBenchEvents();
    if (!window.frame->GetEditFocus().onCanvas) {
        state.SkipWithError("the canvas has no focus");
        return;
    }
    const kel::s32 caret = window.node->getCaretPosition();
    CountingPrompt prompt;
    // A timer as the window's own (the pictures' gauge, the caret): the
    // longest it waited between two ticks is how long the window did not answer.
    wxTimer ticker;
    wxStopWatch sinceTick;
    long longestWait = 0;
    bool pasting = false;
    ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (pasting)
            longestWait = std::max(longestWait, sinceTick.Time());
        sinceTick.Start();
    });
    ticker.Start(10);
    double addedMB = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const long before = statusKilobytes("VmRSS:");
        resetPeakMemory();
        sinceTick.Start();
        pasting = true;
        window.frame->PasteFromClipboard();
        window.canvas->Update();
        pasting = false;
        longestWait = std::max(longestWait, sinceTick.Time());
        state.PauseTiming();
        addedMB = static_cast<double>(statusKilobytes("VmHWM:") - before) / (1024.0 * 1024.0);
        if (accepted && window.node->getTextLength() != caret + static_cast<kel::s32>(length))
            state.SkipWithError("the text was not pasted whole");
        if (!accepted && (prompt.told != 1 || window.node->getTextLength() != caret))
            state.SkipWithError("the text was not refused with one message");
        if (accepted)
            window.node->deleteText(caret, static_cast<kel::s32>(length), nullptr);
        window.node->setCaretPosition(caret);
        prompt.told = 0;
        window.canvas->Redraw(false);
        window.canvas->Update();
        state.ResumeTiming();
    }
    ticker.Stop();
    state.counters["bytes"] = static_cast<double>(length);
    state.counters["peak_added_MB"] = addedMB;
    state.counters["longest_wait_ms"] = static_cast<double>(longestWait);
}
BENCHMARK(BM_PasteFromAnotherProgram)
    ->Arg(1000000)
    ->Arg(0)
    ->Arg(50000000)
    ->Arg(100000000)
    ->Arg(1073741824)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// range(0): bytes offered in the element format by another program, beyond
// what a paste takes; each paste is refused with one message.
void BM_PasteElementsFromAnotherProgram(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    useNativeTextInput = false;
    TypingWindow window(1.f);
    window.canvas->SetEditedTextNode(nullptr);
    const std::size_t length = static_cast<std::size_t>(state.range(0));
    ClipboardServer server(std::string(length, 'x'), CLIPBOARD_ELEMENTS_FORMAT);
    if (!server.owns()) {
        state.SkipWithError("the clipboard could not be taken");
        return;
    }
    window.canvas->SetFocus();
    settleBenchEvents();
    const std::size_t nodes = window.node->getParent()->getChildren().size();
    CountingPrompt prompt;
    wxTimer ticker;
    wxStopWatch sinceTick;
    long longestWait = 0;
    bool pasting = false;
    ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (pasting)
            longestWait = std::max(longestWait, sinceTick.Time());
        sinceTick.Start();
    });
    ticker.Start(10);
    double addedMB = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const long before = statusKilobytes("VmRSS:");
        resetPeakMemory();
        sinceTick.Start();
        pasting = true;
        window.frame->PasteFromClipboard();
        pasting = false;
        longestWait = std::max(longestWait, sinceTick.Time());
        state.PauseTiming();
        addedMB = static_cast<double>(statusKilobytes("VmHWM:") - before) / (1024.0 * 1024.0);
        if (prompt.told != 1 || window.node->getParent()->getChildren().size() != nodes)
            state.SkipWithError("the offer was not refused with one message");
        prompt.told = 0;
        state.ResumeTiming();
    }
    ticker.Stop();
    state.counters["bytes"] = static_cast<double>(length);
    state.counters["peak_added_MB"] = addedMB;
    state.counters["longest_wait_ms"] = static_cast<double>(longestWait);
}
BENCHMARK(BM_PasteElementsFromAnotherProgram)
    ->Arg(300000000)
    ->Arg(1073741824)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// range(0): bytes of the one piece, announced as a single byte.
void BM_PasteOneHugePiece(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    useNativeTextInput = false;
    TypingWindow window(1.f);
    HostileClipboardOwner::Script script;
    script.answer = HostileClipboardOwner::Answer::ONE_HUGE_PIECE;
    script.text = std::string(static_cast<std::size_t>(state.range(0)), 'h');
    script.announced = 1;
    HostileClipboardOwner owner(script);
    if (!owner.owns()) {
        state.SkipWithError("the clipboard could not be taken");
        return;
    }
    window.canvas->SetFocus();
    settleBenchEvents();
    const kel::s32 length = window.node->getTextLength();
    CountingPrompt prompt;
    double addedMB = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const long before = statusKilobytes("VmRSS:");
        resetPeakMemory();
        window.frame->PasteFromClipboard();
        state.PauseTiming();
        addedMB = static_cast<double>(statusKilobytes("VmHWM:") - before) / (1024.0 * 1024.0);
        if (prompt.told != 1 || window.node->getTextLength() != length)
            state.SkipWithError("the piece was not refused with one message");
        prompt.told = 0;
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(state.range(0));
    state.counters["peak_added_MB"] = addedMB;
}
BENCHMARK(BM_PasteOneHugePiece)->Arg(std::int64_t(64) << 20)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
