#include "app/wx/MainFrame.h"

#include <wx/image.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "app/colorDialogPlacement.h"
#include "app/keys/wx/keyRouting.h"
#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/ElementBrowser.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainView.h"
#include "app/wx/urlOpening.h"
#include "core/kelWxString.h"
#include "dialogs/FloatColorSelectionDialog.h"
#include "dialogs/ToplevelPaintFreeze.h"
#include "dialogs/UserPrompt.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "editor/CommandIds.h"
#include "editor/ComponentCatalogue.h"
#include "editor/wx/ToolSetPalette.h"
#include "editor/wx/ToolSetPaletteManagerWindow.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "print/QuickPrint.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "texts/uiTexts.h"

namespace {
MainFrame* mainFrameInstance = nullptr;

// The node library's classes in the element factory, once per run. A class
// missing there would make the reader drop that part of every document.
void registerElementClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerNodeTypes();
    kel::core::dynarray<ElementTypeId> missing;
    wxASSERT_MSG(findUnregisteredElementTypes(missing), "an element class is not registered");
}
} // namespace

MainFrame* getMainFrame()
{
    return mainFrameInstance;
}

// In the order the commands are looked up; handlers of the commands still
// to come join in their places.
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_UPDATE_UI_RANGE(ID_UPDATE_UI_FIRST, ID_UPDATE_UI_LAST, MainFrame::OnUpdateUI)
    EVT_MENU(ID_FILE_NEW, MainFrame::OnNew)
    EVT_MENU(ID_FILE_OPEN, MainFrame::OnOpen)
    EVT_MENU_RANGE(ID_FILE_RECENT_FIRST, ID_FILE_RECENT_LAST, MainFrame::OnOpenRecentFile)
    EVT_MENU(ID_FILE_SAVE, MainFrame::OnSave)
    EVT_MENU(ID_FILE_SAVE_AS, MainFrame::OnSaveAs)
    EVT_MENU(ID_EDIT_UNDO, MainFrame::OnUndo)
    EVT_MENU(ID_EDIT_REDO, MainFrame::OnRedo)
    EVT_MENU(ID_FILE_EXPORT_IMAGE, MainFrame::OnExportImage)
    EVT_MENU(ID_EDIT_COPY_AS_IMAGE, MainFrame::OnExportImage)
    EVT_MENU(ID_FILE_EXPORT_PDF, MainFrame::OnExportPdf)
    EVT_MENU(ID_FILE_PRINT, MainFrame::OnPrint)
    EVT_MENU(ID_FILE_PRINT_PREVIEW, MainFrame::OnPrint)
    EVT_MENU(ID_FILE_PRINT_SETUP, MainFrame::OnPrintSetup)
    EVT_MENU(ID_EDIT_CUT, MainFrame::OnCut)
    EVT_MENU(ID_EDIT_COPY, MainFrame::OnCopy)
    EVT_MENU(ID_EDIT_PASTE, MainFrame::OnPaste)
    EVT_MENU(ID_EDIT_DELETE, MainFrame::OnDelete)
    EVT_MENU(ID_EDIT_SELECT_ALL, MainFrame::OnSelectAll)
    EVT_MENU(ID_HELP_ABOUT, MainFrame::OnAbout)
    EVT_MENU(ID_HELP_DOCUMENTATION, MainFrame::OnOpenDocumentation)
    EVT_MENU(ID_HELP_WEBSITE, MainFrame::OnProductWebsite)
    EVT_MENU(ID_HELP_SUPPORT, MainFrame::OnOnlineSupport)
    EVT_MENU(ID_OPTIONS, MainFrame::OnOptions)
    EVT_MENU(ID_VIEW_DOCUMENT_EXPLORER, MainFrame::OnToggleDocumentExplorer)
    EVT_MENU(ID_VIEW_PROPERTIES, MainFrame::OnToggleProperties)
    EVT_MENU(ID_VIEW_TOOLSET, MainFrame::OnToggleToolset)
    EVT_MENU(ID_VIEW_ELEMENT_BROWSER, MainFrame::OnToggleElementBrowser)
    EVT_MENU(ID_VIEW_OBJECT_OUTLINES, MainFrame::OnToggleObjectOutlines)
    EVT_MENU(ID_VIEW_GRID, MainFrame::OnToggleGrid)
    EVT_MENU(ID_VIEW_SNAP_TO_GRID, MainFrame::OnToggleSnapToGrid)
    EVT_MENU(ID_ADD_PAGE, MainFrame::OnAddPage)
    EVT_MENU(ID_ADD_FOLDER, MainFrame::OnAddFolder)
    EVT_MENU_RANGE(ID_TOOL_FIRST, ID_TOOL_LAST, MainFrame::OnToolSelected)
    EVT_MENU_RANGE(ID_INSERT_TEXT_SYMBOL_FIRST, ID_INSERT_TEXT_SYMBOL_LAST, MainFrame::OnInsertTextSymbol)
    EVT_MENU(ID_MOVE_TO_FRONT, MainFrame::OnMoveToFront)
    EVT_MENU(ID_MOVE_TO_BACK, MainFrame::OnMoveToBack)
    EVT_MENU(ID_MOVE_FORWARD, MainFrame::OnMoveForward)
    EVT_MENU(ID_MOVE_BACK, MainFrame::OnMoveBackward)
    EVT_MENU_RANGE(ID_ALIGN_FIRST, ID_ALIGN_LAST, MainFrame::OnAlignCommand)
    EVT_MENU_RANGE(ID_TABLE_FIRST, ID_TABLE_LAST, MainFrame::OnTableEditCommand)
    EVT_MENU_RANGE(ID_EXPORT_RESOLUTION_FIRST, ID_EXPORT_RESOLUTION_LAST, MainFrame::OnExportResolution)
    EVT_MENU(ID_FILE_QUIT, MainFrame::OnQuit)
    EVT_CLOSE(MainFrame::OnClose)
wxEND_EVENT_TABLE()

MainFrame::MainFrame(wxWindow* parent, const wxSize& size)
    : wxFrame(parent, wxID_ANY, toWxString(stringw(sAppTitle)), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE, "frame")
{
    look.forgetOnThemeChange(this);
    SetSize(FromDIP(size));
    mainFrameInstance = this;
    // Every image format the toolkit knows can be read and written.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    registerElementClasses();
    renderer = new WebRendererWxWidgetsGraphicsContext();
    setCurrentRenderer(renderer);
    WebRendererWxWidgets::setMainWindow(this);
    StartPictureDecoding();
    // The page setup of printing and of the PDF export is asked like every other question.
    QuickPrint::setPageSetupDialogRunner(
        [](wxPageSetupDialogData& data) { return getUserPrompt().choosePageSetup(data); });
    dockingManager.SetManagedWindow(this);
    session.LoadRecentFiles();
    CreateTemplatesFolder();
    SetMinSize(FromDIP(wxSize(400, 300)));
    CreatePanes();
    CreateMenuBar();
    // Ctrl+Z and Ctrl+Y wherever the focus is, panes and floating panes included.
    routeKeys(*this);
    // Bound rather than in the event table: the toolkit asks bound handlers
    // first, so this one sees every command before the command's handler.
    Bind(wxEVT_MENU, &MainFrame::OnCommandFirst, this);
    CreateNewDocument();
    UndoManager::getInstance(true);
    UndoManager::setHost(this);
    setEditorHost(this);
    SetupDockArt();
    UpdateTitle(false);
    Centre(wxBOTH);
}

wxVisualAttributes MainFrame::GetDefaultAttributes() const
{
    return look.get([this] { return wxFrame::GetDefaultAttributes(); });
}

void MainFrame::DoFreeze()
{
    toolkitFrozen = ToplevelPaintFreeze::begin(this);
    if (!toolkitFrozen)
        wxFrame::DoFreeze();
}

void MainFrame::DoThaw()
{
    if (toolkitFrozen)
        ToplevelPaintFreeze::end(this);
    else
        wxFrame::DoThaw();
    toolkitFrozen = false;
}

MainFrame::~MainFrame()
{
    // From here on nothing refreshes: the windows are going.
    destroying = true;
    floatingPaneCloseFilter.reset();
    actionsFilter.reset();
    pictureWatch.Stop();
    // A freeze the window still holds goes with it.
    if (toolkitFrozen || paintingHeld)
        ToplevelPaintFreeze::end(this);
    toolkitFrozen = false;
    paintingHeld = false;
    ClosePrintPreview();
    QuickPrint::setPageSetupDialogRunner(nullptr);
    // Closing the document below must close no tabs.
    notebook = nullptr;
    dockingManager.UnInit();
    CloseDocument();
    UndoManager::setHost(nullptr);
    UndoManager::destroyInstance();
    if (getEditorHost() == this)
        setEditorHost(nullptr);
    if (WebRendererWxWidgets::getMainWindow() == this)
        WebRendererWxWidgets::setMainWindow(nullptr);
    if (getCurrentRenderer() == renderer)
        destroyCurrentRenderer();
    else
        delete renderer;
    renderer = nullptr;
    // Not attached to a menu bar yet, so not the toolkit's to delete.
    if (recentFilesMenu && !recentFilesMenu->GetMenuBar() && !recentFilesMenu->GetParent())
        delete recentFilesMenu;
    recentFilesMenu = nullptr;
    mainFrameInstance = nullptr;
}

WebHierarchicalElement* MainFrame::GetCurrentPage()
{
    return notebook ? notebook->GetCurrentPageElement() : nullptr;
}

WebDocumentEditor* MainFrame::GetCurrentCanvas() const
{
    WebDocumentView* view = notebook ? notebook->GetCurrentPageView() : nullptr;
    return view ? view->GetEditor() : nullptr;
}

WebDocumentView* MainFrame::OpenPage(WebHierarchicalElement* element, bool activate)
{
    bool selected = false;
    WebDocumentView* view = ShowPageTab(element, activate, &selected);
    if (selected)
        RefreshViews(RefreshFlags::Selection);
    return view;
}

bool MainFrame::BringPageTabToFront(WebHierarchicalElement* page)
{
    if (!notebook)
        return false;
    WebDocumentView* before = notebook->GetCurrentPageView();
    notebook->FindOrOpenPage(page, true, true);
    return notebook->GetCurrentPageView() == before;
}

WebDocumentView* MainFrame::ShowPageTab(WebHierarchicalElement* element, bool activate, bool* selected)
{
    *selected = false;
    if (!notebook || !element)
        return nullptr;
    // Selected before its tab comes to the front, so the front page's
    // selection is never another page's node, not even for the tab change.
    if (activate)
        *selected = selection.SetSelectedElement(element, true);
    WebDocumentView* view = notebook->FindOrOpenPage(element, true, activate);
    if (view && activate)
        notebook->FocusEditor(view);
    return view;
}

void MainFrame::ShowPageIfInDocument(WebHierarchicalElement* page)
{
    // Identity first: the pointer is followed only once it is known to live.
    // A page already in front stays as it is: opening it again would select
    // the page itself, and the selection the step restores next would then
    // differ from what the other views were last refreshed for.
    if (document && document->containsElement(page) && page->isType(ETI_PAGE) && GetCurrentPage() != page)
        OpenPage(page, true);
}

void MainFrame::RestoreSelectedElement(WebHierarchicalElement* element)
{
    if (!document || !document->containsElement(element)) {
        SetSelectedElement(nullptr, true, true);
        return;
    }
    // A page the step brings back (an undone deletion) shows in front, as
    // the page of every other step does.
    if (element->isType(ETI_PAGE) && GetCurrentPage() != element) {
        OpenPage(element, true);
        return;
    }
    SetSelectedElement(element, true, false);
}

void MainFrame::RefreshViews(RefreshFlags flags)
{
    if (destroying)
        return;
    const bool nested = refreshing;
    refreshing = true;
    // A document just read may have pictures on their way.
    WatchPictureDecoding();
    if (hasFlag(flags, RefreshFlags::PagesRemoved) && printPreview &&
        !(document && document->containsElement(printPreviewPage)))
        ClosePrintPreview();
    // First: closing a tab may bring another page to the front.
    if (notebook && hasFlag(flags, RefreshFlags::PagesRemoved))
        notebook->ClosePagesOfRemovedElements(document);
    flags = flags | KeepSelectionOnPageInFront();
    // A new title refreshes the trees as a structure change does; with both
    // flags (every open) each tree is still rebuilt once, not twice.
    const bool title = hasFlag(flags, RefreshFlags::Title);
    if (title)
        UpdateTitle(true);
    if (hasFlag(flags, RefreshFlags::RecentFiles))
        RebuildRecentFilesMenu();
    if (explorer && (title || hasFlag(flags, RefreshFlags::Structure)))
        explorer->RefreshTree();
    const RefreshFlags browserFlags = RefreshFlags::Structure | RefreshFlags::Content | RefreshFlags::PagesRemoved | RefreshFlags::Selection;
    if (elementBrowser && (title || (hasFlag(flags, browserFlags) && !IsPaneHidden(elementBrowser))))
        elementBrowser->RefreshTree();
    if (notebook) {
        if (hasFlag(flags, RefreshFlags::Structure))
            notebook->RefreshPageTitles(document);
        const bool content = hasFlag(flags, RefreshFlags::Content);
        if (content || hasFlag(flags, RefreshFlags::Selection))
            notebook->UpdateAllPages(!content, hasFlag(flags, RefreshFlags::TextControl));
    }
    // Last: a node's text and fonts are read from its layout, which the tabs
    // have just brought up to date (a pasted text has none before). Only a
    // change the window shows rebuilds it: a new title may rename the
    // document, the text control and the recent-files menu show nothing here.
    const RefreshFlags propertyFlags = RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content |
                                       RefreshFlags::Selection | RefreshFlags::Title | RefreshFlags::Properties;
    if (propertyWindow && hasFlag(flags, propertyFlags))
        propertyWindow->RefreshProperties();
    refreshing = nested;
}

WebHierarchicalElement* MainFrame::GetPageInFrontOfDocument()
{
    // A tab whose page left the document is on its way out, and so are the
    // tabs of a document being let go. The tab holds its page, and a page
    // that left lets go of its parent: the way up is safe.
    return releasingDocument ? nullptr : PageInFront::ofDocument(document, GetCurrentPage());
}

void MainFrame::FollowPageInFront()
{
    // A tab the refresh itself closes is followed by that refresh.
    if (!refreshing)
        RefreshViews(RefreshFlags::Nothing);
}

RefreshFlags MainFrame::KeepSelectionOnPageInFront()
{
    WebHierarchicalElement* page = GetPageInFrontOfDocument();
    const PageInFront::SFollowed followed = pageInFront.follow(selection, page);
    if (followed.pageChanged && explorer && page)
        explorer->HighlightElement(page);
    // The page in front looks the same with itself selected as with nothing
    // of it, so its canvas keeps its picture; only the tab that drew the node
    // selected is brought up to date.
    for (size_t i = 0; notebook && followed.pageLeft && i < notebook->GetPageCount(); ++i) {
        WebDocumentView* view = notebook->GetPageView(i);
        if (view && view->GetDocumentElement() == followed.pageLeft)
            view->UpdateZoomAndToolbars(true, false, false);
    }
    return followed.selectionChanged ? RefreshFlags::Properties : RefreshFlags::Nothing;
}

void MainFrame::ApplyOutcome(const SEditOutcome& outcome)
{
    if (destroying || !outcome.any())
        return;
    SEditOutcome canvasPart = outcome;
    canvasPart.refresh = RefreshFlags::Nothing;
    if (WebDocumentEditor* canvas = canvasPart.any() ? GetCurrentCanvas() : nullptr)
        canvas->ApplyOutcome(canvasPart);
    if (outcome.refresh != RefreshFlags::Nothing)
        RefreshViews(outcome.refresh);
}

void MainFrame::RefreshAllEditors()
{
    if (notebook && !destroying)
        notebook->RefreshAllEditors();
}

bool MainFrame::SetSelectedElement(WebHierarchicalElement* element, bool clearNodes, bool refresh)
{
    if (!selection.SetSelectedElement(PageInFront::toSelect(element, GetPageInFrontOfDocument()), clearNodes))
        return false;
    if (refresh)
        RefreshViews(RefreshFlags::Selection);
    return true;
}

void MainFrame::SelectTool(ElementTypeId tag)
{
    // The palette highlights the catalogue row of the tool; without one
    // there is nothing to change.
    if (tag == currentTool || !toolPalette)
        return;
    const int row = findCatalogueRowOfType(tag);
    if (row < 0)
        return;
    toolPalette->SetSelectedTool(ID_TOOL_FIRST + row, true, row);
    currentTool = tag;
}

void MainFrame::OnToolSelected(int commandId)
{
    // Row 0 of the catalogue is the Select tool; an id without a catalogue
    // row is one of the palette's shapes, drawn by the multi-polygon tool.
    currentTool = toolTypeForCommand(commandId);
    if (toolsetHost)
        toolsetHost->UpdateScrollbar();
}

void MainFrame::UpdateTitle(bool titleOnly)
{
    SetTitle(toWxString(session.GetTitle()));
    if (titleOnly || destroying)
        return;
    if (explorer)
        explorer->RefreshTree();
    if (elementBrowser)
        elementBrowser->RefreshTree();
}

kel::video::SColor MainFrame::PickColorNearWindow(wxWindow* parent, kel::video::SColor initial, wxWindow* anchor,
                                                  bool* changed)
{
    const wxColour picked =
        pickColorNearWindow(parent, wxColour(initial.getRed(), initial.getGreen(), initial.getBlue(), initial.getAlpha()),
                            anchor, changed);
    return kel::video::SColor(picked.Alpha(), picked.Red(), picked.Green(), picked.Blue());
}

void MainFrame::OpenDocumentLink(const stringw& url)
{
    openUrlInBrowser(this, url);
}

wxColour pickColorNearWindow(wxWindow* parent, const wxColour& initialColour, wxWindow* anchor, bool* changedFlag)
{
    wxColour result = initialColour;
    // Integer channel fields, the HTML field and the swatches; the dialog
    // shows the colour opaque.
    const int paneOptions = 0x01 | 0x02 | 0x10;
    FloatColorSelectionDialog dialog(parent, paneOptions,
                                     kel::video::SColorf(initialColour.Red() / 255.0f, initialColour.Green() / 255.0f,
                                                         initialColour.Blue() / 255.0f, 1.0f));
    if (anchor) {
        const wxRect a = anchor->GetScreenRect();
        const wxSize size = dialog.GetSize();
        const kel::core::position2d<kel::s32> at = placeColorDialog(
            kel::core::rect<kel::s32>(a.x, a.y, a.x + a.width, a.y + a.height),
            kel::core::dimension2d<kel::s32>(size.x, size.y), wxSystemSettings::GetMetric(wxSYS_SCREEN_X));
        dialog.Move(at.x, at.y);
    }
    if (getUserPrompt().runModal(dialog) == wxID_OK) {
        if (changedFlag)
            *changedFlag = true;
        const kel::video::SColor chosen = dialog.GetColour().toSColor();
        result = wxColour(chosen.getRed(), chosen.getGreen(), chosen.getBlue(), 255);
    }
    return result;
}
