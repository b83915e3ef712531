#pragma once
// Read side of the byte-stream abstraction: disk files, memory blocks and
// windows of other files all look the same to the document reader.
#include "core/IReferenceCounted.h"
#include "core/kelString.h"

namespace kel {
namespace io {

class IReadFile : public virtual IReferenceCounted {
public:
    // Copies up to count bytes into buffer; the number copied.
    virtual s32 read(void* buffer, u32 count) = 0;
    // False when the move is refused; the position is then unchanged.
    virtual bool seek(long offset, bool relative = false) = 0;
    virtual long getSize() const = 0;
    virtual long getPos() const = 0;
    virtual const char* getFileName() const = 0;
    virtual const wchar_t* getFileNameW() const = 0;
};

// A disk file opened for reading, or null. Only regular files are opened:
// a pipe or device path gives null at once instead of blocking.
IReadFile* createReadFile(const wchar_t* path);
// The same for a UTF-8 path.
IReadFile* createReadFile(const char* pathUtf8);
IReadFile* createReadFile(const core::string<wchar_t>& path);
IReadFile* createReadFile(const core::string<char>& pathUtf8);

// A read file over a memory block; the block is released with delete[]
// when the file goes, if asked to.
IReadFile* createMemoryReadFile(void* memory, long length, const char* name, bool deleteMemoryWhenDropped);
// The same for a read-only block (the clipboard's own bytes).
IReadFile* createMemoryReadFile(const void* memory, long length, const char* name, bool deleteMemoryWhenDropped = false);

// A window of areaSize bytes of another file, starting at its current position.
IReadFile* createLimitReadFile(const wchar_t* name, IReadFile* underlying, long areaSize);

} // namespace io
} // namespace kel
