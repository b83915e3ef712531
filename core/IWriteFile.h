#pragma once
// Write side of the byte-stream abstraction.
#include "core/IReferenceCounted.h"
#include "core/kelString.h"

namespace kel {
namespace io {

class IWriteFile : public virtual IReferenceCounted {
public:
    // Writes count bytes from buffer; the number written.
    virtual s32 write(const void* buffer, u32 count) = 0;
    virtual bool seek(long offset, bool relative = false) = 0;
    virtual long getPos() const = 0;
    virtual const char* getFileName() const = 0;
    virtual const wchar_t* getFileNameW() const = 0;
    // True once a write, flush or close of this file has failed. A saver
    // checks it before it reports success.
    virtual bool hasError() const { return false; }
    // The system's error number (errno) of the first failure, so a message can
    // say what went wrong; 0 when nothing failed or the reason is not known.
    virtual int getErrorNumber() const { return 0; }
};

// A disk file opened for writing ("ab" when appending, else created or
// truncated), or null; then *error, when given, holds errno of the failed open.
// Opening never blocks on a pipe without a reader.
IWriteFile* createWriteFile(const wchar_t* path, bool append = false, int* error = nullptr);
IWriteFile* createWriteFile(const char* pathUtf8, bool append = false, int* error = nullptr);
IWriteFile* createWriteFile(const core::string<wchar_t>& path, bool append = false, int* error = nullptr);

} // namespace io
} // namespace kel
