#include "core/CReadFile.h"

#include <unistd.h>
#include <climits>

#include "core/filePathText.h"
#include "core/openRegularFile.h"

namespace kel {
namespace io {

CReadFile::CReadFile(const wchar_t* path) : wideName(path)
{
    narrowName = core::string<char>(wideName);
    openFile();
}

CReadFile::~CReadFile()
{
    if (file)
        fclose(file);
}

// Regular files only: a document may name any path as an image.
void CReadFile::openFile()
{
    if (narrowName.size() == 0)
        return;
    core::string<char> utf8;
    if (!widePathToUtf8(wideName.c_str(), utf8))
        return;
    const int fd = os::openRegularFile(utf8.c_str());
    if (fd < 0)
        return;
    file = fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return;
    }
    if (fseek(file, 0, SEEK_END) == 0)
        fileSize = ftell(file);
    if (fileSize < 0)
        fileSize = 0;
    fseek(file, 0, SEEK_SET);
}

s32 CReadFile::read(void* buffer, u32 count)
{
    if (!file || !buffer)
        return 0;
    if (count > static_cast<u32>(INT_MAX))
        count = INT_MAX;
    return static_cast<s32>(fread(buffer, 1, count, file));
}

bool CReadFile::seek(long offset, bool relative)
{
    if (!file)
        return false;
    return fseek(file, offset, relative ? SEEK_CUR : SEEK_SET) == 0;
}

long CReadFile::getPos() const
{
    return file ? ftell(file) : 0;
}

IReadFile* createReadFile(const wchar_t* path)
{
    if (!path)
        return nullptr;
    CReadFile* file = new CReadFile(path);
    if (file->isOpen())
        return file;
    file->drop();
    return nullptr;
}

IReadFile* createReadFile(const char* pathUtf8)
{
    core::string<wchar_t> wide;
    if (!utf8PathToWide(pathUtf8, wide))
        return nullptr;
    return createReadFile(wide.c_str());
}

IReadFile* createReadFile(const core::string<wchar_t>& path)
{
    return createReadFile(path.c_str());
}

IReadFile* createReadFile(const core::string<char>& pathUtf8)
{
    return createReadFile(pathUtf8.c_str());
}

} // namespace io
} // namespace kel
