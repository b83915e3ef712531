/*
 * Reads from a memory block through a position that read advances and seek sets. Both keep it
 * between 0 and length, so the copy never runs past the block.
 */
#include "core/CMemoryReadFile.h"

#include <cstring>

namespace kel {
namespace io {

// A null block or a length below 1 gives an empty file, where every read returns 0.
CMemoryReadFile::CMemoryReadFile(void* memory, long blockLength, const char* name, bool deleteMemoryWhenDropped)
    : block(memory), length(memory && blockLength > 0 ? blockLength : 0), narrowName(name),
      deleteBlock(deleteMemoryWhenDropped)
{
}

CMemoryReadFile::~CMemoryReadFile()
{
    // A block handed over for deletion must come from new char[] to match this delete[].
    if (deleteBlock)
        delete[] static_cast<char*>(block);
}

s32 CMemoryReadFile::read(void* buffer, u32 count)
{
    long n = static_cast<long>(count);
    // With length 10 and position 8, a request for 5 bytes yields 2.
    if (position + n > length)
        n = length - position;
    if (n <= 0 || !buffer)
        return 0;
    if (n > 0x7FFFFFFFL)
        n = 0x7FFFFFFFL;
    std::memcpy(buffer, static_cast<const char*>(block) + position, static_cast<size_t>(n));
    position += n;
    return static_cast<s32>(n);
}

bool CMemoryReadFile::seek(long offset, bool relative)
{
    const long target = relative ? position + offset : offset;
    // The end itself is a valid target; a refused seek leaves the position unchanged.
    if (target < 0 || target > length)
        return false;
    position = target;
    return true;
}

IReadFile* createMemoryReadFile(void* memory, long length, const char* name, bool deleteMemoryWhenDropped)
{
    return new CMemoryReadFile(memory, length, name, deleteMemoryWhenDropped);
}

IReadFile* createMemoryReadFile(const void* memory, long length, const char* name, bool deleteMemoryWhenDropped)
{
    // Only ever read from; released only when the caller hands it over.
    return new CMemoryReadFile(const_cast<void*>(memory), length, name, deleteMemoryWhenDropped);
}

} // namespace io
} // namespace kel
