#include "document/WebDocument.h"

#include "core/IAttributes.h"
#include "core/kelStringUtils.h"

using namespace kel;

namespace {

// Given to a block that does not name the folder at all (older files).
const wchar_t* const kImageSubDirectoryFallback = L"qzw_images";

} // namespace

WebDocument::WebDocument() : WebHierarchicalElement(nullptr, nullptr), imageSubDirectory(L"skm_images") {}

WebDocument::~WebDocument() = default;

void WebDocument::setFilePath(const wchar_t* path)
{
    if (path)
        filePath = path;
}

void WebDocument::setFilePath(const char* pathUtf8)
{
    if (pathUtf8)
        filePath = core::UTF8ToWide(core::string<char>(pathUtf8));
}

void WebDocument::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    if (!out)
        return;
    WebHierarchicalElement::serializeAttributes(out, options);
    const bool persistent = isPersistentForm(options);
    if (persistent)
        out->addInt("ActivePageId", activePageId);
    out->addStringW("LocalPublishTarget", localPublishTarget.c_str());
    if (persistent) {
        // The key's spelling is what existing files hold.
        out->addStringW("InternetUploadAdress", uploadAddress.c_str());
        out->addStringW("InternetUploadUserName", uploadUserName.c_str());
        // The password itself is never written.
        out->addBool("InternetUploadSavePassword", saveUploadPassword);
    }
    out->addStringW("ImageSubDirectory", imageSubDirectory.c_str());
    out->addBool("UseExternalCSS", useExternalCSS);
    out->addBool("HTMLEncodeUnicodeCharacters", htmlEncodeUnicode);
}

void WebDocument::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    if (!in)
        return;
    WebHierarchicalElement::deserializeAttributes(in, options);
    // Without a presence test, as files have always been read: a missing key gives 0.
    if (isPersistentForm(options))
        activePageId = in->getInt("ActivePageId");
    if (in->existsAttribute("LocalPublishTarget"))
        localPublishTarget = in->getStringW("LocalPublishTarget");
    if (in->existsAttribute("InternetUploadAdress"))
        uploadAddress = in->getStringW("InternetUploadAdress");
    if (in->existsAttribute("InternetUploadUserName"))
        uploadUserName = in->getStringW("InternetUploadUserName");
    // "InternetUploadPassword" may still be found in old files; a password in
    // clear text from a file is not kept.
    if (in->existsAttribute("InternetUploadSavePassword"))
        saveUploadPassword = in->getBool("InternetUploadSavePassword");
    if (in->existsAttribute("UseExternalCSS"))
        useExternalCSS = in->getBool("UseExternalCSS");
    if (in->existsAttribute("HTMLEncodeUnicodeCharacters"))
        htmlEncodeUnicode = in->getBool("HTMLEncodeUnicodeCharacters");
    if (in->existsAttribute("ImageSubDirectory")) {
        imageSubDirectory = in->getStringW("ImageSubDirectory");
        sanitizeImageSubDirectory(imageSubDirectory);
    } else {
        imageSubDirectory = kImageSubDirectoryFallback;
    }
}

void WebDocument::sanitizeImageSubDirectory(stringw& value)
{
    value.trim(stringw(L" \t\n\r"));
    for (u32 i = 0; i < value.size(); ++i) {
        const wchar_t c = value[i];
        const bool letterOrDigit = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
        if (!letterOrDigit)
            value[i] = L'_';
    }
    value.make_lower();
}
