#pragma once
// Tables for the node tests: a table on the fixture's page, its cells by row and
// column, and a run of text in a cell.
#include <vector>
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "nodes/WebTextSpan.h"
#include "tests/support/PageFixture.h"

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
    // The single undo step a command makes, with the command run inside it.
    template <typename F>
    void inOneStep(F&& command)
    {
        const kel::u32 before = undo->getUndoStepCount();
        {
            UndoScope scope;
            command(scope.getUndoManager());
        }
        EXPECT_EQ(undo->getUndoStepCount(), before + 1);
    }
};

} // namespace tabletest
