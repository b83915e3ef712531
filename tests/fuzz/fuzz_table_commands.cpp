// A table as a stored document could hand it over (any row numbers, spans,
// fractions, padding, spacing and border width, read through the persistent
// attribute form), then laid out, drawn, hit-tested, its borders dragged and its
// structure commands run on chosen cells, each in an undo step, with layouts in
// between; finally every step is undone and redone. Nothing may overflow, read
// out of range or hang.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/IAttributes.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "nodes/WebTextSpan.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/FuzzInput.h"

using kel::s32;

namespace {

// Reads one table with up to 39 cells from the input, then spends the rest of it on at most 16
// commands, with a layout and a drawing after each. Cells are looked up again from the table's
// children for every command, because the command before may have added or removed some. The undo
// manager and the renderer are shared by the helpers; the manager is made anew for each input,
// while the renderer lasts for the whole process and has its recordings cleared.
struct Reader : FuzzInput {
    using FuzzInput::FuzzInput;
    // Mostly small values, sometimes any int.
    int32_t smallOrAny(int range)
    {
        const uint8_t pick = byte();
        // The range must be above zero. Small values run from -1 to range - 2: with a range of 8,
        // a pick of 15 gives 15 % 8 - 1 = 6. Picks from 224 up, one in eight, read a whole int
        // instead.
        return pick < 224 ? static_cast<int32_t>(pick % range) - 1 : int32();
    }
};

RecordingRenderer* renderer = nullptr;

// Creates a cell under the table and fills it through its attributes, as a load would. The table
// keeps the cell after the drop at the end.
void readCell(Reader& in, WebDocumentNodeTable* table)
{
    kel::io::IAttributes* set = kel::io::createAttributes();
    set->addInt("RowNumber", in.smallOrAny(8));
    // A first byte below 200 takes the fraction from the next byte, 0 to 2.55, so the fractions of
    // a row need not add up to 1. Otherwise a float is read from the input.
    set->addFloat("SizePercentX", in.byte() < 200 ? static_cast<float>(in.byte()) / 100.f : in.float32());
    set->addFloat("SizePercentY", in.byte() < 200 ? static_cast<float>(in.byte()) / 100.f : in.float32());
    // Half of the time the span is left out, so cells that rely on the value they were built with
    // are covered too.
    if (in.byte() & 1)
        set->addInt("ColSpan", in.smallOrAny(5));
    if (in.byte() & 1)
        set->addInt("RowSpan", in.smallOrAny(5));
    set->addInt("TextVAlignment", in.smallOrAny(4));
    WebDocumentNodeTableCell* cell = new WebDocumentNodeTableCell(table, nullptr);
    const AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
    cell->deserializeAttributes(set, &persistent);
    if (in.byte() & 1) {
        WebTextSpan* span = new WebTextSpan(cell, nullptr);
        span->setText(L"ab cd");
        span->drop();
    }
    cell->drop();
    set->drop();
}

// The returned pointer is borrowed: the creator's reference is dropped here and the page holds the
// table, so it must not be dropped again or used after the page is gone.
WebDocumentNodeTable* readTable(Reader& in, Diagram* page)
{
    WebDocumentNodeTable* table = new WebDocumentNodeTable(page, nullptr);
    kel::io::IAttributes* set = kel::io::createAttributes();
    set->addInt("CellPadding", in.smallOrAny(8));
    set->addInt("CellSpacing", in.smallOrAny(5));
    set->addInt("BorderWidth", in.smallOrAny(4));
    set->addPosition("Position", kel::core::position2di(in.smallOrAny(50), in.smallOrAny(50)));
    // The first value reaches 765 and the second 255, and both can be 0.
    set->addPosition("Size", kel::core::position2di(in.byte() * 3, in.byte()));
    const AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
    table->deserializeAttributes(set, &persistent);
    set->drop();
    const int cells = in.byte() % 40;
    for (int i = 0; i < cells && in.more(); ++i)
        readCell(in, table);
    table->drop();
    return table;
}

// Returns a copy of the list as it is now. The pointers are not owned, and a command that changes
// the table can make the list out of date.
std::vector<WebDocumentNodeTableCell*> cellsOf(WebDocumentNodeTable* table)
{
    std::vector<WebDocumentNodeTableCell*> out;
    for (WebHierarchicalElement* child : table->getChildren())
        if (child->isType(ETI_TABLE_CELL))
            out.push_back(static_cast<WebDocumentNodeTableCell*>(child));
    return out;
}

// Gives null for a pick of 255 or a table without cells, so the commands also run with no cell.
// The byte is read before that test, which keeps the rest of the input in step. With four cells a
// pick of 10 gives the cell at index 2.
WebDocumentNodeTableCell* pickCell(Reader& in, WebDocumentNodeTable* table)
{
    const std::vector<WebDocumentNodeTableCell*> cells = cellsOf(table);
    const uint8_t pick = in.byte();
    return cells.empty() || pick == 255 ? nullptr : cells[pick % cells.size()];
}

void runCommand(Reader& in, WebDocumentNodeTable* table, UndoManager* undo)
{
    const uint8_t command = in.byte() % 12;
    // Picked for every command, even those that ignore it, so each command starts with the same
    // two bytes.
    WebDocumentNodeTableCell* cell = pickCell(in, table);
    switch (command) {
    case 0: table->insertRowAbove(cell, undo); break;
    case 1: table->insertRowBelow(cell, undo); break;
    case 2: table->insertColumnLeft(cell, undo); break;
    case 3: table->insertColumnRight(cell, undo); break;
    case 4: table->deleteColumn(cell, undo); break;
    case 5: table->deleteRow(cell, undo); break;
    case 6: table->splitCellIntoColumns(cell, undo); break;
    case 7: table->splitCellIntoRows(cell, undo); break;
    case 8: {
        std::vector<WebDocumentNodeTableCell*> cells{cell};
        // The second pick can be the same cell again, and either can be null.
        cells.push_back(pickCell(in, table));
        table->mergeCells(cells, undo);
        break;
    }
    case 9: {
        s32 index = 0;
        // Two declarators are evaluated in order, so x is read before y. Picks stop at 223, so
        // small values of x end at 222 in spite of the range of 250.
        const s32 x = in.smallOrAny(250), y = in.smallOrAny(100);
        // This drag happens only on a border the hit test found and uses the index it gave; the
        // next case passes any index at all.
        if (table->hitTestResizeBorder(x, y, nullptr, nullptr, nullptr, nullptr, &index))
            table->dragResizeBorder(in.smallOrAny(250), in.smallOrAny(100), index, undo);
        break;
    }
    case 10: table->dragResizeBorder(in.smallOrAny(250), in.smallOrAny(100), in.int32(), undo); break;
    default: table->normalizeRowFractions(undo); table->normalizeColumnFractions(undo); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    renderer = new RecordingRenderer();
    renderer->setTextMetrics(6, 12);
    renderer->setView(800, 600);
    setCurrentRenderer(renderer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    Reader in{data, size};
    // Discards the history of the input before, so the undo and redo loops below see only this
    // table's steps.
    UndoManager::destroyInstance();
    UndoManager* undo = UndoManager::getInstance(true);
    Diagram* page = new Diagram(nullptr, nullptr);
    WebDocumentNodeTable* table = readTable(in, page);
    page->layoutPage(renderer);
    page->draw(renderer);
    int steps = 0;
    while (in.more() && steps < 16) {
        {
            // The inner braces end the scope before the layout, so layout and drawing run outside
            // the command's undo step.
            UndoScope scope;
            runCommand(in, table, scope.getUndoManager());
        }
        ++steps;
        page->layoutPage(renderer);
        page->draw(renderer);
        // Everything drawn is recorded, so the lists are emptied each round to keep them from
        // growing with the number of commands.
        renderer->calls.clear();
        renderer->lines.clear();
    }
    // Layout after each single undo runs on every state in between, not just on the first one; the
    // redo loop does the same on the way forward.
    while (undo->canUndo()) {
        undo->undo();
        page->layoutPage(renderer);
    }
    while (undo->canRedo()) {
        undo->redo();
        page->layoutPage(renderer);
    }
    page->draw(renderer);
    renderer->calls.clear();
    renderer->lines.clear();
    // The recorded steps act on elements of the page, so the history is discarded while the page
    // still exists.
    UndoManager::destroyInstance();
    page->drop();
    return 0;
}
