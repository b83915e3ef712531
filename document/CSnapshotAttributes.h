#pragma once
// The attribute set that undo snapshots are written into. While only the add
// operations that the packed form carries are called, it keeps nothing but a
// compact log of them (no attribute objects at all); the undo manager takes
// a copy of that log as the snapshot. Any other use of the set reaches the
// values through the base class, which first has the log replayed into the
// set; from then on it is a plain attribute set.
#include <vector>
#include "core/CAttributes.h"
#include "document/AttributeLog.h"

namespace kel {
namespace io {

class CSnapshotAttributes : public CAttributes {
public:
    CSnapshotAttributes() : log(logBytes) { setPending(true); }

    // A copy of the log of everything added, while the set is still only a
    // log; false once the set was used in any other way.
    bool copyLog(std::vector<u8>& out) const
    {
        if (!isPending())
            return false;
        out.assign(logBytes.begin(), logBytes.end());
        return true;
    }

    bool isLogOnly() const { return isPending(); }

    // The adds the log carries; every other member unpacks the log first.
    void addInt(const char* name, s32 value) override
    {
        if (isPending())
            log.addInt(name, value);
        else
            CAttributes::addInt(name, value);
    }

    void addFloat(const char* name, f32 value) override
    {
        if (isPending())
            log.addFloat(name, value);
        else
            CAttributes::addFloat(name, value);
    }

    void addString(const char* name, const char* value) override
    {
        if (isPending())
            log.addString(name, value);
        else
            CAttributes::addString(name, value);
    }

    void addStringW(const char* name, const wchar_t* value) override
    {
        if (isPending())
            log.addStringW(name, value);
        else
            CAttributes::addStringW(name, value);
    }

    void addBool(const char* name, bool value) override
    {
        if (isPending())
            log.addBool(name, value);
        else
            CAttributes::addBool(name, value);
    }

    void addEnum(const char* name, s32 literalIndex, const wchar_t* const* literals) override
    {
        if (isPending())
            log.addEnum(name, literalIndex, literals);
        else
            CAttributes::addEnum(name, literalIndex, literals);
    }

    void addEnum(const char* name, const wchar_t* value, const wchar_t* const* literals) override
    {
        if (isPending())
            log.addEnum(name, value, literals);
        else
            CAttributes::addEnum(name, value, literals);
    }

    void addColor(const char* name, video::SColor value) override
    {
        if (isPending())
            log.addColor(name, value.color);
        else
            CAttributes::addColor(name, value);
    }

    void addColorf(const char* name, const video::SColorf& value) override
    {
        if (isPending())
            log.addColorf(name, value);
        else
            CAttributes::addColorf(name, value);
    }

    void addPosition(const char* name, const core::position2d<s32>& value) override
    {
        if (isPending())
            log.addPosition(name, value);
        else
            CAttributes::addPosition(name, value);
    }

    void addRect(const char* name, const core::rect<s32>& value) override
    {
        if (isPending())
            log.addRect(name, value);
        else
            CAttributes::addRect(name, value);
    }

protected:
    void unpackPending() override
    {
        std::vector<u8> bytes;
        bytes.swap(logBytes);
        attributelog::replay(bytes, this);
    }

private:
    std::vector<u8> logBytes;
    attributelog::Writer log;
};

} // namespace io
} // namespace kel
