#pragma once
// One named value of an attribute set. Every value answers every
// representation: a class converts its stored form by fixed rules, and a
// representation it does not support reads as the defaults below and is
// ignored on writing.
#include "core/IReferenceCounted.h"
#include "core/kelTypes.h"
#include "core/kelString.h"
#include "core/dynarray.h"
#include "core/SColor.h"
#include "core/position2d.h"
#include "core/vector2d.h"
#include "core/dimension2d.h"
#include "core/rect.h"
#include "core/line2d.h"
#include "core/vector3d.h"
#include "core/line3d.h"
#include "core/aabbox3d.h"
#include "core/plane3d.h"
#include "core/triangle3d.h"
#include "core/matrix4.h"
#include "core/quaternion.h"
#include "core/EAttributes.h"

namespace kel {
namespace io {

class IAttribute : public virtual IReferenceCounted {
public:
    explicit IAttribute(const char* name) : Name(name) {}
    ~IAttribute() override = default;

    virtual s32 getInt() const { return 0; }
    virtual f32 getFloat() const { return 0.0f; }
    virtual video::SColorf getColorf() const { return video::SColorf(1.0f, 1.0f, 1.0f, 1.0f); }
    virtual video::SColor getColor() const { return video::SColor(0xFFFFFFFFu); }
    // Narrow copy of getStringW: each unit keeps its low 8 bits.
    virtual core::string<char> getString() const { return core::string<char>(getStringW()); }
    virtual core::string<wchar_t> getStringW() const { return core::string<wchar_t>(); }
    virtual core::dynarray<core::string<wchar_t>> getStringWArray() const
    {
        return core::dynarray<core::string<wchar_t>>();
    }
    virtual bool getBool() const { return false; }
    // Copies at most maxLength bytes into outData; the base leaves it untouched.
    virtual void getBinary(void* outData, s32 maxLength) const
    {
        (void)outData;
        (void)maxLength;
    }
    virtual core::vector3d<f32> getVector3d() const { return core::vector3d<f32>(0.0f, 0.0f, 0.0f); }
    virtual core::position2d<s32> getPosition() const { return core::position2d<s32>(0, 0); }
    virtual core::rect<s32> getRect() const { return core::rect<s32>(0, 0, 0, 0); }
    virtual core::quaternion getQuaternion() const { return core::quaternion(); }
    virtual core::matrix4 getMatrix() const;
    virtual core::triangle3d<f32> getTriangle() const;
    virtual core::vector2d<f32> getVector2d() const { return core::vector2d<f32>(0.0f, 0.0f); }
    virtual core::vector2d<s32> getVector2dInt() const { return core::vector2d<s32>(0, 0); }
    virtual core::line2d<f32> getLine2d() const { return core::line2d<f32>(0.0f, 0.0f, 1.0f, 1.0f); }
    virtual core::line2d<s32> getLine2dInt() const { return core::line2d<s32>(0, 0, 1, 1); }
    virtual core::line3d<f32> getLine3d() const;
    virtual core::line3d<s32> getLine3dInt() const;
    virtual core::dimension2d<s32> getDimension2d() const { return core::dimension2d<s32>(0, 0); }
    virtual core::aabbox3d<f32> getBox3d() const;
    virtual core::plane3d<f32> getPlane() const;
    // No value class holds an object: the object representation is inert.
    virtual IReferenceCounted* getObject() const { return nullptr; }
    virtual const wchar_t* getEnum() const { return nullptr; }
    virtual void* getUserPointer() const { return nullptr; }

    virtual void setInt(s32 value) { (void)value; }
    virtual void setFloat(f32 value) { (void)value; }
    virtual void setString(const char* text) { (void)text; }
    // Narrows the text (each unit keeps its low 8 bits) and passes it to setString.
    virtual void setStringW(const wchar_t* text);
    virtual void setStringWArray(const core::dynarray<core::string<wchar_t>>& list) { (void)list; }
    virtual void setColorf(const video::SColorf& color) { (void)color; }
    virtual void setColor(video::SColor color) { (void)color; }
    virtual void setBool(bool value) { (void)value; }
    virtual void setBinary(const void* data, s32 length)
    {
        (void)data;
        (void)length;
    }
    virtual void setVector3d(const core::vector3d<f32>& v) { (void)v; }
    virtual void setPosition(const core::position2d<s32>& v) { (void)v; }
    virtual void setRect(const core::rect<s32>& v) { (void)v; }
    virtual void setQuaternion(const core::quaternion& v) { (void)v; }
    virtual void setMatrix(const core::matrix4& v) { (void)v; }
    virtual void setTriangle(const core::triangle3d<f32>& v) { (void)v; }
    virtual void setVector2d(const core::vector2d<f32>& v) { (void)v; }
    virtual void setVector2dInt(const core::vector2d<s32>& v) { (void)v; }
    virtual void setLine2d(const core::line2d<f32>& v) { (void)v; }
    virtual void setLine2dInt(const core::line2d<s32>& v) { (void)v; }
    virtual void setLine3d(const core::line3d<f32>& v) { (void)v; }
    virtual void setLine3dInt(const core::line3d<s32>& v) { (void)v; }
    virtual void setDimension2d(const core::dimension2d<s32>& v) { (void)v; }
    virtual void setBox3d(const core::aabbox3d<f32>& v) { (void)v; }
    virtual void setPlane(const core::plane3d<f32>& v) { (void)v; }
    virtual void setUserPointer(void* pointer) { (void)pointer; }
    // value and a null-terminated list of literals (the list may be null).
    virtual void setEnum(const wchar_t* value, const wchar_t* const* literals)
    {
        (void)value;
        (void)literals;
    }
    virtual void setObject(IReferenceCounted* object) { (void)object; }

    virtual s32 getType() const = 0;
    virtual const wchar_t* getTypeString() const = 0;

    const core::string<char>& getName() const { return Name; }

    // Set once by the constructor; attribute sets index values by it.
    const core::string<char> Name;
};

} // namespace io
} // namespace kel
