/*
 * Keeps one fixed-length list of ints or floats and converts it to and from colours, points,
 * matrices and other shapes. The public constructors delegate to the protected one, which fills
 * the list with Count zeros, and then store the value's components by index. Conversions go mainly
 * through floatAt, intAt, storeFloat and storeInt, which adapt to the list's kind and tolerate
 * indices past its end, so a list can answer for a shape of another length. Setters that take a
 * shape clear the list first, so numbers the shape does not supply become 0. The subclass methods
 * replace this plain mapping where a value needs arithmetic, such as packed colours and rotations.
 */
#include "core/CNumbersAttribute.h"

#include <cmath>
#include <cstdio>

#include "core/attributeText.h"
#include "core/fastAtof.h"

namespace kel {
namespace io {

namespace {

// Float that stands for a packed colour: truncated into the u32 range
// (negative values into the s32 range), NaN gives 0.
s32 packedColorFromFloat(f32 value)
{
    // NaN fails both comparisons below, so without this test it would reach the s32 conversion.
    if (std::isnan(value))
        return 0;
    // The literal rounds to 4294967296 as f32, so whatever passes on to the u32 cast fits it. The
    // result -1 has all 32 bits set, the largest packed value.
    if (value >= 4294967295.0f)
        return -1;
    // The cast through u32 keeps the bit pattern: 4278190080.0f is 0xff000000 and returns
    // -16777216.
    if (value >= 0.0f)
        return static_cast<s32>(static_cast<u32>(value));
    return core::saturatingToS32(value);
}

// Elements are stored row by row: row 1, column 2 is m[6].
f32 matrixAt(const core::matrix4& m, u32 row, u32 column)
{
    return m[row * 4 + column];
}

core::matrix4 identity()
{
    core::matrix4 m;
    m.makeIdentity();
    return m;
}

} // namespace

// ---- construction

CNumbersAttribute::CNumbersAttribute(const char* name, u32 count, bool holdsFloats)
    : IAttribute(name), Count(count), HoldsFloats(holdsFloats)
{
    // Only the array that matches HoldsFloats is filled; the other stays empty. Direct access to
    // Ints or Floats must therefore test HoldsFloats first. Filling up to Count here is what makes
    // every index below Count valid later.
    if (HoldsFloats) {
        Floats.reallocate(Count);
        for (u32 i = 0; i < Count; ++i)
            Floats.pushBack(0.0f);
    } else {
        Ints.reallocate(Count);
        for (u32 i = 0; i < Count; ++i)
            Ints.pushBack(0);
    }
}

CNumbersAttribute::CNumbersAttribute(const char* name, const video::SColorf& value)
    : CNumbersAttribute(name, 4, true)
{
    setColorf(value);
}

CNumbersAttribute::CNumbersAttribute(const char* name, const core::position2d<s32>& value)
    : CNumbersAttribute(name, 2, false)
{
    setPosition(value);
}

CNumbersAttribute::CNumbersAttribute(const char* name, const core::rect<s32>& value)
    : CNumbersAttribute(name, 4, false)
{
    setRect(value);
}

CNumbersAttribute::CNumbersAttribute(const char* name, const core::vector3d<f32>& value)
    : CNumbersAttribute(name, 3, true)
{
    setVector3d(value);
}

CNumbersAttribute::CNumbersAttribute(const char* name, const core::matrix4& value)
    : CNumbersAttribute(name, 16, true)
{
    setMatrix(value);
}

CNumbersAttribute::CNumbersAttribute(const char* name, const core::quaternion& value)
    : CNumbersAttribute(name, 4, true)
{
    setQuaternion(value);
}

// The smaller corner takes numbers 0 to 2 and the larger 3 to 5, the order getBox3d reads.
CNumbersAttribute::CNumbersAttribute(const char* name, const core::aabbox3d<f32>& value)
    : CNumbersAttribute(name, 6, true)
{
    storeFloat(0, value.minEdge.x);
    storeFloat(1, value.minEdge.y);
    storeFloat(2, value.minEdge.z);
    storeFloat(3, value.maxEdge.x);
    storeFloat(4, value.maxEdge.y);
    storeFloat(5, value.maxEdge.z);
}

CNumbersAttribute::CNumbersAttribute(const char* name, const core::plane3d<f32>& value)
    : CNumbersAttribute(name, 4, true)
{
    setPlane(value);
}

CNumbersAttribute::CNumbersAttribute(const char* name, const core::triangle3d<f32>& value)
    : CNumbersAttribute(name, 9, true)
{
    // Point A fills numbers 0 to 2, B 3 to 5 and C 6 to 8. getTriangle relies on the same layout.
    const core::vector3d<f32>* points[3] = {&value.pointA, &value.pointB, &value.pointC};
    for (u32 i = 0; i < 3; ++i) {
        storeFloat(i * 3, points[i]->x);
        storeFloat(i * 3 + 1, points[i]->y);
        storeFloat(i * 3 + 2, points[i]->z);
    }
}

CNumbersAttribute::CNumbersAttribute(const char* name, const core::line2d<f32>& value)
    : CNumbersAttribute(name, 4, true)
{
    setLine2d(value);
}

CNumbersAttribute::CNumbersAttribute(const char* name, const core::line3d<f32>& value)
    : CNumbersAttribute(name, 6, true)
{
    storeFloat(0, value.start.x);
    storeFloat(1, value.start.y);
    storeFloat(2, value.start.z);
    storeFloat(3, value.end.x);
    storeFloat(4, value.end.y);
    storeFloat(5, value.end.z);
}

// ---- the numbers

f32 CNumbersAttribute::floatAt(u32 k) const
{
    // Reading past the end gives 0 rather than failing, so getVector3d on a two-number list
    // returns z = 0.
    if (k >= Count)
        return 0.0f;
    // The conversion from int is exact only up to a magnitude of 16777216; larger values may be
    // rounded.
    return HoldsFloats ? Floats[k] : static_cast<f32>(Ints[k]);
}

s32 CNumbersAttribute::intAt(u32 k) const
{
    if (k >= Count)
        return 0;
    return HoldsFloats ? core::saturatingToS32(Floats[k]) : Ints[k];
}

void CNumbersAttribute::storeFloat(u32 k, f32 value)
{
    // Values for indices the list does not have are dropped, which lets setters store a whole
    // shape without checking Count.
    if (k >= Count)
        return;
    if (HoldsFloats)
        Floats[k] = value;
    else
        Ints[k] = core::saturatingToS32(value);
}

void CNumbersAttribute::storeInt(u32 k, s32 value)
{
    if (k >= Count)
        return;
    if (HoldsFloats)
        Floats[k] = static_cast<f32>(value);
    else
        Ints[k] = value;
}

// Works for both kinds because storeInt converts the 0 to the list's own type.
void CNumbersAttribute::setAllZero()
{
    for (u32 k = 0; k < Count; ++k)
        storeInt(k, 0);
}

// ---- getters

s32 CNumbersAttribute::getInt() const
{
    // Only number 0 answers, although setInt writes to every number: after setInt(5) a rectangle
    // holds 5, 5, 5, 5 and this returns 5.
    return intAt(0);
}

f32 CNumbersAttribute::getFloat() const
{
    return floatAt(0);
}

video::SColorf CNumbersAttribute::getColorf() const
{
    // Float channels are passed on unscaled. In both branches a list shorter than four gives 0 for
    // the missing channels, alpha included.
    if (HoldsFloats)
        return video::SColorf(floatAt(0), floatAt(1), floatAt(2), floatAt(3));
    // Ints are channels 0..255; the float form uses the same factor as SColorf.
    f32 channels[4];
    for (u32 k = 0; k < 4; ++k)
        channels[k] = static_cast<f32>(intAt(k)) * video::SColorf::kByteToUnit;
    return video::SColorf(channels[0], channels[1], channels[2], channels[3]);
}

video::SColor CNumbersAttribute::getColor() const
{
    return getColorf().toSColor();
}

core::string<char> CNumbersAttribute::getString() const
{
    core::string<char> text;
    for (u32 k = 0; k < Count; ++k) {
        if (HoldsFloats)
            text += Floats[k];
        else
            text += Ints[k];
        // The last number gets no separator: the ints 10 and 20 give "10, 20". The base setString
        // skips the comma and space when it reads such text.
        if (k + 1 < Count)
            text.append(", ");
    }
    return text;
}

core::string<wchar_t> CNumbersAttribute::getStringW() const
{
    // getString is virtual, so a subclass that overrides it changes the wide text too, unless it
    // also overrides this method.
    return core::string<wchar_t>(getString());
}

bool CNumbersAttribute::getBool() const
{
    // One non-zero number anywhere is enough; the search stops at the first.
    for (u32 k = 0; k < Count; ++k) {
        // NaN counts as non-zero.
        if (HoldsFloats ? Floats[k] != 0.0f : Ints[k] != 0)
            return true;
    }
    return false;
}

core::vector3d<f32> CNumbersAttribute::getVector3d() const
{
    return core::vector3d<f32>(floatAt(0), floatAt(1), floatAt(2));
}

core::position2d<s32> CNumbersAttribute::getPosition() const
{
    return core::position2d<s32>(intAt(0), intAt(1));
}

core::rect<s32> CNumbersAttribute::getRect() const
{
    const s32 x1 = intAt(0);
    const s32 y1 = intAt(1);
    // A missing second corner falls back to the first instead of 0, so the position 5, 7 becomes
    // the empty rectangle 5, 7, 5, 7 and does not stretch to the origin.
    const s32 x2 = Count > 2 ? intAt(2) : x1;
    const s32 y2 = Count > 3 ? intAt(3) : y1;
    return core::rect<s32>(x1, y1, x2, y2);
}

core::quaternion CNumbersAttribute::getQuaternion() const
{
    return core::quaternion(floatAt(0), floatAt(1), floatAt(2), floatAt(3));
}

core::matrix4 CNumbersAttribute::getMatrix() const
{
    // Starting from the identity matters for short lists: four numbers replace only the first row,
    // and the other rows keep their identity values.
    core::matrix4 m = identity();
    for (u32 k = 0; k < Count && k < 16; ++k)
        m[k] = floatAt(k);
    return m;
}

core::triangle3d<f32> CNumbersAttribute::getTriangle() const
{
    core::triangle3d<f32> t;
    core::vector3d<f32>* points[3] = {&t.pointA, &t.pointB, &t.pointC};
    for (u32 i = 0; i < 3; ++i)
        *points[i] = core::vector3d<f32>(floatAt(i * 3), floatAt(i * 3 + 1), floatAt(i * 3 + 2));
    return t;
}

core::line2d<f32> CNumbersAttribute::getLine2d() const
{
    return core::line2d<f32>(floatAt(0), floatAt(1), floatAt(2), floatAt(3));
}

core::line3d<f32> CNumbersAttribute::getLine3d() const
{
    return core::line3d<f32>(floatAt(0), floatAt(1), floatAt(2), floatAt(3), floatAt(4), floatAt(5));
}

core::aabbox3d<f32> CNumbersAttribute::getBox3d() const
{
    return core::aabbox3d<f32>(floatAt(0), floatAt(1), floatAt(2), floatAt(3), floatAt(4), floatAt(5));
}

core::plane3d<f32> CNumbersAttribute::getPlane() const
{
    // The first three numbers are the normal and the fourth is d, as setPlane stores them; a
    // three-number list gives d = 0.
    core::plane3d<f32> p;
    p.normal = core::vector3d<f32>(floatAt(0), floatAt(1), floatAt(2));
    p.d = floatAt(3);
    return p;
}

// ---- setters

void CNumbersAttribute::setInt(s32 value)
{
    for (u32 k = 0; k < Count; ++k)
        storeInt(k, value);
}

void CNumbersAttribute::setFloat(f32 value)
{
    for (u32 k = 0; k < Count; ++k)
        storeFloat(k, value);
}

void CNumbersAttribute::setBool(bool value)
{
    // Goes through the virtual setInt, so a subclass with its own setInt decides what 1 and 0
    // mean.
    setInt(value ? 1 : 0);
}

void CNumbersAttribute::setString(const char* text)
{
    // Clearing comes before the null test, so null text zeroes the list. Text with too few numbers
    // leaves the rest at 0: "10, 20" makes a rectangle 10, 20, 0, 0.
    setAllZero();
    if (!text)
        return;
    const char* p = text;
    for (u32 k = 0; k < Count && *p; ++k) {
        // Bytes of 0x80 and above count as below '0' and are skipped too.
        while (*p && *p != '-' && !(*p >= '0' && *p <= '9'))
            ++p;
        // The skipping above may have run to the terminator; stopping here leaves the remaining
        // numbers at 0.
        if (!*p)
            break;
        f32 value = 0.0f;
        // The returned pointer is where the next round goes on, so text after the last wanted
        // number is never looked at.
        p = core::fastAtof(p, value);
        storeFloat(k, value);
    }
}

void CNumbersAttribute::setColorf(const video::SColorf& color)
{
    setAllZero();
    const f32 channels[4] = {color.r, color.g, color.b, color.a};
    // Int lists hold channels scaled to 255 and truncated: 0.5 becomes 127.5 and is stored as 127.
    // On a three-number list alpha is dropped.
    for (u32 k = 0; k < 4; ++k) {
        if (HoldsFloats)
            storeFloat(k, channels[k]);
        else
            storeInt(k, core::saturatingToS32(channels[k] * 255.0f));
    }
}

void CNumbersAttribute::setColor(video::SColor color)
{
    setAllZero();
    if (HoldsFloats) {
        // The same factor as SColorf, so every colour path gives the same floats.
        const video::SColorf c(color);
        storeFloat(0, c.r);
        storeFloat(1, c.g);
        storeFloat(2, c.b);
        storeFloat(3, c.a);
    } else {
        // The bytes go in unchanged. A detour through unit floats could lose one step when
        // truncated back to int.
        storeInt(0, static_cast<s32>(color.getRed()));
        storeInt(1, static_cast<s32>(color.getGreen()));
        storeInt(2, static_cast<s32>(color.getBlue()));
        storeInt(3, static_cast<s32>(color.getAlpha()));
    }
}

void CNumbersAttribute::setVector3d(const core::vector3d<f32>& v)
{
    // The clearing matters on longer lists: a quaternion set from a vector ends with its fourth
    // number at 0.
    setAllZero();
    storeFloat(0, v.x);
    storeFloat(1, v.y);
    storeFloat(2, v.z);
}

void CNumbersAttribute::setPosition(const core::position2d<s32>& v)
{
    setAllZero();
    storeInt(0, v.x);
    storeInt(1, v.y);
}

void CNumbersAttribute::setRect(const core::rect<s32>& v)
{
    setAllZero();
    storeInt(0, v.upperLeftCorner.x);
    storeInt(1, v.upperLeftCorner.y);
    storeInt(2, v.lowerRightCorner.x);
    storeInt(3, v.lowerRightCorner.y);
}

void CNumbersAttribute::setQuaternion(const core::quaternion& v)
{
    setAllZero();
    storeFloat(0, v.X);
    storeFloat(1, v.Y);
    storeFloat(2, v.Z);
    storeFloat(3, v.W);
}

void CNumbersAttribute::setMatrix(const core::matrix4& v)
{
    setAllZero();
    // All 16 elements are offered and storeFloat drops those past Count, so a four-number list
    // keeps just the first row.
    for (u32 k = 0; k < 16; ++k)
        storeFloat(k, v[k]);
}

void CNumbersAttribute::setVector2d(const core::vector2d<f32>& v)
{
    setAllZero();
    storeFloat(0, v.x);
    storeFloat(1, v.y);
}

void CNumbersAttribute::setVector2dInt(const core::vector2d<s32>& v)
{
    setAllZero();
    storeInt(0, v.x);
    storeInt(1, v.y);
}

void CNumbersAttribute::setLine2d(const core::line2d<f32>& v)
{
    setAllZero();
    storeFloat(0, v.start.x);
    storeFloat(1, v.start.y);
    storeFloat(2, v.end.x);
    storeFloat(3, v.end.y);
}

void CNumbersAttribute::setLine2dInt(const core::line2d<s32>& v)
{
    setAllZero();
    storeInt(0, v.start.x);
    storeInt(1, v.start.y);
    storeInt(2, v.end.x);
    storeInt(3, v.end.y);
}

// Width and height take the places of x and y, so getPosition reads them back.
void CNumbersAttribute::setDimension2d(const core::dimension2d<s32>& v)
{
    setAllZero();
    storeInt(0, v.width);
    storeInt(1, v.height);
}

void CNumbersAttribute::setPlane(const core::plane3d<f32>& v)
{
    setAllZero();
    storeFloat(0, v.normal.x);
    storeFloat(1, v.normal.y);
    storeFloat(2, v.normal.z);
    storeFloat(3, v.d);
}

// ---- colours

s32 CColorfAttribute::getInt() const
{
    // The unsigned bits are reinterpreted as signed: opaque red, 0xffff0000, returns -65536.
    return static_cast<s32>(getColor().color);
}

f32 CColorfAttribute::getFloat() const
{
    // Without a cast to s32, opaque red gives 4294901760. An f32 holds 24 significant bits, so
    // getInt is the one that returns the exact packed value.
    return static_cast<f32>(getColor().color);
}

void CColorfAttribute::setInt(s32 value)
{
    // The value is split into channels, unlike the base setInt, which would write it into each
    // number. All four numbers are written, so no clearing is needed.
    const video::SColorf c(video::SColor(static_cast<u32>(value)));
    storeFloat(0, c.r);
    storeFloat(1, c.g);
    storeFloat(2, c.b);
    storeFloat(3, c.a);
}

void CColorfAttribute::setFloat(f32 value)
{
    setInt(packedColorFromFloat(value));
}

core::string<wchar_t> CColorAttribute::getStringW() const
{
    // Eight hex digits and the terminator fit easily. The zero padding keeps the width fixed, so a
    // red with alpha 0 reads "00ff0000".
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%08x", static_cast<unsigned>(getColor().color));
    return core::string<wchar_t>(buffer);
}

void CColorAttribute::setString(const char* text)
{
    unsigned value = 0;
    // The colour changes only if sscanf converted a number. At most eight characters of it are
    // read, so "ff00ff00" sets opaque green.
    if (text && std::sscanf(text, "%08x", &value) == 1)
        setColor(video::SColor(static_cast<u32>(value)));
}

// ---- geometry

core::matrix4 CVector3DAttribute::getMatrix() const
{
    // The base version would put the vector into the first row; a translation belongs in elements
    // 12 to 14, the start of the last row.
    core::matrix4 m = identity();
    m[12] = floatAt(0);
    m[13] = floatAt(1);
    m[14] = floatAt(2);
    return m;
}

core::quaternion CMatrixAttribute::getQuaternion() const
{
    const core::matrix4 m = getMatrix();
    auto M = [&m](u32 r, u32 c) { return matrixAt(m, r, c); };
    f32 x, y, z, w;
    // For a pure rotation this sum is four times w squared. The identity gives t = 4, then s = 4,
    // w = 1 and x, y, z = 0.
    const f32 t = M(0, 0) + M(1, 1) + M(2, 2) + 1.0f;
    if (t > 0.0f) {
        const f32 s = std::sqrt(t) * 2.0f;
        x = (M(2, 1) - M(1, 2)) / s;
        y = (M(0, 2) - M(2, 0)) / s;
        z = (M(1, 0) - M(0, 1)) / s;
        w = s * 0.25f;
    } else if (M(0, 0) > M(1, 1) && M(0, 0) > M(2, 2)) {
        // With t at 0 or below, w cannot serve as divisor, so the component with the largest
        // diagonal element is solved first. A half turn about x has the diagonal 1, -1, -1: t = 0,
        // s = 4 and x = 1.
        const f32 s = std::sqrt(1.0f + M(0, 0) - M(1, 1) - M(2, 2)) * 2.0f;
        x = s * 0.25f;
        y = (M(0, 1) + M(1, 0)) / s;
        z = (M(2, 0) + M(0, 2)) / s;
        w = (M(2, 1) - M(1, 2)) / s;
    } else if (M(1, 1) > M(2, 2)) {
        // Same scheme with y as the divisor: s is four times y.
        const f32 s = std::sqrt(1.0f + M(1, 1) - M(0, 0) - M(2, 2)) * 2.0f;
        x = (M(0, 1) + M(1, 0)) / s;
        y = s * 0.25f;
        z = (M(1, 2) + M(2, 1)) / s;
        w = (M(0, 2) - M(2, 0)) / s;
    } else {
        // Same scheme with z, the case left when neither of the other diagonal elements is the
        // largest.
        const f32 s = std::sqrt(1.0f + M(2, 2) - M(0, 0) - M(1, 1)) * 2.0f;
        x = (M(0, 2) + M(2, 0)) / s;
        y = (M(1, 2) + M(2, 1)) / s;
        z = s * 0.25f;
        w = (M(1, 0) - M(0, 1)) / s;
    }
    const f32 n = x * x + y * y + z * z + w * w;
    // Scaling in the matrix makes the length differ from 1. A uniform scale of 2 gives t = 7 and n
    // = 1.75, and dividing by the root brings w back to 1.
    if (n != 1.0f) {
        const f32 inv = 1.0f / std::sqrt(n);
        x *= inv;
        y *= inv;
        z *= inv;
        w *= inv;
    }
    return core::quaternion(x, y, z, w);
}

core::matrix4 CQuaternionAttribute::getMatrix() const
{
    const core::quaternion q = getQuaternion();
    const f32 X = q.X, Y = q.Y, Z = q.Z, W = q.W;
    core::matrix4 m = identity();
    // The signs pair with CMatrixAttribute::getQuaternion, where m[4] - m[1] yields 4ZW; change
    // both together. A quarter turn about z, with Z and W about 0.7071, gives m[0] = 0, m[1] = -1,
    // m[4] = 1 and m[5] = 0.
    m[0] = 1.0f - 2.0f * Y * Y - 2.0f * Z * Z;
    m[1] = 2.0f * X * Y - 2.0f * Z * W;
    m[2] = 2.0f * X * Z + 2.0f * Y * W;
    m[3] = 0.0f;
    m[4] = 2.0f * X * Y + 2.0f * Z * W;
    m[5] = 1.0f - 2.0f * X * X - 2.0f * Z * Z;
    m[6] = 2.0f * Z * Y - 2.0f * X * W;
    m[7] = 0.0f;
    m[8] = 2.0f * X * Z - 2.0f * Y * W;
    m[9] = 2.0f * Z * Y + 2.0f * X * W;
    m[10] = 1.0f - 2.0f * X * X - 2.0f * Y * Y;
    m[11] = 0.0f;
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
    return m;
}

core::plane3d<f32> CTriangleAttribute::getPlane() const
{
    const core::triangle3d<f32> t = getTriangle();
    const core::vector3d<f32>& a = t.pointA;
    const f32 ux = t.pointB.x - a.x, uy = t.pointB.y - a.y, uz = t.pointB.z - a.z;
    const f32 vx = t.pointC.x - a.x, vy = t.pointC.y - a.y, vz = t.pointC.z - a.z;
    // The cross product of the edges from A to B and from A to C. Swapping B and C flips the
    // normal.
    f32 nx = uy * vz - uz * vy;
    f32 ny = uz * vx - ux * vz;
    f32 nz = ux * vy - uy * vx;
    const f32 q = nx * nx + ny * ny + nz * nz;
    // q is the squared length. Up to 0.000001, a length of about 0.001, the normal is left
    // unscaled, which avoids dividing by zero.
    if (!(q + 0.000001f >= 0.0f && q - 0.000001f <= 0.0f)) {
        const f32 inv = 1.0f / std::sqrt(q);
        nx *= inv;
        ny *= inv;
        nz *= inv;
    }
    core::plane3d<f32> p;
    p.normal = core::vector3d<f32>(nx, ny, nz);
    // Chosen so that normal times point plus d is 0 on the plane; it must follow the scaling.
    // Points (0,0,2), (1,0,2) and (0,1,2) give the normal (0,0,1) and d = -2.
    p.d = -(a.x * nx + a.y * ny + a.z * nz);
    return p;
}

} // namespace io
} // namespace kel
