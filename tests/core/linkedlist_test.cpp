/*
 * Checks a doubly linked list by reading it forwards and backwards after changes, so that a wrong
 * link in either direction is seen. Erasing is followed down to the empty list and back to one
 * element, since the first and last links change there. Element lifetime is checked through the
 * counters of Tracked, which are reset before use, and deep copying through strings.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/linkedlist.h"
#include "tracked_element.h"

using kel::core::linkedlist;

namespace {

// Taking the list as const makes this walk use ConstIterator, while the backward walk uses
// Iterator.
std::vector<int> valuesOf(const linkedlist<int>& list)
{
    std::vector<int> out;
    for (linkedlist<int>::ConstIterator it = list.begin(); it != list.end(); ++it)
        out.push_back(*it);
    return out;
}

// Walks backwards from the last node, checking the back links.
std::vector<int> reversedValuesOf(linkedlist<int>& list)
{
    std::vector<int> out;
    if (list.empty())
        return out;
    // Stepping back from the first node gives an iterator equal to end(), which stops the loop.
    for (linkedlist<int>::Iterator it = list.getLast(); it != list.end(); --it)
        out.push_back(*it);
    return out;
}

} // namespace

TEST(Linkedlist, PushAndInsertKeepBothDirections)
{
    linkedlist<int> list;
    EXPECT_TRUE(list.empty());
    list.push_back(2);
    list.push_front(1);
    list.push_back(4);
    linkedlist<int>::Iterator it = list.begin();
    ++it; // on 2
    list.insert_after(it, 3);
    list.insert_after(list.getLast(), 5); // after the last: becomes last
    EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(reversedValuesOf(list), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(list.size(), 5u);
}

TEST(Linkedlist, EraseFirstMiddleLastAndOnly)
{
    linkedlist<int> list;
    for (int v : {1, 2, 3, 4})
        list.push_back(v);
    // The iterator passed in refers to a removed node afterwards, so go on with the returned one,
    // which is on the following element or at end().
    linkedlist<int>::Iterator next = list.erase(list.begin());
    EXPECT_EQ(*next, 2);
    EXPECT_TRUE(next == list.begin());
    linkedlist<int>::Iterator it = list.begin();
    ++it; // on 3
    next = list.erase(it);
    EXPECT_EQ(*next, 4);
    next = list.erase(list.getLast());
    EXPECT_TRUE(next == list.end());
    EXPECT_EQ(valuesOf(list), (std::vector<int>{2}));
    EXPECT_EQ(reversedValuesOf(list), (std::vector<int>{2}));
    next = list.erase(list.begin());
    EXPECT_TRUE(next == list.end());
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.size(), 0u);
    EXPECT_TRUE(list.begin() == list.end());
    EXPECT_TRUE(list.getLast() == list.end());
    list.push_front(9); // first and last must both have been cleared
    EXPECT_EQ(reversedValuesOf(list), (std::vector<int>{9}));
}

TEST(Linkedlist, ElementsStayInPlaceAndStringsAreOwned)
{
    Tracked::reset();
    {
        linkedlist<Tracked> list;
        list.push_back(Tracked(1));
        // Keeps the address of the first element. A container that moved its elements while
        // growing would fail the comparison after the loop.
        const Tracked* first = &*list.begin();
        for (int v = 2; v < 50; ++v)
            list.push_back(Tracked(v));
        EXPECT_EQ(first, &*list.begin());
        EXPECT_EQ(first->text, "value 1");
        // Values 1 to 49 are in the list and every temporary passed to push_back is already gone.
        EXPECT_EQ(Tracked::live, 49);
    }
    // Counted after the inner scope so that the list's destructor has run.
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(Tracked::faults, 0);
}

TEST(Linkedlist, CopiesAreDeepAndMovesEmptyTheSource)
{
    linkedlist<std::string> a;
    // Thirty characters exceed the inline buffer of the common std::string implementations, so the
    // text lives on the heap and a shallow copy would show.
    a.push_back(std::string(30, 'x'));
    a.push_back("two");
    linkedlist<std::string> b(a);
    *b.begin() = "changed";
    EXPECT_EQ(*a.begin(), std::string(30, 'x'));
    linkedlist<std::string> c;
    c.push_back("old");
    // Assignment replaces the old content; appending would give three elements.
    c = a;
    EXPECT_EQ(c.size(), 2u);
    const linkedlist<std::string>& same = c;
    // Clearing the target before copying would destroy the source here, as both are the same list.
    c = same;
    EXPECT_EQ(c.size(), 2u);
    // The cast makes c an rvalue and so selects the move constructor, as std::move would.
    linkedlist<std::string> d(static_cast<linkedlist<std::string>&&>(c));
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(d.size(), 2u);
    EXPECT_EQ(*d.getLast(), "two");
}
