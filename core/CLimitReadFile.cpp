/*
 * Presents a byte range of another read file as a file of its own. The constructor takes the start
 * from the underlying position, and read and seek keep moves inside the range. No position is
 * stored here, so moving the shared file moves this one too.
 */
#include "core/CLimitReadFile.h"

namespace kel {
namespace io {

CLimitReadFile::CLimitReadFile(IReadFile* underlying, long size, const wchar_t* name)
    : wideName(name), areaSize(size < 0 ? 0 : size), file(underlying)
{
    // Done in the body because narrowName is declared before wideName, so in the initializer list
    // it would be converted from a string not yet constructed.
    narrowName = core::string<char>(wideName);
    if (file) {
        file->grab();
        areaStart = file->getPos();
    }
    areaEnd = areaStart + areaSize;
}

CLimitReadFile::~CLimitReadFile()
{
    if (file)
        file->drop();
}

s32 CLimitReadFile::read(void* buffer, u32 count)
{
    if (!file)
        return 0;
    long pos = file->getPos();
    // Someone else may have moved the shared file before the window.
    if (pos < areaStart) {
        if (!file->seek(areaStart, false))
            return 0;
        pos = areaStart;
    }
    if (pos >= areaEnd)
        return 0;
    if (pos + static_cast<long>(count) >= areaEnd)
        count = static_cast<u32>(areaEnd - pos);
    return file->read(buffer, count);
}

bool CLimitReadFile::seek(long offset, bool relative)
{
    if (!file)
        return false;
    if (relative) {
        const long pos = file->getPos();
        // With a window of 100 to 150, moving +20 from 140 becomes +10.
        if (pos + offset > areaEnd)
            offset = areaEnd - pos;
        if (pos + offset < areaStart)
            offset = areaStart - pos;
        return file->seek(offset, true);
    }
    // An offset equal to areaSize is accepted; the next read returns 0.
    if (offset < 0 || offset > areaSize)
        return false;
    return file->seek(areaStart + offset, false);
}

long CLimitReadFile::getPos() const
{
    return file ? file->getPos() - areaStart : 0;
}

IReadFile* createLimitReadFile(const wchar_t* name, IReadFile* underlying, long areaSize)
{
    return new CLimitReadFile(underlying, areaSize, name);
}

} // namespace io
} // namespace kel
