#include "document/EmbeddedFileExtraction.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "core/ContentSignature.h"
#include "core/IReadFile.h"
#include "core/RefPtr.h"
#include "core/fileCopy.h"
#include "core/filePathText.h"
#include "core/kelStringUtils.h"
#include "core/osFolders.h"

using namespace kel;

namespace embedded_files {

namespace {

// The folder under the data folder that holds every document's extracted files.
const wchar_t* const kExtractionRoot = L"templatedata";
// "_" and 16 hexadecimal digits after a readable part.
constexpr u32 kHashSuffixBytes = 17;
// Other names tried for a stored name whose file holds other bytes.
constexpr u32 kExtractionVariants = 8;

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

// Bytes of the character in UTF-8.
u32 utf8Length(wchar_t c)
{
    const u32 unit = static_cast<u32>(c);
    return unit < 0x80 ? 1 : unit < 0x800 ? 2 : unit < 0x10000 ? 3 : 4;
}

// The longest start of text (every unit writable) of at most bytes in UTF-8,
// ending at a character.
stringw cutToBytes(const stringw& text, u32 bytes)
{
    stringw out;
    u32 used = 0;
    for (u32 i = 0; i < text.size(); ++i) {
        used += utf8Length(text[i]);
        if (used > bytes)
            break;
        out.append(text[i]);
    }
    return out;
}

// Makes the extraction root and the folder in it; 0, or the system's reason.
int createExtractionFolder(const stringw& folder)
{
    // The folder ends in '/', and its parent is the extraction root.
    const s32 documentSlash = folder.size() > 1 ? folder.findLast(L'/', static_cast<s32>(folder.size()) - 2) : -1;
    if (folder.empty() || documentSlash <= 0)
        return EINVAL;
    const stringw root = folder.subString(0, documentSlash);
    const stringw own = folder.subString(0, static_cast<s32>(folder.size()) - 1);
    errno = 0;
    if (os::createFolderW(root.c_str()) && os::createFolderW(own.c_str()))
        return 0;
    // A file in a folder's place answers "exists".
    return errno == EEXIST ? ENOTDIR : (errno != 0 ? errno : EINVAL);
}

bool fileExists(const stringw& path)
{
    const RefPtr<io::IReadFile> existing = RefPtr<io::IReadFile>::adopt(io::createReadFile(path.c_str()));
    return static_cast<bool>(existing);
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
    // A final mix, so that every bit of the name reaches every digit.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    hash ^= hash >> 33;
    if (digits > 16)
        digits = 16;
    stringw out;
    for (u32 i = 0; i < digits; ++i) {
        const u32 nibble = static_cast<u32>(hash >> (4 * (digits - 1 - i))) & 0xF;
        out.append(static_cast<wchar_t>(nibble < 10 ? L'0' + nibble : L'a' + nibble - 10));
    }
    return out;
}

stringw documentKey(const stringw& path)
{
    std::string bytes;
    if (path.empty() || !io::canonicalFileName(path.c_str(), bytes))
        return path;
    return io::decodeNameBytes(bytes, [](u8 byte) { return static_cast<wchar_t>(0xDC00 + byte); });
}

bool makeExtractedFileName(const stringw& storedName, stringw& out, u32 variant)
{
    const stringw fileName = core::getFileNameOfPath(storedName, true);
    // These would make the target a folder instead of a file.
    if (fileName.empty() || fileName == L"." || fileName == L"..")
        return false;
    stringw extension;
    const stringw stem = core::getFileNameOfPath(storedName, false, &extension);
    stringw name = stem;
    name += L"_";
    name += hashText(storedName, 16);
    if (variant > 0) {
        name += L"-";
        name.append(static_cast<wchar_t>(L'0' + variant));
    }
    if (!extension.empty()) {
        name += L".";
        name += extension;
    }
    // Longer than the limit on one name, it could not be made.
    if (core::wideToUTF8(name).size() > kMaxFileNameBytes)
        return false;
    out = name;
    return true;
}

bool makeExtractionFolderPath(const stringw& documentKey, stringw& out)
{
    out = stringw();
    stringw dataFolder;
    if (!os::getAppDataFolderW(dataFolder, true) || dataFolder.empty() || dataFolder[0] != L'/')
        return false;
    stringw folder = dataFolder;
    folder += kExtractionRoot;
    stringw documentName =
        cutToBytes(writableName(core::getFileNameOfPath(documentKey, false)), kMaxFileNameBytes - kHashSuffixBytes);
    if (documentName.empty())
        documentName = L"document";
    folder += L"/";
    folder += documentName;
    folder += L"_";
    folder += hashText(documentKey, 16);
    if (folder.size() > kMaxExtractionPathLength)
        return false;
    folder += L"/";
    out = folder;
    return true;
}

bool makeExtractionPath(const stringw& folder, const stringw& storedName, stringw& out, u32 variant)
{
    stringw fileName;
    if (folder.empty() || !makeExtractedFileName(storedName, fileName, variant))
        return false;
    stringw path = folder;
    path += fileName;
    if (path.size() > kMaxExtractionPathLength)
        return false;
    out = path;
    return true;
}

int placeExtractedFile(const stringw& folder, const stringw& storedName, io::IReadFile* content, stringw& placed,
                       ContentSignature* signature)
{
    if (!content)
        return EINVAL;
    // Each pass over the content signs it afresh; the one that placed it is kept.
    const auto placedAt = [&](const stringw& path, const ContentSignature& signedContent) {
        placed = path;
        if (signature)
            *signature = signedContent;
        return 0;
    };
    for (u32 variant = 0; variant < kExtractionVariants; ++variant) {
        stringw path;
        if (!makeExtractionPath(folder, storedName, path, variant))
            return ENAMETOOLONG;
        // An earlier open may have put out the same bytes already.
        ContentSignature found;
        if (fileHoldsContent(path, content, &found))
            return placedAt(path, found);
        if (fileExists(path))
            continue;
        if (const int error = createExtractionFolder(folder))
            return error;
        int error = 0;
        ContentSignature copied;
        const bool whole = copyReadFileToNewPath(content, path.c_str(), &error, &copied);
        content->seek(0, false);
        if (whole)
            return placedAt(path, copied);
        // Another program may have put the same bytes there meanwhile.
        if (error != EEXIST)
            return error != 0 ? error : EIO;
        ContentSignature foundLater;
        if (fileHoldsContent(path, content, &foundLater))
            return placedAt(path, foundLater);
    }
    return EEXIST;
}

bool fileHoldsContent(const stringw& path, io::IReadFile* source, ContentSignature* signature)
{
    if (!source)
        return false;
    const RefPtr<io::IReadFile> existing = RefPtr<io::IReadFile>::adopt(io::createReadFile(path.c_str()));
    if (!existing)
        return false;
    const long start = source->getPos();
    const long size = source->getSize() - start;
    bool same = existing->getSize() == size;
    // No larger than the content: a small picture costs only its bytes.
    const std::size_t pieceSize = static_cast<std::size_t>(std::max<long>(0, std::min<long>(size, 65536)));
    std::unique_ptr<char[]> a(same ? new char[pieceSize] : nullptr);
    std::unique_ptr<char[]> b(same ? new char[pieceSize] : nullptr);
    long compared = 0;
    while (same && compared < size) {
        const u32 piece = static_cast<u32>(std::min<long>(size - compared, static_cast<long>(pieceSize)));
        same = source->read(a.get(), piece) == static_cast<s32>(piece)
            && existing->read(b.get(), piece) == static_cast<s32>(piece) && std::memcmp(a.get(), b.get(), piece) == 0;
        if (same && signature)
            signature->add(a.get(), piece);
        compared += piece;
    }
    source->seek(start, false);
    return same;
}

} // namespace embedded_files
