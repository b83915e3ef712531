// Searches over the element tree.
#include <gtest/gtest.h>
#include <vector>
#include "tree_test_elements.h"

using namespace treetest;

namespace {

// Each test gets a fresh tree. The document owns all of it: named drops the creator's reference
// when a parent is given, so the pointers below hold no reference and stay valid until TearDown or
// until a test removes the element.
class TreeSearch : public ::testing::Test {
protected:
    // D
    // +- P1 (page): T1 (text) { S1 (shape) }, L1 (line 0->T1)
    // +- F (folder): P2 (page): S2 (shape), L2 (line T1->S2)
    void SetUp() override
    {
        document = named(ETI_DOCUMENT, nullptr, L"D");
        page1 = named(ETI_PAGE, document, L"P1");
        text1 = named(ETI_TEXT, page1, L"T1");
        shape1 = named(ETI_SHAPE, text1, L"S1");
        // A line needs the ids of its ends, so those nodes are created before it. TestLine is
        // built with new, not through named, so its creator's reference is dropped by hand below.
        line1 = new TestLine(page1, 0, text1->getId());
        line1->setName(L"L1");
        line1->drop();
        folder = named(ETI_FOLDER, document, L"F");
        page2 = named(ETI_PAGE, folder, L"P2");
        shape2 = named(ETI_SHAPE, page2, L"S2");
        line2 = new TestLine(page2, text1->getId(), shape2->getId());
        line2->setName(L"L2");
        line2->drop();
    }
    void TearDown() override { document->drop(); }

    // Puts a space after each name, the last one too, so expected strings end in a space.
    static std::wstring names(WebHierarchicalElement::ChildList& list)
    {
        std::wstring out;
        for (auto it = list.begin(); it != list.end(); ++it)
            out += std::wstring((*it)->getName()) + L" ";
        return out;
    }

    TestElement* document;
    TestElement* page1;
    TestElement* text1;
    TestElement* shape1;
    TestLine* line1;
    TestElement* folder;
    TestElement* page2;
    TestElement* shape2;
    TestLine* line2;
};

TEST_F(TreeSearch, FindByIdHonoursIncludeSelfAndSubtree)
{
    EXPECT_EQ(document->findById(shape2->getId(), false), shape2);
    EXPECT_EQ(page1->findById(shape2->getId(), true), nullptr);
    EXPECT_EQ(text1->findById(text1->getId(), false), nullptr);
    EXPECT_EQ(text1->findById(text1->getId(), true), text1);
    EXPECT_EQ(shape1->findById(shape1->getId(), true), shape1);
    // New ids start at 101, so 12 cannot be in the tree.
    EXPECT_EQ(document->findById(12, true), nullptr);
}

TEST_F(TreeSearch, FindByIdFollowsIdChangesAndMoves)
{
    shape1->setId(4242);
    EXPECT_EQ(document->findById(4242, false), shape1);
    // The move takes shape1 along inside text1, so lookups from page1 must lose the id and lookups
    // from folder must gain it.
    folder->addChild(text1, nullptr);
    EXPECT_EQ(page1->findById(4242, false), nullptr);
    EXPECT_EQ(folder->findById(4242, false), shape1);
    // The parent's reference is the only one, so without this grab removeFromParent would free
    // text1 and shape1. It is dropped once page2 holds text1 again.
    text1->grab();
    text1->removeFromParent(nullptr);
    EXPECT_EQ(document->findById(4242, false), nullptr);
    EXPECT_EQ(text1->findById(4242, false), shape1);
    text1->setParent(page2, nullptr);
    text1->drop();
    EXPECT_EQ(document->findById(4242, false), shape1);
}

TEST_F(TreeSearch, RepeatedIdFindsTheFirstInPreOrder)
{
    // Files and copies can carry an id twice; the first in document order wins.
    shape2->setId(777);
    // shape2 got the id earlier, but shape1 comes first in pre-order, so position decides and not
    // the order of the setId calls.
    shape1->setId(777);
    EXPECT_EQ(document->findById(777, true), shape1);
    EXPECT_EQ(folder->findById(777, true), shape2);
    text1->setId(777);
    EXPECT_EQ(document->findById(777, true), text1);
    EXPECT_EQ(text1->findById(777, false), shape1);
}

TEST_F(TreeSearch, TypeSearchesWalkInPreOrder)
{
    EXPECT_EQ(document->findFirstOfType(ETI_TEXT, true), text1);
    // A shape passes the text test, since baseTagOf leads from ETI_SHAPE to ETI_TEXT.
    EXPECT_EQ(text1->findFirstOfType(ETI_TEXT, false), shape1);
    EXPECT_EQ(document->findFirstOfType(ETI_DOCUMENT, false), nullptr);
    EXPECT_EQ(document->findFirstOfType(ETI_DOCUMENT, true), document);

    WebHierarchicalElement::ChildList found;
    document->collectAllOfType(ETI_NODE, found, true);
    // D and F are missing because their tags lead straight to ETI_UNKNOWN; pages, texts, shapes
    // and lines all reach ETI_NODE, which makes 7.
    EXPECT_EQ(names(found), L"P1 T1 S1 L1 P2 S2 L2 ");
    EXPECT_EQ(document->countOfType(ETI_NODE, false), 7);
    EXPECT_EQ(page1->countOfType(ETI_PAGE, true), 1);
    EXPECT_EQ(page1->countOfType(ETI_PAGE, false), 0);
}

TEST_F(TreeSearch, LinesAttachedToANode)
{
    kel::core::linkedlist<TestLine*> lines;
    document->collectLinesAttachedTo(text1->getId(), lines, true);
    // line1 ends at text1 and line2 starts there, so either end counts, even for a line on another
    // page.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(*lines.begin(), line1);
    EXPECT_EQ(*++lines.begin(), line2);

    kel::core::linkedlist<TestLine*> fromPage2;
    page2->collectLinesAttachedTo(text1->getId(), fromPage2, true);
    ASSERT_EQ(fromPage2.size(), 1u);
    EXPECT_EQ(*fromPage2.begin(), line2);

    // A line that starts and ends at the node is listed once.
    line2->toId = text1->getId();
    kel::core::linkedlist<TestLine*> once;
    page2->collectLinesAttachedTo(text1->getId(), once, false);
    EXPECT_EQ(once.size(), 1u);
}

TEST_F(TreeSearch, FindByNameNeedsTypeAndExactName)
{
    EXPECT_EQ(document->findByName(ETI_PAGE, L"P2", false), page2);
    EXPECT_EQ(document->findByName(ETI_FOLDER, L"P2", false), nullptr);
    EXPECT_EQ(document->findByName(ETI_PAGE, L"p2", false), nullptr);
    EXPECT_EQ(document->findByName(ETI_DOCUMENT, L"D", false), nullptr);
    EXPECT_EQ(document->findByName(ETI_DOCUMENT, L"D", true), document);
    page1->setName(L"");
    // A null name is matched like an empty one.
    EXPECT_EQ(document->findByName(ETI_PAGE, nullptr, false), page1);
}

TEST_F(TreeSearch, ContainsElementComparesIdentitiesOnly)
{
    EXPECT_TRUE(document->containsElement(shape2));
    EXPECT_TRUE(page1->containsElement(page1));
    EXPECT_FALSE(page1->containsElement(shape2));
    EXPECT_FALSE(page1->containsElement(nullptr));
    // An address that is no element at all is never followed.
    int notAnElement = 0;
    EXPECT_FALSE(document->containsElement(reinterpret_cast<WebHierarchicalElement*>(&notAnElement)));
}

TEST_F(TreeSearch, DirectChildSearches)
{
    WebHierarchicalElement::ChildList pages;
    document->collectChildrenOfType(ETI_PAGE, pages);
    // P2 is missing: it is a child of folder, and these searches look one level down only.
    EXPECT_EQ(names(pages), L"P1 ");
    EXPECT_EQ(page1->getFirstChildOfType(ETI_NODE), text1);
    EXPECT_EQ(page1->getFirstChildOfType(ETI_LINE), line1);
    EXPECT_EQ(page1->getChildById(shape1->getId()), nullptr);
    EXPECT_EQ(text1->getChildById(shape1->getId()), shape1);
    EXPECT_EQ(page1->countChildrenOfType(ETI_NODE), 2);

    auto* mindMap = named(ETI_MIND_MAP, folder, L"M");
    EXPECT_EQ(folder->getFirstChildWithExactType(ETI_MIND_MAP), mindMap);
    EXPECT_EQ(folder->getFirstChildOfType(ETI_PAGE), page2);
    // This frees page2 with shape2 and line2, so none of them may be used afterwards. The mind map
    // is then the first child to pass the page test, while the exact-type search, which ignores
    // base classes, finds nothing.
    folder->removeChild(page2, nullptr);
    EXPECT_EQ(folder->getFirstChildWithExactType(ETI_PAGE), nullptr);
    EXPECT_EQ(folder->getFirstChildOfType(ETI_PAGE), mindMap);
}

} // namespace
