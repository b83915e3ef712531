/*
 * Checks where the handles and markers of a selection lie, what a point hits and which pointer
 * shape follows. A test builds nodes on the fixture's page, selects one and calls layout(), then
 * reads the handles from the shared state, which hitTest and chooseCursor also work from. Tests
 * that change the selection, zoom or position type run layout() again before they look. Expected
 * areas are in page units and derive from the node's rectangle: at zoom 1 a resize handle is 7
 * units wide and stands 2 units off the node.
 */
#include <gtest/gtest.h>

#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "nodes/WebDocumentTextNode.h"
#include "document/WebHyperlinkData.h"

#include "tests/support/TableCells.h"

#include "gesture_test_support.h"

namespace gesturetest {
namespace {

using CanvasHandlesTest = GestureFixture;

// The node covers 100 to 120 across and 100 to 110 down. The top-left handle thus runs from 100 -
// 9 = 91 to 100 - 2 = 98, and the bottom-right one starts at 120 + 2 = 122. Handles on the sides
// start 4 units before the middle: 110 - 4 = 106 for the top, 105 - 4 = 101 for the left.
TEST_F(CanvasHandlesTest, HandlesFrameTheNodeAndMarkersStayOffDockedNodes)
{
    WebDocumentNode* n = node(100, 100, 20, 10);
    node(0, 0, 1000, 1000); // keeps the page wide, so nothing is pulled back
    select(n);
    layout();
    EXPECT_EQ(state.handle(EditorHandle::TopLeft).area, area(91, 91, 98, 98));
    EXPECT_EQ(state.handle(EditorHandle::BottomRight).area, area(122, 112, 129, 119));
    EXPECT_EQ(state.handle(EditorHandle::Top).area.upperLeftCorner, point(106, 91));
    EXPECT_EQ(state.handle(EditorHandle::Left).area.upperLeftCorner, point(91, 101));
    EXPECT_EQ(state.handle(EditorHandle::Move).area, area(100, 82, 116, 98));
    EXPECT_FALSE(state.handle(EditorHandle::Top).visible) << "the move marker covers the top handle";
    EXPECT_TRUE(state.handle(EditorHandle::Bottom).visible);
    EXPECT_FALSE(state.handle(EditorHandle::AddSubTopic).visible);

    // Position types 0 to 2 keep the move marker and 3 to 8 lose it. Each type needs its own
    // layout, which works out the visibility.
    for (kel::s32 type = 0; type <= 8; ++type) {
        n->setPositionType(type);
        layout();
        EXPECT_EQ(state.handle(EditorHandle::Move).visible, type <= 2) << "position type " << type;
    }
}

TEST_F(CanvasHandlesTest, HandlesAtThePageEdgeArePulledBackLeftAndUpOnly)
{
    // This first layout gives the extent of the page while it is still empty. The node is then
    // fitted inside that corner, and the ASSERT below makes sure it did not widen the page, which
    // would leave room for the handles.
    layout();
    const point end = page->getPageExtent().lowerRightCorner;
    // A node in the page's bottom-right corner.
    WebDocumentNode* n = node(end.x - 20, end.y - 10, 20, 10);
    select(n);
    layout();
    ASSERT_EQ(page->getPageExtent().lowerRightCorner, end);
    // Without the edge this handle would run from end + 2 to end + 9 on both axes, so it is pulled
    // back by 9. The right handle is moved in x alone, since its y range already fits.
    EXPECT_EQ(state.handle(EditorHandle::BottomRight).area, area(end.x - 7, end.y - 7, end.x, end.y));
    EXPECT_EQ(state.handle(EditorHandle::Right).area, area(end.x - 7, end.y - 9, end.x, end.y - 2));
    EXPECT_EQ(state.handle(EditorHandle::TopLeft).area, area(end.x - 29, end.y - 19, end.x - 22, end.y - 12))
        << "nothing moves right or down";
}

TEST_F(CanvasHandlesTest, ACellSelectedGivesItsTablesHandles)
{
    auto* table = new WebDocumentNodeTable(page, nullptr);
    table->setPosition(50, 60);
    table->setSize(200, 100);
    table->createCells(2, 2);
    table->drop();
    node(0, 0, 1000, 1000);
    layout();
    select(table->getFirstCellOfRow(1));
    layout();
    // Taken from the layout, not from the 200 by 100 set above, so the expectation holds even if
    // the layout gives the table another size.
    const area r = table->getLayoutRect();
    EXPECT_EQ(state.handle(EditorHandle::TopLeft).area.upperLeftCorner,
              point(r.upperLeftCorner.x - 9, r.upperLeftCorner.y - 9));
    EXPECT_EQ(state.handle(EditorHandle::BottomRight).area.lowerRightCorner,
              point(r.lowerRightCorner.x + 9, r.lowerRightCorner.y + 9));
}

// Markers are drawn at their bitmap's pixel size: at every zoom the hit area
// is what shows on screen.
TEST_F(CanvasHandlesTest, MarkerHitAreasAreTheDrawnMarkerAtEveryZoom)
{
    auto* root = new WebDocumentMindMapRoot(page, nullptr);
    root->setPosition(200, 200);
    root->drop();
    node(0, 0, 2000, 2000);
    select(root);
    // The marker is 16 pixels, so its size in page units is 16 / zoom: 32 at 0.5 and 8 at 2. The
    // gap of 2 to the node is in page units and does not change with the zoom.
    const struct {
        kel::f32 zoom;
        int size; // page units
    } cases[] = {{0.5f, 32}, {1.f, 16}, {2.f, 8}};
    for (const auto& c : cases) {
        layout(c.zoom);
        const SEditorHandle& add = state.handle(EditorHandle::AddTopic);
        ASSERT_TRUE(add.visible) << c.zoom;
        EXPECT_EQ(add.area.getWidth(), c.size) << c.zoom;
        const area r = root->getLayoutRect();
        EXPECT_EQ(add.area.upperLeftCorner, point(r.upperLeftCorner.x + 2, r.lowerRightCorner.y + 2)) << c.zoom;
        // The lower right corner itself still counts as a hit, and one unit further right does
        // not. The second check leaves open what else may lie there.
        const point inside = add.area.lowerRightCorner;
        const point outside(inside.x + 1, inside.y);
        EXPECT_EQ(CanvasHandles::hitTest(state, inside), EditorHandle::AddTopic) << c.zoom;
        EXPECT_NE(CanvasHandles::hitTest(state, outside), EditorHandle::AddTopic) << c.zoom;
        EXPECT_EQ(state.handle(EditorHandle::Move).area.getHeight(), c.size) << c.zoom;
    }
}

TEST_F(CanvasHandlesTest, PointerShapeFollowsWhatLiesUnderIt)
{
    WebDocumentNode* a = node(100, 100, 40, 40);
    WebDocumentNode* b = node(200, 100, 40, 40);
    WebDocumentLineNode* l = line({300, 300}, nullptr, {400, 300}, nullptr);
    (void)b;
    (void)l;
    select(a);
    layout();
    CanvasHandles::SCursorInput in;
    in.page = page;
    in.selection = &host.selection;
    in.state = &state;
    // Captures the input by reference, and the input points to the state, so the flags set further
    // down take effect without building either again.
    auto at = [&](point p) { return CanvasHandles::chooseCursor(in, p).kind; };
    EXPECT_EQ(at({120, 120}), CanvasCursor::Move);
    EXPECT_EQ(at({220, 120}), CanvasCursor::Move) << "any node but the page can be moved";
    EXPECT_EQ(at({350, 300}), CanvasCursor::Hand) << "a line";
    EXPECT_EQ(at({600, 600}), CanvasCursor::Arrow) << "the page";
    // Inside the top-left handle, which covers 91 to 98 for a node at 100, 100.
    const SCursorChoice corner = CanvasHandles::chooseCursor(in, {95, 95});
    EXPECT_EQ(corner.kind, CanvasCursor::Handle);
    EXPECT_EQ(corner.handle, EditorHandle::TopLeft);
    state.movingSelection = true;
    EXPECT_EQ(at({120, 120}), CanvasCursor::Arrow) << "while a drag runs";
    // Cleared again so that the insertion tool is checked with no drag running.
    state.movingSelection = false;
    in.insertToolActive = true;
    EXPECT_EQ(at({600, 600}), CanvasCursor::Hand) << "an insertion tool";
}

// Over text the pointer says what a press would do: edit (I-beam), move,
// follow a link, or nothing; over the selected table's borders, which way
// they drag.
TEST_F(CanvasHandlesTest, PointerShapeOverTextAndTableBorders)
{
    auto text = [&](int x, int y, const wchar_t* words) {
        auto* t = new WebDocumentTextNode(page, nullptr);
        t->setPosition(x, y);
        t->setSize(200, 60);
        t->insertText(words, 0, nullptr);
        t->drop();
        return t;
    };
    WebDocumentTextNode* plain = text(50, 50, L"Plain words");
    WebDocumentTextNode* other = text(50, 150, L"Other words");
    WebDocumentTextNode* linked = text(50, 250, L"A link");
    WebHyperlinkData link(nullptr, nullptr);
    link.setURL(L"https://example.org/");
    linked->setHyperlink(&link, nullptr);
    auto* table = new WebDocumentNodeTable(page, nullptr);
    table->setPosition(400, 50);
    table->setSize(200, 100);
    table->createCells(2, 2);
    table->drop();
    // Text bounds and table borders are read from here on, so the page has to be laid out first.
    // The points taken are reused for all the rows below, which relies on later layouts leaving
    // the nodes where they are.
    layoutPage();
    auto centreOfText = [](WebDocumentTextNode* t) {
        const area b = t->getTextBounds();
        return point((b.upperLeftCorner.x + b.lowerRightCorner.x) / 2, (b.upperLeftCorner.y + b.lowerRightCorner.y) / 2);
    };
    // One short line at the top: the node's bottom-right corner is beside its text.
    auto margin = [](WebDocumentTextNode* t) { return t->getLayoutRect().lowerRightCorner - point(3, 3); };
    // The table's inner borders, found along its middle.
    const point column = tabletest::findBorder(table, {410, 75}, {2, 0}, tabletest::kColumnBorder, 100);
    const point row = tabletest::findBorder(table, {450, 55}, {0, 1}, tabletest::kRowBorder, 100);
    // The table starts at x 400, so a negative x cannot be a point on its border, and the rows
    // that use it would mean nothing.
    ASSERT_GE(column.x, 0);
    ASSERT_GE(row.x, 0);
    // If this corner lay within the text, the margin rows would test the same thing as the text
    // rows.
    ASSERT_FALSE(plain->getTextBounds().isPointInside(margin(plain)));
    const point inCell(450, 75);
    // Makes sure the point is clear of the resize borders, so the cell row really tests the inside
    // of a cell.
    ASSERT_FALSE(table->hitTestResizeBorder(inCell.x, inCell.y, nullptr, nullptr, nullptr, nullptr, nullptr));

    // Several rows share a point and differ only in the selection. The middle of the plain text
    // gives an arrow when nothing is selected, the I-beam when that node is the primary one, and a
    // move when it is selected beside another.
    const struct {
        const char* name;
        WebDocumentNode* primary;
        std::vector<WebDocumentNode*> more;
        point at;
        CanvasCursor expected;
    } cases[] = {
        {"unselected text, on its text", nullptr, {}, centreOfText(plain), CanvasCursor::Arrow},
        {"unselected text, its margin", nullptr, {}, margin(plain), CanvasCursor::Arrow},
        {"the selected text, on its text", plain, {}, centreOfText(plain), CanvasCursor::Text},
        {"the selected text, its margin", plain, {}, margin(plain), CanvasCursor::Move},
        {"text selected beside the primary, on its text", other, {plain}, centreOfText(plain), CanvasCursor::Move},
        {"a link of an unselected node", plain, {}, centreOfText(linked), CanvasCursor::Hand},
        {"a link of the selected node", linked, {}, centreOfText(linked), CanvasCursor::Text},
        {"the selected table's column border", table, {}, column, CanvasCursor::SizeWE},
        {"the selected table's row border", table, {}, row, CanvasCursor::SizeNS},
        {"a border of a table not selected: the table, to be moved", plain, {}, column, CanvasCursor::Move},
        {"inside a cell", table, {}, inCell, CanvasCursor::Text},
    };
    CanvasHandles::SCursorInput in;
    in.page = page;
    in.selection = &host.selection;
    in.state = &state;
    for (const auto& c : cases) {
        // Each row starts from an empty selection; a row with a null primary stays that way.
        host.selection.Clear();
        if (c.primary)
            select(c.primary, c.more);
        // Brings the handles in line with the new selection, so none from the row before can be
        // hit.
        layout();
        EXPECT_EQ(CanvasHandles::chooseCursor(in, c.at).kind, c.expected) << c.name;
    }
}

} // namespace
} // namespace gesturetest
