#pragma once
// The attribute set that undo snapshots are written into. While only the add
// operations that the packed form carries are called, it keeps nothing but a
// compact log of them (no attribute objects at all); the undo manager takes
// a copy of that log as the snapshot. Any other call first replays the log into the
// set, which from then on is a plain attribute set.
//
// The overrides below are mechanical: keep them in step with IAttributes.
#include <vector>
#include "core/CAttributes.h"
#include "document/AttributeLog.h"

namespace kel {
namespace io {

class CSnapshotAttributes : public CAttributes {
public:
    CSnapshotAttributes() : log(logBytes) {}

    // A copy of the log of everything added, while the set is still only a
    // log; false once the set was used in any other way.
    bool copyLog(std::vector<u8>& out) const
    {
        if (!logging)
            return false;
        out.assign(logBytes.begin(), logBytes.end());
        return true;
    }

    bool isLogOnly() const { return logging; }

    u32 getAttributeCount() const override
    {
        unpackLog();
        return CAttributes::getAttributeCount();
    }

    const char* getAttributeName(s32 index) const override
    {
        unpackLog();
        return CAttributes::getAttributeName(index);
    }

    s32 getAttributeType(const char* name) const override
    {
        unpackLog();
        return CAttributes::getAttributeType(name);
    }

    s32 getAttributeTypeAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getAttributeTypeAt(index);
    }

    const wchar_t* getAttributeTypeString(const char* name) const override
    {
        unpackLog();
        return CAttributes::getAttributeTypeString(name);
    }

    const wchar_t* getAttributeTypeStringAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getAttributeTypeStringAt(index);
    }

    bool existsAttribute(const char* name) const override
    {
        unpackLog();
        return CAttributes::existsAttribute(name);
    }

    s32 findAttribute(const char* name) const override
    {
        unpackLog();
        return CAttributes::findAttribute(name);
    }

    void clear() override
    {
        unpackLog();
        CAttributes::clear();
    }

    void addInt(const char* name, s32 value) override
    {
        if (logging) {
            log.addInt(name, value);
            return;
        }
        unpackLog();
        CAttributes::addInt(name, value);
    }

    void setInt(const char* name, s32 value) override
    {
        unpackLog();
        CAttributes::setInt(name, value);
    }

    s32 getInt(const char* name) const override
    {
        unpackLog();
        return CAttributes::getInt(name);
    }

    s32 getIntAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getIntAt(index);
    }

    void setIntAt(s32 index, s32 value) override
    {
        unpackLog();
        CAttributes::setIntAt(index, value);
    }

    void addFloat(const char* name, f32 value) override
    {
        if (logging) {
            log.addFloat(name, value);
            return;
        }
        unpackLog();
        CAttributes::addFloat(name, value);
    }

    void setFloat(const char* name, f32 value) override
    {
        unpackLog();
        CAttributes::setFloat(name, value);
    }

    f32 getFloat(const char* name) const override
    {
        unpackLog();
        return CAttributes::getFloat(name);
    }

    f32 getFloatAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getFloatAt(index);
    }

    void setFloatAt(s32 index, f32 value) override
    {
        unpackLog();
        CAttributes::setFloatAt(index, value);
    }

    void addString(const char* name, const char* value) override
    {
        if (logging) {
            log.addString(name, value);
            return;
        }
        unpackLog();
        CAttributes::addString(name, value);
    }

    void setString(const char* name, const char* value) override
    {
        unpackLog();
        CAttributes::setString(name, value);
    }

    stringc getString(const char* name) const override
    {
        unpackLog();
        return CAttributes::getString(name);
    }

    void getStringInto(const char* name, char* target, u32 targetSize) const override
    {
        unpackLog();
        CAttributes::getStringInto(name, target, targetSize);
    }

    stringc getStringAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getStringAt(index);
    }

    void setStringAt(s32 index, const char* value) override
    {
        unpackLog();
        CAttributes::setStringAt(index, value);
    }

    void addStringW(const char* name, const wchar_t* value) override
    {
        if (logging) {
            log.addStringW(name, value);
            return;
        }
        unpackLog();
        CAttributes::addStringW(name, value);
    }

    void setStringW(const char* name, const wchar_t* value) override
    {
        unpackLog();
        CAttributes::setStringW(name, value);
    }

    stringw getStringW(const char* name) const override
    {
        unpackLog();
        return CAttributes::getStringW(name);
    }

    void getStringWInto(const char* name, wchar_t* target, u32 targetSize) const override
    {
        unpackLog();
        CAttributes::getStringWInto(name, target, targetSize);
    }

    stringw getStringWAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getStringWAt(index);
    }

    void setStringWAt(s32 index, const wchar_t* value) override
    {
        unpackLog();
        CAttributes::setStringWAt(index, value);
    }

    void addBinary(const char* name, const void* data, s32 dataSize) override
    {
        unpackLog();
        CAttributes::addBinary(name, data, dataSize);
    }

    void setBinary(const char* name, const void* data, s32 dataSize) override
    {
        unpackLog();
        CAttributes::setBinary(name, data, dataSize);
    }

    void getBinary(const char* name, void* outData, s32 maxSize) const override
    {
        unpackLog();
        CAttributes::getBinary(name, outData, maxSize);
    }

    void getBinaryAt(s32 index, void* outData, s32 maxSize) const override
    {
        unpackLog();
        CAttributes::getBinaryAt(index, outData, maxSize);
    }

    void setBinaryAt(s32 index, const void* data, s32 dataSize) override
    {
        unpackLog();
        CAttributes::setBinaryAt(index, data, dataSize);
    }

    void addStringWArray(const char* name, const stringw_list& value) override
    {
        unpackLog();
        CAttributes::addStringWArray(name, value);
    }

    void setStringWArray(const char* name, const stringw_list& value) override
    {
        unpackLog();
        CAttributes::setStringWArray(name, value);
    }

    stringw_list getStringWArray(const char* name) const override
    {
        unpackLog();
        return CAttributes::getStringWArray(name);
    }

    stringw_list getStringWArrayAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getStringWArrayAt(index);
    }

    void setStringWArrayAt(s32 index, const stringw_list& value) override
    {
        unpackLog();
        CAttributes::setStringWArrayAt(index, value);
    }

    void addBool(const char* name, bool value) override
    {
        if (logging) {
            log.addBool(name, value);
            return;
        }
        unpackLog();
        CAttributes::addBool(name, value);
    }

    void setBool(const char* name, bool value) override
    {
        unpackLog();
        CAttributes::setBool(name, value);
    }

    bool getBool(const char* name) const override
    {
        unpackLog();
        return CAttributes::getBool(name);
    }

    bool getBoolAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getBoolAt(index);
    }

    void setBoolAt(s32 index, bool value) override
    {
        unpackLog();
        CAttributes::setBoolAt(index, value);
    }

    void addEnum(const char* name, s32 literalIndex, const wchar_t* const* literals) override
    {
        if (logging) {
            log.addEnum(name, literalIndex, literals);
            return;
        }
        unpackLog();
        CAttributes::addEnum(name, literalIndex, literals);
    }

    void addEnum(const char* name, const char* value, const wchar_t* const* literals) override
    {
        unpackLog();
        CAttributes::addEnum(name, value, literals);
    }

    void addEnum(const char* name, const wchar_t* value, const wchar_t* const* literals) override
    {
        if (logging) {
            log.addEnum(name, value, literals);
            return;
        }
        unpackLog();
        CAttributes::addEnum(name, value, literals);
    }

    void addEnum(const char* name, const char* value, const char* const* literals) override
    {
        unpackLog();
        CAttributes::addEnum(name, value, literals);
    }

    void addEnum(const char* name, s32 literalIndex, const char* const* literals) override
    {
        unpackLog();
        CAttributes::addEnum(name, literalIndex, literals);
    }

    void setEnum(const char* name, const wchar_t* value, const wchar_t* const* literals) override
    {
        unpackLog();
        CAttributes::setEnum(name, value, literals);
    }

    const wchar_t* getEnum(const char* name) const override
    {
        unpackLog();
        return CAttributes::getEnum(name);
    }

    s32 getEnumIndex(const char* name, const char* const* literals) const override
    {
        unpackLog();
        return CAttributes::getEnumIndex(name, literals);
    }

    s32 getEnumIndex(const char* name, const wchar_t* const* literals) const override
    {
        unpackLog();
        return CAttributes::getEnumIndex(name, literals);
    }

    s32 getEnumIndexAt(s32 index, const char* const* literals) const override
    {
        unpackLog();
        return CAttributes::getEnumIndexAt(index, literals);
    }

    const wchar_t* getEnumAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getEnumAt(index);
    }

    void getEnumLiterals(const char* name, stringw_list& outLiterals) const override
    {
        unpackLog();
        CAttributes::getEnumLiterals(name, outLiterals);
    }

    void getEnumLiteralsAt(s32 index, stringw_list& outLiterals) const override
    {
        unpackLog();
        CAttributes::getEnumLiteralsAt(index, outLiterals);
    }

    void setEnumAt(s32 index, const wchar_t* value, const wchar_t* const* literals) override
    {
        unpackLog();
        CAttributes::setEnumAt(index, value, literals);
    }

    void addColor(const char* name, video::SColor value) override
    {
        if (logging) {
            log.addColor(name, value.color);
            return;
        }
        unpackLog();
        CAttributes::addColor(name, value);
    }

    void setColor(const char* name, video::SColor value) override
    {
        unpackLog();
        CAttributes::setColor(name, value);
    }

    video::SColor getColor(const char* name) const override
    {
        unpackLog();
        return CAttributes::getColor(name);
    }

    video::SColor getColorAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getColorAt(index);
    }

    void setColorAt(s32 index, video::SColor value) override
    {
        unpackLog();
        CAttributes::setColorAt(index, value);
    }

    void addColorf(const char* name, const video::SColorf& value) override
    {
        if (logging) {
            log.addColorf(name, value);
            return;
        }
        unpackLog();
        CAttributes::addColorf(name, value);
    }

    void setColorf(const char* name, const video::SColorf& value) override
    {
        unpackLog();
        CAttributes::setColorf(name, value);
    }

    video::SColorf getColorf(const char* name) const override
    {
        unpackLog();
        return CAttributes::getColorf(name);
    }

    video::SColorf getColorfAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getColorfAt(index);
    }

    void setColorfAt(s32 index, const video::SColorf& value) override
    {
        unpackLog();
        CAttributes::setColorfAt(index, value);
    }

    void addVector3d(const char* name, const core::vector3d<f32>& value) override
    {
        unpackLog();
        CAttributes::addVector3d(name, value);
    }

    void setVector3d(const char* name, const core::vector3d<f32>& value) override
    {
        unpackLog();
        CAttributes::setVector3d(name, value);
    }

    core::vector3d<f32> getVector3d(const char* name) const override
    {
        unpackLog();
        return CAttributes::getVector3d(name);
    }

    core::vector3d<f32> getVector3dAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getVector3dAt(index);
    }

    void setVector3dAt(s32 index, const core::vector3d<f32>& value) override
    {
        unpackLog();
        CAttributes::setVector3dAt(index, value);
    }

    void addPosition(const char* name, const core::position2d<s32>& value) override
    {
        if (logging) {
            log.addPosition(name, value);
            return;
        }
        unpackLog();
        CAttributes::addPosition(name, value);
    }

    void setPosition(const char* name, const core::position2d<s32>& value) override
    {
        unpackLog();
        CAttributes::setPosition(name, value);
    }

    core::position2d<s32> getPosition(const char* name) const override
    {
        unpackLog();
        return CAttributes::getPosition(name);
    }

    core::position2d<s32> getPositionAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getPositionAt(index);
    }

    void setPositionAt(s32 index, const core::position2d<s32>& value) override
    {
        unpackLog();
        CAttributes::setPositionAt(index, value);
    }

    void addRect(const char* name, const core::rect<s32>& value) override
    {
        if (logging) {
            log.addRect(name, value);
            return;
        }
        unpackLog();
        CAttributes::addRect(name, value);
    }

    void setRect(const char* name, const core::rect<s32>& value) override
    {
        unpackLog();
        CAttributes::setRect(name, value);
    }

    core::rect<s32> getRect(const char* name) const override
    {
        unpackLog();
        return CAttributes::getRect(name);
    }

    core::rect<s32> getRectAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getRectAt(index);
    }

    void setRectAt(s32 index, const core::rect<s32>& value) override
    {
        unpackLog();
        CAttributes::setRectAt(index, value);
    }

    void addMatrix(const char* name, const core::matrix4& value) override
    {
        unpackLog();
        CAttributes::addMatrix(name, value);
    }

    void setMatrix(const char* name, const core::matrix4& value) override
    {
        unpackLog();
        CAttributes::setMatrix(name, value);
    }

    core::matrix4 getMatrix(const char* name) const override
    {
        unpackLog();
        return CAttributes::getMatrix(name);
    }

    core::matrix4 getMatrixAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getMatrixAt(index);
    }

    void setMatrixAt(s32 index, const core::matrix4& value) override
    {
        unpackLog();
        CAttributes::setMatrixAt(index, value);
    }

    void addQuaternion(const char* name, const core::quaternion& value) override
    {
        unpackLog();
        CAttributes::addQuaternion(name, value);
    }

    void setQuaternion(const char* name, const core::quaternion& value) override
    {
        unpackLog();
        CAttributes::setQuaternion(name, value);
    }

    core::quaternion getQuaternion(const char* name) const override
    {
        unpackLog();
        return CAttributes::getQuaternion(name);
    }

    core::quaternion getQuaternionAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getQuaternionAt(index);
    }

    void setQuaternionAt(s32 index, const core::quaternion& value) override
    {
        unpackLog();
        CAttributes::setQuaternionAt(index, value);
    }

    void addBox3d(const char* name, const core::aabbox3d<f32>& value) override
    {
        unpackLog();
        CAttributes::addBox3d(name, value);
    }

    void setBox3d(const char* name, const core::aabbox3d<f32>& value) override
    {
        unpackLog();
        CAttributes::setBox3d(name, value);
    }

    core::aabbox3d<f32> getBox3d(const char* name) const override
    {
        unpackLog();
        return CAttributes::getBox3d(name);
    }

    core::aabbox3d<f32> getBox3dAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getBox3dAt(index);
    }

    void setBox3dAt(s32 index, const core::aabbox3d<f32>& value) override
    {
        unpackLog();
        CAttributes::setBox3dAt(index, value);
    }

    void addPlane(const char* name, const core::plane3d<f32>& value) override
    {
        unpackLog();
        CAttributes::addPlane(name, value);
    }

    void setPlane(const char* name, const core::plane3d<f32>& value) override
    {
        unpackLog();
        CAttributes::setPlane(name, value);
    }

    core::plane3d<f32> getPlane(const char* name) const override
    {
        unpackLog();
        return CAttributes::getPlane(name);
    }

    core::plane3d<f32> getPlaneAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getPlaneAt(index);
    }

    void setPlaneAt(s32 index, const core::plane3d<f32>& value) override
    {
        unpackLog();
        CAttributes::setPlaneAt(index, value);
    }

    void addTriangle(const char* name, const core::triangle3d<f32>& value) override
    {
        unpackLog();
        CAttributes::addTriangle(name, value);
    }

    void setTriangle(const char* name, const core::triangle3d<f32>& value) override
    {
        unpackLog();
        CAttributes::setTriangle(name, value);
    }

    core::triangle3d<f32> getTriangle(const char* name) const override
    {
        unpackLog();
        return CAttributes::getTriangle(name);
    }

    core::triangle3d<f32> getTriangleAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getTriangleAt(index);
    }

    void setTriangleAt(s32 index, const core::triangle3d<f32>& value) override
    {
        unpackLog();
        CAttributes::setTriangleAt(index, value);
    }

    void addLine2d(const char* name, const core::line2d<f32>& value) override
    {
        unpackLog();
        CAttributes::addLine2d(name, value);
    }

    void setLine2d(const char* name, const core::line2d<f32>& value) override
    {
        unpackLog();
        CAttributes::setLine2d(name, value);
    }

    core::line2d<f32> getLine2d(const char* name) const override
    {
        unpackLog();
        return CAttributes::getLine2d(name);
    }

    core::line2d<f32> getLine2dAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getLine2dAt(index);
    }

    void setLine2dAt(s32 index, const core::line2d<f32>& value) override
    {
        unpackLog();
        CAttributes::setLine2dAt(index, value);
    }

    void addLine3d(const char* name, const core::line3d<f32>& value) override
    {
        unpackLog();
        CAttributes::addLine3d(name, value);
    }

    void setLine3d(const char* name, const core::line3d<f32>& value) override
    {
        unpackLog();
        CAttributes::setLine3d(name, value);
    }

    core::line3d<f32> getLine3d(const char* name) const override
    {
        unpackLog();
        return CAttributes::getLine3d(name);
    }

    core::line3d<f32> getLine3dAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getLine3dAt(index);
    }

    void setLine3dAt(s32 index, const core::line3d<f32>& value) override
    {
        unpackLog();
        CAttributes::setLine3dAt(index, value);
    }

    void addObject(const char* name, IReferenceCounted* object) override
    {
        unpackLog();
        CAttributes::addObject(name, object);
    }

    void setObject(const char* name, IReferenceCounted* object) override
    {
        unpackLog();
        CAttributes::setObject(name, object);
    }

    IReferenceCounted* getObject(const char* name) const override
    {
        unpackLog();
        return CAttributes::getObject(name);
    }

    IReferenceCounted* getObjectAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getObjectAt(index);
    }

    void setObjectAt(s32 index, IReferenceCounted* object) override
    {
        unpackLog();
        CAttributes::setObjectAt(index, object);
    }

    void addUserPointer(const char* name, void* pointer) override
    {
        unpackLog();
        CAttributes::addUserPointer(name, pointer);
    }

    void setUserPointer(const char* name, void* pointer) override
    {
        unpackLog();
        CAttributes::setUserPointer(name, pointer);
    }

    void* getUserPointer(const char* name) const override
    {
        unpackLog();
        return CAttributes::getUserPointer(name);
    }

    void* getUserPointerAt(s32 index) const override
    {
        unpackLog();
        return CAttributes::getUserPointerAt(index);
    }

    void setUserPointerAt(s32 index, void* pointer) override
    {
        unpackLog();
        CAttributes::setUserPointerAt(index, pointer);
    }

private:
    // Turns the log into real attributes before anything else looks at the set.
    void unpackLog() const
    {
        if (!logging)
            return;
        auto* self = const_cast<CSnapshotAttributes*>(this);
        self->logging = false;
        std::vector<u8> bytes;
        bytes.swap(self->logBytes);
        attributelog::replay(bytes, self);
    }

    bool logging = true;
    std::vector<u8> logBytes;
    attributelog::Writer log;
};

} // namespace io
} // namespace kel
