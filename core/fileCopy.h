#pragma once
// Copying the whole content of a read file.
#include "core/IReadFile.h"
#include "core/IWriteFile.h"

namespace kel {
class ContentSignature;
namespace io {

// Copies from the current position in chunks of at most 1 MiB (no larger than
// the file). False when either file is null, a write fails, or the source ends
// before its size. Every byte copied is added to signature when given.
bool copyReadFileToWriteFile(IReadFile* source, IWriteFile* target, ContentSignature* signature = nullptr);

// Replaces the file at path with the source's content. The old file stays
// as it was unless the whole copy reached the disk.
bool copyReadFileToPath(IReadFile* source, const wchar_t* path);

// Puts the source's content at path only where no file is, whole or not at
// all. False with *error (when given) the system's reason: EEXIST when a file
// is at path, whatever it holds; it stays as it was. Every byte copied is
// added to signature when given.
bool copyReadFileToNewPath(IReadFile* source, const wchar_t* path, int* error = nullptr,
                           ContentSignature* signature = nullptr);

} // namespace io
} // namespace kel

using kel::io::copyReadFileToNewPath;
using kel::io::copyReadFileToPath;
using kel::io::copyReadFileToWriteFile;
