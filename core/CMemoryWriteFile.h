#pragma once
// Growable write file in memory (the clipboard's bytes when copying).
#include "core/IWriteFile.h"
#include "core/dynarray.h"

namespace kel {
namespace io {

class CMemoryWriteFile : public IWriteFile {
public:
    CMemoryWriteFile() = default;

    // At the end the bytes are appended; elsewhere they overwrite (writeAt).
    s32 write(const void* buffer, u32 count) override;
    // Byte by byte: below the end it overwrites, at or past the end it
    // appends at the current end (a seek past the end leaves no gap). The
    // position advances by count either way.
    s32 writeAt(const void* buffer, u32 count, long at);
    // Any target from 0 upward, also past the end.
    bool seek(long offset, bool relative = false) override;
    long getPos() const override { return position; }
    const char* getFileName() const override { return narrowName.c_str(); }
    const wchar_t* getFileNameW() const override { return wideName.c_str(); }

    long getSize() const { return static_cast<long>(bytes.size()); }
    // The bytes written; valid until the next write.
    const char* getData() const { return bytes.pointer(); }
    void setFileName(const char* name);

private:
    void append(const char* data, u32 count);

    core::dynarray<char> bytes;
    long position = 0;
    core::string<char> narrowName;
    core::string<wchar_t> wideName;
};

} // namespace io
} // namespace kel

using kel::io::CMemoryWriteFile;
