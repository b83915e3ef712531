/*
 * Finds the translation files and links them to the language selection. Listing reads only the
 * start of each file, takes the code and names from its attributes and drops files without a
 * two-character code. The selection functions then work on that list, where entry 0 means the
 * system language and entry n means files[n - 1]. They need the same list in the same order as the
 * one shown.
 */
#include "texts/translationFiles.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/IReadFile.h"
#include "core/kelStringUtils.h"
#include "core/osFolders.h"

namespace {

using kel::core::stringc;
using kel::core::stringw;

// The value after the first occurrence of key (which ends with its opening
// quote), up to the next quote; empty when either is missing.
stringc findQuotedValue(const char* text, const char* key)
{
    // A plain text search, not XML parsing: the first match counts wherever it stands.
    const char* start = std::strstr(text, key);
    if (!start)
        return stringc();
    start += std::strlen(key);
    const char* end = std::strchr(start, '"');
    if (!end)
        return stringc();
    stringc value;
    for (const char* p = start; p != end; ++p)
        value += *p;
    return value;
}

bool hasXmlExtension(const std::string& name)
{
    // Case-sensitive: "a.XML" does not count.
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".xml") == 0;
}

} // namespace

bool parseTranslationHeader(const char* text, TranslationFileInfo& out)
{
    if (!text)
        return false;
    const stringc code = findQuotedValue(text, "lang=\"");
    out.code = kel::core::UTF8ToWide(code);
    // This key is also the tail of oname=", and the first match wins, so a header has to give name
    // before oname.
    out.name = kel::core::UTF8ToWide(findQuotedValue(text, "name=\""));
    out.originalName = kel::core::UTF8ToWide(findQuotedValue(text, "oname=\""));
    // The size is in UTF-8 bytes. The fields of out are filled even when this gives false.
    return code.size() == 2;
}

bool readTranslationFileHeader(const char* pathUtf8, TranslationFileInfo& out)
{
    kel::io::IReadFile* file = pathUtf8 ? kel::io::createReadFile(pathUtf8) : nullptr;
    if (!file)
        return false;
    // One byte more than is read, for the terminator the searches stop at.
    char header[kTranslationHeaderBytes + 1];
    const long size = file->getSize();
    // A negative size becomes 0, and a long file is cut to the header buffer.
    const kel::u32 wanted = size < 0 ? 0u : static_cast<kel::u32>(std::min<long>(size, kTranslationHeaderBytes));
    const kel::s32 got = wanted ? file->read(header, wanted) : 0;
    file->drop();
    // Terminates after the bytes really read. A failed or empty read leaves an empty text, which
    // has no code and is refused.
    header[got > 0 ? static_cast<kel::u32>(got) : 0u] = '\0';
    out.fileName = kel::core::getFileNameOfPath(pathUtf8, true);
    return parseTranslationHeader(header, out);
}

std::vector<TranslationFileInfo> listTranslationFiles(const char* folderUtf8)
{
    std::vector<TranslationFileInfo> files;
    if (!folderUtf8 || !*folderUtf8)
        return files;
    std::vector<std::string> paths;
    std::error_code error;
    // With the error code a missing folder does not throw: the loop ends and the list stays empty.
    for (std::filesystem::directory_iterator it(folderUtf8, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (hasXmlExtension(name) && it->is_regular_file(error))
            paths.push_back(it->path().string());
    }
    // The system gives files in no particular order; the list should not change between runs.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        TranslationFileInfo info;
        if (readTranslationFileHeader(path.c_str(), info))
            files.push_back(info);
    }
    return files;
}

std::vector<TranslationFileInfo> listInstalledTranslationFiles()
{
    char folder[kel::os::MAX_PATH_BUFFER];
    // Without a language folder the list is empty, which leaves only entry 0 to choose.
    if (!kel::os::getBundleResourceFolder(folder, "language"))
        return {};
    return listTranslationFiles(folder);
}

stringw languageEntryText(const TranslationFileInfo& file)
{
    // For example "de - Deutsch (German)".
    stringw text = file.code;
    text += L" - ";
    text += file.originalName;
    text += L" (";
    text += file.name;
    text += L")";
    return text;
}

int findLanguageEntry(const std::vector<TranslationFileInfo>& files, const stringw& stored)
{
    // An empty setting stands for the system language, entry 0.
    if (stored.empty())
        return 0;
    if (stored.size() < 2)
        return -1;
    // Only two characters count, so a stored "de_DE" finds the file with code "de". As the first
    // file it gives 1, because entry 0 is taken.
    const stringw wanted = stored.subString(0, 2);
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].code.subString(0, 2) == wanted)
            return static_cast<int>(i) + 1;
    }
    return -1;
}

bool languageToStore(int selection, const std::vector<TranslationFileInfo>& files, const stringw& stored, stringw& out)
{
    // Valid selections run from 0 to files.size() inclusive; outside them out stays untouched.
    if (selection < 0 || static_cast<size_t>(selection) > files.size())
        return false;
    out = selection == 0 ? stringw() : files[static_cast<size_t>(selection) - 1].code.subString(0, 2);
    // False also when nothing changed, though out is set by then. A stored "de_DE" with "de"
    // selected counts as a change.
    return out != stored;
}
