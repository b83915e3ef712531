// Which part of a laid-out line lies under a point: segments within 4 units,
// handles before the segments through them, curves piece by piece, and the
// part numbers' two decodings.
#include <gtest/gtest.h>

#include "line_test_support.h"

using namespace kel;
using namespace linetest;

namespace {

using LineHit = LinePage;

} // namespace

TEST_F(LineHit, PartNumbersDecodeToSegmentsAndHandles)
{
    // An even part p from 0 up is segment p / 2 and an odd one from 3 up is handle (p - 3) / 2, so
    // 4 is segment 2 and 9 is handle 3. Part 1 and the negative numbers decode to neither.
    const struct {
        s32 part, segment, handle;
    } cases[] = {{-1, -1, -1}, {0, 0, -1}, {1, -1, -1}, {2, 1, -1}, {3, -1, 0},
                 {4, 2, -1},   {5, -1, 1}, {9, -1, 3},  {-2, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(WebDocumentLineNode::partToSegmentIndex(c.part), c.segment) << c.part;
        EXPECT_EQ(WebDocumentLineNode::partToHandleIndex(c.part), c.handle) << c.part;
    }
}

TEST_F(LineHit, PolygonalLinesHitHandlesBeforeSegments)
{
    WebDocumentLineNode* straight = line(page, {0, 0}, {100, 0});
    WebDocumentLineNode* bent = line(page, {0, 200}, {200, 200});
    waypoints(bent, {{50, 250}, {100, 200}});
    layoutPage();
    // The reach is strict: 3 units off hits, 4 misses. Handles reach 3 units each way with the far
    // edge included, so (53, 253) still hits the one at (50, 250).
    const struct {
        const char* what;
        WebDocumentLineNode* line;
        position2di at;
        s32 part;
    } cases[] = {
        {"3 units off a straight line", straight, {50, 3}, 0},
        {"3 units above it", straight, {50, -3}, 0},
        {"4 units off", straight, {50, 4}, -1},
        {"beyond the end, outside the box", straight, {120, 0}, -1},
        {"handle 0", bent, {50, 250}, 3},
        {"edge of handle 0", bent, {53, 253}, 3},
        {"first segment", bent, {25, 225}, 0},
        // Both neighbouring segments pass through waypoint 1, yet its handle wins.
        {"handle 1", bent, {100, 200}, 5},
        {"middle segment", bent, {75, 225}, 2},
        {"last segment", bent, {150, 201}, 4},
        {"inside the box, far from the path", bent, {100, 240}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.line->hitTestPart(c.at.x, c.at.y), c.part) << c.what;
        // The two calls have to agree, so a point inside the bounding box but off the path isn't
        // contained.
        EXPECT_EQ(c.line->containsPoint(c.at.x, c.at.y), c.part != -1) << c.what;
    }
}

TEST_F(LineHit, RectangularLinesHitTheirGeneratedCornersToo)
{
    // Routed through (50, 0), (50, 50), (100, 50), all made by the routing.
    WebDocumentLineNode* l = line(page, {0, 0}, {100, 100}, makeElementTypeId("lin3"));
    layoutPage();
    // The part numbers below count these corners, so another route would make the table
    // meaningless. Each corner has a handle, 3, 5 and 7, though no waypoint is stored.
    ASSERT_EQ(corners(l), (std::vector<position2di>{{50, 0}, {50, 50}, {100, 50}}));
    const struct {
        position2di at;
        s32 part;
    } cases[] = {{{20, 1}, 0}, {{50, 0}, 3}, {{49, 25}, 2}, {{50, 50}, 5}, {{75, 52}, 4}, {{100, 50}, 7},
                 {{101, 80}, 6}, {{80, 80}, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(l->hitTestPart(c.at.x, c.at.y), c.part) << c.at.x << ", " << c.at.y;
}

TEST_F(LineHit, CurvesAreWalkedPieceByPiece)
{
    // Hand-drawn: two pieces of 22 points each; rounded: one corner piece of
    // ten points, then the end as a piece of its own.
    WebDocumentLineNode* curved = line(page, {0, 0}, {200, 0}, makeElementTypeId("lin5"));
    waypoints(curved, {{100, 50}});
    WebDocumentLineNode* rounded = line(page, {0, 300}, {200, 300}, makeElementTypeId("lin2"));
    waypoints(rounded, {{100, 300 + 100}});
    layoutPage();
    ASSERT_EQ(curved->getSegmentPointCounts().size(), 2u);
    // The distance from (0, 0) to (100, 50) is about 111.8, and one point per 5 units makes that
    // 22.
    ASSERT_EQ(curved->getSegmentPointCounts()[0], 22);
    const auto& curve = curved->getCurvePoints();
    auto on = [](const core::position2df& p) { return position2di(core::roundToInt(p.x), core::roundToInt(p.y)); };
    // The first piece owns indices 0 to 21, so index 34 is well inside the second.
    const position2di firstPiece = on(curve[5]), secondPiece = on(curve[34]);
    EXPECT_EQ(curved->hitTestPart(firstPiece.x, firstPiece.y), 0);
    EXPECT_EQ(curved->hitTestPart(secondPiece.x, secondPiece.y), 2);
    EXPECT_EQ(curved->hitTestPart(100, 50), 3);
    EXPECT_EQ(curved->hitTestPart(100, 20), -1);

    ASSERT_EQ(rounded->getSegmentPointCounts().size(), 2u);
    // The curve's points begin only at the tangent point 20 units before the corner, so the
    // stretch from the line's start to the first point has to count as segment 0.
    EXPECT_EQ(rounded->hitTestPart(20, 320), 0) << "the straight run into the corner";
    // The handle sits on the waypoint itself, although the rounded curve cuts past it.
    EXPECT_EQ(rounded->hitTestPart(100, 400), 3) << "the handle at the corner";
    EXPECT_EQ(rounded->hitTestPart(180, 320), 2) << "from the corner to the end";
}

TEST_F(LineHit, ALineNeverLaidOutHitsNothing)
{
    // Its layout rectangle is still empty, whatever its waypoints.
    WebDocumentLineNode* l = new WebDocumentLineNode(nullptr, nullptr, makeElementTypeId("lin5"));
    waypoints(l, {{10, 10}, {20, 20}});
    // The point (10, 10) is exactly on a stored waypoint and still misses, since no layout ran.
    for (const position2di& p : {position2di{0, 0}, position2di{10, 10}, position2di{-5, 3}})
        EXPECT_EQ(l->hitTestPart(p.x, p.y), -1);
    // No parent holds this line, so the test gives up the reference it created.
    l->drop();
}
