#include "core/atomicFileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/filePathText.h"

namespace kel {
namespace io {

namespace {

// A temporary file nobody wrote to for this long, whose writer is gone, is left over.
constexpr long kStaleTemporarySeconds = 60;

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

// The file the rename has to replace: a link is followed, unless links says
// otherwise, so that the file it points to gets the new content and the link
// stays. False, errno telling why, when there is no regular file to replace.
bool resolveTarget(const core::string<char>& path, LinkTarget links, core::string<char>& resolved, struct stat& info,
                   bool& exists)
{
    resolved = path;
    exists = false;
    struct stat linkInfo;
    if (lstat(path.c_str(), &linkInfo) != 0)
        return errno == ENOENT;
    if (S_ISLNK(linkInfo.st_mode) && links == LinkTarget::Replace)
        return true; // the link goes; the new file is a file of its own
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
    if (S_ISREG(info.st_mode))
        return true;
    errno = S_ISDIR(info.st_mode) ? EISDIR : ENOTSUP;
    return false;
}

// Where the leaf of a path starts.
u32 leafStart(const core::string<char>& path)
{
    const char* text = path.c_str();
    s32 slash = -1;
    for (s32 i = 0; text[i]; ++i)
        if (text[i] == '/')
            slash = i;
    return static_cast<u32>(slash + 1);
}

// ".<leaf>.tmp": the start of every temporary name of the target, the leaf cut short
// enough for any file-name limit, whatever the target's length.
core::string<char> temporaryPrefix(const core::string<char>& target)
{
    const u32 start = leafStart(target);
    const u32 leafLength = target.size() - start;
    core::string<char> prefix(".");
    prefix.append(core::string<char>(target.c_str() + start, leafLength < 100 ? leafLength : 100));
    prefix.append(".tmp");
    return prefix;
}

// A fresh name beside the target: the prefix, then the writer's process id (which tells a
// later save whether the writer still runs) and a number of this attempt.
core::string<char> temporaryName(const core::string<char>& target)
{
    static unsigned counter = 0;
    char suffix[64];
    std::snprintf(suffix, sizeof(suffix), "%ld.%u.%ld", static_cast<long>(getpid()), ++counter,
                  static_cast<long>(std::clock() ^ std::time(nullptr)) & 0xFFFFF);
    core::string<char> candidate(target.c_str(), leafStart(target));
    candidate.append(temporaryPrefix(target));
    candidate.append(suffix);
    return candidate;
}

// Gives the content a name beside the target through place, which creates the name or
// fails; a name taken by someone else is never used.
template <typename Place>
bool nameBeside(const core::string<char>& target, core::string<char>& temporary, Place place)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const core::string<char> candidate = temporaryName(target);
        if (candidate.size() >= PATH_MAX)
            return false;
        if (place(candidate)) {
            temporary = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

int createTemporaryBeside(const core::string<char>& target, core::string<char>& temporary)
{
    int fd = -1;
    nameBeside(target, temporary, [&fd](const core::string<char>& candidate) {
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    return fd;
}

// An unnamed file in the target's folder: if the writer dies, the system takes it away.
// -1 where the file system or a missing /proc (needed to name it later) rules this out.
int createUnnamedBeside(const core::string<char>& target)
{
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    return ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)target;
    return -1;
#endif
}

// Links the finished unnamed file under a fresh temporary name, from where the rename
// puts it in place.
bool linkUnnamed(int fd, const core::string<char>& target, core::string<char>& temporary)
{
    char self[64];
    std::snprintf(self, sizeof(self), "/proc/self/fd/%d", fd);
    return nameBeside(target, temporary, [&self](const core::string<char>& candidate) {
        return ::linkat(AT_FDCWD, self, AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0;
    });
}

// Temporary files of the target whose writer no longer runs are what a killed save left
// where the file system has no unnamed files; they go at the next save. A file of a
// writer that still runs (whoever's) stays, and so does one written to in the last
// minute: in a folder shared over the network it may belong to a save on another machine.
void removeStaleTemporaries(const core::string<char>& target)
{
    const core::string<char> folder = folderOf(target);
    const core::string<char> prefix = temporaryPrefix(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const char* digits = entry->d_name + prefix.size();
        char* end = nullptr;
        errno = 0;
        const long pid = std::strtol(digits, &end, 10);
        if (errno != 0 || end == digits || *end != '.' || pid <= 0 || pid == static_cast<long>(getpid()))
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat info;
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && info.st_mtime < std::time(nullptr) - kStaleTemporarySeconds)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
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
    if (readDescriptor >= 0)
        ::close(readDescriptor);
    if (!done) {
        close();
        // An unnamed file has no name yet and goes with its descriptor.
        if (!temporaryPath.empty())
            unlink(temporaryPath.c_str());
    }
}

bool CAtomicWriteFile::commit()
{
    return finish(Placement::Replace);
}

int CAtomicWriteFile::takeReadDescriptor()
{
    const int descriptor = readDescriptor;
    readDescriptor = -1;
    return descriptor;
}

bool CAtomicWriteFile::commitWhereNoFileIs()
{
    return finish(Placement::OnlyWhereNone);
}

bool CAtomicWriteFile::finish(Placement placement)
{
    if (done)
        return false;
    done = true;
    bool ok = !hasError() && isOpen() && flushStream();
    // Each failure keeps its own errno; the first one is what the file reports.
    const auto failed = [this, &ok] {
        noteFailure(errno);
        ok = false;
    };
    if (ok && fsync(fileno(stream())) != 0)
        failed();
    // Only a complete file gets a name.
    if (ok && temporaryPath.empty() && !linkUnnamed(fileno(stream()), targetPath, temporaryPath))
        failed();
    if (!close())
        ok = false;
    // Opened by the name only this writer made: the file the rename puts in place.
    if (ok && readBackWanted && placement == Placement::Replace)
        readDescriptor = ::open(temporaryPath.c_str(), O_RDONLY | O_CLOEXEC);
    // A link fails where a name is taken; a rename would take its place.
    if (ok && placement == Placement::Replace && rename(temporaryPath.c_str(), targetPath.c_str()) != 0)
        failed();
    if (!ok && readDescriptor >= 0) {
        ::close(readDescriptor);
        readDescriptor = -1;
    }
    if (ok && placement == Placement::OnlyWhereNone && ::link(temporaryPath.c_str(), targetPath.c_str()) != 0)
        failed();
    if (!temporaryPath.empty() && (!ok || placement == Placement::OnlyWhereNone))
        unlink(temporaryPath.c_str());
    if (!ok)
        return false;
    syncFolder(targetPath);
    return true;
}

namespace {

// Null, with errno as the reason for whoever asked for it.
CAtomicWriteFile* refused(int* error)
{
    if (error)
        *error = errno;
    return nullptr;
}

} // namespace

CAtomicWriteFile* createAtomicWriteFile(const wchar_t* targetPathW, int* error, LinkTarget links)
{
    if (error)
        *error = 0;
    core::string<char> utf8;
    errno = EINVAL;
    if (!widePathToUtf8(targetPathW, utf8))
        return refused(error);
    core::string<char> target;
    struct stat info;
    bool exists = false;
    if (!resolveTarget(utf8, links, target, info, exists))
        return refused(error);
    // The rename would replace a file nobody may write through this user; a save must not
    // get round the protection a direct write would meet.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return refused(error);
    removeStaleTemporaries(target);
    core::string<char> temporary;
    int fd = createUnnamedBeside(target);
    if (fd < 0)
        fd = createTemporaryBeside(target, temporary);
    if (fd < 0)
        return refused(error);
    // The new file keeps the owner (where we may) and permissions of the old one.
    if (exists) {
        if (fchown(fd, info.st_uid, info.st_gid) != 0) {
            // Not ours to give away: the file stays ours, like any new file.
        }
        fchmod(fd, info.st_mode & 07777);
    }
    FILE* stream = fdopen(fd, "wb");
    if (!stream) {
        const int reason = errno;
        ::close(fd);
        if (!temporary.empty())
            unlink(temporary.c_str());
        errno = reason;
        return refused(error);
    }
    return new CAtomicWriteFile(stream, targetPathW, target, temporary);
}

CAtomicWriteFile* createAtomicWriteFile(const char* targetPathUtf8, int* error, LinkTarget links)
{
    core::string<wchar_t> wide;
    if (!utf8PathToWide(targetPathUtf8, wide)) {
        if (error)
            *error = EINVAL;
        return nullptr;
    }
    return createAtomicWriteFile(wide.c_str(), error, links);
}

bool atomicReplaceFile(const wchar_t* targetPath, const void* data, u32 size, int* error)
{
    CAtomicWriteFile* file = createAtomicWriteFile(targetPath, error);
    if (!file)
        return false;
    bool ok = size == 0 || (data && file->write(data, size) == static_cast<s32>(size));
    ok = ok && file->commit();
    if (!ok && error)
        *error = file->getErrorNumber();
    file->drop();
    return ok;
}

bool atomicReplaceFile(const char* targetPathUtf8, const void* data, u32 size, int* error)
{
    core::string<wchar_t> wide;
    if (!utf8PathToWide(targetPathUtf8, wide)) {
        if (error)
            *error = EINVAL;
        return false;
    }
    return atomicReplaceFile(wide.c_str(), data, size, error);
}

} // namespace io
} // namespace kel
