#include "core/atomicFileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/filePathText.h"

namespace kel {
namespace io {

namespace {

core::string<char> folderOf(const core::string<char>& path)
{
    const char* text = path.c_str();
    s32 slash = -1;
    for (s32 i = 0; text[i]; ++i)
        if (text[i] == '/')
            slash = i;
    if (slash < 0)
        return core::string<char>(".");
    if (slash == 0)
        return core::string<char>("/");
    return core::string<char>(text, static_cast<u32>(slash));
}

// The file the rename has to replace: a link is followed so that the file it
// points to gets the new content and the link stays.
bool resolveTarget(const core::string<char>& path, core::string<char>& resolved, struct stat& info, bool& exists)
{
    resolved = path;
    exists = false;
    struct stat linkInfo;
    if (lstat(path.c_str(), &linkInfo) != 0)
        return errno == ENOENT;
    if (S_ISLNK(linkInfo.st_mode)) {
        char* real = realpath(path.c_str(), nullptr);
        if (!real)
            return false;
        resolved = real;
        free(real);
        if (stat(resolved.c_str(), &info) != 0)
            return false;
    } else {
        info = linkInfo;
    }
    exists = true;
    return S_ISREG(info.st_mode);
}

// A fresh name beside the target; O_EXCL makes sure nobody else's file is used.
int createTemporaryBeside(const core::string<char>& target, core::string<char>& temporary)
{
    static unsigned counter = 0;
    const char* text = target.c_str();
    s32 slash = -1;
    for (s32 i = 0; text[i]; ++i)
        if (text[i] == '/')
            slash = i;
    const core::string<char> folderPart(text, static_cast<u32>(slash + 1));
    // Short enough for any file-name limit, whatever the target's length.
    const u32 leafLength = target.size() - static_cast<u32>(slash + 1);
    const core::string<char> leaf(text + slash + 1, leafLength < 100 ? leafLength : 100);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof(suffix), ".tmp%ld.%u.%ld", static_cast<long>(getpid()), ++counter,
                      static_cast<long>(std::clock() ^ std::time(nullptr)) & 0xFFFFF);
        core::string<char> candidate = folderPart;
        candidate.append('.');
        candidate.append(leaf);
        candidate.append(suffix);
        if (candidate.size() >= PATH_MAX)
            return -1;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

void syncFolder(const core::string<char>& path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

} // namespace

CAtomicWriteFile::CAtomicWriteFile(FILE* stream, const wchar_t* targetName, const core::string<char>& target,
                                   const core::string<char>& temporary)
    : CWriteFile(stream, targetName), targetPath(target), temporaryPath(temporary)
{
}

CAtomicWriteFile::~CAtomicWriteFile()
{
    if (!done) {
        close();
        unlink(temporaryPath.c_str());
    }
}

bool CAtomicWriteFile::commit()
{
    if (done)
        return false;
    done = true;
    bool ok = !hasError() && isOpen() && flushStream();
    if (ok && fsync(fileno(stream())) != 0)
        ok = false;
    if (!close())
        ok = false;
    if (ok && rename(temporaryPath.c_str(), targetPath.c_str()) != 0)
        ok = false;
    if (!ok) {
        unlink(temporaryPath.c_str());
        return false;
    }
    syncFolder(targetPath);
    return true;
}

CAtomicWriteFile* createAtomicWriteFile(const wchar_t* targetPathW)
{
    core::string<char> utf8;
    if (!widePathToUtf8(targetPathW, utf8))
        return nullptr;
    core::string<char> target;
    struct stat info;
    bool exists = false;
    if (!resolveTarget(utf8, target, info, exists))
        return nullptr;
    // The rename would replace a file nobody may write through this user; a save must not
    // get round the protection a direct write would meet (errno keeps the reason).
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return nullptr;
    core::string<char> temporary;
    const int fd = createTemporaryBeside(target, temporary);
    if (fd < 0)
        return nullptr;
    // The new file keeps the owner (where we may) and permissions of the old one.
    if (exists) {
        if (fchown(fd, info.st_uid, info.st_gid) != 0) {
            // Not ours to give away: the file stays ours, like any new file.
        }
        fchmod(fd, info.st_mode & 07777);
    }
    FILE* stream = fdopen(fd, "wb");
    if (!stream) {
        ::close(fd);
        unlink(temporary.c_str());
        return nullptr;
    }
    return new CAtomicWriteFile(stream, targetPathW, target, temporary);
}

CAtomicWriteFile* createAtomicWriteFile(const char* targetPathUtf8)
{
    core::string<wchar_t> wide;
    if (!utf8PathToWide(targetPathUtf8, wide))
        return nullptr;
    return createAtomicWriteFile(wide.c_str());
}

bool atomicReplaceFile(const wchar_t* targetPath, const void* data, u32 size)
{
    CAtomicWriteFile* file = createAtomicWriteFile(targetPath);
    if (!file)
        return false;
    bool ok = size == 0 || (data && file->write(data, size) == static_cast<s32>(size));
    ok = ok && file->commit();
    file->drop();
    return ok;
}

bool atomicReplaceFile(const char* targetPathUtf8, const void* data, u32 size)
{
    core::string<wchar_t> wide;
    if (!utf8PathToWide(targetPathUtf8, wide))
        return false;
    return atomicReplaceFile(wide.c_str(), data, size);
}

} // namespace io
} // namespace kel
