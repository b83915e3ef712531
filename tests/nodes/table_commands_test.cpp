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

// Lays tables out on the fixture's page, runs structure commands on them with an undo manager, and
// reads back cells, row numbers, spans and sizes. Cell pointers taken before a command are
// compared with the list after it, which shows that old cells are moved and not built anew.
// Visibility and column widths are read only after a layout, so the page is laid out again between
// a command and those checks. For refused calls a snapshot of the table before and after must be
// equal.
class TableCommands : public TableFixture {};

// Keeps the order of cellsOf, so comparing this list checks the number of cells and their order
// along with the row numbers.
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
    // Kept so that the cells can be recognised after the command has moved them.
    const std::vector<WebDocumentNodeTableCell*> old = cellsOf(table);
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->insertRowAbove(old[0], m)); });
    const std::vector<WebDocumentNodeTableCell*> now = cellsOf(table);
    ASSERT_EQ(now.size(), 9u);
    EXPECT_EQ(rowsOf(table), (std::vector<s32>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    // Three new cells now stand in front, so the old first cell is the fourth.
    EXPECT_EQ(now[3], old[0]);
    EXPECT_EQ(table->getSize().height, 89);
    std::set<s32> ids;
    for (WebHierarchicalElement* element : cellsOf(table)) {
        // The new row takes its share from the others, so all three end at a third of the height.
        EXPECT_NEAR(static_cast<WebDocumentNodeTableCell*>(element)->getSizePercent().height, 1.f / 3, 1e-6f);
        ids.insert(element->getId());
    }
    // Nine cells and the table make ten ids; a new cell that kept the id of the one it was
    // modelled on would lower the count.
    ids.insert(table->getId());
    // Every new cell has an id of its own.
    EXPECT_EQ(ids.size(), 10u);
}

TEST_F(TableCommands, InsertRowBelowTheLastRowAppendsAndGrowsByTwenty)
{
    WebDocumentNodeTable* table = makeTable();
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->insertRowBelow(cellAt(table, 1, 1), m)); });
    // There is no row further down to renumber, so the new cells simply follow with number 2.
    EXPECT_EQ(rowsOf(table), (std::vector<s32>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(table->getSize().height, 80);
}

TEST_F(TableCommands, InsertedRowsKeepUnequalColumnsAndStartWithoutSpans)
{
    // The false keeps the table from being laid out yet, so the unequal widths and the span are in
    // place when layoutPage first runs.
    WebDocumentNodeTable* table = makeTable(3, 2, false);
    const f32 widths[] = {0.5f, 0.25f, 0.25f};
    for (WebDocumentNodeTableCell* cell : cellsOf(table))
        cell->setSizePercent({widths[table->getColumnIndex(cell)], 0.5f});
    cellAt(table, 0, 0)->setColSpan(2, nullptr);
    layoutPage();
    // Copied out, because the table's own list is read again after the next layout for the
    // comparison.
    const std::vector<s32> columnsBefore(table->getColumnWidths().pointer(),
                                         table->getColumnWidths().pointer() + table->getColumnWidths().size());
    runUndoable(table, [&](UndoManager* m) { table->insertRowAbove(cellAt(table, 0, 0), m); });
    // A new cell takes the exact width of its column but not the span: the first one starts at 1
    // although the cell it was inserted above spans 2.
    for (s32 c = 0; c < 3; ++c) {
        EXPECT_EQ(cellAt(table, 0, c)->getSizePercent().width, widths[c]);
        EXPECT_EQ(cellAt(table, 0, c)->getColSpan(), 1);
    }
    // The spanning cell has moved down to row 1 and kept its span.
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
    // The list runs row by row. The new cells stand at 2 and 6, so old[2] moves from 2 to 3, and
    // old[4], in the second row, from 4 to 5.
    EXPECT_EQ(now[1], old[1]);
    EXPECT_EQ(now[3], old[2]);
    EXPECT_EQ(now[5], old[4]);
    EXPECT_EQ(rowsOf(table), (std::vector<s32>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(table->getSize().width, 399);
    // Three equal columns have become four, and the widths of old and new cells alike are set to a
    // quarter.
    for (WebDocumentNodeTableCell* cell : now)
        EXPECT_NEAR(cell->getSizePercent().width, 0.25f, 1e-6f);
    // The new cells must differ in id from the cell they stand beside and from each other.
    EXPECT_NE(now[2]->getId(), old[1]->getId());
    EXPECT_NE(now[6]->getId(), now[2]->getId());
}

TEST_F(TableCommands, ATableNeverLaidOutGetsNoNewRowCellsButStillGrows)
{
    WebDocumentNodeTable* table = makeTable(2, 2, false);
    // With no cell given, the row goes in at the top: the old rows 0 and 1 become 1 and 2, and row
    // 0 stays without cells.
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->insertRowAbove(nullptr, m)); });
    EXPECT_EQ(rowsOf(table), (std::vector<s32>{1, 1, 2, 2}));
    EXPECT_EQ(table->getSize().height, 80);
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->insertColumnLeft(nullptr, m)); });
    EXPECT_EQ(table->getSize().width, 220);
    // Unlike the row, the column does get its cells: one for each of the two rows, so 4 become 6.
    EXPECT_EQ(cellsOf(table).size(), 6u);
}

TEST_F(TableCommands, DeleteColumnUnderASpanNarrowsItOnce)
{
    WebDocumentNodeTable* table = makeTable(3, 2);
    WebDocumentNodeTableCell* spanning = cellAt(table, 0, 0);
    // The span covers all three columns and both rows, so the deleted column crosses it twice,
    // once in each row. It must still shrink by one only, from 3 to 2.
    spanning->setColSpan(3, nullptr);
    spanning->setRowSpan(2, nullptr);
    WebDocumentNodeTableCell* gone = cellAt(table, 0, 1);
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->deleteColumn(gone, m)); });
    EXPECT_EQ(spanning->getColSpan(), 2);
    EXPECT_EQ(spanning->getRowSpan(), 2);
    // One cell goes from each of the two rows, 6 - 2 = 4, and the two columns left share the width
    // equally.
    EXPECT_EQ(cellsOf(table).size(), 4u);
    for (WebDocumentNodeTableCell* cell : cellsOf(table))
        EXPECT_NEAR(cell->getSizePercent().width, 0.5f, 1e-6f);
    EXPECT_EQ(table->getSize().width, 300);

    // Here the deleted column is the last one under the span, which falls back to 1.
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
    // The same check the other way round: the middle row meets the span in both columns, yet the
    // span may only go from 3 to 2.
    spanning->setRowSpan(3, nullptr);
    const f32 fraction = cellAt(table, 2, 0)->getSizePercent().height;
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->deleteRow(cellAt(table, 1, 1), m)); });
    EXPECT_EQ(spanning->getRowSpan(), 2);
    EXPECT_EQ(rowsOf(table), (std::vector<s32>{0, 0, 1, 1}));
    // This cell was in row 2 and has been renumbered to 1. Its height fraction is compared
    // exactly, since deleting a row leaves the fractions of the others alone, while deleting a
    // column shares the widths out again.
    EXPECT_EQ(cellAt(table, 1, 0)->getSizePercent().height, fraction);
    EXPECT_EQ(table->getSize().height, 90);

    WebDocumentNodeTable* one = makeTable(3, 1);
    // With no cell given, the only row goes. The table itself stays, with no cells and no rows.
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
    // The split puts a whole new column into the table. The cell below takes a span of 2, so it
    // still reaches under both halves.
    EXPECT_EQ(table->getColumnCount(), 3);
    EXPECT_EQ(split->getColSpan(), 1);
    EXPECT_EQ(below->getColSpan(), 2);
    layoutPage();
    // The new cell in the second row lies under that span and must be hidden; the new one in the
    // first row is the other half of the split and must show.
    EXPECT_FALSE(cellAt(table, 1, 1)->isVisible());
    EXPECT_TRUE(cellAt(table, 0, 1)->isVisible());

    // A spanning cell gives up one column and nothing is inserted.
    WebDocumentNodeTable* wide = makeTable(3, 1);
    // The span already covers the columns a split needs, so 3 becomes 2 and the row keeps its
    // three cells.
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
    // As with columns, a full row is added: the neighbour spans both halves and hides the new cell
    // beside the lower one.
    EXPECT_EQ(table->getRowCount(), 3);
    EXPECT_EQ(beside->getRowSpan(), 2);
    EXPECT_EQ(split->getRowSpan(), 1);
    layoutPage();
    EXPECT_FALSE(cellAt(table, 1, 0)->isVisible());
    EXPECT_TRUE(cellAt(table, 1, 1)->isVisible());

    // The neighbour's span is taken back first, so that only the split cell spans rows. It then
    // covers all three and gives up one.
    cellAt(table, 0, 0)->setRowSpan(1, nullptr);
    split->setRowSpan(3, nullptr);
    runUndoable(table, [&](UndoManager* m) { EXPECT_TRUE(table->splitCellIntoRows(split, m)); });
    EXPECT_EQ(split->getRowSpan(), 2);
}

// The merged cell keeps the text of every merged cell, row by row and left to
// right, each non-empty one on a line of its own; the cells it hides keep none.
TEST_F(TableCommands, MergeKeepsEveryCellsTextInReadingOrder)
{
    // Cells are picked out of order on purpose; the first case starts with the bottom right one,
    // and the text must still follow their places in the table. In the second case the empty first
    // cell must not leave a line break in front of "mid".
    const struct {
        const char* name;
        s32 columns, rows;
        std::vector<const wchar_t*> texts;       // row by row
        std::vector<std::pair<s32, s32>> merged; // row, column
        std::wstring expected;
    } cases[] = {
        {"four cells", 2, 2, {L"a", L"b", L"c", L"d"}, {{1, 1}, {0, 1}, {1, 0}, {0, 0}}, L"a\nb\nc\nd"},
        {"empty first cell", 2, 3, {L"", L"x", L"mid", L"y", L"z", L"w"}, {{0, 0}, {1, 0}}, L"mid"},
        {"empty cells between", 2, 2, {L"a", L"", L"", L"d"}, {{0, 0}, {1, 1}}, L"a\nd"},
        {"lines kept", 1, 2, {L"one\ntwo", L"three"}, {{0, 0}, {1, 0}}, L"one\ntwo\nthree"},
        {"all empty", 2, 1, {L"", L""}, {{0, 0}, {0, 1}}, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebDocumentNodeTable* table = makeTable(c.columns, c.rows);
        const std::vector<WebDocumentNodeTableCell*> cells = cellsOf(table);
        // An empty entry adds no text node at all, so such a cell is really without content.
        for (size_t i = 0; i < cells.size(); ++i)
            if (*c.texts[i])
                addText(cells[i], c.texts[i]);
        layoutPage();
        std::vector<WebDocumentNodeTableCell*> chosen;
        for (const auto& slot : c.merged)
            chosen.push_back(cellAt(table, slot.first, slot.second));
        WebDocumentNodeTableCell* merged = nullptr;
        runUndoable(table, [&](UndoManager* m) { merged = table->mergeCells(chosen, m); });
        // Each case includes row 0, column 0, so the cell that takes the text must be the table's
        // first, wherever it stands in the chosen list.
        ASSERT_EQ(merged, cells[0]);
        EXPECT_EQ(storedText(merged), c.expected);
        layoutPage();
        // The same text is read a second time through the cell itself, now after a layout.
        EXPECT_EQ(std::wstring(merged->getText().c_str()), c.expected);
        for (WebDocumentNodeTableCell* cell : chosen)
            if (cell != merged) {
                // A hidden cell that kept its text would hold it a second time, next to the copy
                // in the merged cell.
                EXPECT_EQ(storedText(cell), L"");
                EXPECT_FALSE(cell->isVisible());
            }
        // Takes this case's table off the page before the next case builds its own.
        table->removeFromParent(nullptr);
    }
}

// What the merged cells' text looked like comes along: the runs' fonts and an
// inline node in the text.
TEST_F(TableCommands, MergedTextKeepsItsFormattingAndInlineNodes)
{
    WebDocumentNodeTable* table = makeTable(2, 1);
    WebDocumentNodeTableCell* left = cellAt(table, 0, 0);
    WebDocumentNodeTableCell* right = cellAt(table, 0, 1);
    addText(left, L"plain");
    WebTextSpan* bold = new WebTextSpan(right, nullptr);
    SFontStyle font;
    font.setBold(true);
    bold->setFont(font, nullptr);
    bold->setText(L"bold");
    // Gives up only the reference held here. The cell still holds the span, which is why the test
    // can go on using it.
    bold->drop();
    WebDocumentNode* inlineNode = new WebDocumentNode(right, nullptr);
    inlineNode->setPositionType(WebDocumentNode::POSITION_FLOW);
    inlineNode->drop();
    layoutPage();
    runUndoable(table, [&](UndoManager* m) { EXPECT_EQ(table->mergeCells({left, right}, m), left); });
    layoutPage();
    EXPECT_EQ(storedText(left), L"plain\nbold");
    // 5 for "plain", 1 for the line break, 4 for "bold" and 1 for the inline node make 11.
    EXPECT_EQ(left->getTextLength(), 11);
    // The very same nodes must have changed parent; copies would leave these pointers behind in
    // the right cell.
    EXPECT_EQ(bold->getParent(), left);
    EXPECT_TRUE(bold->getFont(false).isBold());
    EXPECT_EQ(inlineNode->getParent(), left);
    // It followed the bold text in its old cell, so it must also come last in the merged one.
    EXPECT_EQ(left->getChildIndex(inlineNode), static_cast<s32>(left->getChildren().size()) - 1);
}

TEST_F(TableCommands, MergeRefusesACoveredCornerAndCellsFromElsewhere)
{
    WebDocumentNodeTable* table = makeTable(3, 2);
    // This span covers row 0, column 1, which is the top left corner of the "covered corner" case
    // below.
    cellAt(table, 0, 0)->setColSpan(2, nullptr);
    WebDocumentNodeTable* other = makeTable(2, 2);
    other->setPosition(0, 200);
    // With row -4 this cell belongs to the table but has no place in its grid.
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
        // Taken anew for each case, so a failure points to the case that changed the table.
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
    // Added before the snapshot, so the snapshot already includes it and a later difference can
    // only come from the commands.
    WebDocumentNodeTableCell* negative = table->addCell(-1, {0.5f, 0.5f});
    const TableState before = stateOf(table);
    {
        // The scope has to close before the steps are counted below. Refused commands must leave
        // it without anything to record, so the count stays 0.
        UndoScope scope;
        UndoManager* m = scope.getUndoManager();
        for (WebDocumentNodeTableCell* cell : {foreign, negative}) {
            EXPECT_FALSE(table->insertRowAbove(cell, m));
            EXPECT_FALSE(table->insertRowBelow(cell, m));
            EXPECT_FALSE(table->deleteRow(cell, m));
        }
        // The cell with row -1 is tried with the row commands only; the column commands are given
        // just the foreign cell.
        EXPECT_FALSE(table->insertColumnLeft(foreign, m));
        EXPECT_FALSE(table->insertColumnRight(foreign, m));
        EXPECT_FALSE(table->deleteColumn(foreign, m));
        EXPECT_FALSE(table->splitCellIntoColumns(foreign, m));
        EXPECT_FALSE(table->splitCellIntoRows(nullptr, m));
        EXPECT_FALSE(table->splitCellIntoColumns(nullptr, m));
    }
    EXPECT_TRUE(stateOf(table) == before);
    EXPECT_EQ(undo->getUndoStepCount(), 0u);

    // Without cells there is no row or column to work from, so even a call that names no cell is
    // refused.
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
    // Both spans reach far past the 2 by 2 grid, so the sum of a position and its span would not
    // fit into an int.
    cellAt(table, 0, 0)->setColSpan(INT_MAX, nullptr);
    cellAt(table, 1, 1)->setRowSpan(INT_MAX, nullptr);
    // Adds the largest and smallest row numbers and a huge and a negative size, all before the
    // first layout.
    table->addCell(INT_MAX, {1e30f, -1e30f});
    table->addCell(INT_MIN, {0.f, 0.f});
    layoutPage();
    UndoScope scope;
    UndoManager* m = scope.getUndoManager();
    // The list is taken once before the loop, so cells added by the commands are not visited and
    // the loop ends.
    for (WebDocumentNodeTableCell* cell : cellsOf(table)) {
        table->splitCellIntoColumns(cell, m);
        table->splitCellIntoRows(cell, m);
        table->insertRowAbove(cell, m);
        table->insertColumnRight(cell, m);
        layoutPage();
    }
    table->mergeCells(cellsOf(table), m);
    // Again a list taken beforehand: later turns may pass a cell whose row or column an earlier
    // turn has already deleted.
    for (WebDocumentNodeTableCell* cell : cellsOf(table)) {
        table->deleteColumn(cell, m);
        table->deleteRow(cell, m);
    }
    layoutPage();
    // Drawing is included so that painting also has to cope with what is left of these values.
    page->draw(&renderer);
    // The results of the commands are not checked, since some may refuse. Getting this far is the
    // result.
    SUCCEED();
}

} // namespace
