// Structure of the element tree: insertion rules, moves, cycles, ownership.
#include <gtest/gtest.h>
#include <string>
#include "tree_test_elements.h"

using namespace treetest;

namespace {

// A page with children A, B and C, each held only by the page. The destructor drops the page,
// which frees the children that nobody else holds.
struct Family {
    Family()
    {
        parent = named(ETI_PAGE, nullptr, L"P");
        a = named(ETI_TEXT, parent, L"A");
        b = named(ETI_TEXT, parent, L"B");
        c = named(ETI_TEXT, parent, L"C");
    }
    ~Family() { parent->drop(); }
    TestElement* parent;
    TestElement* a;
    TestElement* b;
    TestElement* c;
};

struct InsertCase {
    kel::s32 index;
    const wchar_t* expected;
};

// "at_minus_1_gives_AXBC": the index and the order it leads to, for names and messages.
std::string describe(const InsertCase& c)
{
    // Test names may hold only letters, digits and underscores, so a minus sign is spelled out.
    std::string name = c.index < 0 ? "at_minus_" + std::to_string(-c.index) : "at_" + std::to_string(c.index);
    name += "_gives_";
    for (const wchar_t* letter = c.expected; *letter; ++letter)
        name += static_cast<char>(*letter);
    return name;
}

// GoogleTest finds this overload by the argument's type and uses it in failure messages in place
// of a dump of raw bytes.
void PrintTo(const InsertCase& c, std::ostream* out)
{
    *out << describe(c);
}

class InsertChildTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertChildTest, PlacesNewChildByIndexRules)
{
    Family f;
    auto* x = named(ETI_TEXT, nullptr, L"X");
    f.parent->insertChild(x, GetParam().index, nullptr);
    EXPECT_EQ(childNames(f.parent), GetParam().expected);
    EXPECT_EQ(x->getParent(), f.parent);
    // One reference is the creator's, kept because named got no parent, and the other is the
    // parent's.
    EXPECT_EQ(x->getReferenceCount(), 2);
    x->drop();
}

// With three children, 0 to 3 are positions and 3 means the end. A larger index such as 4 goes to
// the front, and -1 puts the child second.
INSTANTIATE_TEST_SUITE_P(Indexes, InsertChildTest,
                         ::testing::Values(InsertCase{0, L"XABC"}, InsertCase{2, L"ABXC"}, InsertCase{3, L"ABCX"},
                                           InsertCase{4, L"XABC"}, InsertCase{-1, L"AXBC"}),
                         [](const ::testing::TestParamInfo<InsertCase>& info) { return describe(info.param); });

TEST(TreeStructure, MovingWithinParentCountsOnlyTheOthers)
{
    Family f;
    // b is left out of the count: among A and C, index 2 is the end, giving ACB. Counted with b
    // included, index 2 would be the place before C and the order would stay ABC.
    f.parent->insertChild(f.b, 2, nullptr);
    EXPECT_EQ(childNames(f.parent), L"ACB");
    EXPECT_EQ(f.b->getReferenceCount(), 1);
}

TEST(TreeStructure, NegativeIndexOnEmptyParentAppends)
{
    auto* parent = named(ETI_PAGE, nullptr, L"P");
    auto* x = named(ETI_TEXT, nullptr, L"X");
    // The second place that -1 leads to does not exist yet, so the child becomes the only entry.
    parent->insertChild(x, -1, nullptr);
    EXPECT_EQ(childNames(parent), L"X");
    x->drop();
    parent->drop();
}

TEST(TreeStructure, AddChildOfSelfOrNullChangesNothingAndReAddMovesToEnd)
{
    Family f;
    f.parent->addChild(f.parent, nullptr);
    f.parent->addChild(nullptr, nullptr);
    EXPECT_EQ(childNames(f.parent), L"ABC");
    EXPECT_EQ(f.parent->getParent(), nullptr);
    f.parent->addChild(f.a, nullptr);
    EXPECT_EQ(childNames(f.parent), L"BCA");
    EXPECT_EQ(f.a->getReferenceCount(), 1);
}

TEST(TreeStructure, MoveBetweenParentsLeavesOneListEntry)
{
    Family f;
    auto* other = named(ETI_PAGE, f.parent, L"O");
    other->addChild(f.b, nullptr);
    EXPECT_EQ(childNames(f.parent), L"ACO");
    EXPECT_EQ(childNames(other), L"B");
    EXPECT_EQ(f.b->getParent(), other);
    EXPECT_EQ(f.b->getReferenceCount(), 1);
}

TEST(TreeStructure, MovingAnElementBelowItselfIsRefused)
{
    Family f;
    auto* inner = named(ETI_TEXT, f.a, L"I");
    auto* deeper = named(ETI_TEXT, inner, L"D");

    // The chain is parent, a, inner, deeper. Each of these calls would close a loop, so each must
    // leave parents, child lists and reference counts as they were.
    deeper->addChild(f.a, nullptr);
    inner->insertChild(f.a, 0, nullptr);
    f.a->setParent(deeper, nullptr);
    f.a->setParent(f.a, nullptr);
    deeper->addChild(f.parent, nullptr);

    EXPECT_EQ(f.a->getParent(), f.parent);
    EXPECT_EQ(childNames(f.parent), L"ABC");
    EXPECT_EQ(inner->getParent(), f.a);
    EXPECT_EQ(deeper->getParent(), inner);
    EXPECT_TRUE(deeper->getChildren().empty());
    EXPECT_EQ(f.a->getReferenceCount(), 1);
    // The searches still end.
    EXPECT_EQ(f.parent->countOfType(ETI_TEXT, true), 5);
}

TEST(TreeStructure, SetParentMovesAppendsAndDetaches)
{
    Family f;
    auto* other = named(ETI_PAGE, f.parent, L"O");
    // Without this extra reference, detaching with setParent(nullptr) would free a before the
    // checks below.
    f.a->grab();
    f.a->setParent(other, nullptr);
    EXPECT_EQ(childNames(other), L"A");
    f.a->setParent(other, nullptr); // already there: nothing
    EXPECT_EQ(f.a->getReferenceCount(), 2);
    f.a->setParent(nullptr, nullptr);
    EXPECT_EQ(f.a->getParent(), nullptr);
    EXPECT_TRUE(other->getChildren().empty());
    EXPECT_EQ(f.a->getReferenceCount(), 1);
    f.a->drop();
}

TEST(TreeStructure, RemovingFreesSubtreesNobodyHolds)
{
    // Differences from this starting count are compared, so elements alive elsewhere do not
    // matter. Family has 4 elements and X and Y make 6; removing b takes its two children along
    // and leaves 3.
    const int before = liveElements();
    {
        Family f;
        named(ETI_TEXT, f.b, L"X");
        named(ETI_TEXT, f.b, L"Y");
        EXPECT_EQ(liveElements(), before + 6);

        EXPECT_TRUE(f.parent->removeChild(f.b, nullptr));
        EXPECT_EQ(liveElements(), before + 3);
        EXPECT_FALSE(f.parent->removeChild(f.parent, nullptr));

        f.c->grab();
        // a is freed, c survives through the grab, and the parent makes the second living element.
        f.parent->removeAllChildren();
        EXPECT_EQ(liveElements(), before + 2);
        EXPECT_EQ(f.c->getParent(), nullptr);
        f.c->drop();
    }
    EXPECT_EQ(liveElements(), before);
}

TEST(TreeStructure, HeldChildOutlivesItsDestroyedParent)
{
    auto* parent = named(ETI_PAGE, nullptr, L"P");
    auto* child = named(ETI_TEXT, parent, L"C");
    auto* grandChild = named(ETI_TEXT, child, L"G");
    child->grab();
    // Destroying the parent clears the child's parent pointer and gives up one reference. The
    // child then acts as the root of its own subtree, so lookups from it still work.
    parent->drop();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1);
    EXPECT_EQ(grandChild->getParent(), child);
    EXPECT_EQ(child->findById(grandChild->getId(), false), grandChild);
    child->drop();
}

TEST(TreeStructure, UpwardQueries)
{
    auto* document = named(ETI_DOCUMENT, nullptr, L"D");
    auto* folder = named(ETI_FOLDER, document, L"F");
    auto* mindMap = named(ETI_MIND_MAP, folder, L"M");
    auto* root = named(ETI_MIND_MAP_ROOT, mindMap, L"R");
    auto* topic = named(ETI_MIND_MAP_NODE, root, L"T");

    EXPECT_EQ(topic->getRoot(), document);
    EXPECT_EQ(document->getRoot(), document);
    // The depth counts the element itself: D, F, M, R, T is 5.
    EXPECT_EQ(topic->getDepth(), 5);
    EXPECT_EQ(document->getDepth(), 1);
    EXPECT_EQ(topic->getPage(false), mindMap);
    EXPECT_EQ(mindMap->getPage(true), mindMap);
    EXPECT_EQ(mindMap->getPage(false), nullptr);
    // ETI_MIND_MAP_ROOT leads to ETI_SHAPE, so root matches for topic, but root is not its own
    // ancestor.
    EXPECT_EQ(topic->getAncestorOfType(ETI_SHAPE), root);
    EXPECT_EQ(root->getAncestorOfType(ETI_SHAPE), nullptr);
    EXPECT_TRUE(topic->isDescendantOf(folder));
    EXPECT_FALSE(topic->isDescendantOf(topic));
    EXPECT_FALSE(topic->isDescendantOf(nullptr));
    EXPECT_FALSE(folder->isDescendantOf(topic));
    EXPECT_EQ(root->getChildIndex(topic), 0);
    EXPECT_EQ(folder->getChildIndex(topic), -1);
    EXPECT_TRUE(root->hasChild(topic));
    EXPECT_FALSE(folder->hasChild(topic));
    document->drop();
}

} // namespace
