#pragma once
// Ordered set of named, typed values: what elements write their properties
// into and read them back from. Lookup by name takes the first attribute of
// that name (names may repeat); a missing name or a position out of range
// gives the group's default or does nothing. Nothing is ever reported.
#include "core/IReferenceCounted.h"
#include "core/kelTypes.h"
#include "core/kelString.h"
#include "core/dynarray.h"
#include "core/SColor.h"
#include "core/position2d.h"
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
#include "core/AttributeKey.h"

namespace kel {
namespace io {

class IAttribute;

class IAttributes : public virtual IReferenceCounted {
public:
    using stringc = core::string<char>;
    using stringw = core::string<wchar_t>;
    using stringw_list = core::dynarray<core::string<wchar_t>>;

    // General operations.
    virtual u32 getAttributeCount() const = 0;
    // Points into the attribute: valid until that attribute is removed. Null when out of range.
    virtual const char* getAttributeName(s32 index) const = 0;
    // Type numbers of EAttributes.h; EAT_UNKNOWN when missing.
    virtual s32 getAttributeType(const char* name) const = 0;
    virtual s32 getAttributeTypeAt(s32 index) const = 0;
    // "unknown" when missing.
    virtual const wchar_t* getAttributeTypeString(const char* name) const = 0;
    virtual const wchar_t* getAttributeTypeStringAt(s32 index) const = 0;
    virtual bool existsAttribute(const char* name) const = 0;
    // Position of the first attribute of that name, -1 when missing.
    virtual s32 findAttribute(const char* name) const = 0;
    // The first attribute of that name, or null when missing: one lookup
    // where "exists?" then "get" would take two. Valid until the set changes.
    virtual const IAttribute* findValue(const char* name) const = 0;
    // The same for a key made once (see AttributeKey).
    virtual const IAttribute* findValue(const AttributeKey& key) const = 0;
    virtual void clear() = 0;

    // int (default 0)
    virtual void addInt(const char* name, s32 value) = 0;
    virtual void setInt(const char* name, s32 value) = 0;
    virtual s32 getInt(const char* name) const = 0;
    virtual s32 getIntAt(s32 index) const = 0;
    virtual void setIntAt(s32 index, s32 value) = 0;

    // float (default 0.0)
    virtual void addFloat(const char* name, f32 value) = 0;
    virtual void setFloat(const char* name, f32 value) = 0;
    virtual f32 getFloat(const char* name) const = 0;
    virtual f32 getFloatAt(s32 index) const = 0;
    virtual void setFloatAt(s32 index, f32 value) = 0;

    // narrow string (default empty). setString with a null value removes the
    // first attribute of that name, whatever its type; pass "" for empty.
    virtual void addString(const char* name, const char* value) = 0;
    virtual void setString(const char* name, const char* value) = 0;
    virtual stringc getString(const char* name) const = 0;
    // Copies the text and its terminator into target, cut to targetSize
    // units (terminator included); a size of 0 writes nothing.
    virtual void getStringInto(const char* name, char* target, u32 targetSize) const = 0;
    virtual stringc getStringAt(s32 index) const = 0;
    virtual void setStringAt(s32 index, const char* value) = 0;

    // wide string (default empty); a null value to setStringW removes as setString does.
    virtual void addStringW(const char* name, const wchar_t* value) = 0;
    virtual void setStringW(const char* name, const wchar_t* value) = 0;
    virtual stringw getStringW(const char* name) const = 0;
    virtual void getStringWInto(const char* name, wchar_t* target, u32 targetSize) const = 0;
    virtual stringw getStringWAt(s32 index) const = 0;
    virtual void setStringWAt(s32 index, const wchar_t* value) = 0;

    // binary data, kept as lower-case hex text; a missing name leaves outData untouched.
    virtual void addBinary(const char* name, const void* data, s32 dataSize) = 0;
    virtual void setBinary(const char* name, const void* data, s32 dataSize) = 0;
    virtual void getBinary(const char* name, void* outData, s32 maxSize) const = 0;
    virtual void getBinaryAt(s32 index, void* outData, s32 maxSize) const = 0;
    virtual void setBinaryAt(s32 index, const void* data, s32 dataSize) = 0;

    // list of wide strings (default empty)
    virtual void addStringWArray(const char* name, const stringw_list& value) = 0;
    virtual void setStringWArray(const char* name, const stringw_list& value) = 0;
    virtual stringw_list getStringWArray(const char* name) const = 0;
    virtual stringw_list getStringWArrayAt(s32 index) const = 0;
    virtual void setStringWArrayAt(s32 index, const stringw_list& value) = 0;

    // bool (default false)
    virtual void addBool(const char* name, bool value) = 0;
    virtual void setBool(const char* name, bool value) = 0;
    virtual bool getBool(const char* name) const = 0;
    virtual bool getBoolAt(s32 index) const = 0;
    virtual void setBoolAt(s32 index, bool value) = 0;

    // enumeration: a value text and a null-terminated list of literals.
    // Selects the literal at that position.
    virtual void addEnum(const char* name, s32 literalIndex, const wchar_t* const* literals) = 0;
    virtual void addEnum(const char* name, const char* value, const wchar_t* const* literals) = 0;
    virtual void addEnum(const char* name, const wchar_t* value, const wchar_t* const* literals) = 0;
    virtual void addEnum(const char* name, const char* value, const char* const* literals) = 0;
    virtual void addEnum(const char* name, s32 literalIndex, const char* const* literals) = 0;
    virtual void setEnum(const char* name, const wchar_t* value, const wchar_t* const* literals) = 0;
    // Points into the attribute: copy it before changing the set. Null when missing.
    virtual const wchar_t* getEnum(const char* name) const = 0;
    // Position of the value in the given list (case-sensitive), -1 when absent.
    virtual s32 getEnumIndex(const char* name, const char* const* literals) const = 0;
    virtual s32 getEnumIndex(const char* name, const wchar_t* const* literals) const = 0;
    virtual s32 getEnumIndexAt(s32 index, const char* const* literals) const = 0;
    virtual const wchar_t* getEnumAt(s32 index) const = 0;
    // Replaces outLiterals only when the attribute is an enumeration.
    virtual void getEnumLiterals(const char* name, stringw_list& outLiterals) const = 0;
    virtual void getEnumLiteralsAt(s32 index, stringw_list& outLiterals) const = 0;
    virtual void setEnumAt(s32 index, const wchar_t* value, const wchar_t* const* literals) = 0;

    // color (default 0x00000000)
    virtual void addColor(const char* name, video::SColor value) = 0;
    virtual void setColor(const char* name, video::SColor value) = 0;
    virtual video::SColor getColor(const char* name) const = 0;
    virtual video::SColor getColorAt(s32 index) const = 0;
    virtual void setColorAt(s32 index, video::SColor value) = 0;

    // colorf (default 0, 0, 0, 1)
    virtual void addColorf(const char* name, const video::SColorf& value) = 0;
    virtual void setColorf(const char* name, const video::SColorf& value) = 0;
    virtual video::SColorf getColorf(const char* name) const = 0;
    virtual video::SColorf getColorfAt(s32 index) const = 0;
    virtual void setColorfAt(s32 index, const video::SColorf& value) = 0;

    // vector3d (default 0, 0, 0)
    virtual void addVector3d(const char* name, const core::vector3d<f32>& value) = 0;
    virtual void setVector3d(const char* name, const core::vector3d<f32>& value) = 0;
    virtual core::vector3d<f32> getVector3d(const char* name) const = 0;
    virtual core::vector3d<f32> getVector3dAt(s32 index) const = 0;
    virtual void setVector3dAt(s32 index, const core::vector3d<f32>& value) = 0;

    // position (default 0, 0)
    virtual void addPosition(const char* name, const core::position2d<s32>& value) = 0;
    virtual void setPosition(const char* name, const core::position2d<s32>& value) = 0;
    virtual core::position2d<s32> getPosition(const char* name) const = 0;
    virtual core::position2d<s32> getPositionAt(s32 index) const = 0;
    virtual void setPositionAt(s32 index, const core::position2d<s32>& value) = 0;

    // rect (default both corners 0, 0)
    virtual void addRect(const char* name, const core::rect<s32>& value) = 0;
    virtual void setRect(const char* name, const core::rect<s32>& value) = 0;
    virtual core::rect<s32> getRect(const char* name) const = 0;
    virtual core::rect<s32> getRectAt(s32 index) const = 0;
    virtual void setRectAt(s32 index, const core::rect<s32>& value) = 0;

    // matrix (default identity)
    virtual void addMatrix(const char* name, const core::matrix4& value) = 0;
    virtual void setMatrix(const char* name, const core::matrix4& value) = 0;
    virtual core::matrix4 getMatrix(const char* name) const = 0;
    virtual core::matrix4 getMatrixAt(s32 index) const = 0;
    virtual void setMatrixAt(s32 index, const core::matrix4& value) = 0;

    // quaternion (default 0, 1, 0, 0)
    virtual void addQuaternion(const char* name, const core::quaternion& value) = 0;
    virtual void setQuaternion(const char* name, const core::quaternion& value) = 0;
    virtual core::quaternion getQuaternion(const char* name) const = 0;
    virtual core::quaternion getQuaternionAt(s32 index) const = 0;
    virtual void setQuaternionAt(s32 index, const core::quaternion& value) = 0;

    // box3d (default both corners 0, 0, 0)
    virtual void addBox3d(const char* name, const core::aabbox3d<f32>& value) = 0;
    virtual void setBox3d(const char* name, const core::aabbox3d<f32>& value) = 0;
    virtual core::aabbox3d<f32> getBox3d(const char* name) const = 0;
    virtual core::aabbox3d<f32> getBox3dAt(s32 index) const = 0;
    virtual void setBox3dAt(s32 index, const core::aabbox3d<f32>& value) = 0;

    // plane (default normal 0, 1, 0, distance 0)
    virtual void addPlane(const char* name, const core::plane3d<f32>& value) = 0;
    virtual void setPlane(const char* name, const core::plane3d<f32>& value) = 0;
    virtual core::plane3d<f32> getPlane(const char* name) const = 0;
    virtual core::plane3d<f32> getPlaneAt(s32 index) const = 0;
    virtual void setPlaneAt(s32 index, const core::plane3d<f32>& value) = 0;

    // triangle (default three points 0, 0, 0)
    virtual void addTriangle(const char* name, const core::triangle3d<f32>& value) = 0;
    virtual void setTriangle(const char* name, const core::triangle3d<f32>& value) = 0;
    virtual core::triangle3d<f32> getTriangle(const char* name) const = 0;
    virtual core::triangle3d<f32> getTriangleAt(s32 index) const = 0;
    virtual void setTriangleAt(s32 index, const core::triangle3d<f32>& value) = 0;

    // line2d (default 0, 0 to 0, 0)
    virtual void addLine2d(const char* name, const core::line2d<f32>& value) = 0;
    virtual void setLine2d(const char* name, const core::line2d<f32>& value) = 0;
    virtual core::line2d<f32> getLine2d(const char* name) const = 0;
    virtual core::line2d<f32> getLine2dAt(s32 index) const = 0;
    virtual void setLine2dAt(s32 index, const core::line2d<f32>& value) = 0;

    // line3d (default 0, 0, 0 to 0, 0, 0)
    virtual void addLine3d(const char* name, const core::line3d<f32>& value) = 0;
    virtual void setLine3d(const char* name, const core::line3d<f32>& value) = 0;
    virtual core::line3d<f32> getLine3d(const char* name) const = 0;
    virtual core::line3d<f32> getLine3dAt(s32 index) const = 0;
    virtual void setLine3dAt(s32 index, const core::line3d<f32>& value) = 0;

    // object: no value class holds one, so these never add and always give null.
    virtual void addObject(const char* name, IReferenceCounted* object) = 0;
    virtual void setObject(const char* name, IReferenceCounted* object) = 0;
    virtual IReferenceCounted* getObject(const char* name) const = 0;
    virtual IReferenceCounted* getObjectAt(s32 index) const = 0;
    virtual void setObjectAt(s32 index, IReferenceCounted* object) = 0;

    // user pointer: stored as given, never owned (default null).
    virtual void addUserPointer(const char* name, void* pointer) = 0;
    virtual void setUserPointer(const char* name, void* pointer) = 0;
    virtual void* getUserPointer(const char* name) const = 0;
    virtual void* getUserPointerAt(s32 index) const = 0;
    virtual void setUserPointerAt(s32 index, void* pointer) = 0;
};

// A new, empty set; the caller holds its one reference.
IAttributes* createAttributes();

} // namespace io
} // namespace kel
