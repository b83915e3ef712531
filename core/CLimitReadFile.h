#pragma once
// A window [start, start + size) of another read file: one embedded file
// inside a document.
#include "core/IReadFile.h"

namespace kel {
namespace io {

class CLimitReadFile : public IReadFile {
public:
    // The window starts at the underlying file's current position.
    CLimitReadFile(IReadFile* underlying, long areaSize, const wchar_t* name);
    ~CLimitReadFile() override;

    s32 read(void* buffer, u32 count) override;
    // Relative moves are cut to the window; absolute targets outside it are refused.
    bool seek(long offset, bool relative = false) override;
    long getSize() const override { return areaSize; }
    long getPos() const override;
    const char* getFileName() const override { return narrowName.c_str(); }
    const wchar_t* getFileNameW() const override { return wideName.c_str(); }

private:
    core::string<char> narrowName;
    core::string<wchar_t> wideName;
    long areaSize;
    long areaStart = 0;
    long areaEnd = 0;
    IReadFile* file;
};

} // namespace io
} // namespace kel
