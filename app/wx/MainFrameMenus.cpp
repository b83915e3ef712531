// The main window's menu bar, its main toolbar, and the update-UI handler
// that enables and checks both. Nothing of them is stored between runs.
#include "app/wx/MainFrame.h"

#include <initializer_list>

#include <wx/aui/auibar.h>
#include <wx/menu.h>

#include "app/export/exportResolution.h"
#include "app/keys/historyCommands.h"
#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/ElementBrowser.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainView.h"
#include "app/wx/mainFrameWindows.h"
#include "core/kelWxString.h"
#include "dialogs/ToplevelPaintFreeze.h"
#include "document/UndoManager.h"
#include "editor/CommandIds.h"
#include "editor/CommandTable.h"
#include "editor/wx/ToolSetPaletteManagerWindow.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/componentMenus.h"
#include "editor/wx/menuItems.h"
#include "nodes/WebDocumentTextNode.h"
#include "render/resourceIconCache.h"
#include "texts/uiTexts.h"

namespace {

wxString text(const wchar_t* uiText)
{
    return toWxString(kel::core::stringw(uiText));
}

// Stands for a separator among the ids of a menu or the toolbar.
constexpr int kSeparator = 0;

// The command table's items for ids, in order.
void appendCommands(wxMenu* menu, std::initializer_list<int> ids)
{
    for (int id : ids) {
        if (id == kSeparator)
            menu->AppendSeparator();
        else
            appendCommandItem(menu, id);
    }
}

wxMenu* commandMenu(std::initializer_list<int> ids)
{
    wxMenu* menu = new wxMenu;
    appendCommands(menu, ids);
    return menu;
}

wxMenu* createEditMenu()
{
    wxMenu* menu = commandMenu({ID_EDIT_UNDO, ID_EDIT_REDO, kSeparator});
    menu->AppendSubMenu(commandMenu({ID_MOVE_TO_FRONT, ID_MOVE_TO_BACK, ID_MOVE_FORWARD, ID_MOVE_BACK}),
                        text(sMenuViewMove));
    menu->AppendSubMenu(createAlignMenu(), text(sMenuViewAlign));
    menu->AppendSubMenu(createTableEditMenu(), text(sToolNameTable));
    appendCommands(menu, {ID_EDIT_COPY_AS_IMAGE, kSeparator, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE,
                          kSeparator, ID_EDIT_SELECT_ALL});
    return menu;
}

wxMenu* createViewMenu()
{
    return commandMenu({ID_VIEW_DOCUMENT_EXPLORER, ID_VIEW_PROPERTIES, ID_VIEW_TOOLSET, ID_VIEW_ELEMENT_BROWSER,
                        kSeparator, ID_OPTIONS, kSeparator, ID_VIEW_OBJECT_OUTLINES, ID_VIEW_GRID,
                        ID_VIEW_SNAP_TO_GRID});
}

wxMenu* createHelpMenu()
{
    return commandMenu(
        {ID_HELP_DOCUMENTATION, kSeparator, ID_HELP_SUPPORT, ID_HELP_WEBSITE, kSeparator, ID_HELP_ABOUT});
}

// The main toolbar's tools in order, each showing its row's label without
// the shortcut and its row's tool icon.
const int kMainTools[] = {ID_FILE_NEW,           ID_FILE_OPEN,       ID_FILE_SAVE, kSeparator, ID_EDIT_UNDO,
                          ID_EDIT_REDO,          kSeparator,         ID_OPTIONS,   kSeparator, ID_FILE_EXPORT_IMAGE,
                          ID_EDIT_COPY_AS_IMAGE, ID_FILE_EXPORT_PDF, ID_FILE_PRINT};

// True when the last tool ends inside the toolbar's own width, as the
// toolbar paints and hit-tests it with no overflow button.
bool allToolsFit(wxAuiToolBar& toolbar)
{
    const size_t count = toolbar.GetToolCount();
    if (count == 0)
        return true;
    const wxRect last = toolbar.GetToolRect(toolbar.FindToolByIndex(static_cast<int>(count) - 1)->GetId());
    return last.x + last.width < toolbar.GetClientSize().x;
}

// The overflow button takes the room of a tool and opens an empty menu when
// everything fits, so it shows only while some tool does not. The tools keep
// their places at any width, so their rectangles answer before the toolbar
// lays itself out again.
void showOverflowOnlyWhenNeeded(wxAuiToolBar* toolbar)
{
    auto update = [toolbar] {
        const bool needed = !allToolsFit(*toolbar);
        if (toolbar->GetOverflowVisible() != needed)
            toolbar->SetOverflowVisible(needed);
    };
    update();
    toolbar->Bind(wxEVT_SIZE, [update](wxSizeEvent& event) {
        event.Skip();
        update();
    });
    // Hiding the button also clears its style bit, and the toolbar lays itself
    // out anew on a change of resolution: the button must be on for that, or
    // it would be missing once needed again.
    toolbar->Bind(wxEVT_DPI_CHANGED, [toolbar, update](wxDPIChangedEvent& event) {
        toolbar->SetOverflowVisible(true);
        event.Skip();
        toolbar->CallAfter(update);
    });
}

// What the update-UI rules read, as it is now.
SUpdateUiState gatherUpdateUiState(MainFrame& frame)
{
    SUpdateUiState state;
    if (UndoManager* undo = UndoManager::getInstance(false)) {
        state.canUndo = undo->canUndo();
        state.canRedo = undo->canRedo();
    }
    // The current editor is the canvas of the selected tab; its predicates
    // look at the selection and its page alone.
    if (WebDocumentEditor* editor = frame.GetCurrentCanvas()) {
        state.hasEditor = true;
        state.editingText = editor->GetEditedTextNode() != nullptr;
        state.canChangeZOrder = editor->CanChangeZOrder();
        state.canAlignSelection = editor->CanAlignSelection();
        state.tableCellSelected = editor->IsTableCellSelected();
    }
    auto shown = [&frame](wxWindow* pane) { return pane && !frame.IsPaneHidden(pane); };
    state.explorerShown = shown(frame.GetDocumentExplorer());
    state.propertiesShown = frame.IsPropertyWindowShown();
    state.toolsetShown = shown(frame.GetToolsetHost());
    state.elementBrowserShown = shown(frame.GetElementBrowser());
    state.viewFlags = frame.GetViewFlags();
    state.exportResolution = getExportResolution();
    return state;
}

} // namespace

void MainFrame::CreateMenuBar()
{
    wxMenu* file = commandMenu({ID_FILE_NEW, ID_FILE_OPEN});
    recentFilesMenu = new wxMenu;
    file->Append(ID_FILE_OPEN_RECENT, text(sMenuFileOpenRecent), recentFilesMenu);
    appendCommands(file,
                   {kSeparator, ID_FILE_SAVE, ID_FILE_SAVE_AS, kSeparator, ID_FILE_EXPORT_IMAGE, ID_FILE_EXPORT_PDF});
    file->AppendSubMenu(commandMenu({ID_EXPORT_RESOLUTION_NORMAL, ID_EXPORT_RESOLUTION_IMPROVED,
                                     ID_EXPORT_RESOLUTION_HIGH, ID_EXPORT_RESOLUTION_VERY_HIGH}),
                        text(sMenuExportQuality));
    appendCommands(file, {kSeparator, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP});
    RebuildRecentFilesMenu();
    file->AppendSeparator();
    appendCommandItem(file, ID_FILE_QUIT);

    wxMenuBar* bar = new wxMenuBar;
    bar->Append(file, text(sMenuFile));
    bar->Append(createEditMenu(), text(sMenuEdit));
    bar->Append(createViewMenu(), text(sMenuView));
    bar->Append(createInsertMenu(InsertMenuPlace::MenuBar), text(sMenuInsert));
    bar->Append(createHelpMenu(), text(sMenuHelp));
    SetMenuBar(bar);
}

wxAuiToolBar* createMainToolbar(MainFrame* frame)
{
    const int iconSize = 32;
    // Its tools change only through update-UI, which repaints the changed ones:
    // a freeze of the main window leaves it unpainted.
    // A window too narrow for every tool (German labels at 1024 x 768) keeps
    // the last ones in the overflow menu rather than cutting them off.
    wxAuiToolBar* toolbar = new FollowsToplevelFreeze<wxAuiToolBar>(frame, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                                                                    wxAUI_TB_TEXT | wxAUI_TB_OVERFLOW);
    toolbar->SetToolBitmapSize(wxSize(iconSize, iconSize));
    wxFont font = toolbar->GetFont();
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    font.SetPointSize(11);
    toolbar->SetFont(font);
    for (int id : kMainTools) {
        const SCommandRow* row = id == kSeparator ? nullptr : findCommand(id);
        if (!row) {
            toolbar->AddSeparator();
            continue;
        }
        toolbar->AddTool(id, toWxString(commandLabelWithoutShortcut(*row)), getResourceIcon(row->toolIcon, iconSize),
                         wxString(), wxITEM_NORMAL);
    }
    toolbar->Realize();
    toolbar->SetSize(wxRect(frame->FromDIP(wxPoint(0, 15)), frame->FromDIP(wxSize(800, 62))), wxSIZE_AUTO);
    showOverflowOnlyWhenNeeded(toolbar);
    return toolbar;
}

void MainFrame::OnUpdateUI(wxUpdateUIEvent& event)
{
    const SUpdateUiAnswer answer = getUpdateUiAnswer(event.GetId(), gatherUpdateUiState(*this));
    if (!answer.handled) {
        event.Skip();
        return;
    }
    if (answer.enable != UiSwitch::Leave)
        event.Enable(answer.enable == UiSwitch::On);
    if (answer.check != UiSwitch::Leave)
        event.Check(answer.check == UiSwitch::On);
}

void MainFrame::OnUndo(wxCommandEvent&)
{
    ApplyOutcome(historyCommands::undo());
}

void MainFrame::OnRedo(wxCommandEvent&)
{
    ApplyOutcome(historyCommands::redo());
}

void MainFrame::WriteTypedTextOfTheCanvas()
{
    // A key typed into the in-place text control just before reaches the
    // node only once the event being handled is over; a command run within
    // the next key's event (a shortcut sent in the same burst) would act
    // without it: Undo would step past it, Save write the text before it.
    if (WebDocumentEditor* canvas = GetCurrentCanvas())
        canvas->WriteTypedText();
}
