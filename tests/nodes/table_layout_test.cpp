// Table layout, drawing, the border hit test and border dragging: the worked
// example of a 300 x 60 table with 3 x 2 cells as exact numbers, recorded drawing
// calls, and pixels from the graphics-context renderer.
#include <gtest/gtest.h>

#include "document/Diagram.h"
#include "nodes/WebDocumentTextNode.h"
#include "table_test_support.h"
#include "tests/support/PagePixels.h"

using namespace tabletest;
using kel::f32;
using kel::s32;
using kel::core::rect;

namespace {

// GoogleTest builds a new fixture object for each test, so the fixture's own members start afresh
// and a test may resize tables or clear recorded calls freely.
class TableLayout : public TableFixture {};

rect<s32> layoutRectOf(WebDocumentNodeTableCell* cell) { return cell->getLayoutRect(); }

TEST_F(TableLayout, TheWorkedExampleToTheUnit)
{
    WebDocumentNodeTable* table = makeTable();
    ASSERT_EQ(table->getRowHeights().size(), 2u);
    // With these sizes the columns start at 1, 100 and 199 and the rows at 1 and 30. The border
    // lines sit one unit further in, at 2, 101 and 200 across and at 2 and 31 down.
    EXPECT_EQ(table->getRowHeights()[0], 29);
    EXPECT_EQ(table->getRowHeights()[1], 29);
    ASSERT_EQ(table->getColumnWidths().size(), 3u);
    for (kel::u32 i = 0; i < 3; ++i)
        EXPECT_EQ(table->getColumnWidths()[i], 99);
    // The areas advance by one column width or row height: 5, 104, 203 across and 5, 34 down. A
    // cell is 92 wide, which is 99 less twice the padding of 3 and the spacing of 1. The first row
    // is 22 high by the same sum, but the second would end at 34 + 22 = 56 and stops at 55, the
    // table's inner corner less the padding.
    const struct {
        s32 row, column;
        rect<s32> area;
    } cells[] = {
        {0, 0, rectOf(5, 5, 97, 27)},     {0, 1, rectOf(104, 5, 196, 27)}, {0, 2, rectOf(203, 5, 295, 27)},
        {1, 0, rectOf(5, 34, 97, 55)},    {1, 1, rectOf(104, 34, 196, 55)}, {1, 2, rectOf(203, 34, 295, 55)},
    };
    for (const auto& c : cells)
        EXPECT_EQ(layoutRectOf(cellAt(table, c.row, c.column)), c.area) << c.row << "," << c.column;

    // The recorder is emptied first so that the count of outlines covers this one draw, one line
    // for each of the six cells.
    renderer.calls.clear();
    page->draw(&renderer);
    const std::vector<RecordedCall> lines = renderer.only("drawRectangleOutline");
    ASSERT_EQ(lines.size(), 6u);
    // An outline lies one padding outside its cell: (5, 5)-(97, 27) grows by 3 to (2, 2)-(100,
    // 30), and the last cell (203, 34)-(295, 55) to (200, 31)-(298, 58).
    EXPECT_EQ(lines[0].rect, rectOf(2, 2, 100, 30));
    EXPECT_EQ(lines[0].width, 1);
    EXPECT_EQ(lines[0].color, kel::video::SColor(255, 140, 140, 140));
    EXPECT_FALSE(lines[0].dotted);
    EXPECT_EQ(lines[5].rect, rectOf(200, 31, 298, 58));
}

TEST_F(TableLayout, TheSecondPassAndALayoutWithoutRendererLeaveCellsWhereTheyAre)
{
    WebDocumentNodeTable* table = makeTable();
    WebDocumentNodeTableCell* cell = cellAt(table, 1, 2);
    const rect<s32> before = cell->getLayoutRect();
    // The size has to change before the two calls below; with the old size even a full layout
    // would leave the cell where it is and the comparisons would prove nothing.
    table->setSize(600, 200);
    s32 second = 1;
    table->layout(&renderer, &second, page);
    EXPECT_EQ(cell->getLayoutRect(), before);
    // Pass 0 is the one that places cells, but it needs a renderer to do so. Without one the cells
    // stay put while the table's own layout size still follows to 600.
    s32 first = 0;
    table->layout(nullptr, &first, page);
    EXPECT_EQ(cell->getLayoutRect(), before);
    EXPECT_EQ(table->getLayoutSize().width, 600);
    layoutPage();
    EXPECT_NE(cell->getLayoutRect(), before);
}

TEST_F(TableLayout, ASpanningCellReachesOverTheCellsItCovers)
{
    WebDocumentNodeTable* table = makeTable(3, 2, false);
    cellAt(table, 0, 0)->setColSpan(2, nullptr);
    cellAt(table, 0, 2)->setRowSpan(2, nullptr);
    layoutPage();
    // The area runs from the cell's own left edge, 5, to the right edge of the covered cell, 196.
    // In the same way the row span below runs from 5 down to 55, the bottom of the second row.
    EXPECT_EQ(layoutRectOf(cellAt(table, 0, 0)), rectOf(5, 5, 196, 27));
    EXPECT_EQ(layoutRectOf(cellAt(table, 0, 2)), rectOf(203, 5, 295, 55));
    EXPECT_FALSE(cellAt(table, 0, 1)->isVisible());
    EXPECT_FALSE(cellAt(table, 1, 2)->isVisible());
    renderer.calls.clear();
    page->draw(&renderer);
    const std::vector<RecordedCall> lines = renderer.only("drawRectangleOutline");
    // Six cells less the two covered ones leave four outlines. A covered cell draws none, and the
    // outline of a spanning cell goes round its whole area, again 3 units out: 196 + 3 = 199.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rect, rectOf(2, 2, 199, 30));
    EXPECT_EQ(lines[1].rect, rectOf(200, 2, 298, 58));
}

TEST_F(TableLayout, BorderWidthZeroDrawsNoLinesAndCellBackgroundsFillThePadding)
{
    WebDocumentNodeTable* table = makeTable(3, 2, false);
    table->setBorderWidth(0);
    WebDocumentNodeTableCell* cell = cellAt(table, 0, 0);
    cell->setBackgroundMode(1);
    cell->setBackgroundColor(kel::video::SColor(255, 255, 0, 0));
    layoutPage();
    renderer.calls.clear();
    page->draw(&renderer);
    EXPECT_TRUE(renderer.only("drawRectangleOutline").empty());
    // R starts at 0 without a border: the cell at 4, its background 3 further out.
    const std::vector<RecordedCall> fills = renderer.only("drawRectangle");
    // The page's own opaque background is its clear, not a fill.
    ASSERT_EQ(fills.size(), 1u);
    // Each column is now 300 / 3 = 100 wide, so the fill ends at 100 and 30. The unit left open at
    // 0 is the default cell spacing.
    EXPECT_EQ(fills[0].rect, rectOf(1, 1, 100, 30));
    EXPECT_EQ(cell->getLayoutPosition(), kel::core::position2di(4, 4));

    // With the border back the cell runs (5, 5)-(97, 27) again, and 2 units out on each side gives
    // (3, 3)-(99, 29).
    table->setBorderWidth(1);
    layoutPage();
    renderer.calls.clear();
    page->draw(&renderer);
    // With a line of 1 the background stops at the middle of the line: 2 out.
    EXPECT_EQ(renderer.only("drawRectangle").back().rect, rectOf(3, 3, 99, 29));
}

TEST_F(TableLayout, ATableTooSmallForItsBorderStillLaysOutSafely)
{
    // A border of 2 on both sides leaves 1 of the 5 units for three columns, a border of 50 is far
    // wider than the 3 x 3 table, and taking away a hugely negative border would add to the inner
    // size instead.
    const struct {
        s32 width, height, border;
    } cases[] = {{5, 40, 2}, {0, 0, 1}, {3, 3, 50}, {300, 60, -1000000000}};
    for (const auto& c : cases) {
        WebDocumentNodeTable* table = makeTable(3, 2, false);
        table->setSize(c.width, c.height);
        table->setBorderWidth(c.border);
        layoutPage();
        for (WebDocumentNodeTableCell* cell : cellsOf(table)) {
            EXPECT_GE(cell->getLayoutSize().width, 0) << c.width << " " << c.border;
            EXPECT_GE(cell->getLayoutSize().height, 0);
        }
        page->draw(&renderer);
        // The table leaves the page before the next case, so each layout and draw deals with one
        // odd table at a time.
        table->removeFromParent(nullptr);
    }
    // W of 0 takes each cell's own fraction: every column 0 wide, no garbage.
    WebDocumentNodeTable* table = makeTable(3, 2, false);
    table->setSize(5, 40);
    table->setBorderWidth(2);
    layoutPage();
    for (kel::u32 i = 0; i < table->getColumnWidths().size(); ++i)
        EXPECT_EQ(table->getColumnWidths()[i], 0);
}

TEST_F(TableLayout, EachCellsTextIsMeasuredOncePerPageLayout)
{
    WebDocumentNodeTable* table = makeTable(3, 2, false);
    cellAt(table, 0, 0)->setColSpan(2, nullptr);
    for (WebDocumentNodeTableCell* cell : cellsOf(table))
        addText(cell, L"cell text");
    // One cell outside the rows the table lays out is laid out where it was.
    addText(table->addCell(-1, {0.3f, 0.3f}), L"cell text");
    WebDocumentTextNode* alone = new WebDocumentTextNode(nullptr, nullptr);
    addText(alone, L"cell text");
    // The lone text node shows what one measurement of this text costs in renderer calls. The
    // total is compared with a multiple of that, so the test does not depend on how the text is
    // split up.
    s32 pass = 0;
    renderer.measureCalls = 0;
    alone->layout(&renderer, &pass, nullptr);
    const int perNode = renderer.measureCalls;
    alone->drop();
    // If nothing were measured, both sides of the final comparison would be 0 and the test would
    // pass without proving anything.
    ASSERT_GT(perNode, 0);
    renderer.measureCalls = 0;
    layoutPage();
    // Seven texts are the six cells of the grid plus the one with row number -1. The cell hidden
    // by the column span is among them: it is still measured, and just once.
    EXPECT_EQ(renderer.measureCalls, 7 * perNode);
}

TEST_F(TableLayout, CellTextSitsAtItsVerticalAlignment)
{
    WebDocumentNodeTable* table = makeTable(1, 1, false);
    // The size is set by hand because creating a single cell gives a table of 100 x 30, too low
    // for the three positions to lie clearly apart.
    table->setSize(300, 60);
    WebDocumentNodeTableCell* cell = cellAt(table, 0, 0);
    addText(cell, L"x");
    // The only cell runs from (5, 5) to the inner corner less the padding: 290 x 50.
    const s32 tops[] = {0, 19, 38};
    for (s32 alignment = 0; alignment < 3; ++alignment) {
        cell->setTextVAlignment(alignment, nullptr);
        layoutPage();
        EXPECT_EQ(cell->getLayoutRect(), rectOf(5, 5, 295, 55));
        ASSERT_FALSE(cell->getBlocks().empty());
        // Block positions count from the top of the cell, not of the page. The bottom position of
        // 38 leaves 12 of the 50 units for the line, and the middle one is half of that 38, so 19.
        EXPECT_EQ(cell->getBlocks()[0].position.y, tops[alignment]) << alignment;
    }
}

TEST_F(TableLayout, BorderHitTestZonesAndLimits)
{
    WebDocumentNodeTable* table = makeTable();
    // A border can be gripped from 2 units before its edge to 1 after it: the column edge at 100
    // answers to 98 to 101, the row edge at 30 to 28 to 31. Row borders are numbered from 1000000
    // to keep them apart from columns. The point (50, 57) lies at the table's bottom edge, which
    // is not a border between two rows.
    const struct {
        s32 x, y;
        bool hit;
        s32 kind, index;
    } cases[] = {
        {97, 15, false, 0, 0},  {98, 15, true, 2, 0},  {101, 15, true, 2, 0},   {102, 15, false, 0, 0},
        {197, 15, true, 2, 1},  {50, 27, false, 0, 0}, {50, 28, true, 1, 1000000}, {50, 31, true, 1, 1000000},
        {50, 32, false, 0, 0},  {50, 57, false, 0, 0}, {350, 15, false, 0, 0},  {99, -1, false, 0, 0},
    };
    for (const auto& c : cases) {
        s32 kind = -1, index = -1;
        bool horizontal = false, vertical = false;
        rect<s32> limits;
        EXPECT_EQ(table->hitTestResizeBorder(c.x, c.y, &kind, &horizontal, &vertical, &limits, &index), c.hit)
            << c.x << "," << c.y;
        if (!c.hit)
            continue;
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(horizontal, c.kind == 2);
        EXPECT_EQ(vertical, c.kind == 1);
    }
    rect<s32> limits;
    ASSERT_TRUE(table->hitTestResizeBorder(99, 15, nullptr, nullptr, nullptr, &limits, nullptr));
    // The limits keep the border inside the two columns it divides, which run from 1 to 199: 1 +
    // 10 = 11 and 199 - 11 = 188. Across the direction of movement they cover the whole table, 0
    // to 60.
    EXPECT_EQ(limits, rectOf(11, 0, 188, 60));
    // This point lies in the zone of a column border and of a row border at once; the column
    // border wins, as its limits show.
    ASSERT_TRUE(table->hitTestResizeBorder(99, 29, nullptr, nullptr, nullptr, &limits, nullptr));
    EXPECT_EQ(limits, rectOf(11, 0, 188, 60));
    ASSERT_TRUE(table->hitTestResizeBorder(50, 29, nullptr, nullptr, nullptr, &limits, nullptr));
    EXPECT_EQ(limits, rectOf(0, 11, 300, 48));

    // One row has no row border, one column no column border.
    WebDocumentNodeTable* single = new WebDocumentNodeTable(page, nullptr);
    single->setPosition(0, 100);
    single->createCells(1, 1);
    single->drop();
    layoutPage();
    // The steps of 7 and 3 are at most as wide as needed to sample the whole 100 x 30 table and
    // the empty space to its right.
    for (s32 x = 0; x < 300; x += 7)
        for (s32 y = 100; y < 130; y += 3)
            EXPECT_FALSE(single->hitTestResizeBorder(x, y, nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(TableLayout, DraggingABorderMovesOnlyItsTwoNeighboursInOneUndoStep)
{
    WebDocumentNodeTable* table = makeTable(3, 3, false);
    const f32 widths[] = {0.5f, 0.2f, 0.3f};
    // Uneven columns make a wrong neighbour show up: each column has its own fraction, so a change
    // to the third cannot hide behind an equal value.
    for (WebDocumentNodeTableCell* cell : cellsOf(table))
        cell->setSizePercent({widths[table->getColumnIndex(cell)], 1.f / 3});
    table->setBorderWidth(1);
    layoutPage();
    const f32 before = cellAt(table, 2, 2)->getSizePercent().width;
    const f32 rowBefore = cellAt(table, 0, 0)->getSizePercent().height;

    // Border 0 moves left to x = 130. The first column gives up width, the second takes it, and
    // their sum stays 0.7 in all three rows, while the third keeps its exact value.
    runUndoable(table, [&](UndoManager* manager) { EXPECT_TRUE(table->dragResizeBorder(130, 40, 0, manager)); });
    for (s32 r = 0; r < 3; ++r) {
        EXPECT_EQ(cellAt(table, r, 2)->getSizePercent().width, before);
        EXPECT_NEAR(cellAt(table, r, 0)->getSizePercent().width + cellAt(table, r, 1)->getSizePercent().width, 0.7f,
                    1e-6f);
        EXPECT_GT(cellAt(table, r, 1)->getSizePercent().width, 0.2f);
    }
    layoutPage();
    EXPECT_NEAR(table->getColumnWidths()[0], 130, 1);

    // Row border 0 goes down to y = 35, so the first row grows at the cost of the second and the
    // third is untouched.
    runUndoable(table, [&](UndoManager* manager) {
        EXPECT_TRUE(table->dragResizeBorder(50, 35, WebDocumentNodeTable::kRowBorderBase, manager));
    });
    EXPECT_EQ(cellAt(table, 2, 0)->getSizePercent().height, rowBefore);
    EXPECT_LT(cellAt(table, 1, 0)->getSizePercent().height, rowBefore);

    // Each drag is one step, so the first undo brings back the row heights and the second the
    // column widths, to the exact old values.
    undo->undo();
    EXPECT_EQ(cellAt(table, 1, 0)->getSizePercent().height, rowBefore);
    undo->undo();
    EXPECT_EQ(cellAt(table, 0, 1)->getSizePercent().width, 0.2f);
    EXPECT_EQ(cellAt(table, 2, 0)->getSizePercent().width, 0.5f);

    // Borders that do not exist change nothing and say so.
    const s32 missing[] = {2, -1, WebDocumentNodeTable::kRowBorderBase + 2, 999999};
    for (s32 index : missing) {
        EXPECT_TRUE(keepsUndoContract(
            undo, [table] { return stateOf(table); },
            [&](UndoManager* manager) { EXPECT_FALSE(table->dragResizeBorder(50, 50, index, manager)) << index; },
            UndoStep::None))
            << index;
    }
    EXPECT_EQ(undo->getUndoStepCount(), 0u);
}

class TablePixels : public PagePixels {};

TEST_F(TablePixels, CellBorderLinesAndBackgroundsInABitmap)
{
    WebDocumentNodeTable* table = new WebDocumentNodeTable(page, nullptr);
    table->createCells(3, 2);
    table->setBorderColor(gcfixture::kBlue);
    WebDocumentNodeTableCell* cell = cellAt(table, 1, 1);
    cell->setBackgroundMode(1);
    cell->setBackgroundColor(gcfixture::kRed);
    // The page holds its own reference to the table, so the test gives up its reference before the
    // page is drawn.
    table->drop();
    // The bitmap is larger than the 300 x 60 table so that a point below it, (150, 65), can be
    // checked for white.
    const wxImage image = drawPage(320, 80);
    ASSERT_TRUE(image.IsOk());
    // The line of cell (0, 0) is the rectangle (2, 2)-(100, 30), whose last pixels
    // are column 99 and row 29; the next cell's line starts at 101.
    const gcfixture::Rgb blue{0, 0, 255};
    EXPECT_TRUE(gcfixture::isNear(image, 50, 2, blue, 90));
    EXPECT_TRUE(gcfixture::isNear(image, 2, 15, blue, 90));
    EXPECT_TRUE(gcfixture::isNear(image, 99, 15, blue, 90));
    EXPECT_TRUE(gcfixture::isNear(image, 50, 29, blue, 90));
    EXPECT_TRUE(gcfixture::isNear(image, 101, 15, blue, 90));
    EXPECT_TRUE(gcfixture::isWhite(image, 100, 15));
    EXPECT_TRUE(gcfixture::isWhite(image, 50, 15));
    EXPECT_TRUE(gcfixture::isWhite(image, 50, 30));
    // Cell (1, 1) at (104, 34) size 92 x 21: red inside, out to the middle of its line.
    EXPECT_TRUE(gcfixture::isNear(image, 150, 45, {255, 0, 0}, 10));
    // Column 103 lies outside the cell's area, which starts at 104, but inside the fill, which
    // begins 2 units out at 102. It shows that the background covers the padding as well.
    EXPECT_TRUE(gcfixture::isNear(image, 103, 45, {255, 0, 0}, 10));
    EXPECT_TRUE(gcfixture::isWhite(image, 150, 65));
}

} // namespace
