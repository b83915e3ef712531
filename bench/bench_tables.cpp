// Tables through the real graphics-context renderer (outside a pass, as the page
// lays out before painting): a 40 x 25 table of 1,000 cells with short texts laid
// out with the text measurements warm (cached) and cold (a new zoom each time),
// beside 1,000 standalone text nodes holding the same texts at the cells' sizes,
// and one border drag with the relayout after it. A cell's cost is the table's
// time over 1,000, to compare with a node's (the nodes' time over 1,000).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/BenchToolkit.h"

using kel::s32;
using kel::u32;
using kel::core::stringw;

namespace {

constexpr s32 kColumns = 40;
constexpr s32 kRows = 25;

// A short text of its own for every cell: "Item 123" and a word or two.
std::wstring cellText(s32 i)
{
    static const wchar_t* words[] = {L"north", L"total", L"open", L"draft", L"ready", L"late", L"paid", L"sum"};
    std::wstring text = L"Item " + std::to_wstring(i);
    text += L" ";
    text += words[i % 8];
    if (i % 3 == 0) {
        text += L" ";
        text += words[(i / 8) % 8];
    }
    return text;
}

void addRun(WebDocumentTextNode* node, const std::wstring& text)
{
    SFontStyle font;
    font.fontName = L"DejaVu Sans";
    WebTextSpan* span = new WebTextSpan(node, nullptr);
    span->setText(stringw(text.c_str()));
    span->setFont(font, nullptr);
    span->drop();
}

struct TablePage {
    TablePage()
    {
        page = new Diagram(nullptr, nullptr);
        table = new WebDocumentNodeTable(page, nullptr);
        // As createCells makes them, each cell followed by its text, as a loaded
        // document allocates them.
        table->setSize(kColumns * 100, kRows * 30);
        const kel::core::dimension2d<kel::f32> fractions(1.f / kColumns, 1.f / kRows);
        for (s32 i = 0; i < kColumns * kRows; ++i)
            addRun(table->addCell(i / kColumns, fractions), cellText(i));
        table->drop();
    }
    ~TablePage() { page->drop(); }
    Diagram* page = nullptr;
    WebDocumentNodeTable* table = nullptr;
};

// The same texts in standalone nodes of the size the table gives its cells.
struct NodePage {
    explicit NodePage(const TablePage& model)
    {
        page = new Diagram(nullptr, nullptr);
        s32 i = 0;
        for (WebHierarchicalElement* child : model.table->getChildren()) {
            const WebDocumentNodeTableCell* cell = static_cast<WebDocumentNodeTableCell*>(child);
            WebDocumentTextNode* node = new WebDocumentTextNode(page, nullptr);
            node->setPosition(cell->getLayoutPosition().x, cell->getLayoutPosition().y);
            node->setSize(cell->getLayoutSize().width, cell->getLayoutSize().height);
            addRun(node, cellText(i++));
            node->drop();
        }
    }
    ~NodePage() { page->drop(); }
    Diagram* page = nullptr;
};

kel::f32 freshZoom()
{
    static u32 n = 0;
    return 1.0f + static_cast<kel::f32>(++n % 100000) * 1e-5f;
}

void BM_TableWarmLayout(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    TablePage tables;
    tables.page->layoutPage(&renderer);
    for (auto _ : state)
        tables.page->layoutPage(&renderer);
}
BENCHMARK(BM_TableWarmLayout)->Unit(benchmark::kMillisecond);

void BM_NodesWarmLayout(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    TablePage tables;
    tables.page->layoutPage(&renderer);
    NodePage nodes(tables);
    nodes.page->layoutPage(&renderer);
    for (auto _ : state)
        nodes.page->layoutPage(&renderer);
}
BENCHMARK(BM_NodesWarmLayout)->Unit(benchmark::kMillisecond);

// Table and nodes laid out in turn within each iteration, so both see the same
// machine load; the counter is the table's time over the nodes' time.
void BM_TableOverNodesWarm(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    TablePage tables;
    tables.page->layoutPage(&renderer);
    NodePage nodes(tables);
    nodes.page->layoutPage(&renderer);
    double table = 0, alone = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        tables.page->layoutPage(&renderer);
        const auto t1 = std::chrono::steady_clock::now();
        nodes.page->layoutPage(&renderer);
        const auto t2 = std::chrono::steady_clock::now();
        table += std::chrono::duration<double>(t1 - t0).count();
        alone += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["table_over_nodes"] = alone > 0 ? table / alone : 0;
}
BENCHMARK(BM_TableOverNodesWarm)->Unit(benchmark::kMillisecond);

void BM_TableColdLayout(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    TablePage tables;
    for (auto _ : state) {
        renderer.setZoom(freshZoom());
        tables.page->layoutPage(&renderer);
    }
}
BENCHMARK(BM_TableColdLayout)->Unit(benchmark::kMillisecond);

void BM_NodesColdLayout(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    TablePage tables;
    tables.page->layoutPage(&renderer);
    NodePage nodes(tables);
    for (auto _ : state) {
        renderer.setZoom(freshZoom());
        nodes.page->layoutPage(&renderer);
    }
}
BENCHMARK(BM_NodesColdLayout)->Unit(benchmark::kMillisecond);

// One finished drag of a column border and the relayout that shows it, each in
// its own undo step as the editor does it.
void BM_TableBorderDrag(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    TablePage tables;
    tables.page->layoutPage(&renderer);
    const s32 left = tables.table->getLayoutRect().upperLeftCorner.x + tables.table->getColumnWidths()[0];
    u32 n = 0;
    for (auto _ : state) {
        {
            UndoScope scope;
            const s32 x = left + ((n++ % 2) ? 15 : -15);
            tables.table->dragResizeBorder(x, 0, 0, scope.getUndoManager());
        }
        tables.page->layoutPage(&renderer);
    }
    UndoManager::destroyInstance();
}
BENCHMARK(BM_TableBorderDrag)->Unit(benchmark::kMillisecond);

} // namespace
