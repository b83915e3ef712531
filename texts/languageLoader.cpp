/*
 * Loads a translation file over the built-in English texts and settles the language at start-up.
 * The stored or detected code becomes a file name, the XML reader delivers the file's nodes in
 * order, and the applier writes each text to its variable. A failure before reading leaves the
 * current texts as they are.
 */
#include "texts/languageLoader.h"

#include "core/IKelXMLReader.h"
#include "core/kelStringUtils.h"
#include "core/osFolders.h"
#include "texts/languageDetection.h"
#include "texts/loadedTranslation.h"
#include "texts/preferences.h"

#include <cstdio>
#include <cstring>
#include <string>

kel::u32 applyTranslation(kel::io::IKelXMLReader& reader)
{
    // One applier serves the whole file, because it remembers the key from a start tag until the
    // text that follows.
    TranslationApplier applier;
    while (reader.read()) {
        switch (reader.getNodeType()) {
        case kel::io::EXN_ELEMENT:
            applier.elementStart(reader.getNodeName(), reader.getAttributeValue("name"), reader.isEmptyElement());
            break;
        case kel::io::EXN_TEXT: {
            const char* data = reader.getNodeData();
            applier.text(data, static_cast<kel::u32>(std::strlen(data)));
            break;
        }
        case kel::io::EXN_ELEMENT_END:
            applier.elementEnd();
            break;
        default: // comments, CDATA and declarations translate nothing
            break;
        }
    }
    return applier.textsTranslated();
}

bool LanguageLoader::load(const char* code)
{
    // English is built in; its file only lists the texts.
    if (!code || std::strcmp(code, "en") == 0)
        return false;

    const std::string fileName = std::string("skemio_language_") + code + ".xml";
    // A path buffer of this size could not hold the name, let alone its folder.
    if (fileName.size() >= kel::os::MAX_PATH_BUFFER)
        return false;
    // The lookup refuses names with path separators or "..", so a stored code cannot
    // point outside the language folder.
    char path[kel::os::MAX_PATH_BUFFER];
    if (!kel::os::getBundleResourcePath(path, "language", fileName.c_str()))
        return false;

    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    kel::io::IKelXMLReader* reader = kel::io::createXMLReaderFromFile(file);
    kel::u32 translated = 0;
    if (reader) {
        translated = applyTranslation(*reader);
        // The reader goes before the file it reads from; the FILE is closed here even when no
        // reader could be made.
        delete reader;
    }
    std::fclose(file);
    // A file that gives only property labels counts as not translated, though its labels stay in
    // use.
    return translated > 0;
}

std::string loadStartupLanguage()
{
    const kel::core::stringc stored = kel::core::wideToUTF8(getLanguageSetting());
    // Copied into a string, as the detected code lives in a buffer the next detection overwrites.
    const std::string code = stored.empty() ? detectSystemLanguageCode() : stored.c_str();
    LanguageLoader loader;
    return loader.load(code.c_str()) ? code : std::string("en");
}
