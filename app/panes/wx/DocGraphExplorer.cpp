#include "app/panes/wx/DocGraphExplorer.h"

#include <algorithm>

#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "app/panes/topRowScroll.h"
#include "app/panes/wx/IPaneHost.h"
#include "app/panes/wx/explorerIcons.h"
#include "core/kelWxString.h"
#include "dialogs/UserPrompt.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "editor/EditorHost.h"
#include "editor/menuLabels.h"
#include "editor/wx/menuItems.h"
#include "texts/uiTexts.h"

namespace {

// The key code the toolkit gives the Delete key.
constexpr int kDeleteKey = WXK_DELETE;

IEditorHost& host()
{
    return editorHost();
}

DocGraphExplorer::MenuPresenter menuPresenter = nullptr;

} // namespace

wxBEGIN_EVENT_TABLE(DocGraphExplorer, wxTreeCtrl)
    EVT_TREE_SEL_CHANGING(wxID_ANY, DocGraphExplorer::OnSelectionChanging)
    EVT_TREE_SEL_CHANGED(wxID_ANY, DocGraphExplorer::OnSelectionChanged)
    EVT_TREE_ITEM_ACTIVATED(wxID_ANY, DocGraphExplorer::OnItemActivated)
    EVT_TREE_BEGIN_DRAG(wxID_ANY, DocGraphExplorer::OnBeginDrag)
    EVT_TREE_END_DRAG(wxID_ANY, DocGraphExplorer::OnEndDrag)
    EVT_TREE_ITEM_RIGHT_CLICK(wxID_ANY, DocGraphExplorer::OnItemRightClick)
    EVT_TREE_ITEM_COLLAPSED(wxID_ANY, DocGraphExplorer::OnItemCollapsed)
    EVT_TREE_ITEM_EXPANDED(wxID_ANY, DocGraphExplorer::OnItemExpanded)
    EVT_TREE_END_LABEL_EDIT(wxID_ANY, DocGraphExplorer::OnEndLabelEdit)
    EVT_TREE_BEGIN_LABEL_EDIT(wxID_ANY, DocGraphExplorer::OnBeginLabelEdit)
    EVT_MENU(ID_EXPLORER_OPEN_PAGE, DocGraphExplorer::OnOpenPage)
    EVT_CHAR(DocGraphExplorer::OnChar)
    EVT_SHOW(DocGraphExplorer::OnShow)
    EVT_SIZE(DocGraphExplorer::OnSize)
wxEND_EVENT_TABLE()

DocGraphExplorer::DocGraphExplorer(wxWindow* parent, IPaneHost& paneHost, bool browserOnly, bool deleteKey,
                                   bool editable)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, parent ? parent->FromDIP(wxSize(150, 100)) : wxSize(150, 100),
                 wxTR_HAS_BUTTONS | (editable ? wxTR_EDIT_LABELS : 0), wxDefaultValidator, "DocGraphExplorer"),
      paneHost(paneHost),
      browserOnly(browserOnly),
      deleteKey(deleteKey),
      editable(editable)
{
    CreateImageList();
    RefreshTree();
}

DocGraphExplorer::~DocGraphExplorer()
{
    delete contextMenu;
}

void DocGraphExplorer::CreateImageList()
{
    // The image list cuts a wider bitmap into several images, which would
    // shift every later index: each icon is exactly one image.
    wxImageList* images = new wxImageList(explorerIcons::kIconSize, explorerIcons::kIconSize, true, 1);
    for (const wxBitmap& icon : explorerIcons::load())
        images->Add(icon);
    AssignImageList(images);
}

WebDocument* DocGraphExplorer::GetDocument() const
{
    return host().GetDocument();
}

void DocGraphExplorer::RefreshTree()
{
    schedule.request();
}

void DocGraphExplorer::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (event.IsShown())
        schedule.shown();
}

void DocGraphExplorer::Rebuild()
{
    ++refreshCount;
    // A tree nobody sees (the element browser's pane starts hidden) is
    // filled when it shows: the tree control measures every row it holds
    // at once, so a page of thousands of nodes would cost as much again as
    // opening its document, every time the title changes.
    if (!schedule.startFill(IsShownOnScreen()))
        return;
    const SShownRows before = ShownRows();
    Freeze();
    refreshing = true;
    std::vector<ExplorerTreeModel::SItem> shown = model.takeItems();
    model.rebuild(GetDocument(), host().GetCurrentPage());
    const std::vector<ExplorerTreeModel::SItem>& listed = model.getItems();
    const bool sameItems = HasSameItems(shown, listed);
    if (sameItems)
        UpdateItems(shown, listed);
    else
        AddItems(listed);
    // Selecting first: making the item visible may expand its ancestors,
    // which their recorded state then corrects.
    if (model.getSelectedItem() >= 0)
        SelectItem(items[static_cast<std::size_t>(model.getSelectedItem())]);
    else if (GetRootItem().IsOk() && GetSelection() != GetRootItem())
        SelectItem(GetRootItem());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (!listed[i].hasChildren)
            continue;
        if (listed[i].collapsed)
            Collapse(items[i]);
        else
            Expand(items[i]);
    }
    if (GetRootItem().IsOk())
        Expand(GetRootItem());
    refreshing = false;
    Thaw();
    ShowRowsAsBefore(before, sameItems);
    scrollToHighlight = false;
}

void DocGraphExplorer::ShowRowsAsBefore(const SShownRows& before, bool sameItems)
{
    if (!sameItems)
        KeepTopRow(before);
    // The page brought to the front scrolls into view; otherwise the rows
    // stay where the user scrolled them, except that a highlight the user saw,
    // or one that moved (its element deleted), is not left out of view.
    const int selected = model.getSelectedItem();
    const WebHierarchicalElement* highlighted =
        selected >= 0 ? model.getItems()[static_cast<std::size_t>(selected)].element : nullptr;
    if (scrollToHighlight && highlighted)
        ScrollToHighlight();
    else if (highlighted && (before.highlightInView || highlighted != before.highlighted))
        KeepHighlightInView();
}

DocGraphExplorer::SShownRows DocGraphExplorer::ShownRows() const
{
    SShownRows rows;
    const std::vector<ExplorerTreeModel::SItem>& listed = model.getItems();
    if (!GetRootItem().IsOk() || items.size() != listed.size())
        return rows;
    const wxTreeItemId top = GetFirstVisibleItem();
    const int topIndex = FindItemIndex(top);
    wxRect rect;
    if (topIndex >= 0 && GetBoundingRect(top, rect)) {
        rows.top = listed[static_cast<std::size_t>(topIndex)].element;
        rows.topIndex = topIndex;
        rows.topShownAt = rect.y;
    }
    const wxTreeItemId selection = GetSelection();
    const int selected = FindItemIndex(selection);
    if (selected >= 0) {
        rows.highlighted = listed[static_cast<std::size_t>(selected)].element;
        rows.highlightInView = IsVisible(selection);
    }
    return rows;
}

void DocGraphExplorer::KeepTopRow(const SShownRows& before)
{
    if (before.topIndex < 0 || items.empty() || !IsShownOnScreen() || IsFrozen())
        return;
    int index = model.findItem(before.top);
    if (index < 0)
        index = std::min(before.topIndex, static_cast<int>(items.size()) - 1);
    const wxTreeItemId item = items[static_cast<std::size_t>(index)];
    wxRect rect;
    if (!IsInOpenBranch(item) || !GetBoundingRect(item, rect))
        return;
    int unitX = 0;
    int unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    int startX = 0;
    int startY = 0;
    GetViewStart(&startX, &startY);
    const int units =
        topRowScroll::unitsShowingRowFirst(rect.y + startY * unitY, rect.height, before.topShownAt, unitY, index == 0);
    if (units != startY)
        Scroll(-1, units);
}

bool DocGraphExplorer::HasSameItems(const std::vector<ExplorerTreeModel::SItem>& shown,
                                    const std::vector<ExplorerTreeModel::SItem>& listed) const
{
    if (shown.size() != listed.size() || items.size() != listed.size() || !GetRootItem().IsOk())
        return false;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (shown[i].element != listed[i].element || shown[i].parent != listed[i].parent)
            return false;
    }
    return true;
}

void DocGraphExplorer::UpdateItems(const std::vector<ExplorerTreeModel::SItem>& shown,
                                   const std::vector<ExplorerTreeModel::SItem>& listed)
{
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (shown[i].label != listed[i].label)
            SetItemText(items[i], toWxString(listed[i].label));
        if (shown[i].icon != listed[i].icon)
            SetItemImage(items[i], listed[i].icon);
    }
}

void DocGraphExplorer::AddItems(const std::vector<ExplorerTreeModel::SItem>& listed)
{
    DeleteAllItems();
    items.clear();
    items.reserve(listed.size());
    for (const ExplorerTreeModel::SItem& item : listed) {
        const wxString label = toWxString(item.label);
        if (item.parent < 0)
            items.push_back(AddRoot(label, item.icon, -1));
        else
            items.push_back(AppendItem(items[static_cast<std::size_t>(item.parent)], label, item.icon, -1));
    }
}

void DocGraphExplorer::SetMode(int newMode)
{
    model.setMode(newMode);
    RefreshTree();
}

void DocGraphExplorer::HighlightElement(WebHierarchicalElement* element)
{
    model.setLastSelected(element);
    const wxTreeItemId item = ItemToHighlightInPlace(element);
    if (!item.IsOk()) {
        scrollToHighlight = true;
        RefreshTree();
        return;
    }
    // A tab switch moves the highlight alone: the rows, their labels and
    // their open state are those of the document already.
    refreshing = true;
    if (GetSelection() != item)
        SelectItem(item);
    refreshing = false;
    ScrollToHighlight();
}

wxTreeItemId DocGraphExplorer::ItemToHighlightInPlace(WebHierarchicalElement* element)
{
    if (!schedule.isCurrent())
        return wxTreeItemId();
    const wxTreeItemId item = GetItemOfElement(element);
    return item.IsOk() && IsInOpenBranch(item) ? item : wxTreeItemId();
}

void DocGraphExplorer::ScrollToHighlight()
{
    const wxTreeItemId item = GetSelection();
    if (item.IsOk() && IsShownOnScreen() && !IsFrozen())
        ScrollTo(item);
}

void DocGraphExplorer::KeepHighlightInView()
{
    const wxTreeItemId item = GetSelection();
    if (item.IsOk() && IsInOpenBranch(item) && !IsVisible(item))
        ScrollToHighlight();
}

bool DocGraphExplorer::IsInOpenBranch(const wxTreeItemId& item) const
{
    for (wxTreeItemId up = GetItemParent(item); up.IsOk(); up = GetItemParent(up)) {
        if (!IsExpanded(up))
            return false;
    }
    return true;
}

void DocGraphExplorer::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const int before = shownHeight;
    shownHeight = GetClientSize().y;
    const wxTreeItemId item = GetSelection();
    wxRect rect;
    if (shownHeight >= before || !item.IsOk() || !IsInOpenBranch(item) || !GetBoundingRect(item, rect))
        return;
    // Once the toolkit has placed the rows for the new size.
    if (rect.y >= 0 && rect.y < before && rect.GetBottom() >= shownHeight)
        CallAfter([this] { ScrollToHighlight(); });
}

int DocGraphExplorer::FindItemIndex(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == item)
            return static_cast<int>(i);
    }
    return -1;
}

WebHierarchicalElement* DocGraphExplorer::GetElementOfItem(const wxTreeItemId& item)
{
    return model.liveElement(GetDocument(), FindItemIndex(item));
}

wxTreeItemId DocGraphExplorer::GetItemOfElement(const WebHierarchicalElement* element) const
{
    const int index = model.findItem(element);
    return index >= 0 ? items[static_cast<std::size_t>(index)] : wxTreeItemId();
}

WebHierarchicalElement* DocGraphExplorer::GetSelectedElement()
{
    return GetElementOfItem(GetSelection());
}

bool DocGraphExplorer::IsElementInDocument(const WebHierarchicalElement* element)
{
    return ExplorerTreeModel::isElementInDocument(GetDocument(), element);
}

void DocGraphExplorer::OnSelectionChanging(wxTreeEvent& event)
{
    // The user's row changes what Properties shows: what is typed into the
    // panes is entered first, and a refused text keeps the row highlighted.
    if (refreshing || (browserOnly && !syncSelection))
        return;
    OwnEvent guard(schedule);
    if (host().EnterTypedValues())
        return;
    event.Veto();
    // The tree takes the keyboard as it ends the click: the keyboard goes
    // back where the refusal put it, the field holding the text.
    wxWeakRef<wxWindow> field(wxWindow::FindFocus());
    CallAfter([field] {
        if (field)
            field->SetFocus();
    });
}

void DocGraphExplorer::OnSelectionChanged(wxTreeEvent&)
{
    if (refreshing || (browserOnly && !syncSelection))
        return;
    OwnEvent guard(schedule);
    WebHierarchicalElement* element = GetSelectedElement();
    model.setLastSelected(element);
    if (element)
        host().SetSelectedElement(element, true, true);
    if (!element)
        RefreshTree();
}

bool DocGraphExplorer::OpenPageTab(WebHierarchicalElement* page)
{
    return paneHost.BringPageTabToFront(page);
}

void DocGraphExplorer::OnItemActivated(wxTreeEvent& event)
{
    if (browserOnly)
        return;
    OwnEvent guard(schedule);
    WebHierarchicalElement* element = GetSelectedElement();
    if (!element || !element->isType(ETI_PAGE))
        return;
    // The current page's tab stays; the tree then toggles the item as usual.
    if (OpenPageTab(element))
        event.Skip();
}

void DocGraphExplorer::OnOpenPage(wxCommandEvent&)
{
    OwnEvent guard(schedule);
    WebHierarchicalElement* element = GetSelectedElement();
    if (element && element->isType(ETI_PAGE))
        OpenPageTab(element);
}

void DocGraphExplorer::OnBeginDrag(wxTreeEvent& event)
{
    if (browserOnly)
        return;
    WebHierarchicalElement* element = GetElementOfItem(event.GetItem());
    if (!element || element->isType(ETI_DOCUMENT))
        return;
    dragItem = event.GetItem();
    event.Allow();
}

void DocGraphExplorer::OnEndDrag(wxTreeEvent& event)
{
    if (browserOnly)
        return;
    OwnEvent guard(schedule);
    WebHierarchicalElement* target = GetElementOfItem(event.GetItem());
    WebHierarchicalElement* dragged = GetElementOfItem(dragItem);
    dragItem = wxTreeItemId();
    if (!target || !dragged || target == dragged || target->isDescendantOf(dragged))
        return;
    if (!target->isType(ETI_DOCUMENT) && !target->isType(ETI_FOLDER))
        return;
    UndoScope scope;
    dragged->setParent(target, scope.getUndoManager());
    host().RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
}

void DocGraphExplorer::OnItemCollapsed(wxTreeEvent& event)
{
    if (refreshing)
        return;
    if (WebHierarchicalElement* element = GetElementOfItem(event.GetItem()))
        model.markCollapsed(element);
}

void DocGraphExplorer::OnItemExpanded(wxTreeEvent& event)
{
    if (refreshing)
        return;
    if (WebHierarchicalElement* element = GetElementOfItem(event.GetItem()))
        model.markExpanded(element);
}

void DocGraphExplorer::OnBeginLabelEdit(wxTreeEvent& event)
{
    // The item whose label would be edited, which need not be the one
    // highlighted (the page in front is, whatever was clicked last).
    const wxTreeItemId item = event.GetItem().IsOk() ? event.GetItem() : GetSelection();
    WebHierarchicalElement* element = editable ? GetElementOfItem(item) : nullptr;
    if (!element || !(element->isType(ETI_PAGE) || element->isType(ETI_FOLDER)))
        event.Veto();
}

void DocGraphExplorer::OnEndLabelEdit(wxTreeEvent& event)
{
    if (!editable)
        return;
    if (event.IsEditCancelled()) {
        event.Skip();
        return;
    }
    OwnEvent guard(schedule);
    WebHierarchicalElement* element = GetSelectedElement();
    if (!element)
        return;
    {
        UndoScope scope;
        element->rename(toKelString(event.GetLabel()).c_str(), scope.getUndoManager(), true);
    }
    // The label shown is always the model's name, after the rebuild.
    event.Veto();
    host().RefreshViews(RefreshFlags::PagesRemoved | RefreshFlags::Structure);
}

wxTextCtrl* DocGraphExplorer::EditLabel(const wxTreeItemId& item, wxClassInfo* textCtrlClass)
{
    wxTextCtrl* field = wxTreeCtrl::EditLabel(item, textCtrlClass);
    if (!field)
        return field;
    editedItem = item;
    // Bound, so asked before the edit's own table, which ends the edit on
    // Return (as its key is first offered to the edit, before it is pressed)
    // and on a focus loss, even when the name is refused.
    field->Bind(wxEVT_CHAR_HOOK, &DocGraphExplorer::OnNameKey, this);
    field->Bind(wxEVT_KILL_FOCUS, &DocGraphExplorer::OnNameFocusLost, this);
    return field;
}

bool DocGraphExplorer::KeepTakenName()
{
    wxTextCtrl* field = editable ? GetEditControl() : nullptr;
    WebHierarchicalElement* element = field ? GetElementOfItem(editedItem) : nullptr;
    if (!element)
        return false;
    const wxString typed = field->GetValue();
    if (typed == toWxString(element->getName()) || !element->isNameTakenBeside(toKelString(typed).c_str()))
        return false;
    kel::core::stringw message = sExplorerNameTakenPart1;
    message += toKelString(typed);
    message += sExplorerNameTakenPart2;
    {
        tellingTakenName = true;
        getUserPrompt().tell(message, sAppTitleShort, PromptMessageKind::Error);
        tellingTakenName = false;
    }
    // The edit may have gone with the box (the document closed meanwhile).
    if (wxTextCtrl* kept = GetEditControl()) {
        kept->SetFocus();
        kept->SetInsertionPointEnd();
    }
    return true;
}

void DocGraphExplorer::OnNameKey(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_RETURN && KeepTakenName())
        return;
    event.Skip();
}

void DocGraphExplorer::OnNameFocusLost(wxFocusEvent& event)
{
    // Held back, the edit's own handler does not end the edit. A click that
    // asks EnterTypedName first has told the name already, while its box
    // took the keyboard.
    if (tellingTakenName || KeepTakenName())
        return;
    event.Skip();
}

bool DocGraphExplorer::EnterTypedName()
{
    if (!editable || !GetEditControl())
        return true;
    if (KeepTakenName())
        return false;
    // Ends the edit as Return does: the tree reports the name (OnEndLabelEdit).
    EndEditLabel(editedItem, false);
    return true;
}

bool DocGraphExplorer::DeleteSelectedElement()
{
    WebHierarchicalElement* element = deleteKey ? GetSelectedElement() : nullptr;
    if (!element)
        return false;
    OwnEvent guard(schedule);
    UndoScope scope;
    element->removeFromParent(scope.getUndoManager());
    host().SetSelectedElement(nullptr, true, true);
    host().RefreshViews(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
    return true;
}

void DocGraphExplorer::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() != kDeleteKey || !DeleteSelectedElement())
        event.Skip();
}

void DocGraphExplorer::OnItemRightClick(wxTreeEvent& event)
{
    OwnEvent guard(schedule);
    if (event.GetItem().IsOk())
        SelectItem(event.GetItem());
    delete contextMenu;
    contextMenu = nullptr;
    if (browserOnly)
        return;
    ShowContextMenu(GetSelectedElement());
}

void DocGraphExplorer::ShowContextMenu(WebHierarchicalElement* element)
{
    contextMenu = new wxMenu;
    if (element && element->isType(ETI_PAGE)) {
        contextMenu->Append(ID_EXPLORER_OPEN_PAGE, toWxString(kel::core::stringw(sMenuEditOpenPage)));
        contextMenu->AppendSeparator();
    }
    appendMenuItemWithIcon(contextMenu, ID_ADD_PAGE, kel::core::stringw(sMenuEditAddPage), "htmlpage");
    appendMenuItemWithIcon(contextMenu, ID_ADD_FOLDER, kel::core::stringw(sMenuEditAddFolder), "folder");
    contextMenu->AppendSeparator();
    appendMenuItemWithIcon(contextMenu, ID_EDIT_CUT, kel::core::stringw(sMenuEditCut), "edit_cut");
    appendMenuItemWithIcon(contextMenu, ID_EDIT_COPY, kel::core::stringw(sMenuEditCopy), "edit_copy");
    appendMenuItemWithIcon(contextMenu, ID_EDIT_PASTE, kel::core::stringw(sMenuEditPaste), "edit_paste");
    // Shown as plain "Delete": the key itself belongs to the main window's
    // Delete command, and in the element browser to the tree.
    appendMenuItemWithIcon(contextMenu, ID_EDIT_DELETE, stripMenuAccelerator(sMenuEditDelete), "edit_delete");
    if (menuPresenter)
        menuPresenter(this, contextMenu);
    else
        PopupMenu(contextMenu);
}

void DocGraphExplorer::SetMenuPresenterForTesting(MenuPresenter presenter)
{
    menuPresenter = presenter;
}
