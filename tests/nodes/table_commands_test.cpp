// The table's structure commands on real tables laid out as on a page: rows and
// columns inserted and deleted, cells split and merged, each one undo step that
// undo reverses exactly, and arguments from elsewhere refused.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include "table_test_support.h"

using namespace tabletest;
using kel::f32;
using kel::s32;

namespace {

class TableCommands : public TableFixture {};

std::vector<s32> rowsOf(WebDocumentNodeTable* table)
{
    std::vector<s32> rows;
    for (WebDocumentNodeTableCell* cell : cellsOf(table))
        rows.push_back(cell->getRowNumber());
    return rows;
}

TEST_F(TableCommands, InsertRowAboveTheFirstRow)
{
    WebDocumentNodeTable* table = makeTable();
    const std::vector<WebDocumentNodeTableCell*> old = cellsOf(table);
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->insertRowAbove(old[0], m)); });
    const std::vector<WebDocumentNodeTableCell*> now = cellsOf(table);
    ASSERT_EQ(now.size(), 9u);
    EXPECT_EQ(rowsOf(table), (std::vector<s32>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(now[3], old[0]);
    EXPECT_EQ(table->getSize().height, 89);
    std::set<s32> ids;
    for (WebHierarchicalElement* element : cellsOf(table)) {
        EXPECT_NEAR(static_cast<WebDocumentNodeTableCell*>(element)->getSizePercent().height, 1.f / 3, 1e-6f);
        ids.insert(element->getId());
    }
    ids.insert(table->getId());
    // Every new cell has an id of its own.
    EXPECT_EQ(ids.size(), 10u);
}

TEST_F(TableCommands, InsertRowBelowTheLastRowAppendsAndGrowsByTwenty)
{
    WebDocumentNodeTable* table = makeTable();
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->insertRowBelow(cellAt(table, 1, 1), m)); });
    EXPECT_EQ(rowsOf(table), (std::vector<s32>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(table->getSize().height, 80);
}

TEST_F(TableCommands, InsertedRowsKeepUnequalColumnsAndStartWithoutSpans)
{
    WebDocumentNodeTable* table = makeTable(3, 2, false);
    const f32 widths[] = {0.5f, 0.25f, 0.25f};
    for (WebDocumentNodeTableCell* cell : cellsOf(table))
        cell->setSizePercent({widths[table->getColumnIndex(cell)], 0.5f});
    cellAt(table, 0, 0)->setColSpan(2, nullptr);
    layoutPage();
    const std::vector<s32> columnsBefore(table->getColumnWidths().pointer(),
                                         table->getColumnWidths().pointer() + table->getColumnWidths().size());
    runUndoable(table, [&](UndoManager* m) { table->insertRowAbove(cellAt(table, 0, 0), m); });
    for (s32 c = 0; c < 3; ++c) {
        EXPECT_EQ(cellAt(table, 0, c)->getSizePercent().width, widths[c]);
        EXPECT_EQ(cellAt(table, 0, c)->getColSpan(), 1);
    }
    EXPECT_EQ(cellAt(table, 1, 0)->getColSpan(), 2);
    layoutPage();
    for (kel::u32 c = 0; c < 3; ++c)
        EXPECT_EQ(table->getColumnWidths()[c], columnsBefore[c]);
}

TEST_F(TableCommands, InsertColumnRightOfTheSecondColumn)
{
    WebDocumentNodeTable* table = makeTable();
    const std::vector<WebDocumentNodeTableCell*> old = cellsOf(table);
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->insertColumnRight(old[1], m)); });
    const std::vector<WebDocumentNodeTableCell*> now = cellsOf(table);
    ASSERT_EQ(now.size(), 8u);
    EXPECT_EQ(now[1], old[1]);
    EXPECT_EQ(now[3], old[2]);
    EXPECT_EQ(now[5], old[4]);
    EXPECT_EQ(rowsOf(table), (std::vector<s32>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(table->getSize().width, 399);
    for (WebDocumentNodeTableCell* cell : now)
        EXPECT_NEAR(cell->getSizePercent().width, 0.25f, 1e-6f);
    EXPECT_NE(now[2]->getId(), old[1]->getId());
    EXPECT_NE(now[6]->getId(), now[2]->getId());
}

TEST_F(TableCommands, ATableNeverLaidOutGetsNoNewRowCellsButStillGrows)
{
    WebDocumentNodeTable* table = makeTable(2, 2, false);
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->insertRowAbove(nullptr, m)); });
    EXPECT_EQ(rowsOf(table), (std::vector<s32>{1, 1, 2, 2}));
    EXPECT_EQ(table->getSize().height, 80);
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->insertColumnLeft(nullptr, m)); });
    EXPECT_EQ(table->getSize().width, 220);
    EXPECT_EQ(cellsOf(table).size(), 6u);
}

TEST_F(TableCommands, DeleteColumnUnderASpanNarrowsItOnce)
{
    WebDocumentNodeTable* table = makeTable(3, 2);
    WebDocumentNodeTableCell* spanning = cellAt(table, 0, 0);
    spanning->setColSpan(3, nullptr);
    spanning->setRowSpan(2, nullptr);
    WebDocumentNodeTableCell* gone = cellAt(table, 0, 1);
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->deleteColumn(gone, m)); });
    EXPECT_EQ(spanning->getColSpan(), 2);
    EXPECT_EQ(spanning->getRowSpan(), 2);
    EXPECT_EQ(cellsOf(table).size(), 4u);
    for (WebDocumentNodeTableCell* cell : cellsOf(table))
        EXPECT_NEAR(cell->getSizePercent().width, 0.5f, 1e-6f);
    EXPECT_EQ(table->getSize().width, 300);

    WebDocumentNodeTable* two = makeTable(2, 1);
    cellAt(two, 0, 0)->setColSpan(2, nullptr);
    runUndoable(two, [&](UndoManager* m) { two->deleteColumn(cellAt(two, 0, 1), m); });
    EXPECT_EQ(cellAt(two, 0, 0)->getColSpan(), 1);
    EXPECT_EQ(cellsOf(two).size(), 1u);
}

TEST_F(TableCommands, DeleteRowUnderASpanShortensItOnceAndRenumbers)
{
    WebDocumentNodeTable* table = makeTable(2, 3);
    WebDocumentNodeTableCell* spanning = cellAt(table, 0, 0);
    spanning->setColSpan(2, nullptr);
    spanning->setRowSpan(3, nullptr);
    const f32 fraction = cellAt(table, 2, 0)->getSizePercent().height;
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->deleteRow(cellAt(table, 1, 1), m)); });
    EXPECT_EQ(spanning->getRowSpan(), 2);
    EXPECT_EQ(rowsOf(table), (std::vector<s32>{0, 0, 1, 1}));
    EXPECT_EQ(cellAt(table, 1, 0)->getSizePercent().height, fraction);
    EXPECT_EQ(table->getSize().height, 90);

    WebDocumentNodeTable* one = makeTable(3, 1);
    runUndoable(one, [&](UndoManager* m) { EXPECT_TRUE(one->deleteRow(nullptr, m)); });
    EXPECT_TRUE(cellsOf(one).empty());
    EXPECT_EQ(one->getRowCount(), 0);
}

TEST_F(TableCommands, SplitIntoColumnsWidensTheOtherRows)
{
    WebDocumentNodeTable* table = makeTable(2, 2);
    WebDocumentNodeTableCell* split = cellAt(table, 0, 0);
    WebDocumentNodeTableCell* below = cellAt(table, 1, 0);
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->splitCellIntoColumns(split, m)); });
    EXPECT_EQ(table->getColumnCount(), 3);
    EXPECT_EQ(split->getColSpan(), 1);
    EXPECT_EQ(below->getColSpan(), 2);
    layoutPage();
    EXPECT_FALSE(cellAt(table, 1, 1)->isVisible());
    EXPECT_TRUE(cellAt(table, 0, 1)->isVisible());

    // A spanning cell gives up one column and nothing is inserted.
    WebDocumentNodeTable* wide = makeTable(3, 1);
    cellAt(wide, 0, 0)->setColSpan(3, nullptr);
    runUndoable(wide, [&](UndoManager* m) { EXPECT_TRUE(wide->splitCellIntoColumns(cellAt(wide, 0, 0), m)); });
    EXPECT_EQ(cellAt(wide, 0, 0)->getColSpan(), 2);
    EXPECT_EQ(cellsOf(wide).size(), 3u);
}

TEST_F(TableCommands, SplitIntoRowsHeightensTheOtherColumns)
{
    WebDocumentNodeTable* table = makeTable(2, 2);
    WebDocumentNodeTableCell* split = cellAt(table, 0, 1);
    WebDocumentNodeTableCell* beside = cellAt(table, 0, 0);
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->splitCellIntoRows(split, m)); });
    EXPECT_EQ(table->getRowCount(), 3);
    EXPECT_EQ(beside->getRowSpan(), 2);
    EXPECT_EQ(split->getRowSpan(), 1);
    layoutPage();
    EXPECT_FALSE(cellAt(table, 1, 0)->isVisible());
    EXPECT_TRUE(cellAt(table, 1, 1)->isVisible());

    cellAt(table, 0, 0)->setRowSpan(1, nullptr);
    split->setRowSpan(3, nullptr);
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->splitCellIntoRows(split, m)); });
    EXPECT_EQ(split->getRowSpan(), 2);
}

TEST_F(TableCommands, MergeFourCellsKeepsTheTopLeftText)
{
    WebDocumentNodeTable* table = makeTable(2, 2);
    const std::vector<WebDocumentNodeTableCell*> cells = cellsOf(table);
    const wchar_t* texts[] = {L"a", L"b", L"c", L"d"};
    for (size_t i = 0; i < cells.size(); ++i)
        addText(cells[i], texts[i]);
    layoutPage();
    WebDocumentNodeTableCell* merged = nullptr;
    runUndoable(table, [&](UndoManager* m) {
        merged = table->mergeCells({cells[3], cells[1], cells[2], cells[0]}, m);
    });
    ASSERT_EQ(merged, cells[0]);
    EXPECT_EQ(merged->getColSpan(), 2);
    EXPECT_EQ(merged->getRowSpan(), 2);
    EXPECT_EQ(storedText(merged), L"a");
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(storedText(cells[i]), L"");
    layoutPage();
    for (size_t i = 1; i < 4; ++i)
        EXPECT_FALSE(cells[i]->isVisible());
}

TEST_F(TableCommands, MergeRefusesACoveredCornerAndCellsFromElsewhere)
{
    WebDocumentNodeTable* table = makeTable(3, 2);
    cellAt(table, 0, 0)->setColSpan(2, nullptr);
    WebDocumentNodeTable* other = makeTable(2, 2);
    other->setPosition(0, 200);
    WebDocumentNodeTableCell* outOfRange = table->addCell(-4, {0.3f, 0.3f});
    const struct {
        const char* name;
        std::vector<WebDocumentNodeTableCell*> cells;
    } cases[] = {
        {"empty", {}},
        {"covered corner", {cellAt(table, 0, 1), cellAt(table, 1, 2)}},
        {"another table", {cellAt(other, 0, 0), cellAt(other, 1, 1)}},
        {"no slot", {outOfRange}},
    };
    for (const auto& c : cases) {
        const TableState before = stateOf(table);
        UndoScope scope;
        EXPECT_EQ(table->mergeCells(c.cells, scope.getUndoManager()), nullptr) << c.name;
        EXPECT_TRUE(stateOf(table) == before) << c.name;
    }
}

TEST_F(TableCommands, ForeignAndOutOfRangeCellsChangeNothing)
{
    WebDocumentNodeTable* table = makeTable(2, 2);
    WebDocumentNodeTable* other = makeTable(2, 2);
    WebDocumentNodeTableCell* foreign = cellAt(other, 0, 0);
    WebDocumentNodeTableCell* negative = table->addCell(-1, {0.5f, 0.5f});
    const TableState before = stateOf(table);
    {
        UndoScope scope;
        UndoManager* m = scope.getUndoManager();
        for (WebDocumentNodeTableCell* cell : {foreign, negative}) {
            EXPECT_FALSE(table->insertRowAbove(cell, m));
            EXPECT_FALSE(table->insertRowBelow(cell, m));
            EXPECT_FALSE(table->deleteRow(cell, m));
        }
        EXPECT_FALSE(table->insertColumnLeft(foreign, m));
        EXPECT_FALSE(table->insertColumnRight(foreign, m));
        EXPECT_FALSE(table->deleteColumn(foreign, m));
        EXPECT_FALSE(table->splitCellIntoColumns(foreign, m));
        EXPECT_FALSE(table->splitCellIntoRows(nullptr, m));
        EXPECT_FALSE(table->splitCellIntoColumns(nullptr, m));
    }
    EXPECT_TRUE(stateOf(table) == before);
    EXPECT_EQ(undo->getUndoStepCount(), 0u);

    WebDocumentNodeTable* empty = new WebDocumentNodeTable(page, nullptr);
    EXPECT_FALSE(empty->insertRowAbove(nullptr, nullptr));
    EXPECT_FALSE(empty->insertColumnRight(nullptr, nullptr));
    EXPECT_FALSE(empty->deleteColumn(nullptr, nullptr));
    EXPECT_FALSE(empty->deleteRow(nullptr, nullptr));
    empty->drop();
}

TEST_F(TableCommands, EveryCommandOnExtremeValuesFromAFileStaysDefined)
{
    // Run under the sanitizers this catches any overflow of rows or spans.
    WebDocumentNodeTable* table = makeTable(2, 2, false);
    cellAt(table, 0, 0)->setColSpan(INT_MAX, nullptr);
    cellAt(table, 1, 1)->setRowSpan(INT_MAX, nullptr);
    table->addCell(INT_MAX, {1e30f, -1e30f});
    table->addCell(INT_MIN, {0.f, 0.f});
    layoutPage();
    UndoScope scope;
    UndoManager* m = scope.getUndoManager();
    for (WebDocumentNodeTableCell* cell : cellsOf(table)) {
        table->splitCellIntoColumns(cell, m);
        table->splitCellIntoRows(cell, m);
        table->insertRowAbove(cell, m);
        table->insertColumnRight(cell, m);
        layoutPage();
    }
    table->mergeCells(cellsOf(table), m);
    for (WebDocumentNodeTableCell* cell : cellsOf(table)) {
        table->deleteColumn(cell, m);
        table->deleteRow(cell, m);
    }
    layoutPage();
    page->draw(&renderer);
    SUCCEED();
}

} // namespace
