// Containers holding the core string type: every element owns a heap
// buffer, so a double destruction or a dangling copy shows under the
// sanitizer build.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/dynarray.h"
#include "core/kelMap.h"
#include "core/kelString.h"
#include "core/linkedlist.h"

using kel::u32;
using kel::core::dynarray;
using kel::core::linkedlist;
using kel::core::stringc;
using kel::core::stringw;

namespace {

std::vector<std::string> textsOf(const dynarray<stringc>& a)
{
    std::vector<std::string> out;
    for (u32 i = 0; i < a.size(); ++i)
        out.push_back(a[i].c_str());
    return out;
}

stringc longText(char c)
{
    return stringc(std::string(32, c).c_str());
}

} // namespace

TEST(ContainersOfStrings, EraseRunsAndSingleErase)
{
    // From index 1 these runs leave tails of 5, 4, 3 and 2 elements, so the run is in turn shorter
    // than, as long as and longer than what must move down over it.
    for (u32 count = 1; count <= 4; ++count) {
        dynarray<stringc> a;
        for (char c = 'a'; c < 'a' + 7; ++c)
            a.pushBack(longText(c));
        a.erase(1, count);
        ASSERT_EQ(a.size(), 7 - count);
        EXPECT_EQ(a[0], longText('a'));
        // With count 2, b and c go and d lands at index 1.
        EXPECT_EQ(a[1], longText(static_cast<char>('a' + 1 + count)));
        EXPECT_EQ(a.getLast(), longText('g'));
    }
    dynarray<stringc> b;
    b.pushBack("one");
    b.pushBack("two");
    b.pushBack("three");
    b.erase(0);
    EXPECT_EQ(textsOf(b), (std::vector<std::string>{"two", "three"}));
}

TEST(ContainersOfStrings, SelfReferencingPushBackAndInsert)
{
    dynarray<stringc> a;
    a.pushBack("alpha");
    a.pushBack("beta");
    a.pushBack("gamma"); // full
    // The argument refers into the storage this call has to replace, so its text must be taken
    // before the old buffer goes.
    a.pushBack(a[0]);
    // With 4 of 7 slots used nothing is reallocated, but the shift moves the source element
    // itself, so its value must be taken first.
    a.insert(a[4 - 1], 0);
    a.insert(a[2], 2);
    EXPECT_EQ(textsOf(a), (std::vector<std::string>{"alpha", "alpha", "beta", "beta", "gamma", "alpha"}));
}

TEST(ContainersOfStrings, CopySortAndSearch)
{
    dynarray<stringw> a;
    for (const wchar_t* t : {L"pear", L"apple", L"fig", L"banana", L"cherry"})
        a.pushBack(t);
    dynarray<stringw> copy(a);
    a.sort();
    EXPECT_EQ(a[0], stringw(L"apple"));
    EXPECT_EQ(a.getLast(), stringw(L"pear"));
    EXPECT_EQ(a.binarySearch(stringw(L"fig")), 3);
    // The copy was made before the sort and keeps the insertion order, where fig is third.
    EXPECT_EQ(copy.linearSearch(stringw(L"fig")), 2);
    EXPECT_EQ(copy.binarySearch(stringw(L"kiwi")), -1);
    copy = a;
    // If the assignment had shared buffers instead of copying them, this would take the strings of
    // a with it.
    copy.clear();
    EXPECT_EQ(a.size(), 5u);
}

TEST(ContainersOfStrings, ListAndMapHoldStrings)
{
    linkedlist<stringw> list;
    list.push_back(L"first");
    list.push_front(L"zero");
    list.insert_after(list.begin(), L"half");
    linkedlist<stringw> copy(list);
    // The list held zero, half, first; the copy made before this must still hold all three.
    list.erase(list.begin());
    EXPECT_EQ(*list.begin(), stringw(L"half"));
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(*copy.begin(), stringw(L"zero"));

    kel::core::map<int, stringc> m;
    for (int k = 0; k < 20; ++k)
        m.insert(k, longText(static_cast<char>('a' + k)));
    // Key 3 already exists, so the new text must take the place of the old one.
    m.set(3, "replaced");
    EXPECT_EQ(m.find(3)->getValue(), stringc("replaced"));
    m.clear();
    EXPECT_EQ(m.find(3), nullptr);
}
