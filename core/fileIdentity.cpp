/*
 * Takes snapshots of a file's device, inode, size and times through the stat calls, and compares
 * two such snapshots. A snapshot comes from a path or from an open descriptor; both fill the same
 * structure, so the two kinds can be compared with each other. A failed lookup is not an error but
 * a snapshot whose exists is false.
 */
#include "core/fileIdentity.h"

#include <sys/stat.h>

#include "core/filePathText.h"

namespace kel {
namespace io {

SFileIdentity readFileIdentity(const wchar_t* path)
{
    SFileIdentity identity;
    core::string<char> utf8;
    struct stat entry;
    struct stat file;
    if (!path || !widePathToUtf8(path, utf8) || ::lstat(utf8.c_str(), &entry) != 0)
        return identity;
    identity.isLink = S_ISLNK(entry.st_mode);
    if (identity.isLink) {
        // A link that leads nowhere returns a fresh identity, because isLink is already set in the
        // one being filled.
        if (::stat(utf8.c_str(), &file) != 0)
            return SFileIdentity();
    } else {
        // Without a link the entry is the file, so one system call serves both halves.
        file = entry;
    }
    identity.exists = true;
    // An inode number is unique only within its device, so the two are kept and compared as a
    // pair.
    identity.entryDevice = static_cast<u64>(entry.st_dev);
    identity.entryInode = static_cast<u64>(entry.st_ino);
    identity.fileDevice = static_cast<u64>(file.st_dev);
    identity.fileInode = static_cast<u64>(file.st_ino);
    identity.fileSize = static_cast<s64>(file.st_size);
    identity.modifiedSeconds = static_cast<s64>(file.st_mtim.tv_sec);
    identity.modifiedNanoseconds = static_cast<s64>(file.st_mtim.tv_nsec);
    identity.changedSeconds = static_cast<s64>(file.st_ctim.tv_sec);
    identity.changedNanoseconds = static_cast<s64>(file.st_ctim.tv_nsec);
    return identity;
}

SFileIdentity readOpenFileIdentity(int descriptor)
{
    SFileIdentity identity;
    struct stat file;
    if (descriptor < 0 || ::fstat(descriptor, &file) != 0)
        return identity;
    identity.exists = true;
    // isLink stays false here, so this identity does not match one read through a path that is a
    // symbolic link, even when both reach the same file.
    identity.entryDevice = identity.fileDevice = static_cast<u64>(file.st_dev);
    identity.entryInode = identity.fileInode = static_cast<u64>(file.st_ino);
    identity.fileSize = static_cast<s64>(file.st_size);
    identity.modifiedSeconds = static_cast<s64>(file.st_mtim.tv_sec);
    identity.modifiedNanoseconds = static_cast<s64>(file.st_mtim.tv_nsec);
    identity.changedSeconds = static_cast<s64>(file.st_ctim.tv_sec);
    identity.changedNanoseconds = static_cast<s64>(file.st_ctim.tv_nsec);
    return identity;
}

bool isSameFile(const SFileIdentity& a, const SFileIdentity& b)
{
    // The change times are left out on purpose of this comparison: a change of permissions alone
    // still gives the same file. Two identities of missing files compare equal, so a caller who
    // needs a file must look at exists as well.
    return a.exists == b.exists && a.isLink == b.isLink && a.entryDevice == b.entryDevice &&
           a.entryInode == b.entryInode && a.fileDevice == b.fileDevice && a.fileInode == b.fileInode &&
           a.fileSize == b.fileSize && a.modifiedSeconds == b.modifiedSeconds &&
           a.modifiedNanoseconds == b.modifiedNanoseconds;
}

bool isUntouched(const SFileIdentity& a, const SFileIdentity& b)
{
    return isSameFile(a, b) && a.changedSeconds == b.changedSeconds && a.changedNanoseconds == b.changedNanoseconds;
}

} // namespace io
} // namespace kel
