// The one depth limit of element trees: what would lie deeper is refused
// where elements are added, and the deepest tree survives every recursive
// pass over it (layout, drawing, hit tests, saving, reading, undo, copies).
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebDocumentNode.h"
#include "document/WebElementFactory.h"
#include "document/WebFolder.h"
#include "document/WebHyperlinkData.h"
#include "docformat_test_nodes.h"
#include "node_test_support.h"
#include "undo_test_support.h"

using namespace treetest;
using undotest::UndoTest;

namespace {

const kel::s32 MAX_DEPTH = WebHierarchicalElement::MAX_DEPTH;

// Extends the first-child chain below parent down to depth; returns the deepest.
template <typename Make>
WebHierarchicalElement* extendChain(WebHierarchicalElement* parent, kel::s32 depth, Make make)
{
    while (parent->getDepth() < depth) {
        WebHierarchicalElement* child = make(parent);
        EXPECT_EQ(child->getParent(), parent);
        child->drop();
        parent = child;
    }
    return parent;
}

WebHierarchicalElement* elementAtDepth(WebHierarchicalElement* deepest, kel::s32 depth)
{
    while (deepest->getDepth() > depth)
        deepest = deepest->getParent();
    return deepest;
}

TEST(TreeDepthLimit, OneLevelMoreIsRefusedWhereverElementsAreAdded)
{
    const int before = liveElements();
    auto* root = new TestElement(ETI_DOCUMENT, nullptr);
    WebHierarchicalElement* deepest =
        extendChain(root, MAX_DEPTH, [](WebHierarchicalElement* p) { return new TestElement(ETI_NODE, p); });
    WebHierarchicalElement* oneAbove = deepest->getParent();
    WebHierarchicalElement* twoAbove = oneAbove->getParent();
    ASSERT_EQ(deepest->getDepth(), MAX_DEPTH);

    // An element beside the top of the chain, and a two-level subtree there.
    auto* leaf = new TestElement(ETI_NODE, root);
    auto* pair = new TestElement(ETI_NODE, root);
    auto* pairChild = new TestElement(ETI_NODE, pair);
    pairChild->drop();

    UndoManager::destroyInstance();
    UndoManager* undo = UndoManager::getInstance(true);
    const struct {
        const char* name;
        std::function<bool()> add;
        WebHierarchicalElement* moved;
    } refused[] = {
        {"add a leaf below the deepest", [&] { return deepest->addChild(leaf, undo); }, leaf},
        {"insert a leaf below the deepest", [&] { return deepest->insertChild(leaf, 0, undo); }, leaf},
        {"move a leaf below the deepest", [&] { return leaf->setParent(deepest, undo); }, leaf},
        {"add two levels one above", [&] { return oneAbove->addChild(pair, undo); }, pair},
        {"insert two levels one above", [&] { return oneAbove->insertChild(pair, -1, undo); }, pair},
        {"move two levels one above", [&] { return pair->setParent(oneAbove, undo); }, pair},
        // The chain's own lower part, moved one level down under a leaf beside it.
        {"move a deep subtree lower", [&] { return leaf->addChild(*root->getChildren().begin(), undo); },
         *root->getChildren().begin()},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        WebHierarchicalElement* oldParent = c.moved->getParent();
        {
            UndoScope scope;
            EXPECT_FALSE(c.add());
        }
        // Nothing moved and nothing was recorded.
        EXPECT_EQ(c.moved->getParent(), oldParent);
        EXPECT_EQ(deepest->getDepth(), MAX_DEPTH);
        EXPECT_TRUE(deepest->getChildren().empty());
        EXPECT_EQ(undo->getUndoStepCount(), 0u);
    }

    // Two levels fit two above the deepest, and moving them there is recorded.
    {
        UndoScope scope;
        EXPECT_TRUE(pair->setParent(twoAbove, undo));
    }
    EXPECT_EQ(pairChild->getDepth(), MAX_DEPTH);
    undo->undo();
    EXPECT_EQ(pair->getParent(), root);
    UndoManager::destroyInstance();

    // A new element asked to go below the deepest stays on its own.
    auto* orphan = new TestElement(ETI_NODE, deepest);
    EXPECT_EQ(orphan->getParent(), nullptr);
    EXPECT_TRUE(deepest->getChildren().empty());
    EXPECT_EQ(orphan->getReferenceCount(), 1);
    orphan->drop();

    // A link cannot be given to the deepest element, and a copy that would
    // lie too deep is left out while the others are made.
    auto* link = new WebHyperlinkData(nullptr, nullptr);
    EXPECT_FALSE(deepest->setHyperlink(link, nullptr));
    EXPECT_TRUE(oneAbove->setHyperlink(link, nullptr));
    EXPECT_NE(oneAbove->getHyperlink(), nullptr);
    link->drop();
    auto* source = new TestElement(ETI_PAGE, nullptr);
    (new TestElement(ETI_NODE, source))->drop();
    auto* sourcePair = new TestElement(ETI_NODE, source);
    (new TestElement(ETI_NODE, sourcePair))->drop();
    sourcePair->drop();
    const std::size_t childrenBefore = oneAbove->getChildren().size();
    EXPECT_FALSE(source->copyChildrenTo(oneAbove, nullptr, true));
    EXPECT_EQ(oneAbove->getChildren().size(), childrenBefore + 1);
    EXPECT_TRUE(source->copyChildrenTo(twoAbove, nullptr, true));
    source->drop();

    leaf->drop();
    pair->drop();
    root->drop();
    EXPECT_EQ(liveElements(), before);
}

TEST(TreeDepthLimit, NewPagesAndFoldersAreNotMadeBelowTheDeepestFolder)
{
    auto* document = new WebDocument();
    WebHierarchicalElement* deepest = extendChain(
        document, MAX_DEPTH, [](WebHierarchicalElement* p) { return new WebFolder(p, nullptr); });
    EXPECT_EQ(document->createPage(nullptr, deepest), nullptr);
    EXPECT_EQ(document->createFolder(nullptr, deepest), nullptr);
    EXPECT_EQ(document->createMindMap(nullptr, deepest), nullptr);
    EXPECT_TRUE(deepest->getChildren().empty());
    EXPECT_NE(document->createPage(nullptr, deepest->getParent()), nullptr);
    document->drop();
}

// Undo puts back what the tree held, so its insertions fit; one that no longer
// fits (the element grew past the manager) leaves the element out of the tree.
TEST_F(UndoTest, ReplayThatWouldGoTooDeepLeavesTheElementOut)
{
    WebHierarchicalElement* deepest =
        extendChain(page, MAX_DEPTH, [](WebHierarchicalElement* p) { return new TestElement(ETI_NODE, p); });
    WebHierarchicalElement* holder = deepest->getParent();
    {
        UndoScope scope;
        EXPECT_TRUE(holder->removeChild(deepest, undo));
    }
    auto* grown = new TestElement(ETI_NODE, deepest);
    grown->drop();
    undo->undo();
    EXPECT_EQ(deepest->getParent(), nullptr);
    EXPECT_TRUE(holder->getChildren().empty());
    undo->redo();
    EXPECT_TRUE(holder->getChildren().empty());
}

// A visual node that can be copied, so the copy pass has something to copy.
class DeepNode : public WebDocumentNode {
public:
    using WebDocumentNode::WebDocumentNode;
    WebHierarchicalElement* clone() override
    {
        auto* copy = new DeepNode(nullptr, nullptr);
        copyAttributesTo(copy);
        return copy;
    }
};

WebHierarchicalElement* createDeepNode(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new DeepNode(parent, undo);
}

// Runs in the sanitizer build too, on the main thread's stack.
TEST(TreeDepthLimit, TheDeepestChainSurvivesEveryRecursivePass)
{
    registerElementType(ETI_NODE, &createDeepNode);
    RecordingRenderer renderer;
    renderer.setView(800, 600);
    auto* document = new WebDocument();
    Diagram* page = document->createPage(nullptr);
    WebHierarchicalElement* deepest = extendChain(
        page, MAX_DEPTH, [](WebHierarchicalElement* p) { return new DeepNode(p, nullptr); });
    const kel::s32 nodes = MAX_DEPTH - 2;

    page->layoutPage(&renderer);
    renderer.setDrawing(true);
    page->draw(&renderer);
    renderer.setDrawing(false);
    EXPECT_FALSE(renderer.calls.empty());
    // Every node lies at the page's corner: the deepest is drawn last and hit first.
    EXPECT_EQ(page->findNodeAt(5, 5, nullptr, false, false, false), deepest);
    kel::core::linkedlist<WebDocumentNode*> inRect;
    page->collectVisibleNodesInRect(kel::core::recti(0, 0, 800, 600), inRect, nullptr);
    // The page is a node too.
    EXPECT_EQ(static_cast<kel::s32>(inRect.size()), nodes + 1);

    // Saved and read back whole.
    const std::vector<unsigned char> bytes = saveToBytes(document, 0);
    WebDocument* back = loadBytes(bytes);
    EXPECT_FALSE(back->isDamaged());
    WebHierarchicalElement* backDeepest = back->findById(deepest->getId(), false);
    ASSERT_NE(backDeepest, nullptr);
    EXPECT_EQ(backDeepest->getDepth(), MAX_DEPTH);
    back->drop();

    // Undo and redo take the whole chain out and put it back.
    UndoManager::destroyInstance();
    UndoManager* undo = UndoManager::getInstance(true);
    WebHierarchicalElement* top = *page->getChildren().begin();
    {
        UndoScope scope;
        top->removeFromParent(undo);
    }
    undo->undo();
    EXPECT_EQ(deepest->getDepth(), MAX_DEPTH);
    undo->redo();
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_EQ(deepest->getDepth(), nodes);
    undo->undo();
    UndoManager::destroyInstance();

    // Copied into a page as deep as this one, with fresh ids.
    Diagram* copyPage = document->createPage(nullptr);
    EXPECT_TRUE(page->copyChildrenTo(copyPage, nullptr, true));
    EXPECT_EQ(copyPage->countOfType(ETI_NODE, false), nodes);
    page->assignFreshIdsRecursive(false, nullptr);
    EXPECT_EQ(page->findById(deepest->getId(), false), deepest);
    EXPECT_EQ(elementAtDepth(deepest, 3), top);

    document->drop();
    registerElementType(ETI_NODE, nullptr);
}

} // namespace
