// Layout of mind maps with deterministic text metrics (10 units a character,
// 12 a line): where sub-topics go on either side, how columns are centred,
// what collapsing keeps, the connectors and the stubs, and that hidden topics
// hold no text blocks.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "mindmap_test_support.h"
#include "nodes/WebDocumentTextNode.h"

using namespace mindmaptest;

namespace {

class MindMapLayout : public MindMapFixture {
protected:
    // The root's rectangle is (300,200)-(420,250), its centre (360,225).
    void SetUp() override
    {
        MindMapFixture::SetUp();
        root = addRoot(300, 200);
    }
    WebDocumentMindMapRoot* root = nullptr;
};

recti rectAt(s32 x, s32 y, s32 w, s32 h) { return recti(x, y, x + w, y + h); }

TEST_F(MindMapLayout, SubTopicsSizeToTheirTextAndStackBesideTheBranchPointOnEitherSide)
{
    // Right: topic (500,190)-(620,240), centre y 215, branch point (640,215).
    // Left: topic (50,200)-(170,250), centre y 225, branch point (30,225).
    WebDocumentMindMapNode* right = addTopic(root, L"R", 200, -10);
    WebDocumentMindMapNode* left = addTopic(root, L"L", -250, 0);
    WebDocumentMindMapNode* a = addTopic(right, L"abc");
    WebDocumentMindMapNode* b = addTopic(right, L"abcdef");
    WebDocumentMindMapNode* c = addTopic(left, L"abcd");
    layout();

    // A sub-topic is its text plus 12 units each side and 5 above and below.
    const recti text = a->getTextBounds();
    EXPECT_EQ(a->getLayoutSize().width, text.getWidth() + 24);
    EXPECT_EQ(a->getLayoutSize().height, text.getHeight() + 10);
    const s32 h = a->getLayoutSize().height; // every one-line sub-topic here
    const s32 s = 3;                          // border 1 + 2

    EXPECT_TRUE(right->isOnRightSide());
    EXPECT_FALSE(left->isOnRightSide());
    EXPECT_EQ(right->getStubStart(), position2di(620, 215));
    EXPECT_EQ(right->getBranchPoint(), position2di(640, 215));
    EXPECT_EQ(left->getStubStart(), position2di(50, 225));
    EXPECT_EQ(left->getBranchPoint(), position2di(30, 225));

    // A leaf's room is its height plus s, and the column adds s per child.
    EXPECT_EQ(a->getSubtreeHeight(), h + s);
    EXPECT_EQ(right->getColumnHeight(), 2 * (h + 2 * s));
    const s32 top = 215 - (2 * (h + 2 * s)) / 2 + s;
    EXPECT_EQ(a->getLayoutRect(), rectAt(680, top, a->getLayoutSize().width, h));
    EXPECT_EQ(b->getLayoutRect(), rectAt(680, top + h + s, b->getLayoutSize().width, h));
    EXPECT_TRUE(a->isOnRightSide());
    // On the left a sub-topic ends 40 units before the branch point.
    EXPECT_EQ(c->getLayoutRect().lowerRightCorner.x, 30 - 40);
    EXPECT_EQ(c->getLayoutRect().upperLeftCorner.y, 225 - (h + 2 * s) / 2 + s);
    EXPECT_FALSE(c->isOnRightSide());

    // The subtree bounds and the map bounds gather everything.
    recti bounds = right->getLayoutRect();
    bounds.addInternalRect(a->getLayoutRect());
    bounds.addInternalRect(b->getLayoutRect());
    EXPECT_EQ(right->getSubtreeBounds(), bounds);
    recti map = root->getLayoutRect();
    map.addInternalRect(bounds);
    map.addInternalRect(left->getSubtreeBounds());
    EXPECT_EQ(root->getMapBounds(), map);
    EXPECT_EQ(left->getSubtreeBounds().upperLeftCorner.x, c->getLayoutRect().upperLeftCorner.x);
}

TEST_F(MindMapLayout, ConnectorsRunFromTheTopicsNearEdgeToTheRootOutlineOrTheBranchPoint)
{
    WebDocumentMindMapNode* right = addTopic(root, L"R", 200, -10);
    WebDocumentMindMapNode* a = addTopic(right, L"abc");
    WebDocumentMindMapNode* left = addTopic(root, L"L", -250, 0);
    layout();

    // Top-level: from the edge facing the root, ending on the root's right edge.
    EXPECT_EQ(right->getConnectorStart(), position2df(500.f, 215.f));
    EXPECT_FLOAT_EQ(right->getConnectorEnd().x, 420.f);
    EXPECT_NEAR(right->getConnectorEnd().y, 220.7f, 1.f);
    EXPECT_EQ(right->getConnectorControl(), position2df(460.f, 215.f));
    EXPECT_EQ(left->getConnectorStart(), position2df(170.f, 225.f));
    EXPECT_FLOAT_EQ(left->getConnectorEnd().x, 300.f);

    // Sub-topic: to the parent's branch point, the control level with the start.
    const recti r = a->getLayoutRect();
    const f32 startY = static_cast<f32>(r.getCenter().y);
    EXPECT_EQ(a->getConnectorStart(), position2df(680.f, startY));
    EXPECT_EQ(a->getConnectorEnd(), position2df(640.f, 215.f));
    EXPECT_EQ(a->getConnectorControl(), position2df(660.f, startY));

    // A topic without background starts at its bottom edge and has its branch there.
    a->setBackgroundMode(0);
    WebDocumentMindMapNode* grandChild = addTopic(a, L"x");
    layout();
    const recti moved = a->getLayoutRect();
    EXPECT_EQ(a->getConnectorStart().y, static_cast<f32>(moved.lowerRightCorner.y));
    EXPECT_EQ(a->getBranchPoint(), position2di(moved.lowerRightCorner.x + 20, moved.lowerRightCorner.y));
    EXPECT_EQ(grandChild->getConnectorEnd(), position2df(static_cast<f32>(moved.lowerRightCorner.x + 20),
                                                         static_cast<f32>(moved.lowerRightCorner.y)));
}

TEST_F(MindMapLayout, ColumnsCentreOnTheirParent)
{
    // A sub-topic with a taller column than itself moves down by half the
    // difference; its children keep their places.
    WebDocumentMindMapNode* top = addTopic(root, L"T", 200, -10);
    WebDocumentMindMapNode* mid = addTopic(top, L"m");
    WebDocumentMindMapNode* k1 = addTopic(mid, L"k1");
    WebDocumentMindMapNode* k2 = addTopic(mid, L"k2");
    WebDocumentMindMapNode* k3 = addTopic(mid, L"k3");
    layout();
    const s32 h = mid->getLayoutSize().height, s = 3;
    EXPECT_EQ(mid->getColumnHeight(), 3 * (h + 2 * s));
    EXPECT_EQ(mid->getSubtreeHeight(), 3 * (h + 2 * s));
    EXPECT_EQ(top->getColumnHeight(), 3 * (h + 2 * s) + s);
    const s32 midTop = 215 - top->getColumnHeight() / 2 + s;
    const s32 shift = (3 * (h + 2 * s) - h) / 2;
    EXPECT_EQ(mid->getLayoutRect().upperLeftCorner.y, midTop + shift);
    EXPECT_EQ(mid->getBranchPoint().y, mid->getLayoutRect().getCenter().y);
    EXPECT_EQ(k1->getLayoutRect().upperLeftCorner.y, midTop + s);
    EXPECT_EQ(k2->getLayoutRect().upperLeftCorner.y, midTop + s + h + s);
    EXPECT_EQ(k3->getLayoutRect().upperLeftCorner.y, midTop + s + 2 * (h + s));
    EXPECT_EQ(k1->getLayoutRect().upperLeftCorner.x, mid->getBranchPoint().x + 40);

    // A shorter column leaves the sub-topic where it is.
    WebDocumentMindMapNode* tall = addTopic(top, L"one\ntwo\nthree\nfour");
    WebDocumentMindMapNode* only = addTopic(tall, L"o");
    layout();
    const recti tallRect = tall->getLayoutRect();
    EXPECT_GT(tallRect.getHeight(), only->getSubtreeHeight());
    // The next sibling starts where the first one's room ends.
    EXPECT_EQ(tallRect.upperLeftCorner.y, k1->getLayoutRect().upperLeftCorner.y - s + mid->getSubtreeHeight());
    EXPECT_EQ(only->getLayoutRect().upperLeftCorner.y, tallRect.upperLeftCorner.y + s);
}

TEST_F(MindMapLayout, AFirstChildWithoutBackgroundRaisesTheTopLevelColumnByHalfItsHeight)
{
    WebDocumentMindMapNode* top = addTopic(root, L"T", 200, -10);
    WebDocumentMindMapNode* a = addTopic(top, L"a");
    addTopic(top, L"b");
    layout();
    const s32 withBackground = a->getLayoutRect().upperLeftCorner.y;
    a->setBackgroundMode(0);
    layout();
    EXPECT_EQ(a->getLayoutRect().upperLeftCorner.y, withBackground - a->getLayoutSize().height / 2);
}

TEST_F(MindMapLayout, SubTopicsGrowWithTheirTextWhileTopLevelTopicsWrap)
{
    const std::wstring longText(60, L'w');
    WebDocumentMindMapNode* top = addTopic(root, L"alpha beta gamma delta epsilon", 200, -10);
    WebDocumentMindMapNode* sub = addTopic(top, longText.c_str());
    WebDocumentMindMapNode* broken = addTopic(top, L"first\nsecond");
    layout();
    EXPECT_EQ(sub->getLayoutSize().width, 600 + 24 + (sub->getTextBounds().getWidth() - 600));
    EXPECT_GE(sub->getLayoutSize().width, 624);
    EXPECT_EQ(sub->getLayoutSize().height, 12 + 10);
    EXPECT_EQ(top->getLayoutSize(), kel::core::dimension2di(120, 50));
    EXPECT_GT(top->getTextBounds().getHeight(), 12); // wrapped onto several lines
    EXPECT_EQ(broken->getLayoutSize().height, 24 + 10);
}

TEST_F(MindMapLayout, CollapsingHidesTheBranchButKeepsItsRoomAndDropsTheTextBlocks)
{
    WebDocumentMindMapNode* top = addTopic(root, L"T", 200, -10);
    WebDocumentMindMapNode* a = addTopic(top, L"alpha");
    WebDocumentMindMapNode* deep = addTopic(a, L"deep");
    WebDocumentMindMapNode* b = addTopic(top, L"beta");
    layout();
    const s32 column = top->getColumnHeight();
    const recti bounds = top->getSubtreeBounds();
    const recti aRect = a->getLayoutRect();
    ASSERT_FALSE(a->getBlocks().empty());

    top->setExpanded(false, nullptr);
    layout();
    for (WebDocumentMindMapNode* hidden : {a, deep, b}) {
        EXPECT_FALSE(hidden->isVisible());
        EXPECT_TRUE(hidden->getBlocks().empty());
    }
    EXPECT_EQ(top->getColumnHeight(), column);
    EXPECT_EQ(top->getSubtreeBounds(), bounds);
    EXPECT_EQ(a->getLayoutRect(), aRect);
    EXPECT_TRUE(top->hasChildTopics());

    // Hidden topics draw nothing; the collapsed one still draws its stub.
    renderer.calls.clear();
    page->draw(&renderer);
    EXPECT_EQ(renderer.only("drawQuadraticCurve").size(), 1u); // the top-level connector only
    for (const RecordedCall& call : renderer.only("drawText"))
        EXPECT_EQ(call.text, L"T");

    // Text changed while hidden is what shows once the branch opens again.
    a->deleteAllText(nullptr);
    // The editor's questions about the hidden topic read nothing of the old runs.
    SFontStyle font;
    a->getSelectionFont(font);
    s32 index = -1;
    a->charIndexFromPoint(aRect.upperLeftCorner.x + 3, aRect.upperLeftCorner.y + 3, index);
    EXPECT_LE(a->getTextBounds().getWidth(), 5);
    a->insertText(L"gamma", 0, nullptr);
    top->setExpanded(true, nullptr);
    layout();
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(a->getBlocks().empty());
    renderer.calls.clear();
    page->draw(&renderer);
    std::vector<std::wstring> texts;
    for (const RecordedCall& call : renderer.only("drawText"))
        texts.push_back(call.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"gamma"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"deep"), texts.end());
}

TEST_F(MindMapLayout, StubsAndUnderlinesAreDrawnOnlyWhereTheyBelong)
{
    WebDocumentMindMapNode* top = addTopic(root, L"T", 200, -10);
    layout();
    renderer.calls.clear();
    page->draw(&renderer);
    EXPECT_TRUE(renderer.only("drawLine").empty()); // no child topics, no stub
    EXPECT_EQ(top->getBranchPoint(), position2di(0, 0));

    WebDocumentMindMapNode* a = addTopic(top, L"a");
    a->setBackgroundMode(0);
    layout();
    renderer.calls.clear();
    page->draw(&renderer);
    const std::vector<RecordedCall> lines = renderer.only("drawLine");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].from, position2di(620, 215)); // the stub
    EXPECT_EQ(lines[0].to, position2di(640, 215));
    const recti r = a->getLayoutRect(); // the underline
    EXPECT_EQ(lines[1].from, position2di(r.upperLeftCorner.x, r.lowerRightCorner.y));
    EXPECT_EQ(lines[1].to, r.lowerRightCorner);

    // Removing the only child keeps the last stub and branch point but draws no stub.
    top->removeChild(a, nullptr);
    layout();
    EXPECT_FALSE(top->hasChildTopics());
    EXPECT_EQ(top->getBranchPoint(), position2di(640, 215));
    renderer.calls.clear();
    page->draw(&renderer);
    EXPECT_TRUE(renderer.only("drawLine").empty());
}

TEST_F(MindMapLayout, TheSelectedOrEditedTopicShowsABorderOneWiderWhileTheEditorPaints)
{
    WebDocumentMindMapNode* top = addTopic(root, L"T", 200, -10);
    top->setBackgroundMode(1);
    layout();
    struct Case {
        const char* name;
        bool selected, edited, exporting;
        s32 border, expected;
    };
    const Case cases[] = {
        {"plain", false, false, false, 1, 1},    {"selected", true, false, false, 1, 2},
        {"edited", false, true, false, 1, 2},    {"exported", true, false, true, 1, 1},
        {"no border", true, false, false, 0, 0}, {"wide", true, false, false, 4, 5},
    };
    for (const Case& c : cases) {
        top->setBorderWidth(c.border);
        renderer.setSelected(c.selected ? top : nullptr);
        renderer.setEditedTextNode(c.edited ? top : nullptr);
        renderer.setDrawing(c.exporting);
        renderer.calls.clear();
        top->draw(&renderer);
        s32 border = -1;
        for (const RecordedCall& call : renderer.only("drawPolygon"))
            border = call.width; // the last is the figure, after its shadow
        EXPECT_EQ(border, c.expected) << c.name;
        EXPECT_EQ(top->getBorderWidth(), c.border) << c.name;
    }
}

TEST_F(MindMapLayout, LineStylesComeFromTheNearestOverrideOrTheRoot)
{
    WebDocumentMindMapNode* top = addTopic(root, L"T", 200, -10);
    WebDocumentMindMapNode* a = addTopic(top, L"a");
    WebDocumentMindMapNode* b = addTopic(a, L"b");
    WebDocumentMindMapNode* c = addTopic(b, L"c");
    const SColor rootColour(255, 10, 20, 30), aColour(255, 200, 0, 0), cColour(255, 0, 0, 200);
    root->setDefaultLineColor(rootColour, nullptr);
    root->setDefaultLineWidth(3, nullptr);
    a->setUseOverrideLineStyle(true, nullptr);
    a->setOverriddenLineColor(aColour, nullptr);
    a->setOverriddenLineWidth(0, nullptr);
    c->setUseOverrideLineStyle(true, nullptr);
    c->setOverriddenLineColor(cColour, nullptr);
    c->setOverriddenLineWidth(5, nullptr);
    layout();
    struct Case {
        WebDocumentMindMapNode* topic;
        s32 width;
        SColor colour;
    };
    const Case cases[] = {{top, 3, rootColour}, {a, 0, aColour}, {b, 0, aColour}, {c, 5, cColour}};
    for (const Case& k : cases) {
        EXPECT_EQ(k.topic->getEffectiveLineWidth(), k.width);
        EXPECT_EQ(k.topic->getEffectiveLineColor(), k.colour);
        s32 w = 0;
        SColor col;
        k.topic->getEffectiveLineStyle(w, col);
        EXPECT_EQ(w, k.width);
        EXPECT_EQ(col, k.colour);
    }
    // A topic outside any map takes the plain default.
    WebDocumentMindMapNode* alone = addTopic(page, L"x");
    s32 w = 0;
    SColor col;
    alone->getEffectiveLineStyle(w, col);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(col, SColor(255, 100, 100, 100));

    // A changed default reaches every connector without an override at the next layout.
    root->setDefaultLineColor(SColor(255, 1, 2, 3), nullptr);
    a->setUseOverrideLineStyle(false, nullptr);
    layout();
    EXPECT_EQ(b->getEffectiveLineColor(), SColor(255, 1, 2, 3));
    EXPECT_EQ(c->getEffectiveLineColor(), cColour);
}

TEST_F(MindMapLayout, ATopicIsDrawnWhileAnyPartOfItsBranchIsInView)
{
    WebDocumentMindMapNode* top = addTopic(root, L"T", 200, -10);
    WebDocumentMindMapNode* a = addTopic(top, L"visible");
    layout();
    const recti r = a->getLayoutRect();
    // Only the sub-topic lies in view: the root and its parent do not.
    renderer.setScroll(r.upperLeftCorner.x + 5, r.upperLeftCorner.y + 2);
    renderer.setView(10, 5);
    ASSERT_FALSE(top->WebDocumentNode::intersectsRect(&renderer));
    renderer.calls.clear();
    page->draw(&renderer);
    bool drawn = false;
    for (const RecordedCall& call : renderer.only("drawText"))
        drawn = drawn || call.text == L"visible";
    EXPECT_TRUE(drawn);

    // Nothing of the map in view: nothing drawn.
    renderer.setScroll(5000, 5000);
    renderer.calls.clear();
    page->draw(&renderer);
    EXPECT_TRUE(renderer.only("drawText").empty());
    EXPECT_TRUE(renderer.only("drawQuadraticCurve").empty());
}

TEST_F(MindMapLayout, DraggingReordersSiblingsAndADropOntoItsOwnSlotRecordsNothing)
{
    WebDocumentMindMapNode* top = addTopic(root, L"T", 200, -10);
    WebDocumentMindMapNode* a = addTopic(top, L"a");
    WebDocumentMindMapNode* b = addTopic(top, L"b");
    WebDocumentMindMapNode* c = addTopic(top, L"c");
    layout();
    const recti rb = b->getLayoutRect(), rc = c->getLayoutRect();

    // Above b's bottom: index 1, marker above b; below c: the count, marker under c.
    position2di from, to;
    // Indices count every child, the topic's own text run first.
    EXPECT_EQ(a->findDropIndex(0, rb.lowerRightCorner.y - 1, &from, &to), 2);
    EXPECT_EQ(from, position2di(rb.upperLeftCorner.x - 20, rb.upperLeftCorner.y - 2));
    EXPECT_EQ(to, position2di(rb.upperLeftCorner.x - 20 + a->getLayoutSize().width + 40, rb.upperLeftCorner.y - 2));
    EXPECT_EQ(a->findDropIndex(99999, rc.lowerRightCorner.y + 30, &from, &to), 4);
    EXPECT_EQ(from, position2di(rc.upperLeftCorner.x - 20, rc.lowerRightCorner.y + 2));
    EXPECT_EQ(top->findDropIndex(0, 0, nullptr, nullptr), -1); // top-level topics do not reorder
    EXPECT_FALSE(top->isReorderedByDragging());
    EXPECT_TRUE(a->isReorderedByDragging());

    const auto order = [&] {
        return std::vector<s32>{top->getChildIndex(a), top->getChildIndex(b), top->getChildIndex(c)};
    };
    EXPECT_TRUE(keepsUndoContract(
        undo, order, [&](UndoManager* u) { b->dropAt(0, rb.upperLeftCorner.y + 1, u); }, // its own slot
        UndoStep::None));
    EXPECT_EQ(top->getChildIndex(b), 2);
    EXPECT_TRUE(keepsUndoContract(undo, order, [&](UndoManager* u) {
        a->dropAt(0, rc.lowerRightCorner.y + 5, u); // below the last sibling
    }));
    EXPECT_EQ(top->getChildIndex(a), 3);
    EXPECT_EQ(top->getChildIndex(b), 1);
    c->dropAt(0, rb.upperLeftCorner.y, nullptr); // onto b's slot: before it
    EXPECT_EQ(top->getChildIndex(c), 1);
    EXPECT_EQ(top->getChildIndex(b), 2);

    undo->undo(); // the move of a
    EXPECT_EQ(top->getChildIndex(a), 1);
    EXPECT_EQ(a->getParent(), top);
}

TEST_F(MindMapLayout, EveryShownTopicHasItsOutlineWhereItWasPlaced)
{
    // A placed sub-topic, a branch under no root (placed by nobody), and a
    // topic hidden from its first layout on.
    WebDocumentMindMapNode* top = addTopic(root, L"T", 200, -10);
    WebDocumentMindMapNode* placed = addTopic(top, L"placed");
    WebDocumentMindMapNode* orphan = addTopic(page, L"orphan", 40, 500);
    WebDocumentMindMapNode* under = addTopic(orphan, L"under");
    WebDocumentMindMapNode* folded = addTopic(root, L"F", -250, 0);
    WebDocumentMindMapNode* hidden = addTopic(folded, L"hidden");
    folded->setExpanded(false, nullptr);
    layout();
    for (WebDocumentMindMapNode* topic : {top, placed, orphan, under, hidden}) {
        const kel::core::dynarray<position2df>& outline = topic->getOutlinePolygon();
        ASSERT_GE(outline.size(), 5u);
        kel::core::rectf box(outline[0], outline[0]);
        for (kel::u32 i = 1; i < outline.size(); ++i)
            box.addInternalPoint(outline[i]);
        const recti r = topic->getLayoutRect();
        EXPECT_NEAR(box.upperLeftCorner.x, r.upperLeftCorner.x, 0.5f);
        EXPECT_NEAR(box.upperLeftCorner.y, r.upperLeftCorner.y, 0.5f);
        EXPECT_NEAR(box.lowerRightCorner.x, r.lowerRightCorner.x, 0.5f);
        EXPECT_NEAR(box.lowerRightCorner.y, r.lowerRightCorner.y, 0.5f);
    }
    EXPECT_FALSE(hidden->isVisible());
}

TEST_F(MindMapLayout, RootWithoutTopicsBoundsItselfAndDeepChainsStayInRange)
{
    layout();
    EXPECT_EQ(root->getMapBounds(), root->getLayoutRect());

    // A long chain of sub-topics, each far to the right of the last, with a
    // huge border from a file: sums stay bounded and nothing overflows.
    WebHierarchicalElement* parent = addTopic(root, L"T", 200, 0);
    for (int i = 0; i < 200; ++i) {
        WebDocumentMindMapNode* t = addTopic(parent, L"x");
        t->setBorderWidth(2000000000);
        parent = t;
    }
    layout();
    EXPECT_LE(root->getMapBounds().lowerRightCorner.x, 1000000000);
    EXPECT_GE(root->getMapBounds().upperLeftCorner.y, -1000000000);
    page->draw(&renderer);
}

// The page's extent and its nodes' bounds take in every node of the map: the
// hidden ones of a collapsed branch, and a node that is no topic held far out
// by a sub-topic, however the map's own bounds are gathered.
void gatherNodeRects(WebHierarchicalElement* element, std::vector<recti>& out)
{
    for (WebHierarchicalElement* child : element->getChildren()) {
        if (child->isType(ETI_NODE))
            out.push_back(static_cast<WebDocumentNode*>(child)->getLayoutRect());
        gatherNodeRects(child, out);
    }
}

TEST_F(MindMapLayout, PageBoundsTakeInEveryNodeOfTheMap)
{
    WebDocumentMindMapNode* right = addTopic(root, L"right", 200, -10);
    WebDocumentMindMapNode* left = addTopic(root, L"left", -300, 40);
    WebDocumentMindMapNode* a = addTopic(right, L"alpha");
    addTopic(addTopic(a, L"a deep topic with a long text"), L"deeper");
    WebDocumentMindMapNode* folded = addTopic(left, L"folded");
    addTopic(addTopic(folded, L"hidden"), L"hidden too");
    WebDocumentMindMapNode* holder = addTopic(left, L"holder");

    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        layout();
        std::vector<recti> rects;
        gatherNodeRects(page, rects);
        ASSERT_FALSE(rects.empty());
        recti extent(0, 0, 0, 0);
        extent.addInternalRect(page->getLayoutRect());
        recti nodes = rects[0];
        for (const recti& r : rects) {
            extent.addInternalRect(r);
            nodes.addInternalRect(r);
        }
        EXPECT_EQ(page->getPageExtent(), extent);
        EXPECT_TRUE(page->hasValidNodesBounds());
        EXPECT_EQ(page->getNodesBounds(0, 0, 0), nodes);
    };
    check("whole map");
    folded->setExpanded(false, nullptr);
    check("collapsed branch");
    a->insertText(L" grown much wider than before", 5, nullptr);
    check("text grown while part of the map is hidden");

    WebDocumentTextNode* far = new WebDocumentTextNode(holder, nullptr);
    far->setPosition(-4000, 3000);
    far->setSize(50, 20);
    far->drop();
    check("a node that is no topic inside a branch");
    const recti farRect = far->getLayoutRect();
    EXPECT_LE(page->getPageExtent().upperLeftCorner.x, farRect.upperLeftCorner.x);
    EXPECT_GE(page->getPageExtent().lowerRightCorner.y, farRect.lowerRightCorner.y);
    folded->setExpanded(true, nullptr);
    check("reopened");
}


// Everything a layout decides for each topic of a map, in tree order.
struct TopicGeometry {
    recti rect, subtree;
    position2di branch, stub;
    position2df start, end, control;
    s32 lineWidth, column;
    SColor lineColour;
    bool visible;
};

void gatherGeometry(WebHierarchicalElement* element, std::vector<TopicGeometry>& out)
{
    for (WebHierarchicalElement* child : element->getChildren()) {
        if (!child->isType(ETI_MIND_MAP_NODE))
            continue;
        const WebDocumentMindMapNode* t = static_cast<WebDocumentMindMapNode*>(child);
        out.push_back({t->getLayoutRect(), t->getSubtreeBounds(), t->getBranchPoint(), t->getStubStart(),
                       t->getConnectorStart(), t->getConnectorEnd(), t->getConnectorControl(),
                       t->getEffectiveLineWidth(), t->getColumnHeight(), t->getEffectiveLineColor(),
                       t->isVisible()});
        gatherGeometry(child, out);
    }
}

void expectSameGeometry(WebDocumentMindMapRoot* plain, WebDocumentMindMapRoot* other)
{
    std::vector<TopicGeometry> a, b;
    gatherGeometry(plain, a);
    gatherGeometry(other, b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].rect, b[i].rect);
        EXPECT_EQ(a[i].subtree, b[i].subtree);
        EXPECT_EQ(a[i].branch, b[i].branch);
        EXPECT_EQ(a[i].stub, b[i].stub);
        EXPECT_EQ(a[i].start, b[i].start);
        EXPECT_EQ(a[i].end, b[i].end);
        EXPECT_EQ(a[i].control, b[i].control);
        EXPECT_EQ(a[i].lineWidth, b[i].lineWidth);
        EXPECT_EQ(a[i].lineColour, b[i].lineColour);
        EXPECT_EQ(a[i].column, b[i].column);
        EXPECT_EQ(a[i].visible, b[i].visible);
    }
}

// A map of topics and text alone is placed and joined in one walk from
// lists its first pass made; a branch that also holds other nodes, or whose
// topics are docked, is read afresh. Both ways must give the same map.
TEST_F(MindMapLayout, BranchesHoldingOtherNodesOrDockedTopicsLayOutAsPlainOnes)
{
    enum Variant { PLAIN, OTHER_NODES, DOCKED };
    WebDocumentMindMapNode* collapsible[3] = {};
    const auto build = [&](Variant v) {
        WebDocumentMindMapRoot* r = addRoot(300, 200);
        const auto topic = [&](WebHierarchicalElement* parent, const wchar_t* text, s32 x = 0, s32 y = 0) {
            WebDocumentMindMapNode* t = addTopic(parent, text, x, y);
            if (v == OTHER_NODES) {
                WebDocumentTextNode* other = new WebDocumentTextNode(t, nullptr);
                other->setPosition(-900, 700);
                other->setSize(30, 10);
                other->drop();
            }
            return t;
        };
        WebDocumentMindMapNode* right = topic(r, L"right", 200, -10);
        WebDocumentMindMapNode* a = topic(right, L"alpha");
        topic(a, L"one");
        WebDocumentMindMapNode* two = topic(a, L"two, longer");
        topic(two, L"deep");
        WebDocumentMindMapNode* b = topic(right, L"beta");
        b->setUseOverrideLineStyle(true, nullptr);
        b->setOverriddenLineWidth(4, nullptr);
        topic(b, L"under an override");
        WebDocumentMindMapNode* left = topic(r, L"left", -300, 40);
        WebDocumentMindMapNode* folded = topic(left, L"folded");
        topic(topic(folded, L"hidden"), L"hidden too");
        WebDocumentMindMapNode* docked = topic(left, L"docked");
        topic(docked, L"below a docked one");
        if (v == DOCKED)
            docked->setPositionType(WebDocumentNode::POSITION_DOCK_TOP);
        collapsible[v] = folded;
        return r;
    };
    WebDocumentMindMapRoot* plain = build(PLAIN);
    WebDocumentMindMapRoot* others = build(OTHER_NODES);
    WebDocumentMindMapRoot* docked = build(DOCKED);
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        layout();
        expectSameGeometry(plain, others);
        expectSameGeometry(plain, docked);
    };
    check("first layout");
    check("again, nothing changed");
    for (WebDocumentMindMapNode* f : collapsible)
        f->setExpanded(false, nullptr);
    check("collapsed");
    for (WebDocumentMindMapNode* f : collapsible)
        f->setExpanded(true, nullptr);
    check("expanded again");
}

// A topic hidden while its children change is placed from its children as they
// are when it is shown again, not from what an earlier layout listed.
TEST_F(MindMapLayout, ChildrenRemovedWhileHiddenAreGoneWhenTheBranchOpens)
{
    WebDocumentMindMapNode* top = addTopic(root, L"T", 200, -10);
    WebDocumentMindMapNode* a = addTopic(top, L"a");
    WebDocumentMindMapNode* kept = addTopic(a, L"kept");
    WebDocumentMindMapNode* removed = addTopic(a, L"removed");
    layout();
    top->setExpanded(false, nullptr);
    layout();
    // Added first, so it cannot take the removed topic's memory.
    WebDocumentMindMapNode* added = addTopic(a, L"added while hidden");
    a->removeChild(removed, nullptr);
    top->setExpanded(true, nullptr);
    layout();
    EXPECT_TRUE(kept->isVisible());
    EXPECT_TRUE(added->isVisible());
    const recti keptRect = kept->getLayoutRect(), addedRect = added->getLayoutRect();
    EXPECT_EQ(addedRect.upperLeftCorner.x, keptRect.upperLeftCorner.x);
    EXPECT_GT(addedRect.upperLeftCorner.y, keptRect.lowerRightCorner.y);
    layout();
    EXPECT_EQ(a->getChildTopicCount(), 2);
}

// The shape of a map: a topic's text, its stored place (top-level topics only)
// and its children, and whether it is open.
struct MapSpec {
    MapSpec(const wchar_t* topicText, std::vector<MapSpec> below = {}, bool open = true, s32 atX = 0, s32 atY = 0)
        : text(topicText), children(std::move(below)), expanded(open), x(atX), y(atY)
    {
    }
    const wchar_t* text;
    std::vector<MapSpec> children;
    bool expanded;
    s32 x, y;
};

// Every edit the editor makes between two paints, made on a map that was laid
// out before, must leave the map as a fresh layout of the edited map places it.
// Hidden topics keep where their last visible layout put them (a fresh map never
// placed them), so only their visibility is compared, and the subtree bounds only
// of branches without hidden topics.
class MindMapEditLayout : public MindMapLayout {
protected:
    WebDocumentMindMapRoot* build(const std::vector<MapSpec>& topics)
    {
        WebDocumentMindMapRoot* r = addRoot(300, 200);
        for (const MapSpec& topic : topics)
            add(r, topic);
        return r;
    }
    void add(WebHierarchicalElement* parent, const MapSpec& spec)
    {
        WebDocumentMindMapNode* t = addTopic(parent, spec.text, spec.x, spec.y);
        for (const MapSpec& child : spec.children)
            add(t, child);
        t->setExpanded(spec.expanded, nullptr);
    }
    static WebDocumentMindMapNode* topicNamed(WebHierarchicalElement* under, const wchar_t* text)
    {
        for (WebHierarchicalElement* child : under->getChildren()) {
            if (!child->isType(ETI_MIND_MAP_NODE))
                continue;
            WebDocumentMindMapNode* t = static_cast<WebDocumentMindMapNode*>(child);
            if (t->getText() == kel::core::stringw(text))
                return t;
            if (WebDocumentMindMapNode* deeper = topicNamed(t, text))
                return deeper;
        }
        return nullptr;
    }
    // For each topic in tree order (as gatherGeometry lists them), whether every
    // topic below it is shown; answers whether the topic itself is.
    static bool gatherWholeBranches(WebHierarchicalElement* element, std::vector<bool>& out)
    {
        bool whole = true;
        for (WebHierarchicalElement* child : element->getChildren()) {
            if (!child->isType(ETI_MIND_MAP_NODE))
                continue;
            const size_t at = out.size();
            out.push_back(true);
            out[at] = gatherWholeBranches(child, out);
            whole = whole && out[at] && static_cast<WebDocumentMindMapNode*>(child)->isVisible();
        }
        return whole;
    }
    // The laid-out text of each topic in tree order: its blocks' count and bounds.
    static void gatherText(WebHierarchicalElement* element, std::vector<std::pair<kel::u32, recti>>& out)
    {
        for (WebHierarchicalElement* child : element->getChildren()) {
            if (!child->isType(ETI_MIND_MAP_NODE))
                continue;
            const WebDocumentMindMapNode* t = static_cast<WebDocumentMindMapNode*>(child);
            out.emplace_back(t->getBlocks().size(), t->getTextBounds());
            gatherText(child, out);
        }
    }
    void expectPlacedAlike(WebDocumentMindMapRoot* edited, WebDocumentMindMapRoot* fresh)
    {
        std::vector<std::pair<kel::u32, recti>> textA, textB;
        gatherText(edited, textA);
        gatherText(fresh, textB);
        std::vector<TopicGeometry> a, b;
        gatherGeometry(edited, a);
        gatherGeometry(fresh, b);
        std::vector<bool> whole;
        gatherWholeBranches(fresh, whole);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_EQ(whole.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(a[i].visible, b[i].visible);
            if (!a[i].visible)
                continue;
            EXPECT_EQ(a[i].rect, b[i].rect);
            EXPECT_EQ(textA[i], textB[i]);
            if (whole[i]) {
                EXPECT_EQ(a[i].subtree, b[i].subtree);
            }
            EXPECT_EQ(a[i].branch, b[i].branch);
            EXPECT_EQ(a[i].stub, b[i].stub);
            EXPECT_EQ(a[i].start, b[i].start);
            EXPECT_EQ(a[i].end, b[i].end);
            EXPECT_EQ(a[i].control, b[i].control);
            EXPECT_EQ(a[i].column, b[i].column);
        }
    }
};

TEST_F(MindMapEditLayout, EachEditBetweenLayoutsPlacesTheMapAsAFreshLayoutWould)
{
    const auto map = [](std::vector<MapSpec> right, std::vector<MapSpec> left, bool rightOpen = true,
                        bool foldedOpen = false) {
        MapSpec folded{L"folded", {{L"hidden", {{L"hidden too"}}}}, foldedOpen};
        left.insert(left.begin(), folded);
        return std::vector<MapSpec>{{L"right", right, rightOpen, 200, -10}, {L"left", left, true, -300, 40}};
    };
    const MapSpec alpha{L"alpha", {{L"one"}, {L"two, longer", {{L"deep"}}}}};
    const MapSpec beta{L"beta", {{L"under beta"}}};
    const MapSpec gamma{L"gamma"};
    const MapSpec last{L"last"};
    const std::vector<MapSpec> before = map({alpha, beta, gamma}, {last});

    struct Edit {
        const char* name;
        std::function<void(WebDocumentMindMapRoot*, UndoManager*)> make;
        std::vector<MapSpec> after;
    };
    const Edit edits[] = {
        {"add a sub-topic after another",
         [](WebDocumentMindMapRoot* r, UndoManager* u) {
             WebDocumentMindMapNode* one = topicNamed(r, L"one");
             WebDocumentMindMapNode* added = new WebDocumentMindMapNode(nullptr, nullptr);
             added->insertText(kel::core::stringw(L"added"), 0, nullptr);
             one->getParent()->insertChild(added, one->getParent()->getChildIndex(one) + 1, u);
             added->drop();
         },
         map({{L"alpha", {{L"one"}, {L"added"}, {L"two, longer", {{L"deep"}}}}}, beta, gamma}, {last})},
        {"delete a branch",
         [](WebDocumentMindMapRoot* r, UndoManager* u) { topicNamed(r, L"alpha")->removeFromParent(u); },
         map({beta, gamma}, {last})},
        {"drag a topic above its first sibling",
         [](WebDocumentMindMapRoot* r, UndoManager* u) {
             const recti target = topicNamed(r, L"alpha")->getLayoutRect();
             topicNamed(r, L"gamma")->dropAt(target.upperLeftCorner.x, target.upperLeftCorner.y, u);
         },
         map({gamma, alpha, beta}, {last})},
        {"collapse a top-level topic",
         [](WebDocumentMindMapRoot* r, UndoManager* u) { topicNamed(r, L"right")->setExpanded(false, u); },
         map({alpha, beta, gamma}, {last}, false)},
        {"expand a collapsed topic",
         [](WebDocumentMindMapRoot* r, UndoManager* u) { topicNamed(r, L"folded")->setExpanded(true, u); },
         map({alpha, beta, gamma}, {last}, true, true)},
        {"type into a topic",
         [](WebDocumentMindMapRoot* r, UndoManager* u) {
             topicNamed(r, L"beta")->insertText(kel::core::stringw(L" grows"), 4, u);
         },
         map({alpha, {L"beta grows", {{L"under beta"}}}, gamma}, {last})},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        WebDocumentMindMapRoot* edited = build(before);
        layout();
        layout();
        {
            UndoScope scope;
            edit.make(edited, scope.getUndoManager());
        }
        WebDocumentMindMapRoot* fresh = build(edit.after);
        layout();
        expectPlacedAlike(edited, fresh);

        undo->undo();
        WebDocumentMindMapRoot* original = build(before);
        layout();
        expectPlacedAlike(edited, original);
        for (WebDocumentMindMapRoot* r : {edited, fresh, original})
            page->removeChild(r, nullptr);
    }
}

} // namespace
