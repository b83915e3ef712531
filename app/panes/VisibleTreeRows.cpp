/*
 * Flattens the model's pre-ordered items into per-item arrays and a list of shown rows, which
 * opening and closing then splice in place. In pre-order a subtree is one run of indices ending at
 * its subtreeEnd, so its shown rows are one block too. rows and rowOfItem mirror each other: after
 * a splice, renumberFrom must run from the first row that moved. Item numbers hold only until the
 * next reset.
 */
#include "app/panes/VisibleTreeRows.h"

#include <algorithm>

void VisibleTreeRows::reset(const ExplorerTreeModel& model)
{
    const std::vector<ExplorerTreeModel::SItem>& items = model.getItems();
    const std::size_t count = items.size();
    parents.resize(count);
    depth.resize(count);
    open.resize(count);
    subtreeEnd.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int parent = items[i].parent;
        parents[i] = parent;
        // Reads the parent's depth, which is already set because a parent comes before its
        // children.
        depth[i] = parent < 0 ? 0 : depth[static_cast<std::size_t>(parent)] + 1;
        open[i] = i == 0 || !model.isCollapsed(items[i].element);
        subtreeEnd[i] = static_cast<int>(i) + 1;
    }
    // Pre-order: a subtree ends where its last descendant's subtree ends.
    for (std::size_t i = count; i-- > 0;) {
        if (parents[i] >= 0) {
            // Going backwards, an item's end is final before its parent takes it. Parents -1, 0,
            // 1, 0 give ends 4, 3, 3, 4.
            int& end = subtreeEnd[static_cast<std::size_t>(parents[i])];
            end = std::max(end, subtreeEnd[i]);
        }
    }
    rows.clear();
    if (count > 0) {
        rows.push_back(0);
        appendShownDescendants(0, rows);
    }
    rowOfItem.assign(count, -1);
    renumberFrom(0);
}

int VisibleTreeRows::rowOf(int item) const
{
    return valid(item) ? rowOfItem[static_cast<std::size_t>(item)] : -1;
}

bool VisibleTreeRows::hasChildren(int item) const
{
    return valid(item) && subtreeEnd[static_cast<std::size_t>(item)] > item + 1;
}

void VisibleTreeRows::appendShownDescendants(int item, std::vector<int>& out) const
{
    const int end = subtreeEnd[static_cast<std::size_t>(item)];
    for (int i = item + 1; i < end;) {
        out.push_back(i);
        // A closed item is listed but its subtree is jumped over, leaving the open flags inside it
        // as they were.
        i = hasChildren(i) && !open[static_cast<std::size_t>(i)] ? subtreeEnd[static_cast<std::size_t>(i)] : i + 1;
    }
}

void VisibleTreeRows::renumberFrom(std::size_t row)
{
    for (std::size_t r = row; r < rows.size(); ++r)
        rowOfItem[static_cast<std::size_t>(rows[r])] = static_cast<int>(r);
}

VisibleTreeRows::SRowRange VisibleTreeRows::openItem(int item)
{
    if (!hasChildren(item) || open[static_cast<std::size_t>(item)])
        return {};
    // Recorded before the row is looked up, so an item hidden by a closed ancestor appears opened
    // once that ancestor opens.
    open[static_cast<std::size_t>(item)] = 1;
    const int row = rowOf(item);
    if (row < 0)
        return {};
    std::vector<int> added;
    appendShownDescendants(item, added);
    const std::size_t first = static_cast<std::size_t>(row) + 1;
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(first), added.begin(), added.end());
    renumberFrom(first);
    return {first, added.size()};
}

VisibleTreeRows::SRowRange VisibleTreeRows::closeItem(int item)
{
    if (item <= 0 || !hasChildren(item) || !open[static_cast<std::size_t>(item)])
        return {};
    open[static_cast<std::size_t>(item)] = 0;
    const int row = rowOf(item);
    if (row < 0)
        return {};
    const std::size_t first = static_cast<std::size_t>(row) + 1;
    std::size_t last = first;
    // Pre-order: the subtree's shown rows are those whose items lie before its end.
    while (last < rows.size() && rows[last] < subtreeEnd[static_cast<std::size_t>(item)])
        rowOfItem[static_cast<std::size_t>(rows[last++])] = -1;
    // The hidden items had their row numbers cleared while rows still named them; renumberFrom
    // visits only the rows that remain.
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.begin() + static_cast<std::ptrdiff_t>(last));
    renumberFrom(first);
    return {first, last - first};
}

std::vector<VisibleTreeRows::SRowRange> VisibleTreeRows::openAncestors(int item)
{
    // Outermost first, so that each one opened brings the next into view.
    std::vector<int> closed;
    for (int parent = parentOf(item); parent >= 0; parent = parentOf(parent)) {
        if (!open[static_cast<std::size_t>(parent)])
            closed.push_back(parent);
    }
    std::vector<SRowRange> added;
    // Each range counts rows as they stand after the earlier ones were added, so they must be
    // applied in this order.
    for (auto it = closed.rbegin(); it != closed.rend(); ++it)
        added.push_back(openItem(*it));
    return added;
}
