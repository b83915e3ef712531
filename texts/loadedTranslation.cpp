#include "texts/loadedTranslation.h"

#include "core/kelStringUtils.h"
#include "core/linkedlist.h"
#include "texts/languageLoader.h"

#include <cstring>
#include <cwchar>
#include <map>

namespace {

// A linked list: the text variables point into its strings, so they must never move.
kel::core::linkedlist<kel::core::stringw>& loadedTexts()
{
    static kel::core::linkedlist<kel::core::stringw> texts;
    return texts;
}

// Attribute name -> label (pointing into the loaded texts), in byte order of the names.
std::map<std::string, const wchar_t*>& propertyLabels()
{
    static std::map<std::string, const wchar_t*> labels;
    return labels;
}

// Converts and keeps a translated text; null when nothing usable came out, so the
// caller keeps what it had (ill-formed UTF-8 must not blank a label).
const wchar_t* keepText(const char* utf8, kel::u32 length)
{
    if (length == 0)
        return nullptr;
    kel::core::stringw converted = kel::core::UTF8ToWide(kel::core::stringc(utf8, length));
    if (converted.size() == 0)
        return nullptr;
    kel::core::linkedlist<kel::core::stringw>& texts = loadedTexts();
    texts.push_back(converted);
    return texts.getLast()->c_str();
}

} // namespace

const wchar_t* translatePropertyName(const char* attributeName)
{
    if (!attributeName)
        return nullptr;
    const auto& labels = propertyLabels();
    auto found = labels.find(attributeName);
    return found == labels.end() ? nullptr : found->second;
}

const char* untranslatePropertyName(const wchar_t* label)
{
    if (!label)
        return nullptr;
    for (const auto& entry : propertyLabels()) {
        if (std::wcscmp(entry.second, label) == 0)
            return entry.first.c_str();
    }
    return nullptr;
}

void unloadTranslation()
{
    restoreEnglishTexts();
    propertyLabels().clear();
    loadedTexts().clear();
}

TranslationApplier::TranslationApplier()
{
    LanguageLoader::registerTexts(rows);
}

void TranslationApplier::elementStart(const char* elementName, const char* nameAttribute, bool isEmpty)
{
    if (elementName && nameAttribute && std::strcmp(elementName, "str") == 0) {
        if (nameAttribute[0] == 'p') {
            pendingProperty = nameAttribute + 1;
            pendingText = nullptr;
        } else if (std::strcmp(nameAttribute, "sAppRegistryPath") == 0) {
            // The settings key stays English: start-up reads the language under the
            // English key, so a translated key would hide the user's choice.
            pendingText = nullptr;
        } else {
            for (kel::u32 i = 0; i < rows.size(); ++i) {
                if (std::strcmp(rows[i].key, nameAttribute) == 0) {
                    pendingText = rows[i].text;
                    break;
                }
            }
        }
    }
    // An empty element has no text and no end tag of its own: it ends here, so its key
    // cannot take the text of a later entry.
    if (isEmpty)
        elementEnd();
}

void TranslationApplier::text(const char* utf8, kel::u32 length)
{
    if (pendingText) {
        if (const wchar_t* kept = keepText(utf8, length)) {
            *pendingText = kept;
            ++translated;
        }
        pendingText = nullptr;
    } else if (!pendingProperty.empty()) {
        if (const wchar_t* kept = keepText(utf8, length))
            propertyLabels()[pendingProperty] = kept;
    }
}

void TranslationApplier::elementEnd()
{
    pendingText = nullptr;
    pendingProperty.clear();
}
