#pragma once
// The tree of the open document, in two configurations: the document
// explorer (the document's folders and pages; select, open pages, rename
// them and their folders in place, move them by dragging, a context menu)
// and the element browser (the current page's nodes; select, and Delete
// removes the selected element).
//
// It reaches the main window through the editor's host (the document, the
// selection, RefreshViews) and the pane host it is given (a page's tab).
//
// It owns no model data: ExplorerTreeModel says what to show, and every
// change of the document reaches the tree as a rebuild asked for by the main
// window's RefreshViews (the items stay when the elements listed and their
// parents are the same; otherwise every item is added anew, and the row shown
// first stays first). Every change made here is one undo step followed by
// RefreshViews. The highlighted row is not left out of view by a rebuild or
// a smaller pane when the user saw it. Items are found by element identity and an
// element is checked to belong to the open document before it is used.
//
// A rebuild asked for while the tree handles one of its own events (a
// selection, a drop, a rename, a key) runs right after that event: the tree
// control still uses the item of the event once the handler returns, and a
// rebuild deletes every item.
#include <vector>

#include <wx/treectrl.h>

#include "app/panes/ExplorerTreeModel.h"
#include "app/panes/PaneRebuildSchedule.h"

class IPaneHost;
class WebDocument;
class WebHierarchicalElement;
class wxMenu;

class DocGraphExplorer : public wxTreeCtrl {
public:
    // paneHost: the main window, which shows the pages opened here.
    // browserOnly: the element browser (no opening, dragging or context
    // menu; the selection stays here unless synced); deleteKey: Delete
    // removes the selected element; editable: labels of pages and folders
    // can be edited in place.
    DocGraphExplorer(wxWindow* parent, IPaneHost& paneHost, bool browserOnly, bool deleteKey, bool editable);
    ~DocGraphExplorer() override;
    DocGraphExplorer(const DocGraphExplorer&) = delete;
    DocGraphExplorer& operator=(const DocGraphExplorer&) = delete;

    // Rebuilds every item from the open document (later, when asked while
    // one of the tree's own events is handled; when the tree is not on
    // screen, as it next shows).
    void RefreshTree();
    // ExplorerTreeModel::MODE_DOCUMENT or MODE_PAGE_NODES; rebuilds.
    void SetMode(int newMode);
    int GetMode() const { return model.getMode(); }
    // Highlights the item of an element of the open document as if the user
    // had selected it here, without passing it on (the main window's page in
    // front), and scrolls it into view. The items stay: the tree is rebuilt
    // only when it has no item of the element yet or owes a rebuild.
    void HighlightElement(WebHierarchicalElement* element);
    // A name being edited in place and not yet entered is entered, as Return
    // enters it: one undo step. A name a page or folder beside it already
    // has is told through the prompt and stays in its edit, which gets the
    // keyboard back to be mended: false then, true otherwise (nothing being
    // edited too).
    bool EnterTypedName();
    // The toolkit's in-place edit of a label, which meets the typed name
    // here before its own handlers: Return and the edit's focus loss keep a
    // taken name in it, told once, as EnterTypedName does.
    wxTextCtrl* EditLabel(const wxTreeItemId& item, wxClassInfo* textCtrlClass = wxCLASSINFO(wxTextCtrl)) override;
    // The tree's selection is passed on to the main window.
    void SetSyncSelection(bool sync) { syncSelection = sync; }
    bool GetSyncSelection() const { return syncSelection; }

    // The element of the selected item, or null when nothing is selected or
    // the element has left the document.
    WebHierarchicalElement* GetSelectedElement();
    // The element of an item while it belongs to the document, else null.
    WebHierarchicalElement* GetElementOfItem(const wxTreeItemId& item);
    // The item of an element in the last rebuild, or an invalid id.
    wxTreeItemId GetItemOfElement(const WebHierarchicalElement* element) const;
    bool IsElementInDocument(const WebHierarchicalElement* element);
    bool IsCollapsedElement(const WebHierarchicalElement* element) const { return model.isCollapsed(element); }
    // The menu of the last right click, or null.
    wxMenu* GetContextMenu() const { return contextMenu; }

    bool IsBrowserOnly() const { return browserOnly; }
    bool IsDeleteKeyOn() const { return deleteKey; }
    bool IsEditable() const { return editable; }
    // Rebuilds done so far; the main window's tests read it.
    int GetRefreshCount() const { return refreshCount; }

    // Shows the context menu in place of popping it up (which waits for
    // the user); null restores the popup.
    using MenuPresenter = void (*)(wxWindow* window, wxMenu* menu);
    static void SetMenuPresenterForTesting(MenuPresenter presenter);

    // Event handlers (public for tests that send the tree's events).
    // A row chosen by the user: what is typed into the panes is entered
    // first, and a refused text keeps the selection where it was.
    void OnSelectionChanging(wxTreeEvent& event);
    void OnSelectionChanged(wxTreeEvent& event);
    void OnItemActivated(wxTreeEvent& event);
    void OnBeginDrag(wxTreeEvent& event);
    void OnEndDrag(wxTreeEvent& event);
    void OnItemRightClick(wxTreeEvent& event);
    void OnItemCollapsed(wxTreeEvent& event);
    void OnItemExpanded(wxTreeEvent& event);
    void OnBeginLabelEdit(wxTreeEvent& event);
    void OnEndLabelEdit(wxTreeEvent& event);
    void OnOpenPage(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    // A tree rebuilt while hidden is filled as it shows.
    void OnShow(wxShowEvent& event);
    // A pane made smaller (floated, or squeezed by a pane beside it) keeps
    // the highlighted row in view when it was.
    void OnSize(wxSizeEvent& event);

private:
    using OwnEvent = PaneRebuildSchedule::OwnEvent;

    // What the rows showed before a rebuild: the element of the row shown
    // first, its place in the list and where its top stood in the view; the
    // element highlighted and whether its row was in view.
    struct SShownRows {
        const WebHierarchicalElement* top = nullptr;
        int topIndex = -1;
        int topShownAt = 0;
        const WebHierarchicalElement* highlighted = nullptr;
        bool highlightInView = false;
    };

    void CreateImageList();
    // The name in the edit taken by a page or folder beside the element
    // edited: told, the edit kept with the keyboard, true. The toolkit's own
    // end of the edit would drop it, whatever the tree answers.
    bool KeepTakenName();
    void OnNameKey(wxKeyEvent& event);
    void OnNameFocusLost(wxFocusEvent& event);
    void Rebuild();
    SShownRows ShownRows() const;
    // After a rebuild: the rows where they were, the highlight in view.
    void ShowRowsAsBefore(const SShownRows& before, bool sameItems);
    // After every item was added anew (which scrolls the tree to its top):
    // the row shown first before is first again, or the row that took its
    // place when it left.
    void KeepTopRow(const SShownRows& before);
    // The same elements under the same parents as the items on show: the
    // items stay and only changed labels and icons are set, which spares
    // measuring every label again (most refreshes change no structure).
    bool HasSameItems(const std::vector<ExplorerTreeModel::SItem>& shown,
                      const std::vector<ExplorerTreeModel::SItem>& listed) const;
    void UpdateItems(const std::vector<ExplorerTreeModel::SItem>& shown,
                     const std::vector<ExplorerTreeModel::SItem>& listed);
    // Every item deleted and added again.
    void AddItems(const std::vector<ExplorerTreeModel::SItem>& listed);
    WebDocument* GetDocument() const;
    // The item of an element highlighted in place: none while the tree owes
    // a rebuild, or while a folder the user closed holds it (selecting would
    // open the folder, and closing it again would move the selection).
    wxTreeItemId ItemToHighlightInPlace(WebHierarchicalElement* element);
    // The highlighted item scrolled into view once the rows are placed.
    void ScrollToHighlight();
    // The same, only when no part of its row is in view.
    void KeepHighlightInView();
    // No ancestor of the item is collapsed.
    bool IsInOpenBranch(const wxTreeItemId& item) const;
    // The model item of a tree item, or -1.
    int FindItemIndex(const wxTreeItemId& item) const;
    // The page's tab brought to the front; true when its tab already was
    // the current one.
    bool OpenPageTab(WebHierarchicalElement* page);
    // The Delete key of the element browser; false when it was not ours.
    bool DeleteSelectedElement();
    void ShowContextMenu(WebHierarchicalElement* element);

    IPaneHost& paneHost;
    ExplorerTreeModel model;
    std::vector<wxTreeItemId> items; // the tree item of each model item
    wxTreeItemId dragItem;
    // The item whose label is edited in place, while it is.
    wxTreeItemId editedItem;
    // A taken name is being told: the edit losing the keyboard to the box
    // stays open.
    bool tellingTakenName = false;
    wxMenu* contextMenu = nullptr;
    bool refreshing = false;
    // The next rebuild scrolls its highlighted item into view.
    bool scrollToHighlight = false;
    // The client height at the last size event.
    int shownHeight = 0;
    bool browserOnly;
    bool syncSelection = false;
    bool deleteKey;
    bool editable;
    int refreshCount = 0;
    PaneRebuildSchedule schedule{[this](std::function<void()> call) { CallAfter(std::move(call)); },
                                 [this] { Rebuild(); }};

    wxDECLARE_EVENT_TABLE();
};
