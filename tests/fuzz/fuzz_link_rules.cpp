// Links come from documents: any text, any code points. Only web and mail
// addresses may open; anything else a trusted page turns into a file address
// must be plain ASCII without blanks or controls, so the browser sees one
// address and nothing more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwctype>

#include "app/linkRules.h"
#include "tests/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    kel::core::stringw text;
    while (input.more()) {
        // Mostly ASCII, sometimes any 32-bit value.
        const uint8_t kind = input.byte();
        const wchar_t unit = kind < 200 ? static_cast<wchar_t>(kind & 0x7F) : static_cast<wchar_t>(input.int32());
        if (unit != 0)
            text += unit;
    }
    const bool opens = isOpenableDocumentLink(text);
    if (opens) {
        const wchar_t first = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[0])));
        if (first != L'h' && first != L'm')
            std::abort();
    }
    // Either the text unchanged, or a file address made of it.
    const kel::core::stringw url = makeTrustedUrl(text);
    if (opens && !(url == text))
        std::abort();
    if (!(url == text)) {
        if (url.find(L"file://") != 0)
            std::abort();
        for (kel::u32 i = 0; i < url.size(); ++i) {
            const wchar_t unit = url[i];
            if (unit <= L' ' || unit >= 0x7F)
                std::abort();
        }
    }
    return 0;
}
