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

class CAtomicWriteFile : public CWriteFile {
public:
    ~CAtomicWriteFile() override;

    // Flushes, syncs and closes the new content and renames it over the
    // target. False when anything failed; the target then keeps its old
    // content. Dropping the file without a commit discards what was written.
    bool commit();

private:
    friend CAtomicWriteFile* createAtomicWriteFile(const wchar_t* targetPath);
    CAtomicWriteFile(FILE* stream, const wchar_t* targetName, const core::string<char>& target,
                     const core::string<char>& temporary);

    core::string<char> targetPath;
    core::string<char> temporaryPath;
    bool done = false;
};

// A write file whose name is the target's; null when no temporary file can be
// created beside the target, the target is not a regular file, or it exists
// and this user may not write it (errno is EACCES or EROFS then: the rename
// must not get round a protection a direct write would meet). A symbolic link
// as target has the file it points to replaced.
CAtomicWriteFile* createAtomicWriteFile(const wchar_t* targetPath);
CAtomicWriteFile* createAtomicWriteFile(const char* targetPathUtf8);

// The whole new content at once; true when the target now holds it.
bool atomicReplaceFile(const wchar_t* targetPath, const void* data, u32 size);
bool atomicReplaceFile(const char* targetPathUtf8, const void* data, u32 size);

} // namespace io
} // namespace kel
