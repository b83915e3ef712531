#pragma once
// A table on a page. Its children are its cells (WebDocumentNodeTableCell), row by
// row in child order; rows and columns exist only through the cells' row numbers,
// their positions within their rows and their size fractions. The table turns the
// fractions into row heights and column widths on every layout, draws one border
// line around every visible cell, lets the editor drag the borders between rows
// and columns, and changes its structure (rows, columns, splits, merges) with
// every change recorded for undo.
//
// A table read from a file is used as it stands: row numbers, spans and fractions
// outside their ranges are ignored by layout and commands, never trusted. Row
// numbers beyond the cell count plus kRowNumberSlack count as out of range, so
// no crafted value can make the grid or the row heights large.
#include <vector>
#include "core/dimension2d.h"
#include "core/dynarray.h"
#include "document/WebDocumentNode.h"

class WebDocumentNodeTableCell;

class WebDocumentNodeTable : public WebDocumentNode {
public:
    // One slot of the row-by-column grid: the cell whose own slot it is, and the
    // cell covering it (itself, or one whose span reaches over it). Neither holds a
    // reference; the grid is valid until the children change.
    struct SRowColSpanEntry {
        WebDocumentNodeTableCell* cell = nullptr;
        WebDocumentNodeTableCell* spanOwner = nullptr;
    };

    static constexpr kel::s32 kRowNumberSlack = 1000;
    // The index of a row border in hit tests and drags: kRowBorderBase + border.
    static constexpr kel::s32 kRowBorderBase = 1000000;

    // 300 x 150, no background, grey border.
    WebDocumentNodeTable(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentNodeTable() override;

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    void layout(WebRenderer* renderer, kel::s32* pass, WebDocumentNode* parent) override;
    void draw(WebRenderer* renderer) override;
    bool hitTestResizeBorder(kel::s32 x, kel::s32 y, kel::s32* kind, bool* horizontal, bool* vertical,
                             kel::core::rect<kel::s32>* limits, kel::s32* index) override;
    // Moves the border to the point: the two rows or columns beside it share their
    // combined fraction in the new proportion; no other row or column changes.
    // False, changing nothing, for a border that does not exist.
    bool dragResizeBorder(kel::s32 x, kel::s32 y, kel::s32 index, UndoManager* undo) override;

    // --- cells ---
    // Size columns x 100 by rows x 30 and, unless a count is 0, rows x columns new
    // cells with equal fractions (not recorded: the table is new).
    void createCells(kel::s32 columns, kel::s32 rows);
    // A new last cell (not recorded); the table holds the only reference.
    WebDocumentNodeTableCell* addCell(kel::s32 row, const kel::core::dimension2d<kel::f32>& fractions);

    // --- queries: walks over the cells in child order, leaving the layout's own
    // collection of the cells as it is ---
    // Rows up to the last in range (see kRowNumberSlack); columns as the longest row has.
    kel::s32 getRowCount() const;
    kel::s32 getColumnCount() const;
    // -1 when the cell is not one of this table's cells.
    kel::s32 getColumnIndex(const WebDocumentNodeTableCell* cell) const;
    WebDocumentNodeTableCell* getFirstCellOfRow(kel::s32 row) const;
    kel::s32 getCellPadding() const { return cellPadding; }
    kel::s32 getCellSpacing() const { return cellSpacing; }
    void setCellPadding(kel::s32 padding) { cellPadding = padding; }
    void setCellSpacing(kel::s32 spacing) { cellSpacing = spacing; }

    // Rebuilds the grid; with showCells every cell is shown, then the covered ones hidden.
    void buildGrid(bool showCells);
    // Null outside the grid.
    SRowColSpanEntry* getGridEntry(kel::s32 row, kel::s32 column);
    kel::s32 getGridRows() const { return gridRows; }
    kel::s32 getGridColumns() const { return gridColumns; }
    // Of the last layout.
    const kel::core::dynarray<kel::s32>& getRowHeights() const { return rowHeights; }
    const kel::core::dynarray<kel::s32>& getColumnWidths() const { return columnWidths; }

    // Scale the fractions to sum 1 (recorded); fractions summing to 0 become equal shares.
    void normalizeColumnFractions(UndoManager* undo);
    void normalizeRowFractions(UndoManager* undo);

    // --- structure commands; each records with undo. A missing cell means the
    // table's first cell. A cell of another table, or one outside the table's
    // rows, changes nothing and gives false or null. ---
    bool insertRowAbove(WebDocumentNodeTableCell* cell, UndoManager* undo) { return insertRow(true, cell, undo); }
    bool insertRowBelow(WebDocumentNodeTableCell* cell, UndoManager* undo) { return insertRow(false, cell, undo); }
    bool insertColumnLeft(WebDocumentNodeTableCell* cell, UndoManager* undo) { return insertColumn(true, cell, undo); }
    bool insertColumnRight(WebDocumentNodeTableCell* cell, UndoManager* undo)
    {
        return insertColumn(false, cell, undo);
    }
    bool insertRow(bool above, WebDocumentNodeTableCell* cell, UndoManager* undo);
    bool insertColumn(bool left, WebDocumentNodeTableCell* cell, UndoManager* undo);
    bool deleteColumn(WebDocumentNodeTableCell* cell, UndoManager* undo);
    bool deleteRow(WebDocumentNodeTableCell* cell, UndoManager* undo);
    // Need a cell of this table.
    bool splitCellIntoColumns(WebDocumentNodeTableCell* cell, UndoManager* undo);
    bool splitCellIntoRows(WebDocumentNodeTableCell* cell, UndoManager* undo);
    // The top-left cell of the box the cells' slots span, now covering the box and
    // holding the texts of the box's cells in reading order, each on a line of its
    // own; null when no cell has a slot here or the box's top-left slot is covered
    // by another. Cells of the box already hidden by another's span keep theirs.
    WebDocumentNodeTableCell* mergeCells(const std::vector<WebDocumentNodeTableCell*>& cells, UndoManager* undo);

private:
    // One cell of the table with its position within its row and a copy of what
    // layout reads of it, so the layout's passes stay in one array.
    struct SPlacedCell {
        WebDocumentNodeTableCell* cell;
        kel::s32 position;
        kel::s32 row;
        kel::s32 colSpan;
        kel::s32 rowSpan;
        kel::core::dimension2d<kel::f32> fractions;
        bool spans() const { return colSpan > 1 || rowSpan > 1; }
    };

    // Row numbers at or above this are out of range for a table of that many cells
    // and columns: the grid stays within its allowance whatever a file holds.
    static kel::s64 rowNumberLimit(kel::s64 cells, kel::s32 columns);
    // One walk over the children: every cell with its position, the column count
    // and the row count within the bound on row numbers.
    void collectCells();
    // The grid from the cells collected last. Without spans to hide, showing the
    // cells may be left to the caller (deferShowing), which touches them anyway.
    void fillGrid(bool showCells, bool deferShowing = false);
    // The given cell when it is this table's, the first cell when none is given.
    WebDocumentNodeTableCell* referenceCell(WebDocumentNodeTableCell* cell);
    bool isRowInRange(kel::s32 row, kel::s32 limit) const { return row >= 0 && row < limit; }
    // Appends the row fraction of every row (the last cell of a row decides).
    void collectRowFractions(kel::s32 rows, std::vector<kel::f32>& out);
    void collectColumnFractions(std::vector<kel::f32>& out);
    // Cell layout of the first pass with a renderer.
    void arrangeCells(WebRenderer* renderer, kel::s32* pass);
    void stretchSpanningCells(WebRenderer* renderer, kel::s32* pass);
    // Marks the span of the cell at (row, column) in the grid.
    void markSpan(kel::s32 row, kel::s32 column, kel::s64& budget);
    // Lays out a cell the table placed, once per layout.
    void layoutPlacedCell(WebDocumentNodeTableCell* cell, WebRenderer* renderer, kel::s32* pass);
    // A new cell like the reference cell but with spans of 1 and a unique id, at that child index.
    WebDocumentNodeTableCell* insertNewCell(WebDocumentNodeTableCell* like, kel::s32 row, kel::f32 fractionX,
                                            kel::f32 fractionY, kel::s32 childIndex, UndoManager* undo);
    void growStoredSize(kel::s32 dw, kel::s32 dh, UndoManager* undo);

    kel::s32 cellPadding = 3;
    kel::s32 cellSpacing = 1;
    kel::core::dynarray<kel::s32> rowHeights;
    kel::core::dynarray<kel::s32> columnWidths;
    kel::core::dynarray<SRowColSpanEntry> grid;
    kel::s32 gridRows = 0;
    kel::s32 gridColumns = 0;
    // Filled by collectCells, valid until the children change.
    std::vector<SPlacedCell> placed;
    kel::s32 placedRows = 0;
    kel::s32 placedColumns = 0;
    bool placedSpans = false;
    // Numbers each first layout pass; a cell laid out by the table carries the number.
    kel::u32 layoutStamp = 0;
    kel::u32 cellsLaidOut = 0;
};
