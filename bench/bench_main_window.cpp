// The main window: building it (without the splash), opening a document of
// 5,000 nodes (texts, shapes and the lines between them) through its load
// routine up to the document in place (title and trees), saving it, and the
// memory the open document adds to the window.
//
// Runs in private HOME and XDG folders, so the user's settings and recent
// files are not touched.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/wx/MainFrame.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/support/BenchHome.h"
#include "tests/support/BenchToolkit.h"

namespace {

// 5,000 nodes on ten pages: per page 500 in threes of a text, a shape and a
// line from the shape to the text.
const std::string& largeDocumentPath()
{
    static const std::string path = [] {
        registerNodeTypes();
        WebDocument* document = new WebDocument();
        for (int p = 0; p < 10; ++p) {
            Diagram* page = document->createPage(nullptr);
            for (int n = 0; n < 500; n += 3) {
                const int x = (n % 30) * 40;
                const int y = (n / 30) * 60;
                WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
                text->setPosition(x, y);
                text->setSize(120, 40);
                text->insertText(L"Node text, a few words long", 0, nullptr);
                WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
                shape->setPosition(x + 10, y + 200);
                shape->setSize(80, 50);
                if (n + 2 < 500) {
                    WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
                    line->setFrom(x + 50, y + 225, shape, nullptr);
                    line->setTo(x + 60, y + 20, text, nullptr);
                    line->drop();
                }
                text->drop();
                shape->drop();
            }
        }
        const std::string file = benchHome() + "/large.skmd";
        if (!document->saveToFile(file.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES))
            std::abort();
        document->drop();
        return file;
    }();
    return path;
}

long residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

void BM_MainFrameConstruction(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        MainFrame* frame = new MainFrame(nullptr, wxSize(1100, 687));
        state.PauseTiming();
        frame->Destroy();
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainFrameConstruction)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenLargeDocument(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const kel::core::stringw path(largeDocumentPath().c_str());
    MainFrame* frame = new MainFrame(nullptr, wxSize(1100, 687));
    for (auto _ : state) {
        if (!frame->LoadDocument(path, false, false))
            state.SkipWithError("the document did not load");
        state.PauseTiming();
        frame->NewDocument(false);
        state.ResumeTiming();
    }
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_OpenLargeDocument)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveLargeDocument(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    MainFrame* frame = new MainFrame(nullptr, wxSize(1100, 687));
    if (!frame->LoadDocument(kel::core::stringw(largeDocumentPath().c_str()), false, false))
        state.SkipWithError("the document did not load");
    frame->GetDocument()->setFilePath((benchHome() + "/saved.skmd").c_str());
    for (auto _ : state) {
        if (!frame->SaveDocument())
            state.SkipWithError("the document was not saved");
    }
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_SaveLargeDocument)->Unit(benchmark::kMillisecond)->Iterations(10);

// Resident memory of the window holding the large document, against the same
// window holding a new empty document.
void BM_OpenDocumentMemory(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const kel::core::stringw path(largeDocumentPath().c_str());
    MainFrame* frame = new MainFrame(nullptr, wxSize(1100, 687));
    // Once loaded and closed first, so what a first load sets up once is
    // counted on both sides.
    frame->LoadDocument(path, false, false);
    frame->NewDocument(false);
    double added = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const long empty = residentBytes();
        frame->LoadDocument(path, false, false);
        malloc_trim(0);
        added = static_cast<double>(residentBytes() - empty);
        frame->NewDocument(false);
    }
    state.counters["added_MB"] = added / (1024.0 * 1024.0);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_OpenDocumentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
