// Translation files on arbitrary bytes: applying one never crashes, every text
// variable stays a readable string and the property labels answer consistently.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include "core/IKelXMLReader.h"
#include "texts/languageLoader.h"
#include "texts/loadedTranslation.h"
#include "texts/uiTexts.h"

// Input above 1 << 20 (1048576) bytes is skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    char* block = new char[size + 1];
    std::memcpy(block, data, size);
    // The block is one byte longer than the input, so this zero lies past the size the reader is
    // told.
    block[size] = 0;
    kel::io::IKelXMLReader* reader = kel::io::createXMLReaderFromMemory(block, static_cast<int>(size));
    if (!reader)
        return 0;
    applyTranslation(*reader);
    // The reader goes before the texts are checked, so a text still pointing into its memory would
    // be read after the free here.
    delete reader;

    const STextRow* rows = getUiTextTable();
    for (kel::u32 i = 0; i < kUiTextCount; ++i) {
        if (!*rows[i].text || std::wcslen(*rows[i].text) == 0)
            __builtin_trap();
    }
    // This one must come through any translation unchanged.
    if (std::wcscmp(sAppRegistryPath, L"Software\\Orvanta\\Skemio") != 0)
        __builtin_trap();
    for (const char* name : {"BackgroundColor", "Size", "", "x"}) {
        const wchar_t* label = translatePropertyName(name);
        // Null is a fair answer for a name; a label that is given must map back to some name.
        if (label && !untranslatePropertyName(label))
            __builtin_trap();
    }
    unloadTranslation();
    return 0;
}
