/*
 * Keeps the control's list in step with the shown rows. Each operation changes the row list first
 * and then reports the difference, so inserted rows are told by their new indexes and removed ones
 * by those they had before. A full reset passes the new row count instead.
 */
#include "app/panes/wx/ElementBrowserModel.h"

namespace {

// Longer runs are told as a new list: the toolkit hears of each row of a
// run one by one, and a new list is one linear pass whatever its length.
constexpr std::size_t kRowsToldOneByOne = 256;

} // namespace

void ElementBrowserModel::showTree()
{
    rows.reset(tree);
    Reset(static_cast<unsigned int>(rows.getRowCount()));
}

// Items are compared position by position, so before must hold the same items in the same order.
// An item inside a closed branch has no row and is skipped.
void ElementBrowserModel::showChangedRows(const std::vector<ExplorerTreeModel::SItem>& before)
{
    const std::vector<ExplorerTreeModel::SItem>& listed = tree.getItems();
    for (std::size_t i = 0; i < listed.size() && i < before.size(); ++i) {
        const int row = rows.rowOf(static_cast<int>(i));
        if (row >= 0 && (before[i].label != listed[i].label || before[i].icon != listed[i].icon))
            RowChanged(static_cast<unsigned int>(row));
    }
}

void ElementBrowserModel::tellInserted(VisibleTreeRows::SRowRange range)
{
    if (range.count > kRowsToldOneByOne) {
        Reset(static_cast<unsigned int>(rows.getRowCount()));
        return;
    }
    for (std::size_t k = 0; k < range.count; ++k)
        RowInserted(static_cast<unsigned int>(range.first + k));
}

// A range starting at row 4 with 3 rows is told as 6, 5, 4.
void ElementBrowserModel::tellDeleted(VisibleTreeRows::SRowRange range)
{
    if (range.count > kRowsToldOneByOne) {
        Reset(static_cast<unsigned int>(rows.getRowCount()));
        return;
    }
    // From the last: each row keeps its index until it goes.
    for (std::size_t k = range.count; k-- > 0;)
        RowDeleted(static_cast<unsigned int>(range.first + k));
}

bool ElementBrowserModel::openItem(int item)
{
    // Read before the call below, after which the item already counts as open.
    const bool changed = rows.hasChildren(item) && !rows.isOpen(item);
    tellInserted(rows.openItem(item));
    if (changed)
        RowChanged(static_cast<unsigned int>(rows.rowOf(item)));
    return changed;
}

bool ElementBrowserModel::closeItem(int item)
{
    // Item 0 is left out because the page's row stays open.
    const bool changed = item > 0 && rows.isOpen(item);
    tellDeleted(rows.closeItem(item));
    if (changed)
        RowChanged(static_cast<unsigned int>(rows.rowOf(item)));
    return changed;
}

bool ElementBrowserModel::openAncestors(int item)
{
    const std::vector<VisibleTreeRows::SRowRange> added = rows.openAncestors(item);
    // The limit applies to the sum: three runs of 100 rows make 300 and cause one reset, though
    // each alone would be told row by row.
    std::size_t count = 0;
    for (const VisibleTreeRows::SRowRange& range : added)
        count += range.count;
    if (count > kRowsToldOneByOne) {
        Reset(static_cast<unsigned int>(rows.getRowCount()));
    } else {
        for (const VisibleTreeRows::SRowRange& range : added)
            tellInserted(range);
    }
    // Each opened row shows its expander anew.
    for (const VisibleTreeRows::SRowRange& range : added) {
        // A branch's first child sits directly under it, so a run starting at row 5 belongs to the
        // branch in row 4.
        if (range.first > 0)
            RowChanged(static_cast<unsigned int>(range.first - 1));
    }
    return !added.empty();
}

wxDataViewItem ElementBrowserModel::itemOf(int treeItem) const
{
    const int row = rows.rowOf(treeItem);
    return row >= 0 ? GetItem(static_cast<unsigned int>(row)) : wxDataViewItem();
}

int ElementBrowserModel::treeItemOf(const wxDataViewItem& item) const
{
    return item.IsOk() ? rows.itemAt(GetRow(item)) : -1;
}

void ElementBrowserModel::GetValueByRow(wxVariant& value, unsigned int row, unsigned int) const
{
    value = static_cast<long>(row);
}
