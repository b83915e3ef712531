// Attribute sets: lookup, typed creation, conversion, removal and defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/CAttributes.h"

using namespace kel;
using namespace kel::io;

namespace {

// A fresh set, dropped at the end of the test.
class AttributeSet : public ::testing::Test {
protected:
    // The test framework makes a new fixture for each test, so no test sees values left by
    // another. The set comes with one reference, which the destructor gives back.
    AttributeSet() : set(createAttributes()) {}
    ~AttributeSet() override { set->drop(); }
    IAttributes* set;
};

std::string narrow(const core::stringc& s)
{
    return std::string(s.c_str(), s.size());
}

// Makes a standard string, so that comparisons are by content and a failure prints both texts.
std::wstring wide(const core::stringw& s)
{
    return std::wstring(s.c_str(), s.size());
}

} // namespace

TEST_F(AttributeSet, EmptySet)
{
    EXPECT_EQ(set->getAttributeCount(), 0u);
    EXPECT_EQ(set->findAttribute("A"), -1);
    EXPECT_FALSE(set->existsAttribute("A"));
    EXPECT_EQ(set->getAttributeName(0), nullptr);
    // 25 is the answer for no value at all, and its text is a real string, not null, so callers
    // can compare it without a check. A name by position is null instead.
    EXPECT_EQ(set->getAttributeType("A"), 25);
    EXPECT_STREQ(set->getAttributeTypeString("A"), L"unknown");
    EXPECT_EQ(set->getAttributeTypeAt(0), 25);
    EXPECT_STREQ(set->getAttributeTypeStringAt(0), L"unknown");
}

TEST_F(AttributeSet, DuplicateNamesFirstMatchWins)
{
    set->addInt("A", 1);
    set->addInt("A", 2);
    EXPECT_EQ(set->getAttributeCount(), 2u);
    EXPECT_EQ(set->getInt("A"), 1);
    EXPECT_EQ(set->getIntAt(1), 2);
    // Setting by name changes the first holder only. The second value called "A" can be reached by
    // position alone.
    set->setInt("A", 5);
    EXPECT_EQ(set->getIntAt(0), 5);
    EXPECT_EQ(set->getIntAt(1), 2);
    EXPECT_EQ(set->findAttribute("A"), 0);
}

TEST_F(AttributeSet, SetOnMissingNameAppendsOnceThenChangesInPlace)
{
    set->addFloat("F", 1.0f);
    // A missing name is appended at the end, and the setter used decides the type: 0 is int. The
    // second call finds the name and changes the value where it stands.
    set->setInt("N", 3);
    ASSERT_EQ(set->getAttributeCount(), 2u);
    EXPECT_EQ(set->getAttributeTypeAt(1), 0);
    set->setInt("N", 4);
    EXPECT_EQ(set->getAttributeCount(), 2u);
    EXPECT_EQ(set->getIntAt(1), 4);
}

TEST_F(AttributeSet, SetOnExistingConvertsAndKeepsTheType)
{
    set->addStringW("S", L"12");
    EXPECT_EQ(set->getInt("S"), 12);
    // The stored value keeps its class and converts what it is given, so the number 7 becomes the
    // text "7" and the type stays 2.
    set->setInt("S", 7);
    EXPECT_EQ(set->getAttributeType("S"), 2);
    EXPECT_STREQ(set->getAttributeTypeString("S"), L"string");
    EXPECT_EQ(wide(set->getStringW("S")), L"7");

    set->addFloat("F", 0.0f);
    set->setStringW("F", L"2.5");
    EXPECT_EQ(set->getAttributeType("F"), 1);
    EXPECT_EQ(set->getFloat("F"), 2.5f);

    set->addBool("B", false);
    // Any conversion follows the target: a bool attribute keeps only whether the number was
    // nonzero, here 9.
    set->setInt("B", 9);
    EXPECT_TRUE(set->getBool("B"));
    EXPECT_EQ(set->getAttributeType("B"), 3);

    // A colour set from text converts through the attribute's own text form.
    set->addColor("C", video::SColor(0u));
    set->setStringW("C", L"ff00ff00");
    EXPECT_EQ(set->getColor("C").color, 0xFF00FF00u);
    // Four adds made four values, so none of the setters above appended a second one.
    EXPECT_EQ(set->getAttributeCount(), 4u);
}

TEST_F(AttributeSet, NullTextRemovesByNameOnly)
{
    set->addInt("A", 1);
    set->addInt("X", 2);
    set->addInt("B", 3);
    // Null text given by name removes the first value of that name, and the values behind it move
    // down: "B" goes from position 2 to 1. A name that is not there is neither added nor an error.
    set->setString("X", nullptr);
    ASSERT_EQ(set->getAttributeCount(), 2u);
    EXPECT_STREQ(set->getAttributeName(1), "B");
    set->setString("Y", nullptr);
    EXPECT_EQ(set->getAttributeCount(), 2u);
    set->setStringW("A", nullptr);
    ASSERT_EQ(set->getAttributeCount(), 1u);
    EXPECT_STREQ(set->getAttributeName(0), "B");
    set->setStringW("Y", nullptr);
    EXPECT_EQ(set->getAttributeCount(), 1u);

    set->addString("S", "text");
    // By position null text does not remove. It only empties the value, so positions held by a
    // caller stay right.
    set->setStringAt(1, nullptr);
    set->setStringWAt(1, nullptr);
    EXPECT_EQ(set->getAttributeCount(), 2u);
    EXPECT_EQ(narrow(set->getString("S")), "");
}

TEST_F(AttributeSet, NamesAreCaseSensitiveAndNullMatchesNothing)
{
    set->addPosition("Position", core::position2d<s32>(1, 2));
    EXPECT_FALSE(set->existsAttribute("position"));
    EXPECT_TRUE(set->existsAttribute("Position"));

    EXPECT_FALSE(set->existsAttribute(nullptr));
    EXPECT_EQ(set->getInt(nullptr), 0);
    // A null name is stored as an empty one, so the value is found under "" afterwards. A lookup
    // with null still matches nothing, not even this value, as the last check shows.
    set->setInt(nullptr, 5);
    ASSERT_EQ(set->getAttributeCount(), 2u);
    EXPECT_STREQ(set->getAttributeName(1), "");
    EXPECT_EQ(set->getInt(""), 5);
    EXPECT_FALSE(set->existsAttribute(nullptr));
}

TEST_F(AttributeSet, MissingAndOutOfRangeDefaults)
{
    set->addInt("present", 1);
    const s32 count = static_cast<s32>(set->getAttributeCount());
    // With one value stored these are -1, 1 and 6: before the start, just past the end, and well
    // past it.
    const s32 positions[] = {-1, count, count + 5};
    const char* missing = "missing";

    EXPECT_EQ(set->getInt(missing), 0);
    EXPECT_EQ(set->getFloat(missing), 0.0f);
    EXPECT_EQ(set->getString(missing).size(), 0u);
    EXPECT_EQ(set->getStringW(missing).size(), 0u);
    EXPECT_EQ(set->getStringWArray(missing).size(), 0u);
    EXPECT_FALSE(set->getBool(missing));
    EXPECT_EQ(set->getEnum(missing), nullptr);
    // Lists of enumeration names end with a null pointer and carry no count, so the terminator is
    // required.
    const wchar_t* wl[] = {L"a", nullptr};
    const char* nl[] = {"a", nullptr};
    EXPECT_EQ(set->getEnumIndex(missing, wl), -1);
    EXPECT_EQ(set->getEnumIndex(missing, nl), -1);
    // The two colour getters differ for a missing name: the packed colour is 0, alpha included,
    // while the float colour is black with alpha 1.
    EXPECT_EQ(set->getColor(missing).color, 0u);
    const video::SColorf cf = set->getColorf(missing);
    EXPECT_EQ(cf.r, 0.0f);
    EXPECT_EQ(cf.a, 1.0f);
    EXPECT_EQ(set->getVector3d(missing).x, 0.0f);
    EXPECT_EQ(set->getPosition(missing), core::position2d<s32>(0, 0));
    EXPECT_EQ(set->getRect(missing), core::rect<s32>(0, 0, 0, 0));
    EXPECT_TRUE(set->getMatrix(missing).isIdentity());
    // This default is not the identity rotation, which has W = 1 and the rest 0, although the
    // matrix default one line up is the identity.
    EXPECT_EQ(set->getQuaternion(missing), core::quaternion(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(set->getBox3d(missing).minEdge.x, 0.0f);
    EXPECT_EQ(set->getBox3d(missing).maxEdge.x, 0.0f);
    EXPECT_EQ(set->getPlane(missing).normal.y, 1.0f);
    EXPECT_EQ(set->getPlane(missing).d, 0.0f);
    EXPECT_EQ(set->getTriangle(missing).pointB.x, 0.0f);
    EXPECT_EQ(set->getLine2d(missing).end.x, 0.0f);
    EXPECT_EQ(set->getLine3d(missing).end.x, 0.0f);
    EXPECT_EQ(set->getObject(missing), nullptr);
    EXPECT_EQ(set->getUserPointer(missing), nullptr);
    // The buffer is filled beforehand, because a missing value must leave it as it was. For a
    // value that exists, a longer buffer is filled up with zeros.
    u8 untouched[2] = {7, 7};
    set->getBinary(missing, untouched, 2);
    EXPECT_EQ(untouched[0], 7);

    // Each getter by position has to give the same default as its counterpart by name does for a
    // missing one.
    for (s32 p : positions) {
        EXPECT_EQ(set->getAttributeName(p), nullptr) << p;
        EXPECT_EQ(set->getIntAt(p), 0);
        EXPECT_EQ(set->getFloatAt(p), 0.0f);
        EXPECT_EQ(set->getStringAt(p).size(), 0u);
        EXPECT_EQ(set->getStringWAt(p).size(), 0u);
        EXPECT_EQ(set->getStringWArrayAt(p).size(), 0u);
        EXPECT_FALSE(set->getBoolAt(p));
        EXPECT_EQ(set->getEnumAt(p), nullptr);
        EXPECT_EQ(set->getEnumIndexAt(p, nl), -1);
        EXPECT_EQ(set->getColorAt(p).color, 0u);
        EXPECT_EQ(set->getColorfAt(p).a, 1.0f);
        EXPECT_EQ(set->getVector3dAt(p).z, 0.0f);
        EXPECT_EQ(set->getPositionAt(p), core::position2d<s32>(0, 0));
        EXPECT_EQ(set->getRectAt(p), core::rect<s32>(0, 0, 0, 0));
        EXPECT_TRUE(set->getMatrixAt(p).isIdentity());
        EXPECT_EQ(set->getQuaternionAt(p), core::quaternion(0.0f, 1.0f, 0.0f, 0.0f));
        EXPECT_EQ(set->getBox3dAt(p).maxEdge.y, 0.0f);
        EXPECT_EQ(set->getPlaneAt(p).normal.y, 1.0f);
        EXPECT_EQ(set->getTriangleAt(p).pointC.z, 0.0f);
        EXPECT_EQ(set->getLine2dAt(p).end.y, 0.0f);
        EXPECT_EQ(set->getLine3dAt(p).end.z, 0.0f);
        EXPECT_EQ(set->getObjectAt(p), nullptr);
        EXPECT_EQ(set->getUserPointerAt(p), nullptr);
        u8 buffer[1] = {7};
        set->getBinaryAt(p, buffer, 1);
        EXPECT_EQ(buffer[0], 7);
        // The array already holds an entry, which shows that it is not cleared when there is no
        // value to read the names from.
        core::dynarray<core::stringw> literals;
        literals.pushBack(core::stringw(L"kept"));
        set->getEnumLiteralsAt(p, literals);
        EXPECT_EQ(literals.size(), 1u);

        // Setters by position never append and never touch other positions.
        set->setIntAt(p, 9);
        set->setFloatAt(p, 9.0f);
        set->setStringAt(p, "9");
        set->setStringWAt(p, L"9");
        set->setBinaryAt(p, "9", 1);
        set->setStringWArrayAt(p, literals);
        set->setBoolAt(p, true);
        set->setEnumAt(p, L"a", wl);
        set->setColorAt(p, video::SColor(9u));
        set->setColorfAt(p, video::SColorf());
        set->setVector3dAt(p, core::vector3d<f32>(9, 9, 9));
        set->setPositionAt(p, core::position2d<s32>(9, 9));
        set->setRectAt(p, core::rect<s32>(9, 9, 9, 9));
        set->setMatrixAt(p, core::matrix4());
        set->setQuaternionAt(p, core::quaternion());
        set->setBox3dAt(p, core::aabbox3d<f32>());
        set->setPlaneAt(p, core::plane3d<f32>());
        set->setTriangleAt(p, core::triangle3d<f32>());
        set->setLine2dAt(p, core::line2d<f32>());
        set->setLine3dAt(p, core::line3d<f32>());
        set->setObjectAt(p, nullptr);
        set->setUserPointerAt(p, this);
    }
    // One value before and one after: more than sixty setter calls went to positions that do not
    // exist, and none of them appended or reached the stored value.
    EXPECT_EQ(set->getAttributeCount(), 1u);
    EXPECT_EQ(set->getInt("present"), 1);
}

TEST_F(AttributeSet, EveryGroupCreatesItsClass)
{
    const core::dynarray<core::stringw> list;
    const wchar_t* wl[] = {L"a", L"b", nullptr};
    // No name exists yet, so each setter has to create a value of its own kind. The order of the
    // calls is the order of the positions checked below.
    set->setInt("int", 1);
    set->setFloat("float", 1.0f);
    set->setString("string", "s");
    set->setStringW("stringw", L"s");
    set->setBinary("binary", "ab", 2);
    set->setStringWArray("list", list);
    set->setBool("bool", true);
    set->setEnum("enum", L"a", wl);
    set->setColor("color", video::SColor(0xFF000000u));
    set->setColorf("colorf", video::SColorf());
    set->setVector3d("vector3d", core::vector3d<f32>());
    set->setPosition("position", core::position2d<s32>());
    set->setRect("rect", core::rect<s32>());
    set->setMatrix("matrix", core::matrix4());
    set->setQuaternion("quaternion", core::quaternion());
    set->setBox3d("box3d", core::aabbox3d<f32>());
    set->setPlane("plane", core::plane3d<f32>());
    set->setTriangle("triangle", core::triangle3d<f32>());
    set->setLine2d("line2d", core::line2d<f32>());
    set->setLine3d("line3d", core::line3d<f32>());
    // A null object creates nothing, neither through the setter nor through the add. That is why
    // the table below has no row for it and the counts still agree.
    set->setObject("object", nullptr);
    set->addObject("object", nullptr);
    set->setUserPointer("userPointer", this);

    struct Case {
        const char* name;
        s32 type;
        const wchar_t* text;
    };
    // Both string setters make the same kind, type 2. The rows must follow the order of the calls
    // above, since the loop uses the row number as the position.
    const Case cases[] = {
        {"int", 0, L"int"},          {"float", 1, L"float"},       {"string", 2, L"string"},
        {"stringw", 2, L"string"},   {"binary", 21, L"binary"},    {"list", 18, L"stringwarray"},
        {"bool", 3, L"bool"},        {"enum", 4, L"enum"},         {"color", 5, L"color"},
        {"colorf", 6, L"colorf"},    {"vector3d", 7, L"vector3d"}, {"position", 8, L"position"},
        {"rect", 10, L"rect"},       {"matrix", 11, L"matrix"},    {"quaternion", 12, L"quaternion"},
        {"box3d", 13, L"box3d"},     {"plane", 14, L"plane"},      {"triangle", 15, L"triangle"},
        {"line2d", 16, L"line2d"},   {"line3d", 17, L"line3d"},    {"userPointer", 23, L"userPointer"},
    };
    // Stops the test on a wrong count, as the loop reads names by position and a shifted list
    // would fail in every row.
    ASSERT_EQ(set->getAttributeCount(), sizeof(cases) / sizeof(cases[0]));
    for (u32 i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        EXPECT_STREQ(set->getAttributeName(static_cast<s32>(i)), cases[i].name);
        EXPECT_EQ(set->getAttributeType(cases[i].name), cases[i].type);
        EXPECT_STREQ(set->getAttributeTypeStringAt(static_cast<s32>(i)), cases[i].text);
    }
    EXPECT_EQ(set->getUserPointer("userPointer"), this);
    EXPECT_EQ(set->getColor("color").color, 0xFF000000u);
}

TEST_F(AttributeSet, UnsettableKindsAppendButNeverChange)
{
    set->addInt("I", 4);
    // The name belongs to an int, so the setter neither appends a box nor converts: the value
    // stays 4. The same goes for the three calls after it.
    set->setBox3d("I", core::aabbox3d<f32>(1, 1, 1, 2, 2, 2));
    set->setTriangle("I", core::triangle3d<f32>());
    set->setLine3d("I", core::line3d<f32>());
    set->setObject("I", nullptr);
    EXPECT_EQ(set->getInt("I"), 4);
    set->addLine3d("L", core::line3d<f32>(1, 2, 3, 4, 5, 6));
    // Even with the right kind the 3D line stays as it was added. To change one, remove it or set
    // it through text.
    set->setLine3d("L", core::line3d<f32>(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(set->getLine3d("L").end.z, 6.0f);
    EXPECT_EQ(set->getAttributeCount(), 2u);
}

TEST_F(AttributeSet, Enumerations)
{
    const wchar_t* lower[] = {L"a", L"b", L"c", nullptr};
    const wchar_t* upper[] = {L"A", L"B", L"C", nullptr};
    const char* lowerNarrow[] = {"a", "b", "c", nullptr};
    // The index picks the name to store: 1 gives "b". What is kept as the value is the text, and
    // indices are worked out from it.
    set->addEnum("M", 1, lower);
    EXPECT_STREQ(set->getEnum("M"), L"b");
    EXPECT_EQ(set->getEnumIndex("M", lower), 1);
    EXPECT_EQ(set->getEnumIndex("M", lowerNarrow), 1);
    // The lookup in a caller's list respects case, so "b" is not found among "A", "B", "C".
    EXPECT_EQ(set->getEnumIndex("M", upper), -1);
    // The cast chooses between the wide and the narrow overload, which a plain nullptr would leave
    // ambiguous.
    EXPECT_EQ(set->getEnumIndex("M", static_cast<const wchar_t* const*>(nullptr)), -1);
    EXPECT_EQ(set->getEnumIndexAt(0, lowerNarrow), 1);
    // The text is stored as given. Against the caller's lower-case list it has no index any more,
    // while the attribute's own list still yields one.
    set->setStringW("M", L"B");
    EXPECT_EQ(set->getEnumIndex("M", lower), -1);
    EXPECT_EQ(set->getInt("M"), 1); // the attribute's own lookup ignores ASCII case

    set->addEnum("N", 2, lowerNarrow);
    EXPECT_STREQ(set->getEnumAt(1), L"c");
    // A value that is not in the list is stored all the same; it is not checked or replaced.
    set->addEnum("O", "x", lower);
    set->addEnum("P", L"y", lower);
    set->addEnum("Q", "z", lowerNarrow);
    // The list has three names, so index 7 picks none and the value becomes empty text. It is not
    // null, which stands for "no enumeration here".
    set->addEnum("R", 7, lower);
    EXPECT_STREQ(set->getEnum("O"), L"x");
    EXPECT_STREQ(set->getEnum("P"), L"y");
    EXPECT_STREQ(set->getEnum("Q"), L"z");
    EXPECT_STREQ(set->getEnum("R"), L"");

    core::dynarray<core::stringw> literals;
    set->getEnumLiterals("N", literals);
    ASSERT_EQ(literals.size(), 3u);
    EXPECT_STREQ(literals[2].c_str(), L"c");
    // The array is replaced, not extended: reading a second list of three names leaves three
    // entries, not six.
    set->getEnumLiteralsAt(0, literals);
    EXPECT_EQ(literals.size(), 3u);

    // A value of another kind answers like a missing one: index -1, null text, and the caller's
    // array untouched.
    set->addInt("I", 1);
    EXPECT_EQ(set->getEnumIndex("I", lower), -1);
    EXPECT_EQ(set->getEnum("I"), nullptr);
    core::dynarray<core::stringw> kept;
    kept.pushBack(core::stringw(L"kept"));
    set->getEnumLiterals("I", kept);
    set->getEnumLiterals("missing", kept);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_STREQ(kept[0].c_str(), L"kept");

    // setEnum creates when missing, else replaces through the attribute.
    set->setEnum("S", L"c", lower);
    EXPECT_EQ(set->getEnumIndex("S", lower), 2);
    // A null list changes the value and keeps the names the attribute already has, which is why
    // index 2 below still finds "c".
    set->setEnumAt(0, L"a", nullptr);
    EXPECT_EQ(set->getEnumIndex("M", lower), 0);
    // The property window writes a choice back by position.
    set->setIntAt(0, 2);
    EXPECT_STREQ(set->getEnumAt(0), L"c");
}

TEST_F(AttributeSet, StringIntoCopiesWithinTheBuffer)
{
    set->addString("S", "hello");
    set->addStringW("W", L"wide");
    // Filled without a terminator, so the string comparison can only succeed if the call wrote
    // one. Four characters hold "hel" and the closing zero.
    char small[4] = {'x', 'x', 'x', 'x'};
    set->getStringInto("S", small, sizeof(small));
    EXPECT_STREQ(small, "hel");
    char big[16];
    set->getStringInto("S", big, sizeof(big));
    EXPECT_STREQ(big, "hello");
    // A missing name gives an empty, terminated text. The buffer still held "hello", so leaving it
    // alone would show.
    set->getStringInto("missing", big, sizeof(big));
    EXPECT_STREQ(big, "");
    char untouched = 'u';
    // A size of 0 leaves no room even for the terminator, so nothing may be written.
    set->getStringInto("S", &untouched, 0);
    EXPECT_EQ(untouched, 'u');
    // A null buffer is accepted whatever size comes with it; the call just has to return.
    set->getStringInto("S", nullptr, 5);

    wchar_t w[3];
    // The size counts characters and not bytes: 3 leaves room for "wi" and the closing zero.
    // Passing sizeof here would overrun the array.
    set->getStringWInto("W", w, 3);
    EXPECT_STREQ(w, L"wi");
    wchar_t wbig[8];
    // Either string getter works on text added in the other width.
    set->getStringWInto("S", wbig, 8);
    EXPECT_STREQ(wbig, L"hello");
    set->getStringWInto("missing", wbig, 8);
    EXPECT_STREQ(wbig, L"");
}

TEST_F(AttributeSet, BinaryRoundTrip)
{
    // The zero byte comes first, so any step that treated the data as terminated text would lose
    // all of it.
    const u8 bytes[] = {0x00, 0xAB, 0x7F, 0xFF};
    set->addBinary("D", bytes, 4);
    EXPECT_EQ(narrow(set->getString("D")), "00ab7fff");
    // Six bytes are asked for and four are stored. The ones put in beforehand show that the rest
    // is set to zero.
    u8 out[6] = {1, 1, 1, 1, 1, 1};
    set->getBinary("D", out, 6);
    EXPECT_EQ(std::memcmp(out, bytes, 4), 0);
    EXPECT_EQ(out[4], 0);
    // A file reads binary back as a string attribute holding the hex text.
    set->addString("H", "00ab7fff");
    u8 fromString[4] = {};
    set->getBinary("H", fromString, 4);
    EXPECT_EQ(std::memcmp(fromString, bytes, 4), 0);
    // The new data replaces the old together with its length: one byte gives the text "00", with
    // nothing left of the other three.
    set->setBinary("D", bytes, 1);
    EXPECT_EQ(narrow(set->getStringAt(0)), "00");
    // Null data creates an empty binary value and ignores the length given. This differs from null
    // text, which never creates a value.
    set->setBinary("E", nullptr, 3);
    EXPECT_EQ(set->getAttributeType("E"), 21);
    EXPECT_EQ(set->getString("E").size(), 0u);
}

TEST_F(AttributeSet, ColourDefaultsDiffer)
{
    // The set gives this answer itself when the name is missing. The other default below comes
    // from the attribute, which exists but has no colour to offer.
    EXPECT_EQ(set->getColor("missing").color, 0u);
    set->addInt("I", 0);
    // An attribute that cannot give a colour answers the value's own default.
    EXPECT_EQ(set->getColor("I").color, 0xFFFFFFFFu);
    set->addColor("C", video::SColor(255, 255, 0, 0));
    EXPECT_EQ(set->getIntAt(1), -65536);
    EXPECT_EQ(wide(set->getStringWAt(1)), L"ffff0000");
    // The float colour takes red first and alpha last, so this is opaque blue, and reading it
    // packed gives 0xFF0000FF.
    set->setColorfAt(1, video::SColorf(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(set->getColor("C").color, 0xFF0000FFu);
}

TEST_F(AttributeSet, ClearAndReuse)
{
    for (int i = 0; i < 20; ++i)
        set->addInt(std::to_string(i).c_str(), i);
    // Looks a name up before the clear, so that anything the set remembers from a lookup would
    // give a wrong hit afterwards.
    EXPECT_EQ(set->getInt("13"), 13);
    set->clear();
    EXPECT_EQ(set->getAttributeCount(), 0u);
    EXPECT_FALSE(set->existsAttribute("13"));
    // The name had position 13 before and has position 0 now. An answer based on the old position
    // would miss it.
    set->addInt("13", 1);
    EXPECT_EQ(set->getInt("13"), 1);
}

// The name index must answer exactly what a front-to-back scan answers,
// through appends, duplicates, removals and clears (also those keeping the
// values), and keyed lookups with it.
TEST_F(AttributeSet, LookupMatchesAFrontToBackScan)
{
    // The seed is fixed and the sequence of this generator is set by the C++ standard, so a
    // reported step number leads to the same state on each run.
    std::mt19937 random(12345);
    // Holds only the names, in the order of their positions. This is all that is needed to say
    // what a lookup must answer.
    std::vector<std::string> model;
    auto scan = [&model](const std::string& name) -> s32 {
        for (size_t i = 0; i < model.size(); ++i)
            if (model[i] == name)
                return static_cast<s32>(i);
        return -1;
    };
    for (int step = 0; step < 20000; ++step) {
        // With just 60 names and many adds, names are often held several times, which is where an
        // index can pick the wrong position.
        const std::string name = "k" + std::to_string(random() % 60);
        const unsigned op = random() % 100;
        // Out of 100 operations about 35 are adds, 20 are sets by name, 15 are removals, 2 are
        // clears of either kind and 28 are lookups. A clear comes about every fifty steps, so the
        // set has time to grow in between.
        if (op < 35) {
            set->addInt(name.c_str(), step);
            model.push_back(name);
        } else if (op < 55) {
            set->setInt(name.c_str(), step);
            // A set by name appends only if no one holds the name, and the model has to follow the
            // same rule.
            if (scan(name) < 0)
                model.push_back(name);
        } else if (op < 70) {
            const s32 i = scan(name);
            // Removal takes the first holder and moves all later positions down by one. With a
            // missing name nothing happens, in the set or in the model.
            set->setStringW(name.c_str(), nullptr);
            if (i >= 0)
                model.erase(model.begin() + i);
        } else if (op < 71) {
            set->clear();
            model.clear();
        } else if (op < 72) {
            // The cast relies on createAttributes making a CAttributes. The names are gone for
            // lookups just as after a plain clear, so the model is emptied too.
            static_cast<CAttributes*>(set)->clearKeepingValues();
            model.clear();
        } else {
            ASSERT_EQ(set->findAttribute(name.c_str()), scan(name)) << "step " << step;
            ASSERT_EQ(set->existsAttribute(name.c_str()), scan(name) >= 0);
            // Compares addresses, so the key must lead to the very same object as the name, not
            // just to one with an equal value.
            ASSERT_EQ(set->findValue(AttributeKey(name.c_str())), set->findValue(name.c_str())) << "step " << step;
        }
        ASSERT_EQ(set->getAttributeCount(), model.size());
        // Readers ask in stored order, each name twice: the way a remembered
        // position is tried first, which must never pass over an earlier
        // holder of the same name.
        if (step % 500 == 0) {
            for (const std::string& stored : model)
                for (int twice = 0; twice < 2; ++twice)
                    ASSERT_EQ(set->findAttribute(stored.c_str()), scan(stored)) << "step " << step;
        }
    }
    // A last check that the order of the names survived too, not just the answers to the lookups.
    for (size_t i = 0; i < model.size(); ++i)
        ASSERT_STREQ(set->getAttributeName(static_cast<s32>(i)), model[i].c_str());
}

TEST(AttributeSetLifetime, DestroyingTheSetDropsItsValues)
{
    IAttributes* set = createAttributes();
    // A new set belongs to its maker with a count of 1. The grab raises it to 2, so two drops are
    // needed, and drop returns true only for the one that deletes.
    EXPECT_EQ(set->getReferenceCount(), 1);
    set->grab();
    set->addStringW("a", L"x");
    // An enumeration may be made without a list of names. The cast selects the narrow overload.
    set->addEnum("e", 0, static_cast<const char* const*>(nullptr));
    EXPECT_FALSE(set->drop());
    // The last drop deletes the set and its values (checked by the leak sanitizer).
    EXPECT_TRUE(set->drop());
}

namespace {

// Every representation of the value at a position, as one text.
std::string describeAt(IAttributes* set, s32 i)
{
    std::string out = set->getAttributeName(i);
    out += " type " + std::to_string(set->getAttributeTypeAt(i));
    out += " wide '" + narrow(core::stringc(set->getStringWAt(i))) + "'";
    out += " narrow '" + narrow(set->getStringAt(i)) + "'";
    out += " int " + std::to_string(set->getIntAt(i)) + " float " + std::to_string(set->getFloatAt(i));
    out += " bool " + std::to_string(set->getBoolAt(i));
    const video::SColorf c = set->getColorfAt(i);
    out += " colour " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
    const core::rect<s32> r = set->getRectAt(i);
    out += " rect " + std::to_string(r.upperLeftCorner.x) + "," + std::to_string(r.lowerRightCorner.y);
    out += " vector " + std::to_string(set->getVector3dAt(i).z);
    // Includes the position a lookup by name gives. Two sets with equal values thus still differ
    // if one of them finds a name elsewhere.
    out += " found at " + std::to_string(set->findAttribute(set->getAttributeName(i)));
    return out;
}

// One value of each kind the kept values are filled again for, plus a
// narrow string and an enum, which are always made new; round gives the values.
// swapKind puts an int where a text was and a wide text where a narrow one was.
void addRound(IAttributes* set, int round, const char* renamed = nullptr, bool swapKind = false)
{
    const s32 k = round * 10;
    set->addInt("Int", k + 1);
    set->addFloat("Float", k + 0.5f);
    set->addBool("Bool", round % 2 == 0);
    if (swapKind)
        set->addInt("Text", k);
    else
        set->addStringW("Text", round == 1 ? L"a longer text of the first round" : L"t");
    set->addColor(renamed ? renamed : "Color", video::SColor(0xFF102030u + static_cast<u32>(k)));
    set->addColorf("Colorf", video::SColorf(0.25f, 0.5f, static_cast<f32>(round), 1.0f));
    set->addVector3d("Vector", core::vector3d<f32>(1, 2, static_cast<f32>(k)));
    set->addPosition("Position", core::position2d<s32>(k, -k));
    set->addRect("Rect", core::rect<s32>(k, 1, 2, k + 3));
    if (swapKind)
        set->addStringW("Narrow", L"w");
    else
        set->addString("Narrow", "n");
    // The value has no list of names behind it, so it is text alone; the cast again selects the
    // narrow overload.
    set->addEnum("Enum", "Right", static_cast<const char* const*>(nullptr));
}

} // namespace

// A set emptied with its values kept reads, value by value, as a new set given
// the same adds: after the old values were changed through other kinds' setters,
// where a kind or a name changed at a position, and with fewer values.
TEST(AttributeSetKeptValues, ReadAsANewSetGivenTheSameAdds)
{
    // Made directly and not through createAttributes, since clearKeepingValues is called on the
    // class itself. It starts with one reference, dropped at the end.
    CAttributes* kept = new CAttributes();
    addRound(kept, 1);
    // Writes to each value through both text setters, so the kept objects hold converted contents
    // when they are first reused. Neither call moves a position.
    for (s32 i = 0; i < static_cast<s32>(kept->getAttributeCount()); ++i) {
        kept->setStringAt(i, "7");
        kept->setStringWAt(i, L"8");
    }
    // The cases build on each other, as the same set goes through all of them. "back to all"
    // matters because the fill before it used one value only. The rounds differ, so a value left
    // from an earlier fill cannot pass for a new one.
    struct Case {
        const char* what;
        int round;
        const char* renamed;
        bool swapKind;
        bool fewer;
    } cases[] = {
        {"same names and kinds", 2, nullptr, false, false},
        {"a name changed", 3, "Colour", false, false},
        {"kinds changed", 4, nullptr, true, false},
        {"fewer values", 5, nullptr, false, true},
        {"back to all", 6, nullptr, false, false},
    };
    for (const Case& c : cases) {
        // From here on the set has to look empty to its callers, even though it still holds the
        // old value objects.
        kept->clearKeepingValues();
        EXPECT_EQ(kept->getAttributeCount(), 0u) << c.what;
        EXPECT_FALSE(kept->existsAttribute("Int")) << c.what;
        // The measure for each case is a set that never kept anything and gets exactly the same
        // calls.
        IAttributes* fresh = createAttributes();
        if (c.fewer) {
            // 51 is what round 5 would give for "Int". The other values stay kept but must not be
            // counted or found.
            kept->addInt("Int", 51);
            fresh->addInt("Int", 51);
        } else {
            addRound(kept, c.round, c.renamed, c.swapKind);
            addRound(fresh, c.round, c.renamed, c.swapKind);
        }
        // Stops here if the counts differ, because the loop reads both sets up to the count of one
        // of them.
        ASSERT_EQ(kept->getAttributeCount(), fresh->getAttributeCount()) << c.what;
        for (s32 i = 0; i < static_cast<s32>(fresh->getAttributeCount()); ++i)
            EXPECT_EQ(describeAt(kept, i), describeAt(fresh, i)) << c.what;
        fresh->drop();
    }
    // The values still kept go with the set (checked by the leak sanitizer).
    kept->clearKeepingValues();
    kept->drop();
}

namespace {

// Names for the refill cases: "Dup" is held twice, so the set must answer its first position.
const char* const kRefillNames[] = {"A", "Bb", "Ccc", "Dup", "Eeeee", "F", "Dup", "Gg", "Hhh", "Ii"};

// renamedThird replaces the third name; renameFirstDup names the first "Dup" "Dxp".
void addNames(IAttributes* set, int count, s32 base, const char* renamedThird = nullptr, bool renameFirstDup = false)
{
    for (int i = 0; i < count; ++i) {
        const char* name = kRefillNames[i];
        if (i == 2 && renamedThird)
            name = renamedThird;
        else if (i == 3 && renameFirstDup)
            name = "Dxp";
        set->addInt(name, base + i);
    }
}

} // namespace

// A set filled again after clearKeepingValues takes back its name index when
// every value came back under its own name at its own position, and keyed
// lookups try first where the lookup of the same rank found its name in the
// fill before; whatever else happened must leave lookups answering exactly
// what a new set answers (the first of a name held twice among them).
TEST(AttributeSetKeptValues, LookupsAfterARefillMatchANewSet)
{
    // Each case starts from what the one before it left in the same set, so the order counts: a
    // change of name is followed by a fill with the old names again.
    struct Case {
        const char* what;
        int count;
        const char* renamedThird;
        bool holdAValue;
        bool lookUpMidway;
        bool renameFirstDup;
    } cases[] = {
        {"same names", 10, nullptr, false, false, false},
        {"same names again", 10, nullptr, false, false, false},
        {"a name changed", 10, "Cxc", false, false, false},
        {"same names after the change", 10, nullptr, false, false, false},
        {"a value held elsewhere", 10, nullptr, true, false, false},
        {"fewer values", 9, nullptr, false, false, false},
        {"more values again", 10, nullptr, false, false, false},
        {"a lookup before the refill ends", 10, nullptr, false, true, false},
        {"only the second of the name held twice", 10, nullptr, false, false, true},
        {"the name held twice again", 10, nullptr, false, false, false},
        {"below the index size", 3, nullptr, false, false, false},
        {"all again", 10, nullptr, false, false, false},
    };
    CAttributes* kept = new CAttributes();
    addNames(kept, 10, 0);
    // Makes a lookup before the first clear, so the set enters the cases having answered one.
    EXPECT_EQ(kept->findAttribute("Dup"), 3);
    IAttribute* held = nullptr;
    s32 round = 0;
    for (const Case& c : cases) {
        round += 100;
        if (c.holdAValue) {
            // The reference has to be taken before the clear, so that the value has a second owner
            // when the set is filled again. The set then may not write into it.
            held = const_cast<IAttribute*>(kept->findValue("Eeeee"));
            held->grab();
        }
        kept->clearKeepingValues();
        IAttributes* fresh = createAttributes();
        if (c.lookUpMidway) {
            // Eight names already include both holders of "Dup". The lookup falls in the middle of
            // the refill, and the last two adds must still be found after it, with the same values
            // that addNames would give them.
            addNames(kept, 8, round);
            EXPECT_EQ(kept->findAttribute("Dup"), 3) << c.what;
            kept->addInt(kRefillNames[8], round + 8);
            kept->addInt(kRefillNames[9], round + 9);
        } else {
            addNames(kept, c.count, round, c.renamedThird, c.renameFirstDup);
        }
        addNames(fresh, c.count, round, c.renamedThird, c.renameFirstDup);
        // Lists the names of all cases along with one that is never stored and the empty one, so
        // names dropped by a later fill are checked to be gone.
        for (const char* name : {"A", "Bb", "Ccc", "Cxc", "Dup", "Dxp", "Eeeee", "F", "Gg", "Hhh", "Ii", "Nope", ""}) {
            const AttributeKey key(name);
            EXPECT_EQ(kept->findAttribute(name), fresh->findAttribute(name)) << c.what << ": " << name;
            const IAttribute* byName = kept->findValue(name);
            EXPECT_EQ(byName, kept->findValue(key)) << c.what << ": " << name;
            // The -1 stands for a missing value and cannot be mistaken for a stored one, as these
            // start at 100. Comparing numbers is needed here because the two sets hold different
            // objects.
            EXPECT_EQ(byName ? byName->getInt() : -1, fresh->findValue(key) ? fresh->findValue(key)->getInt() : -1)
                << c.what << ": " << name;
        }
        fresh->drop();
    }
    // The held value kept what it had when it was taken out of the set's hands.
    EXPECT_EQ(held->getInt(), 404);
    held->drop();
    kept->drop();
}

// A key made at compile time finds what the plain name finds, in small sets
// (scanned) and large ones (indexed), for names held twice and missing ones.
TEST_F(AttributeSet, KeysFindWhatNamesFind)
{
    constexpr AttributeKey kAlpha("Alpha");
    // Has the same length as the name stored and differs in the last letter only, so a comparison
    // cut short would find it.
    constexpr AttributeKey kMissing("Alphb");
    constexpr AttributeKey kNone(nullptr);
    static_assert(kAlpha.getLength() == 5 && kNone.getLength() == 0, "keys are measured at compile time");
    // The sizes leave one set small enough to be scanned and make the other large enough for the
    // index. Both ways must give the same answers.
    for (int size : {3, 40}) {
        set->clear();
        for (int i = 0; i < size; ++i)
            set->addInt(("n" + std::to_string(i)).c_str(), i);
        set->addInt("Alpha", 1);
        set->addInt("Alpha", 2);
        // Stops the test if nothing is found, since the next line reads through the pointer.
        ASSERT_NE(set->findValue(kAlpha), nullptr) << size;
        EXPECT_EQ(set->findValue(kAlpha)->getInt(), 1) << size;
        EXPECT_EQ(set->findValue(kAlpha), set->findValue("Alpha")) << size;
        EXPECT_EQ(set->findValue(kMissing), nullptr) << size;
        // A key made from null has length 0 and matches nothing, the same as a null name.
        EXPECT_EQ(set->findValue(kNone), nullptr) << size;
        EXPECT_EQ(set->findValue(static_cast<const char*>(nullptr)), nullptr) << size;
        // A key assembled by the caller, with the length and hash of its text.
        const char assembled[] = {'A', 'l', 'p', 'h', 'a', 0};
        const AttributeKey measured(assembled);
        EXPECT_EQ(set->findValue(AttributeKey(assembled, measured.getLength(), measured.getHash())),
                  set->findValue(kAlpha))
            << size;
    }
}

// A reader may hand the kept value's own name back to the add of the next
// position: the set then reads as if the name had been copied, also when the
// add is of another kind and makes a new value.
TEST(AttributeSetKeptValues, TheKeptNameHandedBackReadsAsACopy)
{
    CAttributes* kept = new CAttributes();
    kept->addInt("Width", 1);
    kept->addColor("Color", video::SColor(0xFF000000u));
    kept->clearKeepingValues();
    // Gives the name of the kept value that the next add would fill, or null when there is none.
    // It does not move on; only filling does.
    const core::string<char>* first = kept->nextKeptName();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->c_str(), "Width");
    // The argument points into the value being refilled, so the add must not clear that name
    // before it has compared or copied it.
    kept->addInt(first->c_str(), 7);
    const core::string<char>* second = kept->nextKeptName();
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->c_str(), "Color");
    // The kept value is a colour and text is added, so a new value takes its place. The name
    // passed in belongs to the old one, which has to live until the name has been copied.
    kept->addStringW(second->c_str(), L"red");
    EXPECT_EQ(kept->nextKeptName(), nullptr);
    EXPECT_EQ(kept->getInt("Width"), 7);
    EXPECT_EQ(kept->getAttributeTypeAt(1), EAT_STRING);
    EXPECT_EQ(wide(kept->getStringW("Color")), L"red");
    // A further clear starts again at the first position, where the value refilled above is now
    // the kept one.
    kept->clearKeepingValues();
    EXPECT_STREQ(kept->nextKeptName()->c_str(), "Width");
    kept->drop();
}

// A reader that compared the names itself refills the kept values: the set
// then reads exactly as one made by the adds. Where the kept value is of
// another kind, or none is left, nothing is added and the add takes over.
TEST(AttributeSetKeptValues, RefillsReadAsTheAddsTheyStandFor)
{
    CAttributes* kept = new CAttributes();
    // The kinds are swapped in this first fill, so "Text" holds an int and "Narrow" a wide text
    // when the refill reaches them.
    addRound(kept, 1, nullptr, true);
    kept->clearKeepingValues();
    IAttributes* fresh = createAttributes();
    addRound(fresh, 2);

    const s32 k = 20;
    // A refill takes no name: it writes to the next kept value and leaves the name as it is. The
    // caller must have checked that the name is the wanted one.
    EXPECT_TRUE(kept->refillInt(k + 1));
    EXPECT_TRUE(kept->refillFloat(k + 0.5f));
    EXPECT_TRUE(kept->refillBool(true));
    // The round before held an int under "Text".
    EXPECT_FALSE(kept->refillStringW(L"t"));
    EXPECT_EQ(kept->getAttributeCount(), 3u);
    kept->addStringW(kept->nextKeptName()->c_str(), L"t");
    EXPECT_TRUE(kept->refillColor(video::SColor(0xFF102030u + static_cast<u32>(k))));
    // Adds and refills can be mixed freely, since both move on by one position. The values here
    // are those that addRound gives for round 2.
    kept->addColorf("Colorf", video::SColorf(0.25f, 0.5f, 2.0f, 1.0f));
    EXPECT_TRUE(kept->refillVector3d(core::vector3d<f32>(1, 2, static_cast<f32>(k))));
    EXPECT_TRUE(kept->refillPosition(core::position2d<s32>(k, -k)));
    kept->addRect("Rect", core::rect<s32>(k, 1, 2, k + 3));
    kept->addString("Narrow", "n");
    kept->addEnum("Enum", "Right", static_cast<const char* const*>(nullptr));
    // All eleven kept values are used up by now. The refill has to refuse and not append, or the
    // counts below would differ.
    EXPECT_FALSE(kept->refillInt(5));

    ASSERT_EQ(kept->getAttributeCount(), fresh->getAttributeCount());
    for (s32 i = 0; i < static_cast<s32>(fresh->getAttributeCount()); ++i)
        EXPECT_EQ(describeAt(kept, i), describeAt(fresh, i));
    fresh->drop();
    kept->drop();
}
