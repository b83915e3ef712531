/*
 * Shows the nodes of the host's current page as rows that open and close, keeps one row selected
 * and handles the keys that move, open and delete. RefreshTree only asks; Rebuild lists the nodes
 * anew, tells the control what changed and then picks the row to select from the host's selection.
 * The other way, a row chosen here reaches the host through PassOnSelection, but only while
 * syncSelection is on. Two guards are shared: refreshing mutes the control's events while the code
 * itself changes rows or selection, and OwnEvent covers handlers during which a rebuild may be
 * asked for.
 */
#include "app/panes/wx/ElementBrowser.h"

#include <utility>
#include <vector>

#include <wx/settings.h>
#include <wx/time.h>

#include "app/panes/wx/ElementBrowserModel.h"
#include "app/panes/wx/ElementBrowserRenderer.h"
#include "app/panes/wx/explorerIcons.h"
#include "core/kelWxString.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "document/WebDocumentNode.h"
#include "editor/EditorHost.h"
#include "editor/SelectionModel.h"

namespace {

IEditorHost& host()
{
    return editorHost();
}

} // namespace

ElementBrowser::ElementBrowser(wxWindow* parent)
    : wxDataViewCtrl(parent, wxID_ANY, wxDefaultPosition, parent ? parent->FromDIP(wxSize(150, 100)) : wxSize(150, 100),
                     wxDV_SINGLE | wxDV_NO_HEADER, wxDefaultValidator, "ElementBrowser"),
      rows(new ElementBrowserModel()),
      renderer(new ElementBrowserRenderer(*rows, *this, explorerIcons::load()))
{
    rows->getTree().setMode(ExplorerTreeModel::MODE_PAGE_NODES);
    AssociateModel(rows);
    // AssociateModel took a reference of its own, so the one from new is given up here; from now
    // on the control keeps the model alive.
    rows->DecRef();
    // A column of fixed width lets every row have the height of the first:
    // no row is measured to place the others. It follows the control's width.
    AppendColumn(new wxDataViewColumn(wxString(), renderer, 0, GetClientSize().x > 0 ? GetClientSize().x : 150,
                                      wxALIGN_LEFT, 0));
    Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &ElementBrowser::OnSelectionChanged, this);
    Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &ElementBrowser::OnContextMenu, this);
    Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &ElementBrowser::OnActivated, this);
    renderer->setOnExpander([this](int treeItem) {
        // Opening a row can move the selection and so reach the host, which may ask for a rebuild
        // while the press is still being handled.
        OwnEvent guard(schedule);
        // OnActivated compares against this time, so that a quick second press on the expander
        // does not switch the row once more.
        lastExpanderPress = wxGetLocalTimeMillis();
        SetItemOpen(treeItem, !rows->getRows().isOpen(treeItem));
    });
    Bind(wxEVT_CHAR, &ElementBrowser::OnChar, this);
    Bind(wxEVT_SHOW, &ElementBrowser::OnShow, this);
    Bind(wxEVT_SIZE, &ElementBrowser::OnSize, this);
    RefreshTree();
}

WebDocument* ElementBrowser::GetDocument() const
{
    return host().GetDocument();
}

void ElementBrowser::RefreshTree()
{
    schedule.request();
}

void ElementBrowser::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (event.IsShown())
        schedule.shown();
}

void ElementBrowser::Rebuild()
{
    // Counted before the fill is decided on, so a rebuild put off because the browser is hidden
    // counts too.
    ++refreshCount;
    // The browser's pane starts hidden, and a page title change asks for a
    // rebuild even then: nobody sees the rows, so they are listed as it shows.
    if (!schedule.startFill(IsShownOnScreen()))
        return;
    refreshing = true;
    ExplorerTreeModel& tree = rows->getTree();
    // The selection is an index into the old list, so it must be turned into an element before
    // takeItems hands that list out.
    const int selectedBefore = SelectedTreeItem();
    // After the rebuild this pointer is only compared, never followed: the element may have left
    // the document.
    const WebHierarchicalElement* selectedElement =
        selectedBefore >= 0 ? tree.getItems()[static_cast<std::size_t>(selectedBefore)].element : nullptr;
    std::vector<ExplorerTreeModel::SItem> shown = tree.takeItems();
    tree.rebuild(GetDocument(), host().GetCurrentPage());
    if (HasSameItems(shown))
        rows->showChangedRows(shown);
    else
        rows->showTree();
    SelectAfterRebuild(selectedElement);
    refreshing = false;
}

// Compares elements and their parents in list order. Take A with B and C under it: moving C under
// B keeps the order A, B, C, but C has a new parent, so the result is false. Labels and icons are
// not compared, since showChangedRows is given the old items for that. An empty list gives false
// and is shown anew.
bool ElementBrowser::HasSameItems(const std::vector<ExplorerTreeModel::SItem>& shown) const
{
    const std::vector<ExplorerTreeModel::SItem>& listed = rows->getTree().getItems();
    if (shown.size() != listed.size() || listed.empty())
        return false;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (shown[i].element != listed[i].element || shown[i].parent != listed[i].parent)
            return false;
    }
    return true;
}

// The first of these that the page's list holds wins: the host's primary element, its first
// selected node, the item last selected here. Null when there is none, and SelectAfterRebuild then
// falls back to the root row.
const WebHierarchicalElement* ElementBrowser::WantedSelection() const
{
    const ExplorerTreeModel& tree = rows->getTree();
    const SelectionModel& selection = host().GetSelection();
    const WebHierarchicalElement* primary = selection.GetSelectedElement();
    if (primary && tree.findItem(primary) >= 0)
        return primary;
    const WebHierarchicalElement* node = selection.GetFirstSelectedNode();
    if (node && tree.findItem(node) >= 0)
        return node;
    const int last = tree.getSelectedItem();
    return last >= 0 ? tree.getItems()[static_cast<std::size_t>(last)].element : nullptr;
}

void ElementBrowser::SelectAfterRebuild(const WebHierarchicalElement* selectedBefore)
{
    const WebHierarchicalElement* wanted = WantedSelection();
    const wxDataViewItem item = wanted ? RevealElement(wanted) : GetRootItem();
    if (!item.IsOk())
        return;
    if (GetSelection() != item)
        SelectWithCursor(item);
    // Scrolls only when the selection really moved to another element; a refresh that keeps it
    // leaves the user's scroll position alone.
    if (wanted && wanted != selectedBefore)
        ShowRowLater(wanted);
}

void ElementBrowser::ShowRowLater(const WebHierarchicalElement* element)
{
    // Once the control has placed the rows: asked at once after a new list,
    // it would put the row at the top even where it was in view already.
    CallAfter([this, element] {
        // Looked up again by identity, because the list may have been rebuilt between the request
        // and this call.
        const wxDataViewItem item = GetItemOfElement(element);
        if (!item.IsOk())
            return;
        // A row cut off at an edge counts as out of view. In a client area 100 high, a row at 80
        // with height 20 ends at 99 and stays; one at 90 ends at 109 and is scrolled in.
        const wxRect rect = GetItemRect(item);
        if (rect.IsEmpty() || rect.y < 0 || rect.GetBottom() >= GetClientSize().y)
            EnsureVisible(item);
    });
}

void ElementBrowser::SelectWithCursor(const wxDataViewItem& item)
{
    // GTK keeps its cursor where the user last clicked when a row is only
    // selected; the keys that move from row to row are ours (MoveByRows).
    Select(item);
    SetCurrentItem(item);
}

// An index into the full tree list, where closed branches count too; it is not a row number.
// Negative when no row is selected.
int ElementBrowser::SelectedTreeItem() const
{
    return rows->treeItemOf(GetSelection());
}

wxDataViewItem ElementBrowser::GetRootItem() const
{
    return rows->itemOf(0);
}

WebHierarchicalElement* ElementBrowser::GetElementOfItem(const wxDataViewItem& item)
{
    return rows->getTree().liveElement(GetDocument(), rows->treeItemOf(item));
}

wxDataViewItem ElementBrowser::GetItemOfElement(const WebHierarchicalElement* element) const
{
    return rows->itemOf(rows->getTree().findItem(element));
}

// An element that is listed but has no row lies in a closed branch. Its ancestors are opened in
// the rows and also marked expanded in the tree, as SetItemOpen does for a row opened by hand.
wxDataViewItem ElementBrowser::RevealElement(const WebHierarchicalElement* element)
{
    const int treeItem = rows->getTree().findItem(element);
    if (treeItem >= 0 && rows->getRows().rowOf(treeItem) < 0) {
        // Restored rather than cleared at the end: during a rebuild the flag is already set and
        // must stay so for the selecting that follows.
        const bool wasRefreshing = refreshing;
        refreshing = true;
        rows->openAncestors(treeItem);
        for (int parent = rows->getRows().parentOf(treeItem); parent >= 0; parent = rows->getRows().parentOf(parent))
            rows->getTree().markExpanded(rows->getTree().getItems()[static_cast<std::size_t>(parent)].element);
        refreshing = wasRefreshing;
    }
    return rows->itemOf(treeItem);
}

WebHierarchicalElement* ElementBrowser::GetSelectedElement()
{
    return GetElementOfItem(GetSelection());
}

wxString ElementBrowser::GetItemText(const wxDataViewItem& item) const
{
    const int index = rows->treeItemOf(item);
    return index < 0 ? wxString() : toWxString(rows->getTree().getItems()[static_cast<std::size_t>(index)].label);
}

int ElementBrowser::GetItemIcon(const wxDataViewItem& item) const
{
    const int index = rows->treeItemOf(item);
    return index < 0 ? -1 : rows->getTree().getItems()[static_cast<std::size_t>(index)].icon;
}

// Counts items in closed branches as well; GetRowCount counts only the rows on show.
std::size_t ElementBrowser::GetItemCount() const
{
    return rows->getTree().getItems().size();
}

std::size_t ElementBrowser::GetRowCount() const
{
    return rows->getRows().getRowCount();
}

int ElementBrowser::GetItemDepth(const wxDataViewItem& item) const
{
    return rows->getRows().depthOf(rows->treeItemOf(item));
}

// The unnamed flag, which asks for the children to be opened too, is ignored: only this item
// opens.
void ElementBrowser::DoExpand(const wxDataViewItem& item, bool)
{
    SetItemOpen(rows->treeItemOf(item), true);
}

void ElementBrowser::Collapse(const wxDataViewItem& item)
{
    SetItemOpen(rows->treeItemOf(item), false);
}

bool ElementBrowser::IsExpanded(const wxDataViewItem& item) const
{
    return rows->getRows().isOpen(rows->treeItemOf(item));
}

void ElementBrowser::SetItemOpen(int treeItem, bool open)
{
    // A reference, so the checks after the change see the new rows.
    const VisibleTreeRows& shown = rows->getRows();
    if (treeItem < 0 || !shown.hasChildren(treeItem))
        return;
    // Selection and visibility are read before the rows change, as the control may forget both.
    // Tree indexes stay valid through opening and closing; row numbers shift.
    const int selected = SelectedTreeItem();
    const bool inView = !GetItemRect(rows->itemOf(treeItem)).IsEmpty();
    refreshing = true;
    const bool changed = open ? rows->openItem(treeItem) : rows->closeItem(treeItem);
    refreshing = false;
    if (!changed)
        return;
    ExplorerTreeModel& tree = rows->getTree();
    const WebHierarchicalElement* element = tree.getItems()[static_cast<std::size_t>(treeItem)].element;
    if (open)
        tree.markExpanded(element);
    else
        tree.markCollapsed(element);
    // A long run is told as a new list, which forgets the selection and the
    // scroll: the selected row is selected again (or the closed row, when
    // it hid the selected one), and the row stays in view if it was.
    if (selected >= 0 && shown.rowOf(selected) >= 0) {
        // The selected item still has a row. If it has none, the closing hid it: with item 4
        // selected inside item 2, closing 2 moves the selection to 2, and on to the host when
        // synced.
        const wxDataViewItem kept = rows->itemOf(selected);
        if (GetSelection() != kept) {
            refreshing = true;
            SelectWithCursor(kept);
            refreshing = false;
        }
    } else if (selected >= 0) {
        MoveSelectionTo(treeItem);
    }
    if (inView)
        ShowRowLater(tree.getItems()[static_cast<std::size_t>(treeItem)].element);
}

void ElementBrowser::MoveSelectionTo(int treeItem)
{
    const wxDataViewItem item = rows->itemOf(treeItem);
    if (!item.IsOk())
        return;
    // The control's own event is muted here, so the selection is passed on once, explicitly,
    // below.
    refreshing = true;
    SelectWithCursor(item);
    refreshing = false;
    ShowRowLater(rows->getTree().getItems()[static_cast<std::size_t>(treeItem)].element);
    if (!syncSelection)
        return;
    OwnEvent guard(schedule);
    PassOnSelection();
}

bool ElementBrowser::IsCollapsedElement(const WebHierarchicalElement* element) const
{
    return rows->getTree().isCollapsed(element);
}

void ElementBrowser::PassOnSelection()
{
    // What is typed into the panes is entered on the element it was typed
    // for first. The control cannot refuse a row before it selects it: a
    // refused text puts the highlight back on that element's row.
    if (!host().EnterTypedValues()) {
        // The host has not been told of the new row yet, so its selection is still the element the
        // text was typed for.
        const wxDataViewItem kept = GetItemOfElement(host().GetSelection().GetSelectedElement());
        if (kept.IsOk() && GetSelection() != kept) {
            refreshing = true;
            SelectWithCursor(kept);
            refreshing = false;
        }
        return;
    }
    WebHierarchicalElement* element = GetSelectedElement();
    // Remembered for WantedSelection, which falls back to it when the host's selection is not in
    // the list.
    rows->getTree().setLastSelected(element);
    // Without an element the row no longer stands for anything in the document, so the list is
    // rebuilt and the host's selection is left as it is.
    if (element)
        host().SetSelectedElement(element, true, true);
    else
        RefreshTree();
}

void ElementBrowser::OnSelectionChanged(wxDataViewEvent&)
{
    if (refreshing || !syncSelection)
        return;
    OwnEvent guard(schedule);
    PassOnSelection();
}

void ElementBrowser::OnContextMenu(wxDataViewEvent& event)
{
    // A right click selects its row and shows no menu.
    if (refreshing || !event.GetItem().IsOk())
        return;
    OwnEvent guard(schedule);
    if (GetSelection() != event.GetItem())
        Select(event.GetItem());
    // Passed on directly, so a right click on the row already selected reaches the host as well.
    if (syncSelection)
        PassOnSelection();
}

void ElementBrowser::OnActivated(wxDataViewEvent& event)
{
    // A double click (or Enter) opens or closes a row with children; not
    // one on the expander, whose presses have each done so already.
    const int treeItem = rows->treeItemOf(event.GetItem());
    // With a double-click time of 500 ms, an activation 200 ms after an expander press is ignored.
    // Where the system gives no such time the metric is -1, and no activation is held back.
    const wxLongLong sincePress = wxGetLocalTimeMillis() - lastExpanderPress;
    if (refreshing || !rows->getRows().hasChildren(treeItem) ||
        sincePress <= wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, this))
        return;
    OwnEvent guard(schedule);
    SetItemOpen(treeItem, !rows->getRows().isOpen(treeItem));
}

// True means the key was used up here; on false OnChar lets the control have it.
bool ElementBrowser::OpenOrMoveByKey(int keyCode)
{
    const int treeItem = SelectedTreeItem();
    const VisibleTreeRows& shown = rows->getRows();
    if (treeItem < 0)
        return false;
    // Read before anything changes: the Left case still needs the old state for its result.
    const bool open = shown.isOpen(treeItem);
    switch (keyCode) {
    case WXK_RIGHT:
        // Right opens a closed row first; on an open one it goes to the first child, which
        // directly follows its parent in the list, as item 4 follows item 3.
        if (shown.hasChildren(treeItem) && !open)
            SetItemOpen(treeItem, true);
        else if (open)
            MoveSelectionTo(treeItem + 1);
        return shown.hasChildren(treeItem);
    case WXK_LEFT:
        // The root, item 0, is not closed by Left, and having no parent it leaves the key to the
        // control.
        if (open && treeItem > 0)
            SetItemOpen(treeItem, false);
        else if (shown.parentOf(treeItem) >= 0)
            MoveSelectionTo(shown.parentOf(treeItem));
        return (open && treeItem > 0) || shown.parentOf(treeItem) >= 0;
    case '+':
    case WXK_ADD:
    case WXK_NUMPAD_ADD:
        SetItemOpen(treeItem, true);
        return shown.hasChildren(treeItem);
    case '-':
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT:
        SetItemOpen(treeItem, false);
        return shown.hasChildren(treeItem);
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return MoveByRows(treeItem, -1);
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return MoveByRows(treeItem, 1);
    default:
        return false;
    }
}

bool ElementBrowser::MoveByRows(int treeItem, int step)
{
    // GTK's own Up and Down go on from its cursor, which stays where a
    // click left it when a key or the canvas selects another row.
    const VisibleTreeRows& shown = rows->getRows();
    const int row = shown.rowOf(treeItem);
    if (row < 0)
        return false;
    // Steps over rows, not tree items: if item 2 is closed over items 3 and 4, Down from it goes
    // to item 5.
    const int next = shown.itemAt(static_cast<std::size_t>(row + step));
    // At the first or last row the key still counts as used, or GTK would move from its own
    // cursor.
    if (row + step < 0 || next < 0)
        return true;
    MoveSelectionTo(next);
    return true;
}

bool ElementBrowser::DeleteSelectedElement()
{
    WebHierarchicalElement* element = GetSelectedElement();
    if (!element)
        return false;
    // Declared before the undo scope and so destroyed after it: the undo step is complete before
    // the guard ends.
    OwnEvent guard(schedule);
    UndoScope scope;
    element->removeFromParent(scope.getUndoManager());
    // The removed element is dropped from the selection before the views refresh, so they do not
    // find it still selected there.
    host().SetSelectedElement(nullptr, true, true);
    host().RefreshViews(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
    return true;
}

void ElementBrowser::OnChar(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // Delete with no live element selected, like a key that does nothing here, goes on to the
    // control.
    if (code == WXK_DELETE ? !DeleteSelectedElement() : !OpenOrMoveByKey(code))
        event.Skip();
}

void ElementBrowser::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // The column is kept as wide as the client area; at zero width it keeps its last width.
    if (GetColumnCount() > 0 && GetClientSize().x > 0)
        GetColumn(0)->SetWidth(GetClientSize().x);
}
