#pragma once
// Byte sources of the XML reader.
#include <cstdio>
#include "core/IKelXMLReader.h"

namespace kel {
namespace io {

// Over an open C file, from its start; the file is closed only when asked.
class CFileReadCallBack : public IFileReadCallBack {
public:
    CFileReadCallBack(FILE* file, bool closeWhenDone);
    ~CFileReadCallBack() override;
    int read(void* buffer, int sizeToRead) override;
    int getSize() override { return size; }

private:
    FILE* file;
    s32 size = 0;
    bool close;
};

// Over a block allocated with new[], which the source owns and frees.
class CMemoryReadCallBack : public IFileReadCallBack {
public:
    CMemoryReadCallBack(void* block, int size);
    ~CMemoryReadCallBack() override;
    int read(void* buffer, int sizeToRead) override;
    int getSize() override { return size; }

private:
    char* block;
    s32 size;
    s32 position = 0;
};

} // namespace io
} // namespace kel
