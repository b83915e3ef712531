// Outline geometry for line attachment and the editor's hit tests.
#include <gtest/gtest.h>

#include "document/Diagram.h"
#include "document/WebDocumentNode.h"
#include "node_test_support.h"

namespace {

using kel::core::position2df;
using kel::core::position2di;
using kel::core::recti;

// Copies the list in its own order, so that a test can compare contents and sequence in one step.
std::vector<WebDocumentNode*> toVector(const kel::core::linkedlist<WebDocumentNode*>& list)
{
    std::vector<WebDocumentNode*> v;
    for (auto it = list.begin(); it != list.end(); ++it)
        v.push_back(*it);
    return v;
}

// Outlines and hit tests are computed from layout rectangles, so the tests lay the page out after
// adding nodes and before asking about geometry. The page owns the nodes.
class NodeGeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer.setView(800, 600);
        page = new Diagram(nullptr, nullptr);
    }
    void TearDown() override { page->drop(); }

    // Gives back a borrowed pointer; once the creating reference is dropped, the parent's keeps
    // the node alive.
    WebDocumentNode* add(WebHierarchicalElement* parent, kel::s32 x, kel::s32 y, kel::s32 w, kel::s32 h)
    {
        WebDocumentNode* n = new WebDocumentNode(parent, nullptr);
        n->setPosition(x, y);
        n->setSize(w, h);
        n->drop();
        return n;
    }

    RecordingRenderer renderer;
    Diagram* page = nullptr;
};

TEST_F(NodeGeometryTest, OutlineIsTheClosedLayoutRectangle)
{
    WebDocumentNode* n = add(page, 10, 20, 100, 50);
    page->layoutPage(&renderer);
    kel::core::dynarray<position2df> outline;
    n->getOutline(outline);
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(outline[0], position2df(10, 20));
    EXPECT_EQ(outline[1], position2df(110, 20));
    EXPECT_EQ(outline[2], position2df(110, 70));
    EXPECT_EQ(outline[3], position2df(10, 70));
    // The first corner is repeated at the end, so each pair of neighbouring points is an edge and
    // four edges need no special closing step.
    EXPECT_EQ(outline[4], position2df(10, 20));

    // A reused list keeps its storage.
    outline.setUsed(0);
    const position2df* storage = outline.pointer();
    n->getOutline(outline);
    // An equal pointer shows that the five points were written into the existing allocation.
    EXPECT_EQ(outline.pointer(), storage);
    EXPECT_EQ(outline.size(), 5u);
}

TEST_F(NodeGeometryTest, IntersectionNearestToTheStartIsRounded)
{
    WebDocumentNode* n = add(page, 0, 0, 100, 100);
    page->layoutPage(&renderer);
    position2di out(-1, -1);
    // The segment starts inside the node, so it crosses the outline once, at the right edge.
    EXPECT_TRUE(n->intersectOutline(position2di(50, 50), position2di(200, 50), out));
    EXPECT_EQ(out, position2di(100, 50));
    // A segment through the node meets two edges: the one nearer its start wins.
    EXPECT_TRUE(n->intersectOutline(position2di(-50, 33), position2di(150, 33), out));
    EXPECT_EQ(out, position2di(0, 33));
    // No crossing leaves the output alone.
    out = position2di(7, 7);
    EXPECT_FALSE(n->intersectOutline(position2di(200, 200), position2di(300, 300), out));
    EXPECT_EQ(out, position2di(7, 7));

    kel::core::dynarray<position2df> empty;
    // A list without points has no edges, so the answer is false.
    EXPECT_FALSE(findClosestOutlineIntersection(n, empty, position2di(0, 0), position2di(9, 9), out));
}

TEST_F(NodeGeometryTest, IntersectionFarBeyondTheIntRangeSaturates)
{
    // An edge lying on the segment meets it at the middle of the four ends; an edge
    // reaching far out (hostile shape attributes) puts that middle past the int range.
    struct Case {
        float farEnd;
        position2di expected;
    };
    // For the first case the middle is (30000000000 + 5 + 0 + 10) / 4, about 7.5 billion, well
    // above 2147483647. Converting such a float to int directly is undefined, so it has to be
    // limited first. The minimum is written as a subtraction because 2147483648 does not fit an
    // int.
    const Case cases[] = {{3e10f, position2di(2147483647, 0)}, {-3e10f, position2di(-2147483647 - 1, 0)}};
    for (const Case& c : cases) {
        const position2df edge[] = {position2df(c.farEnd, 0), position2df(5, 0)};
        position2di out;
        // The 2 counts points, which makes a single edge.
        ASSERT_TRUE(findClosestOutlineIntersection(edge, 2, position2di(0, 0), position2di(10, 0), out)) << c.farEnd;
        EXPECT_EQ(out, c.expected) << c.farEnd;
    }
}

TEST_F(NodeGeometryTest, PointAtFractionWalksThePerimeter)
{
    WebDocumentNode* n = add(page, 0, 0, 100, 50);
    page->layoutPage(&renderer);
    struct Case {
        float fraction;
        position2df expected;
    };
    // The perimeter is 300, walked from the upper left corner along the top. A quarter is 75 along
    // the top edge; a half is 150, the full top edge plus the 50 down the right side. Fractions
    // outside 0 to 1 give the starting corner.
    const Case cases[] = {{0.f, {0, 0}}, {0.5f, {100, 50}}, {0.25f, {75, 0}}, {1.f, {0, 0}}, {1.5f, {0, 0}}, {-0.1f, {0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(n->attachPointOnOutline(c.fraction), c.expected) << c.fraction;

    kel::core::dynarray<position2df> outline;
    n->getOutline(outline);
    // The free function does the same walk on points the caller already has.
    EXPECT_EQ(getPointAtOutlineFraction(0.5f, n, outline), position2df(100, 50));
}

TEST_F(NodeGeometryTest, ClosestOutlinePointGivesItsFraction)
{
    WebDocumentNode* n = add(page, 0, 0, 100, 50);
    page->layoutPage(&renderer);
    float distance = -1;
    position2df closest;
    // The nearest point lies 50 along the top edge, hence 50 of 300.
    EXPECT_FLOAT_EQ(n->getClosestOutlinePoint(position2di(50, -10), &distance, &closest), 50.f / 300.f);
    EXPECT_FLOAT_EQ(distance, 10.f);
    EXPECT_EQ(closest, position2df(50, 0));
    // The nearest point is 100, 25: the top edge of 100 plus 25 down the right side. Both outputs
    // may be null when only the fraction is wanted.
    EXPECT_FLOAT_EQ(n->getClosestOutlinePoint(position2di(120, 25), nullptr, nullptr), 125.f / 300.f);

    // A node without extent has no outline to speak of: fraction 0, outputs untouched.
    WebDocumentNode* dot = add(page, 5, 5, 0, 0);
    // The new node has no layout rectangle of its own until the page is laid out again.
    page->layoutPage(&renderer);
    distance = -1;
    // The perimeter is zero here, so a fraction of it cannot be computed by division.
    EXPECT_EQ(dot->getClosestOutlinePoint(position2di(0, 0), &distance, nullptr), 0.f);
    EXPECT_EQ(distance, -1.f);
}

TEST_F(NodeGeometryTest, ContainsPointIsHalfOpen)
{
    WebDocumentNode* n = add(page, 10, 10, 20, 20);
    page->layoutPage(&renderer);
    // The node spans 10 to 30: 10 and 29 are inside, 30 is outside. Two nodes side by side
    // therefore never both claim a point on their common edge.
    EXPECT_TRUE(n->containsPoint(10, 10));
    EXPECT_TRUE(n->containsPoint(29, 29));
    EXPECT_FALSE(n->containsPoint(30, 15));
    EXPECT_FALSE(n->containsPoint(15, 30));
    EXPECT_FALSE(n->containsPoint(9, 15));
}

TEST_F(NodeGeometryTest, FindNodeAtPrefersTheTopmostAndAppliesTheFilters)
{
    WebDocumentNode* low = add(page, 0, 0, 100, 100);
    WebDocumentNode* high = add(page, 50, 50, 100, 100);
    WebDocumentNode* inner = add(low, 10, 10, 20, 20);
    // A child of low sticking out beyond it is still found.
    WebDocumentNode* outside = add(page, 300, 300, 10, 10);
    // It lands at 250, 250, outside its parent, which starts at 300. The search must go into
    // children even where the parent itself misses the point.
    WebDocumentNode* stray = add(outside, -50, -50, 5, 5);
    page->layoutPage(&renderer);

    // Both nodes cover this point, and the one added later is drawn on top, so it wins.
    EXPECT_EQ(page->findNodeAt(60, 60, nullptr, false, false, false), high);
    EXPECT_EQ(page->findNodeAt(15, 15, nullptr, false, false, false), inner);
    // The third argument names a node to pass over, which lets a search look beneath it.
    EXPECT_EQ(page->findNodeAt(15, 15, inner, false, false, false), low);
    EXPECT_EQ(page->findNodeAt(60, 60, high, false, false, false), low);
    EXPECT_EQ(page->findNodeAt(252, 252, nullptr, false, false, false), stray);
    EXPECT_EQ(page->findNodeAt(700, 500, nullptr, false, false, false), page);
    // The last argument keeps the page from being returned as the fallback.
    EXPECT_EQ(page->findNodeAt(700, 500, nullptr, false, false, true), nullptr);

    high->setVisible(false);
    // The fifth argument skips invisible nodes; without it the hidden node is still found.
    EXPECT_EQ(page->findNodeAt(60, 60, nullptr, false, true, true), low);
    EXPECT_EQ(page->findNodeAt(60, 60, nullptr, false, false, true), high);
    low->setAcceptsDraggedLayoutChildren(true);
    // The fourth argument limits the search to nodes that accept dragged children, so the inner
    // node is passed over in favour of its parent. The page qualifies as well.
    EXPECT_EQ(page->findNodeAt(15, 15, nullptr, true, false, false), low);
    EXPECT_EQ(page->findNodeAt(700, 500, nullptr, true, false, false), page);
}

// A node that hands selection to another one, as table cells do.
class RedirectingNode : public WebDocumentNode {
public:
    RedirectingNode(WebHierarchicalElement* parent, WebDocumentNode* proxy)
        : WebDocumentNode(parent, nullptr), proxy(proxy)
    {
    }
    bool redirectsSelection() const override { return true; }
    WebDocumentNode* getSelectionProxy() override { return proxy; }
    // Borrowed; in the test below it is the cell's own parent, so owning it would create a cycle.
    WebDocumentNode* proxy;
};

TEST_F(NodeGeometryTest, CollectVisibleNodesLastFirstWithProxiesOnce)
{
    WebDocumentNode* a = add(page, 0, 0, 10, 10);
    WebDocumentNode* b = add(page, 20, 0, 10, 10);
    WebDocumentNode* hidden = add(page, 0, 0, 10, 10);
    hidden->setVisible(false);
    WebDocumentNode* table = add(page, 100, 100, 50, 50);
    RedirectingNode* cell1 = new RedirectingNode(table, table);
    RedirectingNode* cell2 = new RedirectingNode(table, table);
    cell1->setSize(10, 10);
    cell2->setSize(10, 10);
    cell1->drop();
    cell2->drop();
    page->layoutPage(&renderer);

    kel::core::linkedlist<WebDocumentNode*> found;
    // The hidden node also overlaps this area but is left out, and the last argument excludes the
    // page.
    page->collectVisibleNodesInRect(recti(0, 0, 30, 5), found, page);
    std::vector<WebDocumentNode*> order = toVector(found);
    EXPECT_EQ(order, (std::vector<WebDocumentNode*>{b, a}));

    found.clear();
    page->collectVisibleNodesInRect(recti(100, 100, 105, 105), found, page);
    order = toVector(found);
    // The table and both cells overlap the area, and both cells name the table as proxy. Three
    // hits must end up as one entry.
    EXPECT_EQ(order, (std::vector<WebDocumentNode*>{table}));

    // Touching counts as overlapping.
    found.clear();
    page->collectVisibleNodesInRect(recti(10, 10, 15, 15), found, nullptr);
    order = toVector(found);
    // The first node meets the area just at the point 10, 10. With no node excluded the page is
    // collected too, after its children.
    EXPECT_EQ(order, (std::vector<WebDocumentNode*>{a, page}));
}

TEST_F(NodeGeometryTest, HtmlElementIdIsLowerCaseHex)
{
    WebDocumentNode n(nullptr, nullptr);
    n.setId(255);
    // The number follows the prefix in hexadecimal without padding, so 255 gives two digits and
    // 4096 gives four.
    EXPECT_EQ(n.getHtmlElementId(), kel::core::string<wchar_t>(L"skm_ff"));
    n.setId(4096);
    EXPECT_EQ(n.getHtmlElementId(), kel::core::string<wchar_t>(L"skm_1000"));
}

} // namespace
