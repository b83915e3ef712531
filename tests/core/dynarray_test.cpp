/*
 * Pins down how dynarray grows, erases, copies, searches and sorts, including the exact allocation
 * sizes and the final order of equal keys. Tests on plain ints compare contents and capacity.
 * Those built on the DynarrayLifetime fixture store Tracked elements, whose static counters show
 * whether each construction was matched by one destruction. The sorted flag links several tests:
 * appending clears it, and a binary search on an unsorted array sorts the array before looking.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "core/dynarray.h"
#include "tracked_element.h"

using kel::s32;
using kel::u32;
using kel::core::dynarray;

namespace {

template <class T>
std::vector<int> valuesOf(const dynarray<T>& a)
{
    std::vector<int> out;
    for (u32 i = 0; i < a.size(); ++i)
        out.push_back(a[i].value);
    return out;
}

std::vector<int> intsOf(const dynarray<int>& a)
{
    return std::vector<int>(a.pointer(), a.pointer() + a.size());
}

// The counters in Tracked are static and outlive a test, so they are reset before each one.
// TearDown runs after the test body has returned and its arrays are destroyed, so a live count
// other than zero means a missed or repeated destruction.
class DynarrayLifetime : public ::testing::Test {
protected:
    void SetUp() override { Tracked::reset(); }
    void TearDown() override
    {
        EXPECT_EQ(Tracked::faults, 0);
        EXPECT_EQ(Tracked::live, 0);
    }
};

} // namespace

TEST(Dynarray, NewArrayIsEmptyAndSorted)
{
    dynarray<int> a;
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.allocatedSize(), 0u);
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(a.isSorted());
    EXPECT_EQ(a.pointer(), nullptr);
    // Sorting an empty array must neither allocate nor read through the null pointer.
    a.sort();
    EXPECT_EQ(a.pointer(), nullptr);
    EXPECT_EQ(a.binarySearch(3), -1);
}

TEST(Dynarray, AppendGrowsToTwiceUsedPlusOne)
{
    dynarray<int> a;
    std::vector<u32> seen;
    // A full array of n elements grows to 2n + 1, so new sizes appear at pushes 1, 2, 4, 8, 16 and
    // 32; the last goes from 31 to 63.
    for (int i = 0; i < 32; ++i) {
        a.pushBack(i);
        if (seen.empty() || seen.back() != a.allocatedSize())
            seen.push_back(a.allocatedSize());
    }
    EXPECT_EQ(seen, (std::vector<u32>{1, 3, 7, 15, 31, 63}));
    // The values were pushed in ascending order, yet the flag is cleared: it records that an
    // append happened, not a look at the contents.
    EXPECT_FALSE(a.isSorted());
}

TEST(Dynarray, InsertGrowsByExactlyOne)
{
    dynarray<int> a;
    a.pushBack(1);
    a.pushBack(2);
    a.pushBack(3); // allocated 3
    ASSERT_EQ(a.allocatedSize(), 3u);
    // Unlike pushBack, which would go from 3 to 7, insert on a full array adds a single slot.
    a.insert(0, 0);
    EXPECT_EQ(a.allocatedSize(), 4u);
    EXPECT_EQ(intsOf(a), (std::vector<int>{0, 1, 2, 3}));
    a.insert(4, a.size()); // at used: appends
    EXPECT_EQ(a.allocatedSize(), 5u);
    a.insert(9, 2);
    EXPECT_EQ(intsOf(a), (std::vector<int>{0, 1, 9, 2, 3, 4}));
}

TEST_F(DynarrayLifetime, PushBackOfOwnElementWhileFull)
{
    {
        dynarray<Tracked> a;
        a.pushBack(Tracked(10));
        a.pushBack(Tracked(20));
        a.pushBack(Tracked(30));
        ASSERT_EQ(a.size(), a.allocatedSize());
        // The array is full, so this append moves the elements to new storage while its argument
        // still refers to the old one.
        a.pushBack(a[0]);
        a.pushBack(a[1]);
        EXPECT_EQ(valuesOf(a), (std::vector<int>{10, 20, 30, 10, 20}));
        EXPECT_EQ(a[3].text, "value 10");
    }
}

TEST_F(DynarrayLifetime, InsertOfOwnElementWhileFullAndWithRoom)
{
    {
        dynarray<Tracked> a;
        for (int v : {1, 2, 3})
            a.pushBack(Tracked(v));
        ASSERT_EQ(a.size(), a.allocatedSize());
        // The insert grew the storage to exactly 4, so it is full again; the next append takes it
        // to 2 * 4 + 1 = 9.
        a.insert(a[2], 0); // full: reallocates
        EXPECT_EQ(valuesOf(a), (std::vector<int>{3, 1, 2, 3}));
        a.pushBack(Tracked(4)); // room to spare now
        ASSERT_LT(a.size(), a.allocatedSize());
        a.insert(a[1], 1); // the shift overwrites the source slot
        EXPECT_EQ(valuesOf(a), (std::vector<int>{3, 1, 1, 2, 3, 4}));
        EXPECT_EQ(a[1].text, "value 1");
    }
}

TEST_F(DynarrayLifetime, EraseRunsDestroyEachElementOnce)
{
    struct Case {
        u32 index, count;
        std::vector<int> expected;
    };
    // Covers a run at the front, in the middle and at the end, the whole array and a count of
    // zero, with tails both shorter and longer than the run.
    const Case cases[] = {
        {0, 2, {2, 3, 4}},       {0, 3, {3, 4}},    {1, 2, {0, 3, 4}}, {1, 3, {0, 4}},
        {3, 2, {0, 1, 2}},       {0, 5, {}},        {2, 0, {0, 1, 2, 3, 4}},
        {4, 1, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        {
            dynarray<Tracked> a;
            for (int v = 0; v < 5; ++v)
                a.pushBack(Tracked(v));
            a.erase(c.index, c.count);
            EXPECT_EQ(valuesOf(a), c.expected) << "index " << c.index << " count " << c.count;
            // Checked while the array still exists: the slots past the new end must already be
            // destroyed, not left until the array goes.
            EXPECT_EQ(Tracked::live, static_cast<int>(c.expected.size()));
            // Five appends allocate 1, 3, then 7 slots, and erasing gives none of them back.
            EXPECT_EQ(a.allocatedSize(), 7u);
        }
    }
}

TEST(Dynarray, EraseRunOfStringsUnderSanitizer)
{
    dynarray<std::string> a;
    for (int i = 0; i < 7; ++i)
        a.pushBack(std::string(40, static_cast<char>('a' + i)));
    a.erase(1, 3);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0], std::string(40, 'a'));
    EXPECT_EQ(a[1], std::string(40, 'e'));
    EXPECT_EQ(a[3], std::string(40, 'g'));
}

TEST_F(DynarrayLifetime, EraseOneAndClear)
{
    {
        dynarray<Tracked> a;
        for (int v = 0; v < 4; ++v)
            a.pushBack(Tracked(v));
        a.erase(3);
        EXPECT_EQ(valuesOf(a), (std::vector<int>{0, 1, 2}));
        a.erase(0);
        EXPECT_EQ(valuesOf(a), (std::vector<int>{1, 2}));
        EXPECT_EQ(Tracked::live, 2);
        EXPECT_EQ(a.allocatedSize(), 7u);
        // Unlike erase, clear releases the storage too and makes the array count as sorted again.
        a.clear();
        EXPECT_EQ(Tracked::live, 0);
        EXPECT_EQ(a.allocatedSize(), 0u);
        EXPECT_TRUE(a.isSorted());
        EXPECT_EQ(a.pointer(), nullptr);
    }
}

TEST_F(DynarrayLifetime, CopyAndAssignAreDeep)
{
    {
        dynarray<Tracked> a;
        for (int v = 0; v < 3; ++v)
            a.pushBack(Tracked(v));
        dynarray<Tracked> b(a);
        EXPECT_EQ(b.allocatedSize(), a.allocatedSize());
        EXPECT_EQ(b.isSorted(), a.isSorted());
        // Changing the copy must not show in the source, as it would if both used one buffer.
        b[0].value = 42;
        EXPECT_EQ(a[0].value, 0);
        dynarray<Tracked> c;
        c.pushBack(Tracked(7));
        c = a;
        EXPECT_EQ(valuesOf(c), (std::vector<int>{0, 1, 2}));
        // The reference names c itself, so the next line is a self-assignment; releasing the old
        // storage first would destroy the source.
        const dynarray<Tracked>& same = c;
        c = same;
        EXPECT_EQ(valuesOf(c), (std::vector<int>{0, 1, 2}));
        dynarray<Tracked> empty;
        c = empty;
        EXPECT_EQ(c.size(), 0u);
        EXPECT_EQ(c.pointer(), nullptr);
    }
}

TEST(Dynarray, SetUsedKeepsAllocationWhenShrinking)
{
    dynarray<int> a;
    a.setUsed(5);
    EXPECT_EQ(a.allocatedSize(), 5u);
    for (u32 i = 0; i < 5; ++i)
        a[i] = static_cast<int>(i);
    a.setUsed(2);
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(a.allocatedSize(), 5u);
    a.setUsed(4);
    EXPECT_EQ(a.allocatedSize(), 5u);
    // Slot 3 was beyond the end after the shrink to 2. Growing back within the allocation does not
    // reset it, so the int written earlier is still there.
    EXPECT_EQ(a[3], 3);
}

TEST(Dynarray, SearchesAndSort)
{
    dynarray<int> a;
    for (int v : {1, 3, 5, 7})
        a.pushBack(v);
    EXPECT_EQ(a.binarySearch(5), 2);
    EXPECT_EQ(a.binarySearch(4), -1);
    EXPECT_EQ(a.linearSearch(7), 3);
    EXPECT_EQ(a.linearSearch(8), -1);
    a.pushBack(0); // unsorted now: the next search sorts first
    EXPECT_EQ(a.binarySearch(0), 0);
    EXPECT_EQ(intsOf(a), (std::vector<int>{0, 1, 3, 5, 7}));
    EXPECT_EQ(a.binarySearch(7, 3, 2), -1); // empty explicit range reads nothing
    // The right bound is inclusive: 7 now sits at index 4, the last element.
    EXPECT_EQ(a.binarySearch(7, 0, 4), 4);
}

TEST(Dynarray, HeapSortMatchesSortedOrderOnRandomInput)
{
    // A fixed seed gives the same input on each run, and unsigned overflow in the generator wraps
    // by definition.
    unsigned seed = 12345;
    for (int round = 0; round < 50; ++round) {
        dynarray<int> a;
        std::vector<int> expected;
        // 3 and 41 share no factor, so the first 41 rounds take each size from 0 to 40 once, the
        // empty array included.
        const int n = round * 3 % 41;
        for (int i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Only 20 different values, so the longer arrays are certain to hold duplicates.
            const int v = static_cast<int>((seed >> 16) % 20);
            a.pushBack(v);
            expected.push_back(v);
        }
        a.sort();
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(intsOf(a), expected);
        for (int v = 0; v < 20; ++v) {
            const s32 at = a.binarySearch(v);
            const bool present = std::binary_search(expected.begin(), expected.end(), v);
            if (present) {
                // With duplicates the index found may be that of a different equal element than
                // expected, so the value is compared and not the position.
                EXPECT_EQ(a[static_cast<u32>(at)], v);
            } else {
                EXPECT_EQ(at, -1);
            }
        }
    }
}

// Equal keys end in the order the heap sort's steps give, which stored record
// orders depend upon.
TEST(Dynarray, HeapSortOrderOfEqualKeysIsTheFixedOne)
{
    struct Rec {
        int key;
        int tag;
        // The tag takes no part in the comparison, so it shows where each equal key ended up. A
        // stable sort would give 1, 3, 0, 2, 4 instead.
        bool operator<(const Rec& o) const { return key < o.key; }
    };
    dynarray<Rec> a;
    const int keys[] = {2, 1, 2, 1, 2};
    for (int i = 0; i < 5; ++i)
        a.pushBack(Rec{keys[i], i});
    a.sort();
    std::vector<int> tags;
    for (u32 i = 0; i < a.size(); ++i)
        tags.push_back(a[i].tag);
    // Worked by hand from the build and extract steps.
    EXPECT_EQ(tags, (std::vector<int>{1, 3, 2, 4, 0}));
}
