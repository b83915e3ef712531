// The table's layout (fractions to row heights, column widths and cell
// rectangles), its drawing, and the hit test and drag of the inner borders.
#include "nodes/WebDocumentNodeTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>
#include "core/kelMath.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "render/WebRenderer.h"

using kel::f32;
using kel::s32;
using kel::s64;
using kel::u32;
using kel::core::dimension2d;
using kel::core::position2d;
using kel::core::rect;

namespace {

// Padding, spacing and border widths are stored as read, so every sum is formed
// in 64 bits and saturated to the layout limit.
// A padding, spacing or border width as the layout uses it: within the range of
// stored coordinates, so no rectangle lands far beyond any page.
s64 bounded(s32 v) { return WebDocumentNode::keepInStoredRange(v, -WebDocumentNode::kMaxStoredCoordinate); }
// A length: never negative, saturated like every sum.
s32 size(s64 v)
{
    return v < 0 ? 0 : WebDocumentNode::saturateLayout(v);
}

// Layout counts shared by every table, so a cell moved between tables never
// carries a count its new table is using.
u32 layoutCounter = 0;

bool hasSpan(const WebDocumentNodeTableCell* cell) { return cell->getColSpan() > 1 || cell->getRowSpan() > 1; }

// A length's share of a whole, rounded, remembered for the last share asked:
// the cells of a row, and of a column, mostly ask for the same share in turn,
// and the rounding is most of what placing a cell costs.
class ScaledShare {
public:
    explicit ScaledShare(s64 whole) : whole(static_cast<f32>(whole)) {}
    s32 of(f32 fraction)
    {
        // Equal fractions give equal products; not-a-number is never equal, so never reused.
        if (!(known && fraction == lastFraction)) {
            lastFraction = fraction;
            lastLength = kel::core::roundToInt(whole * fraction);
            known = true;
        }
        return lastLength;
    }

private:
    f32 whole;
    f32 lastFraction = 0.f;
    s32 lastLength = 0;
    bool known = false;
};

// A column's width of the last row as a fraction of the inner width, remembered
// for the last width asked: equal columns ask for the same width in turn.
class WidthFraction {
public:
    explicit WidthFraction(s64 whole) : whole(static_cast<f32>(whole)) {}
    f32 of(s32 width)
    {
        if (!(known && width == lastWidth)) {
            lastWidth = width;
            lastFraction = static_cast<f32>(width) / whole;
            known = true;
        }
        return lastFraction;
    }

private:
    f32 whole;
    s32 lastWidth = 0;
    f32 lastFraction = 0.f;
    bool known = false;
};

// The inner rectangle the rows and columns share: inside the border, less one
// spacing at the right and bottom.
struct Inner {
    s64 x1, y1, x2, y2;
    s64 width() const { return x2 - x1; }
    s64 height() const { return y2 - y1; }
};

} // namespace

void WebDocumentNodeTable::layout(WebRenderer* renderer, s32* pass, WebDocumentNode* parent)
{
    if (!renderer || !pass || *pass != 0) {
        // Without a renderer, and in the second pass, the cells keep their rectangles.
        WebDocumentNode::layout(renderer, pass, parent);
        return;
    }
    layoutSelf(renderer, parent);
    FreeArea = getLayoutRect();
    collectCells();
    layoutStamp = ++layoutCounter;
    cellsLaidOut = 0;
    arrangeCells(renderer, pass);
    if (cellsLaidOut == getChildren().size())
        return;
    // What the table did not place keeps its last rectangle and is laid out there,
    // so every cell's text is laid out exactly once.
    for (WebHierarchicalElement* child : getChildren()) {
        if (!child->isType(ETI_NODE))
            continue;
        WebDocumentNodeTableCell* cell = WebDocumentNodeTableCell::fromElement(child);
        if (cell && cell->tableLayoutStamp == layoutStamp)
            continue;
        static_cast<WebDocumentNode*>(child)->layout(renderer, pass, this);
    }
}

void WebDocumentNodeTable::arrangeCells(WebRenderer* renderer, s32* pass)
{
    rowHeights.setUsed(0);
    columnWidths.setUsed(0);
    const s64 B = bounded(BorderWidth), P = bounded(cellPadding), S = bounded(cellSpacing);
    const rect<s32> L = getLayoutRect();
    const Inner R{saturateLayout(L.upperLeftCorner.x + B), saturateLayout(L.upperLeftCorner.y + B),
                  saturateLayout(L.lowerRightCorner.x - B - S), saturateLayout(L.lowerRightCorner.y - B - S)};
    const s64 W = R.width(), H = R.height();

    // The cells were collected by the caller.
    const s32 rows = placedRows;
    if (rows == 0)
        return;
    // The largest height of each row's cells; rows without a cell stay 0.
    rowHeights.setUsed(static_cast<u32>(rows));
    for (u32 r = 0; r < rowHeights.size(); ++r)
        rowHeights[r] = INT_MIN;
    ScaledShare heightOf(H);
    for (const SPlacedCell& p : placed) {
        if (!isRowInRange(p.row, rows))
            continue;
        const s32 h = heightOf.of(p.fractions.height);
        s32& entry = rowHeights[static_cast<u32>(p.row)];
        if (h > entry)
            entry = h;
    }
    for (u32 r = 0; r < rowHeights.size(); ++r)
        if (rowHeights[r] == INT_MIN)
            rowHeights[r] = 0;
    const s32 columns = placedColumns;
    if (columns == 0)
        return;
    fillGrid(true, true);
    columnWidths.setUsed(static_cast<u32>(columns));
    for (u32 c = 0; c < columnWidths.size(); ++c)
        columnWidths[c] = 0;

    ScaledShare widthOf(W);
    WidthFraction fractionOf(W);
    s64 x = R.x1, y = R.y1, h = 0;
    s32 currentRow = -1, position = 0;
    for (const SPlacedCell& p : placed) {
        WebDocumentNodeTableCell* cell = p.cell;
        if (!placedSpans)
            cell->setVisible(true);
        if (p.row != currentRow) {
            x = R.x1;
            if (isRowInRange(currentRow, rows))
                y += rowHeights[static_cast<u32>(currentRow)];
            position = 0;
            currentRow = p.row;
            if (isRowInRange(currentRow, rows))
                h = rowHeights[static_cast<u32>(currentRow)];
        }
        if (isRowInRange(currentRow, rows) && position < columns) {
            // The first row fixes each column's width; a width of 0 counts as unset.
            // A table too small for its border has no inner width to share out.
            f32 f = W > 0 ? fractionOf.of(columnWidths[static_cast<u32>(position)]) : p.fractions.width;
            if (kel::core::equals(f, 0.f, 1e-6f))
                f = p.fractions.width;
            const s32 w = widthOf.of(f);
            const s64 cx = x + P + S, cy = y + P + S;
            s64 cw = w - 2 * P - S, ch = h - 2 * P - S;
            if (position == columns - 1)
                cw = R.x2 - P - cx;
            if (currentRow == rows - 1)
                ch = R.y2 - P - cy;
            cell->setLayoutPosition(position2d<s32>(saturateLayout(cx), saturateLayout(cy)));
            cell->setLayoutSize(dimension2d<s32>(size(cw), size(ch)));
            if (!p.spans())
                layoutPlacedCell(cell, renderer, pass);
            x = saturateLayout(x + w);
            columnWidths[static_cast<u32>(position)] = w;
        }
        ++position;
    }
    if (placedSpans)
        stretchSpanningCells(renderer, pass);
}

void WebDocumentNodeTable::layoutPlacedCell(WebDocumentNodeTableCell* cell, WebRenderer* renderer, s32* pass)
{
    cell->layout(renderer, pass, this);
    cell->tableLayoutStamp = layoutStamp;
    ++cellsLaidOut;
}

void WebDocumentNodeTable::stretchSpanningCells(WebRenderer* renderer, s32* pass)
{
    for (s32 c = 0; c < gridColumns; ++c)
        for (s32 r = 0; r < gridRows; ++r) {
            WebDocumentNodeTableCell* cell = getGridEntry(r, c)->cell;
            if (!cell || !hasSpan(cell) || cell->tableLayoutStamp == layoutStamp)
                continue;
            rect<s32> area = cell->getLayoutRect();
            if (cell->getRowSpan() > 1) {
                const SRowColSpanEntry* last =
                    getGridEntry(saturateLayout(static_cast<s64>(r) + cell->getRowSpan() - 1), c);
                if (last && last->cell)
                    area.lowerRightCorner.y = last->cell->getLayoutRect().lowerRightCorner.y;
            }
            if (cell->getColSpan() > 1) {
                const SRowColSpanEntry* last =
                    getGridEntry(r, saturateLayout(static_cast<s64>(c) + cell->getColSpan() - 1));
                if (last && last->cell)
                    area.lowerRightCorner.x = last->cell->getLayoutRect().lowerRightCorner.x;
            }
            cell->setLayoutSize(dimension2d<s32>(size(static_cast<s64>(area.lowerRightCorner.x) - area.upperLeftCorner.x),
                                                 size(static_cast<s64>(area.lowerRightCorner.y) - area.upperLeftCorner.y)));
            layoutPlacedCell(cell, renderer, pass);
        }
}

void WebDocumentNodeTable::draw(WebRenderer* renderer)
{
    if (!renderer || !intersectsRect(renderer))
        return;
    drawBackgroundAndBorder(renderer);
    if (BorderWidth != 0) {
        const s64 P = bounded(cellPadding);
        for (WebHierarchicalElement* child : getChildren()) {
            WebDocumentNodeTableCell* cell = WebDocumentNodeTableCell::fromElement(child);
            if (!cell || !cell->isVisible())
                continue;
            const rect<s32> r = cell->getLayoutRect();
            rect<s32> line(saturateLayout(r.upperLeftCorner.x - P), saturateLayout(r.upperLeftCorner.y - P),
                           saturateLayout(r.lowerRightCorner.x + P), saturateLayout(r.lowerRightCorner.y + P));
            renderer->drawRectangleOutline(line, BorderColor, BorderWidth, false, false);
        }
    }
    drawChildren(renderer);
}

bool WebDocumentNodeTable::hitTestResizeBorder(s32 x, s32 y, s32* kind, bool* horizontal, bool* vertical,
                                               rect<s32>* limits, s32* index)
{
    if (!containsPoint(x, y))
        return false;
    const rect<s32> L = getLayoutRect();
    if (limits)
        *limits = L;
    const s64 S = bounded(cellSpacing);
    s64 g = L.upperLeftCorner.x;
    for (u32 i = 0; i + 1 < columnWidths.size(); ++i) {
        g += columnWidths[i];
        if (g - 2 < x && x < g + S + 2) {
            if (limits) {
                limits->upperLeftCorner.x = saturateLayout(g + S - columnWidths[i] + 10);
                limits->lowerRightCorner.x = saturateLayout(g + columnWidths[i + 1] - 10);
            }
            if (horizontal)
                *horizontal = true;
            if (vertical)
                *vertical = false;
            if (kind)
                *kind = 2;
            if (index)
                *index = static_cast<s32>(i);
            return true;
        }
    }
    s64 h = L.upperLeftCorner.y;
    for (u32 i = 0; i + 1 < rowHeights.size(); ++i) {
        h += rowHeights[i];
        if (h - 2 < y && y < h + S + 2) {
            if (limits) {
                limits->upperLeftCorner.y = saturateLayout(h + S - rowHeights[i] + 10);
                limits->lowerRightCorner.y = saturateLayout(h + rowHeights[i + 1] - 10);
            }
            if (horizontal)
                *horizontal = false;
            if (vertical)
                *vertical = true;
            if (kind)
                *kind = 1;
            if (index)
                *index = kRowBorderBase + static_cast<s32>(i);
            return true;
        }
    }
    return false;
}

bool WebDocumentNodeTable::dragResizeBorder(s32 x, s32 y, s32 index, UndoManager* undo)
{
    if (index < 0)
        return false;
    const bool rowBorder = index >= kRowBorderBase;
    const s64 b = rowBorder ? index - kRowBorderBase : index;
    const kel::core::dynarray<s32>& sizes = rowBorder ? rowHeights : columnWidths;
    const rect<s32> L = getLayoutRect();
    if ((rowBorder ? L.getHeight() : L.getWidth()) <= 0 || b + 1 >= sizes.size())
        return false;
    s64 start = rowBorder ? L.upperLeftCorner.y : L.upperLeftCorner.x;
    for (s64 i = 0; i < b; ++i)
        start += sizes[static_cast<u32>(i)];
    const s64 combined = static_cast<s64>(sizes[static_cast<u32>(b)]) + sizes[static_cast<u32>(b + 1)];
    if (combined <= 0)
        return false;
    const s64 a = std::min(std::max<s64>((rowBorder ? y : x) - start, 0), combined);

    // The two neighbours share what they had together, in the dragged proportion,
    // so the fractions still sum as before and no other row or column moves.
    std::vector<f32> fractions;
    if (rowBorder)
        collectRowFractions(static_cast<s32>(sizes.size()), fractions);
    else
        collectColumnFractions(fractions);
    if (b + 1 >= static_cast<s64>(fractions.size()))
        return false;
    const f32 share = fractions[static_cast<size_t>(b)] + fractions[static_cast<size_t>(b + 1)];
    const f32 first = share * static_cast<f32>(a) / static_cast<f32>(combined);
    const f32 second = share - first;

    forEachTableCell(this, [&](WebDocumentNodeTableCell* cell, s32 column) {
        const s64 at = rowBorder ? cell->getRowNumber() : column;
        if (at == b)
            rowBorder ? cell->setSizePercentY(undo, first) : cell->setSizePercentX(undo, first);
        else if (at == b + 1)
            rowBorder ? cell->setSizePercentY(undo, second) : cell->setSizePercentX(undo, second);
        return true;
    });
    if (rowBorder)
        normalizeRowFractions(undo);
    else
        normalizeColumnFractions(undo);
    return true;
}
