/*
 * Drives SelectTool with single clicks and drags and reads the result back from the host's
 * selection, its list of opened links and the site's list of edited nodes. Toggle clicks, the
 * rubber band and link clicks are each followed through several states of one selection, so within
 * a test the steps build on each other. The nodes have to be laid out before a click can be aimed
 * at them. The band also reads the canvas state's current point, which the tests set by hand
 * before each move.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "document/WebDocument.h"
#include "document/WebHyperlinkData.h"
#include "nodes/WebDocumentTextNode.h"

#include "gesture_test_support.h"

namespace gesturetest {
namespace {

using SelectToolSelectionTest = GestureFixture;

// Every selected node, the primary one first; a node listed twice shows twice.
std::vector<const WebHierarchicalElement*> selected(const SelectionModel& s)
{
    std::vector<const WebHierarchicalElement*> out;
    if (s.GetSelectedElement())
        out.push_back(s.GetSelectedElement());
    for (kel::u32 i = 0; i < s.GetSelectedNodes().size(); ++i)
        out.push_back(s.GetSelectedNodes()[i]);
    return out;
}

TEST_F(SelectToolSelectionTest, TogglingNeverSelectsANodeTwice)
{
    WebDocumentNode* a = node(0, 0, 20, 20);
    WebDocumentNode* b = node(100, 0, 20, 20);
    WebDocumentNode* c = node(200, 0, 20, 20);
    WebDocumentNode* d = node(300, 0, 20, 20);
    layout();
    SelectTool selection(context());
    selection.selectAt(SPointer{{10, 10}}, ClickText::Edit);
    struct Step {
        WebDocumentNode* clicked;
        std::vector<const WebHierarchicalElement*> expected;
    } steps[] = {
        {b, {b, a}},    {c, {c, a, b}}, {c, {a, b}}, // the next node becomes primary and leaves the list
        {d, {d, b, a}}, {b, {a}},                    // a secondary node off: the primary goes too
        {a, {}},                                     // the only node off
    };
    // The old primary goes to the end of the list: b with {a} becomes c with {a, b}. Toggling c
    // off then promotes the list's first node, a.
    for (const Step& s : steps) {
        const area r = s.clicked->getLayoutRect();
        selection.selectAt(SPointer{{r.upperLeftCorner.x + 5, r.upperLeftCorner.y + 5}, false, true}, ClickText::Edit);
        const auto now = selected(host.selection);
        EXPECT_EQ(now, s.expected) << "after a toggle click on the node at x = " << r.upperLeftCorner.x;
        // A set drops duplicates, so equal sizes mean no node is listed twice.
        EXPECT_EQ(std::set<const WebHierarchicalElement*>(now.begin(), now.end()).size(), now.size());
    }
}

TEST_F(SelectToolSelectionTest, RubberBandNeedsThreeUnitsAndPicksTheNearestCentre)
{
    WebDocumentNode* first = node(100, 100, 20, 20); // centre (110, 110)
    WebDocumentNode* second = node(120, 90, 60, 40); // centre (150, 110)
    node(300, 300, 20, 20);
    layout();
    SelectTool gesture(context());
    gesture.press(SPointer{{90, 50}});
    // Both sides of the band count: ten units across do not make up for one unit down.
    state.currentPoint = {100, 51};
    EXPECT_FALSE(state.isRubberBandGesture()) << "10 x 1 is still a click";
    state.currentPoint = {93, 53};
    EXPECT_TRUE(state.isRubberBandGesture()) << "3 x 3 starts the band";

    // Both centres are 28 units (truncated) from (130, 130): the first collected wins.
    kel::core::linkedlist<WebDocumentNode*> order;
    // Collected with the band's own rectangle so that the test knows which node comes first; the
    // order is not assumed.
    page->collectVisibleNodesInRect(area(90, 50, 130, 130), order, page);
    ASSERT_EQ(order.size(), 2u);
    state.currentPoint = {130, 130};
    gesture.move(SPointer{{130, 130}});
    EXPECT_EQ(host.selection.GetSelectedElement(), *order.begin());
    EXPECT_EQ(selected(host.selection).size(), 2u);
    EXPECT_EQ(gesture.release(SPointer{{130, 130}}).refresh, RefreshFlags::Selection) << "the release of a band";

    // Nearer the second centre, it becomes primary; the band leaves the far node.
    gesture.press(SPointer{{90, 50}});
    // From (160, 125) the centres lie about 52 and 18 units away, so the second node wins without
    // a tie.
    state.currentPoint = {160, 125};
    gesture.move(SPointer{{160, 125}});
    EXPECT_EQ(selected(host.selection), (std::vector<const WebHierarchicalElement*>{second, first}));
}

TEST_F(SelectToolSelectionTest, LinkClicksOpenTheLinkOrEditTheSelectedNode)
{
    auto* document = new WebDocument;
    host.document = document;
    Diagram* docPage = document->createPage(nullptr);
    auto* other = new WebDocumentNode(docPage, nullptr);
    other->setPosition(300, 300);
    other->drop();
    auto* text = new WebDocumentTextNode(docPage, nullptr);
    text->setPosition(50, 50);
    text->setSize(200, 60);
    text->insertText(L"A link", 0, nullptr);
    WebHyperlinkData link(nullptr, nullptr);
    link.setURL(L"https://example.org/");
    text->setHyperlink(&link, nullptr);
    text->drop();
    Diagram* diagram = docPage;
    diagram->layoutPage(&renderer);
    const area bounds = text->getTextBounds();
    ASSERT_GT(bounds.getWidth(), 0);
    // The click aims at the middle of the text rather than of the 200 x 60 node, since the text
    // may fill only part of it.
    const point inText((bounds.upperLeftCorner.x + bounds.lowerRightCorner.x) / 2,
                       (bounds.upperLeftCorner.y + bounds.lowerRightCorner.y) / 2);

    // The tool works on the document's page, not on the fixture's.
    SelectTool selection(contextOn(diagram));
    host.selection.SetSelectedElement(other, true);
    auto r = selection.selectAt(SPointer{inText}, ClickText::Edit);
    EXPECT_TRUE(r.openedLink);
    EXPECT_EQ(host.links, (std::vector<std::wstring>{L"https://example.org/"}));
    EXPECT_EQ(host.selection.GetSelectedElement(), other) << "the selection stays";

    // A page of this document is shown, not handed to the browser.
    WebHyperlinkData pageLink(nullptr, nullptr);
    pageLink.setHyperlinkType(WebHyperlinkData::LINK_PAGE);
    pageLink.setLinkedPage(docPage->getId());
    text->setHyperlink(&pageLink, nullptr);
    selection.selectAt(SPointer{inText}, ClickText::Edit);
    EXPECT_EQ(host.openedPages, (std::vector<WebHierarchicalElement*>{docPage}));
    // The count stays at the one link opened before, so the page link went only to openedPages.
    EXPECT_EQ(host.links.size(), 1u);

    // On the selected node the click edits instead.
    host.selection.SetSelectedElement(text, true);
    r = selection.selectAt(SPointer{inText}, ClickText::Edit);
    EXPECT_FALSE(r.openedLink);
    EXPECT_EQ(site.editedNodes, (std::vector<WebHierarchicalElement*>{text}));
    EXPECT_EQ(host.links.size(), 1u);

    // Emptied before the document goes, because the selection still points at one of its nodes.
    host.selection.Clear();
    document->drop();
}

} // namespace
} // namespace gesturetest
