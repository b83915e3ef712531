/*
 * Shows the current page's nodes as a tree and keeps its selection and open rows in step with the
 * editor. Rows are known to the control by their index in the tree model's list, so a rebuild
 * replaces the list and then restores expansion and selection. Two guards order the traffic:
 * refreshing mutes the handlers while the code itself changes rows, and OwnEvent postpones
 * rebuilds requested while a handler runs. User actions go to the host, whose view refreshes may
 * come back as RefreshTree.
 */
#include "app/wx/ElementBrowser.h"

#include <utility>
#include <vector>

#include "app/wx/ElementBrowserModel.h"
#include "app/wx/explorerIcons.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "editor/EditorHost.h"

namespace {

IEditorHost& host()
{
    return editorHost();
}

std::vector<wxBitmapBundle> iconBundles()
{
    std::vector<wxBitmapBundle> bundles;
    for (const wxBitmap& icon : explorerIcons::load())
        bundles.emplace_back(icon);
    return bundles;
}

} // namespace

// While one lives, a rebuild waits until the handler has returned.
class ElementBrowser::OwnEvent {
public:
    // A depth and not a flag, so that the end of a guard nested in another does not allow rebuilds
    // too early.
    explicit OwnEvent(ElementBrowser& browser) : browser(browser) { ++browser.ownEventDepth; }
    ~OwnEvent() { --browser.ownEventDepth; }
    OwnEvent(const OwnEvent&) = delete;
    OwnEvent& operator=(const OwnEvent&) = delete;

private:
    ElementBrowser& browser;
};

ElementBrowser::ElementBrowser(wxWindow* parent)
    : wxDataViewCtrl(parent, wxID_ANY, wxDefaultPosition, parent ? parent->FromDIP(wxSize(150, 100)) : wxSize(150, 100),
                     wxDV_SINGLE | wxDV_NO_HEADER, wxDefaultValidator, "ElementBrowser"),
      rows(new ElementBrowserModel(iconBundles()))
{
    rows->getTree().setMode(ExplorerTreeModel::MODE_PAGE_NODES);
    AssociateModel(rows);
    // The control took its own reference in AssociateModel; dropping the one from creation leaves
    // the control to keep the model alive.
    rows->DecRef();
    // A column of fixed width lets every row have the height of the first:
    // no row is measured to place the others. It follows the control's width.
    AppendIconTextColumn(wxString(), 0, wxDATAVIEW_CELL_INERT, GetClientSize().x > 0 ? GetClientSize().x : 150);
    Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &ElementBrowser::OnSelectionChanged, this);
    Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &ElementBrowser::OnContextMenu, this);
    Bind(wxEVT_DATAVIEW_ITEM_COLLAPSED, &ElementBrowser::OnCollapsed, this);
    Bind(wxEVT_DATAVIEW_ITEM_EXPANDED, &ElementBrowser::OnExpanded, this);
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
    // Replacing the list inside a handler would change the indexes the control is still working
    // with. Several requests during one event share a single posted rebuild.
    if (ownEventDepth > 0) {
        if (!rebuildPending) {
            rebuildPending = true;
            CallAfter(&ElementBrowser::RunPendingRebuild);
        }
        return;
    }
    Rebuild();
}

void ElementBrowser::RunPendingRebuild()
{
    // A direct rebuild in the meantime has cleared the flag, and the posted call then has nothing
    // to do.
    if (rebuildPending)
        RefreshTree();
}

void ElementBrowser::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (event.IsShown() && fillPending)
        RefreshTree();
}

void ElementBrowser::Rebuild()
{
    rebuildPending = false;
    ++refreshCount;
    // The browser's pane starts hidden, and a page title change asks for a
    // rebuild even then: nobody sees the rows, so they are listed as it shows.
    fillPending = !IsShownOnScreen();
    if (fillPending)
        return;
    // Without this, the Expand, Collapse and Select calls below could be taken for user actions,
    // changing the collapse record or the host's selection.
    refreshing = true;
    ExplorerTreeModel& tree = rows->getTree();
    // The old list is taken out before the rebuild so that the two can be compared. The children
    // must be indexed before ApplyExpansion asks which rows have any.
    std::vector<ExplorerTreeModel::SItem> shown = tree.takeItems();
    tree.rebuild(GetDocument(), host().GetCurrentPage());
    rows->indexChildren();
    if (HasSameItems(shown)) {
        UpdateChangedRows(shown);
    } else {
        rows->Cleared();
    }
    ApplyExpansion(0);
    SelectAfterRebuild();
    refreshing = false;
}

bool ElementBrowser::HasSameItems(const std::vector<ExplorerTreeModel::SItem>& shown) const
{
    const std::vector<ExplorerTreeModel::SItem>& listed = rows->getTree().getItems();
    // An empty list counts as different, so it goes through Cleared. Elements and parents must
    // match position by position, because the control's items are indexes; the old pointers are
    // only compared, as their elements may be gone.
    if (shown.size() != listed.size() || listed.empty())
        return false;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (shown[i].element != listed[i].element || shown[i].parent != listed[i].parent)
            return false;
    }
    return true;
}

void ElementBrowser::UpdateChangedRows(const std::vector<ExplorerTreeModel::SItem>& shown)
{
    const std::vector<ExplorerTreeModel::SItem>& listed = rows->getTree().getItems();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (shown[i].label != listed[i].label || shown[i].icon != listed[i].icon)
            rows->ItemChanged(ElementBrowserModel::itemOf(static_cast<int>(i)));
    }
}

void ElementBrowser::ApplyExpansion(int first)
{
    const std::vector<ExplorerTreeModel::SItem>& listed = rows->getTree().getItems();
    // Pre-order: the subtree of first is the run of items after it whose
    // parents lie in that run.
    for (std::size_t i = static_cast<std::size_t>(first); i < listed.size(); ++i) {
        // With parents -1, 0, 1, 2, 1, 0 and first 1, items 2 to 4 have parents of at least 1 and
        // are visited; item 5 has parent 0 and ends the run. From 0 the whole list is walked.
        if (first > 0 && static_cast<int>(i) > first && listed[i].parent < first)
            break;
        if (!rows->hasListedChildren(static_cast<int>(i)))
            continue;
        const wxDataViewItem item = ElementBrowserModel::itemOf(static_cast<int>(i));
        // The page is always open. The record, not the item's copy of it: a
        // row may have been opened or closed since the last rebuild.
        if (listed[i].parent >= 0 && rows->getTree().isCollapsed(listed[i].element))
            Collapse(item);
        else if (!IsExpanded(item))
            Expand(item);
    }
}

void ElementBrowser::SelectAfterRebuild()
{
    // Without a recorded selection the first row is taken, and with an empty list the item is
    // invalid and nothing is selected.
    const int selected = rows->getTree().getSelectedItem();
    const wxDataViewItem item = selected >= 0 ? ElementBrowserModel::itemOf(selected) : GetRootItem();
    if (item.IsOk() && GetSelection() != item)
        Select(item);
}

wxDataViewItem ElementBrowser::GetRootItem() const
{
    return rows->getTree().getItems().empty() ? wxDataViewItem() : ElementBrowserModel::itemOf(0);
}

WebHierarchicalElement* ElementBrowser::GetElementOfItem(const wxDataViewItem& item)
{
    return rows->getTree().liveElement(GetDocument(), rows->indexOf(item));
}

wxDataViewItem ElementBrowser::GetItemOfElement(const WebHierarchicalElement* element) const
{
    return ElementBrowserModel::itemOf(rows->getTree().findItem(element));
}

WebHierarchicalElement* ElementBrowser::GetSelectedElement()
{
    return GetElementOfItem(GetSelection());
}

wxString ElementBrowser::GetItemText(const wxDataViewItem& item) const
{
    wxVariant value;
    rows->GetValue(value, item, 0);
    wxDataViewIconText shown;
    shown << value;
    return shown.GetText();
}

int ElementBrowser::GetItemIcon(const wxDataViewItem& item) const
{
    const int index = rows->indexOf(item);
    return index < 0 ? -1 : rows->getTree().getItems()[static_cast<std::size_t>(index)].icon;
}

std::size_t ElementBrowser::GetItemCount() const
{
    return rows->getTree().getItems().size();
}

bool ElementBrowser::IsCollapsedElement(const WebHierarchicalElement* element) const
{
    return rows->getTree().isCollapsed(element);
}

void ElementBrowser::PassOnSelection()
{
    WebHierarchicalElement* element = GetSelectedElement();
    // Recorded before the host is told, since its response may ask for a rebuild. A null element
    // means the row no longer leads to one, so the list is rebuilt; both callers hold an OwnEvent,
    // which delays that until the handler returns.
    rows->getTree().setLastSelected(element);
    if (element)
        host().SetSelectedElement(element, true, true);
    else
        RefreshTree();
}

void ElementBrowser::OnSelectionChanged(wxDataViewEvent&)
{
    if (refreshing || !syncSelection)
        return;
    OwnEvent guard(*this);
    PassOnSelection();
}

void ElementBrowser::OnContextMenu(wxDataViewEvent& event)
{
    // A right click selects its row and shows no menu.
    if (refreshing || !event.GetItem().IsOk())
        return;
    OwnEvent guard(*this);
    if (GetSelection() != event.GetItem())
        Select(event.GetItem());
    // The host is told directly, without relying on Select to send an event, and also when the row
    // was selected already.
    if (syncSelection)
        PassOnSelection();
}

void ElementBrowser::OnCollapsed(wxDataViewEvent& event)
{
    if (refreshing)
        return;
    if (WebHierarchicalElement* element = GetElementOfItem(event.GetItem()))
        rows->getTree().markCollapsed(element);
}

void ElementBrowser::OnExpanded(wxDataViewEvent& event)
{
    if (refreshing)
        return;
    WebHierarchicalElement* element = GetElementOfItem(event.GetItem());
    if (!element)
        return;
    rows->getTree().markExpanded(element);
    // The control opens the row's children collapsed: those recorded open open again.
    const int index = rows->indexOf(event.GetItem());
    CallAfter([this, index, element] {
        // A rebuild may have run before this posted call. If the element moved, say from row 4 to
        // row 5, the old index names another row and nothing is done.
        if (rows->getTree().findItem(element) != index)
            return;
        // Keeps the rows opened here from entering OnExpanded and posting further calls.
        refreshing = true;
        ApplyExpansion(index);
        refreshing = false;
    });
}

bool ElementBrowser::DeleteSelectedElement()
{
    WebHierarchicalElement* element = GetSelectedElement();
    if (!element)
        return false;
    OwnEvent guard(*this);
    UndoScope scope;
    element->removeFromParent(scope.getUndoManager());
    // The host lets go of the removed element before the views refresh. A rebuild of this tree
    // asked for meanwhile waits for the guard to end.
    host().SetSelectedElement(nullptr, true, true);
    host().RefreshViews(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
    return true;
}

void ElementBrowser::OnChar(wxKeyEvent& event)
{
    // The Delete key is used up only when an element was removed; other keys go on to the control,
    // which needs them for moving around.
    if (event.GetKeyCode() != WXK_DELETE || !DeleteSelectedElement())
        event.Skip();
}

void ElementBrowser::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // A client width of 0 keeps the column as it is instead of collapsing it.
    if (GetColumnCount() > 0 && GetClientSize().x > 0)
        GetColumn(0)->SetWidth(GetClientSize().x);
}
