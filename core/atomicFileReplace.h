#pragma once
// Replacing a file without ever leaving it half written: the new content goes
// to a fresh file beside the target, which is flushed to the disk and then
// renamed over the target in one step. Until commit succeeds the target keeps
// its previous content; a failed or abandoned write leaves it untouched.
// The fresh file has no name until it is complete where the file system
// allows, so a writer that dies leaves nothing behind; elsewhere it has a
// hidden name, and the next save of the same target removes such files whose
// writer no longer runs.
#include "core/CWriteFile.h"

namespace kel {
namespace io {

// What a symbolic link in the target's place gets: the file it points to is
// replaced and the link stays (Follow), or the link itself is replaced by the
// new file and what it points to stays as it was (Replace).
enum class LinkTarget { Follow, Replace };

class CAtomicWriteFile : public CWriteFile {
public:
    ~CAtomicWriteFile() override;

    // Flushes, syncs and closes the new content and renames it over the
    // target. False when anything failed; the target then keeps its old
    // content, and getErrorNumber tells why. Dropping the file without a commit
    // discards what was written.
    bool commit();
    // As commit, but the content is put in place only where no file is: a
    // file that came to the target's name meanwhile stays as it was, and the
    // answer is false with EEXIST.
    bool commitWhereNoFileIs();
    // Asked before commit: the new file is opened for reading as it is put in
    // place, so that the writer can go on reading the very file it wrote
    // whatever comes to the name later. takeReadDescriptor hands that
    // descriptor over after a commit (the caller closes it); -1 when it was
    // not asked for, could not be opened, or the commit failed.
    void keepForReading() { readBackWanted = true; }
    int takeReadDescriptor();

private:
    friend CAtomicWriteFile* createAtomicWriteFile(const wchar_t* targetPath, int* error, LinkTarget links);
    CAtomicWriteFile(FILE* stream, const wchar_t* targetName, const core::string<char>& target,
                     const core::string<char>& temporary);

    enum class Placement { Replace, OnlyWhereNone };
    bool finish(Placement placement);

    core::string<char> targetPath;
    core::string<char> temporaryPath;
    bool done = false;
    bool readBackWanted = false;
    int readDescriptor = -1;
};

// A write file whose name is the target's; null when no temporary file can be
// created beside the target, the target is not a regular file, or it exists
// and this user may not write it (the rename must not get round a protection
// a direct write would meet). On null, *error (when given) holds the system's
// reason: errno of the failed call (EACCES, EROFS, ENOENT for a missing
// folder ...), EISDIR for a folder in the target's place, ENOTSUP for another
// kind of file there (a pipe, a device).
CAtomicWriteFile* createAtomicWriteFile(const wchar_t* targetPath, int* error = nullptr,
                                        LinkTarget links = LinkTarget::Follow);
CAtomicWriteFile* createAtomicWriteFile(const char* targetPathUtf8, int* error = nullptr,
                                        LinkTarget links = LinkTarget::Follow);

// The whole new content at once; true when the target now holds it. On false,
// *error (when given) holds the system's reason as above (0 when unknown).
bool atomicReplaceFile(const wchar_t* targetPath, const void* data, u32 size, int* error = nullptr);
bool atomicReplaceFile(const char* targetPathUtf8, const void* data, u32 size, int* error = nullptr);

} // namespace io
} // namespace kel
