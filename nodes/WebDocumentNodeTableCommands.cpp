// The table's structure commands: rows and columns inserted and deleted, cells
// split and merged. Every change goes to the undo manager given, so the caller's
// undo scope makes one step of a command.
#include "nodes/WebDocumentNodeTable.h"

#include <algorithm>
#include <climits>
#include <unordered_set>
#include "document/UndoManager.h"
#include "nodes/WebDocumentNodeTableCell.h"

using kel::f32;
using kel::s32;
using kel::s64;
using kel::u32;

namespace {

// The cells of the table with their positions within their rows, in child order.
struct PlacedCell {
    WebDocumentNodeTableCell* cell;
    // Counted from 0 and restarted wherever the row number differs from that of the cell before.
    s32 position;
};

std::vector<PlacedCell> placedCells(WebHierarchicalElement* table)
{
    // A copy of the pointers, because the walk must not see the children change. Commands can
    // insert or remove while going through this list; the positions in it are those from before
    // the change.
    std::vector<PlacedCell> out;
    forEachTableCell(table, [&out](WebDocumentNodeTableCell* cell, s32 column) {
        out.push_back({cell, column});
        return true;
    });
    return out;
}

// Takes the cells out of the table, each recorded.
void removeCells(const std::vector<WebDocumentNodeTableCell*>& cells, UndoManager* undo)
{
    // The list has to be separate from the table's children, which shrink with every step.
    for (WebDocumentNodeTableCell* cell : cells)
        cell->removeFromParent(undo);
}

} // namespace

WebDocumentNodeTableCell* WebDocumentNodeTable::insertNewCell(WebDocumentNodeTableCell* like, s32 row, f32 fractionX,
                                                              f32 fractionY, s32 childIndex, UndoManager* undo)
{
    WebDocumentNodeTableCell* cell = new WebDocumentNodeTableCell(nullptr, nullptr);
    // Copies everything the attributes carry, including the spans, fractions and row number of the
    // reference cell, so the lines below must come after it.
    like->copyAttributesTo(cell);
    // A new cell starts alone in its slot, with an id of its own.
    cell->colSpan = 1;
    cell->rowSpan = 1;
    cell->sizePercent = kel::core::dimension2d<f32>(fractionX, fractionY);
    cell->rowNumber = row;
    cell->setDefaultFont(like->getDefaultFont());
    insertChild(cell, childIndex, undo);
    // Asked before the drop below, since afterwards a cell that was not inserted may no longer
    // exist.
    const bool inserted = cell->getParent() == this;
    if (inserted)
        cell->assignUniqueId();
    // Gives up the reference from new. The table's own reference keeps an inserted cell alive; for
    // one that was not taken, null is returned instead of a dangling pointer.
    cell->drop();
    return inserted ? cell : nullptr;
}

void WebDocumentNodeTable::growStoredSize(s32 dw, s32 dh, UndoManager* undo)
{
    // Added in 64 bits and cut at 1 << 30 before narrowing, so a large stored size plus a row
    // height cannot wrap to a negative one.
    const s32 width = keepInStoredRange(static_cast<s32>(std::min<s64>(static_cast<s64>(Size.width) + dw, 1 << 30)), 0);
    const s32 height = keepInStoredRange(static_cast<s32>(std::min<s64>(static_cast<s64>(Size.height) + dh, 1 << 30)), 0);
    if (undo) {
        // Both records need the old members, so Size is assigned only after them.
        undo->recordIntChange(this, Size.width, width, &Size.width);
        undo->recordIntChange(this, Size.height, height, &Size.height);
    }
    Size = kel::core::dimension2d<s32>(width, height);
}

bool WebDocumentNodeTable::insertRow(bool above, WebDocumentNodeTableCell* cell, UndoManager* undo)
{
    WebDocumentNodeTableCell* reference = referenceCell(cell);
    if (!reference || !isRowInRange(reference->rowNumber, getRowCount()))
        return false;
    const s32 referenceRow = reference->rowNumber;
    // With a reference in row 2, inserting above makes the new row 2 and moves the old one to 3;
    // inserting below makes the new row 3.
    const s32 r = above ? referenceRow : referenceRow + 1;
    // Looked up before the renumbering, while the row now at r still has that number. The new
    // cells go in front of its first cell, or at the end of the children when there is no such
    // row.
    WebDocumentNodeTableCell* first = getFirstCellOfRow(r);
    const s32 insertAt = first ? getChildIndex(first) : static_cast<s32>(getChildren().size());

    // Each new cell takes the width of its column from the reference row, so the
    // column widths stay as they were wherever the row goes.
    std::vector<f32> widths;
    for (const PlacedCell& placed : placedCells(this))
        if (placed.cell->rowNumber == referenceRow) {
            if (static_cast<size_t>(placed.position) >= widths.size())
                widths.resize(static_cast<size_t>(placed.position) + 1, reference->sizePercent.width);
            widths[static_cast<size_t>(placed.position)] = placed.cell->sizePercent.width;
        }

    // Makes room at r. This must happen before the new cells go in, or they would be moved down as
    // well. Only numbers change, so walking the children is fine; INT_MAX is left alone because
    // adding 1 would overflow.
    for (WebHierarchicalElement* child : getChildren())
        if (WebDocumentNodeTableCell* c = WebDocumentNodeTableCell::fromElement(child))
            if (c->rowNumber >= r && c->rowNumber < INT_MAX)
                c->setRowNumber(c->rowNumber + 1, undo);

    // The column count of the last layout, not a fresh count of the cells. Columns the reference
    // row does not reach take the reference cell's width.
    const u32 k = columnWidths.size();
    for (u32 i = 0; i < k; ++i) {
        const f32 width = i < widths.size() ? widths[i] : reference->sizePercent.width;
        insertNewCell(reference, r, width, reference->sizePercent.height, insertAt + static_cast<s32>(i), undo);
    }
    // The last layout's heights still have the old numbering, so r finds the height of the row
    // just pushed down. Below the last row there is none: with three rows and r = 3, the table
    // grows by 20.
    const s32 h = r >= 0 && static_cast<u32>(r) < rowHeights.size() ? rowHeights[static_cast<u32>(r)] : 20;
    growStoredSize(0, h, undo);
    // The new row's fraction comes on top of the existing ones. Two rows of 0.5 and a new one of
    // 0.5 sum to 1.5, and each becomes a third.
    normalizeRowFractions(undo);
    return true;
}

bool WebDocumentNodeTable::insertColumn(bool left, WebDocumentNodeTableCell* cell, UndoManager* undo)
{
    WebDocumentNodeTableCell* reference = referenceCell(cell);
    if (!reference)
        return false;
    const s32 p = getColumnIndex(reference);
    if (p < 0)
        return false;
    // The cells to insert beside are collected first: inserting changes the list.
    std::vector<WebDocumentNodeTableCell*> beside;
    for (const PlacedCell& placed : placedCells(this))
        if (placed.position == p)
            beside.push_back(placed.cell);
    for (WebDocumentNodeTableCell* rowCell : beside) {
        // Asked anew for each row, because every insertion moves the cells after it. Rows too
        // short to have column p are not in the list and get no new cell.
        const s32 at = getChildIndex(rowCell) + (left ? 0 : 1);
        // The width comes from the reference column but the height from the row's own cell: the
        // last cell of a row decides its height fraction, and the new cell may become the last.
        WebDocumentNodeTableCell* added =
            insertNewCell(reference, rowCell->rowNumber, reference->sizePercent.width, rowCell->sizePercent.height, at, undo);
        if (added)
            added->setDefaultFont(rowCell->getDefaultFont());
    }
    const s32 w = static_cast<u32>(p) < columnWidths.size() ? columnWidths[static_cast<u32>(p)] : 20;
    growStoredSize(w, 0, undo);
    // Four columns of 0.25 and a new one of 0.25 sum to 1.25, so each ends at 0.2.
    normalizeColumnFractions(undo);
    return true;
}

bool WebDocumentNodeTable::deleteColumn(WebDocumentNodeTableCell* cell, UndoManager* undo)
{
    WebDocumentNodeTableCell* reference = referenceCell(cell);
    if (!reference)
        return false;
    const s32 p = getColumnIndex(reference);
    if (p < 0)
        return false;
    // The grid is valid only until the children change, so spans are adjusted from it before any
    // cell is removed.
    buildGrid(true);
    // A span over the column loses that one column, however many rows it covers.
    std::unordered_set<WebDocumentNodeTableCell*> narrowed;
    for (s32 i = 0; i < gridRows; ++i) {
        const SRowColSpanEntry* entry = getGridEntry(i, p);
        // Only slots covered by another cell count. The set keeps an owner met in several rows
        // from shrinking more than once: a span of 3 columns by 2 rows over this column is met
        // twice but goes from 3 to 2 columns.
        if (entry && entry->cell && entry->spanOwner && entry->spanOwner != entry->cell &&
            narrowed.insert(entry->spanOwner).second && entry->spanOwner->colSpan > 1)
            entry->spanOwner->setColSpan(entry->spanOwner->colSpan - 1, undo);
    }
    // Collected in full first, since removing a cell moves the positions of those after it in the
    // row.
    std::vector<WebDocumentNodeTableCell*> removed;
    for (const PlacedCell& placed : placedCells(this))
        if (placed.position == p)
            removed.push_back(placed.cell);
    removeCells(removed, undo);
    if (!removed.empty())
        normalizeColumnFractions(undo);
    return !removed.empty();
}

bool WebDocumentNodeTable::deleteRow(WebDocumentNodeTableCell* cell, UndoManager* undo)
{
    WebDocumentNodeTableCell* reference = referenceCell(cell);
    if (!reference || !isRowInRange(reference->rowNumber, getRowCount()))
        return false;
    const s32 r = reference->rowNumber;
    buildGrid(true);
    std::unordered_set<WebDocumentNodeTableCell*> shortened;
    for (s32 i = 0; i < gridColumns; ++i) {
        const SRowColSpanEntry* entry = getGridEntry(r, i);
        // The counterpart of deleteColumn: a cell reaching into this row from above loses one row,
        // once, however many columns it covers.
        if (entry && entry->cell && entry->spanOwner && entry->spanOwner != entry->cell &&
            shortened.insert(entry->spanOwner).second && entry->spanOwner->rowSpan > 1)
            entry->spanOwner->setRowSpan(entry->spanOwner->rowSpan - 1, undo);
    }
    std::vector<WebDocumentNodeTableCell*> removed;
    for (WebHierarchicalElement* child : getChildren())
        if (WebDocumentNodeTableCell* c = WebDocumentNodeTableCell::fromElement(child)) {
            // Cells of the row are only noted here, since removing them would change the list
            // being walked. Those below move up by one to close the gap.
            if (c->rowNumber == r)
                removed.push_back(c);
            else if (c->rowNumber > r)
                c->setRowNumber(c->rowNumber - 1, undo);
        }
    removeCells(removed, undo);
    return true;
}

bool WebDocumentNodeTable::splitCellIntoColumns(WebDocumentNodeTableCell* cell, UndoManager* undo)
{
    // No fallback to the first cell here, unlike in the insert and delete commands.
    if (!cell || cell->getParent() != this)
        return false;
    // A cell that already spans gives back its last column, from 3 to 2 for example, and the slots
    // there are no longer covered by it. No cell is added.
    if (cell->colSpan >= 2) {
        cell->setColSpan(cell->colSpan - 1, undo);
        return true;
    }
    if (!insertColumnRight(cell, undo))
        return false;
    buildGrid(true);
    const s32 p = getColumnIndex(cell), r = cell->rowNumber;
    std::unordered_set<WebDocumentNodeTableCell*> widened;
    // Only the row of the split cell should look divided, so in the other rows the cell over
    // column p is stretched across the new column. In a 2 x 2 table, splitting the cell at row 0,
    // column 0 gives three columns, and the cell below it gets a column span of 2. Owners starting
    // in row r, such as the split cell itself when it spans rows, are left out, and the set widens
    // a tall owner only once.
    for (s32 i = 0; i < gridRows; ++i) {
        if (i == r)
            continue;
        const SRowColSpanEntry* entry = getGridEntry(i, p);
        WebDocumentNodeTableCell* owner = entry ? entry->spanOwner : nullptr;
        if (owner && owner->rowNumber != r && owner->colSpan < INT_MAX && widened.insert(owner).second)
            owner->setColSpan(owner->colSpan + 1, undo);
    }
    return true;
}

bool WebDocumentNodeTable::splitCellIntoRows(WebDocumentNodeTableCell* cell, UndoManager* undo)
{
    if (!cell || cell->getParent() != this)
        return false;
    if (cell->rowSpan >= 2) {
        cell->setRowSpan(cell->rowSpan - 1, undo);
        return true;
    }
    if (!insertRowBelow(cell, undo))
        return false;
    buildGrid(true);
    const s32 p = getColumnIndex(cell), r = cell->rowNumber;
    std::unordered_set<WebDocumentNodeTableCell*> heightened;
    // The same idea turned round: beside the split cell, whatever covers row r is stretched over
    // the new row. In a 2 x 2 table, splitting the cell at row 0, column 0 gives its right
    // neighbour a row span of 2. Owners in column p are left out, or the split cell, when it spans
    // columns, would grow over its own new half.
    for (s32 i = 0; i < gridColumns; ++i) {
        if (i == p)
            continue;
        const SRowColSpanEntry* entry = getGridEntry(r, i);
        WebDocumentNodeTableCell* owner = entry ? entry->spanOwner : nullptr;
        if (owner && owner->rowSpan < INT_MAX && getColumnIndex(owner) != p && heightened.insert(owner).second)
            owner->setRowSpan(owner->rowSpan + 1, undo);
    }
    return true;
}

WebDocumentNodeTableCell* WebDocumentNodeTable::mergeCells(const std::vector<WebDocumentNodeTableCell*>& cells,
                                                           UndoManager* undo)
{
    if (cells.empty())
        return nullptr;
    buildGrid(true);
    const std::unordered_set<WebDocumentNodeTableCell*> wanted(cells.begin(), cells.end());
    s32 top = -1, left = -1, bottom = -1, right = -1;
    // The box around the own slots of the given cells; what their spans cover does not enlarge it.
    // Cells at row 0, column 0 and row 1, column 2 give rows 0 to 1 and columns 0 to 2, so cells
    // in between that were not given are merged too.
    for (s32 c = 0; c < gridColumns; ++c)
        for (s32 r = 0; r < gridRows; ++r) {
            const SRowColSpanEntry* entry = getGridEntry(r, c);
            if (!entry->cell || !wanted.count(entry->cell))
                continue;
            // -1 stands for nothing found yet. It would win every std::min, so the first hit is
            // taken directly; std::max needs no such case.
            top = top < 0 ? r : std::min(top, r);
            left = left < 0 ? c : std::min(left, c);
            bottom = std::max(bottom, r);
            right = std::max(right, c);
        }
    // None of the cells has a slot here: cells of another table, or rows out of range.
    if (top < 0)
        return nullptr;
    // The slot can be empty when its row is too short. Both refusals come before the first
    // recorded change, so a failed merge leaves the table as it was.
    WebDocumentNodeTableCell* merged = getGridEntry(top, left)->cell;
    if (!merged || getGridEntry(top, left)->spanOwner != merged)
        return nullptr;
    merged->setColSpan(right - left + 1, undo);
    merged->setRowSpan(bottom - top + 1, undo);
    // Row by row, as the cells read: the merged cell keeps every text, each
    // on a line of its own, and the cells it now hides keep none.
    for (s32 r = top; r <= bottom; ++r)
        for (s32 c = left; c <= right; ++c) {
            // The grid is not rebuilt after the new spans are set, so spanOwner still tells which
            // cells were visible before the merge. Only those hand over their text.
            const SRowColSpanEntry* entry = getGridEntry(r, c);
            WebDocumentNodeTableCell* other = entry->cell;
            if (!other || other == merged || entry->spanOwner != other)
                continue;
            // The cell is about to be hidden, and a span left on it could still reach out of the
            // box.
            other->setColSpan(1, undo);
            other->setRowSpan(1, undo);
            merged->appendTextOf(*other, undo);
        }
    return merged;
}
