// The id index behind findById and unique ids, checked against a plain walk
// over random sequences of tree changes.
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "document/ElementWalk.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "tree_test_elements.h"

using namespace treetest;

namespace {

// The first element of id in pre-order, by plain recursion: apart from the
// walk findById itself falls back on, and without an allocation, which a
// sanitized build pays for with a whole stack each.
WebHierarchicalElement* naiveFind(WebHierarchicalElement* start, kel::s32 id, bool includeSelf)
{
    if (includeSelf && start->getId() == id)
        return start;
    for (WebHierarchicalElement* child : start->getChildren())
        if (WebHierarchicalElement* found = naiveFind(child, id, true))
            return found;
    return nullptr;
}

TEST(TreeIdIndex, FindByIdAgreesWithAWalkAfterRandomChanges)
{
    std::mt19937 random(12345);
    UndoManager::destroyInstance();
    UndoManager* undo = UndoManager::getInstance(true);

    // Two documents and a pool of elements that move between them.
    std::vector<TestElement*> roots{new TestElement(ETI_DOCUMENT, nullptr), new TestElement(ETI_DOCUMENT, nullptr)};
    std::vector<TestElement*> pool;
    for (int i = 0; i < 60; ++i) {
        auto* e = new TestElement(ETI_TEXT, roots[static_cast<std::size_t>(i) % 2]);
        pool.push_back(e); // keeps the creator's reference
    }
    auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };

    for (int step = 0; step < 3000; ++step) {
        TestElement* a = pool[pick(pool.size())];
        TestElement* b = pool[pick(pool.size())];
        const int action = static_cast<int>(random() % 9);
        switch (action) {
        case 0:
            b->addChild(a, nullptr);
            break;
        case 1:
            b->insertChild(a, static_cast<kel::s32>(random() % 4) - 1, nullptr);
            break;
        case 2:
            a->removeFromParent(nullptr);
            break;
        case 3:
            roots[pick(2)]->addChild(a, nullptr);
            break;
        case 4:
            // Small ids repeat on purpose: repeated ids must still find the first.
            a->setId(static_cast<kel::s32>(random() % 8));
            break;
        case 5:
            a->assignUniqueId();
            break;
        case 6: {
            UndoScope scope;
            a->setParent(random() % 2 ? static_cast<WebHierarchicalElement*>(b) : roots[pick(2)], undo);
            break;
        }
        case 7:
            undo->undo();
            break;
        default:
            undo->redo();
            break;
        }
        // Every element, from its own root and from a random element.
        for (TestElement* e : pool) {
            WebHierarchicalElement* root = e->getRoot();
            ASSERT_EQ(root->findById(e->getId(), true), naiveFind(root, e->getId(), true)) << "step " << step;
            ASSERT_EQ(b->findById(e->getId(), false), naiveFind(b, e->getId(), false)) << "step " << step;
            ASSERT_EQ(b->findById(e->getId(), true), naiveFind(b, e->getId(), true)) << "step " << step;
        }
        ASSERT_EQ(a->findById(-5, true), nullptr);
    }

    UndoManager::destroyInstance();
    for (TestElement* e : pool)
        e->drop();
    for (TestElement* r : roots)
        r->drop();
}

TEST(TreeIdIndex, UniqueIdsStayUniqueWhileElementsMoveBetweenTrees)
{
    std::mt19937 random(777);
    auto* target = new TestElement(ETI_DOCUMENT, nullptr);
    for (int round = 0; round < 200; ++round) {
        auto* scratch = new TestElement(ETI_PAGE, nullptr);
        auto* shape = new TestElement(ETI_SHAPE, scratch);
        for (int i = 0; i < 5; ++i)
            (new TestElement(ETI_TEXT_SPAN, shape))->drop();
        shape->drop();
        scratch->copyChildrenTo(target, nullptr, random() % 2 == 0);
        scratch->drop();
    }
    // Copies with fresh ids never repeat an id; copies without keep theirs,
    // which the scratch pages drew independently of the target.
    std::vector<kel::s32> ids;
    walkPreOrder(target, false, [&ids](WebHierarchicalElement* e) {
        ids.push_back(e->getId());
        return false;
    });
    EXPECT_EQ(ids.size(), 200u * 6u);
    for (kel::s32 id : ids)
        EXPECT_EQ(target->findById(id, false), naiveFind(target, id, false));
    target->drop();
}

} // namespace
