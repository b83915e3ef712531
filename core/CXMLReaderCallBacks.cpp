/*
 * Supplies the XML reader with bytes from an open C file or a memory block. Both sources fix their
 * size at construction, report 0 for one they cannot use, and then hand out the bytes in order
 * through read.
 */
#include "core/CXMLReaderCallBacks.h"

#include <climits>
#include <cstring>

namespace kel {
namespace io {

CFileReadCallBack::CFileReadCallBack(FILE* openFile, bool closeWhenDone) : file(openFile), close(closeWhenDone)
{
    if (!file)
        return;
    // The reader adds its terminator to the size; refuse what would not fit.
    if (fseek(file, 0, SEEK_END) == 0) {
        const long end = ftell(file);
        size = end > 0 && end <= INT_MAX - 16 ? static_cast<s32>(end) : 0;
    }
    // Measuring left the position at the end, so reading has to start over from the first byte.
    fseek(file, 0, SEEK_SET);
}

CFileReadCallBack::~CFileReadCallBack()
{
    if (close && file)
        fclose(file);
}

int CFileReadCallBack::read(void* buffer, int sizeToRead)
{
    if (!file || !buffer || sizeToRead <= 0)
        return 0;
    return static_cast<int>(fread(buffer, 1, static_cast<size_t>(sizeToRead), file));
}

// A length that is refused counts as 0, but the block is still owned and freed.
CMemoryReadCallBack::CMemoryReadCallBack(void* data, int length)
    : block(static_cast<char*>(data)), size(data && length > 0 && length <= INT_MAX - 16 ? length : 0)
{
}

CMemoryReadCallBack::~CMemoryReadCallBack()
{
    delete[] block;
}

int CMemoryReadCallBack::read(void* buffer, int sizeToRead)
{
    int n = size - position;
    if (sizeToRead < n)
        n = sizeToRead;
    if (n <= 0 || !buffer)
        return 0;
    std::memcpy(buffer, block + position, static_cast<size_t>(n));
    position += n;
    return n;
}

} // namespace io
} // namespace kel
