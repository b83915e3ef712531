/*
 * Collects written bytes in a growing array. A write at the end goes straight to append; elsewhere
 * writeAt first replaces existing bytes, then appends what did not fit.
 */
#include "core/CMemoryWriteFile.h"

#include <cstring>

namespace kel {
namespace io {

s32 CMemoryWriteFile::write(const void* buffer, u32 count)
{
    if (!buffer)
        return 0;
    if (position == getSize()) {
        append(static_cast<const char*>(buffer), count);
        position += count;
        return static_cast<s32>(count);
    }
    return writeAt(buffer, count, position);
}

s32 CMemoryWriteFile::writeAt(const void* buffer, u32 count, long at)
{
    if (!buffer)
        return 0;
    const char* data = static_cast<const char*>(buffer);
    u32 overwritten = 0;
    // With 10 bytes held, writing 5 at 8 overwrites 2 and appends 3.
    if (at >= 0 && at < getSize()) {
        const long room = getSize() - at;
        overwritten = room < static_cast<long>(count) ? static_cast<u32>(room) : count;
        std::memcpy(bytes.pointer() + at, data, overwritten);
    }
    append(data + overwritten, count - overwritten);
    position += count;
    return static_cast<s32>(count);
}

// One copy per call, with the array's own growth rule, instead of a push per byte.
void CMemoryWriteFile::append(const char* data, u32 count)
{
    if (count == 0)
        return;
    const u32 used = bytes.size();
    const u32 needed = used + count;
    if (needed > bytes.allocatedSize()) {
        // Doubling spares frequent small writes a reallocation each time. With 10 bytes used,
        // adding 3 reserves 21, while adding 30 reserves exactly 40.
        u32 grown = used * 2 + 1;
        if (grown < needed)
            grown = needed;
        bytes.reallocate(grown);
    }
    bytes.setUsed(needed);
    // The pointer is fetched only after reallocate, which may move the storage; used still holds
    // the old size, where the new bytes begin.
    std::memcpy(bytes.pointer() + used, data, count);
}

bool CMemoryWriteFile::seek(long offset, bool relative)
{
    const long target = relative ? position + offset : offset;
    if (target < 0)
        return false;
    position = target;
    return true;
}

void CMemoryWriteFile::setFileName(const char* name)
{
    narrowName = name;
    // Converted from the stored narrow name, so that one must be assigned first.
    wideName = core::string<wchar_t>(narrowName);
}

} // namespace io
} // namespace kel
