/*
 * Sorts addresses by their prefix and prepares one for a launcher that the caller passes in.
 * openOwnPage turns its argument into an address, hands it to the launcher and reports a failure
 * through one closure, whether the failure shows at once or later. The test for document links
 * only looks at the text and starts nothing.
 */
#include "app/linkRules.h"

#include <cwctype>

#include "core/filePathText.h"
#include "core/kelStringUtils.h"
#include "dialogs/UserPrompt.h"
#include "texts/uiTexts.h"

using kel::core::stringw;

namespace {

bool startsWithIgnoringCase(const stringw& text, const wchar_t* prefix)
{
    // Only the text is lowered, so prefix must be given in lower case. A text shorter than the
    // prefix fails where it ends.
    for (kel::u32 i = 0; prefix[i]; ++i) {
        if (i >= text.size() || std::towlower(static_cast<wint_t>(text[i])) != static_cast<wint_t>(prefix[i]))
            return false;
    }
    return true;
}

bool keptInFileUrl(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
}

} // namespace

bool isOpenableDocumentLink(const stringw& url)
{
    return startsWithIgnoringCase(url, L"http://") || startsWithIgnoringCase(url, L"https://") ||
           startsWithIgnoringCase(url, L"mailto:");
}

stringw makeTrustedUrl(const stringw& urlOrPath)
{
    if (isOpenableDocumentLink(urlOrPath) || startsWithIgnoringCase(urlOrPath, L"file://"))
        return urlOrPath;
    static const char hex[] = "0123456789ABCDEF";
    const kel::core::stringc bytes = kel::core::wideToUTF8(urlOrPath);
    stringw url(L"file://");
    for (kel::u32 i = 0; i < bytes.size(); ++i) {
        // Unsigned, so that the shift and the mask below stay within 0 to 15 for bytes from 0x80
        // up: é is the bytes C3 A9 and becomes %C3%A9.
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (keptInFileUrl(byte)) {
            url += static_cast<wchar_t>(byte);
        } else {
            url += L'%';
            url += static_cast<wchar_t>(hex[byte >> 4]);
            url += static_cast<wchar_t>(hex[byte & 15]);
        }
    }
    return url;
}

stringw makeNoProgramMessage(const stringw& urlOrPath)
{
    stringw message(sNoProgramOpensPart1);
    message += kel::io::shownInMessage(urlOrPath);
    message += sNoProgramOpensPart2;
    return message;
}

// The closure keeps its own copy of the text, because the launcher may call it after this function
// has returned.
bool openOwnPage(const stringw& urlOrPath, const UrlLauncher& launch)
{
    // The opener says why only on the error output, which nobody reads.
    const std::function<void()> tell = [urlOrPath] {
        getUserPrompt().tell(makeNoProgramMessage(urlOrPath), sAppTitleShort, PromptMessageKind::Error);
    };
    if (launch(makeTrustedUrl(urlOrPath), tell))
        return true;
    // A launcher that returns false must not call tell itself, or the user gets the message twice.
    tell();
    return false;
}
