// The canvas's commands without a window: stacking order, alignment, same size, images and
// tables, each one undo step, and the predicates the main window asks at every idle time.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "document/WebMindMap.h"
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/SelectionModel.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TableCells.h"
#include "tests/support/TestImage.h"
#include "tests/support/UndoContract.h"

namespace {

using kel::s32;
using tabletest::cellAt;

// Builds nodes on a page, puts them in one shared selection and runs the canvas's commands on them
// directly. The usual path is: add nodes, lay out the page where laid-out positions count, select,
// then run a command through a fresh EditorCommands. State-changing commands mostly go through
// keepsUndoContract, which gets one lambda that reads the state and one that runs the command;
// UndoStep::None marks a command that must record nothing. Other checks read the returned
// SEditOutcome, which says whether to lay out, redraw, refresh or end editing, and the selection
// the command left behind.
class EditorCommandsTest : public PageFixture {
protected:
    void TearDown() override
    {
        // Emptied before the base class tears down, so the selection names no node of the page
        // once that has run.
        selection.Clear();
        PageFixture::TearDown();
    }

    // A free node at (x, y) of w x h under parent, held by the parent.
    WebDocumentNode* addNode(WebHierarchicalElement* parent, s32 x, s32 y, s32 w = 40, s32 h = 20)
    {
        WebDocumentNode* node = new WebDocumentNode(parent, nullptr);
        node->setPosition(x, y);
        node->setSize(w, h);
        // Gives up the reference that new created. The returned pointer is good only while the
        // parent, or another holder, keeps the node.
        node->drop();
        return node;
    }

    // Takes columns before rows, while cellAt takes the row before the column: addTable(3, 2) has
    // its last cell at cellAt(table, 1, 2).
    WebDocumentNodeTable* addTable(s32 columns, s32 rows)
    {
        WebDocumentNodeTable* table = new WebDocumentNodeTable(page, nullptr);
        table->createCells(columns, rows);
        table->drop();
        return table;
    }

    // The ids of the children of parent, in order.
    static std::vector<s32> orderOf(WebHierarchicalElement* parent)
    {
        // The place in the list is the stacking place: the first id is the back-most child, the
        // last the front-most.
        std::vector<s32> ids;
        for (WebHierarchicalElement* child : parent->getChildren())
            ids.push_back(child->getId());
        return ids;
    }

    // Builds a new object at each call over the same page and the same selection, so a command
    // sees what the one before it left selected. The argument is the node being edited, null when
    // there is none; it decides whether a command reports endEditing.
    EditorCommands commands(WebDocumentNode* edited = nullptr) { return EditorCommands(page, selection, edited); }

    void select(WebHierarchicalElement* primary, std::initializer_list<WebDocumentNode*> others = {})
    {
        // The primary goes first because the tests count on this call also dropping the nodes
        // added earlier. Otherwise, after the case of a with b, the page alone would still count
        // as alignable.
        selection.SetSelectedElement(primary, true);
        for (WebDocumentNode* node : others)
            selection.AddSelectedNode(node);
    }

    // Commands change this as well as read it: deleting a row or merging cells can leave another
    // element selected than the test chose.
    SelectionModel selection;
};

TEST_F(EditorCommandsTest, PredicatesFollowTheSelectionOnThisPage)
{
    WebDocumentNode* a = addNode(page, 0, 0);
    WebDocumentNode* b = addNode(page, 50, 0);
    WebDocumentNodeTable* table = addTable(2, 2);
    WebDocumentNodeTableCell* cell = cellAt(table, 0, 0);
    // A second page without a parent, so the test itself holds it until the drop at the end.
    Diagram* other = new Diagram(nullptr, nullptr);
    WebDocumentNode* elsewhere = addNode(other, 0, 0);
    // Gives elsewhere a sibling to change places with, so the refused stacking order cannot come
    // from its being alone on its page.
    addNode(other, 10, 0);

    // One selection with the expected answer of each predicate; subject is the node the commands
    // would act on, null when there is none on this page.
    struct Case {
        const char* name;
        WebHierarchicalElement* primary;
        std::vector<WebDocumentNode*> others;
        bool align, zOrder, cellSelected;
        WebDocumentNode* subject;
    };
    // Aligning needs another node besides the primary, and the primary may be the page itself.
    // Stacking looks at the primary alone: two nodes can still be restacked, the page with a node
    // cannot. A primary on another page refuses both, even with a node of this page added.
    const Case cases[] = {
        {"nothing", nullptr, {}, false, false, false, nullptr},
        {"one node", a, {}, false, true, false, a},
        {"two nodes", a, {b}, true, true, false, a},
        {"the page", page, {}, false, false, false, page},
        {"the page and a node", page, {a}, true, false, false, page},
        {"a cell: the table is the subject", cell, {}, false, true, true, table},
        {"a node of another page", elsewhere, {a}, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selection.SetSelectedElement(c.primary, true);
        for (WebDocumentNode* node : c.others)
            selection.AddSelectedNode(node);
        EditorCommands editor = commands();
        EXPECT_EQ(editor.canAlignSelection(), c.align);
        EXPECT_EQ(editor.canChangeZOrder(), c.zOrder);
        EXPECT_EQ(editor.isTableCellSelected(), c.cellSelected);
        // The first flag lets a page be the answer, the second replaces a cell by its table. With
        // (true, true) a cell gives the table; the calls after the loop turn off one flag at a
        // time.
        EXPECT_EQ(editor.getSelectedNode(true, true), c.subject);
        EXPECT_FALSE(editor.isMindMapPage());
    }
    // The cell itself when compound parts are kept; pages only when allowed.
    select(cell);
    EXPECT_EQ(commands().getSelectedNode(true, false), cell);
    select(page);
    EXPECT_EQ(commands().getSelectedNode(false, true), nullptr);

    WebMindMap* map = new WebMindMap(nullptr, nullptr);
    SelectionModel none;
    // The answer depends on the page alone: the selection is empty here, and a null page gives
    // false instead of failing.
    EXPECT_TRUE(EditorCommands(map, none).isMindMapPage());
    EXPECT_FALSE(EditorCommands(nullptr, none).isMindMapPage());
    // Emptied before the two extra pages lose the references this test holds.
    selection.Clear();
    map->drop();
    other->drop();
}

TEST_F(EditorCommandsTest, StackingOrderMovesOnePlaceAmongFreeNodes)
{
    WebDocumentNode* a = addNode(page, 0, 0);
    WebDocumentNode* b = addNode(page, 10, 0);
    WebDocumentNode* c = addNode(page, 20, 0);
    const s32 A = a->getId(), B = b->getId(), C = c->getId();
    auto order = [&] { return orderOf(page); };
    // The inner lambda copies id, because it is called after run has returned and its parameter is
    // gone.
    auto run = [&](int id) { return [this, id](UndoManager*) { commands().run(id); }; };

    // At either end of the order a move has nowhere to go and must leave no undo step, whether it
    // is asked for by the canvas's id or the menu bar's.
    select(c);
    EXPECT_TRUE(keepsUndoContract(undo, order, run(ID_EDITOR_MOVE_FORWARD), UndoStep::None)) << "front-most forward";
    EXPECT_TRUE(keepsUndoContract(undo, order, run(ID_MOVE_TO_FRONT), UndoStep::None)) << "front-most to front";
    select(a);
    EXPECT_TRUE(keepsUndoContract(undo, order, run(ID_EDITOR_MOVE_TO_BACK), UndoStep::None)) << "back-most to back";
    EXPECT_TRUE(keepsUndoContract(undo, order, run(ID_MOVE_BACK), UndoStep::None)) << "back-most back";

    // The four moves build on one another, since keepsUndoContract leaves the command's result in
    // place: A B C, forward A C B, back A B C, to back B A C, to front A C B. The ids alternate
    // between the canvas's and the menu bar's, which run the same commands.
    select(b);
    EXPECT_TRUE(keepsUndoContract(undo, order, run(ID_EDITOR_MOVE_FORWARD))) << "second of three forward";
    EXPECT_EQ(order(), (std::vector<s32>{A, C, B}));
    EXPECT_TRUE(keepsUndoContract(undo, order, run(ID_MOVE_BACK))) << "back again";
    EXPECT_EQ(order(), (std::vector<s32>{A, B, C}));
    EXPECT_TRUE(keepsUndoContract(undo, order, run(ID_MOVE_TO_BACK)));
    EXPECT_EQ(order(), (std::vector<s32>{B, A, C}));
    EXPECT_TRUE(keepsUndoContract(undo, order, run(ID_EDITOR_MOVE_TO_FRONT)));
    EXPECT_EQ(order(), (std::vector<s32>{A, C, B}));
    // The node stayed whole and selected through every move.
    EXPECT_EQ(b->getParent(), page);
    EXPECT_EQ(selection.GetSelectedElement(), b);

    // The command answers what the canvas does next.
    select(a);
    // The order is A C B here, so a moves to C A B and a new layout is asked for. The first
    // moveToBack restores A C B; the second finds a at the back already and asks for nothing.
    const SEditOutcome moved = commands().moveForward();
    EXPECT_TRUE(moved.relayout);
    EXPECT_FALSE(moved.endEditing);
    commands().moveToBack();
    const SEditOutcome unmoved = commands().moveToBack();
    EXPECT_FALSE(unmoved.relayout);
}

TEST_F(EditorCommandsTest, MoveBackCountsOnlyFreeNodesBeforeTheSubject)
{
    // A text node whose children are a span and one free node: nothing free lies before it.
    WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
    text->drop();
    WebTextSpan* span = new WebTextSpan(text, nullptr);
    span->setText(L"words");
    span->drop();
    WebDocumentNode* inner = addNode(text, 5, 5);
    select(inner);
    // The predicate stays true although moving back will do nothing: it does not look at whether
    // there is a place to move to.
    EXPECT_TRUE(commands().canChangeZOrder());
    EXPECT_TRUE(keepsUndoContract(
        undo, [&] { return orderOf(text); }, [&](UndoManager*) { commands().moveBackward(); }, UndoStep::None));
    // Forward from the front stays put too; to the back goes before the span.
    EXPECT_TRUE(keepsUndoContract(
        undo, [&] { return orderOf(text); }, [&](UndoManager*) { commands().moveToBack(); }));
    // The two commands differ: one step back counts free nodes only and finds none, while to the
    // back takes index 0, in front of the span that held it.
    EXPECT_EQ(text->getChildIndex(inner), 0);
}

TEST_F(EditorCommandsTest, AlignLeftLinesUpNodesOfDifferentContainersOnThePage)
{
    WebDocumentNode* reference = addNode(page, 300, 40, 60, 30);
    WebDocumentNode* container = addNode(page, 100, 200, 300, 200);
    container->setAcceptsDraggedLayoutChildren(true);
    // Laid out at (110, 220), the container's (100, 200) plus its own (10, 20).
    WebDocumentNode* inside = addNode(container, 10, 20, 50, 20);
    WebDocumentNode* free = addNode(page, 20, 300, 80, 20);
    // Selected with the others but not read by lefts, so the test pins only that a line in the
    // selection does not keep the nodes from aligning.
    WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
    line->drop();
    layoutPage();
    select(reference, {inside, free, line});
    ASSERT_TRUE(commands().canAlignSelection());

    // Lays out the page before reading, so the laid-out positions follow the stored ones that a
    // command or an undo has just changed. The two y values show that aligning left moves nothing
    // vertically.
    auto lefts = [&] {
        layoutPage();
        return std::vector<s32>{reference->getLayoutPosition().x, inside->getLayoutPosition().x,
                                free->getLayoutPosition().x, inside->getLayoutPosition().y,
                                free->getLayoutPosition().y};
    };
    EXPECT_TRUE(keepsUndoContract(undo, lefts, [&](UndoManager*) { commands().run(ID_ALIGN_LEFT); }));
    EXPECT_EQ(lefts(), (std::vector<s32>{300, 300, 300, 220, 300}));
    // Stored positions moved relative to each node's own container.
    EXPECT_EQ(inside->getPosition().x, 200);
    EXPECT_EQ(reference->getPosition().x, 300);

    // Right and bottom edges line up too; Top on aligned nodes changes nothing more.
    EXPECT_TRUE(keepsUndoContract(undo, lefts, [&](UndoManager*) { commands().align(AlignEdge::Right); }));
    // The reference's right edge is 300 + 60 = 360. The nodes keep their widths, so inside, 50
    // wide, starts at 310 and free, 80 wide, at 280.
    EXPECT_EQ(inside->getLayoutRect().lowerRightCorner.x, 360);
    EXPECT_EQ(free->getLayoutRect().lowerRightCorner.x, 360);
    EXPECT_TRUE(keepsUndoContract(undo, lefts, [&](UndoManager*) { commands().align(AlignEdge::Bottom); }));
    // The reference's bottom is 40 + 30 = 70, so inside, 20 high, starts at 50. That is above its
    // container, which begins at y 200: aligning does not keep a node within its container.
    EXPECT_EQ(inside->getLayoutRect().lowerRightCorner.y, 70);
    EXPECT_TRUE(keepsUndoContract(undo, lefts, [&](UndoManager*) { commands().align(AlignEdge::Top); }));
    EXPECT_EQ(free->getLayoutPosition().y, 40);
    EXPECT_TRUE(keepsUndoContract(undo, lefts, [&](UndoManager*) { commands().align(AlignEdge::Top); },
                                  UndoStep::None));
}

TEST_F(EditorCommandsTest, SameSizeGivesTheReferencesLaidOutSize)
{
    // A reference docked left in a container: stored 50 x 30, laid out 50 x 120.
    WebDocumentNode* container = addNode(page, 0, 0, 200, 120);
    container->setAcceptsDraggedLayoutChildren(true);
    WebDocumentNode* docked = addNode(container, 0, 0, 50, 30);
    docked->setPositionType(5);
    WebDocumentNode* a = addNode(page, 300, 0, 10, 10);
    WebDocumentNode* b = addNode(page, 400, 0, 90, 15);
    layoutPage();
    // The test rests on this difference between the stored height 30 and the laid-out height 120;
    // without it the result could not tell which of the two was copied.
    ASSERT_EQ(docked->getLayoutSize(), (kel::core::dimension2d<s32>(50, 120)));
    select(docked, {a, b});

    // Reads stored sizes. The others take 50 x 120 while the reference keeps its stored 50 x 30,
    // so the command must not write to the reference.
    auto sizes = [&] {
        return std::vector<s32>{a->getSize().width, a->getSize().height, b->getSize().width, b->getSize().height,
                                docked->getSize().width, docked->getSize().height};
    };
    EXPECT_TRUE(keepsUndoContract(undo, sizes, [&](UndoManager*) { commands().run(ID_ALIGN_SAME_SIZE); }));
    EXPECT_EQ(sizes(), (std::vector<s32>{50, 120, 50, 120, 50, 30}));

    // Without other nodes, or without a reference, nothing happens.
    select(docked);
    EXPECT_FALSE(commands().makeSameSize().relayout);
    // A node added to an empty selection does not become the primary, so there is no reference to
    // take a size from.
    selection.Clear();
    selection.AddSelectedNode(a);
    EXPECT_TRUE(keepsUndoContract(undo, sizes, [&](UndoManager*) { commands().makeSameSize(); }, UndoStep::None));
}

TEST_F(EditorCommandsTest, ImageCommandsNeedAnImage)
{
    WebDocumentImageNode* node = new WebDocumentImageNode(page, nullptr);
    node->setSize(10, 10);
    node->drop();
    select(node);
    auto size = [&] { return std::make_tuple(node->getSize().width, node->getSize().height); };

    // No image: both do nothing.
    EXPECT_TRUE(keepsUndoContract(undo, size, [&](UndoManager*) { commands().run(ID_IMAGE_ORIGINAL_SIZE); },
                                  UndoStep::None));
    EXPECT_FALSE(commands().run(ID_IMAGE_RELOAD).relayout);
    EXPECT_TRUE(renderer.reloads.empty());

    TestImage* picture = new TestImage(L"photo.png", 64, 48);
    node->setImage(picture);
    // The test's own reference goes; from here on the node is what keeps the picture.
    picture->drop();
    EXPECT_TRUE(keepsUndoContract(undo, size, [&](UndoManager*) { commands().restoreOriginalImageSize(); }));
    EXPECT_EQ(size(), std::make_tuple(64, 48));

    // A reload reaches the renderer with the picture's name and asks for a new layout, but it is
    // no edit: the undo step count and the node's size stay as they were.
    const kel::u32 steps = undo->getUndoStepCount();
    EXPECT_TRUE(commands().reloadImageFromDisk().relayout);
    EXPECT_EQ(undo->getUndoStepCount(), steps);
    ASSERT_EQ(renderer.reloads.size(), 1u);
    EXPECT_EQ(renderer.reloads[0], L"photo.png");
    EXPECT_EQ(size(), std::make_tuple(64, 48));
}

// ---- Tables

// On the page, rows, columns, cells, and the slots the cells' spans cover.
using TableState = std::tuple<bool, s32, s32, s32, s32>;

// Assumes that the table's children are cells, as the cast is unchecked. With spans of one, cells
// and slots are equal; more slots than cells means that some cell spans several places.
TableState stateOf(WebDocumentNodeTable* table, Diagram* page)
{
    s32 slots = 0;
    for (WebHierarchicalElement* child : table->getChildren()) {
        const auto* cell = static_cast<WebDocumentNodeTableCell*>(child);
        slots += cell->getColSpan() * cell->getRowSpan();
    }
    return TableState(table->getParent() == page, table->getRowCount(), table->getColumnCount(),
                      static_cast<s32>(table->getChildren().size()), slots);
}

TEST_F(EditorCommandsTest, TableCommandsActOnTheSelectedCellsTable)
{
    WebDocumentNodeTable* table = addTable(3, 2);
    layoutPage();
    auto state = [&] { return stateOf(table, page); };
    struct Case {
        int id;
        TableState after;
    };
    // Starting from 2 rows of 3 columns, an inserted row adds 3 cells and an inserted column 2. A
    // split adds as many cells as an insert but also widens spans: split vertically, 8 cells cover
    // 9 slots, which fits the other row's cell spanning both halves; split horizontally, 9 cells
    // cover 11, for the two neighbours in the row. A deleted table keeps its cells and only leaves
    // the page.
    const Case cases[] = {
        {ID_TABLE_INSERT_ROW_ABOVE, {true, 3, 3, 9, 9}},   {ID_TABLE_INSERT_ROW_BELOW, {true, 3, 3, 9, 9}},
        {ID_TABLE_INSERT_COLUMN_LEFT, {true, 2, 4, 8, 8}},  {ID_TABLE_INSERT_COLUMN_RIGHT, {true, 2, 4, 8, 8}},
        {ID_TABLE_DELETE_COLUMN, {true, 2, 2, 4, 4}},       {ID_TABLE_DELETE_ROW, {true, 1, 3, 3, 3}},
        {ID_TABLE_SPLIT_VERTICALLY, {true, 2, 4, 8, 9}},    {ID_TABLE_SPLIT_HORIZONTALLY, {true, 3, 3, 9, 11}},
        {ID_TABLE_DELETE_TABLE, {false, 2, 3, 6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The cell is looked up and selected anew for each case, since the command before may have
        // removed it or changed the selection.
        select(cellAt(table, 1, 1));
        EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) { commands().run(c.id); }));
        EXPECT_EQ(state(), c.after);
        undo->undo();
        // Stops the test if the undo did not bring back the 2 x 3 table, because the later cases
        // would then start from the wrong one.
        ASSERT_EQ(state(), (TableState{true, 2, 3, 6, 6}));
    }

    // The table selected as a whole: the commands take its first cell.
    select(table);
    EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) { commands().run(ID_TABLE_INSERT_ROW_ABOVE); }));
    EXPECT_EQ(state(), (TableState{true, 3, 3, 9, 9}));

    // Any other node only asks for a redraw.
    WebDocumentNode* node = addNode(page, 500, 0);
    select(node);
    const SEditOutcome other = commands().run(ID_TABLE_DELETE_ROW);
    EXPECT_TRUE(other.redraw);
    EXPECT_FALSE(other.relayout);
}

TEST_F(EditorCommandsTest, DeletingTheLastRowRemovesTheTableInTheSameStep)
{
    WebDocumentNodeTable* table = addTable(2, 1);
    layoutPage();
    WebDocumentNodeTableCell* cell = cellAt(table, 0, 0);
    select(cell);
    // Declared outside the lambda, which returns nothing, so the outcome can still be checked
    // after keepsUndoContract has run the command.
    SEditOutcome result;
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return stateOf(table, page); },
                                  [&](UndoManager*) { result = commands(cell).run(ID_TABLE_DELETE_ROW); }));
    // addTable gave up its reference, so reading the removed table here relies on the undo step
    // still holding it.
    EXPECT_EQ(table->getParent(), nullptr);
    // Nothing is left selected or edited in the removed table.
    EXPECT_TRUE(result.endEditing);
    EXPECT_EQ(selection.GetSelectedElement(), nullptr);
    EXPECT_TRUE(hasFlag(result.refresh, RefreshFlags::Structure));
    EXPECT_TRUE(hasFlag(result.refresh, RefreshFlags::Content));
}

TEST_F(EditorCommandsTest, DeletingTheRowOfTheEditedCellEndsEditingAndSelectsTheTable)
{
    WebDocumentNodeTable* table = addTable(2, 3);
    layoutPage();
    WebDocumentNodeTableCell* edited = cellAt(table, 1, 0);
    WebDocumentNodeTableCell* kept = cellAt(table, 0, 1);
    // Two of the three selected cells lie in the row to be deleted; kept lies in row 0 and
    // survives. It still leaves the selection, which ends as the table alone.
    select(edited, {cellAt(table, 1, 1), kept});
    const SEditOutcome result = commands(edited).run(ID_TABLE_DELETE_ROW);
    EXPECT_EQ(table->getRowCount(), 2);
    EXPECT_EQ(edited->getParent(), nullptr);
    EXPECT_TRUE(result.endEditing);
    EXPECT_TRUE(result.relayout);
    EXPECT_TRUE(hasFlag(result.refresh, RefreshFlags::Structure));
    EXPECT_EQ(selection.GetSelectedElement(), table);
    EXPECT_EQ(selection.GetSelectedNodes().size(), 0u);

    // Editing a cell of a row that stays goes on.
    WebDocumentNodeTableCell* stays = cellAt(table, 0, 0);
    // Here the edited cell remains in the table, so neither editing nor the selection may be
    // disturbed by the new row.
    select(stays);
    const SEditOutcome other = commands(stays).run(ID_TABLE_INSERT_ROW_BELOW);
    EXPECT_FALSE(other.endEditing);
    EXPECT_EQ(selection.GetSelectedElement(), stays);
}

TEST_F(EditorCommandsTest, MergingSelectsTheMergedCell)
{
    WebDocumentNodeTable* table = addTable(3, 2);
    layoutPage();
    WebDocumentNodeTableCell* first = cellAt(table, 0, 0);
    WebDocumentNodeTableCell* second = cellAt(table, 0, 1);
    // The right cell is primary and edited, the left one merely added. The merged cell is the left
    // one all the same, so the selection moves to it and editing of the absorbed cell ends.
    select(second, {first});
    SEditOutcome result;
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return stateOf(table, page); },
                                  [&](UndoManager*) { result = commands(second).run(ID_TABLE_MERGE_CELLS); }));
    EXPECT_TRUE(result.endEditing);
    EXPECT_TRUE(hasFlag(result.refresh, RefreshFlags::Selection));
    EXPECT_EQ(selection.GetSelectedElement(), first);
    EXPECT_EQ(first->getColSpan(), 2);
    EXPECT_EQ(selection.GetSelectedNodes().size(), 0u);
}

TEST_F(EditorCommandsTest, RefusedTableCommandsRecordNothingAndKeepTheSelection)
{
    // Cells of two tables do not merge.
    WebDocumentNodeTable* one = addTable(2, 1);
    WebDocumentNodeTable* two = addTable(2, 1);
    layoutPage();
    WebDocumentNodeTableCell* a = cellAt(one, 0, 0);
    WebDocumentNodeTableCell* b = cellAt(two, 0, 1);
    select(a, {b});
    auto both = [&] { return std::make_tuple(stateOf(one, page), stateOf(two, page)); };
    SEditOutcome result;
    EXPECT_TRUE(keepsUndoContract(undo, both, [&](UndoManager*) { result = commands(a).run(ID_TABLE_MERGE_CELLS); },
                                  UndoStep::None));
    EXPECT_FALSE(result.endEditing);
    EXPECT_EQ(selection.GetSelectedElement(), a);
    // Counts the added nodes without the primary: b is still there beside a, so the refused merge
    // left both parts of the selection alone.
    EXPECT_EQ(selection.GetSelectedNodes().size(), 1u);

    // A crafted table with a cell whose row number is out of range: the commands that
    // need the cell's row refuse, and a lone cell merges with nothing.
    WebDocumentNodeTable* crafted = addTable(2, 2);
    // The first argument is the row number: 5000 in a table whose rows are 0 and 1.
    WebDocumentNodeTableCell* stray = crafted->addCell(5000, kel::core::dimension2d<kel::f32>(0.5f, 0.5f));
    layoutPage();
    select(stray);
    // The same cell serves for the whole list, since a refused command leaves the table and the
    // selection as they were for the next.
    for (int id : {ID_TABLE_DELETE_ROW, ID_TABLE_INSERT_ROW_ABOVE, ID_TABLE_INSERT_ROW_BELOW,
                   ID_TABLE_SPLIT_HORIZONTALLY, ID_TABLE_MERGE_CELLS}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(keepsUndoContract(undo, [&] { return stateOf(crafted, page); },
                                      [&](UndoManager*) { result = commands(stray).run(id); }, UndoStep::None));
        EXPECT_FALSE(result.endEditing);
        EXPECT_EQ(selection.GetSelectedElement(), stray);
    }
}

TEST_F(EditorCommandsTest, EveryServedIdRunsAndOthersDoNothing)
{
    for (int id = 6000; id <= 6239; ++id) {
        // Written as plain numbers, so a change of the command ids shows up here. The ranges hold
        // 4 and 19 ids, and with the two single ones 25 of the 240 tried are served.
        const bool served = (id >= 6055 && id <= 6058) || (id >= 6062 && id <= 6080) || id == 6092 || id == 6093;
        EXPECT_EQ(EditorCommands::servesCommand(id), served) << id;
    }
    WebDocumentNode* a = addNode(page, 0, 0);
    addNode(page, 10, 0);
    select(a);
    // An id that is not served returns an outcome asking for nothing. The second node gives a a
    // place to move to, so its index 0 afterwards shows that no stacking command ran.
    const SEditOutcome none = commands().run(ID_FILE_NEW);
    EXPECT_FALSE(none.relayout || none.redraw || none.endEditing);
    EXPECT_EQ(page->getChildIndex(a), 0);
}

} // namespace
