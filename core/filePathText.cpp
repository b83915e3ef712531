#include "core/filePathText.h"

#include <cstring>

#include "core/kelStringUtils.h"

namespace kel {
namespace io {

bool widePathToUtf8(const wchar_t* path, core::string<char>& utf8)
{
    if (!path || !*path)
        return false;
    const core::string<wchar_t> wide(path);
    core::string<char> converted = core::wideToUTF8(wide);
    if (!(core::UTF8ToWide(converted) == wide))
        return false;
    utf8 = converted;
    return true;
}

bool utf8PathToWide(const char* path, core::string<wchar_t>& wide)
{
    if (!path || !*path)
        return false;
    const core::string<char> narrow(path);
    core::string<wchar_t> converted = core::UTF8ToWide(narrow);
    if (!(core::wideToUTF8(converted) == narrow))
        return false;
    wide = converted;
    return true;
}

} // namespace io
} // namespace kel
