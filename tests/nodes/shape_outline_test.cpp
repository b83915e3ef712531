// The shape node's presets and the outlines it generates for each figure, and
// the outline queries that connector lines ask.
#include <gtest/gtest.h>

#include "document/WebElementFactory.h"
#include "shape_test_support.h"

using namespace shapetest;

namespace {

class ShapeOutline : public ShapeFixture {};

TEST_F(ShapeOutline, PresetsGiveTheirFigureSizeAndPointCount)
{
    struct Case {
        ElementTypeId tag;
        s32 type, width, height;
        kel::u32 points; // closing point included
    };
    // The counts follow from the figure: a polygon has its edges plus one, so 8 for seven edges.
    // The star has two corners a spike, 7 * 2 + 1 = 15. The round rectangle has 4 * 7 + 1 = 29 and
    // the ellipse 33 + 1 = 34.
    const Case cases[] = {
        {makeElementTypeId("shap"), WebDocumentShapeNode::SHAPE_ROUND_RECTANGLE, 120, 50, 29},
        {makeElementTypeId("sha1"), WebDocumentShapeNode::SHAPE_ELLIPSE, 130, 130, 34},
        {makeElementTypeId("sha2"), WebDocumentShapeNode::SHAPE_ROUND_RECTANGLE, 120, 50, 29},
        {makeElementTypeId("sha3"), WebDocumentShapeNode::SHAPE_RECTANGLE, 120, 50, 5},
        {makeElementTypeId("sha4"), WebDocumentShapeNode::SHAPE_POLYGON, 106, 88, 4},
        {makeElementTypeId("sha5"), WebDocumentShapeNode::SHAPE_POLYGON, 104, 104, 8},
        {makeElementTypeId("sha6"), WebDocumentShapeNode::SHAPE_POLYGON, 104, 104, 6},
        {makeElementTypeId("sha7"), WebDocumentShapeNode::SHAPE_POLYGON, 104, 104, 7},
        {makeElementTypeId("sha8"), WebDocumentShapeNode::SHAPE_POLYGON, 104, 104, 5},
        {makeElementTypeId("sha9"), WebDocumentShapeNode::SHAPE_STAR, 104, 104, 15},
    };
    // createElement needs the types registered first.
    registerNodeTypes();
    for (const Case& c : cases) {
        WebHierarchicalElement* made = createElement(c.tag, page, nullptr);
        WebDocumentShapeNode* shape = dynamic_cast<WebDocumentShapeNode*>(made);
        ASSERT_NE(shape, nullptr);
        layout();
        EXPECT_EQ(shape->getType(), ETI_SHAPE);
        EXPECT_EQ(shape->getShapeType(), c.type);
        EXPECT_EQ(shape->getSize().width, c.width);
        EXPECT_EQ(shape->getSize().height, c.height);
        // A reference into the shape, so it must not be used after the shape is dropped below.
        const Points& outline = shape->getOutlinePolygon();
        ASSERT_EQ(outline.size(), c.points) << shape->getShapeType();
        // The closing point must equal the first one exactly, not just nearly.
        EXPECT_EQ(outline[0], outline[outline.size() - 1]) << "closed";
        // The shape leaves the page before the next preset is made. The reference from
        // createElement keeps it alive until the drop.
        page->removeChild(shape, nullptr);
        made->drop();
    }
}

TEST_F(ShapeOutline, NewShapeLooksAsAShapeShould)
{
    WebDocumentShapeNode* shape = addShape(ETI_SHAPE, 0, 0);
    // The general shape sets a radius of 16, while the presets that do not care about it keep 15,
    // as checked at the end.
    EXPECT_EQ(shape->getBorderRadius(), 16);
    EXPECT_EQ(shape->getBorderWidth(), 1);
    EXPECT_EQ(shape->getBackgroundMode(), 1);
    EXPECT_EQ(shape->getBackgroundColor(), kel::video::SColor(255, 255, 229, 184));
    EXPECT_EQ(shape->getGradientBeginColor(), kel::video::SColor(255, 254, 236, 165));
    EXPECT_EQ(shape->getBorderColor(), kel::video::SColor(255, 133, 133, 133));
    EXPECT_TRUE(shape->getUseShadow());
    EXPECT_EQ(shape->getDefaultAlignment(), 256u);
    EXPECT_EQ(shape->getTextVerticalAlignment(), 1);
    // A shape also answers to the types it builds on, text and node.
    EXPECT_TRUE(shape->isType(ETI_SHAPE) && shape->isType(ETI_TEXT) && shape->isType(ETI_NODE));
    // The plain constructor's radius is the field default.
    WebDocumentShapeNode* ellipse = addShape(makeElementTypeId("sha1"), 0, 0);
    EXPECT_EQ(ellipse->getBorderRadius(), 15);
}

TEST_F(ShapeOutline, RhombusTriangleAndStarCorners)
{
    WebDocumentShapeNode* rhombus = addShape(makeElementTypeId("sha8"), 10, 20);
    WebDocumentShapeNode* triangle = addShape(makeElementTypeId("sha4"), 200, 20);
    WebDocumentShapeNode* star = addShape(makeElementTypeId("sha9"), 400, 20);
    layout();

    // The rhombus stands on a corner: bottom, right, top, left middles.
    const position2df rhombusCorners[] = {{62, 124}, {114, 72}, {62, 20}, {10, 72}, {62, 124}};
    // The centre is (10 + 52, 20 + 52) = (62, 72) and the radius 52, so the bottom corner lies at
    // y 124 and the right one at x 114.
    const Points& r = rhombus->getOutlinePolygon();
    ASSERT_EQ(r.size(), 5u);
    for (kel::u32 i = 0; i < 5; ++i)
        EXPECT_TRUE(near(r[i], rhombusCorners[i], 0.001f)) << i << ": " << r[i].x << "," << r[i].y;

    // The triangle is not taken from a circle like the other polygons. It starts at the middle of
    // the top, 200 + 53, and its other corners are the bottom corners of the 106 x 88 box.
    const position2df triangleCorners[] = {{253, 20}, {306, 108}, {200, 108}, {253, 20}};
    const Points& t = triangle->getOutlinePolygon();
    ASSERT_EQ(t.size(), 4u);
    for (kel::u32 i = 0; i < 4; ++i)
        EXPECT_TRUE(near(t[i], triangleCorners[i])) << i;

    // Seven spikes: inner corners (60 % of the radius) on even places, starting at the bottom.
    const Points& s = star->getOutlinePolygon();
    const position2df centre(452, 72);
    // Leaves out the closing point, which only repeats the first.
    for (kel::u32 i = 0; i + 1 < s.size(); ++i) {
        const f32 radius = (s[i] - centre).getLength();
        // Seven spikes make 14 corners on a full turn. Angle 0 points down, as y grows downwards,
        // so the sine gives the x offset.
        const f32 angle = static_cast<f32>(i) / 14.f * 6.2831855f;
        // Inner corners lie at 52 * 0.6 = 31.2 from the centre, the tips at 52.
        const f32 expected = (i % 2 == 0) ? 52.f * 0.6f : 52.f;
        EXPECT_NEAR(radius, expected, 0.01f) << i;
        EXPECT_NEAR(s[i].x, centre.x + std::sin(angle) * expected, 0.01f) << i;
    }
    EXPECT_TRUE(near(s[0], position2df(452, 72 + 31.2f)));
}

TEST_F(ShapeOutline, RoundRectangleRadiusStepsAndCorners)
{
    struct Case {
        s32 radius;
        f32 rx, ry;
        kel::u32 points;
    };
    // 16: 7 steps, 5 arc points a corner; 0: radius 1 and 7 steps; 100: the
    // radii stop at the half sides and 25 steps.
    const Case cases[] = {{16, 16, 16, 29}, {0, 1, 1, 29}, {100, 60, 25, 101}, {44, 44, 25, 45}};
    // The box runs from (30, 40) to (150, 90), where the numbers below come from.
    WebDocumentShapeNode* shape = addShape(ETI_SHAPE, 30, 40);
    for (const Case& c : cases) {
        // Each axis is limited by itself: radius 44 stays 44 across but stops at 25 down, half of
        // the height of 50. Radii 44 and 100 give 11 and 25 points a corner, a quarter of the
        // radius, while 0 and 16 get 7.
        shape->setBorderRadius(c.radius);
        layout();
        const Points& o = shape->getOutlinePolygon();
        ASSERT_EQ(o.size(), c.points) << c.radius;
        // The outline starts at the left end of the top side, after the corner and not at it, and
        // runs clockwise.
        EXPECT_TRUE(near(o[0], position2df(30 + c.rx, 40))) << c.radius;
        EXPECT_TRUE(near(o[1], position2df(150 - c.rx, 40))) << c.radius;
        // For 29 points this is 7: points 0 and 1 are the top side, 2 to 6 the arc, and point 7
        // starts the right side at (150, 56).
        const kel::u32 perSide = (c.points - 1) / 4; // two straight ends and the arc
        EXPECT_TRUE(near(o[perSide], position2df(150, 40 + c.ry))) << c.radius;
        EXPECT_TRUE(near(o[2 * perSide], position2df(150 - c.rx, 90))) << c.radius;
        EXPECT_TRUE(near(o[3 * perSide], position2df(30, 90 - c.ry))) << c.radius;
        // Every arc point lies on its corner's ellipse.
        const position2df topRight(150 - c.rx, 40 + c.ry);
        // Walks the inner arc points of the top right corner; the ends of the arc were compared
        // above.
        for (kel::u32 k = 2; k < perSide; ++k) {
            const position2df d = o[k] - topRight;
            // The squared offsets over the squared radii add up to 1 on an ellipse, which holds
            // for unequal radii too.
            EXPECT_NEAR(d.x * d.x / (c.rx * c.rx) + d.y * d.y / (c.ry * c.ry), 1.f, 1e-3f) << c.radius;
        }
    }
}

TEST_F(ShapeOutline, EllipseStepsFollowItsWidthAndStartOnTheLeft)
{
    struct Case {
        s32 width, height;
        kel::u32 points;
    };
    // Steps: half the radius, 9 .. 100, made odd.
    const Case cases[] = {{130, 130, 34}, {10, 10, 10}, {1, 1, 10}, {300, 60, 76}, {1000, 40, 102}};
    WebDocumentShapeNode* shape = addShape(makeElementTypeId("sha1"), 5, 7);
    for (const Case& c : cases) {
        shape->setSize(c.width, c.height);
        layout();
        const Points& o = shape->getOutlinePolygon();
        ASSERT_EQ(o.size(), c.points) << c.width;
        // Halves are whole numbers and at least 1: a width of 1 would otherwise give radius 0 and
        // a division by zero below.
        const f32 rx = static_cast<f32>(std::max(1, c.width / 2)), ry = static_cast<f32>(std::max(1, c.height / 2));
        EXPECT_TRUE(near(o[0], position2df(5, 7 + ry))) << c.width;
        for (kel::u32 i = 0; i < o.size(); ++i) {
            // Offsets from the centre in units of the radii, so that each point lies on the unit
            // circle.
            const f32 dx = (o[i].x - 5 - rx) / rx, dy = (o[i].y - 7 - ry) / ry;
            EXPECT_NEAR(dx * dx + dy * dy, 1.f, 1e-3f) << c.width << " point " << i;
        }
    }
}

TEST_F(ShapeOutline, PolygonCornersRunFromTheBottomUpTheRightSide)
{
    WebDocumentShapeNode* hexagon = addShape(makeElementTypeId("sha7"), 0, 0);
    // A box that is not square stretches the polygon: the corners reach both the top and the
    // bottom edge.
    hexagon->setSize(200, 100);
    layout();
    const Points& o = hexagon->getOutlinePolygon();
    ASSERT_EQ(o.size(), 7u);
    EXPECT_TRUE(near(o[0], position2df(100, 100)));
    EXPECT_GT(o[1].x, 100.f);
    EXPECT_LT(o[1].y, 100.f);
    // The fourth of six corners is opposite the first, so it is at the middle of the top.
    EXPECT_TRUE(near(o[3], position2df(100, 0)));
    // A node squeezed to nothing still has a figure of at least one unit.
    hexagon->setSize(0, 0);
    layout();
    const Points& tiny = hexagon->getOutlinePolygon();
    ASSERT_EQ(tiny.size(), 7u);
    // The side is taken from the layout, not from the size that was set, and is at least the one
    // unit the figure keeps.
    const f32 side = static_cast<f32>(std::max(1, hexagon->getLayoutSize().width));
    for (kel::u32 i = 0; i < tiny.size(); ++i)
        EXPECT_TRUE(tiny[i].x >= 0.f && tiny[i].x <= side && tiny[i].y >= 0.f) << i;
}

TEST_F(ShapeOutline, LinesMeetTheFigureNotItsBox)
{
    WebDocumentShapeNode* ellipse = addShape(makeElementTypeId("sha1"), 0, 0); // 130 x 130
    layout();
    // Starts outside the figure, so that an untouched result could not match.
    position2di hit(-1, -1);
    // Along the horizontal axis the ellipse reaches the box.
    EXPECT_TRUE(ellipse->intersectOutline(position2di(65, 65), position2di(300, 65), hit));
    // The number of steps is odd and starts on the left, so there is no corner at the far right
    // but the middle of an edge, about 0.3 short of 130. The tolerance allows for that.
    EXPECT_NEAR(hit.x, 130, 1);
    EXPECT_EQ(hit.y, 65);
    // Along the diagonal it meets the curve well inside the box's corner.
    EXPECT_TRUE(ellipse->intersectOutline(position2di(65, 65), position2di(300, 300), hit));
    // At 45 degrees the curve is at 65 + 46 = 111, while the box's corner is at 130.
    EXPECT_NEAR(hit.x, 65 + 65 * 0.7071f, 1.5f);
    EXPECT_NEAR(hit.y, 65 + 65 * 0.7071f, 1.5f);

    // The fraction of the nearest point leads back to that point.
    f32 distance = -1;
    position2df closest;
    const f32 fraction = ellipse->getClosestOutlinePoint(position2di(140, 65), &distance, &closest);
    // The point is 10 from the ellipse's right end, and a little more from the straight edge
    // there.
    EXPECT_NEAR(distance, 10.f, 0.5f);
    // The two queries must measure along the outline in the same way, or a line attached by its
    // fraction would move away from where it was dropped.
    EXPECT_TRUE(near(ellipse->attachPointOnOutline(fraction), closest, 0.05f));
    EXPECT_NEAR(fraction, 0.5f, 0.01f) << "the outline starts on the left";
    // Fraction 0 is the first point, the middle of the left side.
    EXPECT_TRUE(near(ellipse->attachPointOnOutline(0.f), position2df(0, 65)));

    // The outline handed out to others holds the same points as the shape's own.
    const std::vector<position2df> copy = outlineOf(ellipse);
    ASSERT_EQ(copy.size(), 34u);
    EXPECT_EQ(copy[5], ellipse->getOutlinePolygon()[5]);
}

TEST_F(ShapeOutline, UnknownTypeAnswersTheRectangleInEveryQuery)
{
    WebDocumentShapeNode* shape = addShape(ETI_SHAPE, 10, 20); // 120 x 50
    shape->setShapeType(7);
    layout();
    // The shape's own outline stays empty for a type without a figure. The queries below must
    // therefore fall back to the box by themselves.
    EXPECT_EQ(shape->getOutlinePolygon().size(), 0u);

    const std::vector<position2df> outline = outlineOf(shape);
    const position2df corners[] = {{10, 20}, {130, 20}, {130, 70}, {10, 70}, {10, 20}};
    ASSERT_EQ(outline.size(), 5u);
    for (kel::u32 i = 0; i < 5; ++i)
        EXPECT_EQ(outline[i], corners[i]);
    // Half way round the rectangle, not the page origin.
    EXPECT_EQ(shape->attachPointOnOutline(0.5f), position2df(130, 70));
    position2di hit;
    // The line leaves the centre (70, 45) to the right, so it crosses the box at x 130 with its y
    // unchanged.
    EXPECT_TRUE(shape->intersectOutline(position2di(70, 45), position2di(300, 45), hit));
    EXPECT_EQ(hit, position2di(130, 45));
    f32 distance = -1;
    position2df closest(-1, -1);
    // The nearest point lies straight below on the top side, 60 from the top left corner where the
    // outline starts, and 20 away.
    EXPECT_NEAR(shape->getClosestOutlinePoint(position2di(70, 0), &distance, &closest), 60.f / 340.f, 1e-5f);
    EXPECT_EQ(closest, position2df(70, 20));
    EXPECT_EQ(distance, 20.f);
}

TEST_F(ShapeOutline, RebuildingTheSameFigureKeepsItsStorage)
{
    WebDocumentShapeNode* shape = addShape(makeElementTypeId("sha1"), 0, 0);
    layout();
    // Remembers the address of the points, to compare it after the rebuild.
    const position2df* storage = shape->getOutlinePolygon().const_pointer();
    shape->setPosition(50, 60);
    layout();
    // The number of points is the same, so the list is filled again in place without new memory.
    EXPECT_EQ(shape->getOutlinePolygon().const_pointer(), storage);
    // Shows that the points were really made anew: the left middle is now at x 50 and y 60 + 65.
    EXPECT_TRUE(near(shape->getOutlinePolygon()[0], position2df(50, 125)));
}

// A layout keeps the outline while nothing it is made from changed; a change to
// any one of those makes the figure a fresh shape with the same settings has.
TEST_F(ShapeOutline, EveryChangeToTheFigureRebuildsAKeptOutline)
{
    using Shape = WebDocumentShapeNode;
    // A plain function pointer is enough, as the lambdas capture nothing. The same change can so
    // be made to both shapes.
    struct Change {
        const char* what;
        void (*apply)(Shape*);
    };
    // The first case changes nothing and covers an outline that is simply kept. Edges, spikes and
    // depth also set the type, because a round rectangle does not use them. A new setting that
    // shapes the outline needs a row here.
    const Change changes[] = {
        {"nothing", [](Shape*) {}},
        {"position", [](Shape* s) { s->setPosition(70, -30); }},
        {"size", [](Shape* s) { s->setSize(90, 140); }},
        {"radius", [](Shape* s) { s->setBorderRadius(40); }},
        {"type", [](Shape* s) { s->setShapeType(Shape::SHAPE_ELLIPSE); }},
        {"edges", [](Shape* s) { s->setShapeType(Shape::SHAPE_POLYGON), s->setEdgeCount(9); }},
        {"spikes", [](Shape* s) { s->setShapeType(Shape::SHAPE_STAR), s->setSpikes(11); }},
        {"depth", [](Shape* s) { s->setShapeType(Shape::SHAPE_STAR), s->setEdgeDepth(20); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Shape* kept = addShape(ETI_SHAPE, 10, 20);
        // Gives the first shape an outline from its old settings, which the change must make
        // invalid.
        layout();
        c.apply(kept);
        // Never laid out before: its outline can only come from its settings.
        Shape* fresh = addShape(ETI_SHAPE, 10, 20);
        c.apply(fresh);
        // Lays out both: the kept shape has to notice its change, the fresh one builds for the
        // first time.
        layout();
        const Points& a = kept->getOutlinePolygon();
        const Points& b = fresh->getOutlinePolygon();
        // Checked before the loop, which reads both lists with one index.
        ASSERT_EQ(a.size(), b.size());
        for (kel::u32 i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i], b[i]) << i;
        // Both leave the page so that the next change starts without them; the two outlines above
        // are not used any more.
        page->removeChild(kept, nullptr);
        page->removeChild(fresh, nullptr);
    }
}

} // namespace
