#pragma once
// The program's one main window and the hub every other window reaches the
// shared state through: the open document, the page notebook and its tabs,
// the selection, the current tool, the view flags, the title with its
// modified mark, and RefreshViews, the one refresh entry point after any
// change. It is the editor's host and the undo manager's host while it
// lives, and the host of the panes it makes (IPaneHost).
//
// It owns the open document (its one long-lived reference), the renderer
// (the current renderer while the window lives) and the undo manager; its
// pane windows are its children. Questions, messages and file choosers go
// through the installed prompt (dialogs/UserPrompt.h).
//
// The document commands (new, open, recent files, save, save as) are the
// document session's (app/DocumentSession.h); the window's side of them lives
// in MainFrameDocuments.cpp, the panes in MainFramePanes.cpp, export and print
// in MainFrameExport.cpp, the menu bar, the main toolbar and the update-UI
// handler in MainFrameMenus.cpp, the Edit commands on the clipboard and the
// selection in MainFrameEdit.cpp.
#include <wx/aui/framemanager.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>

#include "app/DocumentSession.h"
#include "app/documentCommandRules.h"
#include "app/handover/wx/IHandoverWindow.h"
#include "app/panes/wx/IPaneHost.h"
#include "app/paste/ClipboardTransfer.h"
#include "core/kelString.h"
#include "dialogs/RememberedLook.h"
#include "document/IUndoHost.h"
#include "editor/EditOutcome.h"
#include "editor/EditorHost.h"
#include "editor/PageInFront.h"
#include "editor/SelectionModel.h"

class Diagram;
class DocGraphExplorer;
class ElementBrowser;
class MainView;
class PasteInputHold;
class PropertyWindow;
class ToolSetPaletteManagerWindow;
class UndoManager;
class UpdateCheckWindow;
class WebDocument;
class WebDocumentEditor;
class WebDocumentNode;
class WebRendererWxWidgetsGraphicsContext;
class wxAuiToolBar;
class wxGauge;
class wxMenu;

class MainFrame : public wxFrame,
                  public IUndoHost,
                  public IEditorHost,
                  public IDocumentSessionHost,
                  public IHandoverWindow,
                  public IPaneHost {
public:
    using stringw = kel::core::stringw;

    // Builds the whole window with an empty document of one page and centres
    // it; the start-up shows it. size is in device-independent pixels.
    MainFrame(wxWindow* parent, const wxSize& size);
    ~MainFrame() override;
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;
    // Asked once: see RememberedLook.
    wxVisualAttributes GetDefaultAttributes() const override;
    // Shows the window at once, at its size (see MainFramePanes.cpp).
    bool Show(bool show = true) override;

    // ---- Access
    // Null only while a document is being replaced.
    WebDocument* GetDocument() override { return session.GetDocument(); }
    MainView* GetMainView() const { return notebook; }
    ToolSetPalette* GetToolSetPalette() override { return toolPalette; }
    // The page of the notebook's selected tab, or null.
    WebHierarchicalElement* GetCurrentPage() override;
    // The document with its saved mark, recent files and templates folder.
    DocumentSession& GetDocumentSession() override { return session; }
    // The canvas of the notebook's selected tab, or null: the one way the
    // main window finds the canvas its commands act on.
    WebDocumentEditor* GetCurrentCanvas() const;
    WebDocumentView* OpenPage(WebHierarchicalElement* element, bool activate) override;
    bool BringPageTabToFront(WebHierarchicalElement* page) override;
    // After the page in front changed without a refresh (a tab clicked or
    // closed): the selection and the "Diagrams" pane follow it.
    void FollowPageInFront();
    // Called by the undo manager with pointers that may be stale: they are
    // found by identity in the open document before anything else.
    void ShowPageIfInDocument(WebHierarchicalElement* page) override;
    void RestoreSelectedElement(WebHierarchicalElement* element) override;

    // ---- Refresh: does nothing once destruction has begun. Every refresh
    // first keeps the selection on the page in front: a node of a page behind
    // another, or nothing, gives way to that page, and the "Diagrams" pane
    // highlights a page as it comes to the front. Then the views the flags
    // name are brought up to date.
    void RefreshViews(RefreshFlags flags) override;
    // The one place where the outcome of a command the main window runs takes
    // effect: the current tab's canvas ends editing, lays out or redraws as it
    // asks, then RefreshViews brings every other view up to date. The document
    // session's changes arrive here too.
    void ApplyOutcome(const SEditOutcome& outcome) override;
    void RefreshAllEditors() override;

    // ---- Selection (SelectionModel does the work; these refresh)
    SelectionModel& GetSelection() override { return selection; }
    WebHierarchicalElement* GetSelectedElement() override { return selection.GetSelectedElement(); }
    // Null selects the page in front (nothing when there is none).
    bool SetSelectedElement(WebHierarchicalElement* element, bool clearNodes, bool refresh) override;
    void ClearSelectedNodes() { selection.ClearSelectedNodes(); }
    void AddSelectedNode(WebDocumentNode* node) { selection.AddSelectedNode(node); }
    void RemoveSelectedNode(WebDocumentNode* node) { selection.RemoveSelectedNode(node); }
    bool IsNodeSelected(const WebDocumentNode* node) const { return selection.IsNodeSelected(node); }
    WebDocumentNode* GetFirstSelectedNode() const { return selection.GetFirstSelectedNode(); }
    const SelectionModel::NodeList& GetSelectedNodes() const { return selection.GetSelectedNodes(); }

    // ---- Current tool
    ElementTypeId GetCurrentToolType() override { return currentTool; }
    void SelectTool(ElementTypeId tag) override;
    void OnToolSelected(int commandId) override;

    // ---- View flags
    const SViewFlags& GetViewFlags() override { return viewFlags; }
    void SetViewFlags(const SViewFlags& flags) { viewFlags = flags; }

    // ---- Title and modified state
    // Unless titleOnly, the explorer and the element browser are rebuilt too
    // (the browser also when its pane is hidden).
    void UpdateTitle(bool titleOnly);
    void UpdateTitleOnly() override { UpdateTitle(true); }
    bool IsModified() const { return session.IsModified(); }

    // ---- Panes, each found by its window
    wxAuiManager& GetDockingManager() { return dockingManager; }
    bool IsPaneHidden(wxWindow* window);
    bool IsPaneActive(wxWindow* window);
    bool IsExplorerActive();
    bool IsPropertyWindowShown() override;
    void ShowUpdatesPane();
    void HideUpdatesPane();
    wxAuiToolBar* GetMainToolbar() const { return mainToolbar; }
    UpdateCheckWindow* GetUpdatePanel() const { return updatePanel; }
    DocGraphExplorer* GetDocumentExplorer() const { return explorer; }
    PropertyWindow* GetPropertyWindow() const { return propertyWindow; }
    ToolSetPaletteManagerWindow* GetToolsetHost() const { return toolsetHost; }
    ElementBrowser* GetElementBrowser() const { return elementBrowser; }

    // ---- Other services
    kel::video::SColor PickColorNearWindow(wxWindow* parent, kel::video::SColor initial, wxWindow* anchor,
                                           bool* changed) override;
    void OpenDocumentLink(const stringw& url) override;
    // The Delete command, as from the menu (the canvas sends its Delete key here).
    void RunDeleteCommand() override;

    // ---- Documents: the session's commands under their own names, and the
    // window's side of them (MainFrameDocuments.cpp)
    void CreateTemplatesFolder() { session.CreateTemplatesFolder(); }
    bool IsInTemplatesFolder(const stringw& path) const { return session.IsInTemplatesFolder(path); }
    stringw GetDefaultFolder() const { return session.GetDefaultFolder(); }
    void CloseDocument() { session.CloseDocument(); }
    void CreateNewDocument() { session.CreateNewDocument(); }
    // A page "New Diagram" at the top of the document, opened in a tab.
    void AddNewPage(UndoManager* undo);
    bool NewDocument(bool ask) { return session.NewDocument(ask); }
    bool LoadDocument(const stringw& path, bool templateCheck, bool ask)
    {
        return session.LoadDocument(path, templateCheck, ask);
    }
    bool ChooseAndOpenFile(const stringw& folder) { return session.ChooseAndOpenFile(folder); }
    bool OpenRecentFile(kel::u32 index) { return session.OpenRecentFile(index); }
    void AddRecentFile(const stringw& path) { session.AddRecentFile(path); }
    void StoreCurrentPageInDocument() { session.StoreCurrentPageInDocument(); }
    bool SaveDocument() { return session.SaveDocument(); }
    bool SaveDocumentAs() { return session.SaveDocumentAs(); }
    // The "Open Recent File" submenu: one item per entry, id
    // ID_FILE_RECENT_FIRST + index, the path as its label.
    wxMenu* GetRecentFilesMenu() const { return recentFilesMenu; }
    void RebuildRecentFilesMenu();
    // IDocumentSessionHost
    void ReleaseDocument(DocumentRelease release) override;
    bool ShowFirstPage(WebHierarchicalElement* page) override;
    void HoldPainting(bool held) override;

    // ---- Export and print (MainFrameExport.cpp)
    // The commands on a page of the document (the handlers pass the current tab's):
    // its tab is opened and the page selected, the questions go through the prompt.
    // A null page gives what the command gives without a tab.
    // The picture of the page to a file, or to the clipboard.
    void ExportImage(Diagram* page, bool toClipboard);
    // The page as a one-page PDF of the page setup's paper.
    void ExportPdf(Diagram* page);
    // The page printed through the system's dialog, or shown in the preview frame.
    void PrintPage(Diagram* page, bool preview);
    // "Normal" (1) to "Very High" (4): the pixels per page unit of a picture.
    kel::s32 GetExportResolution() const { return exportResolution; }
    void SetExportResolution(kel::s32 resolution);
    // The print preview frame while it is open, else null.
    wxFrame* GetPrintPreviewFrame() const { return printPreview.get(); }

    // ---- Menus (MainFrameMenus.cpp)
    // The five menus of the menu bar, with the recent-files submenu filled.
    void CreateMenuBar();
    // Every menu item and tool of 6000-6132: enabled, checked or left alone
    // as its row of the command table says.
    void OnUpdateUI(wxUpdateUIEvent& event);
    // Undo and Redo of the Edit menu and the toolbar: one step of the history;
    // the undo manager's callbacks show the step's page (OnCommandFirst has
    // written what the in-place text control holds into its node).
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void WriteTypedTextOfTheCanvas();

    // Command handlers.
    void OnExportImage(wxCommandEvent& event);
    void OnExportPdf(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnPrintSetup(wxCommandEvent& event);

    // ---- Edit commands (MainFrameEdit.cpp)
    // Where the keyboard focus is, for the commands that act on the document.
    SEditFocus GetEditFocus();
    // Copy's document half: true when the copy reached the clipboard.
    bool CopySelectionToClipboard();
    // Paste's document half: the private format, else text into the text
    // being edited. True when something was pasted.
    bool PasteFromClipboard();
    // What the paste received, pasted (or told about) at focus.
    bool PasteReceived(const SEditFocus& focus, const PasteInputHold& hold);

    // Command handlers.
    void OnCut(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnOpenRecentFile(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);

    // ---- Other commands (MainFrameCommands.cpp): help, options, pane and
    // view toggles, pages and folders, tools, text symbols, the commands
    // run on the current tab's canvas, export resolution and closing.
    void OnAbout(wxCommandEvent& event);
    void OnOpenDocumentation(wxCommandEvent& event);
    void OnProductWebsite(wxCommandEvent& event);
    void OnOnlineSupport(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnToggleDocumentExplorer(wxCommandEvent& event);
    void OnToggleProperties(wxCommandEvent& event);
    void OnToggleToolset(wxCommandEvent& event);
    void OnToggleElementBrowser(wxCommandEvent& event);
    void OnToggleObjectOutlines(wxCommandEvent& event);
    void OnToggleGrid(wxCommandEvent& event);
    void OnToggleSnapToGrid(wxCommandEvent& event);
    // Add Diagram: empty, or a copy of a chosen page with fresh ids, a unique
    // name and its lines' ends remapped, under the selected folder.
    void OnAddPage(wxCommandEvent& event);
    void OnAddFolder(wxCommandEvent& event);
    // The tool commands of the Insert menu and the palette.
    void OnToolSelected(wxCommandEvent& event);
    void OnInsertTextSymbol(wxCommandEvent& event);
    void OnMoveToFront(wxCommandEvent& event);
    void OnMoveToBack(wxCommandEvent& event);
    void OnMoveForward(wxCommandEvent& event);
    void OnMoveBackward(wxCommandEvent& event);
    void OnAlignCommand(wxCommandEvent& event);
    void OnTableEditCommand(wxCommandEvent& event);
    void OnExportResolution(wxCommandEvent& event);
    // Every command of the menus and the toolbars, from a click or a key,
    // passes here before its handler. Each first has what the canvas's
    // in-place text control holds written into its node. One that saves, exports, prints, closes or replaces the
    // document (commandEntersTypedValuesFirst) has what is typed into the
    // panes entered first, and stops when a text is refused.
    // A button of the main toolbar or an item of a menu does the same, as
    // any click elsewhere (but for the items a focused field takes as its own).
    void OnCommandFirst(wxCommandEvent& event);
    // What is typed into a pane and not yet entered (a Properties value, a
    // name being edited in the Diagrams tree) is entered, one undo step as
    // Return gives; false when a pane refused it and told the user. The one
    // entry point for the commands, a document handed over, and every click
    // that takes the keyboard or changes what the panes show: the canvas's
    // presses, the trees' rows, the notebook's tabs (the editor's host).
    bool EnterTypedValues() override;
    // The same for what is typed into the pane of window alone, before the
    // pane closes (its caption's button, its View item, its floating
    // window's close): true for a pane where nothing can be typed.
    bool EnterTypedValuesOfPane(wxWindow* window);
    void OnQuit(wxCommandEvent& event);
    // A value typed into Properties is entered first (a refused one keeps
    // the window open). With a modified document: Save, Discard or Cancel;
    // with history only: the close question; else the window goes at once.
    // One close at a time: another that comes while the first asks is
    // refused.
    void OnClose(wxCloseEvent& event);
    // A close is under way: from its start, before its questions, until the
    // user refuses it; for good once it went through. Nothing may open into
    // the window meanwhile (it may be destroyed the moment the questions end).
    bool IsClosing() const override { return closing; }
    // Called after the user refused a close: the window stays as it was.
    void SetCloseRefusedHandler(std::function<void()> handler) override { closeRefused = std::move(handler); }
    wxTopLevelWindow& GetHandoverWindow() override { return *this; }

    // Freezing the whole window (a document being replaced) stops its painting
    // in the toolkit's drawing layer: at the thaw only what changed repaints,
    // see ToplevelPaintFreeze.
    void DoFreeze() override;
    void DoThaw() override;

private:
    RememberedLook look;
    bool toolkitFrozen = false;
    // HoldPainting holds the window's drawing without a freeze: see there.
    bool paintingHeld = false;
    // The page's tab opened; with activate brought to the front, its canvas
    // focused and the page selected. True in *selected when the selection
    // changed: the caller's refresh shows it.
    WebDocumentView* ShowPageTab(WebHierarchicalElement* element, bool activate, bool* selected);
    // The page of the tab in front while it belongs to the document, else null.
    WebHierarchicalElement* GetPageInFrontOfDocument();
    // The selection kept on the page in front and the page highlighted in the
    // "Diagrams" pane as it comes to the front; answers the flags the refresh
    // then adds (Properties when the selection changed).
    RefreshFlags KeepSelectionOnPageInFront();
    // A command of the current tab's canvas (a CurrentCanvas row of the
    // command table), run there; nothing without a tab.
    void RunCanvasCommand(int id);
    void TogglePane(wxWindow* window);
    void CreatePanes();
    void SetupDockArt();
    // A name the program extended after the chooser asked about it: the replace
    // question when a file of that name exists. True when the command may go on.
    bool ConfirmReplaceOfExtendedName(const stringw& path, bool appended);
    // The page of the current tab, or null.
    Diagram* GetCurrentDiagram();
    // The page's tab opened and brought to the front, the page selected and no node.
    void ShowPageForExport(Diagram* page);
    // The preview shows a page by its pointer: it goes before the page can.
    void ClosePrintPreview();
    // Pictures are decoded off the window's thread from now on; each is handed to its image
    // here when ready (DeliverDecodedPictures).
    void StartPictureDecoding();
    void DeliverDecodedPictures();
    // The unshown-pictures message for the open document, held while the
    // program waits (HeldPrompts).
    void TellUnshownPicturesWhenFree();
    // Follows the pictures still decoding with a gauge, shown once they take longer than a
    // moment and gone with the last of them.
    void WatchPictureDecoding();
    void UpdatePictureGauge();
    void PlacePictureGauge();
    void HidePictureGauge();

    // Members in the order they are built.
    wxAuiManager dockingManager;
    MainView* notebook = nullptr;
    UpdateCheckWindow* updatePanel = nullptr;
    DocGraphExplorer* explorer = nullptr;
    PropertyWindow* propertyWindow = nullptr;
    ToolSetPalette* toolPalette = nullptr;
    ToolSetPaletteManagerWindow* toolsetHost = nullptr;
    ElementBrowser* elementBrowser = nullptr;
    DocumentSession session{*this};
    // The session's document, read under the name the window's own code has
    // always used; the session alone sets it.
    WebDocument* const& document = session.GetDocumentSlot();
    SelectionModel selection;
    ElementTypeId currentTool = ETI_UNKNOWN;
    wxMenu* recentFilesMenu = nullptr;
    wxAuiToolBar* mainToolbar = nullptr;
    SViewFlags viewFlags;
    WebRendererWxWidgetsGraphicsContext* renderer = nullptr;
    kel::s32 exportResolution = 1;
    wxWeakRef<wxFrame> printPreview;
    WebHierarchicalElement* printPreviewPage = nullptr;
    bool destroying = false;
    bool closing = false;
    std::function<void()> closeRefused;
    // The selection kept on the page in front as the views follow it.
    PageInFront pageInFront;
    // Set while the document lets go of its tabs: no page of it is selected then.
    bool releasingDocument = false;
    // Set while RefreshViews runs: a tab it closes reports no page change then.
    bool refreshing = false;
    // Sees a floating pane's window close before the pane's controls do
    // (see MainFramePanes.cpp); gone with the window.
    std::unique_ptr<wxEventFilter> floatingPaneCloseFilter;
    // Controls' actions enter what is typed into the panes first.
    std::unique_ptr<wxEventFilter> actionsFilter;
    wxTimer pictureWatch;
    wxStopWatch pictureWatchClock;
    kel::u32 pictureGaugeTotal = 0;
    wxGauge* pictureGauge = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// The one main window while it exists; null before and after.
MainFrame* getMainFrame();

// The modal colour dialog under anchor, its starting colour the initial one
// made opaque. OK sets *changedFlag and returns the chosen colour with alpha
// 255; any other ending returns the initial colour and leaves the flag.
wxColour pickColorNearWindow(wxWindow* parent, const wxColour& initialColour, wxWindow* anchor, bool* changedFlag);
