/*
 * Checks cutting, searching, trimming and replacing inside strings, mostly at the edges: positions
 * before the start, at the end or beyond it, and empty or null arguments. Searches answer with an
 * index or with -1 for nothing found, and bad arguments also give -1. Cutting returns a new string
 * and leaves its source alone, while trimming and replacing change the string they are called on.
 */
#include <gtest/gtest.h>
#include "core/kelString.h"

using kel::s32;
using kel::core::stringc;
using kel::core::stringw;

TEST(StringSearch, SubStringClipsAndRejects)
{
    struct Case {
        s32 begin, length;
        const wchar_t* expected;
    };
    // A begin of 6 is the end of the text and gives nothing. In the last case begin + length would
    // overflow 32 bits, so the length has to be clipped against the 4 units that remain.
    const Case cases[] = {
        {2, 100, L"cdef"}, {6, 1, L""}, {-1, 3, L""}, {0, 0, L""}, {0, -5, L""},
        {0, 6, L"abcdef"}, {5, 1, L"f"}, {1, 2, L"bc"}, {2, 0x7fffffff, L"cdef"},
    };
    const stringw text(L"abcdef");
    for (const Case& c : cases) {
        const stringw part = text.subString(c.begin, c.length);
        EXPECT_EQ(part, c.expected) << c.begin << "," << c.length;
        EXPECT_EQ(part.allocatedSize(), part.size() + 1) << c.begin << "," << c.length;
    }
    EXPECT_EQ(stringc("abcdef").subString(2, 100), "cdef");
}

TEST(StringSearch, FindNeedle)
{
    const stringw text(L"abcdef");
    // An empty needle counts as not found, not as a match at 0.
    EXPECT_EQ(text.find(L""), -1);
    EXPECT_EQ(text.find(static_cast<const wchar_t*>(nullptr)), -1);
    EXPECT_EQ(text.find(L"cd", 3), -1);
    EXPECT_EQ(text.find(L"cd", 2), 2);
    EXPECT_EQ(text.find(L"cd"), 2);
    EXPECT_EQ(text.find(L"abcdefg"), -1);
    EXPECT_EQ(text.find(L"ef"), 4);
    EXPECT_EQ(text.find(L"abcdef"), 0);
    EXPECT_EQ(text.find(L"cd", -1), -1);
    EXPECT_EQ(text.find(L"cd", 100), -1);
    // A narrow needle compares by unsigned byte value.
    EXPECT_EQ(text.find("de"), 3);
    EXPECT_EQ(stringw(L"x\xE9y").find("\xE9"), 1);
    EXPECT_EQ(stringc("a.b.c").find(".c"), 3);
    EXPECT_EQ(text.find(stringw(L"f")), 5);
}

TEST(StringSearch, UnitSearches)
{
    const stringw text(L"a.b.c");
    EXPECT_EQ(text.findLast(L'.'), 3);
    // A start of -1 means the end of the text, and a start beyond the end is treated the same way.
    EXPECT_EQ(text.findLast(L'.', -1), 3);
    EXPECT_EQ(text.findLast(L'.', 2), 1);
    EXPECT_EQ(text.findLast(L'.', 100), 3);
    EXPECT_EQ(stringw(L"abc").findLast(L'.'), -1);
    EXPECT_EQ(text.findFirst(L'.'), 1);
    EXPECT_EQ(text.findFirst(L'z'), -1);
    // Searching for zero finds the terminator, whose index equals the size.
    EXPECT_EQ(text.findFirst(L'\0'), 5);
    EXPECT_EQ(stringc("a.b.c").findNext('.', 2), 3);
    EXPECT_EQ(stringc("a.b.c").findNext('.', 4), -1);
    const wchar_t list[] = {L'c', L'b'};
    // The position in the text decides, not the order in the list: 'b' at 2 wins although 'c' is
    // listed first.
    EXPECT_EQ(text.findFirstCharOf(list, 2, 0), 2);
    EXPECT_EQ(text.findFirstCharOf(list, 2, 3), 4);
    EXPECT_EQ(text.findFirstCharOf(nullptr, 2, 0), -1);
    EXPECT_EQ(text.findFirstCharOf(list, 1, 5), -1);
}

TEST(StringSearch, CharNotInList)
{
    // The count of 2 passed below leaves out the array's own terminator.
    const wchar_t blanks[] = L" \t";
    EXPECT_EQ(stringw(L"  ab ").findFirstCharNotInList(blanks, 2), 2);
    EXPECT_EQ(stringw(L"  ab ").findLastCharNotInList(blanks, 2), 3);
    EXPECT_EQ(stringw(L" \t ").findFirstCharNotInList(blanks, 2), -1);
    EXPECT_EQ(stringw(L" \t ").findLastCharNotInList(blanks, 2), -1);
    EXPECT_EQ(stringw().findFirstCharNotInList(blanks, 2), -1);
    EXPECT_EQ(stringw().findLastCharNotInList(blanks, 2), -1);
}

TEST(StringSearch, Trim)
{
    stringw blanks(L" \t \t");
    EXPECT_EQ(blanks.trim(stringw(" \t\n\r")), L"");
    // The string itself was trimmed; the returned value is not the only result.
    EXPECT_EQ(blanks.size(), 0u);
    stringw text(L" a b\n");
    EXPECT_EQ(text.trim(), L"a b");
    stringc narrow("\r\nkey = value \t");
    narrow.trim(" \t\n\r");
    // Only the ends are stripped, so the blanks around '=' stay.
    EXPECT_EQ(narrow, "key = value");
    stringc untouched("x");
    EXPECT_EQ(untouched.trim(), "x");
}

TEST(StringSearch, ReplaceUnit)
{
    stringw path(L"a\\b\\c");
    path.replace(L'\\', L'/');
    EXPECT_EQ(path, L"a/b/c");
}
