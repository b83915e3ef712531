// Number-list attributes: colours, points, rectangles and 3D values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/CNumbersAttribute.h"

using namespace kel;
using namespace kel::io;

namespace {

// Takes over the one reference that a newly made object carries and gives it back when the scope
// ends, on every way out of the test. It does not grab, so the pointer handed in must not be
// dropped by anyone else.
template <typename A>
struct Held {
    explicit Held(A* a) : p(a) {}
    ~Held() { p->drop(); }
    A* operator->() const { return p; }
    A* p;
};

// Passes the size along, so a zero character inside the text would count in a comparison instead
// of ending it early.
std::string narrow(const core::stringc& s)
{
    return std::string(s.c_str(), s.size());
}

std::string narrow(const core::stringw& s)
{
    return narrow(core::stringc(s));
}

core::matrix4 identity()
{
    core::matrix4 m;
    m.makeIdentity();
    return m;
}

// Compares in storage order and goes on after a mismatch, so one run reports each element that
// differs. The default tolerance of zero asks for equal values, with -0 counting as 0; only
// results computed from rounded input need a larger one.
void expectMatrix(const core::matrix4& m, const f32 (&expected)[16], f32 tolerance = 0.0f)
{
    for (u32 k = 0; k < 16; ++k)
        EXPECT_NEAR(m[k], expected[k], tolerance) << "element " << k;
}

} // namespace

TEST(NumbersAttribute, PositionTextParse)
{
    struct Case {
        const char* text;
        s32 x, y;
    };
    // Numbers are picked out of whatever surrounds them: "3.9 abc 4" gives 3 and 4, with the
    // fraction cut off, and "1e3,2" gives 1000 and 2. A leading dot does not start a number, so
    // ".5, 2" reads as 5 and 2. Numbers beyond the second are ignored. The literal with the two
    // escaped bytes is split because a hexadecimal escape would otherwise swallow the 9 after it.
    const Case cases[] = {
        {"12, -7", 12, -7}, {"x=12 y=-7", 12, -7}, {"12;-7", 12, -7}, {"3.9 abc 4", 3, 4},
        {"5", 5, 0},        {"", 0, 0},            {".5, 2", 5, 2},   {"-2.5 +8", -2, 8},
        {"\xC3\xA9" "9 1", 9, 1}, {"1 2 3 4", 1, 2}, {"-", 0, 0},    {"1e3,2", 1000, 2},
    };
    // One attribute runs through all the cases, so a component that the text lacks has to be
    // reset: "5" comes after a case that left y at 4 and must still give 0.
    Held<CPosition2DAttribute> p(new CPosition2DAttribute("p", core::position2d<s32>(99, 99)));
    for (const Case& c : cases) {
        p->setString(c.text);
        EXPECT_EQ(p->getPosition().x, c.x) << c.text;
        EXPECT_EQ(p->getPosition().y, c.y) << c.text;
        p->setStringW(core::stringw(c.text).c_str());
        EXPECT_EQ(p->getPosition().x, c.x) << c.text;
    }
    // Null counts as text without numbers. The last case left 1000 in x, so the zero shows that
    // the call did write.
    p->setString(nullptr);
    EXPECT_EQ(p->getPosition().x, 0);
}

TEST(NumbersAttribute, PositionRepresentations)
{
    Held<CPosition2DAttribute> p(new CPosition2DAttribute("p", core::position2d<s32>(12, -7)));
    EXPECT_EQ(p->getType(), 8);
    EXPECT_EQ(narrow(p->getStringW()), "12, -7");
    EXPECT_EQ(narrow(p->getString()), "12, -7");
    EXPECT_EQ(p->getInt(), 12);
    EXPECT_EQ(p->getFloat(), 12.0f);
    EXPECT_TRUE(p->getBool());
    const core::vector3d<f32> v = p->getVector3d();
    EXPECT_EQ(v.x, 12.0f);
    EXPECT_EQ(v.y, -7.0f);
    EXPECT_EQ(v.z, 0.0f);
    // A point read as a rectangle gives both corners the same position, so the result is empty in
    // size and not stretched from the origin.
    const core::rect<s32> r = p->getRect();
    EXPECT_EQ(r, core::rect<s32>(12, -7, 12, -7));
    p->setPosition(core::position2d<s32>(0, 0));
    EXPECT_FALSE(p->getBool());
    p->setDimension2d(core::dimension2d<s32>(30, 40));
    EXPECT_EQ(p->getPosition(), core::position2d<s32>(30, 40));
    // Fractions are cut towards zero, not rounded down: -1.9 becomes -1, where a floor would give
    // -2.
    p->setVector2d(core::vector2d<f32>(1.9f, -1.9f));
    EXPECT_EQ(p->getPosition(), core::position2d<s32>(1, -1));
}

TEST(NumbersAttribute, Rect)
{
    Held<CRectAttribute> r(new CRectAttribute("r", core::rect<s32>(1, 2, 30, 40)));
    EXPECT_EQ(r->getType(), 10);
    EXPECT_EQ(r->getPosition(), core::position2d<s32>(1, 2));
    EXPECT_EQ(narrow(r->getStringW()), "1, 2, 30, 40");
    // Four numbers replace the first four elements of an identity matrix. The fifth stays 0 and
    // the sixth stays 1, as do the others after them.
    const f32 expected[16] = {1, 2, 30, 40, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrix(r->getMatrix(), expected);
    // A single number or truth value is copied into all four components.
    r->setInt(7);
    EXPECT_EQ(r->getRect(), core::rect<s32>(7, 7, 7, 7));
    r->setBool(true);
    EXPECT_EQ(r->getRect(), core::rect<s32>(1, 1, 1, 1));
    // Setting a point writes the first two components and zeroes the rest. Reading a point as a
    // rectangle works differently and repeats the point.
    r->setPosition(core::position2d<s32>(5, 6));
    EXPECT_EQ(r->getRect(), core::rect<s32>(5, 6, 0, 0));
    // An int list takes colour channels times 255, truncated.
    r->setColorf(video::SColorf(0.5f, 1.0f, 0.0f, 0.25f));
    EXPECT_EQ(r->getRect(), core::rect<s32>(127, 255, 0, 63));
    // The packed value holds alpha in its top byte, but the list is stored as red, green, blue,
    // alpha. So 0x80 ends up last, as 128, and packing the list again restores the same number.
    r->setColor(video::SColor(0x80FF1000u));
    EXPECT_EQ(r->getRect(), core::rect<s32>(255, 16, 0, 128));
    EXPECT_EQ(r->getColor().color, 0x80FF1000u);
    r->setFloat(-2.5f);
    EXPECT_EQ(r->getRect(), core::rect<s32>(-2, -2, -2, -2));
    // NaN has no integer value, and casting it directly is undefined in C++, so the conversion has
    // to catch it and give zero.
    r->setFloat(std::numeric_limits<f32>::quiet_NaN());
    EXPECT_EQ(r->getRect(), core::rect<s32>(0, 0, 0, 0));
}

TEST(NumbersAttribute, ColorRepresentations)
{
    Held<CColorAttribute> c(new CColorAttribute("c", video::SColorf(0.0f, 0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(c->getType(), 5);
    // The constructor takes alpha first, while Floats starts with red and holds alpha at index 3.
    c->setColor(video::SColor(255, 255, 0, 0));
    EXPECT_EQ(c->Floats[0], 1.0f);
    EXPECT_EQ(c->Floats[1], 0.0f);
    EXPECT_EQ(c->Floats[3], 1.0f);
    // The packed bits 0xFFFF0000 read as a signed number: 4294901760 - 4294967296 = -65536.
    EXPECT_EQ(c->getInt(), -65536);
    // The two text forms differ on purpose of this type: wide text is the packed colour in
    // hexadecimal, narrow text is the list of four floats.
    EXPECT_EQ(narrow(c->getStringW()), "ffff0000");
    EXPECT_EQ(narrow(c->getString()), "1.000000, 0.000000, 0.000000, 1.000000");
    // As a float the packed colour is unsigned. This value fits exactly because its low sixteen
    // bits are zero.
    EXPECT_EQ(c->getFloat(), 4294901760.0f);
    c->setColor(video::SColor(255, 0, 0, 255));
    EXPECT_EQ(narrow(c->getStringW()), "ff0000ff");
}

TEST(NumbersAttribute, ColorHexText)
{
    struct Case {
        const char* text;
        u32 expected;
    };
    // At most eight characters are read after leading blanks, so "123456789" loses its 9. Short
    // text is not widened: "fff" is the number 0xFFF, and six digits leave alpha at 0.
    const Case cases[] = {
        {"ff0000", 0x00FF0000u},   {"80FF0000", 0x80FF0000u}, {"FFFF0000", 0xFFFF0000u},
        {"fff", 0x00000FFFu},      {"  0x12345678", 0x00123456u}, // the prefix counts in the eight characters
        {"0X12", 0x00000012u}, {"123456789", 0x12345678u},
        {"ff00ff00 tail", 0xFF00FF00u},
        // No hexadecimal number: the colour stays.
        {"", 0x11223344u},         {"#ff0000", 0x11223344u},  {"zz", 0x11223344u},
    };
    for (const Case& c : cases) {
        // Each case needs a new attribute, since refused text leaves the old colour in place. The
        // starting colour can then only be read back if nothing was written.
        Held<CColorAttribute> a(new CColorAttribute("c", video::SColorf(video::SColor(0x11223344u))));
        a->setString(c.text);
        EXPECT_EQ(a->getColor().color, c.expected) << c.text;
        Held<CColorAttribute> w(new CColorAttribute("c", video::SColorf(video::SColor(0x11223344u))));
        w->setStringW(core::stringw(c.text).c_str());
        EXPECT_EQ(w->getColor().color, c.expected) << c.text;
    }
}

TEST(NumbersAttribute, EveryChannelValueSurvives)
{
    Held<CColorAttribute> c(new CColorAttribute("c", video::SColorf()));
    Held<CColorfAttribute> cf(new CColorfAttribute("c", video::SColorf()));
    // Each channel runs through all 256 values; for blue this holds because 7 is odd, so v * 7
    // modulo 256 never repeats. The channels are kept as floats, and a conversion that lost a
    // fraction on the way back would return a value one too small.
    for (u32 v = 0; v < 256; ++v) {
        const video::SColor color(v, 255 - v, v, (v * 7) & 0xFF);
        c->setColor(color);
        EXPECT_EQ(c->getColor().color, color.color) << v;
        // The cast keeps the bit pattern. From v = 128 on the top alpha bit is set and the number
        // is negative, which must not disturb the channels.
        c->setInt(static_cast<s32>(color.color));
        EXPECT_EQ(static_cast<u32>(c->getInt()), color.color) << v;
        cf->setInt(static_cast<s32>(color.color));
        EXPECT_EQ(static_cast<u32>(cf->getInt()), color.color) << v;
        // Every path into the floats uses the same factor.
        const video::SColorf expected(color);
        EXPECT_EQ(c->Floats[0], expected.r) << v;
        EXPECT_EQ(c->Floats[3], expected.a) << v;
    }
}

TEST(NumbersAttribute, ColorfKeepsTheListText)
{
    Held<CColorfAttribute> c(new CColorfAttribute("c", video::SColorf(1.0f, 0.5f, 0.0f, 1.0f)));
    EXPECT_EQ(c->getType(), 6);
    // Unlike CColorAttribute, this type writes its wide text as the float list and reads it back
    // in the order red, green, blue, alpha.
    EXPECT_EQ(narrow(c->getStringW()), "1.000000, 0.500000, 0.000000, 1.000000");
    c->setStringW(L"0.25, 1, 0, 0.5");
    const video::SColorf f = c->getColorf();
    EXPECT_EQ(f.r, 0.25f);
    EXPECT_EQ(f.a, 0.5f);
    // Packed colours as floats are unsigned.
    c->setFloat(4278190080.0f);
    EXPECT_EQ(c->getColor().color, 0xFF000000u);
    EXPECT_EQ(c->getFloat(), 4278190080.0f);
    // A negative float is taken as a signed number first: -1 has all 32 bits set, hence opaque
    // white.
    c->setFloat(-1.0f);
    EXPECT_EQ(c->getColor().color, 0xFFFFFFFFu);
    c->setFloat(std::numeric_limits<f32>::quiet_NaN());
    EXPECT_EQ(c->getColor().color, 0u);
    // Channels out of range or NaN convert without overflow: 1.5 wraps to 126.
    c->setColorf(video::SColorf(1.5f, std::numeric_limits<f32>::quiet_NaN(), 1e30f, -1.0f));
    const video::SColor wrapped = c->getColor();
    EXPECT_EQ(wrapped.getRed(), 126u);
    EXPECT_EQ(wrapped.getGreen(), 0u);
}

TEST(NumbersAttribute, ShortListsReadMissingComponentsAsZero)
{
    // A vector has three floats, so alpha has no source and reads as 0, not as the opaque 1.
    Held<CVector3DAttribute> v(new CVector3DAttribute("v", core::vector3d<f32>(0.5f, 1.0f, 0.0f)));
    const video::SColorf f = v->getColorf();
    EXPECT_EQ(f.r, 0.5f);
    EXPECT_EQ(f.a, 0.0f);
    // Setting a four-channel colour must not make the list grow: alpha is discarded and the vector
    // keeps three floats.
    v->setColor(video::SColor(0xFFFFFFFFu));
    EXPECT_EQ(v->Floats.size(), 3u);
    EXPECT_EQ(narrow(v->getStringW()), "1.000000, 1.000000, 1.000000");
    const core::quaternion q = v->getQuaternion();
    EXPECT_EQ(q.W, 0.0f);
    Held<CPosition2DAttribute> p(new CPosition2DAttribute("p", core::position2d<s32>(3, 4)));
    const core::rect<s32> r = p->getRect();
    EXPECT_EQ(r, core::rect<s32>(3, 4, 3, 4));
}

TEST(NumbersAttribute, VectorTranslationMatrix)
{
    Held<CVector3DAttribute> v(new CVector3DAttribute("v", core::vector3d<f32>(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(v->getType(), 7);
    // Three floats become a translation, held in elements 12 to 14. This differs from the
    // four-number list, which overwrites the start of the identity.
    const f32 expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    expectMatrix(v->getMatrix(), expected);
    EXPECT_EQ(narrow(v->getStringW()), "1.000000, 2.000000, 3.000000");
    v->setString("1, 2.5, -3");
    EXPECT_EQ(narrow(v->getString()), "1.000000, 2.500000, -3.000000");
}

TEST(NumbersAttribute, QuaternionAndMatrix)
{
    Held<CQuaternionAttribute> q(new CQuaternionAttribute("q", core::quaternion()));
    EXPECT_EQ(q->getType(), 12);
    const core::matrix4 id = identity();
    f32 idElements[16];
    for (u32 k = 0; k < 16; ++k)
        idElements[k] = id[k];
    expectMatrix(q->getMatrix(), idElements);

    Held<CMatrixAttribute> m(new CMatrixAttribute("m", id));
    EXPECT_EQ(m->getType(), 11);
    EXPECT_EQ(m->getQuaternion(), core::quaternion(0.0f, 0.0f, 0.0f, 1.0f));

    // 90 degrees about Z, both ways.
    const f32 h = std::sqrt(0.5f);
    q->setQuaternion(core::quaternion(0.0f, 0.0f, h, h));
    const f32 rotZ[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrix(q->getMatrix(), rotZ, 1e-6f);
    m->setMatrix(q->getMatrix());
    // Both directions must agree on the sign of the off-diagonal elements, or Z would come back
    // negated.
    const core::quaternion back = m->getQuaternion();
    EXPECT_NEAR(back.X, 0.0f, 1e-6f);
    EXPECT_NEAR(back.Z, h, 1e-6f);
    EXPECT_NEAR(back.W, h, 1e-6f);

    // 180 degrees about X (trace branch skipped) comes back normalised.
    const f32 rotX[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    core::matrix4 mx;
    for (u32 k = 0; k < 16; ++k)
        mx[k] = rotX[k];
    m->setMatrix(mx);
    const core::quaternion qx = m->getQuaternion();
    // A quaternion and its negative describe the same rotation, so either sign of X is right.
    EXPECT_NEAR(std::fabs(qx.X), 1.0f, 1e-6f);
    EXPECT_NEAR(qx.W, 0.0f, 1e-6f);
}

TEST(NumbersAttribute, TrianglePlane)
{
    using v3 = core::vector3d<f32>;
    // The edges from the first corner run along X and Y, and their cross product points along +Z.
    // Swapping two corners would turn the normal round.
    Held<CTriangleAttribute> t(
        new CTriangleAttribute("t", core::triangle3d<f32>(v3(0, 0, 0), v3(1, 0, 0), v3(0, 1, 0))));
    EXPECT_EQ(t->getType(), 15);
    core::plane3d<f32> p = t->getPlane();
    EXPECT_EQ(p.normal.x, 0.0f);
    EXPECT_EQ(p.normal.y, 0.0f);
    EXPECT_EQ(p.normal.z, 1.0f);
    EXPECT_EQ(p.d, 0.0f);
    // The distance is a negated dot product, so a plane through the origin gives -0. An equality
    // check cannot tell that from 0, hence the look at the sign bit.
    EXPECT_TRUE(std::signbit(p.d));

    // All corners coincide, so the normal has length zero. Normalising must leave it zero and not
    // divide, which would fill the plane with NaN.
    Held<CTriangleAttribute> flat(
        new CTriangleAttribute("t", core::triangle3d<f32>(v3(2, 2, 2), v3(2, 2, 2), v3(2, 2, 2))));
    p = flat->getPlane();
    EXPECT_EQ(p.normal.x, 0.0f);
    EXPECT_EQ(p.normal.z, 0.0f);
    EXPECT_EQ(p.d, 0.0f);

    Held<CTriangleAttribute> raised(
        new CTriangleAttribute("t", core::triangle3d<f32>(v3(0, 0, 5), v3(2, 0, 5), v3(0, 3, 5))));
    // The edges give a cross product of (0, 0, 6), scaled to length 1 before the distance is
    // taken: -(1 * 5) = -5. Without scaling it would be -30.
    EXPECT_EQ(raised->getPlane().d, -5.0f);
}

TEST(NumbersAttribute, UnsettableKindsChangeOnlyThroughText)
{
    using v3 = core::vector3d<f32>;
    Held<CBBoxAttribute> box(new CBBoxAttribute("b", core::aabbox3d<f32>(1, 2, 3, 4, 5, 6)));
    EXPECT_EQ(box->getType(), 13);
    // The typed setter is ignored for this kind, as the unchanged text shows; the same six numbers
    // given as text do take effect.
    box->setBox3d(core::aabbox3d<f32>(0, 0, 0, 9, 9, 9));
    EXPECT_EQ(narrow(box->getString()), "1.000000, 2.000000, 3.000000, 4.000000, 5.000000, 6.000000");
    box->setString("0 0 0 1 1 1");
    const core::aabbox3d<f32> b = box->getBox3d();
    EXPECT_EQ(b.minEdge.x, 0.0f);
    EXPECT_EQ(b.maxEdge.z, 1.0f);

    Held<CTriangleAttribute> tri(new CTriangleAttribute("t", core::triangle3d<f32>(v3(1, 1, 1), v3(2, 2, 2), v3(3, 3, 3))));
    tri->setTriangle(core::triangle3d<f32>());
    EXPECT_EQ(tri->getTriangle().pointC.z, 3.0f);

    Held<CLine3dAttribute> line(new CLine3dAttribute("l", core::line3d<f32>(1, 2, 3, 4, 5, 6)));
    EXPECT_EQ(line->getType(), 17);
    line->setLine3d(core::line3d<f32>(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(line->getLine3d().end.z, 6.0f);

    Held<CLine2dAttribute> l2(new CLine2dAttribute("l", core::line2d<f32>(1, 2, 3, 4)));
    EXPECT_EQ(l2->getType(), 16);
    // The 2D line does accept a new value, also from integers, unlike the 3D line and the
    // triangle.
    l2->setLine2dInt(core::line2d<s32>(5, 6, 7, 8));
    EXPECT_EQ(l2->getLine2d().end.y, 8.0f);

    Held<CPlaneAttribute> plane(new CPlaneAttribute("p", core::plane3d<f32>()));
    EXPECT_EQ(plane->getType(), 14);
    EXPECT_EQ(plane->getPlane().normal.y, 1.0f);
}
