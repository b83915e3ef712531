// What a released drag of a line part changes: new and moved waypoints,
// straightening, the rectangular clean-up, ids of new waypoints, one undo
// step per drag, and parts or drags that must change nothing.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "line_test_support.h"

using namespace kel;
using namespace linetest;

namespace {

using LineDrag = LinePage;

// The handle part of the laid-out waypoint at p.
s32 handleAt(const WebDocumentLineNode* l, position2di p)
{
    for (u32 i = 0; i < l->getLayoutedWaypoints().size(); ++i)
        if (l->getLayoutedWaypoints()[i].pos == p)
            return 2 * static_cast<s32>(i) + 3;
    ADD_FAILURE() << "no laid-out waypoint at " << p.x << ", " << p.y;
    return -1;
}

constexpr s32 kHandleAtStart = -100; // the part is the handle under the drag's start

struct DragCase {
    const char* what;
    const char* tag;
    position2di from, to;
    std::vector<position2di> before;
    s32 part;
    position2di start, release;
    std::vector<position2di> after;
};

ElementTypeId tagOf(const char* t) { return makeElementTypeId(t[0], t[1], t[2], t[3]); }

} // namespace

TEST_F(LineDrag, DragsChangeTheWaypointsInOneUndoStep)
{
    const DragCase cases[] = {
        {"polygonal segment by 1 unit", "line", {0, 0}, {100, 0}, {{50, 40}}, 0, {25, 20}, {25, 21}, {{50, 40}}},
        {"polygonal segment by 10 units", "line", {0, 0}, {100, 0}, {{50, 40}}, 2, {75, 20}, {80, 28},
         {{50, 40}, {80, 28}}},
        {"straight line bent", "line", {0, 0}, {100, 0}, {}, 0, {50, 0}, {50, 30}, {{50, 30}}},
        {"hand-drawn segment", "lin5", {0, 0}, {200, 0}, {{100, 50}}, 0, {50, 25}, {40, 60}, {{40, 60}, {100, 50}}},
        {"waypoint moved off the chord", "line", {0, 0}, {200, 0}, {{100, 50}}, 3, {100, 50}, {100, 30},
         {{100, 30}}},
        {"waypoint dropped onto the chord", "line", {0, 0}, {200, 0}, {{100, 50}}, 3, {100, 50}, {100, 11}, {}},
        // Moving the second waypoint puts it within 12 of its neighbours' chord; the first stays.
        {"only the straight one goes", "line", {0, 0}, {300, 0}, {{100, 50}, {200, 50}}, 5, {200, 50}, {200, 20},
         {{100, 50}}},
        // Routed through generated corners (50, 0), (50, 50), (100, 50): the
        // vertical middle leg moves to the release x as two new waypoints.
        {"rectangular middle leg", "lin3", {0, 0}, {100, 100}, {}, 2, {50, 25}, {70, 25}, {{70, 0}, {70, 50}}},
        {"rectangular leg by 1 unit", "lin3", {0, 0}, {100, 100}, {}, 2, {50, 25}, {51, 25}, {}},
        // Corners (100, 0), [100, 50], (200, 50): the leg after the waypoint moves its y.
        {"rectangular leg of a waypoint", "lin3", {0, 0}, {200, 100}, {{100, 50}}, 4, {150, 50}, {150, 70},
         {{100, 70}}},
        {"rectangular leg before a waypoint", "lin3", {0, 0}, {200, 100}, {{100, 50}}, 2, {100, 25}, {120, 25},
         {{120, 50}}},
        // Grabbed 2 units right of its centre and released 50 further right.
        {"rectangular waypoint with grab offset", "lin4", {0, 0}, {200, 100}, {{100, 50}}, kHandleAtStart,
         {102, 50}, {152, 50}, {{150, 50}}},
        {"rectangular handle on a generated corner", "lin3", {0, 0}, {200, 100}, {{100, 50}}, 3, {100, 0},
         {130, 10}, {{100, 50}}},
    };
    for (const DragCase& c : cases) {
        WebDocumentLineNode* l = line(page, c.from, c.to, tagOf(c.tag));
        waypoints(l, c.before);
        layoutPage();
        const s32 part = c.part == kHandleAtStart ? l->hitTestPart(c.start.x, c.start.y) : c.part;
        EXPECT_TRUE(keepsUndoContract(
            undo, [l] { return waypointPositions(l); },
            [&](UndoManager* u) { l->applyDrag(u, part, c.start.x, c.start.y, c.release.x, c.release.y); },
            c.after == c.before ? UndoStep::None : UndoStep::One))
            << c.what;
        EXPECT_EQ(waypointPositions(l), c.after) << c.what;
        page->removeAllChildren();
    }
}

TEST_F(LineDrag, NewWaypointsGetIdsUniqueInTheDocument)
{
    WebDocumentLineNode* l = line(page, {0, 0}, {100, 100}, makeElementTypeId("lin3"));
    WebDocumentLineNode* bent = line(page, {0, 200}, {100, 200});
    layoutPage();
    l->applyDrag(nullptr, 2, 50, 25, 70, 25);
    bent->applyDrag(nullptr, 0, 50, 200, 50, 230);
    ASSERT_EQ(l->countWaypoints(), 2);
    ASSERT_EQ(bent->countWaypoints(), 1);
    std::set<s32> ids{page->getId(), l->getId(), bent->getId()};
    for (WebLinePoint* w : {l->getWaypointChild(0), l->getWaypointChild(1), bent->getWaypointChild(0)}) {
        EXPECT_TRUE(ids.insert(w->getId()).second) << w->getId();
        EXPECT_EQ(page->findById(w->getId(), true), w);
    }
}

TEST_F(LineDrag, AWaypointDraggedIntoTheAttachedEndNodeDisappears)
{
    for (s32 mode : {0, 1}) {
        WebDocumentNode* a = node(page, 0, 0, 100, 100);
        WebDocumentNode* b = node(page, 300, 300, 100, 100);
        WebDocumentLineNode* l = line(page, {0, 0}, {0, 0}, makeElementTypeId("lin3"));
        l->setFrom(0, 0, a, nullptr);
        l->setTo(0, 0, b, nullptr);
        if (mode == 1)
            l->setToAttachOnBorder(nullptr, 0.25f);
        waypoints(l, {{200, 150}});
        layoutPage();
        {
            UndoScope scope;
            l->applyDrag(scope.getUndoManager(), handleAt(l, {200, 150}), 200, 150, 350, 350);
        }
        EXPECT_EQ(l->countWaypoints(), 0) << "mode " << mode;
        undo->undo();
        EXPECT_EQ(waypointPositions(l), (std::vector<position2di>{{200, 150}})) << "mode " << mode;
        page->removeAllChildren();
        undo->clear();
    }
}

TEST_F(LineDrag, NewLegWaypointsKeepRouteOrderBesideAWaypointInsideTheEndNode)
{
    // The second waypoint lies inside the end node, so the route skips it and
    // ends below the first: corners (150, 0), [150, 100], (300, 100), end (300, 300).
    WebDocumentNode* b = node(page, 300, 300, 100, 100);
    WebDocumentLineNode* l = line(page, {0, 0}, {0, 0}, makeElementTypeId("lin3"));
    l->setTo(0, 0, b, nullptr);
    waypoints(l, {{150, 100}, {350, 350}});
    layoutPage();
    ASSERT_EQ(l->getLayoutEnd(), position2di(300, 300));
    ASSERT_EQ(corners(l), (std::vector<position2di>{{150, 0}, {150, 100}, {300, 100}}));
    // The last leg, vertical, dragged left.
    l->applyDrag(nullptr, 6, 300, 200, 250, 200);
    EXPECT_EQ(waypointPositions(l), (std::vector<position2di>{{150, 100}, {250, 100}, {250, 300}}));
    layoutPage();
    for (u32 i = 0; i < l->getLayoutedWaypoints().size(); ++i)
        if (l->getLayoutedWaypoints()[i].point) {
            EXPECT_FALSE(b->getLayoutRect().isPointInside(l->getLayoutedWaypoints()[i].pos)) << i;
        }
}

TEST_F(LineDrag, TidyingRemovesWaypointsThatAddNoCorner)
{
    const struct {
        const char* what;
        std::vector<position2di> before, after;
    } cases[] = {
        // Three in a column: the middle one adds nothing.
        {"level in x", {{100, 50}, {102, 100}, {101, 150}}, {{100, 50}, {101, 150}}},
        {"level in y", {{50, 100}, {100, 102}, {150, 101}}, {{50, 100}, {150, 101}}},
        {"almost on top", {{50, 50}, {100, 120}, {102, 121}}, {{50, 50}, {102, 121}}},
        // The second pass: waypoint 1 is level with waypoint 0 while two more follow.
        {"level with the previous", {{50, 50}, {52, 80}, {120, 150}, {160, 170}},
         {{50, 50}, {120, 150}, {160, 170}}},
        {"nothing to tidy", {{50, 50}, {120, 150}}, {{50, 50}, {120, 150}}},
    };
    for (const auto& c : cases) {
        WebDocumentLineNode* l = line(page, {0, 0}, {300, 300}, makeElementTypeId("lin3"));
        waypoints(l, c.before);
        l->tidyRectangularWaypoints(nullptr);
        EXPECT_EQ(waypointPositions(l), c.after) << c.what;
        page->removeAllChildren();
    }
}

TEST_F(LineDrag, UnknownPartsAndWaypointsNoLongerThereChangeNothing)
{
    WebDocumentLineNode* rectangular = line(page, {0, 0}, {200, 100}, makeElementTypeId("lin3"));
    waypoints(rectangular, {{100, 50}});
    WebDocumentLineNode* polygonal = line(page, {0, 200}, {200, 200});
    waypoints(polygonal, {{100, 250}});
    layoutPage();
    // Rectangular: three laid-out waypoints, segments 0..3, handles 0..2.
    for (WebDocumentLineNode* l : {rectangular, polygonal}) {
        const s32 n = static_cast<s32>(l->getLayoutedWaypoints().size());
        for (s32 part : {-1, 1, -2, 2 * (n + 1), 2 * n + 3, 2 * n + 5, INT_MAX, INT_MIN, INT_MAX - 1}) {
            const std::vector<position2di> before = waypointPositions(l);
            {
                UndoScope scope;
                l->applyDrag(scope.getUndoManager(), part, 100, 50, 180, 20);
            }
            l->drawDragFeedback(&renderer, part, 100, 50, 180, 20, video::SColor(255, 64, 64, 64));
            EXPECT_EQ(waypointPositions(l), before) << part;
            EXPECT_FALSE(undo->canUndo()) << part;
        }
    }
    // Extreme pointer positions stay in the stored range.
    rectangular->applyDrag(nullptr, handleAt(rectangular, {100, 50}), 100, 50, INT_MAX, INT_MIN);
    EXPECT_LE(rectangular->getWaypointChild(0)->getPos().x, WebDocumentNode::kMaxStoredCoordinate);
    EXPECT_GE(rectangular->getWaypointChild(0)->getPos().y, -WebDocumentNode::kMaxStoredCoordinate);

    // A waypoint removed since the last layout is not moved, and nothing breaks.
    WebLinePoint* gone = polygonal->getWaypointChild(0);
    gone->grab();
    polygonal->removeAllWaypoints(nullptr);
    polygonal->applyDrag(nullptr, 3, 100, 250, 100, 280);
    EXPECT_EQ(gone->getPos(), position2di(100, 250));
    EXPECT_EQ(polygonal->countWaypoints(), 0);
    gone->drop();
}
