/*
 * Runs whole press, move and release sequences of SelectTool on a page with nodes, lines, tables
 * and mind-map topics, and checks the geometry left behind, the undo steps and what the calls ask
 * the views to refresh. A press reads handles and hit areas that have to be in place first, and
 * notes in the shared canvas state what is being dragged. A node keeps its stored place during the
 * moves and gets its new one at the release. State and selection outlive a single tool, so loops
 * over cases tidy up between them.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentNodeTable.h"

#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TableCells.h"

#include "gesture_test_support.h"

namespace gesturetest {
namespace {

using SelectToolTest = GestureFixture;

// The centre of a handle, where a user presses it.
point centreOf(const CanvasState& state, EditorHandle h)
{
    // Handles are placed by the layout, so this is only valid after one with the node selected.
    // Halves are cut to whole units.
    const area& a = state.handle(h).area;
    return point((a.upperLeftCorner.x + a.lowerRightCorner.x) / 2, (a.upperLeftCorner.y + a.lowerRightCorner.y) / 2);
}

// One drag of a handle. The expected rectangle is given by its edges: left, top, right, bottom.
struct ResizeCase {
    const char* name;
    EditorHandle handle;
    point pointer; // where the handle is released (absolute)
    bool shift;
    area expected;
};

// A 100 x 50 node at (100, 100), each handle dragged and released.
TEST_F(SelectToolTest, ResizeHandlesFollowThePointerWithMinimumAndAspect)
{
    // Top-left released at (104, 99) means a handle centre at (94, 94) and a travel of (10, 5).
    // The opposite corner stays put and, without Shift, each side keeps at least 10 units: a
    // travel of (200, 200) ends at (190, 140). With Shift, x = 140 gives width 40 and, at 2 to 1,
    // height 20. Past the right edge at x = 250 the width is held at 10, the height becomes 5 and
    // the right edge moves to 260.
    const ResizeCase cases[] = {
        {"top-left by (10, 5)", EditorHandle::TopLeft, {104, 99}, false, {110, 105, 200, 150}},
        {"top-left past the opposite corner", EditorHandle::TopLeft, {294, 294}, false, {190, 140, 200, 150}},
        {"top-right", EditorHandle::TopRight, {225, 84}, false, {100, 90, 220, 150}},
        {"bottom-left", EditorHandle::BottomLeft, {84, 170}, false, {90, 100, 200, 165}},
        {"bottom-right shrunk below the minimum", EditorHandle::BottomRight, {0, 0}, false, {100, 100, 110, 110}},
        {"top edge ignores x", EditorHandle::Top, {300, 74}, false, {100, 80, 200, 150}},
        {"bottom edge", EditorHandle::Bottom, {0, 175}, false, {100, 100, 200, 170}},
        {"left edge", EditorHandle::Left, {64, 0}, false, {70, 100, 200, 150}},
        {"right edge 50 units left of the left edge", EditorHandle::Right, {55, 124}, false, {100, 100, 110, 150}},
        // With Shift the dragged x is the pointer's and the height follows the width.
        {"shift bottom-right to width 40", EditorHandle::BottomRight, {140, 999}, true, {100, 100, 140, 120}},
        {"shift top-left to width 50", EditorHandle::TopLeft, {150, 0}, true, {150, 125, 200, 150}},
        {"shift top-left past the right edge", EditorHandle::TopLeft, {250, 0}, true, {250, 145, 260, 150}},
        {"shift bottom-left", EditorHandle::BottomLeft, {80, 0}, true, {80, 100, 200, 160}},
        {"shift top-right", EditorHandle::TopRight, {300, 0}, true, {100, 50, 300, 150}},
        {"shift on an edge changes nothing of the rule", EditorHandle::Right, {250, 0}, true, {100, 100, 245, 150}},
    };
    for (const ResizeCase& c : cases) {
        WebDocumentNode* n = node(100, 100, 100, 50);
        select(n);
        layout();
        const point press = centreOf(state, c.handle);
        // Edges move by the pointer's travel, corners with Shift to the pointer.
        drag(press, {point((press.x + c.pointer.x) / 2, press.y), c.pointer}, c.shift);
        EXPECT_EQ(n->getLayoutRect(), c.expected) << c.name;
        // The next case places a new node on the same spot, so this one has to go, and the
        // selection must not go on pointing at it.
        n->removeFromParent(nullptr);
        host.selection.Clear();
    }
}

TEST_F(SelectToolTest, SnapTruncatesTheMovedCornerTowardsZeroAndNeverSnapsAResize)
{
    host.viewFlags.snapToGrid = true;
    struct Case {
        const char* name;
        int dx;
        point stored;
    } cases[] = {
        {"to x = 37", 20, {30, 10}},
        {"to x = -7", -24, {0, 10}},
        {"to x = -15", -32, {-10, 10}},
    };
    // 17 + 20 = 37 is stored as 30, 17 - 24 = -7 as 0 and 17 - 32 = -15 as -10; rounding down
    // would give -10 and -20 for the last two. y is snapped as well, from 17 to 10, though the
    // pointer does not move down.
    for (const Case& c : cases) {
        WebDocumentNode* n = node(17, 17, 20, 20);
        drag({27, 27}, {{27 + c.dx / 2, 27}, {27 + c.dx, 27}});
        EXPECT_EQ(n->getPosition(), c.stored) << c.name;
        EXPECT_EQ(n->getSize(), (kel::core::dimension2d<kel::s32>(20, 20))) << c.name;
        n->removeFromParent(nullptr);
    }
    WebDocumentNode* n = node(17, 17, 20, 20);
    select(n);
    layout();
    const point press = centreOf(state, EditorHandle::Right);
    // Thirteen units widen the node from 20 to 33 while its left and top edges stay at 17.
    drag(press, {point(press.x + 13, press.y)});
    EXPECT_EQ(n->getLayoutRect(), area(17, 17, 50, 37)) << "a resize keeps its odd width and place";
}

TEST_F(SelectToolTest, EachGestureIsOneUndoStepAndAClickRecordsNothing)
{
    WebDocumentNode* box = container(200, 200, 200, 200);
    WebDocumentNode* a = node(10, 10, 20, 20);
    WebDocumentNode* inner1 = node(20, 20, 20, 20, box);
    WebDocumentNode* inner2 = node(60, 20, 20, 20, box);
    // All three nodes are watched in every step, so a drag that disturbs a bystander is noticed
    // too.
    auto both = [&] { return std::vector<Placement>{placement(a), placement(inner1), placement(inner2)}; };

    EXPECT_TRUE(keepsUndoContract(
        undo, both,
        [&](UndoManager*) {
            drag({20, 20}, {});
        },
        UndoStep::None))
        << "a click on a free node without movement";
    EXPECT_TRUE(keepsUndoContract(
        undo, both,
        [&](UndoManager*) {
            // Something did move in between; only the end position counts, so no step may be left.
            drag({20, 20}, {{21, 21}, {20, 20}});
        },
        UndoStep::None))
        << "a drag that comes back to its start";

    EXPECT_TRUE(keepsUndoContract(undo, both, [&](UndoManager*) {
        drag({20, 20}, {{100, 100}, {260, 270}});
    })) << "into the container";
    // The press is 10 units inside the node, so a release at (260, 270) puts its corner at (250,
    // 260); less the container's (200, 200) that is (50, 60). The state is read after
    // keepsUndoContract(), which therefore has to leave the edit in place.
    EXPECT_EQ(placement(a), (Placement{box, 50, 60, 20, 20})) << "stored relative to the container";

    EXPECT_TRUE(keepsUndoContract(undo, both, [&](UndoManager*) {
        drag({260, 270}, {{100, 100}, {50, 40}});
    })) << "out again onto the page";
    // Out at (50, 40), the same 10 units of grip give (40, 30), stored as page coordinates.
    EXPECT_EQ(placement(a), (Placement{page, 40, 30, 20, 20}));

    // Moving a child inside its container keeps the children's order.
    EXPECT_TRUE(keepsUndoContract(undo, both, [&](UndoManager*) {
        drag({230, 230}, {{300, 300}, {330, 340}});
    })) << "inside the container";
    // The child sits at (220, 220) on the page and travels (100, 110), from (20, 20) to (120, 130)
    // in the container.
    EXPECT_EQ(placement(inner1), (Placement{box, 120, 130, 20, 20}));
    EXPECT_EQ(*box->getChildren().begin(), inner1) << "the child kept its place among its siblings";
}

// The moves a drag is sent may stop short of where the button goes up (the
// toolkit may hand over only the first of a burst): the release's own point
// ends the move or resize, in one step that undo takes back exactly.
TEST_F(SelectToolTest, ADragEndsWhereTheButtonIsReleasedWhateverMovesCame)
{
    struct Case {
        const char* name;
        EditorHandle handle; // None: the node itself is pressed
        std::vector<point> moves;
        point offset; // of the release from the press
        bool shift;
        Placement expected;
    };
    // A press at (120, 120) plus (100, 100) takes the node's corner from 100 to 200 on both axes.
    // In the last case the corner follows the pointer's x: the handle's centre is 5 units right of
    // the node's edge, so 200 + 5 + 95 = 300 makes a width of 200 and, at 2 to 1, a height of 100.
    const Case cases[] = {
        {"a move, one move seen", EditorHandle::None, {{35, 30}}, {100, 100}, false, {page, 200, 200, 100, 50}},
        {"a move, no move seen", EditorHandle::None, {}, {-40, 20}, false, {page, 60, 120, 100, 50}},
        {"a resize", EditorHandle::BottomRight, {{5, 5}}, {40, 30}, false, {page, 100, 100, 140, 80}},
        {"a resize keeping the aspect", EditorHandle::BottomRight, {{5, 5}}, {95, 0}, true, {page, 100, 100, 200, 100}},
    };
    for (const Case& c : cases) {
        WebDocumentNode* n = node(100, 100, 100, 50);
        select(n);
        layout();
        const point press = c.handle == EditorHandle::None ? point(120, 120) : centreOf(state, c.handle);
        EXPECT_TRUE(keepsUndoContract(undo, [&] { return placement(n); }, [&](UndoManager*) {
            // Played by hand instead of through drag(), so that the release can lie beyond the
            // last move.
            SelectTool gesture(context());
            gesture.press(SPointer{press, c.shift});
            for (const point& move : c.moves)
                gesture.move(SPointer{press + move, c.shift});
            gesture.release(SPointer{press + c.offset, c.shift});
        })) << c.name;
        EXPECT_EQ(placement(n), c.expected) << c.name;
        n->removeFromParent(nullptr);
        host.selection.Clear();
    }
}

TEST_F(SelectToolTest, AttachedLinesMoveOnceWithTheirNode)
{
    WebDocumentNode* n = node(100, 100, 40, 40);
    WebDocumentNode* other = node(300, 100, 40, 40);
    // Tied to n at both ends, so a move of n reaches this line twice; its waypoints must still be
    // shifted once.
    WebDocumentLineNode* loop = line({0, 0}, n, {0, 0}, n);
    addWaypoint(loop, {120, 60});
    addWaypoint(loop, {170, 120});
    WebDocumentLineNode* toOther = line({0, 0}, n, {0, 0}, other);
    addWaypoint(toOther, {200, 200});
    WebDocumentLineNode* halfFree = line({50, 300}, nullptr, {0, 0}, n);

    drag({120, 120}, {{125, 122}, {130, 125}});
    EXPECT_EQ(n->getPosition(), point(110, 105));
    // The node travels (10, 5), so (120, 60) becomes (130, 65); a second shift would show as (140,
    // 70).
    EXPECT_EQ(waypointsOf(loop), (std::vector<point>{{130, 65}, {180, 125}})) << "the self-loop moves once";
    EXPECT_EQ(waypointsOf(toOther), (std::vector<point>{{200, 200}})) << "a line to another node stays";
    EXPECT_EQ(halfFree->getFromCoords(), point(50, 300)) << "an unselected line's free end stays";

    // The loop selected with its node: it moves by its own rectangle, once.
    select(n, {loop, halfFree});
    // A further (10, 10) on top of the first drag, so the loop's first waypoint goes on from (130,
    // 65) to (140, 75).
    drag({120, 120}, {{130, 130}});
    EXPECT_EQ(waypointsOf(loop), (std::vector<point>{{140, 75}, {190, 135}})) << "a selected self-loop";
    EXPECT_EQ(halfFree->getFromCoords(), point(60, 310)) << "a selected line's free end follows";
    EXPECT_EQ(halfFree->getParent(), page) << "a line is never re-parented";
}

TEST_F(SelectToolTest, LostCaptureMidDragChangesNothing)
{
    WebDocumentNode* n = node(100, 100, 40, 40);
    layout();
    const Placement before = placement(n);
    // Counted besides the placement, because a step that changes nothing would not show in the
    // placement.
    const kel::u32 steps = undo->getUndoStepCount();
    {
        SelectTool gesture(context());
        gesture.press(SPointer{{120, 120}, false, false});
        gesture.move(SPointer{{150, 150}});
        // Stands for the lost capture: it clears the pressed button and the drag, which is why the
        // late move and release below find nothing to do.
        gesture.cancel();
        EXPECT_FALSE(state.leftButtonDown);
        EXPECT_FALSE(state.isMovingOrResizing());
        EXPECT_FALSE(gesture.move(SPointer{{180, 180}}).any()) << "no drag without a button";
        EXPECT_FALSE(gesture.release(SPointer{{180, 180}}).any()) << "nothing to release";
    }
    EXPECT_EQ(placement(n), before);
    EXPECT_EQ(undo->getUndoStepCount(), steps);
}

TEST_F(SelectToolTest, PressOrderAndWhatThePressDrags)
{
    WebDocumentNode* a = node(100, 100, 40, 40);
    WebDocumentNode* b = node(200, 100, 40, 40);
    WebDocumentNode* c = node(300, 100, 40, 40);
    select(a, {b});
    layout();
    SelectTool gesture(context());

    // A selected node drags the whole selection.
    gesture.press(SPointer{{210, 110}, false, false});
    ASSERT_EQ(state.draggingRects.size(), 2u);
    EXPECT_EQ(state.draggingRects[0].node, b);
    EXPECT_EQ(state.draggingRects[1].node, a);
    EXPECT_EQ(host.selection.GetSelectedElement(), b);
    EXPECT_EQ(host.selection.GetSelectedNodes().size(), 1u);
    gesture.cancel();

    // Another node drags alone and drops the selection.
    gesture.press(SPointer{{310, 110}, false, false});
    ASSERT_EQ(state.draggingRects.size(), 1u);
    EXPECT_EQ(state.draggingRects[0].node, c);
    EXPECT_EQ(host.selection.GetSelectedNodes().size(), 0u);
    gesture.cancel();

    // With Ctrl the press toggles instead of moving.
    gesture.press(SPointer{{110, 110}, false, true});
    EXPECT_FALSE(state.isMovingOrResizing());
    EXPECT_EQ(host.selection.GetSelectedElement(), a);
    // c was selected by the press before and survived its cancel; the toggle makes a primary and
    // keeps c.
    EXPECT_TRUE(host.selection.IsNodeSelected(c));
    gesture.release(SPointer{state.currentPoint});

    // The move marker of the primary node drags the selection too.
    layout();
    // The layout before this press has moved the marker to a, which the toggle made primary.
    gesture.press(SPointer{centreOf(state, EditorHandle::Move), false, false});
    EXPECT_EQ(state.activeHandle, EditorHandle::Move);
    EXPECT_EQ(state.draggingRects.size(), 2u);
    gesture.cancel();
}

TEST_F(SelectToolTest, CoordinatesPastTheLimitsAreHeldInTheStoredRange)
{
    WebDocumentNode* n = node(100, 100, 40, 40);
    // Both axes overshoot, one each way, so both ends of the range are tested. The size must
    // survive, which shows that the position is held as a whole rather than edge by edge.
    drag({120, 120}, {{2000000000, -2000000000}});
    EXPECT_EQ(n->getPosition(), point(WebDocumentNode::kMaxStoredCoordinate, -WebDocumentNode::kMaxStoredCoordinate));
    EXPECT_EQ(n->getSize(), (kel::core::dimension2d<kel::s32>(40, 40)));

    WebDocumentNode* flat = node(0, 500, 50, 0);
    select(flat);
    layout();
    const point corner = centreOf(state, EditorHandle::BottomRight);
    // Shift would normally set the height from the width in the ratio of the old sides, and with a
    // height of 0 there is no such ratio. The width then grows by the pointer's travel, from 50 to
    // 80.
    drag(corner, {{corner.x + 30, corner.y}}, true);
    EXPECT_EQ(flat->getSize().width, 80) << "no aspect rule for a rectangle without height";
}

// The column widths a user sees, the table laid out.
std::vector<kel::s32> columnsOf(Diagram* page, RecordingRenderer& renderer, WebDocumentNodeTable* table)
{
    // Laid out first, so that widths read after an edit or an undo are current ones. They are
    // copied out so that a list taken earlier can be compared with a later one.
    page->layoutPage(&renderer);
    std::vector<kel::s32> out;
    for (kel::u32 i = 0; i < table->getColumnWidths().size(); ++i)
        out.push_back(table->getColumnWidths()[i]);
    return out;
}

// A container as deep as the tree allows takes no child: the drop onto it is
// refused. The node dropped there stays where it was; a line dragged with it
// still moves, as one step.
TEST_F(SelectToolTest, ADropTheTreeRefusesLeavesTheNodeWhereItWas)
{
    WebHierarchicalElement* deepest = page;
    while (deepest->getDepth() < WebHierarchicalElement::MAX_DEPTH) {
        // The outermost container stands at (300, 300) and each inner one at its parent's origin,
        // so all of them cover the same square and a drop at (350, 350) lands on the deepest.
        WebDocumentNode* n = deepest == page ? node(300, 300, 200, 200) : node(0, 0, 200, 200, deepest);
        n->setAcceptsDraggedLayoutChildren(true);
        deepest = n;
    }
    WebDocumentNode* a = node(10, 10, 20, 20);
    WebDocumentLineNode* free = line({50, 100}, nullptr, {90, 100}, nullptr);
    auto seen = [&] { return std::make_tuple(placement(a), free->getFromCoords(), free->getToCoords()); };

    // The target is offered while the pointer is over it.
    layout();
    {
        SelectTool gesture(context());
        gesture.press(SPointer{{20, 20}, false, false});
        state.currentPoint = {350, 350};
        gesture.move(SPointer{{350, 350}});
        EXPECT_EQ(state.dropTarget, deepest);
        gesture.cancel();
    }

    host.selection.Clear();
    EXPECT_TRUE(keepsUndoContract(
        undo, seen,
        [&](UndoManager*) {
            drag({20, 20}, {{200, 200}, {350, 350}});
        },
        UndoStep::None))
        << "dragged alone: nothing changes";

    select(a, {free});
    EXPECT_TRUE(keepsUndoContract(undo, seen, [&](UndoManager*) {
        drag({20, 20}, {{200, 200}, {350, 350}});
    })) << "dragged with a line: the line moves";
    EXPECT_EQ(placement(a), (Placement{page, 10, 10, 20, 20}));
    // The drag goes 330 units both ways, so (50, 100) ends at (380, 430), while the node dragged
    // with it stays.
    EXPECT_EQ(free->getFromCoords(), point(380, 430));
    EXPECT_TRUE(deepest->getChildren().empty());
}

// What the gesture pointed at went away before the release.
TEST_F(SelectToolTest, WhatLeftThePageDuringTheGestureIsLeftAlone)
{
    WebDocumentNode* box = container(200, 200, 200, 200);
    WebDocumentNode* a = node(10, 10, 20, 20);
    layout();

    // The drop target leaves the page: the node moves as over empty space.
    box->grab();
    {
        // The reference taken above keeps the container alive once it leaves the page, as its
        // children are still asked for afterwards; drop() gives the reference back.
        SelectTool gesture(context());
        gesture.press(SPointer{{20, 20}, false, false});
        state.currentPoint = {260, 270};
        gesture.move(SPointer{{260, 270}});
        // Makes sure that the container really was the target; otherwise its removal would prove
        // nothing.
        ASSERT_EQ(state.dropTarget, box);
        box->removeFromParent(nullptr);
        EXPECT_TRUE(keepsUndoContract(
            undo, [&] { return placement(a); }, [&](UndoManager*) { gesture.release(SPointer{state.currentPoint}); }));
    }
    // (10, 10) plus the travel of (240, 250), in page coordinates; as a child of the container it
    // would read (50, 60).
    EXPECT_EQ(placement(a), (Placement{page, 250, 260, 20, 20}));
    EXPECT_TRUE(box->getChildren().empty());
    box->drop();

    // The dragged node itself leaves the page: nothing is recorded.
    WebDocumentNode* b = node(500, 10, 20, 20);
    layout();
    // The check below still reads b after it has left the page, so the test holds its own
    // reference.
    b->grab();
    {
        SelectTool gesture(context());
        gesture.press(SPointer{{510, 20}, false, false});
        state.currentPoint = {560, 80};
        gesture.move(SPointer{{560, 80}});
        b->removeFromParent(nullptr);
        EXPECT_TRUE(keepsUndoContract(
            undo, [&] { return placement(b); }, [&](UndoManager*) { gesture.release(SPointer{state.currentPoint}); },
            UndoStep::None));
    }
    b->drop();

    // The table loses the column whose border is dragged.
    auto* table = new WebDocumentNodeTable(page, nullptr);
    table->setPosition(50, 600);
    table->setSize(200, 100);
    table->createCells(2, 2);
    table->drop();
    select(table);
    layout();
    // The search starts inside the table and goes right; the press is aimed one unit past the
    // point it returns.
    const point border = tabletest::findBorder(table, {60, 625}, {1, 0}, tabletest::kColumnBorder, 180) + point(1, 0);
    ASSERT_GE(border.x, 1);
    {
        SelectTool gesture(context());
        gesture.press(SPointer{border, false, false});
        ASSERT_TRUE(state.isDraggingTableBorder());
        state.currentPoint = border + point(30, 0);
        gesture.move(SPointer{state.currentPoint});
        // Deleted in mid-drag and without the undo manager, so the drag holds the border of a
        // column that is gone, and any step found later came from the release.
        table->deleteColumn(table->getFirstCellOfRow(0), nullptr);
        layout();
        auto widths = [&] { return columnsOf(page, renderer, table); };
        EXPECT_TRUE(keepsUndoContract(
            undo, widths, [&](UndoManager*) { gesture.release(SPointer{state.currentPoint}); }, UndoStep::None));
    }
}

TEST_F(SelectToolTest, TableBorderDragsAreOneStepAndAStillPressNone)
{
    auto* table = new WebDocumentNodeTable(page, nullptr);
    table->setPosition(50, 60);
    table->setSize(200, 100);
    table->createCells(2, 2);
    table->drop();
    select(table);
    layout();
    // The inner column border, found along the table's middle row.
    const point border = tabletest::findBorder(table, {60, 85}, {1, 0}, tabletest::kColumnBorder, 180) + point(1, 0);
    ASSERT_GE(border.x, 1);
    auto widths = [&] { return columnsOf(page, renderer, table); };
    EXPECT_TRUE(keepsUndoContract(
        undo, widths, [&](UndoManager*) { drag(border, {}); }, UndoStep::None))
        << "a press and release at one point";
    EXPECT_EQ(host.selection.GetSelectedElement(), table);
    EXPECT_TRUE(keepsUndoContract(undo, widths, [&](UndoManager*) {
        drag(border, {{border.x + 30, border.y}});
    })) << "the border dragged 30 units right";
    const auto after = widths();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_GT(after[0], after[1]);
}

TEST_F(SelectToolTest, AWaypointDragOfTheSelectedLineIsOneStep)
{
    WebDocumentLineNode* l = line({100, 300}, nullptr, {300, 300}, nullptr);
    addWaypoint(l, {200, 200});
    select(l);
    layout();
    auto points = [&] { return waypointsOf(l); };
    EXPECT_TRUE(keepsUndoContract(undo, points, [&](UndoManager*) { drag({200, 200}, {{220, 210}, {240, 220}}); }));
    EXPECT_EQ(waypointsOf(l), (std::vector<point>{{240, 220}}));
    EXPECT_EQ(l->getParent(), page);
}

// As a node's drag, the others: a waypoint, a table border
// and the rubber band end at the release when no move came at all.
TEST_F(SelectToolTest, EveryOtherDragEndsWhereTheButtonIsReleased)
{
    WebDocumentLineNode* l = line({100, 300}, nullptr, {300, 300}, nullptr);
    addWaypoint(l, {200, 200});
    select(l);
    layout();
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return waypointsOf(l); }, [&](UndoManager*) {
        // move() is never called, so the release alone has to carry the waypoint from (200, 200)
        // to (240, 220).
        SelectTool gesture(context());
        gesture.press(SPointer{{200, 200}});
        gesture.release(SPointer{{240, 220}});
    }));
    EXPECT_EQ(waypointsOf(l), (std::vector<point>{{240, 220}})) << "the waypoint";

    auto* table = new WebDocumentNodeTable(page, nullptr);
    table->setPosition(400, 60);
    table->setSize(200, 100);
    table->createCells(2, 2);
    table->drop();
    host.selection.Clear();
    select(table);
    layout();
    const point border = tabletest::findBorder(table, {410, 85}, {1, 0}, tabletest::kColumnBorder, 180) + point(1, 0);
    ASSERT_GE(border.x, 1);
    const auto before = columnsOf(page, renderer, table);
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return columnsOf(page, renderer, table); }, [&](UndoManager*) {
        SelectTool gesture(context());
        gesture.press(SPointer{border});
        gesture.release(SPointer{border + point(30, 0)});
    }));
    const auto after = columnsOf(page, renderer, table);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_GT(after[0], before[0]) << "the table border";

    WebDocumentNode* n = node(700, 100, 20, 20);
    host.selection.Clear();
    layout();
    SelectTool band(context());
    band.press(SPointer{{690, 90}});
    // The band from (690, 90) to (730, 130) encloses the node's 20 x 20 units; with no move before
    // it, the release itself has to select.
    EXPECT_EQ(band.release(SPointer{{730, 130}}).refresh, RefreshFlags::Selection);
    EXPECT_EQ(host.selection.GetSelectedElement(), n) << "the rubber band";
}

// What each gesture's release asks of the canvas and the other views: a
// drag of nodes lays every tab out again, a waypoint drag also refreshes the
// selection's views (the line's handles moved), a table border lays this
// canvas out and refreshes the property window, the rubber band refreshes the selection's views once; a click
// that changed nothing asks for nothing.
TEST_F(SelectToolTest, EachReleaseSaysWhatTheViewsMustShow)
{
    WebDocumentNode* n = node(100, 100, 40, 40);
    WebDocumentLineNode* l = line({100, 300}, nullptr, {300, 300}, nullptr);
    addWaypoint(l, {200, 200});
    auto* table = new WebDocumentNodeTable(page, nullptr);
    table->setPosition(400, 60);
    table->setSize(200, 100);
    table->createCells(2, 2);
    table->drop();
    layout();
    const point border = tabletest::findBorder(table, {410, 85}, {1, 0}, tabletest::kColumnBorder, 180) + point(1, 0);
    ASSERT_GE(border.x, 1);
    struct Case {
        const char* name;
        WebDocumentNode* selected;
        point from, to;
        SEditOutcome expected;
    };
    // Builds an expectation with just two fields set; the loop compares only those two of a
    // release.
    auto outcome = [](RefreshFlags refresh, bool relayout) {
        SEditOutcome o;
        o.refresh = refresh;
        o.relayout = relayout;
        return o;
    };
    // All four run in this order on the same page. The node's move by (30, 10) is checked after
    // the loop; the last case presses and releases at one point of the bare page.
    const Case cases[] = {
        {"a node moved", nullptr, {120, 120}, {150, 130}, outcome(RefreshFlags::Content, false)},
        {"a waypoint", l, {200, 200}, {220, 210}, outcome(RefreshFlags::Content | RefreshFlags::Selection, false)},
        {"a table border", table, border, border + point(20, 0), outcome(RefreshFlags::Properties, true)},
        {"a click on the bare page", nullptr, {700, 700}, {700, 700}, outcome(RefreshFlags::Nothing, false)},
    };
    for (const Case& c : cases) {
        host.selection.Clear();
        if (c.selected)
            select(c.selected);
        layout();
        // A new tool for each case, on the canvas state they all share, so the button flag checked
        // at the end of a case also matters to the next.
        SelectTool tool(context());
        const SEditOutcome pressed = tool.press(SPointer{c.from});
        EXPECT_TRUE(pressed.handles && pressed.redraw) << c.name << ": the press shows the selection";
        const SEditOutcome moved = tool.move(SPointer{c.to});
        // A move to the point of the press changes nothing to be seen, so it asks for no redraw.
        EXPECT_EQ(moved.redraw, c.from != c.to) << c.name;
        const SEditOutcome released = tool.release(SPointer{c.to});
        EXPECT_EQ(released.refresh, c.expected.refresh) << c.name;
        EXPECT_EQ(released.relayout, c.expected.relayout) << c.name;
        EXPECT_FALSE(state.leftButtonDown) << c.name;
    }
    EXPECT_EQ(n->getPosition(), point(130, 110));
    EXPECT_EQ(site.pointerHolds, 4) << "every press holds the pointer";
}

// A press on a mind-map marker goes to the canvas, which owns what a new
// topic needs (edit mode, scrolling); the press ends text editing first.
TEST_F(SelectToolTest, AMarkerPressIsHandedToTheCanvas)
{
    // Placed by hand instead of by a layout, because the page has no mind map to show a marker
    // for.
    SEditorHandle& marker = state.handle(EditorHandle::Expand);
    marker.area = area(50, 50, 62, 62);
    marker.visible = true;
    SelectTool tool(context());
    tool.press(SPointer{{55, 55}});
    EXPECT_EQ(site.markers, (std::vector<EditorHandle>{EditorHandle::Expand}));
    // Ending an edit is recorded as a request to edit no node, hence the single null.
    EXPECT_EQ(site.editedNodes, (std::vector<WebHierarchicalElement*>{nullptr}));
    EXPECT_EQ(state.activeHandle, EditorHandle::Expand);
    EXPECT_EQ(tool.cursor({55, 55}).kind, CanvasCursor::Arrow) << "no handle cursor while one is pressed";
    tool.release(SPointer{{55, 55}});
    EXPECT_EQ(tool.cursor({55, 55}), (SCursorChoice{CanvasCursor::Handle, EditorHandle::Expand}));
}

// A right click selects what it is on (placing a caret, never editing)
// unless that is selected already, so the context menu is about it; a
// double click on a picture offers another file for it, one undo step.
TEST_F(SelectToolTest, TheRightAndDoubleClicks)
{
    WebDocumentNode* a = node(100, 100, 40, 40);
    WebDocumentNode* b = node(200, 100, 40, 40);
    select(a, {b});
    layout();
    SelectTool tool(context());
    EXPECT_FALSE(tool.contextClick(SPointer{{210, 110}}).any()) << "b is selected already";
    // Unlike a left press on a further node, the right click does not make b the primary one.
    EXPECT_EQ(host.selection.GetSelectedElement(), a);
    EXPECT_EQ(host.selection.GetSelectedNodes().size(), 1u);
    WebDocumentNode* c = node(300, 100, 40, 40);
    layout();
    const SEditOutcome clicked = tool.contextClick(SPointer{{310, 110}});
    EXPECT_TRUE(clicked.handles && clicked.redraw);
    EXPECT_EQ(host.selection.GetSelectedElement(), c);
    EXPECT_EQ(host.selection.GetSelectedNodes().size(), 0u);

    renderer.existing = {L"/pics/first.png", L"/pics/second.png"};
    auto* picture = new WebDocumentImageNode(page, nullptr);
    picture->setImageName(L"/pics/first.png", nullptr);
    picture->setPosition(100, 300);
    picture->setSize(60, 40);
    picture->drop();
    select(picture);
    layout();
    ScriptedPrompt prompt;
    // Answers are used up in order: the first double click gets the second picture, the next an
    // empty name, which stands for a cancelled chooser.
    prompt.chooseFileToOpen(L"/pics/second.png").chooseFileToOpen(L"");
    auto named = [&] { return std::wstring(picture->getImageName().c_str()); };
    EXPECT_TRUE(keepsUndoContract(undo, named, [&](UndoManager*) {
        EXPECT_EQ(tool.doubleClick(SPointer{{130, 320}}).refresh, RefreshFlags::Content);
    }));
    EXPECT_EQ(named(), L"/pics/second.png");
    // The node keeps its 60 x 40 units; the new picture does not resize it.
    EXPECT_EQ(picture->getSize(), (kel::core::dimension2d<kel::s32>(60, 40)));
    EXPECT_FALSE(tool.doubleClick(SPointer{{130, 320}}).any()) << "the chooser was cancelled";
    ASSERT_EQ(prompt.asked().size(), 2u);
    EXPECT_EQ(prompt.asked()[0].message, L"Please choose a file to load");
}

TEST_F(SelectToolTest, ASubTopicDraggedAloneIsReorderedAmongItsSiblings)
{
    renderer.setView(4000, 3000);
    auto* root = new WebDocumentMindMapRoot(page, nullptr);
    root->setPosition(400, 400);
    root->drop();
    auto* topic = new WebDocumentMindMapNode(root, nullptr);
    topic->setPosition(300, 0);
    topic->insertText(kel::core::stringw(L"Topic"), 0, nullptr);
    topic->drop();
    std::vector<WebDocumentMindMapNode*> subs;
    for (const wchar_t* text : {L"One", L"Two", L"Three"}) {
        auto* sub = new WebDocumentMindMapNode(topic, nullptr);
        sub->insertText(kel::core::stringw(text), 0, nullptr);
        sub->drop();
        subs.push_back(sub);
    }
    select(subs[0]);
    layout();
    ASSERT_TRUE(subs[0]->isReorderedByDragging());
    // The state compared is the children's addresses in their order; their positions are left to
    // the layout.
    auto order = [&] {
        std::vector<const WebHierarchicalElement*> out;
        for (auto it = topic->getChildren().begin(); it != topic->getChildren().end(); ++it)
            out.push_back(*it);
        return out;
    };
    const auto before = order();
    const SEditorHandle& marker = state.handle(EditorHandle::Move);
    ASSERT_TRUE(marker.visible);
    const point from = marker.area.upperLeftCorner + point(2, 2);
    // This rectangle and the press point are copies taken before the drag, so the layout inside
    // the lambda cannot shift what they hold.
    const area last = subs[2]->getLayoutRect();
    EXPECT_TRUE(keepsUndoContract(undo, order, [&](UndoManager*) {
        layout();
        SelectTool gesture(context());
        gesture.press(SPointer{from, false, false});
        // One rectangle only: the sub-topic goes alone. A failed ASSERT leaves the lambda here,
        // not the test, so the checks after it still run.
        ASSERT_EQ(state.draggingRects.size(), 1u);
        const point to(last.upperLeftCorner.x + 5, last.lowerRightCorner.y + 8);
        state.currentPoint = to;
        gesture.move(SPointer{to});
        gesture.release(SPointer{state.currentPoint});
    })) << "moved below the last sibling";
    // Only a changed order is asked for, not the exact new one; together with the unchanged parent
    // it means a reordering rather than a move elsewhere.
    EXPECT_NE(order(), before);
    EXPECT_EQ(subs[0]->getParent(), topic);
}

} // namespace
} // namespace gesturetest
