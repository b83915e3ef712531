#include "document/EmbeddedFileExtraction.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/IReadFile.h"
#include "core/RefPtr.h"
#include "core/kelStringUtils.h"
#include "core/osFolders.h"

using namespace kel;

namespace embedded_files {

namespace {

// The folder under the data folder that holds every document's extracted files.
const wchar_t* const kExtractionRoot = L"templatedata";
// Longest single name the file systems take, in bytes.
constexpr u32 kMaxFileNameBytes = 255;

// name with every unit that has no UTF-8 form (an escaped byte, a surrogate)
// shown as U+FFFD: a folder's name is given to the system as UTF-8.
stringw writableName(const stringw& name)
{
    stringw out;
    for (u32 i = 0; i < name.size(); ++i) {
        const u32 unit = static_cast<u32>(name[i]);
        const bool writable = unit < 0xD800 || (unit > 0xDFFF && unit <= 0x10FFFF);
        out.append(writable ? name[i] : L'\uFFFD');
    }
    return out;
}

} // namespace

stringw hashText(const stringw& text, u32 digits)
{
    u64 hash = 1469598103934665603ull;
    for (u32 i = 0; i < text.size(); ++i) {
        const u32 unit = static_cast<u32>(text[i]);
        for (u32 b = 0; b < 4; ++b) {
            hash ^= (unit >> (8 * b)) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    if (digits > 16)
        digits = 16;
    stringw out;
    for (u32 i = 0; i < digits; ++i) {
        const u32 nibble = static_cast<u32>(hash >> (4 * (digits - 1 - i))) & 0xF;
        out.append(static_cast<wchar_t>(nibble < 10 ? L'0' + nibble : L'a' + nibble - 10));
    }
    return out;
}

bool makeExtractedFileName(const stringw& storedName, stringw& out)
{
    const stringw fileName = core::getFileNameOfPath(storedName, true);
    // These would make the target a folder instead of a file.
    if (fileName.empty() || fileName == L"." || fileName == L"..")
        return false;
    // With "_" and 16 hex digits added, the name would pass the limit on one name.
    if (core::wideToUTF8(fileName).size() + 17 > kMaxFileNameBytes)
        return false;
    stringw extension;
    const stringw stem = core::getFileNameOfPath(storedName, false, &extension);
    out = stem;
    out += L"_";
    out += hashText(storedName, 16);
    if (!extension.empty()) {
        out += L".";
        out += extension;
    }
    return true;
}

bool makeExtractionFolderPath(const stringw& documentPath, stringw& out)
{
    out = stringw();
    stringw dataFolder;
    if (!os::getAppDataFolderW(dataFolder, true) || dataFolder.empty() || dataFolder[0] != L'/')
        return false;
    stringw folder = dataFolder;
    folder += kExtractionRoot;
    stringw documentName = writableName(core::getFileNameOfPath(documentPath, false));
    if (documentName.empty())
        documentName = L"document";
    folder += L"/";
    folder += documentName;
    folder += L"_";
    folder += hashText(documentPath, 8);
    if (folder.size() > kMaxExtractionPathLength)
        return false;
    folder += L"/";
    out = folder;
    return true;
}

bool createExtractionFolder(const stringw& folder)
{
    // The folder ends in '/', and its parent is the extraction root.
    const s32 documentSlash = folder.size() > 1 ? folder.findLast(L'/', static_cast<s32>(folder.size()) - 2) : -1;
    if (folder.empty() || documentSlash <= 0)
        return false;
    const stringw root = folder.subString(0, documentSlash);
    const stringw own = folder.subString(0, static_cast<s32>(folder.size()) - 1);
    return os::createFolderW(root.c_str()) && os::createFolderW(own.c_str());
}

bool makeExtractionPath(const stringw& folder, const stringw& storedName, stringw& out)
{
    stringw fileName;
    if (folder.empty() || !makeExtractedFileName(storedName, fileName))
        return false;
    stringw path = folder;
    path += fileName;
    if (path.size() > kMaxExtractionPathLength)
        return false;
    out = path;
    return true;
}

bool fileHoldsContent(const stringw& path, io::IReadFile* source)
{
    if (!source)
        return false;
    const RefPtr<io::IReadFile> existing = RefPtr<io::IReadFile>::adopt(io::createReadFile(path.c_str()));
    if (!existing)
        return false;
    const long start = source->getPos();
    const long size = source->getSize() - start;
    bool same = existing->getSize() == size;
    std::vector<char> a(65536), b(65536);
    long compared = 0;
    while (same && compared < size) {
        const u32 piece = static_cast<u32>(std::min<long>(size - compared, static_cast<long>(a.size())));
        same = source->read(a.data(), piece) == static_cast<s32>(piece)
            && existing->read(b.data(), piece) == static_cast<s32>(piece) && std::memcmp(a.data(), b.data(), piece) == 0;
        compared += piece;
    }
    source->seek(start, false);
    return same;
}

} // namespace embedded_files
