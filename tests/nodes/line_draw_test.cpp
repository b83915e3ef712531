// Drawing lines: the calls the recording renderer sees (path, dash pattern,
// handles, arrow heads, culling) and the pixels of a real bitmap pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/IAttributes.h"
#include "line_test_support.h"
#include "tests/support/PagePixels.h"
#include "texts/labelLists.h"

using namespace kel;
using namespace linetest;

namespace {

using LineDraw = LinePage;

// The cast makes the count signed, so it compares with plain int literals without a
// signed/unsigned mismatch.
int countOf(const RecordingRenderer& r, const char* op) { return static_cast<int>(r.only(op).size()); }

// Puts raw integers into the line through deserialization instead of the setters, which lets a
// test store values that no setter would produce. Attributes not listed are absent from the set
// that is read.
void readPersistent(WebDocumentLineNode* l, std::initializer_list<std::pair<const char*, s32>> values)
{
    io::IAttributes* in = io::createAttributes();
    for (const auto& v : values)
        in->addInt(v.first, v.second);
    const AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
    l->deserializeAttributes(in, &persistent);
    // createAttributes hands over a reference, so it is dropped once the line has read the values.
    in->drop();
}

} // namespace

TEST_F(LineDraw, PathRunsFromStartToTheShortenedEndThenTheHead)
{
    // lines is the expected number of straight pieces. For the rounded corner, 11 curve points
    // less the last leave 10, with 9 pieces between them; the legs from the start and to the end
    // make 11. Hand-drawn: 2 x 14 = 28 points, 27 kept, 26 pieces between, 28 in all.
    const struct {
        const char* what;
        const char* tag;
        std::vector<position2di> waypoints;
        int lines;
    } cases[] = {
        {"straight", "line", {}, 1},
        {"through waypoints", "line", {{30, 40}, {60, 40}}, 3},
        // Curves: start to the curve, along the curve less its last point, then to the end.
        // Rounded corner: 11 curve points (the last is the end), so 1 + 9 + 1 pieces.
        {"rounded corner", "lin2", {{50, 0}}, 1 + 9 + 1},
        // Hand-drawn: two segments of 70.7 units take 14 points each, so 1 + 26 + 1 pieces.
        {"hand-drawn", "lin5", {{50, 50}}, 1 + 26 + 1},
    };
    for (const auto& c : cases) {
        // Reads characters 0 to 3 of the tag, so each tag in the table needs at least four.
        const ElementTypeId tag = makeElementTypeId(c.tag[0], c.tag[1], c.tag[2], c.tag[3]);
        WebDocumentLineNode* l = line(page, {0, 0}, {100, 100}, tag);
        waypoints(l, c.waypoints);
        // The layout has to follow the waypoints, because drawing uses the laid-out route and the
        // shortened end.
        layoutPage();
        // The renderer is shared by the cases, so both records are emptied or the previous case's
        // pieces would be counted again.
        renderer.calls.clear();
        renderer.lines.clear();
        l->draw(&renderer);
        // Asserted rather than expected: front() and back() below need at least one piece.
        ASSERT_EQ(static_cast<int>(renderer.lines.size()), c.lines) << c.what;
        EXPECT_EQ(renderer.lines.front().x1, 0) << c.what;
        EXPECT_EQ(renderer.lines.front().y1, 0) << c.what;
        EXPECT_EQ(renderer.lines.back().x2, l->getShortenedEnd().x) << c.what;
        EXPECT_EQ(renderer.lines.back().y2, l->getShortenedEnd().y) << c.what;
        // Consecutive pieces join up.
        for (size_t i = 1; i < renderer.lines.size(); ++i) {
            EXPECT_EQ(renderer.lines[i].x1, renderer.lines[i - 1].x2) << c.what << " " << i;
            EXPECT_EQ(renderer.lines[i].y1, renderer.lines[i - 1].y2) << c.what << " " << i;
        }
        // The head has to be the last call, so that it is painted over the end of the line.
        EXPECT_EQ(renderer.ops().back(), "drawPolygon") << c.what;
        EXPECT_EQ(countOf(renderer, "drawPolygon"), 1) << c.what;
        page->removeAllChildren();
    }
}

TEST_F(LineDraw, DashPatternAppliesToThePathNotToASimpleHead)
{
    WebDocumentLineNode* l = line(page, {0, 0}, {100, 0});
    waypoints(l, {{50, 20}});
    l->setDrawMode(WebDocumentLineNode::DRAW_DOTTED, nullptr);
    l->setArrowHead(WebDocumentLineNode::ARROW_SIMPLE, nullptr);
    l->setWidth(3, nullptr);
    layoutPage();
    l->draw(&renderer);
    const std::vector<RecordedCall> lines = renderer.only("drawLine");
    ASSERT_EQ(lines.size(), 4u) << "two legs, then the head's two strokes";
    for (int i = 0; i < 4; ++i) {
        // Calls 0 and 1 are the two legs and carry the dots; calls 2 and 3 are the head's strokes
        // and stay solid, while width and colour are the same for all four.
        EXPECT_EQ(lines[i].dotted, i < 2) << i;
        EXPECT_EQ(lines[i].width, 3) << i;
        EXPECT_EQ(lines[i].color, l->getColor()) << i;
    }
    EXPECT_EQ(lines[1].to, position2di(100, 0)) << "a simple head leaves the line whole";
}

TEST_F(LineDraw, HandlesShowOnlyOnTheSelectedLineAtDraggableWaypoints)
{
    // handles counts the squares drawn. In the rectangular cases the route also turns at generated
    // corners, which get no handle: one waypoint gives one square, and a route without waypoints
    // gives none.
    const struct {
        const char* what;
        const char* tag;
        std::vector<position2di> waypoints;
        bool selected;
        int handles;
    } cases[] = {
        {"polygonal, selected", "line", {{30, 40}, {60, 40}}, true, 2},
        {"polygonal, not selected", "line", {{30, 40}, {60, 40}}, false, 0},
        {"no waypoints", "line", {}, true, 0},
        {"rectangular: only the user's waypoint", "lin3", {{50, 70}}, true, 1},
        {"rectangular without waypoints", "lin3", {}, true, 0},
    };
    for (const auto& c : cases) {
        const ElementTypeId tag = makeElementTypeId(c.tag[0], c.tag[1], c.tag[2], c.tag[3]);
        WebDocumentLineNode* l = line(page, {0, 0}, {100, 100}, tag);
        waypoints(l, c.waypoints);
        layoutPage();
        renderer.calls.clear();
        // Selection is state of the renderer, not of the line, so the same draw call shows or
        // omits the handles.
        renderer.setSelected(c.selected ? l : nullptr);
        l->draw(&renderer);
        const std::vector<RecordedCall> handles = renderer.only("drawRectangle");
        EXPECT_EQ(static_cast<int>(handles.size()), c.handles) << c.what;
        for (const RecordedCall& h : handles) {
            // A handle is 6 units wide whatever the line's width, and is centred on its waypoint.
            EXPECT_EQ(h.rect.getWidth(), 6) << c.what;
            EXPECT_EQ(h.width, 0) << c.what;
            EXPECT_EQ(h.color, l->getColor()) << c.what;
        }
        if (!c.waypoints.empty() && c.handles > 0) {
            EXPECT_EQ(handles[0].rect.getCenter(), c.waypoints[0]) << c.what;
        }
        // Deselects before the line is removed, so the renderer does not keep a pointer to a node
        // that has left the page.
        renderer.setSelected(nullptr);
        page->removeAllChildren();
    }
}

TEST_F(LineDraw, NothingIsDrawnOutsideTheVisibleArea)
{
    WebDocumentLineNode* l = line(page, {0, 0}, {100, 0});
    // The child is nested in the line, so one draw call on the parent has to cull or draw both.
    WebDocumentLineNode* child = line(l, {0, 0}, {100, 0});
    (void)child;
    layoutPage();
    // The line spans x 0 to 100 at y 0, so scrolling by 2000 both ways leaves it wholly out of
    // view.
    renderer.setScroll(2000, 2000);
    l->draw(&renderer);
    EXPECT_TRUE(renderer.calls.empty());
    renderer.setScroll(0, 0);
    l->draw(&renderer);
    // No clearing is needed in between, since the culled pass recorded nothing; both calls come
    // from the second draw.
    EXPECT_EQ(countOf(renderer, "drawLine"), 2) << "the line and its child";
}

// Remembers the points of every polyline handed over, drawing it as the base does.
class PieceRenderer : public RecordingRenderer {
public:
    // Copies the points during the call, as the array belongs to the caller, then forwards to the
    // base so its own recording goes on as usual.
    void drawPolyline(const core::position2df* points, s32 count, video::SColor color, s32 width, bool dotted,
                      bool dashed) override
    {
        pieces.emplace_back(points, points + count);
        RecordingRenderer::drawPolyline(points, count, color, width, dotted, dashed);
    }
    // One entry per drawPolyline call, so its size tells whether a route was split.
    std::vector<std::vector<core::position2df>> pieces;
};

// A curve is one stroke however long: the renderer decides how it strokes it (the
// canvas in pieces, a PDF page as one path).
TEST_F(LineDraw, ALongCurveIsHandedToTheRendererAsOneRoute)
{
    // Hand-drawn through 200 waypoints zigzagging 1000 units apart: thousands of curve points.
    WebDocumentLineNode* l = line(page, {0, 0}, {0, 4000}, makeElementTypeId("lin5"));
    std::vector<position2di> zigzag;
    // Even waypoints lie at x 0 and odd ones at x 1000, each 20 lower than the last: (0, 0),
    // (1000, 20), (0, 40), up to (1000, 3980).
    for (int i = 0; i < 200; ++i)
        zigzag.push_back(position2di(i % 2 ? 1000 : 0, i * 20));
    waypoints(l, zigzag);
    layoutPage();
    const kel::u32 curve = l->getCurvePoints().size();
    // Guards the premise: with a short curve, a single polyline would prove nothing.
    ASSERT_GT(curve, 1000u);

    PieceRenderer all;
    // The view is much smaller than the route, which runs down to y 4000, yet the route must still
    // arrive undivided.
    all.setView(2000, 300);
    l->draw(&all);
    ASSERT_EQ(all.pieces.size(), 1u);
    // The start, every curve point but the last (the laid-out end), the end.
    EXPECT_EQ(all.pieces[0].size(), curve + 1);
    EXPECT_EQ(all.pieces[0].front(), core::position2df(0.f, 0.f));
    // The end the line is drawn to, short of its arrow head.
    EXPECT_NEAR(all.pieces[0].back().y, 4000.f, 16.f);
}

TEST_F(LineDraw, ValuesNoSetterMakesDrawAsTheDefaults)
{
    WebDocumentLineNode* l = line(page, {0, 0}, {100, 0});
    // None of these is a value the line knows how to draw. They are stored as read and replaced by
    // a default only when used, which is why drawing and saving give different answers below.
    readPersistent(l, {{"LineStyle", 40}, {"DrawMode", 9}, {"ArrowHead", -2}, {"StartArrowHead", 77},
                       {"AttachementModeTo", 5}});
    layoutPage();
    l->draw(&renderer);
    const std::vector<RecordedCall> lines = renderer.only("drawLine");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].dotted);
    // The end head is a Modern one, shortening the line; the start has none.
    EXPECT_EQ(lines[0].from, position2di(0, 0));
    // The default head takes 7 units off the end, from 100 to 93, while the start stays at 0
    // because an unknown start head counts as none.
    EXPECT_EQ(lines[0].to, position2di(93, 0));
    ASSERT_EQ(countOf(renderer, "drawPolygon"), 1);
    // Files keep what they held; the property window shows what is drawn.
    io::IAttributes* out = io::createAttributes();
    const AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
    l->serializeAttributes(out, &persistent);
    EXPECT_EQ(out->getInt("LineStyle"), 40);
    EXPECT_EQ(out->getInt("DrawMode"), 9);
    EXPECT_EQ(out->getInt("ArrowHead"), -2);
    EXPECT_EQ(out->getInt("StartArrowHead"), 77);
    // Emptied so that the raw integers from the persistent pass cannot be mistaken for what the
    // property window is given.
    out->clear();
    const AttributeOptions window(ATTRIBUTE_OPTION_PROPERTY_WINDOW);
    l->serializeAttributes(out, &window);
    // The same kind of bad value falls back differently at each end: -2 becomes the Modern head at
    // the end, 77 becomes no head at the start.
    EXPECT_EQ(out->getEnumIndex("ArrowHead", getArrowHeadLabels()), WebDocumentLineNode::ARROW_MODERN);
    EXPECT_EQ(out->getEnumIndex("StartArrowHead", getArrowHeadLabels()), WebDocumentLineNode::ARROW_NONE);
    out->drop();
}

namespace {

using namespace gcfixture;

class LinePixels : public PagePixels {
protected:
    // A red line of width 2 from (10, 30) to (90, 30), drawn in a 100 x 60 bitmap.
    wxImage drawn(s32 arrow, s32 size, s32 drawMode)
    {
        WebDocumentLineNode* l = linetest::line(page, {10, 30}, {90, 30});
        l->setArrowHead(arrow, nullptr);
        l->setArrowHeadSize(size, nullptr);
        l->setDrawMode(drawMode, nullptr);
        l->setWidth(2, nullptr);
        l->setBorderColor(kRed, nullptr);
        wxImage image = drawPage(100, 60, l);
        // The line leaves the page after each picture, so the next call draws on an empty page.
        l->removeFromParent(nullptr);
        return image;
    }
};

const Rgb kRedRgb{255, 0, 0};

} // namespace

TEST_F(LinePixels, HeadsAreFilledWithTheLineColourOrWhite)
{
    // The tip is at x 90. Columns 84 and 87 sample the head's interior on the axis, and column 95
    // lies 5 past the tip.
    const struct {
        const char* what;
        s32 kind;
        bool interiorRed;
    } cases[] = {{"filled", 2, true}, {"modern", 3, true}, {"white", 4, false}};
    for (const auto& c : cases) {
        const wxImage image = drawn(c.kind, 20, 0);
        ASSERT_TRUE(image.IsOk());
        EXPECT_TRUE(isNear(image, 40, 30, kRedRgb, 60)) << c.what << ": the line body";
        if (c.interiorRed) {
            EXPECT_TRUE(isNear(image, 84, 30, kRedRgb, 60)) << c.what;
            // The tolerance is wider here because the head is only a few pixels high 3 units from
            // the tip, and edge blending can lighten the pixel.
            EXPECT_TRUE(isNear(image, 87, 30, kRedRgb, 90)) << c.what << ": near the tip";
        } else {
            EXPECT_TRUE(isWhite(image, 84, 30)) << c.what << ": the white head covers the line";
            // The upper border crosses column 77 near y 22.5.
            bool border = false;
            // Scans a few rows around the edge instead of fixing one. Red blended over white keeps
            // r at 255 while g falls, so g below 160 means roughly 40 percent red or more.
            for (int y = 18; y < 28; ++y)
                border = border || (at(image, 77, y).r > 200 && at(image, 77, y).g < 160);
            EXPECT_TRUE(border) << c.what << ": its border has the line colour";
        }
        EXPECT_TRUE(isWhite(image, 95, 30)) << c.what << ": nothing beyond the tip";
        EXPECT_TRUE(isWhite(image, 40, 45)) << c.what;
    }
}

TEST_F(LinePixels, DottedAndDashedLinesLeaveGaps)
{
    const struct {
        const char* what;
        s32 mode;
        bool gaps;
    } cases[] = {{"solid", 0, false}, {"dotted", 1, true}, {"dashed", 2, true}};
    for (const auto& c : cases) {
        const wxImage image = drawn(0, 15, c.mode);
        int red = 0, white = 0;
        // Stays 2 pixels inside the ends at 10 and 90, so the surrounding white is not taken for a
        // gap. Pixels neither clearly red nor clearly light count for neither side.
        for (int x = 12; x < 88; ++x) {
            if (isNear(image, x, 30, kRedRgb, 100))
                ++red;
            else if (isWhite(image, x, 30) || at(image, x, 30).g > 200)
                ++white;
        }
        // Without this, a line that was not drawn at all would pass as one with gaps.
        EXPECT_GT(red, 10) << c.what;
        // Up to 5 light pixels are tolerated in a solid line; dotted and dashed ones need more.
        EXPECT_EQ(white > 5, c.gaps) << c.what << ": " << red << " red, " << white << " light";
    }
}
