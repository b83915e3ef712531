#pragma once
// Fixed-length lists of ints or floats behind colours, points, rectangles,
// vectors and the other geometric attribute values. Every representation
// maps onto the list by one rule: its components, in a fixed order, are the
// numbers 0, 1, 2 ... The subclasses fix the length and kind and add the few
// conversions the rule cannot express.
#include "core/IAttribute.h"

namespace kel {
namespace io {

class CNumbersAttribute : public IAttribute {
public:
    CNumbersAttribute(const char* name, const video::SColorf& value);
    CNumbersAttribute(const char* name, const core::position2d<s32>& value);
    CNumbersAttribute(const char* name, const core::rect<s32>& value);
    CNumbersAttribute(const char* name, const core::vector3d<f32>& value);
    CNumbersAttribute(const char* name, const core::matrix4& value);
    CNumbersAttribute(const char* name, const core::quaternion& value);
    CNumbersAttribute(const char* name, const core::aabbox3d<f32>& value);
    CNumbersAttribute(const char* name, const core::plane3d<f32>& value);
    CNumbersAttribute(const char* name, const core::triangle3d<f32>& value);
    CNumbersAttribute(const char* name, const core::line2d<f32>& value);
    CNumbersAttribute(const char* name, const core::line3d<f32>& value);

    s32 getInt() const override;
    f32 getFloat() const override;
    video::SColorf getColorf() const override;
    video::SColor getColor() const override;
    // The numbers joined by ", ": ints in decimal, floats as "%0.6f".
    core::string<char> getString() const override;
    core::string<wchar_t> getStringW() const override;
    bool getBool() const override;
    core::vector3d<f32> getVector3d() const override;
    core::position2d<s32> getPosition() const override;
    core::rect<s32> getRect() const override;
    core::quaternion getQuaternion() const override;
    core::matrix4 getMatrix() const override;
    core::triangle3d<f32> getTriangle() const override;
    core::line2d<f32> getLine2d() const override;
    core::line3d<f32> getLine3d() const override;
    core::aabbox3d<f32> getBox3d() const override;
    core::plane3d<f32> getPlane() const override;

    void setInt(s32 value) override;
    void setFloat(f32 value) override;
    void setBool(bool value) override;
    // Reads up to Count numbers, skipping everything that cannot start one.
    void setString(const char* text) override;
    void setColorf(const video::SColorf& color) override;
    void setColor(video::SColor color) override;
    void setVector3d(const core::vector3d<f32>& v) override;
    void setPosition(const core::position2d<s32>& v) override;
    void setRect(const core::rect<s32>& v) override;
    void setQuaternion(const core::quaternion& v) override;
    void setMatrix(const core::matrix4& v) override;
    void setVector2d(const core::vector2d<f32>& v) override;
    void setVector2dInt(const core::vector2d<s32>& v) override;
    void setLine2d(const core::line2d<f32>& v) override;
    void setLine2dInt(const core::line2d<s32>& v) override;
    void setDimension2d(const core::dimension2d<s32>& v) override;
    void setPlane(const core::plane3d<f32>& v) override;

    s32 getType() const override { return HoldsFloats ? EAT_FLOATARRAY : EAT_INTARRAY; }
    const wchar_t* getTypeString() const override { return HoldsFloats ? L"floatlist" : L"intlist"; }

    // Number k as float / as int (truncated, saturating); 0 beyond Count.
    f32 floatAt(u32 k) const;
    s32 intAt(u32 k) const;
    // Stores into number k when k < Count, converting to the list's kind.
    void storeFloat(u32 k, f32 value);
    void storeInt(u32 k, s32 value);
    void setAllZero();

    core::dynarray<s32> Ints;
    core::dynarray<f32> Floats;
    const u32 Count;
    const bool HoldsFloats;

protected:
    CNumbersAttribute(const char* name, u32 count, bool holdsFloats);
};

// Colour as four float channels; reads and writes whole ARGB values as ints.
class CColorfAttribute : public CNumbersAttribute {
public:
    CColorfAttribute(const char* name, const video::SColorf& value) : CNumbersAttribute(name, value) {}

    // The packed ARGB bits of getColor.
    s32 getInt() const override;
    // The packed value read as unsigned.
    f32 getFloat() const override;
    void setInt(s32 value) override;
    void setFloat(f32 value) override;

    s32 getType() const override { return EAT_COLORF; }
    const wchar_t* getTypeString() const override { return L"colorf"; }
};

// Colour whose wide text is its "%08x" ARGB value. Its narrow text stays
// the list of channels, so only the wide text round-trips.
class CColorAttribute : public CColorfAttribute {
public:
    CColorAttribute(const char* name, const video::SColorf& value) : CColorfAttribute(name, value) {}

    core::string<wchar_t> getStringW() const override;
    // Reads a hex ARGB value; text without one keeps the colour.
    void setString(const char* text) override;

    s32 getType() const override { return EAT_COLOR; }
    const wchar_t* getTypeString() const override { return L"color"; }
};

class CVector3DAttribute : public CNumbersAttribute {
public:
    CVector3DAttribute(const char* name, const core::vector3d<f32>& value) : CNumbersAttribute(name, value) {}

    // A translation by the vector.
    core::matrix4 getMatrix() const override;

    s32 getType() const override { return EAT_VECTOR3D; }
    const wchar_t* getTypeString() const override { return L"vector3d"; }
};

class CPosition2DAttribute : public CNumbersAttribute {
public:
    CPosition2DAttribute(const char* name, const core::position2d<s32>& value) : CNumbersAttribute(name, value) {}

    s32 getType() const override { return EAT_POSITION2D; }
    const wchar_t* getTypeString() const override { return L"position"; }
};

class CRectAttribute : public CNumbersAttribute {
public:
    CRectAttribute(const char* name, const core::rect<s32>& value) : CNumbersAttribute(name, value) {}

    s32 getType() const override { return EAT_RECT; }
    const wchar_t* getTypeString() const override { return L"rect"; }
};

class CMatrixAttribute : public CNumbersAttribute {
public:
    CMatrixAttribute(const char* name, const core::matrix4& value) : CNumbersAttribute(name, value) {}

    // The normalised rotation of the matrix.
    core::quaternion getQuaternion() const override;

    s32 getType() const override { return EAT_MATRIX; }
    const wchar_t* getTypeString() const override { return L"matrix"; }
};

class CQuaternionAttribute : public CNumbersAttribute {
public:
    CQuaternionAttribute(const char* name, const core::quaternion& value) : CNumbersAttribute(name, value) {}

    // The rotation matrix of the quaternion as stored (not normalised).
    core::matrix4 getMatrix() const override;

    s32 getType() const override { return EAT_QUATERNION; }
    const wchar_t* getTypeString() const override { return L"quaternion"; }
};

class CBBoxAttribute : public CNumbersAttribute {
public:
    CBBoxAttribute(const char* name, const core::aabbox3d<f32>& value) : CNumbersAttribute(name, value) {}

    s32 getType() const override { return EAT_BBOX; }
    const wchar_t* getTypeString() const override { return L"box3d"; }
};

class CPlaneAttribute : public CNumbersAttribute {
public:
    CPlaneAttribute(const char* name, const core::plane3d<f32>& value) : CNumbersAttribute(name, value) {}

    s32 getType() const override { return EAT_PLANE; }
    const wchar_t* getTypeString() const override { return L"plane"; }
};

class CTriangleAttribute : public CNumbersAttribute {
public:
    CTriangleAttribute(const char* name, const core::triangle3d<f32>& value) : CNumbersAttribute(name, value) {}

    // The plane through the three points; a degenerate triangle keeps the zero normal.
    core::plane3d<f32> getPlane() const override;

    s32 getType() const override { return EAT_TRIANGLE3D; }
    const wchar_t* getTypeString() const override { return L"triangle"; }
};

class CLine2dAttribute : public CNumbersAttribute {
public:
    CLine2dAttribute(const char* name, const core::line2d<f32>& value) : CNumbersAttribute(name, value) {}

    s32 getType() const override { return EAT_LINE2D; }
    const wchar_t* getTypeString() const override { return L"line2d"; }
};

class CLine3dAttribute : public CNumbersAttribute {
public:
    CLine3dAttribute(const char* name, const core::line3d<f32>& value) : CNumbersAttribute(name, value) {}

    s32 getType() const override { return EAT_LINE3D; }
    const wchar_t* getTypeString() const override { return L"line3d"; }
};

} // namespace io
} // namespace kel
