#pragma once
// A table's cells by row and column, and its borders where the table's own
// hit test finds them: for the tests of tables, of the commands on them and
// of the canvas gestures over them.
#include <vector>

#include "core/position2d.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"

namespace tabletest {

// Every cell of the table in child order.
inline std::vector<WebDocumentNodeTableCell*> cellsOf(WebDocumentNodeTable* table)
{
    std::vector<WebDocumentNodeTableCell*> out;
    for (WebHierarchicalElement* child : table->getChildren())
        if (child->isType(ETI_TABLE_CELL))
            out.push_back(static_cast<WebDocumentNodeTableCell*>(child));
    return out;
}

// The cell at that position of that row, or null.
inline WebDocumentNodeTableCell* cellAt(WebDocumentNodeTable* table, kel::s32 row, kel::s32 column)
{
    kel::s32 position = 0;
    for (WebDocumentNodeTableCell* cell : cellsOf(table))
        if (cell->getRowNumber() == row && position++ == column)
            return cell;
    return nullptr;
}

// The kinds of border the table's hit test reports.
constexpr kel::s32 kRowBorder = 1;
constexpr kel::s32 kColumnBorder = 2;

// The first of steps points from `from` on, each step further, where the
// table's hit test finds a border of that kind; (-1, -1) when none is found.
// The laid-out table decides where its borders are, so tests search for them.
inline kel::core::position2d<kel::s32> findBorder(WebDocumentNode* table, kel::core::position2d<kel::s32> from,
                                                  kel::core::position2d<kel::s32> step, kel::s32 kind, int steps)
{
    for (int i = 0; i < steps; ++i, from += step) {
        kel::s32 found = 0;
        if (table->hitTestResizeBorder(from.x, from.y, &found, nullptr, nullptr, nullptr, nullptr) && found == kind)
            return from;
    }
    return kel::core::position2d<kel::s32>(-1, -1);
}

} // namespace tabletest
