// The table's model: creation, the row and column queries, the grid with its
// spans, the normalisation of the fractions, attributes, bounds on what a file
// holds, registration and saving.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include "core/CAttributes.h"
#include "core/CMemoryReadFile.h"
#include "core/CMemoryWriteFile.h"
#include "document/DocumentWriteFlags.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "table_test_support.h"
#include "tests/support/MemoryDocument.h"

using namespace tabletest;
using kel::f32;
using kel::s32;

// The declaration has to stay outside the unnamed namespace below; inside it, this would declare a
// different function local to this file, and the calls would not link.
void registerNodeTypes();

namespace {

class TableModel : public TableFixture {};

TEST_F(TableModel, CreateCellsSizesTheTableAndFillsItRowByRow)
{
    WebDocumentNodeTable* table = makeTable(3, 2, false);
    EXPECT_EQ(table->getSize().width, 300);
    EXPECT_EQ(table->getSize().height, 60);
    const std::vector<WebDocumentNodeTableCell*> cells = cellsOf(table);
    ASSERT_EQ(cells.size(), 6u);
    // Children are created row by row, so the column of child i is i % 3: child 4 sits in row 1,
    // column 1.
    const s32 rows[] = {0, 0, 0, 1, 1, 1};
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->getRowNumber(), rows[i]);
        EXPECT_EQ(cells[i]->getSizePercent().width, 0.33333334f);
        EXPECT_EQ(cells[i]->getSizePercent().height, 0.5f);
        EXPECT_EQ(table->getColumnIndex(cells[i]), static_cast<s32>(i % 3));
        // The count of 1 is the reference the table holds. The caller gets plain pointers and must
        // not drop them.
        EXPECT_EQ(cells[i]->getReferenceCount(), 1);
    }
    EXPECT_EQ(table->getRowCount(), 2);
    EXPECT_EQ(table->getColumnCount(), 3);
    EXPECT_EQ(table->getFirstCellOfRow(1), cells[3]);
    EXPECT_EQ(table->getFirstCellOfRow(2), nullptr);

    WebDocumentNodeTable* empty = new WebDocumentNodeTable(page, nullptr);
    // Zero columns and five rows still set the size, 0 x 100 = 0 wide and 5 x 30 = 150 high,
    // although no cell is made. The queries, the grid and both normalisations then have to cope
    // with a table without children.
    empty->createCells(0, 5);
    EXPECT_EQ(empty->getSize().width, 0);
    EXPECT_EQ(empty->getSize().height, 150);
    EXPECT_TRUE(empty->getChildren().empty());
    EXPECT_EQ(empty->getRowCount(), 0);
    EXPECT_EQ(empty->getColumnCount(), 0);
    empty->buildGrid(true);
    EXPECT_EQ(empty->getGridRows(), 0);
    EXPECT_EQ(empty->getGridEntry(0, 0), nullptr);
    {
        // The inner block ends the undo scope before the steps are counted. With no cells to
        // change, the two calls must leave no step behind.
        UndoScope scope;
        empty->normalizeRowFractions(scope.getUndoManager());
        empty->normalizeColumnFractions(scope.getUndoManager());
    }
    EXPECT_EQ(undo->getUndoStepCount(), 0u);
    empty->drop();

    WebDocumentNodeTableCell foreign(nullptr, nullptr);
    EXPECT_EQ(table->getColumnIndex(&foreign), -1);
}

TEST_F(TableModel, DefaultsOfTheTableAndItsCells)
{
    WebDocumentNodeTable* table = makeTable(1, 1, false);
    EXPECT_EQ(table->getCellPadding(), 3);
    EXPECT_EQ(table->getCellSpacing(), 1);
    EXPECT_EQ(table->getBorderWidth(), 1);
    EXPECT_EQ(table->getBorderColor(), kel::video::SColor(255, 140, 140, 140));
    EXPECT_EQ(table->getBackgroundColor(), kel::video::SColor(255, 229, 229, 229));
    EXPECT_EQ(table->getBackgroundMode(), 0);
    WebDocumentNodeTableCell* cell = cellAt(table, 0, 0);
    // A cell's own border width is 0 although the table shows lines round its cells: those lines
    // follow the border width of the table.
    EXPECT_EQ(cell->getBorderWidth(), 0);
    EXPECT_EQ(cell->getBorderColor(), kel::video::SColor(255, 160, 160, 160));
    EXPECT_TRUE(cell->isType(ETI_TEXT));
    // What a cell answers the editor stands in node_editor_answers_test.
}

// A 3 x 2 grid where cells are given (row, colSpan, rowSpan) in child order.
struct SpanCase {
    const char* name;
    std::vector<std::array<s32, 3>> cells;
    // The grid size expected after the build. A span that reaches too far does not enlarge it, and
    // a cell whose row number is negative does not count towards it.
    s32 rows, columns;
    // Owner (child index) of every slot, row-major; -1 for none.
    std::vector<s32> owners;
    // One entry for each child, not for each slot, so it can be longer than the owners: the case
    // with a negative row number has three cells for two slots.
    std::vector<bool> visible;
};

TEST_F(TableModel, GridMarksSpansOnlyInsideItAndIgnoresBadOnes)
{
    // A span reaching past the last column leaves the grid as it is, and one of 0 or less acts as
    // 1. In the 2 x 2 case the first cell owns all four slots and the other three are hidden.
    // Spans of 2000000000 are cut to the grid and end the same way. The cell in row -1 owns no
    // slot but stays visible.
    const SpanCase cases[] = {
        {"plain", {{0, 1, 1}, {0, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 2, 2, {0, 1, 2, 3}, {true, true, true, true}},
        {"colspan in last column", {{0, 1, 1}, {0, 3, 1}, {1, 1, 1}, {1, 1, 1}}, 2, 2, {0, 1, 2, 3},
         {true, true, true, true}},
        {"two by two", {{0, 2, 2}, {0, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 2, 2, {0, 0, 0, 0}, {true, false, false, false}},
        {"colspan 0 and negative rowspan", {{0, 0, -4}, {0, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 2, 2, {0, 1, 2, 3},
         {true, true, true, true}},
        {"negative row number", {{-1, 1, 1}, {0, 1, 1}, {0, 1, 1}}, 1, 2, {1, 2}, {true, true, true}},
        {"huge spans", {{0, 2000000000, 2000000000}, {0, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 2, 2, {0, 0, 0, 0},
         {true, false, false, false}},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.name);
        WebDocumentNodeTable* table = new WebDocumentNodeTable(page, nullptr);
        std::vector<WebDocumentNodeTableCell*> cells;
        for (const auto& spec : c.cells) {
            WebDocumentNodeTableCell* cell = table->addCell(spec[0], {0.5f, 0.5f});
            cell->setColSpan(spec[1], nullptr);
            cell->setRowSpan(spec[2], nullptr);
            // Hiding each cell first means that a cell found visible afterwards was switched on by
            // the grid build, not left over from its creation.
            cell->setVisible(false);
            cells.push_back(cell);
        }
        table->buildGrid(true);
        ASSERT_EQ(table->getGridRows(), c.rows);
        ASSERT_EQ(table->getGridColumns(), c.columns);
        for (s32 r = 0; r < c.rows; ++r)
            for (s32 col = 0; col < c.columns; ++col) {
                const s32 want = c.owners[static_cast<size_t>(r * c.columns + col)];
                EXPECT_EQ(table->getGridEntry(r, col)->spanOwner, want < 0 ? nullptr : cells[static_cast<size_t>(want)])
                    << "slot " << r << "," << col;
            }
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i]->isVisible(), c.visible[i]) << "cell " << i;
        // Asking outside the grid gives null instead of reading past its end, both below zero and
        // at the first column after the last.
        EXPECT_EQ(table->getGridEntry(-1, 0), nullptr);
        EXPECT_EQ(table->getGridEntry(0, c.columns), nullptr);
        // There are two references to give back: removing the table from its parent releases the
        // page's, and the drop releases the one from new.
        table->removeFromParent(nullptr);
        table->drop();
    }
}

TEST_F(TableModel, RowNumbersFromAFileCannotMakeTheGridHuge)
{
    WebDocumentNodeTable* table = makeTable(2, 2, false);
    WebDocumentNodeTableCell* far = table->addCell(1000000000, {0.5f, 0.5f});
    // This is the largest s32, so the usual step from a last row number to a row count, adding 1,
    // would overflow if the number were not rejected first.
    WebDocumentNodeTableCell* last = table->addCell(std::numeric_limits<s32>::max(), {0.5f, 0.5f});
    EXPECT_EQ(table->getRowCount(), 2);
    // Just inside the bound still counts: cells + 1,000 is room for any real gap.
    far->setRowNumber(6 + WebDocumentNodeTable::kRowNumberSlack - 1, nullptr);
    EXPECT_EQ(table->getRowCount(), 6 + WebDocumentNodeTable::kRowNumberSlack);
    far->setRowNumber(6 + WebDocumentNodeTable::kRowNumberSlack, nullptr);
    EXPECT_EQ(table->getRowCount(), 2);
    last->setRowNumber(-7, nullptr);
    table->buildGrid(true);
    EXPECT_EQ(table->getGridRows(), 2);
    layoutPage();
    EXPECT_EQ(table->getRowHeights().size(), 2u);

    // Many cells in one row and one far below: the grid stays bounded.
    WebDocumentNodeTable* wide = new WebDocumentNodeTable(page, nullptr);
    for (int i = 0; i < 3000; ++i)
        wide->addCell(0, {0.001f, 1.f});
    // Row 3900 passes the bound on row numbers, since 3001 cells plus the slack reach beyond it.
    // The full grid would then be 3901 x 3000, about 11.7 million slots, so a second limit of 1 <<
    // 20, or 1048576, on rows times columns has to cut it down.
    wide->addCell(3900, {0.001f, 1.f});
    wide->buildGrid(true);
    EXPECT_LE(static_cast<long long>(wide->getGridRows()) * wide->getGridColumns(), 1LL << 20);
    wide->drop();
}

TEST_F(TableModel, OverlappingHugeSpansFinishQuickly)
{
    WebDocumentNodeTable* table = new WebDocumentNodeTable(page, nullptr);
    // These are 90000 cells for 90000 slots, each with a span over the whole rest of the grid.
    // Marking every span slot by slot would take thousands of millions of steps.
    for (s32 r = 0; r < 300; ++r)
        for (s32 c = 0; c < 300; ++c) {
            WebDocumentNodeTableCell* cell = table->addCell(r, {1.f / 300, 1.f / 300});
            cell->setColSpan(1 << 30, nullptr);
            cell->setRowSpan(1 << 30, nullptr);
        }
    const auto start = std::chrono::steady_clock::now();
    table->buildGrid(true);
    // The first cell owns the grid from its top left slot on, and a cell that is already covered
    // is hidden, so its own huge span does not take slots away.
    EXPECT_EQ(table->getGridEntry(0, 0)->spanOwner, cellAt(table, 0, 0));
    EXPECT_FALSE(cellAt(table, 0, 1)->isVisible());
    // Not a timing test: only a guard against cells x slots of work.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    table->drop();
}

struct NormaliseCase {
    const char* name;
    std::vector<f32> fractions;
    std::vector<f32> expected;
    // Whether the call has to leave an undo step. Fractions that already add up to 1 are not
    // rewritten and must not give the user an empty step.
    bool recorded;
};

TEST_F(TableModel, NormalisingScalesToOneAndRecordsEachChange)
{
    // The first case divides by its sum: 0.5 / 1.25 = 0.4 and 0.25 / 1.25 = 0.2. A sum of 0 cannot
    // be divided by, so four zeros become equal shares of 1 / 4.
    const NormaliseCase cases[] = {
        {"sum 1.25", {0.5f, 0.5f, 0.25f}, {0.4f, 0.4f, 0.2f}, true},
        {"already one", {0.25f, 0.25f, 0.5f}, {0.25f, 0.25f, 0.5f}, false},
        {"all zero", {0.f, 0.f, 0.f, 0.f}, {0.25f, 0.25f, 0.25f, 0.25f}, true},
    };
    for (const NormaliseCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool rows : {true, false}) {
            WebDocumentNodeTable* table = new WebDocumentNodeTable(page, nullptr);
            // Two cells per row or per column, so every cell of a row or column is rewritten.
            std::vector<WebDocumentNodeTableCell*> cells;
            if (rows) {
                for (size_t i = 0; i < c.fractions.size(); ++i)
                    for (s32 k = 0; k < 2; ++k)
                        cells.push_back(table->addCell(static_cast<s32>(i), {0.5f, c.fractions[i]}));
            } else {
                for (s32 k = 0; k < 2; ++k)
                    for (size_t i = 0; i < c.fractions.size(); ++i)
                        cells.push_back(table->addCell(k, {c.fractions[i], 0.5f}));
            }
            // The undo manager is shared by all the cases, so the count is compared with its value
            // just before the call.
            const kel::u32 steps = undo->getUndoStepCount();
            {
                UndoScope scope;
                if (rows)
                    table->normalizeRowFractions(scope.getUndoManager());
                else
                    table->normalizeColumnFractions(scope.getUndoManager());
            }
            EXPECT_EQ(undo->getUndoStepCount(), steps + (c.recorded ? 1u : 0u));
            for (size_t i = 0; i < cells.size(); ++i) {
                // This undoes the order in which the cells were added: for rows two in a run share
                // a fraction, so cells 2 and 3 belong to row 1; for columns the fractions repeat
                // along each row, so with three of them cell 4 belongs to column 1.
                const size_t which = rows ? i / 2 : i % c.fractions.size();
                const f32 got = rows ? cells[i]->getSizePercent().height : cells[i]->getSizePercent().width;
                EXPECT_NEAR(got, c.expected[which], 1e-6f) << (rows ? "row " : "column ") << which;
                EXPECT_FALSE(std::isnan(got));
            }
            if (c.recorded) {
                undo->undo();
                const f32 back = rows ? cells[0]->getSizePercent().height : cells[0]->getSizePercent().width;
                // Undo has to bring back the stored value itself, not one scaled back, so the
                // comparison is exact.
                EXPECT_EQ(back, c.fractions[0]);
            }
            table->removeFromParent(nullptr);
            table->drop();
        }
    }
}

TEST_F(TableModel, TheLastCellOfARowDecidesItsFraction)
{
    WebDocumentNodeTable* table = new WebDocumentNodeTable(page, nullptr);
    WebDocumentNodeTableCell* a = table->addCell(0, {0.5f, 0.9f});
    WebDocumentNodeTableCell* b = table->addCell(0, {0.5f, 0.3f});
    WebDocumentNodeTableCell* c = table->addCell(1, {1.f, 0.3f});
    // Row 0 counts as 0.3, the height of its last cell, and row 1 as 0.3, so both become 0.3 / 0.6
    // = 0.5. Had the first cell's 0.9 counted, row 0 would get 0.75. Both cells of the row receive
    // the new value, and no undo manager is needed.
    table->normalizeRowFractions(nullptr);
    EXPECT_FLOAT_EQ(a->getSizePercent().height, 0.5f);
    EXPECT_FLOAT_EQ(b->getSizePercent().height, 0.5f);
    EXPECT_FLOAT_EQ(c->getSizePercent().height, 0.5f);
    table->drop();
}

TEST_F(TableModel, AttributesInEveryForm)
{
    WebDocumentNodeTable* table = makeTable(2, 1, false);
    table->setCellPadding(7);
    table->setCellSpacing(-2);
    // The pointer is taken before the row number changes; afterwards the cell no longer belongs to
    // row 0 and could not be found there.
    WebDocumentNodeTableCell* cell = cellAt(table, 0, 1);
    cell->setRowNumber(4, nullptr);
    cell->setColSpan(3, nullptr);
    cell->setTextVAlignment(2, nullptr);
    cell->setSizePercent({0.25f, 0.75f});

    const AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
    kel::io::CAttributes* saved = new kel::io::CAttributes();
    cell->serializeAttributes(saved, &persistent);
    EXPECT_EQ(saved->getInt("RowNumber"), 4);
    EXPECT_EQ(saved->getInt("ColSpan"), 3);
    // A row span of 1 is the default and is left out of the saved form; reading gives it back as
    // 1. Position and size are not saved either, because the layout works them out from the
    // fractions and the table.
    EXPECT_FALSE(saved->existsAttribute("RowSpan"));
    EXPECT_FALSE(saved->existsAttribute("Position"));
    EXPECT_FALSE(saved->existsAttribute("Size"));
    EXPECT_EQ(saved->getFloat("SizePercentY"), 0.75f);
    WebDocumentNodeTableCell* back = new WebDocumentNodeTableCell(nullptr, nullptr);
    back->deserializeAttributes(saved, &persistent);
    EXPECT_EQ(back->getRowNumber(), 4);
    EXPECT_EQ(back->getColSpan(), 3);
    EXPECT_EQ(back->getRowSpan(), 1);
    EXPECT_EQ(back->getTextVAlignment(), 2);
    EXPECT_EQ(back->getSizePercent().width, 0.25f);
    back->drop();
    saved->drop();

    kel::io::CAttributes* window = new kel::io::CAttributes();
    const AttributeOptions windowForm(ATTRIBUTE_OPTION_PROPERTY_WINDOW);
    cell->serializeAttributes(window, &windowForm);
    // The property window form leaves out the row number, which belongs to the table's structure,
    // but offers the vertical alignment.
    EXPECT_FALSE(window->existsAttribute("RowNumber"));
    EXPECT_TRUE(window->existsAttribute("TextVAlignment"));
    window->drop();

    kel::io::CAttributes* tableAttributes = new kel::io::CAttributes();
    table->serializeAttributes(tableAttributes, &windowForm);
    EXPECT_EQ(tableAttributes->getInt("CellPadding"), 7);
    EXPECT_EQ(tableAttributes->getInt("CellSpacing"), -2);
    tableAttributes->drop();

    WebHierarchicalElement* copy = table->clone();
    ASSERT_NE(dynamic_cast<WebDocumentNodeTable*>(copy), nullptr);
    EXPECT_EQ(static_cast<WebDocumentNodeTable*>(copy)->getCellPadding(), 7);
    // A clone keeps the id of the original, so whoever puts both into one document has to deal
    // with equal ids. It also comes with a reference that the caller must drop.
    EXPECT_EQ(copy->getId(), table->getId());
    copy->drop();
    WebHierarchicalElement* cellCopy = cell->clone();
    ASSERT_NE(dynamic_cast<WebDocumentNodeTableCell*>(cellCopy), nullptr);
    EXPECT_EQ(static_cast<WebDocumentNodeTableCell*>(cellCopy)->getColSpan(), 3);
    cellCopy->drop();
}

TEST_F(TableModel, FractionsReadFromOutsideAreShares)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    const struct {
        f32 read, kept;
    } cases[] = {{0.3f, 0.3f}, {nan, 0.f}, {-inf, 0.f}, {inf, 1.f}, {-0.5f, 0.f}, {7.f, 1.f}};
    // NaN is the awkward input: each comparison with it is false, so a plain clamp could let it
    // through and spoil every sum of fractions. It is read as 0. Infinities and values out of
    // range go to the nearer end, so 7 becomes 1 and -0.5 becomes 0.
    for (const auto& c : cases) {
        kel::io::CAttributes* in = new kel::io::CAttributes();
        in->addFloat("SizePercentX", c.read);
        in->addFloat("SizePercentY", c.read);
        WebDocumentNodeTableCell cell(nullptr, nullptr);
        const AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
        cell.deserializeAttributes(in, &persistent);
        EXPECT_EQ(cell.getSizePercent().width, c.kept) << c.read;
        EXPECT_EQ(cell.getSizePercent().height, c.kept) << c.read;
        in->drop();
    }
}

// With SKEMIO_WRITE_TABLE_SEEDS naming a folder, the saved documents are written
// there as seeds for the document-load fuzz target.
void writeSeed(const char* name, const std::vector<char>& bytes)
{
    const char* folder = std::getenv("SKEMIO_WRITE_TABLE_SEEDS");
    if (!folder)
        return;
    // Binary mode keeps the bytes exactly as saved, without line end translation. The folder must
    // already exist, since opening a stream creates the file but no directories.
    std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(TableModel, RegisteredTablesSaveAndLoadWithEverythingElse)
{
    // The factory can make tables and cells by type once the node types are registered, so this
    // comes before createElement and before any document is loaded.
    registerNodeTypes();
    WebHierarchicalElement* made = createElement(ETI_TABLE, page, nullptr);
    ASSERT_NE(dynamic_cast<WebDocumentNodeTable*>(made), nullptr);
    WebHierarchicalElement* madeCell = createElement(ETI_TABLE_CELL, made, nullptr);
    ASSERT_NE(dynamic_cast<WebDocumentNodeTableCell*>(madeCell), nullptr);
    madeCell->drop();
    made->drop();

    WebDocument* document = new WebDocument();
    Diagram* sheet = document->createPage(nullptr);
    WebDocumentNodeTable* table = new WebDocumentNodeTable(sheet, nullptr);
    table->setPosition(20, 30);
    table->createCells(3, 2);
    table->setCellPadding(5);
    addText(cellAt(table, 0, 0), L"Name");
    addText(cellAt(table, 1, 2), L"\u00e9t\u00e9");
    cellAt(table, 0, 1)->setColSpan(2, nullptr);
    cellAt(table, 1, 0)->setTextVAlignment(1, nullptr);
    // A text node placed after the table shows that loading goes on correctly behind the table's
    // data.
    WebDocumentTextNode* after = new WebDocumentTextNode(sheet, nullptr);
    addText(after, L"kept");
    after->drop();
    const std::vector<char> first = saveToMemory(document);
    writeSeed("table_with_span", first);

    WebDocument* loaded = loadFromMemory(first);
    // The loaded page is laid out before it is saved again, so the final comparison also proves
    // that layout alters nothing that gets saved.
    static_cast<Diagram*>(loaded->findFirstOfType(ETI_PAGE, false))->layoutPage(&renderer);
    WebDocumentNodeTable* back = dynamic_cast<WebDocumentNodeTable*>(loaded->findFirstOfType(ETI_TABLE, false));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getCellPadding(), 5);
    EXPECT_EQ(back->getPosition().x, 20);
    // All six cells come back, including the one covered by the column span: covering hides a cell
    // but does not remove it from the document.
    ASSERT_EQ(cellsOf(back).size(), 6u);
    EXPECT_EQ(cellAt(back, 0, 1)->getColSpan(), 2);
    EXPECT_EQ(cellAt(back, 1, 0)->getTextVAlignment(), 1);
    EXPECT_TRUE(cellAt(back, 1, 2)->getText() == L"\u00e9t\u00e9");
    EXPECT_EQ(cellAt(back, 1, 2)->getSizePercent().height, 0.5f);
    EXPECT_NE(loaded->findFirstOfType(ETI_TEXT, false), nullptr);
    EXPECT_EQ(saveToMemory(loaded), first);
    loaded->drop();
    table->drop();
    document->drop();
}

TEST_F(TableModel, ABadTableFromAFileStillLoadsLaysOutAndDraws)
{
    registerNodeTypes();
    WebDocument* document = new WebDocument();
    Diagram* sheet = document->createPage(nullptr);
    WebDocumentNodeTable* table = new WebDocumentNodeTable(sheet, nullptr);
    table->setSize(5, 40);
    table->setBorderWidth(2);
    table->setCellPadding(1000000000);
    table->setCellSpacing(-1000000000);
    // Of the five rows, 2000000000 is beyond the bound and -3 is negative, so neither counts. The
    // highest one left is 7, which makes 8 rows with gaps between 0 and 7. The zero fractions,
    // negative column spans and huge row spans add to the strain on layout.
    const s32 rows[] = {2000000000, -3, 0, 0, 7};
    for (s32 row : rows) {
        WebDocumentNodeTableCell* cell = table->addCell(row, {0.f, 0.f});
        cell->setColSpan(-5, nullptr);
        cell->setRowSpan(1 << 30, nullptr);
        addText(cell, L"x");
    }
    WebDocumentTextNode* text = new WebDocumentTextNode(sheet, nullptr);
    addText(text, L"kept");
    text->drop();
    const std::vector<char> first = saveToMemory(document);
    writeSeed("table_out_of_range", first);
    table->drop();
    document->drop();

    WebDocument* loaded = loadFromMemory(first);
    Diagram* back = static_cast<Diagram*>(loaded->findFirstOfType(ETI_PAGE, false));
    ASSERT_NE(back, nullptr);
    back->layoutPage(&renderer);
    back->draw(&renderer);
    WebDocumentNodeTable* bad = static_cast<WebDocumentNodeTable*>(loaded->findFirstOfType(ETI_TABLE, false));
    EXPECT_EQ(cellsOf(bad).size(), 5u);
    EXPECT_EQ(bad->getRowCount(), 8);
    EXPECT_NE(loaded->findFirstOfType(ETI_TEXT, false), nullptr);
    // Saving gives the same bytes again, so loading, layout and drawing cope with the odd values
    // without rewriting them in the document.
    EXPECT_EQ(saveToMemory(loaded), first);
    loaded->drop();
}

} // namespace
