// What each kind of node answers the editor: whether a click selects it or something
// else, whether it shows the editor's frame and handles, takes resizing, hit tests,
// keeps its aspect ratio, reorders by dragging, edits text and takes dragged topics.
// The canvas decides every gesture from these answers, so they stand in one table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentNodeNamedAnchor.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/support/PageFixture.h"

namespace {

// One node kind's answers; proxy names what getSelectionProxy gives ("" for none).
struct Answers {
    // Both answersOf and the plain row fill this struct by position, so the field order here must
    // match the order of values in both. Since most fields are bool, a swapped pair would compile
    // and only show as odd mismatches.
    bool redirectsSelection;
    bool redirectsPropertyEditing;
    std::string proxy;
    // The answers of showsEditorFrame(true) and showsEditorFrame(false), in that order.
    bool frameSelected, frameUnselected;
    bool resizable;
    bool directlyClickable;
    bool hitTestable;
    bool ownContentArea;
    bool positionAndSize;
    bool keepsAspectRatio;
    bool reorderedByDragging;
    // True when getTextAttributesChangeAccess returns something other than null.
    bool editsText;
    bool takesDraggedTopic, takesDraggedShape;
    // EXPECT_EQ compares rows through this operator, so a field added to the struct but not here
    // could differ without failing the test.
    bool operator==(const Answers& o) const
    {
        return redirectsSelection == o.redirectsSelection && redirectsPropertyEditing == o.redirectsPropertyEditing &&
               proxy == o.proxy && frameSelected == o.frameSelected && frameUnselected == o.frameUnselected &&
               resizable == o.resizable && directlyClickable == o.directlyClickable &&
               hitTestable == o.hitTestable && ownContentArea == o.ownContentArea &&
               positionAndSize == o.positionAndSize && keepsAspectRatio == o.keepsAspectRatio &&
               reorderedByDragging == o.reorderedByDragging && editsText == o.editsText &&
               takesDraggedTopic == o.takesDraggedTopic && takesDraggedShape == o.takesDraggedShape;
    }
};

// GoogleTest prints both sides of a failed row with this. Bools come out as 0 or 1, and the two
// frame answers share one entry: "frame 0/1" means no frame when selected, but a frame when not.
std::ostream& operator<<(std::ostream& out, const Answers& a)
{
    return out << "{redirects " << a.redirectsSelection << ", property " << a.redirectsPropertyEditing << ", proxy '"
               << a.proxy << "', frame " << a.frameSelected << "/" << a.frameUnselected << ", resizable "
               << a.resizable << ", clickable " << a.directlyClickable << ", hit " << a.hitTestable << ", own area "
               << a.ownContentArea << ", place " << a.positionAndSize << ", aspect " << a.keepsAspectRatio
               << ", reorders " << a.reorderedByDragging << ", text " << a.editsText << ", takes topic "
               << a.takesDraggedTopic << ", takes shape " << a.takesDraggedShape << "}";
}

class NodeEditorAnswers : public PageFixture {
protected:
    // Nodes made here go on the page, which holds them.
    template <class Node, class... Args>
    Node* make(WebHierarchicalElement* parent, Args... args)
    {
        // Extra arguments follow the parent and a null second argument, as with ETI_LINE for the
        // line node.
        Node* node = new Node(parent, nullptr, args...);
        // Gives up the reference from new, leaving the parent's as the one that keeps the node
        // alive. The returned pointer is borrowed and must not be dropped again.
        node->drop();
        return node;
    }

    // The table is passed only to put a name to the proxy: that very node reads "table", another
    // non-null node reads "other", and null reads as an empty string. A cell that points at the
    // wrong node therefore fails with "other" in the message.
    Answers answersOf(WebDocumentNode* node, WebDocumentNode* table)
    {
        WebDocumentNode* proxy = node->getSelectionProxy();
        return {node->redirectsSelection(),
                node->redirectsPropertyEditing(),
                proxy == nullptr ? "" : (proxy == table ? "table" : "other"),
                node->showsEditorFrame(true),
                node->showsEditorFrame(false),
                node->isResizable(),
                node->isDirectlyClickable(),
                node->isHitTestable(),
                node->hasOwnContentArea(),
                node->hasPositionAndSize(),
                node->keepsAspectRatio(),
                node->isReorderedByDragging(),
                node->getTextAttributesChangeAccess() != nullptr,
                node->acceptsDraggedNode(topicToDrag),
                node->acceptsDraggedNode(shapeToDrag)};
    }

    // The two nodes offered to acceptsDraggedNode. They start as null, so the test has to make
    // both before its first call to answersOf.
    WebDocumentMindMapNode* topicToDrag = nullptr;
    WebDocumentShapeNode* shapeToDrag = nullptr;
};

TEST_F(NodeEditorAnswers, EveryKindAnswersAsTheCanvasExpects)
{
    topicToDrag = make<WebDocumentMindMapNode>(page);
    shapeToDrag = make<WebDocumentShapeNode>(page);
    WebDocumentNodeTable* table = make<WebDocumentNodeTable>(page);
    // The "table cell" row takes the first child of this table, so the table needs at least one
    // cell before the rows are built.
    table->createCells(1, 1);
    // This cell lives on the stack and has no parent, unlike the nodes from make. It must not be
    // dropped, and it has to outlive the rows, which hold its address.
    WebDocumentNodeTableCell loose(nullptr, nullptr);
    WebDocumentMindMapRoot* root = make<WebDocumentMindMapRoot>(page);
    // The next three nodes share one class and differ by their place: top hangs from the root,
    // while sub and bareSub hang from top. The expected answers of a topic depend on that depth.
    WebDocumentMindMapNode* top = make<WebDocumentMindMapNode>(root);
    WebDocumentMindMapNode* sub = make<WebDocumentMindMapNode>(top);
    WebDocumentMindMapNode* bareSub = make<WebDocumentMindMapNode>(top);
    // The one thing that sets bareSub apart from sub. Its row keeps both frame answers true, where
    // the row of sub has both false.
    bareSub->setBackgroundMode(0);

    // A plain node's answers, then how each kind differs from them.
    const Answers plain{false, false, "", true, true, true, false, true, true, true, false, false, false, true, true};
    // Works on a copy of plain, so the changes of one row don't leak into the next. A row lists
    // just its differences, and a changed value in plain reaches each row that doesn't override
    // it.
    const auto with = [&plain](auto change) {
        Answers a = plain;
        change(a);
        return a;
    };
    const auto textual = [](Answers& a) { a.editsText = true; };
    const auto figure = [](Answers& a) {
        a.editsText = true;
        a.ownContentArea = false;
    };
    // Builds on figure, so a topic also edits text and has no content area of its own. It refuses
    // a dragged shape but still takes a dragged topic, as plain does.
    const auto topicLike = [&figure](Answers& a) {
        figure(a);
        a.directlyClickable = false;
        a.takesDraggedShape = false;
    };
    struct Row {
        const char* kind;
        WebDocumentNode* node;
        Answers answers;
    };
    // The nodes made inside the braces join the page while the array is being filled, and the
    // answers are asked afterwards. By then the page holds all of them, also for its own row at
    // the end.
    const Row rows[] = {
        {"plain node", make<WebDocumentNode>(page), plain},
        {"text", make<WebDocumentTextNode>(page), with(textual)},
        {"shape", make<WebDocumentShapeNode>(page), with(figure)},
        {"multi-polygon", make<WebDocumentMultiPolyNode>(page), with(figure)},
        {"image", make<WebDocumentImageNode>(page), with([](Answers& a) {
             a.ownContentArea = false;
             a.keepsAspectRatio = true;
         })},
        {"line", make<WebDocumentLineNode>(page, ETI_LINE), with([](Answers& a) {
             a.frameSelected = a.frameUnselected = false;
             a.hitTestable = false;
             a.ownContentArea = false;
             a.positionAndSize = false;
         })},
        {"named anchor", make<WebDocumentNodeNamedAnchor>(page), with([](Answers& a) { a.ownContentArea = false; })},
        {"table", table, plain},
        // A click in a cell selects its table, yet the cell takes the click first (to
        // place the caret) and keeps its own properties.
        {"table cell", WebDocumentNodeTableCell::fromElement(*table->getChildren().begin()), with([&figure](Answers& a) {
             // The helper runs first, so the lines below it can override what it set. Only the
             // selected frame goes away: frameUnselected stays true, and redirectsPropertyEditing
             // stays false.
             figure(a);
             a.redirectsSelection = true;
             a.proxy = "table";
             a.frameSelected = false;
             a.directlyClickable = true;
             a.hitTestable = false;
             a.positionAndSize = false;
         })},
        {"cell outside a table", &loose, with([&figure](Answers& a) {
             // Without a table there is nothing to redirect to, so redirectsSelection stays false
             // and the proxy empty. Unlike a cell in a table, this one is expected to be hit
             // testable.
             figure(a);
             a.directlyClickable = true;
             a.frameSelected = false;
             a.positionAndSize = false;
         })},
        {"mind-map root", root, with(figure)},
        {"top-level topic", top, with(topicLike)},
        // Sub-topics are placed by the map: no resizing, reordered among their
        // siblings instead, and framed only when they draw no box of their own.
        {"sub-topic", sub, with([&topicLike](Answers& a) {
             topicLike(a);
             a.resizable = false;
             a.reorderedByDragging = true;
             a.frameSelected = a.frameUnselected = false;
         })},
        {"sub-topic without background", bareSub, with([&topicLike](Answers& a) {
             topicLike(a);
             a.resizable = false;
             a.reorderedByDragging = true;
         })},
        {"page", page, with([](Answers& a) {
             a.hitTestable = false;
             a.positionAndSize = false;
         })},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each kind that differs,
    // by name.
    for (const Row& row : rows)
        EXPECT_EQ(answersOf(row.node, table), row.answers) << row.kind;
}

} // namespace
