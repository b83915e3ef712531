// Menus at the size of a busy page: 5,000 nodes with 1,000 of them selected.
// - the update-UI rules for every menu and toolbar id, with the state gathered
//   for each id as the main window does (the editor's predicates included);
// - the main window's own update-UI pass over its five menus and its toolbar;
// - building the canvas's context menu, icons read once before (and, to show
//   what the icon cache saves, reading them for every menu).
// Targets: an update-UI pass under 1 ms, a context menu under 20 ms.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>
#include <wx/aui/auibar.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>

#include "editor/CommandTable.h"
#include "app/wx/MainFrame.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/SelectionModel.h"
#include "editor/wx/EditorContextMenu.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "render/resourceIconCache.h"
#include "tests/support/BenchHome.h"
#include "tests/support/BenchToolkit.h"

namespace {

constexpr int kNodes = 5000;
constexpr int kSelected = 1000;

// The page's nodes: texts and shapes side by side, a table among them.
std::vector<WebDocumentNode*> fillPage(WebHierarchicalElement* page)
{
    std::vector<WebDocumentNode*> nodes;
    for (int n = 0; n < kNodes; ++n) {
        WebDocumentNode* node = n % 2 ? static_cast<WebDocumentNode*>(new WebDocumentShapeNode(page, nullptr, ETI_SHAPE))
                                      : new WebDocumentTextNode(page, nullptr);
        node->setPosition((n % 50) * 60, (n / 50) * 40);
        node->setSize(50, 30);
        nodes.push_back(node);
        node->drop();
    }
    return nodes;
}

// The primary node and 999 more in the multi-selection.
void selectNodes(SelectionModel& selection, const std::vector<WebDocumentNode*>& nodes)
{
    selection.SetSelectedElement(nodes[kNodes / 2], true);
    for (int n = 0; n < kSelected - 1; ++n)
        selection.AddSelectedNode(nodes[static_cast<size_t>(n) * 5]);
}

// Every id of the menu bar and the main toolbar.
std::vector<int> menuAndToolbarIds()
{
    std::vector<int> ids;
    for (int id = ID_FILE_NEW; id <= ID_OPTIONS; ++id)
        ids.push_back(id);
    return ids;
}

void BM_UpdateUiRulesPass(benchmark::State& state)
{
    Diagram* page = new Diagram(nullptr, nullptr);
    const std::vector<WebDocumentNode*> nodes = fillPage(page);
    SelectionModel selection;
    selectNodes(selection, nodes);
    const std::vector<int> ids = menuAndToolbarIds();
    for (auto _ : state) {
        int enabled = 0;
        for (int id : ids) {
            // The state is gathered anew for each id, as the handler does.
            SUpdateUiState ui;
            const EditorCommands editor(page, selection);
            ui.hasEditor = true;
            ui.canChangeZOrder = editor.canChangeZOrder();
            ui.canAlignSelection = editor.canAlignSelection();
            ui.tableCellSelected = editor.isTableCellSelected();
            enabled += getUpdateUiAnswer(id, ui).enable == UiSwitch::On;
        }
        benchmark::DoNotOptimize(enabled);
    }
    state.counters["ids"] = static_cast<double>(ids.size());
    selection.Clear();
    page->drop();
}
BENCHMARK(BM_UpdateUiRulesPass)->Unit(benchmark::kMicrosecond);

// Counts the update-UI events the toolkit hands out, to show the pass asks every item.
class UpdateUiCounter : public wxEventFilter {
public:
    UpdateUiCounter() { wxEvtHandler::AddFilter(this); }
    ~UpdateUiCounter() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_UPDATE_UI)
            ++count;
        return Event_Skip;
    }
    long count = 0;
};

// The main window's handler answering its five menus (submenus included) and its
// ten tools, as opening every menu and one idle pass of the toolbar do.
void BM_MainWindowUpdateUiPass(benchmark::State& state)
{
    benchHome();
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    MainFrame* frame = new MainFrame(nullptr, wxSize(1100, 687));
    Diagram* page = static_cast<Diagram*>(*frame->GetDocument()->getChildren().begin());
    selectNodes(frame->GetSelection(), fillPage(page));
    wxMenuBar* bar = frame->GetMenuBar();
    wxAuiToolBar* toolbar = frame->GetMainToolbar();
    UpdateUiCounter counter;
    for (auto _ : state) {
        for (size_t m = 0; m < bar->GetMenuCount(); ++m)
            bar->GetMenu(m)->UpdateUI(frame);
        for (size_t t = 0; t < toolbar->GetToolCount(); ++t) {
            wxUpdateUIEvent event(toolbar->FindToolByIndex(static_cast<int>(t))->GetId());
            event.SetEventObject(toolbar);
            if (toolbar->GetEventHandler()->ProcessEvent(event) && event.GetSetEnabled())
                toolbar->EnableTool(event.GetId(), event.GetEnabled());
        }
    }
    state.counters["events"] = static_cast<double>(counter.count) / static_cast<double>(state.iterations());
    frame->GetSelection().Clear();
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_MainWindowUpdateUiPass)->Unit(benchmark::kMicrosecond);

// The context menu of a selected table cell with 999 more nodes selected: every
// submenu is in it (Align, Insert, Table, text symbols).
void buildContextMenus(benchmark::State& state, bool readIconsEachTime)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    Diagram* page = new Diagram(nullptr, nullptr);
    const std::vector<WebDocumentNode*> nodes = fillPage(page);
    WebDocumentNodeTable* table = new WebDocumentNodeTable(page, nullptr);
    table->createCells(3, 3);
    table->drop();
    SelectionModel selection;
    selectNodes(selection, nodes);
    selection.SetSelectedElement(*table->getChildren().begin(), false);
    // Icons are read at the first menu of the run.
    delete buildEditorContextMenu(makeEditorContextMenuState(EditorCommands(page, selection), true, false));
    for (auto _ : state) {
        if (readIconsEachTime)
            clearResourceIconCache();
        const EditorCommands commands(page, selection);
        std::unique_ptr<wxMenu> menu(buildEditorContextMenu(makeEditorContextMenuState(commands, true, false)));
        benchmark::DoNotOptimize(menu.get());
    }
    selection.Clear();
    page->drop();
}
void BM_BuildContextMenu(benchmark::State& state)
{
    buildContextMenus(state, false);
}
BENCHMARK(BM_BuildContextMenu)->Unit(benchmark::kMillisecond);

// The same without the icon cache: every icon file read and rescaled per menu.
void BM_BuildContextMenuReadingIcons(benchmark::State& state)
{
    buildContextMenus(state, true);
}
BENCHMARK(BM_BuildContextMenuReadingIcons)->Unit(benchmark::kMillisecond);

} // namespace
