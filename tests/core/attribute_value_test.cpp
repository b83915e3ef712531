// Scalar and text attribute values: conversions between representations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/CAttributeImpl.h"
#include "core/CNumbersAttribute.h"

using namespace kel;
using namespace kel::io;

namespace {

// Owns one reference of an attribute for the length of a test.
template <typename A>
struct Held {
    // Adopts the reference created by new; the destructor gives it back, also when an ASSERT
    // returns from the test early.
    explicit Held(A* a) : p(a) {}
    ~Held() { p->drop(); }
    A* operator->() const { return p; }
    A* p;
};

std::string narrow(const core::stringc& s)
{
    return std::string(s.c_str(), s.size());
}

std::wstring wide(const core::stringw& s)
{
    // Uses the stored size and not the terminator, so a wrong length shows up in the comparison.
    return std::wstring(s.c_str(), s.size());
}

} // namespace

TEST(AttributeValue, TypeNumbersAndNames)
{
    const core::dynarray<core::stringw> noList;
    struct Case {
        IAttribute* a;
        s32 type;
        const wchar_t* text;
    };
    Case cases[] = {
        {new CIntAttribute("i", 1), 0, L"int"},
        {new CFloatAttribute("f", 1.0f), 1, L"float"},
        {new CStringAttribute("s", "x"), 2, L"string"},
        {new CBoolAttribute("b", true), 3, L"bool"},
        {new CEnumAttribute("e", L"a", nullptr), 4, L"enum"},
        {new CStringWArrayAttribute("l", noList), 18, L"stringwarray"},
        {new CBinaryAttribute("d", "ab", 2), 21, L"binary"},
        {new CUserPointerAttribute("p", nullptr), 23, L"userPointer"},
    };
    // The table holds raw pointers and each turn releases its own. The checks are EXPECT because
    // an ASSERT would return and leave the remaining attributes undropped.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a->getType(), c.type);
        EXPECT_STREQ(c.a->getTypeString(), c.text);
        // The free function must agree with the attribute's own getTypeString(), since the same
        // number has to lead to the same name by either route.
        EXPECT_STREQ(getAttributeTypeName(c.type), c.text);
        EXPECT_EQ(c.a->getObject(), nullptr) << c.type;
        c.a->drop();
    }
    // 9 and 22 lie between numbers in use, the others at or beyond the ends; both kinds must give
    // a name and not fail.
    for (s32 unused : {9, 22, 24, 25, -1})
        EXPECT_STREQ(getAttributeTypeName(unused), L"unknown");
}

TEST(AttributeValue, BaseDefaultsForUnsupportedRepresentations)
{
    // An integer has no colour, position or matrix of its own, so these getters answer with the
    // defaults of the base class.
    Held<CIntAttribute> a(new CIntAttribute("n", 5));
    EXPECT_EQ(a->getColor().color, 0xFFFFFFFFu);
    const video::SColorf cf = a->getColorf();
    EXPECT_EQ(cf.r, 1.0f);
    EXPECT_EQ(cf.a, 1.0f);
    EXPECT_EQ(a->getPosition(), core::position2d<s32>(0, 0));
    const core::line2d<f32> line = a->getLine2d();
    EXPECT_EQ(line.end.x, 1.0f);
    EXPECT_EQ(line.end.y, 1.0f);
    const core::quaternion q = a->getQuaternion();
    EXPECT_EQ(q, core::quaternion(0.0f, 0.0f, 0.0f, 1.0f));
    const core::aabbox3d<f32> box = a->getBox3d();
    EXPECT_EQ(box.minEdge.x, -1.0f);
    EXPECT_EQ(box.maxEdge.z, 1.0f);
    const core::plane3d<f32> plane = a->getPlane();
    EXPECT_EQ(plane.normal.y, 1.0f);
    EXPECT_EQ(plane.d, 0.0f);
    // -0.0f compares equal to 0.0f, so the check above cannot tell them apart. The sign bit pins
    // the default to negative zero.
    EXPECT_TRUE(std::signbit(plane.d));
    const core::matrix4 m = a->getMatrix();
    // Indices 0, 5, 10 and 15 form the diagonal of a 4x4 matrix, so this expects the identity.
    for (u32 k = 0; k < 16; ++k)
        EXPECT_EQ(m[k], (k % 5 == 0) ? 1.0f : 0.0f) << k;
    EXPECT_EQ(a->getEnum(), nullptr);
    EXPECT_EQ(a->getUserPointer(), nullptr);
    // Filled with a marker first, because the base getBinary() must leave the caller's buffer as
    // it was, not zero it.
    u8 untouched[2] = {7, 7};
    a->getBinary(untouched, 2);
    EXPECT_EQ(untouched[0], 7);
    // Unsupported setters change nothing.
    a->setColor(video::SColor(0xFF00FF00u));
    a->setPosition(core::position2d<s32>(3, 4));
    EXPECT_EQ(a->getInt(), 5);
}

TEST(AttributeValue, BaseWideSetterNarrowsIntoTheTextSetter)
{
    Held<CIntAttribute> i(new CIntAttribute("i", 0));
    // The wide text ends up in the type's own setString(), so integers and booleans parse it by
    // their own rules without a wide parser each.
    i->setStringW(L"42");
    EXPECT_EQ(i->getInt(), 42);
    Held<CBoolAttribute> b(new CBoolAttribute("b", false));
    b->setStringW(L"true");
    EXPECT_TRUE(b->getBool());
    // U+0131 keeps its low byte 0x31, the digit 1.
    i->setStringW(L"\x0131");
    EXPECT_EQ(i->getInt(), 1);
}

TEST(AttributeValue, BoolText)
{
    Held<CBoolAttribute> b(new CBoolAttribute("b", true));
    EXPECT_EQ(narrow(b->getString()), "true");
    EXPECT_EQ(wide(b->getStringW()), L"true");
    EXPECT_EQ(b->getInt(), 1);
    EXPECT_EQ(b->getFloat(), 1.0f);
    struct Case {
        const char* text;
        bool expected;
    };
    // The match is exact: case and a trailing space both matter, and null counts as false. The
    // string attribute is more lenient about case.
    const Case cases[] = {{"true", true}, {"True", false}, {"TRUE", false}, {"true ", false},
                          {"tru", false}, {"", false},     {nullptr, false}};
    for (const Case& c : cases) {
        // Starts from the opposite value, so a setString() that did nothing would fail the check.
        b->setBool(!c.expected);
        b->setString(c.text);
        EXPECT_EQ(b->getBool(), c.expected) << (c.text ? c.text : "(null)");
    }
    // NaN is unequal to zero and therefore counts as true.
    b->setFloat(std::numeric_limits<f32>::quiet_NaN());
    EXPECT_TRUE(b->getBool());
    b->setInt(0);
    EXPECT_EQ(narrow(b->getString()), "false");
}

TEST(AttributeValue, StringBoolIgnoresAsciiCaseOnly)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // Unlike the boolean attribute, "True" and "TRUE" are accepted here, but the whole text still
    // has to match, so a space at either end makes it false.
    const Case cases[] = {{"true", true}, {"True", true}, {"TRUE", true}, {"true ", false}, {" true", false},
                          {"tru", false}, {"", false}};
    for (const Case& c : cases) {
        Held<CStringAttribute> n(new CStringAttribute("s", c.text));
        EXPECT_EQ(n->getBool(), c.expected) << c.text;
        const core::stringw w(c.text);
        // The wide constructor stores the text in the other representation, so both comparison
        // paths run on the same words.
        Held<CStringAttribute> wd(new CStringAttribute("s", w.c_str()));
        EXPECT_EQ(wd->getBool(), c.expected) << c.text;
    }
}

TEST(AttributeValue, StringSwitchesToWideForGood)
{
    Held<CStringAttribute> s(new CStringAttribute("s", "abc"));
    EXPECT_FALSE(s->IsWide);
    // The first wide text switches the attribute over, and number reads then parse the wide text.
    s->setStringW(L"12");
    EXPECT_TRUE(s->IsWide);
    EXPECT_EQ(s->getInt(), 12);
    EXPECT_EQ(narrow(s->getString()), "12");
    // A narrow setter does not switch back: "7" is widened into WideText, and Text stays empty so
    // that no second, differing value is kept.
    s->setString("7");
    EXPECT_TRUE(s->IsWide);
    EXPECT_EQ(wide(s->WideText), L"7");
    EXPECT_EQ(s->Text.size(), 0u);
    s->setInt(-30);
    EXPECT_EQ(wide(s->WideText), L"-30");
    // Null clears the text; the previous "-30" must not survive.
    s->setString(nullptr);
    EXPECT_EQ(s->getStringW().size(), 0u);
}

TEST(AttributeValue, StringNumbers)
{
    Held<CStringAttribute> s(new CStringAttribute("s", ""));
    s->setFloat(2.5f);
    EXPECT_EQ(narrow(s->Text), "2.500000");
    // Integer parsing of "2.500000" stops at the point, which gives 2 without any rounding.
    EXPECT_EQ(s->getInt(), 2);
    EXPECT_EQ(s->getFloat(), 2.5f);

    // atoi skips leading white space, the float reader does not.
    s->setString(" 5");
    EXPECT_EQ(s->getInt(), 5);
    EXPECT_EQ(s->getFloat(), 0.0f);
    Held<CIntAttribute> i(new CIntAttribute("i", 0));
    i->setString(" 5");
    EXPECT_EQ(i->getInt(), 5);
    // Starting at 1.0f shows that the failed parse stores 0 and does not leave the old value.
    Held<CFloatAttribute> f(new CFloatAttribute("f", 1.0f));
    f->setString(" 5");
    EXPECT_EQ(f->getFloat(), 0.0f);

    // Wide text widens each byte; non-Latin units keep their low byte.
    s->setString("\xE9");
    // The byte must be widened as unsigned. Where char is signed, a direct conversion would extend
    // the sign and give a unit such as 0xFFE9.
    EXPECT_EQ(wide(s->getStringW()), L"\x00E9");
}

TEST(AttributeValue, IntTextSaturates)
{
    struct Case {
        const char* text;
        s32 expected;
    };
    // Parsing skips leading white space, takes an optional sign and stops at the first non-digit,
    // so "  -17x" gives -17 and "abc" gives 0. Beyond the range it clamps: 2147483648 becomes
    // 2147483647 and does not wrap to a negative number.
    const Case cases[] = {{"42", 42},
                          {"  -17x", -17},
                          {"+8", 8},
                          {"abc", 0},
                          {"", 0},
                          {"2147483647", 2147483647},
                          {"2147483648", 2147483647},
                          {"99999999999999999999", 2147483647},
                          {"-2147483648", std::numeric_limits<s32>::min()},
                          {"-99999999999999999999", std::numeric_limits<s32>::min()},
                          {"\t\n 12", 12}};
    Held<CIntAttribute> i(new CIntAttribute("i", 3));
    for (const Case& c : cases) {
        i->setString(c.text);
        EXPECT_EQ(i->getInt(), c.expected) << c.text;
        // The string attribute parses on reading, the integer attribute on setting; both must
        // reach the same number.
        Held<CStringAttribute> s(new CStringAttribute("s", c.text));
        EXPECT_EQ(s->getInt(), c.expected) << c.text;
    }
    // The last case left 12 behind, so 0 here proves that null resets the value.
    i->setString(nullptr);
    EXPECT_EQ(i->getInt(), 0);
}

TEST(AttributeValue, FloatToIntTruncatesAndSaturates)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    struct Case {
        f32 in;
        s32 expected;
    };
    // Fractions are cut toward zero, so -2.7 gives -2 and not -3. Converting an out-of-range float
    // or NaN to an integer is undefined in C++, hence the fixed results for those. 2147483520 is
    // the largest float below 2^31 and must pass unclamped.
    const Case cases[] = {{-2.7f, -2},           {2.9f, 2},       {0.0f, 0},
                          {1e30f, 2147483647},   {-1e30f, std::numeric_limits<s32>::min()},
                          {inf, 2147483647},     {nan, 0},        {2147483520.0f, 2147483520}};
    for (const Case& c : cases) {
        Held<CIntAttribute> i(new CIntAttribute("i", 9));
        // Here the conversion happens while storing; the float attribute below keeps the float and
        // converts when read.
        i->setFloat(c.in);
        EXPECT_EQ(i->getInt(), c.expected) << c.in;
        Held<CFloatAttribute> f(new CFloatAttribute("f", c.in));
        EXPECT_EQ(f->getInt(), c.expected) << c.in;
    }
    Held<CFloatAttribute> f(new CFloatAttribute("f", -2.7f));
    EXPECT_EQ(wide(f->getStringW()), L"-2.700000");
    EXPECT_EQ(narrow(f->getString()), "-2.700000");
    // 1e10 is exactly representable as a float, so the digits are exact, and the text must not
    // switch to an exponent form.
    f->setFloat(1e10f);
    EXPECT_EQ(narrow(f->getString()), "10000000000.000000");
    f->setFloat(nan);
    EXPECT_TRUE(f->getBool());
    f->setInt(0);
    EXPECT_FALSE(f->getBool());
}

TEST(AttributeValue, IntText)
{
    Held<CIntAttribute> i(new CIntAttribute("i", 0));
    // The minimum has no positive counterpart in s32, so formatting that negates first would
    // overflow on it.
    const s32 values[] = {0, 7, -7, 2147483647, std::numeric_limits<s32>::min()};
    const char* texts[] = {"0", "7", "-7", "2147483647", "-2147483648"};
    for (int k = 0; k < 5; ++k) {
        i->setInt(values[k]);
        EXPECT_EQ(narrow(i->getString()), texts[k]);
        EXPECT_EQ(narrow(core::stringc(i->getStringW())), texts[k]);
    }
    i->setInt(-3);
    EXPECT_TRUE(i->getBool());
    EXPECT_EQ(i->getFloat(), -3.0f);
}

TEST(AttributeValue, BinaryHexText)
{
    const u8 bytes[] = {0x00, 0xAB, 0x7F};
    Held<CBinaryAttribute> b(new CBinaryAttribute("d", bytes, 3));
    // Bytes are stored as lower-case hex, two digits each, in the same Text member the string
    // getters show.
    EXPECT_EQ(narrow(b->Text), "00ab7f");
    EXPECT_EQ(narrow(b->getString()), "00ab7f");
    u8 out[4] = {9, 9, 9, 9};
    b->getBinary(out, 3);
    EXPECT_EQ(std::memcmp(out, bytes, 3), 0);
    EXPECT_EQ(out[3], 9); // beyond the maximum

    struct Case {
        const char* text;
        s32 max;
        u8 expected[4];
    };
    // Each pair of digits gives one byte, high half first. In "00AB7F" the A, B and F count as 0,
    // leaving 00, 00 and 70. "abc" gives AB, then C0 from the lone digit, and zeros up to the
    // maximum.
    const Case cases[] = {
        {"00AB7F", 3, {0x00, 0x00, 0x70, 9}}, // upper-case digits count as 0
        {"abc", 4, {0xAB, 0xC0, 0x00, 0x00}}, // odd final digit, rest zero-filled
        {"ffee", 1, {0xFF, 9, 9, 9}},
        {"", 2, {0, 0, 9, 9}},
        {"zz", 0, {9, 9, 9, 9}},  // nothing copied for a maximum of 0
        {"zz", -3, {9, 9, 9, 9}}, // nor for a negative one
    };
    for (const Case& c : cases) {
        Held<CStringAttribute> s(new CStringAttribute("s", c.text));
        // The marker 9 shows which bytes were written: those past the maximum must keep it, and
        // comparing all four bytes checks that too.
        u8 buffer[4] = {9, 9, 9, 9};
        s->getBinary(buffer, c.max);
        EXPECT_EQ(std::memcmp(buffer, c.expected, 4), 0) << c.text << " " << c.max;
    }

    // The attribute still holds "00ab7f", so the empty text shows that null data, whatever the
    // count, clears it. A negative count does the same.
    b->setBinary(nullptr, 5);
    EXPECT_EQ(b->Text.size(), 0u);
    b->setBinary(bytes, -1);
    EXPECT_EQ(b->Text.size(), 0u);
}

TEST(AttributeValue, BinaryInWideModeKeepsShowingTheWideText)
{
    Held<CStringAttribute> s(new CStringAttribute("s", L"wide"));
    const u8 bytes[] = {0x12};
    // Binary data goes into Text even in wide mode, while getStringW() keeps returning WideText,
    // so the two members differ from here on.
    s->setBinary(bytes, 1);
    EXPECT_EQ(wide(s->getStringW()), L"wide");
    EXPECT_EQ(narrow(s->Text), "12");
    s->setStringW(L"again");
    u8 out[2] = {5, 5};
    s->getBinary(out, 2);
    // Zeros mean that setStringW() emptied Text and that getBinary() reads Text alone: the old
    // "12" would give 0x12, and decoding "again" would start with 0xA0.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
}

TEST(AttributeValue, Enumeration)
{
    const wchar_t* literals[] = {L"left", L"center", L"right", nullptr};
    // The literal is found without regard to case, which gives index 1, yet getEnum() returns the
    // text as it was set.
    Held<CEnumAttribute> e(new CEnumAttribute("e", L"CENTER", literals));
    EXPECT_EQ(e->getInt(), 1);
    EXPECT_TRUE(e->getBool());
    EXPECT_STREQ(e->getEnum(), L"CENTER");

    // Text outside the list is kept but has index -1, and since that is not zero, getBool()
    // reports true.
    e->setString("middle");
    EXPECT_EQ(e->getInt(), -1);
    EXPECT_EQ(e->getFloat(), -1.0f);
    EXPECT_TRUE(e->getBool());

    // The first literal has index 0 and so reads as false, although it is a valid choice.
    e->setInt(0);
    EXPECT_STREQ(e->getEnum(), L"left");
    EXPECT_FALSE(e->getBool());
    // 3 is one past the last literal and -1 lies before the first; both clear the text and do not
    // index outside the list.
    e->setInt(3);
    EXPECT_STREQ(e->getEnum(), L"");
    e->setInt(-1);
    EXPECT_STREQ(e->getEnum(), L"");
    // The float is cut to an index, so 2.9 selects 2; NaN becomes 0 and selects the first literal.
    e->setFloat(2.9f);
    EXPECT_STREQ(e->getEnum(), L"right");
    EXPECT_EQ(narrow(e->getString()), "right");
    e->setFloat(std::numeric_limits<f32>::quiet_NaN());
    EXPECT_STREQ(e->getEnum(), L"left");

    // No literals: every value reads as -1.
    Held<CEnumAttribute> bare(new CEnumAttribute("b", "x", static_cast<const char* const*>(nullptr)));
    EXPECT_EQ(bare->getInt(), -1);
    EXPECT_EQ(bare->Literals.size(), 0u);
}

TEST(AttributeValue, SetEnumAgainKeepsLeadingOldLiterals)
{
    const char* first[] = {"a", "b", "c", nullptr};
    Held<CEnumAttribute> e(new CEnumAttribute("e", "b", first));
    ASSERT_EQ(e->Literals.size(), 3u);
    const wchar_t* second[] = {L"x", L"y", nullptr};
    // The new literals do not simply replace the list: "a" and "b" stay, "c" goes, and "x" and "y"
    // follow. So "y" has index 3, not its position 1 in the list passed in.
    e->setEnum(L"y", second);
    ASSERT_EQ(e->Literals.size(), 4u);
    const wchar_t* expected[] = {L"a", L"b", L"x", L"y"};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_STREQ(e->Literals[i].c_str(), expected[i]);
    EXPECT_EQ(e->getInt(), 3);
    // A null list changes only the value.
    e->setEnum(L"a", nullptr);
    EXPECT_EQ(e->Literals.size(), 4u);
    // With the list unchanged, "a" is still found at index 0.
    EXPECT_EQ(e->getInt(), 0);
}

TEST(AttributeValue, UserPointerTextNeverBecomesPointerBits)
{
    int target = 0;
    Held<CUserPointerAttribute> p(new CUserPointerAttribute("p", &target));
    EXPECT_EQ(p->getUserPointer(), &target);
    EXPECT_TRUE(p->getBool());
    EXPECT_EQ(p->getStringW().size(), 0u);
    EXPECT_EQ(p->getString().size(), 0u);
    // Both text setters must be ignored, or the text of a number could become an address that
    // later code follows.
    p->setString("0x1f");
    p->setStringW(L"0x1f");
    EXPECT_EQ(p->getUserPointer(), &target);
    // The pointer is made up and not dereferenced. Its value fits in a positive s32, so getInt()
    // can return it unchanged on 32-bit and 64-bit platforms.
    p->setUserPointer(reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x12345678u)));
    EXPECT_EQ(p->getInt(), 0x12345678);
    p->setUserPointer(nullptr);
    EXPECT_FALSE(p->getBool());
}

TEST(AttributeValue, StringListCopiesInAndOut)
{
    core::dynarray<core::stringw> list;
    list.pushBack(core::stringw(L"one"));
    list.pushBack(core::stringw(L"two"));
    Held<CStringWArrayAttribute> a(new CStringWArrayAttribute("l", list));
    // Changing the caller's list after construction must not reach the attribute, which holds its
    // own copy.
    list[0] = L"changed";
    core::dynarray<core::stringw> out = a->getStringWArray();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_STREQ(out[0].c_str(), L"one");
    EXPECT_EQ(a->getStringW().size(), 0u);
    a->setString("ignored");
    // Scalar setters have no effect on a list, and getInt() returns 0, neither the 4 just set nor
    // the number of entries.
    a->setInt(4);
    EXPECT_EQ(a->getStringWArray().size(), 2u);
    EXPECT_EQ(a->getInt(), 0);
    // An empty list is a valid value that replaces the old entries.
    a->setStringWArray(core::dynarray<core::stringw>());
    EXPECT_EQ(a->getStringWArray().size(), 0u);
}
