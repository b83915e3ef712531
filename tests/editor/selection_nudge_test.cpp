// The arrow keys outside text editing: the selection moves by one unit per key,
// lines looping on a moved node take their waypoints along, and a node that
// cannot be moved by position blocks the whole nudge.
#include "tests/editor/gesture_test_support.h"

#include "editor/SelectionNudge.h"

namespace {

using namespace gesturetest;

class SelectionNudgeTest : public GestureFixture {
protected:
    bool nudge(kel::s32 dx, kel::s32 dy, UndoManager* u)
    {
        return nudgeSelection(page, host.selection.GetSelectedNodeOnPage(page, false, true),
                              host.selection.GetSelectedNodes(), dx, dy, u);
    }
};

TEST_F(SelectionNudgeTest, TheSelectionMovesWithItsSelfLoopsInOneStep)
{
    WebDocumentNode* a = node(100, 100, 40, 40);
    WebDocumentNode* b = node(300, 100, 40, 40);
    WebDocumentNode* child = node(5, 5, 10, 10, a);
    WebDocumentLineNode* loop = line({140, 110}, a, {120, 140}, a);
    addWaypoint(loop, {180, 160});
    WebDocumentLineNode* between = line({140, 120}, a, {300, 120}, b);
    addWaypoint(between, {220, 60});
    // The child is selected too: it moves with its parent, not twice.
    select(a, {b, child, loop});
    auto state = [&] {
        return std::make_tuple(placement(a), placement(b), placement(child), waypointsOf(loop),
                               waypointsOf(between));
    };
    EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager* u) { EXPECT_TRUE(nudge(-1, 0, u)); }));
    EXPECT_EQ(placement(a).x, 99);
    EXPECT_EQ(placement(b).x, 299);
    EXPECT_EQ(placement(child).x, 5) << "carried by its parent";
    EXPECT_EQ(waypointsOf(loop), (std::vector<point>{{179, 160}}));
    EXPECT_EQ(waypointsOf(between), (std::vector<point>{{220, 60}})) << "a line between two nodes keeps its bends";
    EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager* u) { nudge(0, 1, u); })) << "each key its own step";
    EXPECT_EQ(placement(a).y, 101);
}

TEST_F(SelectionNudgeTest, ADockedOrFlowPrimaryBlocksTheNudge)
{
    for (kel::s32 positionType :
         {WebDocumentNode::POSITION_FLOW, WebDocumentNode::POSITION_FILL, WebDocumentNode::POSITION_DOCK_LEFT}) {
        SCOPED_TRACE(positionType);
        WebDocumentNode* container = node(0, 0, 200, 200);
        WebDocumentNode* placed = node(10, 10, 50, 50, container);
        placed->setPositionType(positionType);
        WebDocumentNode* free = node(400, 400, 20, 20);
        select(placed, {free});
        EXPECT_TRUE(keepsUndoContract(
            undo, [&] { return std::make_tuple(placement(placed), placement(free)); },
            [&](UndoManager* u) { EXPECT_FALSE(nudge(1, 0, u)); }, UndoStep::None));
    }
}

} // namespace
