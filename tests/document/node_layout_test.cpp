// Layout of visual nodes: free, centred, filling and docked children.
#include <gtest/gtest.h>

#include "document/Diagram.h"
#include "document/WebDocumentNode.h"
#include "node_test_support.h"

namespace {

using kel::core::recti;

// Returns a borrowed pointer: the parent's reference keeps the node alive after the drop, so a
// parent is required and the result is valid as long as that parent holds it.
WebDocumentNode* addNode(WebHierarchicalElement* parent, kel::s32 x, kel::s32 y, kel::s32 w, kel::s32 h)
{
    WebDocumentNode* n = new WebDocumentNode(parent, nullptr);
    n->setPosition(x, y);
    n->setSize(w, h);
    n->drop();
    return n;
}

// Each test builds its tree under a fresh page, runs the layout and compares the resulting
// rectangles. Dropping the page releases the tree, so the tests free no nodes themselves.
class NodeLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer.setView(800, 600);
        page = new Diagram(nullptr, nullptr);
    }
    void TearDown() override { page->drop(); }

    RecordingRenderer renderer;
    Diagram* page = nullptr;
};

TEST_F(NodeLayoutTest, NewNodeDefaults)
{
    // This node has no parent and lives on the stack, so it must not be dropped.
    WebDocumentNode node(nullptr, nullptr);
    EXPECT_EQ(node.getSize(), kel::core::dimension2di(20, 20));
    EXPECT_EQ(node.getPosition(), kel::core::position2di(0, 0));
    EXPECT_TRUE(node.isVisible());
    EXPECT_EQ(node.getPositionType(), 0);
    EXPECT_EQ(node.getBackgroundMode(), 0);
    EXPECT_EQ(node.getBorderWidth(), 1);
    EXPECT_EQ(node.getBorderColor(), kel::video::SColor(255, 64, 64, 64));
    EXPECT_FALSE(node.acceptsDraggedLayoutChildren());
    EXPECT_TRUE(node.isType(ETI_NODE));
    // The type check accepts the general type as well as the node's own, while a sibling type such
    // as the page is refused.
    EXPECT_TRUE(node.isType(ETI_UNKNOWN));
    EXPECT_FALSE(node.isType(ETI_PAGE));
    EXPECT_EQ(node.clone(), nullptr);
}

TEST_F(NodeLayoutTest, PageFillsTheView)
{
    page->layoutPage(&renderer);
    EXPECT_EQ(page->getLayoutRect(), recti(0, 0, 800, 600));
}

TEST_F(NodeLayoutTest, FreeChildIsCutAtItsParentButNotAtThePage)
{
    struct Case {
        kel::s32 x, y;
        recti inContainer;
    };
    // The container spans 0 to 100 both ways and the child is 40 by 20. At x 90 the right edge
    // would be 130 and is cut to 100; at x 150 both edges land on 100, leaving no width. A
    // negative start is kept, so nothing is cut on the left.
    const Case cases[] = {
        {90, 10, recti(90, 10, 100, 30)},
        {150, 10, recti(100, 10, 100, 30)},
        {10, 95, recti(10, 95, 50, 100)},
        {-30, 10, recti(-30, 10, 10, 30)},
    };
    for (const Case& c : cases) {
        // A new page for each case keeps nodes of earlier cases out of the layout. The container
        // sits at the origin, so both children can share the same coordinates.
        Diagram* p = new Diagram(nullptr, nullptr);
        WebDocumentNode* container = addNode(p, 0, 0, 100, 100);
        WebDocumentNode* inner = addNode(container, c.x, c.y, 40, 20);
        WebDocumentNode* direct = addNode(p, c.x, c.y, 40, 20);
        p->layoutPage(&renderer);
        EXPECT_EQ(inner->getLayoutRect(), c.inContainer) << c.x << "," << c.y;
        EXPECT_EQ(direct->getLayoutRect(), recti(c.x, c.y, c.x + 40, c.y + 20));
        p->drop();
    }
}

TEST_F(NodeLayoutTest, ChildPositionsAreRelativeToTheParentLayout)
{
    WebDocumentNode* outer = addNode(page, 100, 50, 300, 300);
    WebDocumentNode* inner = addNode(outer, 10, 20, 30, 40);
    page->layoutPage(&renderer);
    // The offsets add up, 100 + 10 and 50 + 20, and the child's own size of 30 by 40 is then
    // added.
    EXPECT_EQ(inner->getLayoutRect(), recti(110, 70, 140, 110));
}

TEST_F(NodeLayoutTest, CentredTypesIgnoreTheStoredCoordinateTheyCentre)
{
    WebDocumentNode* outer = addNode(page, 0, 0, 200, 100);
    WebDocumentNode* h = addNode(outer, 5, 7, 40, 20);
    WebDocumentNode* v = addNode(outer, 5, 7, 40, 20);
    WebDocumentNode* both = addNode(outer, 5, 7, 40, 20);
    h->setPositionType(WebDocumentNode::POSITION_CENTER_H);
    v->setPositionType(WebDocumentNode::POSITION_CENTER_V);
    both->setPositionType(WebDocumentNode::POSITION_CENTER);
    page->layoutPage(&renderer);
    // Horizontal centring gives (200 - 40) / 2 = 80 and keeps the stored y of 7. Vertical centring
    // gives (100 - 20) / 2 = 40 and keeps the stored x of 5.
    EXPECT_EQ(h->getLayoutRect(), recti(80, 7, 120, 27));
    EXPECT_EQ(v->getLayoutRect(), recti(5, 40, 45, 60));
    EXPECT_EQ(both->getLayoutRect(), recti(80, 40, 120, 60));
}

TEST_F(NodeLayoutTest, DockedChildrenCarveTheAreaTheFillingOneTakes)
{
    WebDocumentNode* outer = addNode(page, 10, 10, 200, 100);
    // The filling child comes first in the list: docking still happens before it.
    WebDocumentNode* fill = addNode(outer, 0, 0, 1, 1);
    WebDocumentNode* left = addNode(outer, 0, 0, 30, 5);
    WebDocumentNode* top = addNode(outer, 0, 0, 5, 20);
    WebDocumentNode* right = addNode(outer, 0, 0, 40, 5);
    WebDocumentNode* bottom = addNode(outer, 0, 0, 5, 10);
    fill->setPositionType(WebDocumentNode::POSITION_FILL);
    left->setPositionType(WebDocumentNode::POSITION_DOCK_LEFT);
    top->setPositionType(WebDocumentNode::POSITION_DOCK_TOP);
    right->setPositionType(WebDocumentNode::POSITION_DOCK_RIGHT);
    bottom->setPositionType(WebDocumentNode::POSITION_DOCK_BOTTOM);
    page->layoutPage(&renderer);
    // Docked children take their strips in list order, each from what the earlier ones left. The
    // left one takes 30 columns at full height, so the top one starts at x 40, and the right one
    // starts below the top one at y 30. Only the size across the docking edge matters: the left
    // child's stored height of 5 is ignored.
    EXPECT_EQ(left->getLayoutRect(), recti(10, 10, 40, 110));
    EXPECT_EQ(top->getLayoutRect(), recti(40, 10, 210, 30));
    EXPECT_EQ(right->getLayoutRect(), recti(170, 30, 210, 110));
    EXPECT_EQ(bottom->getLayoutRect(), recti(40, 100, 170, 110));
    // What remains is 130 by 70, and the stored size of 1 by 1 plays no part.
    EXPECT_EQ(fill->getLayoutRect(), recti(40, 30, 170, 100));
    EXPECT_TRUE(fill->isFillPositioned());

    // A second layout starts from the whole rectangle again.
    page->layoutPage(&renderer);
    // If the carved area were carried over, the strips would be taken off twice and this rectangle
    // would shrink.
    EXPECT_EQ(fill->getLayoutRect(), recti(40, 30, 170, 100));
}

TEST_F(NodeLayoutTest, DockedChildWiderThanTheFreeAreaIsCut)
{
    WebDocumentNode* outer = addNode(page, 0, 0, 50, 50);
    WebDocumentNode* a = addNode(outer, 0, 0, 40, 1);
    WebDocumentNode* b = addNode(outer, 0, 0, 40, 1);
    a->setPositionType(WebDocumentNode::POSITION_DOCK_LEFT);
    b->setPositionType(WebDocumentNode::POSITION_DOCK_LEFT);
    page->layoutPage(&renderer);
    EXPECT_EQ(a->getLayoutRect(), recti(0, 0, 40, 50));
    // The first child leaves 10 of the 50 columns, so the second gets 10 instead of its 40.
    EXPECT_EQ(b->getLayoutRect(), recti(40, 0, 50, 50));
}

TEST_F(NodeLayoutTest, FlowPositionedNodeKeepsTheLayoutItWasGiven)
{
    WebDocumentNode* n = addNode(page, 5, 5, 10, 10);
    n->setPositionType(WebDocumentNode::POSITION_FLOW);
    // Set before the layout runs, so the check shows that layout does not put the stored position
    // 5, 5 back. The size still matches the stored one.
    n->setLayoutPosition(kel::core::position2di(300, 200));
    page->layoutPage(&renderer);
    EXPECT_TRUE(n->isFlowPositioned());
    EXPECT_FALSE(n->isNotFlowPositioned());
    EXPECT_EQ(n->getLayoutPosition(), kel::core::position2di(300, 200));
    EXPECT_EQ(n->getLayoutSize(), kel::core::dimension2di(10, 10));
}

TEST_F(NodeLayoutTest, LayoutCachesTheMinimumSize)
{
    WebDocumentNode* n = addNode(page, 5, 5, 10, 10);
    page->layoutPage(&renderer);
    // The minimum is a value of its own and not the stored size: a node of 10 by 10 reports 5 by
    // 5.
    EXPECT_EQ(n->getCachedMinimumSize(), kel::core::dimension2di(5, 5));
}

// A node recording which passes reached it and in what order siblings were laid out.
class PassRecorder : public WebDocumentNode {
public:
    PassRecorder(WebHierarchicalElement* parent, std::vector<std::string>* log, const char* name)
        : WebDocumentNode(parent, nullptr), log(log), name(name)
    {
    }
    // The entry is written before the base layout runs, so a node is logged ahead of its children
    // and with the pass number it was called with.
    void layout(WebRenderer* r, kel::s32* pass, WebDocumentNode* parent) override
    {
        log->push_back(std::string(name) + ":" + std::to_string(*pass));
        WebDocumentNode::layout(r, pass, parent);
    }
    // Borrowed, not owned. The test's log is gone by the time the page is dropped, which is
    // harmless because only layout writes to it.
    std::vector<std::string>* log;
    const char* name;
};

TEST_F(NodeLayoutTest, LayoutPageRunsTwoPassesDockedFirst)
{
    std::vector<std::string> log;
    auto add = [&](const char* name, kel::s32 type) {
        PassRecorder* n = new PassRecorder(page, &log, name);
        n->setPositionType(type);
        n->drop();
    };
    // The nodes are added in the reverse of the expected order, so list order alone could not
    // produce the result. Type 4 fills and type 5 docks.
    add("free", 0);
    add("fill", 4);
    add("dock", 5);
    page->layoutPage(&renderer);
    // Docked nodes go first because they shrink the area the filling node takes. The whole order
    // repeats in the second pass, rather than each node running both passes in a row.
    const std::vector<std::string> expected = {"dock:0", "fill:0", "free:0", "dock:1", "fill:1", "free:1"};
    EXPECT_EQ(log, expected);
}

TEST_F(NodeLayoutTest, StoredGeometryIsKeptInRangeAndDeepNestingCannotOverflow)
{
    WebDocumentNode* n = addNode(page, 2000000000, -2000000000, 2000000000, -5);
    // Coordinates are limited to 10000000 in either direction, and a negative size becomes zero.
    EXPECT_EQ(n->getPosition(), kel::core::position2di(10000000, -10000000));
    EXPECT_EQ(n->getSize(), kel::core::dimension2di(10000000, 0));

    // Each level moves far left; the sum saturates instead of wrapping.
    WebHierarchicalElement* parent = page;
    WebDocumentNode* deepest = nullptr;
    // 400 levels of -10000000 add up to -4000000000, below the 32-bit minimum. A wrapped sum would
    // come out as 294967296, which the check for a negative left edge would catch.
    for (int i = 0; i < 400; ++i) {
        deepest = addNode(parent, -10000000, -10000000, 10000000, 10000000);
        parent = deepest;
    }
    page->layoutPage(&renderer);
    const recti r = deepest->getLayoutRect();
    EXPECT_LT(r.upperLeftCorner.x, 0);
    // The corners must also stay in order after saturating, so that the width is not negative.
    EXPECT_LE(r.upperLeftCorner.x, r.lowerRightCorner.x);
    EXPECT_LT(page->getPageExtent().upperLeftCorner.x, 0);
}

} // namespace
