/*
 * Copies a source file's bytes into a target, either one the caller has opened or an atomic write
 * file made for a path. Both path functions run the same chunked loop and commit only when it
 * reports a complete copy, so a partial copy is dropped uncommitted.
 */
#include "core/fileCopy.h"

#include <sys/stat.h>
#include <cerrno>

#include "core/ContentSignature.h"
#include "core/atomicFileReplace.h"
#include "core/filePathText.h"

namespace kel {
namespace io {

bool copyReadFileToWriteFile(IReadFile* source, IWriteFile* target, ContentSignature* signature)
{
    if (!source || !target)
        return false;
    const long size = source->getSize();
    if (size <= 0)
        return !target->hasError();
    const long chunk = size < 0x100000L ? size : 0x100000L;
    char* buffer = new char[static_cast<size_t>(chunk)];
    bool ok = true;
    long total = 0;
    while (total < size) {
        const s32 got = source->read(buffer, static_cast<u32>(chunk));
        // End of data and a read error both leave the loop here with total below size, which makes
        // the result false.
        if (got <= 0)
            break;
        if (target->write(buffer, static_cast<u32>(got)) != got) {
            ok = false;
            break;
        }
        // Added after the write succeeded, so the signature does not cover a chunk the target
        // refused.
        if (signature)
            signature->add(buffer, static_cast<size_t>(got));
        total += got;
    }
    delete[] buffer;
    return ok && total >= size && !target->hasError();
}

bool copyReadFileToPath(IReadFile* source, const wchar_t* path)
{
    if (!source || !path)
        return false;
    CAtomicWriteFile* target = createAtomicWriteFile(path);
    if (!target)
        return false;
    bool ok = copyReadFileToWriteFile(source, target);
    ok = ok && target->commit();
    target->drop();
    return ok;
}

bool copyReadFileToNewPath(IReadFile* source, const wchar_t* path, int* error, ContentSignature* signature)
{
    if (error)
        *error = EINVAL;
    if (!source || !path)
        return false;
    // A file already there is never the target of the copy.
    core::string<char> utf8;
    struct stat info;
    // lstat does not follow links, so a symbolic link at path counts as a file there even when it
    // leads nowhere.
    if (widePathToUtf8(path, utf8) && ::lstat(utf8.c_str(), &info) == 0) {
        if (error)
            *error = EEXIST;
        return false;
    }
    CAtomicWriteFile* target = createAtomicWriteFile(path, error);
    if (!target)
        return false;
    bool ok = copyReadFileToWriteFile(source, target, signature);
    // When the target has no error number, as when the source ended early, EIO stands in so that a
    // failure is not reported as 0.
    if (!ok && error)
        *error = target->getErrorNumber() != 0 ? target->getErrorNumber() : EIO;
    ok = ok && target->commitWhereNoFileIs();
    // Keeps a reason stored earlier, such as the EIO above, and asks the target only when none is
    // set.
    if (!ok && error && *error == 0)
        *error = target->getErrorNumber();
    target->drop();
    if (ok && error)
        *error = 0;
    return ok;
}

} // namespace io
} // namespace kel
