/*
 * Serves reads directly from the given block without copying it, so the block must outlive this
 * object unless deleteBlock hands it over to the destructor.
 */
#pragma once
// Read file over a memory block (the clipboard's bytes when pasting).
#include "core/IReadFile.h"

namespace kel {
namespace io {

class CMemoryReadFile : public IReadFile {
public:
    CMemoryReadFile(void* memory, long length, const char* name, bool deleteMemoryWhenDropped);
    ~CMemoryReadFile() override;

    s32 read(void* buffer, u32 count) override;
    bool seek(long offset, bool relative = false) override;
    long getSize() const override { return length; }
    long getPos() const override { return position; }
    const char* getFileName() const override { return narrowName.c_str(); }
    const wchar_t* getFileNameW() const override { return wideName.c_str(); }

private:
    void* block;
    long length;
    // Next byte to read, from 0 to length; equal to length means nothing is left.
    long position = 0;
    core::string<char> narrowName;
    core::string<wchar_t> wideName;
    bool deleteBlock;
};

} // namespace io
} // namespace kel
