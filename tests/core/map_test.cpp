/*
 * Checks a red-black tree map in three ways: against a known tree shape, against std::map on
 * random operations, and against counts of live elements. After insertions and updates,
 * checkRedBlack walks the tree from the root and verifies order, parent links, colours and the
 * node count. The walk reads the nodes directly, so it finds a damaged tree even while lookups
 * still succeed.
 */
#include <gtest/gtest.h>
#include <map>
#include <random>
#include "core/kelMap.h"
#include "tracked_element.h"

using kel::u32;
using IntMap = kel::core::map<int, int*>;

namespace {

// Only the addresses of these elements matter; they serve as distinguishable pointer values and
// the ints are not read.
int values[64];

// Checks the search order, the parent links, red nodes without red children
// and equal black heights on every path; returns the black height.
template <class Node>
int checkSubtree(const Node* n, const Node* parent, const int* low, const int* high, int& nodes)
{
    // A missing child counts as a black leaf of height 1, so a tree of one black node has height
    // 2.
    if (!n)
        return 1;
    ++nodes;
    EXPECT_EQ(n->getParent(), parent);
    // The bounds are keys of ancestors, and null means no bound on that side. They are handed down
    // the whole path, so a key that fits its parent but lies on the wrong side of a higher node is
    // still caught.
    if (low) {
        EXPECT_LT(*low, n->getKey());
    }
    if (high) {
        EXPECT_LT(n->getKey(), *high);
    }
    if (n->isRed()) {
        EXPECT_FALSE(n->getLeftChild() && n->getLeftChild()->isRed()) << "red node " << n->getKey();
        EXPECT_FALSE(n->getRightChild() && n->getRightChild()->isRed()) << "red node " << n->getKey();
    }
    const int left = checkSubtree(n->getLeftChild(), n, low, &n->getKey(), nodes);
    const int right = checkSubtree(n->getRightChild(), n, &n->getKey(), high, nodes);
    EXPECT_EQ(left, right) << "black heights differ below " << n->getKey();
    // Red nodes add nothing to the height, so only black ones are counted along a path.
    return left + (n->isRed() ? 0 : 1);
}

template <class M>
void checkRedBlack(const M& m)
{
    // An empty tree has a null root, and the walk then counts 0 nodes, which must match size().
    if (m.getRoot()) {
        EXPECT_TRUE(m.getRoot()->isBlack());
        EXPECT_EQ(m.getRoot()->getParent(), nullptr);
    }
    int nodes = 0;
    // The cast gives the null parent a node pointer type; a bare nullptr would not let the
    // template deduce Node.
    checkSubtree(m.getRoot(), static_cast<decltype(m.getRoot())>(nullptr), nullptr, nullptr, nodes);
    EXPECT_EQ(static_cast<u32>(nodes), m.size());
}

} // namespace

TEST(KelMap, AscendingKeysGiveKeyTwoAtTheBlackRoot)
{
    IntMap m;
    for (int k = 1; k <= 7; ++k)
        EXPECT_TRUE(m.insert(k, &values[k]));
    ASSERT_NE(m.getRoot(), nullptr);
    // The third insertion rotates 2 to the top, and the repairs for 4 to 7 stay in its right
    // subtree. A perfectly balanced tree would have 4 here, so the test fixes the insertion method
    // as well as the tree's validity.
    EXPECT_EQ(m.getRoot()->getKey(), 2);
    EXPECT_TRUE(m.getRoot()->isBlack());
    EXPECT_EQ(m.size(), 7u);
    checkRedBlack(m);
}

TEST(KelMap, InsertKeepsExistingValueAndSetReplacesIt)
{
    IntMap m;
    EXPECT_EQ(m.find(3), nullptr);
    EXPECT_TRUE(m.insert(3, &values[0]));
    // A duplicate key is refused: the result is false and the first value stays.
    EXPECT_FALSE(m.insert(3, &values[1]));
    EXPECT_EQ(m.find(3)->getValue(), &values[0]);
    EXPECT_EQ(m.size(), 1u);
    m.set(3, &values[2]);
    EXPECT_EQ(m.find(3)->getValue(), &values[2]);
    m.set(4, &values[4]);
    EXPECT_EQ(m.size(), 2u);
    // Assigning through the brackets adds a missing key and replaces the value of an existing one.
    m[5] = &values[5];
    m[3] = &values[6];
    EXPECT_EQ(m.find(5)->getValue(), &values[5]);
    EXPECT_EQ(static_cast<int*>(m[3]), &values[6]);
    // Reading a missing key gives null and must not add a node, unlike std::map; the size below
    // stays at 3 for the keys 3, 4 and 5.
    EXPECT_EQ(static_cast<int*>(m[99]), nullptr);
    EXPECT_EQ(m.size(), 3u);
    EXPECT_TRUE(m.find(4)->isRightChild() || m.find(4)->isLeftChild() || m.find(4)->isRoot());
}

TEST(KelMap, AgreesWithStdMapOnRandomSequences)
{
    std::mt19937 random(20261214);
    for (int round = 0; round < 20; ++round) {
        IntMap m;
        std::map<int, int*> reference;
        // The small range makes keys repeat often within 400 steps, which exercises refused
        // inserts and replacements. The large one gives mostly new keys and a bigger tree.
        const int range = round % 2 ? 40 : 5000;
        for (int step = 0; step < 400; ++step) {
            // Subtracting half the range includes negative keys: -20 to 19, or -2500 to 2499.
            const int key = static_cast<int>(random() % range) - range / 2;
            int* value = &values[random() % 64];
            switch (random() % 3) {
            case 0: {
                // emplace leaves an existing entry alone, so its flag is the expected result of
                // insert.
                const bool added = reference.emplace(key, value).second;
                EXPECT_EQ(m.insert(key, value), added);
                break;
            }
            case 1:
                reference[key] = value;
                m.set(key, value);
                break;
            default: {
                const auto it = reference.find(key);
                const IntMap::Node* node = m.find(key);
                if (it == reference.end()) {
                    EXPECT_EQ(node, nullptr);
                } else {
                    ASSERT_NE(node, nullptr);
                    EXPECT_EQ(node->getValue(), it->second);
                }
            }
            }
            ASSERT_EQ(m.size(), reference.size());
            checkRedBlack(m);
            // Failures inside the checking helpers do not end the test, so this stops at the first
            // broken step before the output floods.
            if (::testing::Test::HasFailure())
                return;
        }
        // The sizes are already known to match, so finding every reference key with its value
        // proves the contents equal.
        for (const auto& entry : reference) {
            ASSERT_NE(m.find(entry.first), nullptr);
            EXPECT_EQ(m.find(entry.first)->getValue(), entry.second);
        }
    }
}

TEST(KelMap, ClearDeletesEveryNodeOnce)
{
    Tracked::reset();
    {
        kel::core::map<int, Tracked> m;
        // 7919 and 1000 have no common factor, so the 500 keys are all different and arrive in
        // scattered order. A repeated key would leave fewer than 500 live elements.
        for (int k = 0; k < 500; ++k)
            m.insert((k * 7919) % 1000, Tracked(k));
        EXPECT_EQ(Tracked::live, 500);
        m.clear();
        EXPECT_EQ(Tracked::live, 0);
        EXPECT_EQ(m.size(), 0u);
        EXPECT_EQ(m.getRoot(), nullptr);
        // The map must be usable again after clear, starting from an empty root.
        m.insert(1, Tracked(1));
        checkRedBlack(m);
    }
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(Tracked::faults, 0);
}
