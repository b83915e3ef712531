// Unique ids, fresh ids on copies, id remapping, unique names, attribute copies.
#include <gtest/gtest.h>
#include <set>
#include <vector>
#include "core/kelRandomizer.h"
#include "document/ElementWalk.h"
#include "tree_test_elements.h"

using namespace treetest;

namespace {

// Lists the ids in pre-order, root included. The callback returns false for each element so that
// the walk goes on to the end, and repeated ids stay in the list, which idsAreUnique depends on.
std::vector<kel::s32> allIds(WebHierarchicalElement* root)
{
    std::vector<kel::s32> ids;
    walkPreOrder(root, true, [&ids](WebHierarchicalElement* e) {
        ids.push_back(e->getId());
        return false;
    });
    return ids;
}

// A set drops repeats, so the sizes differ as soon as one id occurs twice: 101, 102, 101 give a
// set of 2 against a list of 3.
bool idsAreUnique(WebHierarchicalElement* root)
{
    const std::vector<kel::s32> ids = allIds(root);
    return std::set<kel::s32>(ids.begin(), ids.end()).size() == ids.size();
}

TEST(TreeIds, NewElementsGetUniqueIdsOfAtLeast101)
{
    auto* page = new TestElement(ETI_PAGE, nullptr);
    // Each element is dropped right after creation; the reference held by page keeps it alive, so
    // all 2001 ids are still in the tree when they are compared.
    for (int i = 0; i < 2000; ++i)
        (new TestElement(ETI_TEXT, page))->drop();
    for (kel::s32 id : allIds(page))
        EXPECT_GE(id, 101);
    EXPECT_TRUE(idsAreUnique(page));
    page->drop();
}

TEST(TreeIds, DrawnIdAlreadyInTheTreeIsSkipped)
{
    auto* page = new TestElement(ETI_PAGE, nullptr);
    // The generator is sampled and then rewound, so the two values the next draws will give are
    // known beforehand. page takes the first one, which forces text to reject its first draw and
    // end up with the second.
    const kel::s32 state = kel::os::Randomizer::getStateForTesting();
    const kel::s32 first = kel::os::Randomizer::rand();
    const kel::s32 second = kel::os::Randomizer::rand();
    page->setId(first);
    kel::os::Randomizer::setStateForTesting(state);
    auto* text = new TestElement(ETI_TEXT, page);
    EXPECT_EQ(text->getId(), second);
    text->drop();
    page->drop();
}

TEST(TreeIds, FreshIdsOfDeepCopiesAvoidEveryIdOfTheTarget)
{
    // Source: a page with a shape holding two text spans.
    auto* source = new TestElement(ETI_PAGE, nullptr);
    auto* shape = named(ETI_SHAPE, source, L"S");
    named(ETI_TEXT_SPAN, shape, L"a");
    named(ETI_TEXT_SPAN, shape, L"b");

    // Fill the target with exactly the ids the next draws will give, so any
    // id checked against the detached copy alone would collide.
    auto* target = new TestElement(ETI_PAGE, nullptr);
    // Taken after source and target exist, since creating them draws ids too. The eight values are
    // all read before the holders are made, because each holder uses up draws of its own before
    // setId overwrites its id.
    const kel::s32 state = kel::os::Randomizer::getStateForTesting();
    std::vector<kel::s32> upcoming;
    for (int i = 0; i < 8; ++i)
        upcoming.push_back(kel::os::Randomizer::rand());
    for (kel::s32 id : upcoming) {
        auto* holder = new TestElement(ETI_TEXT, target);
        holder->setId(id);
        holder->drop();
    }
    // From here the copy draws the same eight values again, and each is already taken in target.
    kel::os::Randomizer::setStateForTesting(state);

    source->copyChildrenTo(target, nullptr, true);
    // The copy brings three elements, but only the shape lands directly under target: 8 holders +
    // 1 = 9 children.
    EXPECT_EQ(target->getChildren().size(), upcoming.size() + 1);
    EXPECT_TRUE(idsAreUnique(target));
    for (kel::s32 id : allIds(target))
        EXPECT_EQ(target->findById(id, true)->getId(), id);
    source->drop();
    target->drop();
}

TEST(TreeIds, CopyWithoutFreshIdsKeepsIdsAndStructure)
{
    auto* source = new TestElement(ETI_PAGE, nullptr);
    auto* shape = named(ETI_SHAPE, source, L"S");
    shape->value = 7;
    auto* a = named(ETI_TEXT_SPAN, shape, L"a");
    named(ETI_TEXT_SPAN, a, L"x");
    named(ETI_TEXT_SPAN, shape, L"b");
    named(ETI_TEXT, source, L"T");
    auto* target = new TestElement(ETI_PAGE, nullptr);

    // With false as the last argument the copies carry their sources' ids, which causes no clash
    // because source and target are separate trees.
    source->copyChildrenTo(target, nullptr, false);
    ASSERT_EQ(childNames(target), L"ST");
    auto* copy = static_cast<TestElement*>(*target->getChildren().begin());
    EXPECT_NE(copy, shape);
    EXPECT_EQ(copy->getId(), shape->getId());
    EXPECT_EQ(copy->value, 7);
    EXPECT_EQ(childNames(copy), L"ab");
    EXPECT_EQ(childNames(*copy->getChildren().begin()), L"x");
    EXPECT_EQ(target->findById(a->getId(), false)->getParent(), copy);
    source->drop();
    target->drop();
}

TEST(TreeIds, FreshIdsMapOldIdsAndLinesAreRemapped)
{
    auto* page = new TestElement(ETI_PAGE, nullptr);
    auto* a = named(ETI_SHAPE, page, L"A");
    auto* b = named(ETI_SHAPE, page, L"B");
    const kel::s32 outsideId = 5555;
    auto* line = new TestLine(page, a->getId(), b->getId());
    line->drop();
    auto* freeLine = new TestLine(page, a->getId(), outsideId);
    freeLine->drop();
    const kel::s32 oldA = a->getId();
    const kel::s32 oldB = b->getId();

    auto* clipboard = new TestElement(ETI_PAGE, nullptr);
    page->copyChildrenTo(clipboard, nullptr, false);
    auto* target = new TestElement(ETI_PAGE, nullptr);
    WebHierarchicalElement::ElementIdMap idMap;
    std::vector<WebHierarchicalElement*> pasted;
    // The children are gathered first because addChild moves each one out of the clipboard's list,
    // which would upset an iterator still walking it. The vector holds no references; the trees
    // keep the elements alive.
    for (auto it = clipboard->getChildren().begin(); it != clipboard->getChildren().end(); ++it)
        pasted.push_back(*it);
    for (auto* e : pasted) {
        // The element joins target before it draws ids, so the draws are checked against the ids
        // already there. idMap then gains an entry from each old id to the element that had it.
        target->addChild(e, nullptr);
        e->assignFreshIdsRecursive(true, &idMap);
    }
    // References are rewritten in a second pass, when idMap is complete. In a single pass, a line
    // standing before its node in the list would miss that node's entry and keep the old id.
    for (auto* e : pasted)
        e->remapReferencedIdsRecursive(idMap);

    ASSERT_EQ(pasted.size(), 4u);
    EXPECT_EQ(idMap.find(oldA)->getValue(), pasted[0]);
    EXPECT_EQ(idMap.find(oldB)->getValue(), pasted[1]);
    EXPECT_NE(pasted[0]->getId(), oldA);
    auto* pastedLine = static_cast<TestLine*>(pasted[2]);
    EXPECT_EQ(pastedLine->fromId, pasted[0]->getId());
    EXPECT_EQ(pastedLine->toId, pasted[1]->getId());
    auto* pastedFree = static_cast<TestLine*>(pasted[3]);
    EXPECT_EQ(pastedFree->fromId, pasted[0]->getId());
    // 5555 has no entry in idMap, so remapping leaves that end as it was.
    EXPECT_EQ(pastedFree->toId, outsideId);
    // The originals keep their ids.
    EXPECT_EQ(a->getId(), oldA);
    EXPECT_EQ(line->fromId, oldA);

    clipboard->drop();
    target->drop();
    page->drop();
}

TEST(TreeIds, FreshIdsWithoutSelfKeepTheTopId)
{
    auto* page = new TestElement(ETI_PAGE, nullptr);
    auto* child = named(ETI_TEXT, page, L"C");
    const kel::s32 pageId = page->getId();
    const kel::s32 childId = child->getId();
    WebHierarchicalElement::ElementIdMap idMap;
    // With false the page keeps its id and gets no map entry, while its child is renumbered and
    // recorded.
    page->assignFreshIdsRecursive(false, &idMap);
    EXPECT_EQ(page->getId(), pageId);
    EXPECT_NE(child->getId(), childId);
    EXPECT_EQ(idMap.find(pageId), nullptr);
    EXPECT_EQ(idMap.find(childId)->getValue(), child);
    page->drop();
}

TEST(TreeNames, UniqueNamesCountEveryElementOfTheTypeInTheDocument)
{
    auto* document = named(ETI_DOCUMENT, nullptr, L"New Diagram 2");
    auto* folder = named(ETI_FOLDER, document, L"F");

    auto* first = named(ETI_PAGE, document, L"");
    first->makeUniqueNameOfOwnType(L"New Diagram", L"");
    EXPECT_EQ(std::wstring(first->getName()), L"New Diagram 2"); // the root never counts

    // This page sits inside the folder, yet its name blocks number 3 for next, so the check covers
    // the whole document and not just siblings.
    named(ETI_PAGE, folder, L"New Diagram 3");
    named(ETI_FOLDER, document, L"New Diagram 4"); // another type does not count
    auto* next = named(ETI_PAGE, document, L"");
    next->makeUniqueNameOfOwnType(L"New Diagram", L"");
    EXPECT_EQ(std::wstring(next->getName()), L"New Diagram 4");

    // A mind map passes the page test, so it takes a page's name.
    auto* mindMap = named(ETI_MIND_MAP, document, L"New Diagram 5");
    (void)mindMap;
    // The suffix belongs to the name being compared: pages with numbers 2 to 5 exist, but none is
    // called New Diagram 2.x, so the number falls back to 2.
    next->makeUniqueName(ETI_PAGE, L"New Diagram", L".x");
    EXPECT_EQ(std::wstring(next->getName()), L"New Diagram 2.x");
    // A null base name or a null suffix leaves the name unchanged.
    next->makeUniqueName(ETI_PAGE, nullptr, L"");
    next->makeUniqueName(ETI_PAGE, L"P", nullptr);
    EXPECT_EQ(std::wstring(next->getName()), L"New Diagram 2.x");
    document->drop();
}

TEST(TreeAttributes, InMemoryFormCarriesTheIdAndPropertyWindowFormDoesNot)
{
    auto* source = new TestElement(ETI_TEXT, nullptr);
    source->value = 3;
    auto* target = new TestElement(ETI_TEXT, nullptr);
    source->copyAttributesTo(target);
    EXPECT_EQ(target->getId(), source->getId());
    EXPECT_EQ(target->value, 3);

    kel::io::IAttributes* set = kel::io::createAttributes();
    AttributeOptions propertyWindow(ATTRIBUTE_OPTION_PROPERTY_WINDOW);
    // The property window form comes first because both calls fill the same set; after the
    // persistent form, Id would already be present.
    source->serializeAttributes(set, &propertyWindow);
    EXPECT_FALSE(set->existsAttribute("Id"));
    AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
    source->serializeAttributes(set, &persistent);
    EXPECT_EQ(set->getInt("Id"), source->getId());
    source->serializeAttributes(nullptr, nullptr);
    target->deserializeAttributes(nullptr, nullptr);
    set->drop();

    WebHierarchicalElement* copy = source->clone();
    EXPECT_EQ(copy->getId(), source->getId());
    EXPECT_EQ(copy->getParent(), nullptr);
    copy->drop();
    source->drop();
    target->drop();
}

TEST(TreeAttributes, HyperlinkIsReplacedByAClone)
{
    auto* page = new TestElement(ETI_PAGE, nullptr);
    auto* node = named(ETI_SHAPE, page, L"N");
    auto* link = named(ETI_HYPERLINK, nullptr, L"L1");
    EXPECT_EQ(node->getHyperlink<TestElement>(), nullptr);

    node->setHyperlink(link, nullptr);
    // The node holds a clone, so link gets no parent and stays the caller's to drop.
    auto* first = node->getHyperlink<TestElement>();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, link);
    EXPECT_EQ(std::wstring(first->getName()), L"L1");
    EXPECT_NE(first->getId(), node->getId());
    EXPECT_EQ(link->getParent(), nullptr);

    // Renaming link does not reach the clone made earlier; it takes a second setHyperlink, which
    // replaces the old clone, hence the count of 1.
    link->setName(L"L2");
    node->setHyperlink(link, nullptr);
    EXPECT_EQ(node->countChildrenOfType(ETI_HYPERLINK), 1);
    EXPECT_EQ(std::wstring(node->getHyperlink<TestElement>()->getName()), L"L2");

    node->setHyperlink(nullptr, nullptr);
    EXPECT_EQ(node->getHyperlink<TestElement>(), nullptr);
    link->drop();
    page->drop();
}

} // namespace
