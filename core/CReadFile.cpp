/*
 * Opens a regular file by path, or takes over a descriptor, and serves reads from a position it
 * tracks itself. If opening fails the descriptor stays negative, which read and seek test before
 * doing anything. read copies from the buffer while the position lies inside it; otherwise it
 * refills the buffer or, for a large rest, has readAt fill the caller's memory directly. The
 * createReadFile overloads all end in the wide-path one, which returns null when no file could be
 * opened.
 */
#include "core/CReadFile.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/filePathText.h"
#include "core/openRegularFile.h"

namespace kel {
namespace io {

CReadFile::CReadFile(const wchar_t* path) : wideName(path)
{
    narrowName = core::string<char>(wideName);
    openFile();
}

CReadFile::CReadFile(int openDescriptor, const wchar_t* name) : wideName(name)
{
    narrowName = core::string<char>(wideName);
    struct stat info;
    if (openDescriptor < 0)
        return;
    if (::fstat(openDescriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(openDescriptor);
        return;
    }
    descriptor = openDescriptor;
    fileSize = info.st_size > static_cast<off_t>(LONG_MAX) ? LONG_MAX : static_cast<long>(info.st_size);
}

CReadFile::~CReadFile()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

// Regular files only: a document may name any path as an image.
void CReadFile::openFile()
{
    if (narrowName.size() == 0)
        return;
    // The path opened is the UTF-8 form of the wide name; narrowName serves only the empty test
    // and getFileName.
    core::string<char> utf8;
    if (!widePathToUtf8(wideName.c_str(), utf8))
        return;
    u64 size = 0;
    descriptor = os::openRegularFile(utf8.c_str(), &size);
    if (descriptor < 0)
        return;
    fileSize = size > static_cast<u64>(LONG_MAX) ? LONG_MAX : static_cast<long>(size);
}

long CReadFile::readAt(u8* target, u32 count, long offset)
{
    long done = 0;
    while (done < static_cast<long>(count)) {
        const ssize_t got = ::pread(descriptor, target + done, count - static_cast<u32>(done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        // An error ends the loop just like the end of the file, so callers see a short count, not
        // an error code.
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

s32 CReadFile::read(void* target, u32 count)
{
    if (descriptor < 0 || !target)
        return 0;
    // The result is an s32, so a larger request is cut to what it can express.
    if (count > static_cast<u32>(INT_MAX))
        count = INT_MAX;
    u8* out = static_cast<u8*>(target);
    u32 done = 0;
    while (done < count) {
        // An empty buffer has length 0 and never matches, so the first read falls through.
        if (position >= bufferStart && position < bufferStart + static_cast<long>(bufferLength)) {
            const u32 offset = static_cast<u32>(position - bufferStart);
            const u32 take = std::min(count - done, bufferLength - offset);
            std::memcpy(out + done, buffer.get() + offset, take);
            done += take;
            position += take;
            continue;
        }
        const u32 rest = count - done;
        // With 10000 bytes buffered, a request for 50000 copies those and reads the other 40000
        // directly; one for 40000 leaves 30000, below the limit of 32768, and refills.
        if (rest >= kBufferSize / 2) {
            const long got = readAt(out + done, rest, position);
            done += static_cast<u32>(got);
            position += got;
            break;
        }
        // Allocated at the first small read, so a file read only in large blocks never needs it.
        if (!buffer)
            buffer.reset(new u8[kBufferSize]);
        const long got = readAt(buffer.get(), kBufferSize, position);
        bufferStart = position;
        bufferLength = static_cast<u32>(got);
        // Without this exit the loop would never end at the end of the file.
        if (got == 0)
            break;
    }
    return static_cast<s32>(done);
}

bool CReadFile::seek(long offset, bool relative)
{
    if (descriptor < 0)
        return false;
    const long target = relative ? position + offset : offset;
    if (target < 0 || (relative && offset > 0 && target < position))
        return false;
    // The buffer is kept, so going back within it costs no new read.
    position = target;
    return true;
}

long CReadFile::getPos() const
{
    return descriptor >= 0 ? position : 0;
}

IReadFile* createReadFile(const wchar_t* path)
{
    if (!path)
        return nullptr;
    CReadFile* file = new CReadFile(path);
    if (file->isOpen())
        return file;
    file->drop();
    return nullptr;
}

IReadFile* createReadFile(const char* pathUtf8)
{
    core::string<wchar_t> wide;
    if (!utf8PathToWide(pathUtf8, wide))
        return nullptr;
    return createReadFile(wide.c_str());
}

IReadFile* createReadFile(const core::string<wchar_t>& path)
{
    return createReadFile(path.c_str());
}

IReadFile* createReadFile(const core::string<char>& pathUtf8)
{
    return createReadFile(pathUtf8.c_str());
}

} // namespace io
} // namespace kel
