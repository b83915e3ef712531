#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/WebDocument.h"
#include "document/WebMindMap.h"
#include "editor/LineTool.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/support/MemoryDocument.h"
#include "tests/support/TestImage.h"

#include "gesture_test_support.h"

namespace gesturetest {
namespace {

ElementTypeId tag(const char* t)
{
    return makeElementTypeId(t[0], t[1], t[2], t[3]);
}

// What a user sees of a line: where its ends are stored, what they hang on,
// how, and where it bends.
struct LineShape {
    point from, to;
    kel::s32 fromId, toId;
    kel::s32 fromMode, toMode;
    std::vector<point> waypoints;
    bool operator==(const LineShape& o) const
    {
        return from == o.from && to == o.to && fromId == o.fromId && toId == o.toId && fromMode == o.fromMode &&
               toMode == o.toMode && waypoints == o.waypoints;
    }
    friend std::ostream& operator<<(std::ostream& os, const LineShape& s)
    {
        os << "{(" << s.from.x << ", " << s.from.y << ") #" << s.fromId << " m" << s.fromMode << " -> (" << s.to.x
           << ", " << s.to.y << ") #" << s.toId << " m" << s.toMode << " over";
        for (const point& p : s.waypoints)
            os << " (" << p.x << ", " << p.y << ")";
        return os << "}";
    }
};

class LineToolTest : public GestureFixture {
protected:
    LineShape shapeOf(WebDocumentLineNode* l)
    {
        return {l->getFromCoords(),     l->getToCoords(),     l->getFromId(), l->getToId(),
                l->getFromAttachMode(), l->getToAttachMode(), waypointsOf(l)};
    }
    // One finished gesture in its own undo step, as the canvas runs it, on
    // this fixture's page or another.
    WebDocumentLineNode* draw(ElementTypeId tool, point from, point to, Diagram* on = nullptr)
    {
        on = on ? on : page;
        on->layoutPage(&renderer);
        WebHierarchicalElement* made = nullptr;
        {
            UndoScope scope;
            made = LineTool(contextOn(on)).finish(tool, from, to, scope.getUndoManager());
        }
        on->layoutPage(&renderer);
        return made && made->isType(ETI_LINE) ? static_cast<WebDocumentLineNode*>(made) : nullptr;
    }
    // A picture the renderer's cache holds under name.
    void addCachedImage(const wchar_t* name)
    {
        WebImage* image = new TestImage(name, 40, 20);
        renderer.addImage(image);
        image->drop();
    }
    WebDocumentShapeNode* rectangle(int x, int y, int w, int h)
    {
        auto* s = new WebDocumentShapeNode(page, nullptr, tag("sha3"));
        s->setPosition(x, y);
        s->setSize(w, h);
        s->drop();
        return s;
    }
};

struct GestureCase {
    const char* name;
    const char* tool;
    point from, to;
    LineShape expected; // ids -1: nothing under the ends
};

// The tool as the canvas drives it: the press starts the line and holds the
// pointer, moves drag its end and light up the node under it, the release
// makes the line in one step and ends the tool unless Shift or control is
// held. A lost capture draws nothing.
TEST_F(LineToolTest, PressMovesAndReleaseDrawOneLineAndEndTheTool)
{
    WebDocumentNode* a = node(0, 0, 100, 100);
    WebDocumentNode* b = node(300, 0, 100, 100);
    layoutPage();
    auto lines = [&] { return page->getChildren().size(); };
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "with Shift" : "plain");
        host.currentTool = tag("lin2");
        site.pointerHolds = 0;
        EXPECT_TRUE(keepsUndoContract(undo, lines, [&](UndoManager*) {
            LineTool tool(context());
            EXPECT_FALSE(tool.press(SPointer{{50, 50}, shift, false}).any());
            EXPECT_EQ(site.pointerHolds, 1);
            EXPECT_TRUE(tool.move(SPointer{{200, 50}}).redraw);
            EXPECT_EQ(state.nodeHighlight.getWidth(), 0) << "nothing under the end";
            EXPECT_TRUE(tool.move(SPointer{{350, 50}}).redraw);
            EXPECT_EQ(state.nodeHighlight, b->getLayoutRect());
            EXPECT_FALSE(tool.move(SPointer{{350, 50}}).any()) << "the end did not move";
            const SEditOutcome done = tool.release(SPointer{{350, 50}, shift, false});
            EXPECT_TRUE(done.relayout);
        }));
        auto* made = static_cast<WebDocumentLineNode*>(host.selection.GetSelectedElement());
        ASSERT_TRUE(made && made->isType(ETI_LINE));
        EXPECT_EQ(made->getFromId(), a->getId());
        EXPECT_EQ(made->getToId(), b->getId());
        EXPECT_FALSE(state.creatingLine);
        EXPECT_FALSE(state.leftButtonDown);
        EXPECT_EQ(host.currentTool, shift ? tag("lin2") : ETI_UNKNOWN);
        EXPECT_EQ(LineTool(context()).cursor({0, 0}).kind, CanvasCursor::Hand);
    }

    // The line ends where the button goes up, though no move came before.
    host.currentTool = ETI_LINE;
    {
        LineTool tool(context());
        tool.press(SPointer{{50, 50}});
        tool.release(SPointer{{200, 250}});
    }
    auto* quick = static_cast<WebDocumentLineNode*>(host.selection.GetSelectedElement());
    ASSERT_TRUE(quick && quick->isType(ETI_LINE));
    EXPECT_EQ(quick->getToCoords(), point(200, 250)) << "a release with no move before it";

    host.currentTool = ETI_LINE;
    const size_t before = lines();
    LineTool tool(context());
    tool.press(SPointer{{50, 50}});
    tool.move(SPointer{{350, 50}});
    EXPECT_TRUE(tool.cancel().redraw);
    EXPECT_FALSE(state.creatingLine);
    EXPECT_EQ(lines(), before);
}

// The line tools are "line" and "lin2" to "lin6", and nothing else.
TEST_F(LineToolTest, TheLineToolsAreTheLineAndItsFivePresets)
{
    for (const char* t : {"line", "lin2", "lin3", "lin4", "lin5", "lin6"})
        EXPECT_TRUE(LineTool::isLineTool(tag(t))) << t;
    for (const char* t : {"unkn", "lin1", "lin7", "sha3", "text", "lpnt"})
        EXPECT_FALSE(LineTool::isLineTool(tag(t))) << t;
}

// Clicks and drags in free space with each tool: the click line and where
// each style bends.
TEST_F(LineToolTest, ClicksAndDragsInFreeSpaceGiveClickLinesAndBends)
{
    const GestureCase cases[] = {
        {"direct click", "line", {100, 100}, {100, 100}, {{60, 100}, {140, 100}, -1, -1, 0, 0, {}}},
        {"4 units is still a click", "line", {100, 100}, {104, 100}, {{60, 100}, {140, 100}, -1, -1, 0, 0, {}}},
        {"5 units draws", "line", {100, 100}, {103, 104}, {{100, 100}, {103, 104}, -1, -1, 0, 0, {}}},
        {"curved click", "lin2", {100, 100}, {100, 100}, {{60, 100}, {140, 100}, -1, -1, 0, 0, {{80, 80}}}},
        {"rectangular click", "lin3", {100, 100}, {101, 101}, {{60, 100}, {140, 100}, -1, -1, 0, 0, {{80, 80}}}},
        {"curved drag bends left", "lin2", {0, 0}, {400, 0}, {{0, 0}, {400, 0}, -1, -1, 0, 0, {{200, -25}}}},
        {"hand-drawn drag bends", "lin5", {0, 0}, {400, 0}, {{0, 0}, {400, 0}, -1, -1, 0, 0, {{200, -25}}}},
        {"polygonal drag bends", "lin6", {0, 0}, {400, 0}, {{0, 0}, {400, 0}, -1, -1, 0, 0, {{200, -25}}}},
        {"bend capped at 75", "lin2", {0, 0}, {8000, 0}, {{0, 0}, {8000, 0}, -1, -1, 0, 0, {{4000, -75}}}},
        {"downward drag bends to its left", "lin2", {0, 0}, {0, 400}, {{0, 0}, {0, 400}, -1, -1, 0, 0, {{25, 200}}}},
        {"direct drag stays straight", "line", {0, 0}, {400, 0}, {{0, 0}, {400, 0}, -1, -1, 0, 0, {}}},
        {"rectangular drag no bend", "lin3", {0, 0}, {400, 0}, {{0, 0}, {400, 0}, -1, -1, 0, 0, {}}},
        {"round rectangular drag no bend", "lin4", {0, 0}, {400, 0}, {{0, 0}, {400, 0}, -1, -1, 0, 0, {}}},
    };
    for (const GestureCase& c : cases) {
        WebDocumentLineNode* l = draw(tag(c.tool), c.from, c.to);
        ASSERT_NE(l, nullptr) << c.name;
        EXPECT_EQ(shapeOf(l), c.expected) << c.name;
        EXPECT_EQ(host.selection.GetSelectedElement(), l) << c.name << ": the new line is selected";
        EXPECT_EQ(l->getDrawMode(), WebDocumentLineNode::DRAW_SOLID) << c.name;
    }
}

// Both ends on one node: two waypoints outside the nearest edge, kept apart
// and clear of the ends, in the order the line passes them; no bend.
TEST_F(LineToolTest, BothEndsOnOneNodeLoopOutsideIt)
{
    WebDocumentNode* box = node(0, 0, 100, 100);
    const kel::s32 id = box->getId();
    const GestureCase cases[] = {
        {"tall loop", "lin2", {90, 10}, {90, 90}, {{90, 10}, {90, 90}, id, id, 0, 0, {{110, 10}, {110, 90}}}},
        {"short ends widened and pushed off",
         "line",
         {90, 45},
         {90, 55},
         {{90, 45}, {90, 55}, id, id, 0, 0, {{114, 23}, {114, 76}}}},
    };
    for (const GestureCase& c : cases) {
        WebDocumentLineNode* l = draw(tag(c.tool), c.from, c.to);
        ASSERT_NE(l, nullptr) << c.name;
        EXPECT_EQ(shapeOf(l), c.expected) << c.name;
        EXPECT_TRUE(l->connectsNodeToItself()) << c.name;
    }
}

// A node of no size has no outline to find a nearest point on: the loop goes
// round its middle instead of round whatever an unset point would hold.
TEST_F(LineToolTest, ALoopOnANodeWithoutSizeGoesRoundItsMiddle)
{
    WebDocumentNode* dot = node(50, 50, 0, 0);
    layoutPage();
    point first, second;
    LineTool::loopWaypoints(dot, {40, 50}, {60, 50}, first, second);
    EXPECT_EQ(first, point(20, 50));
    EXPECT_EQ(second, point(80, 50));
}

// Where an end lands decides how it hangs on: near the outline at a fraction
// of it, inside a picture at a relative point, elsewhere on a node
// automatically; outside every node it stays free.
TEST_F(LineToolTest, EachEndAttachesByWhereItLands)
{
    WebDocumentShapeNode* box = rectangle(100, 100, 200, 100);
    auto* text = new WebDocumentTextNode(page, nullptr);
    text->setPosition(400, 100);
    text->setSize(200, 100);
    text->drop();
    addCachedImage(L"picture.png");
    auto* picture = new WebDocumentImageNode(page, nullptr);
    picture->setImageName(L"picture.png", nullptr);
    picture->setPosition(100, 300);
    picture->setSize(200, 100);
    picture->drop();

    struct EndCase {
        const char* name;
        point at;
        WebDocumentNode* node;
        kel::s32 mode;
    } cases[] = {
        {"3 inside the rectangle's left edge", {103, 150}, box, WebDocumentLineNode::ATTACH_ON_BORDER},
        {"3 outside it", {97, 150}, nullptr, WebDocumentLineNode::ATTACH_AUTOMATIC},
        {"the middle of a text box", {500, 150}, text, WebDocumentLineNode::ATTACH_AUTOMATIC},
        {"inside a picture", {150, 350}, picture, WebDocumentLineNode::ATTACH_RELATIVE},
    };
    const point farAway(900, 900);
    for (const EndCase& c : cases) {
        WebDocumentLineNode* l = draw(ETI_LINE, c.at, farAway);
        ASSERT_NE(l, nullptr) << c.name;
        EXPECT_EQ(l->getFromId(), c.node ? c.node->getId() : -1) << c.name;
        EXPECT_EQ(l->getFromAttachMode(), c.mode) << c.name;
        EXPECT_EQ(l->getFromCoords(), c.at) << c.name;
        EXPECT_EQ(l->getToId(), -1) << c.name;
        // The same rules hold at the far end.
        WebDocumentLineNode* back = draw(ETI_LINE, farAway, c.at);
        EXPECT_EQ(back->getToId(), c.node ? c.node->getId() : -1) << c.name;
        EXPECT_EQ(back->getToAttachMode(), c.mode) << c.name;
    }
    WebDocumentLineNode* onEdge = draw(ETI_LINE, {103, 150}, farAway);
    EXPECT_NEAR(onEdge->getFromBorderFraction(), 550.f / 600.f, 1e-3f) << "the left edge, half way down";
    WebDocumentLineNode* inPicture = draw(ETI_LINE, {150, 350}, farAway);
    EXPECT_EQ(inPicture->getFromRelative(), (LineTool::pointf(0.25f, 0.5f)));
}

// A relative point inside a picture is what the document keeps.
TEST_F(LineToolTest, ARelativePointInsideAPictureSurvivesSaveAndReload)
{
    WebDocument* document = new WebDocument();
    Diagram* sheet = document->createPage(nullptr);
    addCachedImage(L"picture.png");
    auto* picture = new WebDocumentImageNode(sheet, nullptr);
    picture->setImageName(L"picture.png", nullptr);
    picture->setPosition(100, 300);
    picture->setSize(200, 100);
    picture->drop();
    sheet->layoutPage(&renderer);
    {
        UndoScope scope;
        LineTool(contextOn(sheet)).finish(ETI_LINE, {150, 350}, {600, 600}, scope.getUndoManager());
    }
    host.selection.Clear();

    WebDocument* reloaded = loadFromMemory(saveToMemory(document));
    auto* line = static_cast<WebDocumentLineNode*>(reloaded->findFirstOfType(ETI_LINE, false));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getFromAttachMode(), WebDocumentLineNode::ATTACH_RELATIVE);
    EXPECT_EQ(line->getFromRelative(), (LineTool::pointf(0.25f, 0.5f)));
    EXPECT_EQ(line->getFromId(), picture->getId());
    reloaded->drop();
    document->drop();
}

// A line is one undo step: undo takes it off the page, redo puts it back.
TEST_F(LineToolTest, ALineIsOneUndoStep)
{
    WebDocumentNode* a = node(0, 0, 100, 100);
    WebDocumentNode* b = node(300, 0, 100, 100);
    layoutPage();
    auto lines = [&] {
        std::vector<LineShape> out;
        WebHierarchicalElement::ChildList all;
        page->collectAllOfType(ETI_LINE, all, false);
        for (auto it = all.begin(); it != all.end(); ++it)
            out.push_back(shapeOf(static_cast<WebDocumentLineNode*>(*it)));
        return out;
    };
    EXPECT_TRUE(keepsUndoContract(undo, lines, [&](UndoManager* u) {
        LineTool(context()).finish(tag("lin2"), {50, 50}, {350, 50}, u);
    }));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].fromId, a->getId());
    EXPECT_EQ(lines()[0].toId, b->getId());
}

// Lines drawn on a mind map are dotted, clicked or dragged.
TEST_F(LineToolTest, LinesOnAMindMapAreDotted)
{
    WebMindMap* map = new WebMindMap(nullptr, nullptr);
    EXPECT_EQ(draw(ETI_LINE, {0, 0}, {200, 0}, map)->getDrawMode(), WebDocumentLineNode::DRAW_DOTTED);
    EXPECT_EQ(draw(tag("lin3"), {0, 0}, {0, 0}, map)->getDrawMode(), WebDocumentLineNode::DRAW_DOTTED);
    host.selection.Clear();
    map->drop();
}

// A tag the factory makes into something else is still selected; one it
// does not know makes nothing; without a page nothing happens.
TEST_F(LineToolTest, OtherTagsAndNoPage)
{
    layoutPage();
    UndoScope scope;
    WebHierarchicalElement* made = LineTool(context()).finish(ETI_TEXT, {0, 0}, {100, 0}, undo);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isType(ETI_TEXT));
    EXPECT_EQ(host.selection.GetSelectedElement(), made);
    EXPECT_EQ(LineTool(context()).finish(tag("zzzz"), {0, 0}, {100, 0}, undo), nullptr);
    EXPECT_EQ(LineTool(contextOn(nullptr)).finish(ETI_LINE, {0, 0}, {100, 0}, undo), nullptr);
}

// Dragging a line's end handle elsewhere: onto empty space the end becomes
// free and automatic; near another node's outline it hangs on at that
// fraction; inside a node it hangs on automatically. Each is one step.
TEST_F(LineToolTest, ReconnectingAnEndIsOneStep)
{
    WebDocumentNode* a = node(0, 0, 100, 100);
    WebDocumentNode* b = node(300, 0, 100, 100);
    WebDocumentNode* c = node(0, 300, 100, 100);
    struct ReconnectCase {
        const char* name;
        bool atStart;
        point to;
        WebDocumentNode* node;
        kel::s32 mode;
    } cases[] = {
        {"end to empty space", false, {600, 600}, nullptr, WebDocumentLineNode::ATTACH_AUTOMATIC},
        {"end near c's top edge", false, {50, 302}, c, WebDocumentLineNode::ATTACH_ON_BORDER},
        {"start into c's middle", true, {50, 350}, c, WebDocumentLineNode::ATTACH_AUTOMATIC},
    };
    for (const ReconnectCase& rc : cases) {
        WebDocumentLineNode* l = line({50, 50}, a, {350, 50}, b);
        l->setToAttachOnBorder(nullptr, 0.5f);
        l->setFromAttachOnBorder(nullptr, 0.25f);
        layoutPage();
        EXPECT_TRUE(keepsUndoContract(
            undo, [&] { return shapeOf(l); },
            [&](UndoManager* u) { LineTool(context()).reconnect(l, rc.atStart, rc.to, u); }))
            << rc.name;
        const kel::s32 id = rc.node ? rc.node->getId() : -1;
        EXPECT_EQ(rc.atStart ? l->getFromId() : l->getToId(), id) << rc.name;
        EXPECT_EQ(rc.atStart ? l->getFromAttachMode() : l->getToAttachMode(), rc.mode) << rc.name;
        EXPECT_EQ(rc.atStart ? l->getFromCoords() : l->getToCoords(), rc.to) << rc.name;
        EXPECT_EQ(rc.atStart ? l->getToId() : l->getFromId(), rc.atStart ? b->getId() : a->getId())
            << rc.name << ": the other end stays";
    }
}

} // namespace
} // namespace gesturetest
