#pragma once
// Disk file read through the C library, opened at construction.
#include <cstdio>
#include "core/IReadFile.h"

namespace kel {
namespace io {

class CReadFile : public IReadFile {
public:
    explicit CReadFile(const wchar_t* path);
    ~CReadFile() override;

    s32 read(void* buffer, u32 count) override;
    bool seek(long offset, bool relative = false) override;
    long getSize() const override { return fileSize; }
    long getPos() const override;
    const char* getFileName() const override { return narrowName.c_str(); }
    const wchar_t* getFileNameW() const override { return wideName.c_str(); }

    virtual bool isOpen() const { return file != nullptr; }

private:
    void openFile();

    FILE* file = nullptr;
    long fileSize = 0;
    core::string<char> narrowName;
    core::string<wchar_t> wideName;
};

} // namespace io
} // namespace kel
