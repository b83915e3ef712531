#pragma once
// Disk file read through its own buffer, opened at construction. Readers (the
// document reader above all) ask for a few bytes at a time and for the
// position at every chunk and value: small reads are served from a buffer
// filled by positioned reads, and the position is kept here, so neither costs
// a system call or a stream lock. Reads of half the buffer and more go
// straight to the caller: a reader with a block of its own (the document
// reader asks for a little less than a buffer at a time) would otherwise have
// every byte copied twice.
#include <memory>
#include "core/IReadFile.h"
#include "core/fileIdentity.h"

namespace kel {
namespace io {

class CReadFile : public IReadFile {
public:
    explicit CReadFile(const wchar_t* path);
    // Reads through a descriptor opened elsewhere, which it then owns (closed
    // at once unless it reads a regular file); name is what it answers for
    // its file name.
    CReadFile(int openDescriptor, const wchar_t* name);
    ~CReadFile() override;

    s32 read(void* buffer, u32 count) override;
    // Any position from 0 on, also beyond the end (reads there give nothing).
    bool seek(long offset, bool relative = false) override;
    long getSize() const override { return fileSize; }
    long getPos() const override;
    const char* getFileName() const override { return narrowName.c_str(); }
    const wchar_t* getFileNameW() const override { return wideName.c_str(); }

    virtual bool isOpen() const { return descriptor >= 0; }
    // What the open file is now (device, inode, size, modification time):
    // whoever keeps reading from it compares this with what it recorded.
    SFileIdentity identity() const { return readOpenFileIdentity(descriptor); }

    static constexpr u32 kBufferSize = 64 * 1024;

private:
    void openFile();
    // Reads at the file offset until count bytes came or the file ended.
    long readAt(u8* target, u32 count, long offset);

    int descriptor = -1;
    long fileSize = 0;
    long position = 0;
    // The bytes of the file from bufferStart on.
    std::unique_ptr<u8[]> buffer;
    long bufferStart = 0;
    u32 bufferLength = 0;
    core::string<char> narrowName;
    core::string<wchar_t> wideName;
};

} // namespace io
} // namespace kel
