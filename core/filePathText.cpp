/*
 * Converts path text between wide characters and UTF-8, shortens it for messages, decodes raw name
 * bytes and finds a file's absolute name. The two path converters accept text only if converting
 * it back gives the same text. canonicalFileName builds on widePathToUtf8 and asks the system
 * first, falling back on text alone when realpath fails.
 */
#include "core/filePathText.h"

#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/kelStringUtils.h"
#include "core/utfConvert.h"

namespace kel {
namespace io {

bool widePathToUtf8(const wchar_t* path, core::string<char>& utf8)
{
    if (!path || !*path)
        return false;
    const core::string<wchar_t> wide(path);
    core::string<char> converted = core::wideToUTF8(wide);
    // A lossy conversion shows as a difference on the way back. utf8 is assigned after this check,
    // so a refused path leaves the caller's string as it was.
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

core::string<wchar_t> shownInMessage(const core::string<wchar_t>& path)
{
    if (path.size() <= kMostShownPathCharacters)
        return path;
    // Most of the room for the end: the file's name tells the user more than
    // the folders at the start do.
    const s32 head = static_cast<s32>(kMostShownPathCharacters / 4);
    // The 1 is the ellipsis: with a limit of 100, head is 25 and tail 74, and 25 + 1 + 74 fills it
    // exactly.
    const s32 tail = static_cast<s32>(kMostShownPathCharacters) - head - 1;
    core::string<wchar_t> shown = path.subString(0, head);
    shown.append(L'\u2026');
    shown += path.subString(static_cast<s32>(path.size()) - tail, tail);
    return shown;
}

core::string<wchar_t> decodeNameBytes(const std::string& bytes, wchar_t (*badByte)(u8))
{
    core::string<wchar_t> decoded;
    const u8* const text = reinterpret_cast<const u8*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = core::utf8TrailingBytes(text[i]) + 1;
        // The length is checked first so that isLegalUTF8 does not read past the end when a
        // sequence is cut off. i is below the size here, so the subtraction cannot wrap.
        if (length <= bytes.size() - i && core::isLegalUTF8(text + i, static_cast<s32>(length))) {
            decoded += core::UTF8ToWide(core::string<char>(bytes.substr(i, length).c_str()));
            i += length;
        } else {
            decoded.append(badByte(text[i]));
            // Steps over one byte, not the whole expected length, so that a valid character right
            // after a bad lead byte is still decoded.
            ++i;
        }
    }
    return decoded;
}

namespace {

// path made absolute against the working folder, "." and ".." and doubled
// slashes taken out by their text alone.
std::string lexicallyAbsolute(const std::string& path)
{
    std::string whole = path;
    if (whole[0] != '/') {
        std::vector<char> folder(PATH_MAX);
        if (::getcwd(folder.data(), folder.size()))
            whole = std::string(folder.data()) + "/" + whole;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts, from doubled or trailing slashes, are skipped, and ".." at the root removes
    // nothing: "/a//b/../c" becomes "/a/c" and "/../a" becomes "/a".
    while (start <= whole.size()) {
        std::size_t end = whole.find('/', start);
        if (end == std::string::npos)
            end = whole.size();
        const std::string part = whole.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? std::string("/") : out;
}

} // namespace

bool canonicalFileName(const wchar_t* path, std::string& bytes)
{
    core::string<char> utf8;
    if (!widePathToUtf8(path, utf8))
        return false;
    // Given a null buffer, realpath allocates the result, which must be released with free.
    if (char* real = ::realpath(utf8.c_str(), nullptr)) {
        bytes = real;
        std::free(real);
        return true;
    }
    // Links are not followed on this route, so a ".." after a linked folder drops the link's own
    // name, not the folder it leads to.
    bytes = lexicallyAbsolute(std::string(utf8.c_str()));
    return true;
}

} // namespace io
} // namespace kel
