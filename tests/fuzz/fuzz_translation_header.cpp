// The opening bytes of a translation file as the language list reads them:
// parsing never reads outside the header buffer, and a listed file has a
// two-byte code.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include "texts/translationFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly as large as the reader's buffer, so an overread shows at once.
    const size_t length = std::min<size_t>(size, kTranslationHeaderBytes);
    std::unique_ptr<char[]> header(new char[length + 1]);
    std::memcpy(header.get(), data, length);
    header[length] = '\0';
    TranslationFileInfo info;
    const bool listed = parseTranslationHeader(header.get(), info);
    if (listed && info.code.size() > 2)
        __builtin_trap();
    if (listed)
        languageEntryText(info);
    return 0;
}
