/*
 * Covers the reference-counted base class first, then the narrow and wide string: building,
 * moving, appending, converting and comparing. Besides the text, many checks look at the allocated
 * size, which counts units including the terminator and shows when a buffer was replaced, kept or
 * reserved. Comparing c_str() addresses serves the same end: an equal address means the buffer
 * itself was kept or handed over. Operations on a string's own text get special attention, since
 * there the source can vanish or change while it is being read.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <cwchar>
#include <type_traits>
#include <utility>
#include <vector>
#include "core/IReferenceCounted.h"
#include "core/kelString.h"

using kel::s32;
using kel::u32;
using kel::core::stringc;
using kel::core::stringw;

namespace {

class Counted : public kel::IReferenceCounted {
public:
    explicit Counted(bool* deleted) : deleted(deleted) {}
    ~Counted() override { *deleted = true; }

private:
    // Must outlive the object, because the destructor writes through it.
    bool* deleted;
};

} // namespace

TEST(ReferenceCounted, DropDeletesAtZeroAndReportsIt)
{
    bool deleted = false;
    Counted* object = new Counted(&deleted);
    EXPECT_EQ(object->getReferenceCount(), 1);
    EXPECT_EQ(object->grab(), object);
    EXPECT_EQ(object->getReferenceCount(), 2);
    EXPECT_FALSE(object->drop());
    EXPECT_FALSE(deleted);
    // True means the object is gone, so from here on only the flag may be read.
    EXPECT_TRUE(object->drop());
    EXPECT_TRUE(deleted);
}

TEST(StringBasic, DefaultIsOneTerminatorUnit)
{
    stringw w;
    EXPECT_EQ(w.size(), 0u);
    EXPECT_EQ(w.allocatedSize(), 1u);
    EXPECT_STREQ(w.c_str(), L"");
    stringc c;
    EXPECT_EQ(c.size(), 0u);
    EXPECT_EQ(c.allocatedSize(), 1u);
    EXPECT_STREQ(c.c_str(), "");
}

TEST(StringBasic, ConstructionAndAssignmentSizeExactly)
{
    stringw w(L"hello");
    EXPECT_EQ(w.size(), 5u);
    EXPECT_EQ(w.allocatedSize(), 6u);
    stringw copy(w);
    EXPECT_EQ(copy, w);
    EXPECT_EQ(copy.allocatedSize(), 6u);
    w = L"ab";
    // Assigning a shorter text does not keep the old room: 6 units become 2 + 1.
    EXPECT_EQ(w.allocatedSize(), 3u);
    EXPECT_STREQ(w.c_str(), L"ab");

    const wchar_t* nullText = nullptr;
    stringw fromNull(nullText);
    EXPECT_EQ(fromNull.size(), 0u);
    EXPECT_STREQ(fromNull.c_str(), L"");
}

TEST(StringBasic, AssigningNullKeepsBufferAndEmpties)
{
    stringc s("abcdef");
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.size(), 0u);
    // Unlike a shorter text, null leaves the allocation alone: six letters and the terminator, 7
    // units.
    EXPECT_EQ(s.allocatedSize(), 7u);
    EXPECT_STREQ(s.c_str(), "");
}

TEST(StringBasic, SelfAssignmentAndOwnBufferChangeNothing)
{
    stringw s(L"same");
    // Neither assignment below may replace the buffer, which the unchanged address proves.
    const wchar_t* before = s.c_str();
    const stringw& alias = s;
    s = alias;
    s = s.c_str();
    EXPECT_EQ(s.c_str(), before);
    EXPECT_STREQ(s.c_str(), L"same");
    // A tail of its own buffer is copied before the old buffer goes.
    s = s.c_str() + 2;
    EXPECT_STREQ(s.c_str(), L"me");
}

TEST(StringBasic, MovingTakesTheBufferAndLeavesTheSourceEmptyAndUsable)
{
    stringw source(L"settings value");
    const wchar_t* const held = source.c_str();
    stringw moved(std::move(source));
    EXPECT_EQ(moved.c_str(), held) << "the buffer was copied, not taken";
    EXPECT_TRUE(moved == L"settings value");
    EXPECT_TRUE(source.empty());
    // A moved-from string must still point to a terminator, because callers may read it or append
    // to it.
    EXPECT_EQ(source.c_str()[0], L'\0');
    source.append(L"again");
    EXPECT_TRUE(source == L"again");

    stringw target(L"old text");
    target = std::move(moved);
    // The same buffer has now passed through two moves, from source to moved to target.
    EXPECT_EQ(target.c_str(), held);
    EXPECT_TRUE(target == L"settings value");
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved.size(), 0u);
    moved += L"usable";
    EXPECT_TRUE(moved == L"usable");

    stringw& alias = target;
    target = std::move(alias);
    EXPECT_TRUE(target == L"settings value") << "moving onto itself must keep the text";

    // Containers move strings when they grow.
    static_assert(std::is_nothrow_move_constructible<stringw>::value, "growth would copy every string");
    std::vector<stringc> many;
    // A hundred elements make the vector grow several times, so the texts compared below have been
    // moved between allocations.
    for (int i = 0; i < 100; ++i)
        many.push_back(stringc(i));
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(many[static_cast<std::size_t>(i)] == stringc(i).c_str());
}

TEST(StringBasic, NarrowWithLengthKeepsZeroBytes)
{
    // With an explicit length the zero byte is ordinary content; the terminator follows at index
    // 3.
    stringc s("a\0b", 3);
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1], '\0');
    EXPECT_EQ(s[2], 'b');
    EXPECT_EQ(s[3], '\0');
    stringc fromNull(nullptr, 5);
    EXPECT_EQ(fromNull.size(), 0u);
}

TEST(StringBasic, WidthConversionIsUnitByUnitWithUnsignedBytes)
{
    stringc narrow("caf\xE9");
    stringw wide(narrow);
    ASSERT_EQ(wide.size(), 4u);
    // Where char is signed, widening 0xE9 directly would give 0xFFFFFFE9. Narrowing, tested below,
    // keeps the low eight bits, so 0x20AC becomes 0xAC.
    EXPECT_EQ(static_cast<u32>(wide[3]), 0xE9u);
    stringw fromText("\xE9");
    EXPECT_EQ(static_cast<u32>(fromText[0]), 0xE9u);
    stringw assigned;
    assigned = "\xFF";
    EXPECT_EQ(static_cast<u32>(assigned[0]), 0xFFu);

    stringc back(wide);
    EXPECT_EQ(static_cast<unsigned char>(back[3]), 0xE9u);
    stringc euro(L"\x20AC");
    EXPECT_EQ(static_cast<unsigned char>(euro[0]), 0xACu);
}

TEST(StringBasic, NumberTexts)
{
    struct Case {
        s32 value;
        const char* text;
    };
    // INT_MIN has no positive counterpart in 32 bits, so a conversion that simply negates the
    // value would fail on it.
    const Case cases[] = {{0, "0"}, {-120, "-120"}, {7, "7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const Case& c : cases) {
        EXPECT_EQ(stringc(c.value), c.text) << c.value;
        EXPECT_EQ(stringw(c.value), stringw(c.text)) << c.value;
        stringw appended(L"n=");
        appended.appendNumber(c.value);
        EXPECT_EQ(appended, stringw("n=") + stringw(c.text));
    }
    EXPECT_EQ(stringc(0.5), "0.500000");
    EXPECT_EQ(stringw(-2.25), L"-2.250000");
    // Far beyond any buffer's reach: the text is cut at 254 characters, never written past.
    EXPECT_EQ(stringc(1e300).size(), 254u);
}

TEST(StringBasic, PlusEqualsIntegersFloatsAndUnits)
{
    stringw s(L"x");
    s += 12;
    s += -3;
    s += 4u;
    s += 0.5f;
    s += L'!';
    s += '?';
    // The pieces are x, 12, -3, 4, 0.500000, ! and ?. The narrow '?' goes in as a character, not
    // as the number 63.
    EXPECT_EQ(s, L"x12-340.500000!?");
    stringc c;
    c += 'a';
    // Too large for 32 bits, so it fails if the value passes through s32 on the way.
    c += static_cast<long long>(-9000000000LL);
    EXPECT_EQ(c, "a-9000000000");
}

TEST(StringBasic, AppendGrowsExactly)
{
    stringc s("ab");
    s.append('c');
    EXPECT_EQ(s.allocatedSize(), 4u);
    s.append("de");
    EXPECT_EQ(s.allocatedSize(), 6u);
    s.append(static_cast<const char*>(nullptr));
    EXPECT_EQ(s, "abcde");
    s.reserve(10);
    // The reserved size includes the terminator. Adding "fg" needs 7 + 1 = 8 units and fits in 10,
    // so nothing is reallocated, and a smaller reserve never shrinks the buffer.
    EXPECT_EQ(s.allocatedSize(), 10u);
    s += stringc("fg");
    EXPECT_EQ(s.allocatedSize(), 10u);
    EXPECT_EQ(s, "abcdefg");
    s.reserve(4);
    EXPECT_EQ(s.allocatedSize(), 10u);
    s.reserve(10);
    EXPECT_EQ(s.allocatedSize(), 10u);
    EXPECT_EQ(s, "abcdefg");
}

TEST(StringBasic, AppendingItselfIsSafe)
{
    stringw s(L"abc");
    // The source is the string's own buffer, which growing replaces, so the old units must be
    // copied before it is freed.
    s += s;
    EXPECT_EQ(s, L"abcabc");
    s.append(s.c_str());
    EXPECT_EQ(s, L"abcabcabcabc");
    // Offset 9 of 12 points at the last "abc".
    s.append(s.c_str() + 9);
    EXPECT_EQ(s, L"abcabcabcabcabc");
    // Room enough that nothing moves: the terminator must still be written.
    stringc n("xy");
    // In place, the first unit appended overwrites the terminator that the source ends with. A
    // copy that ran until it met a zero would not stop, so the length has to be taken first.
    n.reserve(20);
    n += n;
    n.append(n.c_str());
    EXPECT_EQ(n, "xyxyxyxy");
    EXPECT_EQ(n.size(), 8u);
}

TEST(StringBasic, ConcatenationConstructorAndPlus)
{
    stringw a(L"ab"), b(L"cd");
    EXPECT_EQ(stringw(a, b), L"abcd");
    EXPECT_EQ(a + b, L"abcd");
    EXPECT_EQ(a + L"!", L"ab!");
    EXPECT_EQ(stringw(a, b).allocatedSize(), 5u);
}

TEST(StringBasic, Equality)
{
    EXPECT_TRUE(stringw(L"abc") == stringw(L"abc"));
    EXPECT_FALSE(stringw(L"abc") == stringw(L"abd"));
    EXPECT_FALSE(stringw(L"ab") == stringw(L"abc"));
    EXPECT_TRUE(stringw(L"ab") != stringw(L"abc"));
    EXPECT_FALSE(stringc("abc") == static_cast<const char*>(nullptr));
    EXPECT_TRUE(stringc("abc") == "abc");
    EXPECT_FALSE(stringc("abc") == "abcd");
    EXPECT_TRUE(L"x" == stringw(L"x"));
}

TEST(StringBasic, OrderingPutsPrefixesFirst)
{
    EXPECT_TRUE(stringw(L"ab") < stringw(L"abc"));
    EXPECT_TRUE(stringw(L"ab") < stringw(L"b"));
    EXPECT_FALSE(stringw(L"abc") < stringw(L"ab"));
    EXPECT_FALSE(stringw(L"abc") < stringw(L"abc"));
    EXPECT_TRUE(stringc("ab") < stringc("abc"));
    // Narrow bytes order as signed values: 0xE9 comes before 'a'.
    EXPECT_TRUE(stringc("\xE9") < stringc("a"));
    // The opposite of the narrow result above: the same 0xE9 is positive in a wide string and
    // comes after 'a'.
    EXPECT_TRUE(stringw(L"a") < stringw(L"\xE9"));
}

TEST(StringBasic, CaseRuleFoldsOnlyAsciiCapitals)
{
    EXPECT_TRUE(stringw(L"ABC").equalsIgnoreCase(stringw(L"abc")));
    // These two differ by 32, just as 'A' and 'a' do, but lie outside ASCII and must not match.
    EXPECT_FALSE(stringw(L"\xC4").equalsIgnoreCase(stringw(L"\xE4")));
    EXPECT_FALSE(stringc("ABC").equalsIgnoreCase(stringc("abcd")));
    // '[' comes right after 'Z' in ASCII, so a range check that is one too wide would alter it.
    stringw s(L"Hello \xC4 WORLD[]");
    s.make_lower();
    EXPECT_EQ(s, L"hello \xC4 world[]");
}
