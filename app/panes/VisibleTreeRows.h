#pragma once
// The rows a tree shows as one flat list: the items of an ExplorerTreeModel
// rebuild in their pre-order, with the children of closed items left out.
// Rows are found by position both ways (row to item, item to row) and
// opening or closing an item touches only its own subtree's rows, so a list
// of any length costs a few linear passes per rebuild and none per row shown.
//
// An item with listed children is open unless the model records its element
// collapsed; the first item (the page or the document) is always open. An
// item keeps its own state while an ancestor is closed.
#include <cstddef>
#include <vector>

#include "app/panes/ExplorerTreeModel.h"

class VisibleTreeRows {
public:
    // Rows added or removed by opening or closing an item: count rows from first.
    struct SRowRange {
        std::size_t first = 0;
        std::size_t count = 0;
    };

    // Reads the items of the model's last rebuild and its collapsed record.
    void reset(const ExplorerTreeModel& model);

    std::size_t getRowCount() const { return rows.size(); }
    // The item shown in row, or -1 for a row out of range.
    int itemAt(std::size_t row) const { return row < rows.size() ? rows[row] : -1; }
    // The row of an item, or -1 while an ancestor is closed (or out of range).
    int rowOf(int item) const;
    int depthOf(int item) const { return valid(item) ? depth[static_cast<std::size_t>(item)] : 0; }
    bool hasChildren(int item) const;
    bool isOpen(int item) const { return hasChildren(item) && open[static_cast<std::size_t>(item)]; }
    // The parent item, or -1.
    int parentOf(int item) const { return valid(item) ? parents[static_cast<std::size_t>(item)] : -1; }

    // Opens or closes a shown item; an empty range when nothing changed. An
    // item not shown only records the new state. The first item never closes.
    SRowRange openItem(int item);
    SRowRange closeItem(int item);
    // Opens every closed ancestor of item, outermost first: the rows each
    // one added, in the order they were added.
    std::vector<SRowRange> openAncestors(int item);

private:
    bool valid(int item) const { return item >= 0 && static_cast<std::size_t>(item) < open.size(); }
    // The shown rows of item's subtree below it, in order.
    void appendShownDescendants(int item, std::vector<int>& out) const;
    void renumberFrom(std::size_t row);

    std::vector<int> rows;      // row -> item
    std::vector<int> rowOfItem; // item -> row, -1 while hidden
    std::vector<int> parents;
    std::vector<int> depth;
    std::vector<int> subtreeEnd; // one past the last item of the subtree
    std::vector<char> open;
};
