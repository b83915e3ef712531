#pragma once
// Disk file written through the C library, opened at construction.
#include <cstdio>
#include "core/IWriteFile.h"

namespace kel {
namespace io {

class CWriteFile : public IWriteFile {
public:
    CWriteFile(const wchar_t* path, bool append);
    ~CWriteFile() override;

    s32 write(const void* buffer, u32 count) override;
    bool seek(long offset, bool relative = false) override;
    long getPos() const override;
    const char* getFileName() const override { return narrowName.c_str(); }
    const wchar_t* getFileNameW() const override { return wideName.c_str(); }
    bool hasError() const override;
    int getErrorNumber() const override { return errorNumber; }

    bool isOpen() const { return file != nullptr; }
    // Flushes and closes now; false when anything written was lost. Later
    // writes give 0.
    bool close();

protected:
    // Takes over a stream already opened by a subclass; name is what the
    // file reports.
    CWriteFile(FILE* stream, const wchar_t* name);
    // Flushes the stream's buffer to the system; false on an error.
    bool flushStream();
    FILE* stream() const { return file; }
    // Marks the file failed; the first failure's errno is the one kept.
    void noteFailure(int error);

private:
    core::string<char> narrowName;
    core::string<wchar_t> wideName;
    FILE* file = nullptr;
    bool failed = false;
    int errorNumber = 0;
};

} // namespace io
} // namespace kel
