/*
 * Writes a disk file through a C stream that the object holds. The narrow-path and string forms of
 * createWriteFile end in the wide-path one, which builds a CWriteFile and hands it out once its
 * stream is open, or else passes back the error number. Failed writes, flushes and closes are
 * gathered by noteFailure, so the verdict of flushStream or close covers the earlier writes too.
 */
#include "core/CWriteFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

#include "core/filePathText.h"

namespace kel {
namespace io {

namespace {

// O_NONBLOCK keeps the open from waiting on a FIFO without a reader; the
// stream itself then blocks as usual.
FILE* openForWriting(const core::string<wchar_t>& path, bool append)
{
    core::string<char> utf8;
    if (!widePathToUtf8(path.c_str(), utf8))
        return nullptr;
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(utf8.c_str(), flags, 0666);
    if (fd < 0)
        return nullptr;
    const int status = fcntl(fd, F_GETFL);
    if (status != -1)
        fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    FILE* file = fdopen(fd, append ? "ab" : "wb");
    if (!file) {
        // close may overwrite errno, and the constructor reads errno after this function has
        // returned null.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

} // namespace

CWriteFile::CWriteFile(const wchar_t* path, bool append) : wideName(path)
{
    narrowName = core::string<char>(wideName);
    if (wideName.size() == 0)
        return;
    // Cleared first so that a failure which sets no errno is reported as 0, not as some older
    // error.
    errno = 0;
    file = openForWriting(wideName, append);
    // Start at 0 in both modes; appended writes still go to the end.
    if (file)
        fseek(file, 0, SEEK_SET);
    else
        errorNumber = errno;
}

CWriteFile::CWriteFile(FILE* stream, const wchar_t* name) : wideName(name), file(stream)
{
    narrowName = core::string<char>(wideName);
}

CWriteFile::~CWriteFile()
{
    close();
}

s32 CWriteFile::write(const void* buffer, u32 count)
{
    if (!file || !buffer)
        return 0;
    // The result is signed, so one call takes at most INT_MAX bytes: a count of 3000000000 writes
    // and returns up to 2147483647, and the rest needs another call.
    if (count > static_cast<u32>(INT_MAX))
        count = INT_MAX;
    const size_t written = fwrite(buffer, 1, count, file);
    if (written != count)
        noteFailure(errno);
    return static_cast<s32>(written);
}

bool CWriteFile::seek(long offset, bool relative)
{
    if (!file)
        return false;
    return fseek(file, offset, relative ? SEEK_CUR : SEEK_SET) == 0;
}

long CWriteFile::getPos() const
{
    return file ? ftell(file) : 0;
}

bool CWriteFile::hasError() const
{
    return failed || (file && ferror(file));
}

void CWriteFile::noteFailure(int error)
{
    if (!failed)
        errorNumber = error;
    failed = true;
}

bool CWriteFile::flushStream()
{
    if (!file)
        return !failed;
    // A failure fflush reports itself has its own errno; one only ferror shows
    // came from an earlier write, which kept its errno then.
    if (fflush(file) != 0)
        noteFailure(errno);
    else if (ferror(file))
        noteFailure(0);
    return !failed;
}

bool CWriteFile::close()
{
    if (file) {
        // Asked before fclose, since the stream may not be touched afterwards. The 0 leaves an
        // errno kept by an earlier failure in place.
        if (ferror(file))
            noteFailure(0);
        if (fclose(file) != 0)
            noteFailure(errno);
        // With the pointer cleared, the destructor's close after an explicit one does nothing but
        // repeat the verdict.
        file = nullptr;
    }
    return !failed;
}

IWriteFile* createWriteFile(const wchar_t* path, bool append, int* error)
{
    if (error)
        *error = 0;
    if (!path) {
        if (error)
            *error = EINVAL;
        return nullptr;
    }
    CWriteFile* file = new CWriteFile(path, append);
    if (file->isOpen())
        return file;
    // The number has to be read before drop gives up the object.
    if (error)
        *error = file->getErrorNumber();
    file->drop();
    return nullptr;
}

IWriteFile* createWriteFile(const char* pathUtf8, bool append, int* error)
{
    core::string<wchar_t> wide;
    if (!utf8PathToWide(pathUtf8, wide)) {
        if (error)
            *error = EINVAL;
        return nullptr;
    }
    return createWriteFile(wide.c_str(), append, error);
}

IWriteFile* createWriteFile(const core::string<wchar_t>& path, bool append, int* error)
{
    return createWriteFile(path.c_str(), append, error);
}

} // namespace io
} // namespace kel
