#include "core/fileCopy.h"

#include "core/atomicFileReplace.h"

namespace kel {
namespace io {

bool copyReadFileToWriteFile(IReadFile* source, IWriteFile* target)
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
        if (got <= 0)
            break;
        if (target->write(buffer, static_cast<u32>(got)) != got) {
            ok = false;
            break;
        }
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

} // namespace io
} // namespace kel
