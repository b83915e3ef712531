// The page exports on a page of many nodes (texts, shapes and the lines between
// them), laid out as the open tab has it: the PNG picture at "Normal", and the PDF
// page at 5,000, 20,000 and 50,000 nodes, which should cost in proportion to the
// nodes (5,000 within 0.2 s, 50,000 within 10 times that). The PDF run checks that the
// file it wrote shows every text node's label.
//
// The first PDF export of a page of distinct labels (the labelled boxes, each box and
// its connector two objects) at 5,000 and 50,000 objects: one export each, right after
// the page is laid out, as in a program that has just opened it. Run one size alone
// (--benchmark_filter=LabelledBoxes/2500 or /25000) for a fresh program's figures.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/export/PageExport.h"
#include "core/kelString.h"
#include "document/Diagram.h"
#include "document/WebElementFactory.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/BenchToolkit.h"
#include "tests/support/LabelledBoxesPage.h"
#include "tests/support/PdfText.h"

namespace {

// A folder for the files written, removed with them at the end of the run.
class BenchFolder {
public:
    BenchFolder()
    {
        char pattern[] = "/tmp/skemio-export-bench-XXXXXX";
        if (mkdtemp(pattern))
            path = pattern;
    }
    ~BenchFolder()
    {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
    std::string file(const char* name) const { return (path.empty() ? std::string("/tmp") : path) + "/" + name; }

private:
    std::string path;
};

const BenchFolder& benchFolder()
{
    static const BenchFolder folder;
    return folder;
}

// nodes nodes in threes of a text, a shape below it and a line from the shape to the
// text, on a square grid.
Diagram* makePage(int nodes)
{
    Diagram* page = new Diagram(nullptr, nullptr);
    const int triples = nodes / 3;
    int columns = 1;
    while (columns * columns < triples)
        ++columns;
    for (int i = 0; i < triples; ++i) {
        const int x = (i % columns) * 150;
        const int y = (i / columns) * 130;
        WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
        text->setPosition(x, y);
        text->setSize(120, 40);
        text->insertText(L"Node text, a few words long", 0, nullptr);
        WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
        shape->setPosition(x + 20, y + 60);
        shape->setSize(80, 50);
        WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
        line->setFrom(x + 60, y + 85, shape, nullptr);
        line->setTo(x + 60, y + 20, text, nullptr);
        line->drop();
        text->drop();
        shape->drop();
    }
    return page;
}

struct ExportSetup {
    WebRendererWxWidgetsGraphicsContext renderer;
    Diagram* page = nullptr;

    explicit ExportSetup(int nodes)
    {
        registerNodeTypes();
        setCurrentRenderer(&renderer);
        page = makePage(nodes);
        ensurePageLaidOut(renderer, *page);
    }
    ~ExportSetup()
    {
        page->drop();
        setCurrentRenderer(nullptr);
    }
};

void BM_ExportPng(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    ExportSetup setup(static_cast<int>(state.range(0)));
    const kel::core::stringw path(benchFolder().file("page.png").c_str());
    for (auto _ : state)
        if (exportPageImage(&setup.renderer, *setup.page, 1, path) != EExportResult::Done)
            state.SkipWithError("the picture was not written");
    const SImageExportSize size = imageExportSize(setup.page->getNodesBounds(0, 0, kExportMargin), 1);
    state.counters["pixels_M"] = static_cast<double>(size.pixelWidth()) * size.pixelHeight() / 1e6;
}
BENCHMARK(BM_ExportPng)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5);

// How many text nodes the PDF at path shows: the words "Node" its content paints.
int labelsInPdf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream words(pdftext::textOf(bytes));
    int labels = 0;
    for (std::string word; words >> word;)
        labels += word == "Node" ? 1 : 0;
    return labels;
}

void BM_ExportPdf(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    ExportSetup setup(static_cast<int>(state.range(0)));
    const std::string file = benchFolder().file("page.pdf");
    const kel::core::stringw path(file.c_str());
    for (auto _ : state)
        if (exportPagePdf(&setup.renderer, *setup.page, SPageSetupFigures(), path, L"Export as PDF...") !=
            EExportResult::Done)
            state.SkipWithError("the PDF was not written");
    state.SetComplexityN(state.range(0));
    // A fast export that loses text measures nothing: every text node's label is in the file.
    const int labels = labelsInPdf(file);
    state.counters["labels"] = labels;
    if (labels != static_cast<int>(state.range(0)) / 3)
        state.SkipWithError("the PDF does not show every text node's label");
}
BENCHMARK(BM_ExportPdf)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Complexity();

// A fresh page of boxes labelled "Node 0" to "Node <boxes - 1>", laid out, then
// exported once: every label is a text of its own to shape, measure and draw.
void BM_ExportPdfLabelledBoxes(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const int boxes = static_cast<int>(state.range(0));
    registerNodeTypes();
    WebRendererWxWidgetsGraphicsContext renderer;
    setCurrentRenderer(&renderer);
    Diagram* page = new Diagram(nullptr, nullptr);
    labelledboxes::build(page, boxes);
    ensurePageLaidOut(renderer, *page);
    const std::string file = benchFolder().file("boxes.pdf");
    const kel::core::stringw path(file.c_str());
    const kel::u64 shapedBefore = renderer.getGlyphText().getDrawShapingCount();
    for (auto _ : state)
        if (exportPagePdf(&renderer, *page, SPageSetupFigures(), path, L"Export as PDF...") != EExportResult::Done)
            state.SkipWithError("the PDF was not written");
    state.counters["objects"] = 2 * boxes - 1;
    state.counters["shaped_in_draw"] =
        static_cast<double>(renderer.getGlyphText().getDrawShapingCount() - shapedBefore);
    state.counters["shaped_MB"] = static_cast<double>(renderer.getGlyphText().getShapedTexts().getMemoryBytes()) / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    page->drop();
    setCurrentRenderer(nullptr);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<bool> found = labelledboxes::labelsIn(pdftext::textOf(bytes), boxes);
    const int labels = static_cast<int>(std::count(found.begin(), found.end(), true));
    state.counters["labels"] = labels;
    if (labels != boxes)
        state.SkipWithError("the PDF does not show every box's label");
}
BENCHMARK(BM_ExportPdfLabelledBoxes)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
