// The main window's menu bar, its main toolbar, and the update-UI handler
// that enables and checks both. Nothing of them is stored between runs.
#include "app/wx/MainFrame.h"

#include <wx/aui/auibar.h>
#include <wx/menu.h>

#include "app/UpdateUiRules.h"
#include "app/exportResolution.h"
#include "app/wx/DocGraphExplorer.h"
#include "app/wx/MainView.h"
#include "app/wx/PropertyWindow.h"
#include "app/wx/paneWindows.h"
#include "core/kelWxString.h"
#include "dialogs/ToplevelPaintFreeze.h"
#include "document/UndoManager.h"
#include "editor/CommandIds.h"
#include "editor/menuLabels.h"
#include "editor/wx/ToolSetPaletteManagerWindow.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentTextNode.h"
#include "editor/wx/componentMenus.h"
#include "editor/wx/menuItems.h"
#include "render/resourceIconCache.h"
#include "texts/uiTexts.h"

namespace {

wxString text(const wchar_t* uiText)
{
    return toWxString(kel::core::stringw(uiText));
}

wxMenu* createExportResolutionMenu()
{
    wxMenu* menu = new wxMenu;
    appendMenuItemWithIcon(menu, ID_EXPORT_RESOLUTION_NORMAL, sMenuExportQualityNormal, nullptr, true);
    appendMenuItemWithIcon(menu, ID_EXPORT_RESOLUTION_IMPROVED, sMenuExportQualityHigh, nullptr, true);
    appendMenuItemWithIcon(menu, ID_EXPORT_RESOLUTION_HIGH, sMenuExportQualityVeryHigh, nullptr, true);
    appendMenuItemWithIcon(menu, ID_EXPORT_RESOLUTION_VERY_HIGH, sMenuExportQualityExtreme, nullptr, true);
    return menu;
}

wxMenu* createMoveMenu()
{
    wxMenu* menu = new wxMenu;
    appendMenuItemWithIcon(menu, ID_MOVE_TO_FRONT, sMenuViewMoveToFront, "move_tofront");
    appendMenuItemWithIcon(menu, ID_MOVE_TO_BACK, sMenuViewMoveToBack, "move_toback");
    appendMenuItemWithIcon(menu, ID_MOVE_FORWARD, sMenuViewMoveForward, "move_forward");
    appendMenuItemWithIcon(menu, ID_MOVE_BACK, sMenuViewMoveBack, "move_back");
    return menu;
}

wxMenu* createEditMenu()
{
    wxMenu* menu = new wxMenu;
    appendMenuItemWithIcon(menu, ID_EDIT_UNDO, sMenuEditUndo, "png_undo");
    appendMenuItemWithIcon(menu, ID_EDIT_REDO, sMenuEditRedo, "png_redo");
    menu->AppendSeparator();
    menu->AppendSubMenu(createMoveMenu(), text(sMenuViewMove));
    menu->AppendSubMenu(createAlignMenu(), text(sMenuViewAlign));
    menu->AppendSubMenu(createTableEditMenu(), text(sToolNameTable));
    appendMenuItemWithIcon(menu, ID_EDIT_COPY_AS_IMAGE, sMenuFileCopyAsImage, "png_file_image_copy");
    menu->AppendSeparator();
    appendMenuItemWithIcon(menu, ID_EDIT_CUT, sMenuEditCut, "edit_cut");
    appendMenuItemWithIcon(menu, ID_EDIT_COPY, sMenuEditCopy, "edit_copy");
    appendMenuItemWithIcon(menu, ID_EDIT_PASTE, sMenuEditPaste, "edit_paste");
    appendMenuItemWithIcon(menu, ID_EDIT_DELETE, sMenuEditDelete, "edit_delete");
    menu->AppendSeparator();
    appendMenuItemWithIcon(menu, ID_EDIT_SELECT_ALL, sMenuEditSelectAll, nullptr);
    return menu;
}

wxMenu* createViewMenu()
{
    wxMenu* menu = new wxMenu;
    appendMenuItemWithIcon(menu, ID_VIEW_DOCUMENT_EXPLORER, sMenuViewDocExplorer, nullptr, true);
    appendMenuItemWithIcon(menu, ID_VIEW_PROPERTIES, sMenuViewProperties, nullptr, true);
    appendMenuItemWithIcon(menu, ID_VIEW_TOOLSET, sMenuViewToolset, nullptr, true);
    appendMenuItemWithIcon(menu, ID_VIEW_ELEMENT_BROWSER, sMenuViewElementBrowser, nullptr, true);
    menu->AppendSeparator();
    appendMenuItemWithIcon(menu, ID_OPTIONS, sMenuPublishOptions, "publish_settings");
    menu->AppendSeparator();
    appendMenuItemWithIcon(menu, ID_VIEW_OBJECT_OUTLINES, sMenuViewShowOutlines, nullptr, true);
    appendMenuItemWithIcon(menu, ID_VIEW_GRID, sMenuViewShowGrid, nullptr, true);
    appendMenuItemWithIcon(menu, ID_VIEW_SNAP_TO_GRID, sMenuViewSnapToGrid, nullptr, true);
    return menu;
}

wxMenu* createHelpMenu()
{
    wxMenu* menu = new wxMenu;
    appendMenuItemWithIcon(menu, ID_HELP_DOCUMENTATION, sMenuHelpContent, nullptr);
    menu->AppendSeparator();
    appendMenuItemWithIcon(menu, ID_HELP_SUPPORT, sMenuHelpSupport, nullptr);
    appendMenuItemWithIcon(menu, ID_HELP_WEBSITE, sMenuHelpWebsite, nullptr);
    menu->AppendSeparator();
    appendMenuItemWithIcon(menu, ID_HELP_ABOUT, sMenuHelpAbout, nullptr);
    return menu;
}

// One tool of the main toolbar: its command id, the menu label it shows
// without the shortcut, and its 32-pixel icon.
struct SMainTool {
    int id;
    const wchar_t* const* label;
    const char* icon;
};

} // namespace

void MainFrame::CreateMenuBar()
{
    wxMenu* file = new wxMenu;
    appendMenuItemWithIcon(file, ID_FILE_NEW, sMenuFileNew, "file_new");
    appendMenuItemWithIcon(file, ID_FILE_OPEN, sMenuFileOpen, "png_file_open");
    recentFilesMenu = new wxMenu;
    file->Append(ID_FILE_OPEN_RECENT, text(sMenuFileOpenRecent), recentFilesMenu);
    file->AppendSeparator();
    appendMenuItemWithIcon(file, ID_FILE_SAVE, sMenuFileSave, "file_save");
    appendMenuItemWithIcon(file, ID_FILE_SAVE_AS, sMenuFileSaveAs, "file_save");
    file->AppendSeparator();
    appendMenuItemWithIcon(file, ID_FILE_EXPORT_IMAGE, sMenuFileSaveAsImage, "png_file_image_save");
    appendMenuItemWithIcon(file, ID_FILE_EXPORT_PDF, sMenuFileSaveAsPDF, "png_file_pdf_save");
    file->AppendSubMenu(createExportResolutionMenu(), text(sMenuExportQuality));
    file->AppendSeparator();
    appendMenuItemWithIcon(file, ID_FILE_PRINT, sMenuFilePrint, "png_file_print");
    appendMenuItemWithIcon(file, ID_FILE_PRINT_PREVIEW, sMenuFilePrintPreview, nullptr);
    appendMenuItemWithIcon(file, ID_FILE_PRINT_SETUP, sMenuFilePrintSetup, nullptr);
    RebuildRecentFilesMenu();
    file->AppendSeparator();
    appendMenuItemWithIcon(file, ID_FILE_QUIT, sMenuFileQuit, nullptr);

    wxMenuBar* bar = new wxMenuBar;
    bar->Append(file, text(sMenuFile));
    bar->Append(createEditMenu(), text(sMenuEdit));
    bar->Append(createViewMenu(), text(sMenuView));
    bar->Append(createInsertMenu(true, true), text(sMenuInsert));
    bar->Append(createHelpMenu(), text(sMenuHelp));
    SetMenuBar(bar);
}

wxAuiToolBar* createMainToolbar(MainFrame* frame)
{
    static const SMainTool tools[] = {
        {ID_FILE_NEW, &sMenuFileNew, "png_file_new"},
        {ID_FILE_OPEN, &sMenuFileOpen, "png_file_open"},
        {ID_FILE_SAVE, &sMenuFileSave, "png_file_save"},
        {0, nullptr, nullptr},
        {ID_EDIT_UNDO, &sMenuEditUndo, "png_undo"},
        {ID_EDIT_REDO, &sMenuEditRedo, "png_redo"},
        {0, nullptr, nullptr},
        {ID_OPTIONS, &sMenuPublishOptions, "png_publish_settings"},
        {0, nullptr, nullptr},
        {ID_FILE_EXPORT_IMAGE, &sMenuFileSaveAsImage, "png_file_image_save"},
        {ID_EDIT_COPY_AS_IMAGE, &sMenuFileCopyAsImage, "png_file_image_copy"},
        {ID_FILE_EXPORT_PDF, &sMenuFileSaveAsPDF, "png_file_pdf_save"},
        {ID_FILE_PRINT, &sMenuFilePrint, "png_file_print"},
    };
    const int iconSize = 32;
    // Its tools change only through update-UI, which repaints the changed ones:
    // a freeze of the main window leaves it unpainted.
    wxAuiToolBar* toolbar =
        new FollowsToplevelFreeze<wxAuiToolBar>(frame, wxID_ANY, wxPoint(0, 0), wxDefaultSize, wxAUI_TB_TEXT);
    toolbar->SetToolBitmapSize(wxSize(iconSize, iconSize));
    wxFont font = toolbar->GetFont();
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    font.SetPointSize(11);
    toolbar->SetFont(font);
    for (const SMainTool& tool : tools) {
        if (!tool.label) {
            toolbar->AddSeparator();
            continue;
        }
        toolbar->AddTool(tool.id, toWxString(stripMenuAccelerator(*tool.label)), getResourceIcon(tool.icon, iconSize),
                         wxString(), wxITEM_NORMAL);
    }
    toolbar->Realize();
    toolbar->SetSize(wxRect(frame->FromDIP(wxPoint(0, 15)), frame->FromDIP(wxSize(800, 62))), wxSIZE_AUTO);
    return toolbar;
}

SUpdateUiState MainFrame::GetUpdateUiState()
{
    SUpdateUiState state;
    if (UndoManager* undo = UndoManager::getInstance(false)) {
        state.canUndo = undo->canUndo();
        state.canRedo = undo->canRedo();
    }
    // The current editor is the canvas of the selected tab; its predicates
    // look at the selection and its page alone.
    WebDocumentView* view = notebook ? notebook->GetCurrentPageView() : nullptr;
    if (WebDocumentEditor* editor = view ? view->GetEditor() : nullptr) {
        state.hasEditor = true;
        state.editingText = editor->GetEditedTextNode() != nullptr;
        state.canChangeZOrder = editor->CanChangeZOrder();
        state.canAlignSelection = editor->CanAlignSelection();
        state.tableCellSelected = editor->IsTableCellSelected();
    }
    state.explorerShown = explorer && !IsPaneHidden(explorer);
    state.propertiesShown = IsPropertyWindowShown();
    state.toolsetShown = toolsetHost && !IsPaneHidden(toolsetHost);
    state.elementBrowserShown = elementBrowser && !IsPaneHidden(elementBrowser);
    state.viewFlags = viewFlags;
    state.exportResolution = getExportResolution();
    return state;
}

void MainFrame::OnUpdateUI(wxUpdateUIEvent& event)
{
    const SUpdateUiAnswer answer = getUpdateUiAnswer(event.GetId(), GetUpdateUiState());
    if (!answer.handled) {
        event.Skip();
        return;
    }
    if (answer.enable != UiSwitch::Leave)
        event.Enable(answer.enable == UiSwitch::On);
    if (answer.check != UiSwitch::Leave)
        event.Check(answer.check == UiSwitch::On);
}

WebDocumentNode* MainFrame::GetEditedTextNode()
{
    WebDocumentView* view = notebook ? notebook->GetCurrentPageView() : nullptr;
    WebDocumentEditor* editor = view ? view->GetEditor() : nullptr;
    return editor ? editor->GetEditedTextNode() : nullptr;
}

void MainFrame::OnUndo(wxCommandEvent&)
{
    // A shortcut can arrive while the update-UI pass has not yet greyed the item.
    UndoManager* undo = UndoManager::getInstance(false);
    if (!undo || !undo->canUndo())
        return;
    undo->undo();
    RefreshAfterHistoryStep();
}

void MainFrame::OnRedo(wxCommandEvent&)
{
    UndoManager* undo = UndoManager::getInstance(false);
    if (!undo || !undo->canRedo())
        return;
    undo->redo();
    RefreshAfterHistoryStep();
}

// The step may have removed or brought back pages and changed any node: every
// view draws the document as it now is, and the title shows whether it differs
// from the saved file.
void MainFrame::RefreshAfterHistoryStep()
{
    UpdateTitle(true);
    RefreshViews(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
}
