// A tree as deep as trees may be must not overflow the stack in searches,
// copies or destruction.
#include <gtest/gtest.h>
#include "tree_test_elements.h"

using namespace treetest;

namespace {

// The copy below lies two levels lower than the chain itself (under a holder
// and a target): the deepest chain it can take.
const int DEPTH = WebHierarchicalElement::MAX_DEPTH - 2;

// Built from the bottom up: each new element takes the chain below it.
TestElement* buildChain(int depth, TestElement** deepest)
{
    TestElement* top = new TestElement(ETI_TEXT_SPAN, nullptr);
    *deepest = top;
    for (int i = 1; i < depth; ++i) {
        auto* above = new TestElement(ETI_TEXT_SPAN, nullptr);
        above->addChild(top, nullptr);
        top->drop();
        top = above;
    }
    return top;
}

TEST(TreeDeep, SearchesCopiesAndReleaseOfAVeryDeepChain)
{
    const int before = liveElements();
    TestElement* deepest = nullptr;
    TestElement* top = buildChain(DEPTH, &deepest);
    deepest->setName(L"bottom");

    EXPECT_EQ(top->countOfType(ETI_TEXT_SPAN, true), DEPTH);
    EXPECT_EQ(top->findById(deepest->getId(), false), deepest);
    EXPECT_EQ(top->findByName(ETI_TEXT_SPAN, L"bottom", false), deepest);
    EXPECT_TRUE(top->containsElement(deepest));
    EXPECT_EQ(deepest->getDepth(), DEPTH);

    auto* holder = new TestElement(ETI_PAGE, nullptr);
    auto* copyTarget = new TestElement(ETI_PAGE, holder);
    auto* wrapper = new TestElement(ETI_PAGE, nullptr);
    wrapper->addChild(top, nullptr);
    top->drop();
    wrapper->copyChildrenTo(copyTarget, nullptr, true);
    EXPECT_EQ(copyTarget->countOfType(ETI_TEXT_SPAN, false), DEPTH);
    EXPECT_NE(copyTarget->findByName(ETI_TEXT_SPAN, L"bottom", false), nullptr);
    copyTarget->drop();

    wrapper->drop();
    holder->drop();
    EXPECT_EQ(liveElements(), before);
}

} // namespace
