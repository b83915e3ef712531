// The table's model: attributes, creation of cells, the row and column queries,
// the grid with its spans and the normalisation of the size fractions.
#include "nodes/WebDocumentNodeTable.h"

#include <algorithm>
#include <cmath>
#include "core/IAttributes.h"
#include "nodes/WebDocumentNodeTableCell.h"

using kel::f32;
using kel::s32;
using kel::s64;
using kel::u32;

namespace {

// The grid never holds more entries than this (or four per cell, when that is
// more), whatever row numbers a file holds; well-formed tables stay far below.
constexpr s64 kGridEntryAllowance = 1 << 20;
// Slots the span marking of one grid may visit: overlapping huge spans from a
// file would otherwise cost cells x slots.
constexpr s64 kSpanSlotAllowance = 1 << 22;

// Rounding leaves a sum of thirds or tenths slightly off 1, so the test has a tolerance. A NaN sum
// fails it, goes on to isNoSum and ends as equal shares.
bool isUnit(f32 sum) { return std::fabs(sum - 1.f) <= 1e-6f; }
// Fractions summing to nothing (or to something no share can be made of) give equal shares.
bool isNoSum(f32 sum) { return !std::isfinite(sum) || std::fabs(sum) <= 1e-6f; }

} // namespace

WebDocumentNodeTable::WebDocumentNodeTable(WebHierarchicalElement* parent, UndoManager* undo)
    : WebDocumentNode(parent, undo)
{
    Size = kel::core::dimension2d<s32>(300, 150);
    BackgroundMode = BACKGROUND_NONE;
    BackgroundColor = kel::video::SColor(255, 229, 229, 229);
    GradientBegin = kel::video::SColor(255, 255, 255, 255);
    BorderWidth = 1;
    BorderColor = kel::video::SColor(255, 140, 140, 140);
}

WebDocumentNodeTable::~WebDocumentNodeTable() = default;

ElementTypeId WebDocumentNodeTable::getType() const { return ETI_TABLE; }

bool WebDocumentNodeTable::isType(ElementTypeId type) const
{
    return type == ETI_TABLE || WebDocumentNode::isType(type);
}

// Only the spacing values are the table's own. Row and column counts are not written, because they
// are worked out from the cells.
void WebDocumentNodeTable::serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options)
{
    if (!out)
        return;
    out->addInt("CellPadding", cellPadding);
    out->addInt("CellSpacing", cellSpacing);
    WebDocumentNode::serializeAttributes(out, options);
}

// An absent key keeps the current value, so a partial set changes only what it names.
void WebDocumentNodeTable::deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options)
{
    if (!in)
        return;
    if (in->existsAttribute("CellPadding"))
        cellPadding = in->getInt("CellPadding");
    if (in->existsAttribute("CellSpacing"))
        cellSpacing = in->getInt("CellSpacing");
    WebDocumentNode::deserializeAttributes(in, options);
}

WebHierarchicalElement* WebDocumentNodeTable::clone()
{
    WebDocumentNodeTable* copy = new WebDocumentNodeTable(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalStateTo(copy);
    return copy;
}

// ---- cells ----

void WebDocumentNodeTable::createCells(s32 columns, s32 rows)
{
    // The products are formed in 64 bits and capped before narrowing, so a large count cannot
    // overflow s32. For 3 columns and 2 rows the size is 300 x 60 and each cell gets the fractions
    // 1/3 and 1/2.
    Size = kel::core::dimension2d<s32>(keepInStoredRange(static_cast<s32>(std::min<s64>(columns * 100LL, 1 << 30)), 0),
                                       keepInStoredRange(static_cast<s32>(std::min<s64>(rows * 30LL, 1 << 30)), 0));
    if (columns <= 0 || rows <= 0)
        return;
    const kel::core::dimension2d<f32> fractions(1.f / static_cast<f32>(columns), 1.f / static_cast<f32>(rows));
    for (s32 r = 0; r < rows; ++r)
        for (s32 c = 0; c < columns; ++c)
            addCell(r, fractions);
}

// The cell stores its row but no column: forEachTableCell supplies the column whenever the cells
// are walked.
WebDocumentNodeTableCell* WebDocumentNodeTable::addCell(s32 row, const kel::core::dimension2d<f32>& fractions)
{
    WebDocumentNodeTableCell* cell = new WebDocumentNodeTableCell(this, nullptr);
    cell->rowNumber = row;
    cell->sizePercent = fractions;
    // Gives up the creation reference. The table, passed as parent, keeps the cell alive, so the
    // returned pointer is borrowed.
    cell->drop();
    return cell;
}

// ---- queries ----

s64 WebDocumentNodeTable::rowNumberLimit(s64 cells, s32 columns)
{
    // Row numbers at or above the limit are out of range: a gap of a thousand rows
    // is room for any real table, and the grid stays within its allowance.
    s64 limit = cells + kRowNumberSlack;
    // With 2000 cells in 2000 columns the allowance is 1048576 entries, which lowers the limit to
    // 1048576 / 2000 = 524 rows. The 4 * cells term leaves room for at least four rows as long as
    // there are no more columns than cells.
    const s64 entries = std::max<s64>(kGridEntryAllowance, 4 * cells);
    if (columns > 0 && limit * columns > entries)
        limit = entries / columns;
    return limit;
}

// Takes the snapshot that fillGrid works from. The row limit depends on the number of cells and
// columns, so rows can only be judged after the walk. A cell whose row is out of range stays in
// the list but does not enlarge placedRows.
void WebDocumentNodeTable::collectCells()
{
    placed.clear();
    placedSpans = false;
    s32 largest = -1;
    forEachTableCell(this, [&](WebDocumentNodeTableCell* cell, s32 column) {
        largest = std::max(largest, column);
        placed.push_back({cell, column, cell->rowNumber, cell->colSpan, cell->rowSpan, cell->sizePercent});
        placedSpans = placedSpans || placed.back().spans();
        return true;
    });
    placedColumns = largest + 1;
    const s64 limit = rowNumberLimit(static_cast<s64>(placed.size()), placedColumns);
    placedRows = 0;
    for (const SPlacedCell& p : placed)
        if (isRowInRange(p.row, static_cast<s32>(limit)) && p.row + 1 > placedRows)
            placedRows = p.row + 1;
}

// Applies the same row rule as collectCells, but to the live cells and without touching the
// snapshot. The result is the highest row in range plus one, so gaps count: cells in rows 0 and 5
// give 6.
s32 WebDocumentNodeTable::getRowCount() const
{
    s64 cells = 0;
    s32 largest = -1;
    forEachTableCell(this, [&](WebDocumentNodeTableCell*, s32 column) {
        ++cells;
        largest = std::max(largest, column);
        return true;
    });
    const s64 limit = rowNumberLimit(cells, largest + 1);
    s32 rows = 0;
    forEachTableCell(this, [&](WebDocumentNodeTableCell* cell, s32) {
        if (isRowInRange(cell->rowNumber, static_cast<s32>(limit)) && cell->rowNumber + 1 > rows)
            rows = cell->rowNumber + 1;
        return true;
    });
    return rows;
}

// The widest row decides. Cells whose row number is out of range count here too, as they do for
// placedColumns.
s32 WebDocumentNodeTable::getColumnCount() const
{
    s32 largest = -1;
    forEachTableCell(this, [&](WebDocumentNodeTableCell*, s32 column) {
        largest = std::max(largest, column);
        return true;
    });
    return largest + 1;
}

// Compares pointers only and never reads through the wanted one. Null or a cell of another table
// gives -1.
s32 WebDocumentNodeTable::getColumnIndex(const WebDocumentNodeTableCell* wanted) const
{
    s32 found = -1;
    forEachTableCell(this, [&](WebDocumentNodeTableCell* cell, s32 column) {
        if (cell != wanted)
            return true;
        found = column;
        return false;
    });
    return found;
}

WebDocumentNodeTableCell* WebDocumentNodeTable::getFirstCellOfRow(s32 row) const
{
    WebDocumentNodeTableCell* found = nullptr;
    forEachTableCell(this, [&](WebDocumentNodeTableCell* cell, s32) {
        if (cell->rowNumber == row)
            found = cell;
        // Returning false ends the walk, so the first match is kept.
        return !found;
    });
    return found;
}

// A given cell must be a direct child of this table, otherwise the result is null and not some
// other cell. Only a null argument selects the first cell among the children.
WebDocumentNodeTableCell* WebDocumentNodeTable::referenceCell(WebDocumentNodeTableCell* cell)
{
    if (cell)
        return cell->getParent() == this ? cell : nullptr;
    for (WebHierarchicalElement* child : getChildren())
        if (WebDocumentNodeTableCell* first = WebDocumentNodeTableCell::fromElement(child))
            return first;
    return nullptr;
}

// ---- grid ----

void WebDocumentNodeTable::buildGrid(bool showCells)
{
    // Must come first: fillGrid reads the cell list and the dimensions set here.
    collectCells();
    fillGrid(showCells);
}

void WebDocumentNodeTable::fillGrid(bool showCells, bool deferShowing)
{
    // Cleared before the early return, so that for an empty table getGridEntry answers null for
    // every position.
    grid.setUsed(0);
    gridRows = gridColumns = 0;
    if (placedRows == 0 || placedColumns == 0)
        return;
    // The product stays within the entry allowance because rowNumberLimit bounded placedRows for
    // this column count.
    grid.setUsed(static_cast<u32>(placedRows) * static_cast<u32>(placedColumns));
    for (u32 i = 0; i < grid.size(); ++i)
        grid[i] = SRowColSpanEntry();
    gridRows = placedRows;
    gridColumns = placedColumns;

    // Every cell is shown before any span is marked, since an earlier pass may have hidden it.
    // Showing cells inside the span loops would undo what markSpan hides. A cell with an
    // out-of-range row gets no entry but is still shown.
    for (const SPlacedCell& p : placed) {
        if (SRowColSpanEntry* entry = getGridEntry(p.row, p.position))
            entry->cell = entry->spanOwner = p.cell;
        if (showCells && !(deferShowing && !placedSpans))
            p.cell->setVisible(true);
    }
    if (!showCells || !placedSpans)
        return;
    // One budget serves the whole grid. Once it is used up, the remaining spans stay unmarked and
    // the cells under them visible.
    s64 budget = kSpanSlotAllowance;
    for (s32 c = 0; c < gridColumns && budget > 0; ++c)
        for (s32 r = 0; r < gridRows && budget > 0; ++r)
            markSpan(r, c, budget);
}

// In a grid of 3 columns and 4 rows, a cell at row 1, column 1 with colSpan 5 and rowSpan 2 is cut
// to 2 x 2. Its own entry is 4, and entries 5, 7 and 8 get it as spanOwner, with any cells there
// hidden.
void WebDocumentNodeTable::markSpan(s32 row, s32 column, s64& budget)
{
    WebDocumentNodeTableCell* owner = grid[static_cast<u32>(column + row * gridColumns)].cell;
    if (!owner || (owner->colSpan <= 1 && owner->rowSpan <= 1))
        return;
    // Only the part of the span inside the grid: slots outside it are skipped anyway.
    const s32 columns = std::min<s64>(owner->colSpan, gridColumns - column);
    const s32 rows = std::min<s64>(owner->rowSpan, gridRows - row);
    for (s32 i = 0; i < columns; ++i)
        for (s32 j = 0; j < rows; ++j) {
            if (i == 0 && j == 0)
                continue;
            if (--budget < 0)
                return;
            SRowColSpanEntry& entry = grid[static_cast<u32>(column + i + (row + j) * gridColumns)];
            entry.spanOwner = owner;
            if (entry.cell)
                entry.cell->setVisible(false);
        }
}

// Entries lie row after row: in a grid of 4 columns, row 2, column 1 is entry 9.
WebDocumentNodeTable::SRowColSpanEntry* WebDocumentNodeTable::getGridEntry(s32 row, s32 column)
{
    if (row < 0 || column < 0 || row >= gridRows || column >= gridColumns)
        return nullptr;
    return &grid[static_cast<u32>(column + row * gridColumns)];
}

// ---- fractions ----

void WebDocumentNodeTable::collectRowFractions(s32 rows, std::vector<f32>& out)
{
    // Rows without a cell keep 0. Where cells of one row disagree, the last child's height stands
    // for the row.
    out.assign(static_cast<size_t>(rows), 0.f);
    for (WebHierarchicalElement* child : getChildren())
        if (WebDocumentNodeTableCell* cell = WebDocumentNodeTableCell::fromElement(child))
            if (isRowInRange(cell->rowNumber, rows))
                out[static_cast<size_t>(cell->rowNumber)] = cell->sizePercent.height;
}

void WebDocumentNodeTable::collectColumnFractions(std::vector<f32>& out)
{
    out.clear();
    forEachTableCell(this, [&](WebDocumentNodeTableCell* cell, s32 position) {
        // A later row may be wider than those walked so far, so the list grows to the widest one.
        if (static_cast<size_t>(position) >= out.size())
            out.resize(static_cast<size_t>(position) + 1, 0.f);
        out[static_cast<size_t>(position)] = cell->sizePercent.width;
        return true;
    });
}

// Scales the row heights to sum to 1: 0.5, 0.5 and 1 become 0.25, 0.25 and 0.5. Each cell in range
// gets its row's value, which also evens out differing heights within a row.
void WebDocumentNodeTable::normalizeRowFractions(UndoManager* undo)
{
    const s32 rows = getRowCount();
    if (rows == 0)
        return;
    std::vector<f32> fractions;
    collectRowFractions(rows, fractions);
    f32 sum = 0.f;
    for (f32 f : fractions)
        sum += f;
    if (isUnit(sum))
        return;
    // Equal shares are taken over all rows, including those without cells.
    const bool equal = isNoSum(sum);
    for (WebHierarchicalElement* child : getChildren()) {
        WebDocumentNodeTableCell* cell = WebDocumentNodeTableCell::fromElement(child);
        if (!cell || !isRowInRange(cell->rowNumber, rows))
            continue;
        const f32 value = equal ? 1.f / static_cast<f32>(rows) : fractions[static_cast<size_t>(cell->rowNumber)] / sum;
        // Cells already at their value are skipped, so the undo manager is not handed changes that
        // are mere rounding.
        if (std::fabs(value - cell->sizePercent.height) > 1e-6f)
            cell->setSizePercentY(undo, value);
    }
}

void WebDocumentNodeTable::normalizeColumnFractions(UndoManager* undo)
{
    if (getRowCount() == 0)
        return;
    std::vector<f32> fractions;
    collectColumnFractions(fractions);
    f32 sum = 0.f;
    for (f32 f : fractions)
        sum += f;
    if (fractions.empty() || isUnit(sum))
        return;
    const bool equal = isNoSum(sum);
    // The fractions were gathered before this walk, so the widths written here do not affect later
    // shares. Widths of 0.2 and 0.2 both become 0.5.
    forEachTableCell(this, [&](WebDocumentNodeTableCell* cell, s32 position) {
        const f32 value = equal ? 1.f / static_cast<f32>(fractions.size())
                                : fractions[static_cast<size_t>(position)] / sum;
        if (std::fabs(value - cell->sizePercent.width) > 1e-6f)
            cell->setSizePercentX(undo, value);
        return true;
    });
}
