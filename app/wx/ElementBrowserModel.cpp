/*
 * Turns the tree model's flat item list into the rows wxDataViewCtrl asks for. A row's id is its
 * item's index plus one, so ids are converted both ways without a lookup table. Parents are read
 * straight from the items, while child queries use the tables built by indexChildren, which must
 * run again after each rebuild or they describe the earlier list.
 */
#include "app/wx/ElementBrowserModel.h"

#include <utility>

#include "core/kelWxString.h"

ElementBrowserModel::ElementBrowserModel(std::vector<wxBitmapBundle> icons) : icons(std::move(icons)) {}

void ElementBrowserModel::indexChildren()
{
    const std::vector<ExplorerTreeModel::SItem>& items = tree.getItems();
    const std::size_t count = items.size();
    // A counting sort by parent: slot 0 holds the items without parent,
    // slot i + 1 the children of item i; pre-order keeps each run in order.
    std::vector<int> start(count + 2, 0);
    // With parents -1, 0, 0, 1 the counts become 0, 1, 2, 1, 0, 0 and the sums below 0, 1, 3, 4,
    // 4, 4: one top-level item, and item 0's children at positions 1 and 2.
    for (const ExplorerTreeModel::SItem& item : items)
        ++start[static_cast<std::size_t>(item.parent + 1) + 1];
    for (std::size_t slot = 1; slot < start.size(); ++slot)
        start[slot] += start[slot - 1];
    children.assign(count, 0);
    // A separate write cursor per slot, because start must stay intact for childStart.
    std::vector<int> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < count; ++i)
        children[static_cast<std::size_t>(next[static_cast<std::size_t>(items[i].parent + 1)]++)] = static_cast<int>(i);
    topLevelCount = start[1];
    childStart.assign(start.begin() + 1, start.end());
}

wxDataViewItem ElementBrowserModel::itemOf(int index)
{
    return index >= 0 ? wxDataViewItem(reinterpret_cast<void*>(static_cast<wxUIntPtr>(index) + 1)) : wxDataViewItem();
}

int ElementBrowserModel::indexOf(const wxDataViewItem& item) const
{
    const wxUIntPtr id = reinterpret_cast<wxUIntPtr>(item.GetID());
    // An id kept from a longer, earlier list is rejected here; one still in range names whatever
    // item now has that position.
    if (id == 0 || id > tree.getItems().size())
        return -1;
    return static_cast<int>(id - 1);
}

bool ElementBrowserModel::hasListedChildren(int index) const
{
    // The end of a run is read from the next entry, so index + 1 must exist too; before the first
    // indexing the table is empty.
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= childStart.size())
        return false;
    return childStart[static_cast<std::size_t>(index) + 1] > childStart[static_cast<std::size_t>(index)];
}

void ElementBrowserModel::GetValue(wxVariant& value, const wxDataViewItem& item, unsigned int) const
{
    const int index = indexOf(item);
    if (index < 0) {
        value << wxDataViewIconText();
        return;
    }
    const ExplorerTreeModel::SItem& listed = tree.getItems()[static_cast<std::size_t>(index)];
    // A negative icon index wraps to a huge value and so gets the empty bitmap.
    const std::size_t icon = static_cast<std::size_t>(listed.icon);
    value << wxDataViewIconText(toWxString(listed.label), icon < icons.size() ? icons[icon] : wxBitmapBundle());
}

wxDataViewItem ElementBrowserModel::GetParent(const wxDataViewItem& item) const
{
    const int index = indexOf(item);
    return index < 0 ? wxDataViewItem() : itemOf(tree.getItems()[static_cast<std::size_t>(index)].parent);
}

bool ElementBrowserModel::IsContainer(const wxDataViewItem& item) const
{
    return !item.IsOk() || hasListedChildren(indexOf(item));
}

unsigned int ElementBrowserModel::GetChildren(const wxDataViewItem& item, wxDataViewItemArray& out) const
{
    // The invisible root's children are the run before childStart[0].
    int first = 0;
    int end = topLevelCount;
    if (item.IsOk()) {
        const int index = indexOf(item);
        if (!hasListedChildren(index))
            return 0;
        first = childStart[static_cast<std::size_t>(index)];
        end = childStart[static_cast<std::size_t>(index) + 1];
    }
    out.reserve(out.size() + static_cast<std::size_t>(end - first));
    for (int k = first; k < end; ++k)
        out.Add(itemOf(children[static_cast<std::size_t>(k)]));
    return static_cast<unsigned int>(end - first);
}
