#pragma once
// Tables for the node tests: a table on the fixture's page, a run of text in a
// cell, and everything a command may change in it (the cells by row and column
// are TableCells.h's).
#include <string>
#include <vector>
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "nodes/WebTextSpan.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TableCells.h"

namespace tabletest {

inline void addText(WebDocumentTextNode* node, const wchar_t* text)
{
    WebTextSpan* span = new WebTextSpan(node, nullptr);
    span->setText(text);
    span->drop();
}

inline kel::core::rect<kel::s32> rectOf(kel::s32 x1, kel::s32 y1, kel::s32 x2, kel::s32 y2)
{
    return kel::core::rect<kel::s32>(x1, y1, x2, y2);
}

// Everything a command may change, to compare before and after undo.
struct CellState {
    WebHierarchicalElement* cell;
    kel::s32 id, row, colSpan, rowSpan;
    kel::f32 x, y;
    std::wstring text;
    bool operator==(const CellState& o) const
    {
        return cell == o.cell && id == o.id && row == o.row && colSpan == o.colSpan && rowSpan == o.rowSpan &&
               x == o.x && y == o.y && text == o.text;
    }
};

struct TableState {
    std::vector<CellState> cells;
    kel::s32 width, height;
    bool operator==(const TableState& o) const { return cells == o.cells && width == o.width && height == o.height; }
};

// The runs' text as stored, whether or not the cell was laid out since.
inline std::wstring storedText(WebDocumentNodeTableCell* cell)
{
    std::wstring text;
    for (WebHierarchicalElement* child : cell->getChildren())
        if (child->isType(ETI_TEXT_SPAN))
            text += static_cast<WebTextSpan*>(child)->getText().c_str();
    return text;
}

inline TableState stateOf(WebDocumentNodeTable* table)
{
    TableState state{{}, table->getSize().width, table->getSize().height};
    for (WebDocumentNodeTableCell* cell : cellsOf(table))
        state.cells.push_back({cell, cell->getId(), cell->getRowNumber(), cell->getColSpan(), cell->getRowSpan(),
                               cell->getSizePercent().width, cell->getSizePercent().height,
                               storedText(cell)});
    return state;
}

// A table at (0, 0) on the page; the page holds it.
class TableFixture : public PageFixture {
protected:
    // columns x rows cells from createCells, laid out with the page.
    WebDocumentNodeTable* makeTable(kel::s32 columns = 3, kel::s32 rows = 2, bool laidOut = true)
    {
        WebDocumentNodeTable* table = new WebDocumentNodeTable(page, nullptr);
        table->createCells(columns, rows);
        table->drop();
        renderer.setTextMetrics(6, 12);
        if (laidOut)
            layoutPage();
        return table;
    }
    // Runs a command on the table and checks it keeps the undo contract: one step
    // that undo reverses exactly and redo makes again.
    template <typename F>
    void runUndoable(WebDocumentNodeTable* table, F&& command)
    {
        EXPECT_TRUE(keepsUndoContract(undo, [table] { return stateOf(table); }, command));
    }
};

} // namespace tabletest
