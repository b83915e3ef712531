#pragma once
// The element browser: the current page and every node on it, as a tree the
// user selects in (the selection becomes the main window's) and deletes from
// with the Delete key. It shows no context menu, opens nothing and drags
// nothing; its labels are not edited.
//
// A data view control over a flat list of the tree's shown rows, found by
// index (ElementBrowserModel), drawn by a renderer of its own
// (ElementBrowserRenderer): a rebuild or an opened branch is a pass over the
// rows, no label is measured and only the rows on screen are laid out. A
// page of 5,000 nodes lists in 2 to 4 ms, one of 50,000 in 30 to 50 ms.
// Branches open and close by a click on their expander, a double click,
// Right and Left (which otherwise go to the first child and to the parent)
// and + and -; the page's row is always open. What the user opened or
// closed stays so through rebuilds; the row of the main window's selection
// is shown, its closed ancestors opened.
//
// It owns no document data: every change of the document reaches it as a
// rebuild asked for by the main window's RefreshViews (the rows stay when the
// elements listed and their parents are the same; otherwise the control is
// told everything changed). Deleting is one undo step followed by
// RefreshViews. Rows are found by element identity and an element is checked
// to belong to the open document before it is used.
//
// A rebuild asked for while the control handles one of its own events (a
// selection, a right click, a key) runs right after that event: the control
// still uses the row of the event once the handler returns.
#include <cstddef>
#include <vector>

#include <wx/dataview.h>
#include <wx/longlong.h>

#include "app/panes/ExplorerTreeModel.h"
#include "app/panes/PaneRebuildSchedule.h"

class ElementBrowserModel;
class ElementBrowserRenderer;
class WebDocument;
class WebHierarchicalElement;

class ElementBrowser : public wxDataViewCtrl {
public:
    explicit ElementBrowser(wxWindow* parent);
    ElementBrowser(const ElementBrowser&) = delete;
    ElementBrowser& operator=(const ElementBrowser&) = delete;

    // Lists the current page anew (later, when asked while one of the
    // control's own events is handled; when the browser is not on screen,
    // as it next shows).
    void RefreshTree();
    // The selection is passed on to the main window (on from the start).
    void SetSyncSelection(bool sync) { syncSelection = sync; }
    bool GetSyncSelection() const { return syncSelection; }

    // The element of the selected row, or null when nothing is selected or
    // the element has left the document.
    WebHierarchicalElement* GetSelectedElement();
    // The element of a row while it belongs to the document, else null.
    WebHierarchicalElement* GetElementOfItem(const wxDataViewItem& item);
    // The row of an element in the last rebuild, or an invalid item (also
    // while a closed branch hides it).
    wxDataViewItem GetItemOfElement(const WebHierarchicalElement* element) const;
    // The same, opening the closed branches around the element first.
    wxDataViewItem RevealElement(const WebHierarchicalElement* element);
    // The page's row, or an invalid item when no page is listed.
    wxDataViewItem GetRootItem() const;
    // What a row shows: its label and its icon index (-1 for no row).
    wxString GetItemText(const wxDataViewItem& item) const;
    int GetItemIcon(const wxDataViewItem& item) const;
    // Rows listed by the last rebuild that filled the control, shown or not.
    std::size_t GetItemCount() const;
    // Rows shown (those of closed branches left out), and a row's depth
    // below the page's.
    std::size_t GetRowCount() const;
    int GetItemDepth(const wxDataViewItem& item) const;
    bool IsCollapsedElement(const WebHierarchicalElement* element) const;

    // Opening and closing a row as the user does; both are recorded.
    void Collapse(const wxDataViewItem& item) override;
    bool IsExpanded(const wxDataViewItem& item) const override;

    // What the main window's set-up asks of the browser, for its tests.
    int GetMode() const { return ExplorerTreeModel::MODE_PAGE_NODES; }
    bool IsBrowserOnly() const { return true; }
    bool IsDeleteKeyOn() const { return true; }
    bool IsEditable() const { return false; }
    // Rebuilds done so far; the main window's tests read it.
    int GetRefreshCount() const { return refreshCount; }

protected:
    void DoExpand(const wxDataViewItem& item, bool expandChildren) override;

private:
    using OwnEvent = PaneRebuildSchedule::OwnEvent;

    void Rebuild();
    // The same elements under the same parents as the rows on show: the
    // rows stay and only those whose label or icon changed are redrawn.
    bool HasSameItems(const std::vector<ExplorerTreeModel::SItem>& shown) const;
    // The main window's selected element when listed, else the one last
    // selected here, else the page; brought into view when it is not the
    // element selected before.
    void SelectAfterRebuild(const WebHierarchicalElement* selectedBefore);
    const WebHierarchicalElement* WantedSelection() const;
    // Scrolls element's row into view, when it is not, once the control
    // has placed its rows.
    void ShowRowLater(const WebHierarchicalElement* element);
    // Opens or closes the tree item; a selection the closed branch hid
    // moves to its row and on to the main window.
    void SetItemOpen(int treeItem, bool open);
    // Selects the row of a tree item and passes it on, as a move of the
    // user's does.
    void MoveSelectionTo(int treeItem);
    // Selects the row and puts the keyboard cursor on it.
    void SelectWithCursor(const wxDataViewItem& item);
    // Up and Down: the row step rows from the item's, selected and passed on.
    bool MoveByRows(int treeItem, int step);
    int SelectedTreeItem() const;
    WebDocument* GetDocument() const;
    // The selected row's element made the main window's selection, once
    // what is typed into the panes is entered (see there).
    void PassOnSelection();
    // The Delete key; false when nothing was deleted.
    bool DeleteSelectedElement();

    void OnSelectionChanged(wxDataViewEvent& event);
    void OnContextMenu(wxDataViewEvent& event);
    void OnActivated(wxDataViewEvent& event);
    void OnChar(wxKeyEvent& event);
    // Right, Left, Up, Down, + and -; false for any other key or when nothing moved.
    bool OpenOrMoveByKey(int keyCode);
    void OnShow(wxShowEvent& event);
    void OnSize(wxSizeEvent& event);

    ElementBrowserModel* rows; // held by the control
    ElementBrowserRenderer* renderer; // held by the column
    bool refreshing = false;
    bool syncSelection = true;
    int refreshCount = 0;
    PaneRebuildSchedule schedule{[this](std::function<void()> call) { CallAfter(std::move(call)); },
                                 [this] { Rebuild(); }};
    // When an expander was last pressed: the double click it may end is no
    // activation of the row.
    wxLongLong lastExpanderPress = 0;
};
