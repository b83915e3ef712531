// Packed undo snapshots must give back the very set they were made from.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/EAttributes.h"
#include "core/IAttributes.h"
#include "document/CSnapshotAttributes.h"
#include "document/CompactAttributeSnapshot.h"

namespace {

// The null ends the list, and the position is the enum index: Rectangle 0, Ellipse 1, Star 2.
const wchar_t* const SHAPES[] = {L"Rectangle", L"Ellipse", L"Star", nullptr};

// Writes the same attributes into any set, with only the add operations a
// snapshot set logs.
void fill(kel::io::IAttributes* set)
{
    set->addInt("Id", 4711);
    // The smallest 32-bit integer. It is written as a subtraction because 2147483648 does not fit
    // an int before the minus sign is applied.
    set->addInt("Negative", -2147483647 - 1);
    set->addFloat("Roundness", 0.1f);
    set->addBool("Visible", true);
    // The last character lies above U+FFFF, so it takes two units where wchar_t has 16 bits and
    // one where it has 32.
    set->addStringW("Text", L"Gr\u00fc\u00dfe \u20ac \U0001F600");
    // The two escaped bytes are one accented letter in UTF-8, so the narrow string is not plain
    // ASCII.
    set->addString("Narrow", "caf\xc3\xa9");
    set->addStringW("Empty", L"");
    set->addColor("BackgroundColor", kel::video::SColor(0x80112233u));
    set->addColorf("Tint", kel::video::SColorf(0.1f, 0.2f, 0.3f, 0.4f));
    set->addPosition("Position", kel::core::position2d<kel::s32>(-5, 17));
    set->addRect("Bounds", kel::core::rect<kel::s32>(1, 2, 300, 400));
    set->addEnum("ShapeType", L"Star", SHAPES);
    // This text is not among the literals, so its index is -1, but the text itself must survive.
    set->addEnum("Unlisted", L"none of them", SHAPES);
    // The second "Id" has to become an entry of its own. Unpacking must append and not overwrite
    // by name, or the count and the later positions would shift.
    set->addInt("Id", 5); // names may repeat
    set->addEnum("ByIndex", 1, SHAPES);
    // The cast picks the overload that takes a text; the line above uses the one that takes an
    // index.
    set->addEnum("NullValue", static_cast<const wchar_t*>(nullptr), SHAPES);
}

// The caller owns the returned set and has to drop it.
kel::io::IAttributes* makeFullSet()
{
    kel::io::IAttributes* set = kel::io::createAttributes();
    fill(set);
    return set;
}

// Same names, types and values in the same order.
void expectSameSets(kel::io::IAttributes* a, kel::io::IAttributes* b)
{
    // With equal counts the loop can use one index for both sets. The assertion leaves just this
    // helper, so the calling test goes on to its clean-up.
    ASSERT_EQ(a->getAttributeCount(), b->getAttributeCount());
    for (kel::s32 i = 0; i < static_cast<kel::s32>(a->getAttributeCount()); ++i) {
        SCOPED_TRACE(a->getAttributeName(i));
        EXPECT_STREQ(a->getAttributeName(i), b->getAttributeName(i));
        EXPECT_EQ(a->getAttributeTypeAt(i), b->getAttributeTypeAt(i));
        // The getters below are called on every entry whatever its type, so the conversions
        // between types have to agree as well as the stored values.
        EXPECT_TRUE(a->getStringWAt(i) == b->getStringWAt(i));
        EXPECT_TRUE(a->getStringAt(i) == b->getStringAt(i));
        EXPECT_EQ(a->getIntAt(i), b->getIntAt(i));
        EXPECT_EQ(a->getBoolAt(i), b->getBoolAt(i));
        EXPECT_EQ(a->getColorAt(i).color, b->getColorAt(i).color);
        const kel::video::SColorf ca = a->getColorfAt(i);
        const kel::video::SColorf cb = b->getColorfAt(i);
        EXPECT_EQ(ca.r, cb.r);
        EXPECT_EQ(ca.a, cb.a);
        EXPECT_EQ(a->getRectAt(i).lowerRightCorner.y, b->getRectAt(i).lowerRightCorner.y);
        const wchar_t* ea = a->getEnumAt(i);
        const wchar_t* eb = b->getEnumAt(i);
        // Either both enum texts are null or neither is. The guard below keeps a null from being
        // turned into a std::wstring, which is undefined.
        EXPECT_EQ(ea == nullptr, eb == nullptr);
        if (ea && eb) {
            EXPECT_EQ(std::wstring(ea), std::wstring(eb));
        }
        EXPECT_EQ(a->getEnumIndexAt(i, nullptr), b->getEnumIndexAt(i, nullptr));
        kel::core::dynarray<kel::core::stringw> la;
        kel::core::dynarray<kel::core::stringw> lb;
        a->getEnumLiteralsAt(i, la);
        b->getEnumLiteralsAt(i, lb);
        // Equal sizes are needed before the loop, which reads both lists with the same index.
        ASSERT_EQ(la.size(), lb.size());
        for (kel::u32 k = 0; k < la.size(); ++k)
            EXPECT_TRUE(la[k] == lb[k]);
    }
}

TEST(CompactSnapshot, GivesBackTheSameSet)
{
    kel::io::IAttributes* original = makeFullSet();
    CompactAttributeSnapshot packed;
    ASSERT_TRUE(packed.pack(original));
    // An upper bound for the packed form of all sixteen attributes, so that a change to the format
    // that makes it much larger is noticed.
    EXPECT_LT(packed.byteSize(), 400u);
    kel::io::IAttributes* copy = packed.unpack();
    expectSameSets(original, copy);
    // The literals were packed too: "Star" is found at index 2 of the list, while "none of them"
    // gives -1.
    EXPECT_EQ(copy->getEnumIndex("ShapeType", SHAPES), 2);
    EXPECT_EQ(copy->getEnumIndex("Unlisted", SHAPES), -1);
    copy->drop();
    original->drop();
}

TEST(CompactSnapshot, EmptySetPacks)
{
    kel::io::IAttributes* empty = kel::io::createAttributes();
    CompactAttributeSnapshot packed;
    EXPECT_TRUE(packed.pack(empty));
    // A packed empty set is not the same as no snapshot: isPacked is true, and unpacking gives a
    // set with no attributes.
    EXPECT_TRUE(packed.isPacked());
    kel::io::IAttributes* copy = packed.unpack();
    EXPECT_EQ(copy->getAttributeCount(), 0u);
    copy->drop();
    empty->drop();
}

TEST(CompactSnapshot, RefusesKindsItCannotCarry)
{
    kel::io::IAttributes* set = makeFullSet();
    const unsigned char bytes[] = {1, 2, 3};
    // One binary attribute makes pack refuse the whole set, although the sixteen before it could
    // be packed. Nothing partial is left behind, so a caller that gets false must keep the set
    // some other way.
    set->addBinary("Blob", bytes, 3);
    CompactAttributeSnapshot packed;
    EXPECT_FALSE(packed.pack(set));
    EXPECT_FALSE(packed.isPacked());
    EXPECT_EQ(packed.byteSize(), 0u);
    EXPECT_FALSE(packed.pack(nullptr));
    set->drop();
}

TEST(SnapshotSet, LogOfAddsRebuildsTheSameSet)
{
    kel::io::IAttributes* plain = makeFullSet();
    auto* snapshot = new kel::io::CSnapshotAttributes;
    // The snapshot set gets the same calls as the plain one but just writes them to its log, until
    // something else is asked of it.
    fill(snapshot);
    std::vector<kel::u8> log;
    ASSERT_TRUE(snapshot->copyLog(log));
    CompactAttributeSnapshot packed;
    // The log already has the packed layout, so adopt takes over the bytes without another pass
    // over the attributes. A change to one format must therefore be made to the other.
    packed.adopt(std::move(log));
    kel::io::IAttributes* rebuilt = packed.unpack();
    expectSameSets(plain, rebuilt);
    // The set itself answers like a plain one as soon as it is read.
    expectSameSets(plain, snapshot);
    // The comparison above read the snapshot, which turned it into a plain set. From then on
    // copyLog has no log to give and returns false, so the log must be copied before any read.
    EXPECT_FALSE(snapshot->isLogOnly());
    EXPECT_FALSE(snapshot->copyLog(log));
    rebuilt->drop();
    snapshot->drop();
    plain->drop();
}

TEST(SnapshotSet, OtherOperationsTurnItIntoAPlainSetFirst)
{
    auto* snapshot = new kel::io::CSnapshotAttributes;
    snapshot->addInt("A", 1);
    snapshot->addStringW("B", L"two");
    const unsigned char bytes[] = {7, 8};
    // The earlier entries A and B must be unpacked before C is added, or the order would be lost.
    // D then goes into the plain set behind it, which gives A, B, C, D.
    snapshot->addBinary("C", bytes, 2); // not logged
    snapshot->addInt("D", 4);
    EXPECT_FALSE(snapshot->isLogOnly());
    ASSERT_EQ(snapshot->getAttributeCount(), 4u);
    EXPECT_STREQ(snapshot->getAttributeName(0), "A");
    EXPECT_STREQ(snapshot->getAttributeName(2), "C");
    EXPECT_EQ(snapshot->getInt("D"), 4);
    EXPECT_TRUE(snapshot->getStringW("B") == L"two");

    auto* read = new kel::io::CSnapshotAttributes;
    read->addInt("A", 1);
    // A mere question is enough to unpack the set, and the change that follows must reach the
    // unpacked entries.
    EXPECT_TRUE(read->existsAttribute("A"));
    read->setInt("A", 3);
    EXPECT_EQ(read->getIntAt(0), 3);
    read->drop();
    snapshot->drop();
}

// Whatever member is used first on a set that is still only a log, it sees
// (and changes) the same set a plain one holds, including members the
// snapshot set itself knows nothing about.
TEST(SnapshotSet, EveryFirstUseSeesTheUnpackedSet)
{
    using Use = std::wstring (*)(kel::io::IAttributes*);
    // Each use returns its result as text, so that different result types fit one table. Uses that
    // change the set return an empty string and are judged by the comparison of the whole sets.
    // With the repeated name counted, "count" gives 16, and "set at" index 7 is BackgroundColor.
    const struct {
        const char* name;
        Use use;
    } uses[] = {
        {"count", [](kel::io::IAttributes* s) { return std::to_wstring(s->getAttributeCount()); }},
        {"exists", [](kel::io::IAttributes* s) { return std::to_wstring(s->existsAttribute("Bounds")); }},
        {"find", [](kel::io::IAttributes* s) { return std::to_wstring(s->findAttribute("Tint")); }},
        {"type", [](kel::io::IAttributes* s) { return std::to_wstring(s->getAttributeType("Visible")); }},
        {"int", [](kel::io::IAttributes* s) { return std::to_wstring(s->getInt("Id")); }},
        {"text", [](kel::io::IAttributes* s) { return std::wstring(s->getStringW("Text").c_str()); }},
        {"vector", [](kel::io::IAttributes* s) { return std::to_wstring(s->getVector3d("Position").y); }},
        {"object", [](kel::io::IAttributes* s) { return std::to_wstring(s->getObject("Id") == nullptr); }},
        {"enum literals",
         [](kel::io::IAttributes* s) {
             kel::core::dynarray<kel::core::stringw> literals;
             s->getEnumLiterals("ShapeType", literals);
             return std::to_wstring(literals.size());
         }},
        {"set", [](kel::io::IAttributes* s) { s->setInt("Roundness", 9); return std::wstring(); }},
        {"set at", [](kel::io::IAttributes* s) { s->setColorAt(7, kel::video::SColor(0xff010203u)); return std::wstring(); }},
        {"unlogged add", [](kel::io::IAttributes* s) { s->addVector3d("Z", {1.f, 2.f, 3.f}); return std::wstring(); }},
        {"clear", [](kel::io::IAttributes* s) { s->clear(); s->addInt("After", 1); return std::wstring(); }},
    };
    for (const auto& use : uses) {
        SCOPED_TRACE(use.name);
        kel::io::IAttributes* plain = makeFullSet();
        auto* snapshot = new kel::io::CSnapshotAttributes;
        fill(snapshot);
        // The use must be the first thing to touch the log, so filling alone may not have unpacked
        // the set.
        ASSERT_TRUE(snapshot->isLogOnly());
        // The plain set goes through the same use, which gives the expected result and leaves the
        // expected contents for the comparison below.
        const std::wstring expected = use.use(plain);
        EXPECT_EQ(use.use(snapshot), expected);
        // This is checked before expectSameSets, whose reads would unpack the set by themselves
        // and hide a use that had not done so.
        EXPECT_FALSE(snapshot->isLogOnly());
        expectSameSets(plain, snapshot);
        snapshot->drop();
        plain->drop();
    }
}

} // namespace
