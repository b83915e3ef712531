#pragma once
// The element browser: the current page and every node on it, as a tree the
// user selects in (the selection becomes the main window's) and deletes from
// with the Delete key. It shows no context menu, opens nothing and drags
// nothing; its labels are not edited.
//
// A data view control over a model that hands out rows by position, so a
// rebuild measures no label and only the rows on screen are ever laid out.
// The toolkit's own bookkeeping still finds each row among its siblings one
// by one as a branch opens: a page of 5,000 nodes lists in about 20 ms,
// one of 50,000 in over a second.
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

#include "app/ExplorerTreeModel.h"

class ElementBrowserModel;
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
    // The row of an element in the last rebuild, or an invalid item.
    wxDataViewItem GetItemOfElement(const WebHierarchicalElement* element) const;
    // The page's row, or an invalid item when no page is listed.
    wxDataViewItem GetRootItem() const;
    // What a row shows: its label and its icon index (-1 for no row).
    wxString GetItemText(const wxDataViewItem& item) const;
    int GetItemIcon(const wxDataViewItem& item) const;
    // Rows listed by the last rebuild that filled the control.
    std::size_t GetItemCount() const;
    bool IsCollapsedElement(const WebHierarchicalElement* element) const;

    // What the main window's set-up asks of the browser, for its tests.
    int GetMode() const { return ExplorerTreeModel::MODE_PAGE_NODES; }
    bool IsBrowserOnly() const { return true; }
    bool IsDeleteKeyOn() const { return true; }
    bool IsEditable() const { return false; }
    // Rebuilds done so far; the main window's tests read it.
    int GetRefreshCount() const { return refreshCount; }

private:
    // Counts the handlers of the control's own events that are running.
    class OwnEvent;

    void Rebuild();
    void RunPendingRebuild();
    // The same elements under the same parents as the rows on show: the
    // rows stay and only those whose label or icon changed are redrawn.
    bool HasSameItems(const std::vector<ExplorerTreeModel::SItem>& shown) const;
    void UpdateChangedRows(const std::vector<ExplorerTreeModel::SItem>& shown);
    // Expands and collapses the rows with children as recorded, from index
    // first on through its subtree (all rows for 0).
    void ApplyExpansion(int first);
    void SelectAfterRebuild();
    WebDocument* GetDocument() const;
    // The selected row's element becomes the main window's selection.
    void PassOnSelection();
    // The Delete key; false when nothing was deleted.
    bool DeleteSelectedElement();

    void OnSelectionChanged(wxDataViewEvent& event);
    void OnContextMenu(wxDataViewEvent& event);
    void OnCollapsed(wxDataViewEvent& event);
    void OnExpanded(wxDataViewEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnShow(wxShowEvent& event);
    void OnSize(wxSizeEvent& event);

    ElementBrowserModel* rows; // held by the control
    bool refreshing = false;
    bool syncSelection = true;
    int ownEventDepth = 0;
    bool rebuildPending = false;
    // Rebuilt while hidden: the rows are still those of an earlier rebuild.
    bool fillPending = false;
    int refreshCount = 0;
};
