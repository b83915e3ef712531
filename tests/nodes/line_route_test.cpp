// Line routing as geometry tables on small pages of plain nodes: where the
// ends land for each attachment mode, the orthogonal routes, the curves of
// the curved styles, the arrow heads and the bounding box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/IAttributes.h"
#include "line_test_support.h"

using namespace kel;
using namespace linetest;

namespace {

using LineRoute = LinePage;

struct Box {
    int x, y, w, h;
};

} // namespace

TEST_F(LineRoute, AutomaticEndsStopOnTheOutlinesSeenFromTheNeighbour)
{
    const struct {
        const char* what;
        Box from, to;
        std::vector<position2di> waypoints;
        position2di start, end;
    } cases[] = {
        {"side by side", {0, 0, 100, 50}, {300, 0, 100, 50}, {}, {100, 25}, {300, 25}},
        // The end is cut on the line from the rounded start to the centre.
        {"diagonal", {0, 0, 100, 50}, {300, 100, 100, 50}, {}, {100, 42}, {300, 108}},
        {"overlapping: no crossing, the centres stay", {0, 0, 100, 100}, {10, 10, 100, 100}, {}, {50, 50}, {60, 60}},
        // With waypoints each end looks at its nearest waypoint.
        {"through a waypoint", {0, 0, 100, 100}, {300, 0, 100, 100}, {{50, 300}}, {50, 100}, {300, 92}},
    };
    for (const auto& c : cases) {
        Diagram* p = new Diagram(nullptr, nullptr);
        WebDocumentNode* a = node(p, c.from.x, c.from.y, c.from.w, c.from.h);
        WebDocumentNode* b = node(p, c.to.x, c.to.y, c.to.w, c.to.h);
        WebDocumentLineNode* l = line(p, {0, 0}, {0, 0});
        l->setFrom(0, 0, a, nullptr);
        l->setTo(0, 0, b, nullptr);
        waypoints(l, c.waypoints);
        p->layoutPage(&renderer);
        EXPECT_EQ(l->getLayoutStart(), c.start) << c.what;
        EXPECT_EQ(l->getLayoutEnd(), c.end) << c.what;
        p->drop();
    }
}

TEST_F(LineRoute, OutlineAndRelativeAttachment)
{
    // A 100 x 100 node at the origin; its outline runs clockwise from the upper-left corner.
    const struct {
        const char* what;
        s32 mode;
        float a, b;
        position2di start;
    } cases[] = {
        {"fraction on the near side stays", 1, 0.375f, 0.f, {100, 50}},
        {"fraction on the far side gives the near crossing", 1, 0.625f, 0.f, {100, 90}},
        {"relative point inside the node", 2, 0.25f, 0.75f, {25, 75}},
        {"unknown mode attaches automatically", 7, 0.f, 0.f, {100, 50}},
    };
    for (const auto& c : cases) {
        WebDocumentNode* a = node(page, 0, 0, 100, 100);
        WebDocumentLineNode* l = line(page, {0, 0}, {300, 50});
        l->setFrom(0, 0, a, nullptr);
        if (c.mode == 1) {
            l->setFromAttachOnBorder(nullptr, c.a);
        } else if (c.mode == 2) {
            l->setFromAttachRelative(nullptr, c.a, c.b);
        } else {
            io::IAttributes* in = io::createAttributes();
            in->addInt("AttachementModeFrom", c.mode);
            const AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
            l->deserializeAttributes(in, &persistent);
            in->drop();
        }
        layoutPage();
        EXPECT_EQ(l->getLayoutStart(), c.start) << c.what;
        EXPECT_EQ(l->getLayoutEnd(), position2di(300, 50)) << c.what;
        page->removeAllChildren();
    }
}

TEST_F(LineRoute, RectangularRoutesRunOrthogonally)
{
    const struct {
        const char* what;
        Box from, to;
        std::vector<position2di> waypoints;
        position2di start, end;
        std::vector<position2di> corners;
    } cases[] = {
        // One corner is made in the middle; the ends that see no side level
        // with it take the outline point nearest to it.
        {"no waypoints", {0, 0, 100, 50}, {300, 200, 100, 50}, {}, {100, 50}, {300, 200},
         {{200, 50}, {200, 125}, {300, 125}}},
        // The middle (287, 187) lies inside the start node and is dropped there.
        {"middle inside a node", {0, 0, 400, 200}, {350, 250, 50, 50}, {}, {375, 200}, {350, 250},
         {{350, 200}}},
        {"last waypoint level with the end node", {0, 0, 100, 100}, {300, 200, 100, 100}, {{200, 250}},
         {100, 100}, {300, 250}, {{200, 100}, {200, 250}, {300, 250}}},
    };
    for (const auto& c : cases) {
        Diagram* p = new Diagram(nullptr, nullptr);
        WebDocumentNode* a = node(p, c.from.x, c.from.y, c.from.w, c.from.h);
        WebDocumentNode* b = node(p, c.to.x, c.to.y, c.to.w, c.to.h);
        WebDocumentLineNode* l = line(p, {0, 0}, {0, 0}, makeElementTypeId("lin3"));
        l->setFrom(0, 0, a, nullptr);
        l->setTo(0, 0, b, nullptr);
        waypoints(l, c.waypoints);
        p->layoutPage(&renderer);
        EXPECT_EQ(l->getLayoutStart(), c.start) << c.what;
        EXPECT_EQ(l->getLayoutEnd(), c.end) << c.what;
        EXPECT_EQ(corners(l), c.corners) << c.what;
        // Every leg is horizontal or vertical.
        position2di previous = l->getLayoutStart();
        std::vector<position2di> path = corners(l);
        path.push_back(l->getLayoutEnd());
        for (const position2di& next : path) {
            EXPECT_TRUE(next.x == previous.x || next.y == previous.y) << c.what;
            previous = next;
        }
        // Only the user's waypoints carry their point.
        int user = 0;
        for (u32 i = 0; i < l->getLayoutedWaypoints().size(); ++i)
            user += l->getLayoutedWaypoints()[i].point != nullptr;
        EXPECT_EQ(user, static_cast<int>(c.waypoints.size())) << c.what;
        p->drop();
    }
}

TEST_F(LineRoute, RepeatedCornersMoveToWhereTheirLegsMeet)
{
    // Free ends; the two waypoints stand one above the other, so the
    // orthogonal expansion repeats the first one's corner.
    WebDocumentLineNode* l = line(page, {0, 100}, {400, 300}, makeElementTypeId("lin3"));
    waypoints(l, {{200, 100}, {200, 300}});
    layoutPage();
    const std::vector<position2di> expected = {{200, 100}, {200, 300}, {200, 300}, {200, 300}, {400, 300}};
    EXPECT_EQ(corners(l), expected);
}

TEST_F(LineRoute, SplineSegmentsTakeAPointPerFiveUnitsWithinLimits)
{
    const struct {
        position2di start, waypoint, end;
        std::vector<s32> counts;
    } cases[] = {
        {{0, 0}, {100, 0}, {200, 0}, {20, 20}},
        {{0, 0}, {20, 0}, {1020, 0}, {10, 64}},
        {{0, 0}, {0, 30}, {0, 90}, {10, 12}},
    };
    for (const auto& c : cases) {
        WebDocumentLineNode* l = line(page, c.start, c.end, makeElementTypeId("lin5"));
        waypoints(l, {c.waypoint});
        layoutPage();
        const auto& counts = l->getSegmentPointCounts();
        ASSERT_EQ(counts.size(), c.counts.size());
        s32 total = 0;
        for (u32 i = 0; i < counts.size(); ++i) {
            EXPECT_EQ(counts[i], c.counts[i]) << i;
            total += counts[i];
        }
        ASSERT_EQ(static_cast<s32>(l->getCurvePoints().size()), total);
        // The curve starts at the start and passes through the waypoint.
        EXPECT_EQ(l->getCurvePoints()[0], core::position2df(c.start));
        EXPECT_EQ(l->getCurvePoints()[c.counts[0]], core::position2df(c.waypoint));
        page->removeAllChildren();
    }
    // Catmull-Rom through four points: halfway between the middle two.
    const core::position2df points[] = {{0, 0}, {10, 0}, {20, 10}, {30, 10}};
    const core::position2df half = WebDocumentLineNode::evaluateSpline(points, 4, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(half.x, 15.f);
    EXPECT_FLOAT_EQ(half.y, 5.f);
    EXPECT_EQ(WebDocumentLineNode::evaluateSpline(points, 1, 0.5f, 0.5f), core::position2df(0, 0));
    EXPECT_EQ(WebDocumentLineNode::evaluateSpline(points, 4, 7.f, 0.5f), core::position2df(30, 10));
}

TEST_F(LineRoute, ShortLegsKeepTheirCornersSharp)
{
    // Style 3 rounds with radius 20 and stays sharp below legs of 10; style 5
    // rounds with radius 8 and stays sharp below legs of 4.
    const struct {
        const char* tag;
        int leg;
        bool sharp;
    } cases[] = {{"lin2", 9, true}, {"lin2", 10, false}, {"lin4", 3, true}, {"lin4", 4, false}};
    for (const auto& c : cases) {
        const ElementTypeId tag = makeElementTypeId(c.tag[0], c.tag[1], c.tag[2], c.tag[3]);
        const bool rectangular = c.tag[3] == '4';
        // The first corner is at (leg, 0): its first leg is leg units long.
        WebDocumentLineNode* l =
            rectangular ? line(page, {0, 0}, {200, 50}, tag) : line(page, {0, 0}, {c.leg, 100}, tag);
        waypoints(l, {rectangular ? position2di(c.leg, 50) : position2di(c.leg, 0)});
        layoutPage();
        const auto& curve = l->getCurvePoints();
        const auto& counts = l->getSegmentPointCounts();
        ASSERT_GT(curve.size(), 0u);
        EXPECT_EQ(counts[0], c.sharp ? 1 : 10) << c.tag << " " << c.leg;
        EXPECT_EQ(curve[0] == core::position2df(static_cast<f32>(c.leg), 0.f), c.sharp) << c.tag << " " << c.leg;
        // Rounded or not, the curve ends at the end.
        EXPECT_EQ(curve.getLast(), core::position2df(l->getLayoutEnd()));
        page->removeAllChildren();
    }
    // A round corner between legs of 100: tangent points 20 from the corner, 10 points.
    WebDocumentLineNode* l = line(page, {0, 0}, {100, 100}, makeElementTypeId("lin2"));
    waypoints(l, {{100, 0}});
    layoutPage();
    ASSERT_EQ(l->getCurvePoints().size(), 11u);
    EXPECT_EQ(l->getCurvePoints()[0], core::position2df(80, 0));
    EXPECT_EQ(l->getCurvePoints()[9], core::position2df(100, 20));
    EXPECT_EQ(l->getCurvePoints()[10], core::position2df(100, 100));
}

TEST_F(LineRoute, ArrowHeadsAndTheLineEndsTheyShorten)
{
    const struct {
        const char* what;
        s32 endKind, endSize, startKind, startSize;
        std::vector<core::position2df> endPolygon;
        bool endShortened;
        position2di shortenedEnd;
    } cases[] = {
        {"modern 15: notch 9 behind, end 7.5 rounded", 3, 15, 0, 15,
         {{87.0096f, -7.5f}, {100, 0}, {87.0096f, 7.5f}, {91, 0}, {87.0096f, -7.5f}}, true, {93, 0}},
        {"simple keeps the line whole", 1, 15, 0, 15, {{87.0096f, -7.5f}, {100, 0}, {87.0096f, 7.5f}}, false, {}},
        {"filled 20", 2, 20, 0, 15, {{82.6795f, -10}, {100, 0}, {82.6795f, 10}, {82.6795f, -10}}, true, {90, 0}},
        {"none", 0, 15, 4, 30, {}, false, {}},
        // Kinds no setter makes count as each field's default: Modern at the end, None at the start.
        {"unknown end kind is modern", 9, 15, 0, 15,
         {{87.0096f, -7.5f}, {100, 0}, {87.0096f, 7.5f}, {91, 0}, {87.0096f, -7.5f}}, true, {93, 0}},
        {"negative end kind is modern", -1, 15, 0, 15,
         {{87.0096f, -7.5f}, {100, 0}, {87.0096f, 7.5f}, {91, 0}, {87.0096f, -7.5f}}, true, {93, 0}},
        {"unknown start kind is none", 0, 15, 77, 15, {}, false, {}},
    };
    for (const auto& c : cases) {
        WebDocumentLineNode* l = line(page, {0, 0}, {100, 0});
        io::IAttributes* in = io::createAttributes();
        in->addInt("ArrowHead", c.endKind);
        in->addInt("ArrowHeadSize", c.endSize);
        in->addInt("StartArrowHead", c.startKind);
        in->addInt("StartArrowHeadSize", c.startSize);
        const AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
        l->deserializeAttributes(in, &persistent);
        in->drop();
        layoutPage();
        const auto& polygon = l->getEndArrowPolygon();
        ASSERT_EQ(polygon.size(), c.endPolygon.size()) << c.what;
        for (u32 i = 0; i < polygon.size(); ++i) {
            EXPECT_NEAR(polygon[i].x, c.endPolygon[i].x, 1e-3) << c.what << " " << i;
            EXPECT_NEAR(polygon[i].y, c.endPolygon[i].y, 1e-3) << c.what << " " << i;
        }
        EXPECT_EQ(l->isEndShortened(), c.endShortened) << c.what;
        if (c.startKind < 0 || c.startKind > 4) {
            EXPECT_TRUE(l->getStartArrowPolygon().empty()) << c.what;
            EXPECT_FALSE(l->isStartShortened()) << c.what;
        }
        if (c.endShortened) {
            EXPECT_EQ(l->getShortenedEnd(), c.shortenedEnd) << c.what;
        }
        page->removeAllChildren();
    }
    // The start head uses its own size, pointing back along the line.
    WebDocumentLineNode* l = line(page, {0, 0}, {100, 0});
    l->setStartArrowHead(WebDocumentLineNode::ARROW_MODERN, nullptr);
    l->setStartArrowHeadSize(30, nullptr);
    layoutPage();
    ASSERT_EQ(l->getStartArrowPolygon().size(), 5u);
    EXPECT_NEAR(l->getStartArrowPolygon()[3].x, 18.f, 1e-4);
    EXPECT_TRUE(l->isStartShortened());
    EXPECT_EQ(l->getShortenedStart(), position2di(15, 0));
    EXPECT_EQ(l->getShortenedEnd(), position2di(93, 0));
}

TEST_F(LineRoute, AnEndOnARepeatedCornerTakesItsDirectionFromEarlierCorners)
{
    WebDocumentNode* a = node(page, 0, 0, 100, 100);
    WebDocumentNode* b = node(page, 300, 200, 100, 100);
    WebDocumentLineNode* l = line(page, {0, 0}, {0, 0}, makeElementTypeId("lin3"));
    l->setFrom(0, 0, a, nullptr);
    l->setTo(0, 0, b, nullptr);
    waypoints(l, {{200, 250}});
    layoutPage();
    // The last corner is the end itself; the head points along +x.
    ASSERT_EQ(l->getLayoutedWaypoints().getLast().pos, l->getLayoutEnd());
    ASSERT_EQ(l->getEndArrowPolygon().size(), 5u);
    EXPECT_EQ(l->getEndArrowPolygon()[3], core::position2df(291, 250));
    EXPECT_EQ(l->getShortenedEnd(), position2di(293, 250));
}

TEST_F(LineRoute, BoundingBoxHoldsThePathWithAMarginAndBecomesTheLayoutRectangle)
{
    WebDocumentLineNode* l = line(page, {100, 50}, {20, 200});
    waypoints(l, {{300, 10}});
    layoutPage();
    EXPECT_EQ(l->getLayoutRect(), core::recti(14, 4, 306, 206));
    EXPECT_EQ(l->getPosition(), position2di(14, 4));

    // A curve that swings out widens the box beyond the corners.
    WebDocumentLineNode* curved = line(page, {0, 0}, {100, 0}, makeElementTypeId("lin5"));
    waypoints(curved, {{50, 0}, {50, 100}, {100, 100}});
    layoutPage();
    float lowest = 0.f;
    for (u32 i = 0; i < curved->getCurvePoints().size(); ++i)
        lowest = std::max(lowest, curved->getCurvePoints()[i].y);
    EXPECT_GT(lowest, 100.f);
    EXPECT_EQ(curved->getLayoutRect().lowerRightCorner.y, static_cast<s32>(lowest) + 6);
}

TEST_F(LineRoute, HandlesAndThePointsBesideTheEnds)
{
    WebDocumentLineNode* l = line(page, {0, 0}, {100, 0});
    EXPECT_EQ(l->getWaypointHandleRect(0), core::recti(0, 0, 0, 0));
    layoutPage();
    EXPECT_EQ(l->getPointBeforeEnd(), position2di(0, 0));
    EXPECT_EQ(l->getPointAfterStart(), position2di(100, 0));
    waypoints(l, {{40, 30}, {60, 30}});
    layoutPage();
    EXPECT_EQ(l->getWaypointHandleRect(1), core::recti(57, 27, 63, 33));
    EXPECT_EQ(l->getWaypointHandleRect(2), core::recti(0, 0, 0, 0));
    EXPECT_EQ(l->getPointAfterStart(), position2di(40, 30));
    EXPECT_EQ(l->getPointBeforeEnd(), position2di(60, 30));
}

TEST_F(LineRoute, FarCoordinatesKeepTheLayoutRectangleWhole)
{
    // Points only a setter or a crafted input could give: the route stays in a
    // range where the box and its size are plain ints.
    const struct {
        const char* tag;
        position2di from, to, waypoint;
    } cases[] = {
        {"lin5", {-2000000000, 0}, {2000000000, 0}, {0, 2100000000}},
        {"lin2", {2147483647, -2147483647}, {-5, 5}, {-2147483647, 2147483647}},
        {"lin4", {0, 0}, {2147483647, 2147483647}, {1, -2147483647}},
    };
    for (const auto& c : cases) {
        const ElementTypeId tag = makeElementTypeId(c.tag[0], c.tag[1], c.tag[2], c.tag[3]);
        WebDocumentLineNode* l = line(page, c.from, c.to, tag);
        waypoints(l, {c.waypoint});
        layoutPage();
        const core::recti box = l->getLayoutRect();
        EXPECT_TRUE(box.isValid()) << c.tag;
        EXPECT_GT(box.getWidth(), 0) << c.tag;
        EXPECT_GT(box.getHeight(), 0) << c.tag;
        EXPECT_LE(std::abs(l->getLayoutStart().x), 500000000) << c.tag;
        EXPECT_LE(std::abs(l->getLayoutEnd().y), 500000000) << c.tag;
        page->removeAllChildren();
    }
}
