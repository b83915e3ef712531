#pragma once
// A write file that keeps nothing but where it stands and how far it reached:
// a save into it costs the writer's own work and whatever it reads, without
// storing a byte, so a benchmark measures those alone.
#include "core/IWriteFile.h"
#include "core/kelTypes.h"

class CountingWriteFile : public kel::io::IWriteFile {
public:
    kel::s32 write(const void*, kel::u32 count) override
    {
        position += count;
        if (position > size)
            size = position;
        return static_cast<kel::s32>(count);
    }
    bool seek(long offset, bool relative) override
    {
        position = relative ? position + offset : offset;
        return position >= 0;
    }
    long getPos() const override { return position; }
    const char* getFileName() const override { return ""; }
    const wchar_t* getFileNameW() const override { return L""; }
    long position = 0;
    long size = 0;
};
