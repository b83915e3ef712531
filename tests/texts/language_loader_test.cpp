#include <gtest/gtest.h>

#include "core/IKelXMLReader.h"
#include "core/kelStringUtils.h"
#include "tests/support/TempFolder.h"
#include "texts/languageLoader.h"
#include "texts/loadedTranslation.h"
#include "texts/preferences.h"
#include "texts/uiTexts.h"

#include <sys/stat.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

// A resource root of its own with a "language" folder for fixture files.
class LanguageLoaderTest : public ::testing::Test {
protected:
    LanguageLoaderTest() : resources("SKEMIO_RESOURCES", root.path().c_str())
    {
        ::mkdir(root.file("language").c_str(), 0700);
    }
    void TearDown() override { unloadTranslation(); }

    void writeLanguage(const std::string& code, const std::string& entries)
    {
        std::ofstream out(root.file("language/skemio_language_" + code + ".xml"), std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skemiolanguage lang=\"" << code
            << "\" name=\"Test\" oname=\"Test\">\n" << entries << "\n</skemiolanguage>\n";
    }

    TempFolder root;
    ScopedEnv resources;
    LanguageLoader loader;
};

std::string sourceResources()
{
    return std::string(SKEMIO_SOURCE_DIR) + "/resources";
}

// The names of the "str" entries of a language file, in file order.
std::vector<std::string> entryNames(const std::string& path)
{
    std::vector<std::string> names;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return names;
    kel::io::IKelXMLReader* reader = kel::io::createXMLReaderFromFile(file);
    while (reader && reader->read()) {
        if (reader->getNodeType() == kel::io::EXN_ELEMENT && std::string(reader->getNodeName()) == "str") {
            const char* name = reader->getAttributeValue("name");
            names.push_back(name ? name : "");
        }
    }
    delete reader;
    std::fclose(file);
    return names;
}

} // namespace

TEST_F(LanguageLoaderTest, AppliesTheFileOfTheCode)
{
    writeLanguage("xx", "  <str name=\"sOK\">Gut</str>\n"
                        "  <str name=\"sMenuFile\">&amp;Datei &lt;1&gt;</str>\n"
                        "  <str name=\"sMenuFileNew\">Neu\tCtrl+N</str>\n"
                        "  <str name=\"pBackgroundColor\">Hintergrundfarbe</str>\n");
    EXPECT_TRUE(loader.load("xx"));
    EXPECT_STREQ(sOK, L"Gut");
    EXPECT_STREQ(sMenuFile, L"&Datei <1>");
    EXPECT_STREQ(sMenuFileNew, L"Neu\tCtrl+N");
    EXPECT_STREQ(sCancel, L"Cancel");
    EXPECT_STREQ(translatePropertyName("BackgroundColor"), L"Hintergrundfarbe");
    EXPECT_STREQ(untranslatePropertyName(L"Hintergrundfarbe"), "BackgroundColor");
}

TEST_F(LanguageLoaderTest, EnglishNullAndMissingFilesLeaveTheBuiltInTexts)
{
    writeLanguage("en", "<str name=\"sOK\">never read</str>");
    for (const char* code : {"en", static_cast<const char*>(nullptr), "fr", "EN", "", "../language/skemio_language_en",
                             "x/y"}) {
        EXPECT_FALSE(loader.load(code)) << (code ? code : "null");
        EXPECT_STREQ(sOK, L"OK") << (code ? code : "null");
    }
    EXPECT_EQ(translatePropertyName("BackgroundColor"), nullptr);
}

TEST_F(LanguageLoaderTest, FileQuirksAndMends)
{
    writeLanguage("xx",
                  "<!-- <str name=\"sNo\">Kommentar</str> -->\n"
                  "<str name=\"sCancel\"><![CDATA[Abbrechen]]></str>\n"
                  "<str name=\"sOK\">Eins</str><str name=\"sOK\">Zwei</str>\n"
                  "<str name=\"sMenuView\"/><str name=\"sNotAKey\">Fremd</str>\n"
                  "<text name=\"sMenuHelp\">Hilfe</text>\n"
                  "<str name=\"sMenuEdit\">&#66;earbeiten</str>\n"
                  "<str name=\"p\">ohne Namen</str>\n"
                  "<str name=\"sAppRegistryPath\">Software\\Elsewhere\\Else</str>\n"
                  "<str name=\"sMenuInsert\">\xC0\xAF</str>\n"
                  "<str name=\"sWebBackgroundVAlignmentModeCenter\">Mitte</str>\n");
    loader.load("xx");
    EXPECT_STREQ(sNo, L"No");                 // comments are skipped
    EXPECT_STREQ(sCancel, L"Cancel");         // CDATA translates nothing
    EXPECT_STREQ(sOK, L"Zwei");               // the later entry wins
    EXPECT_STREQ(sMenuView, L"&View");        // an empty entry takes nothing
    EXPECT_STREQ(sMenuHelp, L"&Help");        // only "str" elements count
    EXPECT_STREQ(sMenuEdit, L"&#66;earbeiten"); // character references stay as written
    EXPECT_EQ(translatePropertyName(""), nullptr);
    EXPECT_STREQ(sAppRegistryPath, L"Software\\Orvanta\\Skemio");
    EXPECT_STREQ(sMenuInsert, L"Insert");     // ill-formed UTF-8 keeps English
    EXPECT_STREQ(sWebBackgroundVAlignmentModeCenter, L"Mitte");
    EXPECT_STREQ(sWebBackgroundHAlignmentModeCenter, L"Center");
}

// None of these makes the program speak the language: load says so.
TEST_F(LanguageLoaderTest, UnreadableOrEmptyFileChangesNothing)
{
    writeLanguage("xx", "");
    EXPECT_FALSE(loader.load("xx"));
    EXPECT_STREQ(sOK, L"OK");
    std::ofstream(root.file("language/skemio_language_yy.xml"), std::ios::binary).close();
    EXPECT_FALSE(loader.load("yy"));
    EXPECT_STREQ(sOK, L"OK");
    ::mkdir(root.file("language/skemio_language_zz.xml").c_str(), 0700); // a folder, not a file
    EXPECT_FALSE(loader.load("zz"));
    EXPECT_STREQ(sOK, L"OK");
    writeLanguage("ww", "<str name=\"sNotAKey\">Fremd</str><str name=\"pBackgroundColor\">Farbe</str>");
    EXPECT_FALSE(loader.load("ww")); // no interface text of the table
    EXPECT_STREQ(sOK, L"OK");
}

TEST(LanguageFiles, EnglishFileListsEveryKeyWithItsBuiltInText)
{
    const std::string path = sourceResources() + "/language/skemio_language_en.xml";
    std::set<std::string> keys;
    for (const std::string& name : entryNames(path)) {
        if (name[0] == 's') {
            EXPECT_NE(findUiText(name.c_str()), nullptr) << name;
            EXPECT_TRUE(keys.insert(name).second) << "twice: " << name;
        }
    }
    EXPECT_EQ(keys.size(), kUiTextCount);

    // Reading the template over the table must give back exactly the built-in texts:
    // this catches escaping, TAB and line-break slips in the file.
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    kel::io::IKelXMLReader* reader = kel::io::createXMLReaderFromFile(file);
    ASSERT_NE(reader, nullptr);
    applyTranslation(*reader);
    delete reader;
    std::fclose(file);
    const STextRow* rows = getUiTextTable();
    for (kel::u32 i = 0; i < kUiTextCount; ++i)
        EXPECT_EQ(std::wcscmp(*rows[i].text, rows[i].english), 0) << rows[i].key;
    unloadTranslation();
}

TEST(LanguageFiles, GermanFileIsCompleteAndReplacesEveryText)
{
    ScopedEnv resources("SKEMIO_RESOURCES", sourceResources().c_str());
    const std::vector<std::string> german = entryNames(sourceResources() + "/language/skemio_language_de.xml");
    std::set<std::string> germanKeys;
    for (const std::string& name : german) {
        ASSERT_FALSE(name.empty());
        if (name[0] == 's') {
            EXPECT_NE(findUiText(name.c_str()), nullptr) << "unknown key " << name;
        }
        EXPECT_TRUE(germanKeys.insert(name).second) << "twice: " << name;
    }
    for (const std::string& name : entryNames(sourceResources() + "/language/skemio_language_en.xml"))
        EXPECT_EQ(germanKeys.count(name), 1u) << "missing in German: " << name;

    LanguageLoader().load("de");
    // Words German shares with English; every other text must read differently.
    const std::set<std::string> same = {"sAppTitle", "sAppTitleShort", "sAppRegKeyVersionReal", "sAppRegistryPath",
                                        "sAppProductWebsiteURL", "sAppProductSupportWebsiteURL", "sOK",
                                        "sMenuExportQualityNormal", "sMenuInsertSpecialSymbolEuro",
                                        "sMenuInsertSpecialSymbolYen", "sMenuInsertSpecialSymbolCopy",
                                        "sToolNameTextArea", "sWebBackgroundGradientModeHorizontal",
                                        "sWebShypeTypeEllipse", "sLineStylePolygonal", "sArrowHeadModern",
                                        "sSceneFileLoadFailedPart2Reason0", "sElementTypeText"};
    const std::set<std::string> sameShapeNames = {"sShapePerson", "sShapeComputer"};
    const STextRow* rows = getUiTextTable();
    for (kel::u32 i = 0; i < kUiTextCount; ++i) {
        if (same.count(rows[i].key) == 0 && sameShapeNames.count(rows[i].key) == 0) {
            EXPECT_NE(std::wcscmp(*rows[i].text, rows[i].english), 0) << rows[i].key;
        }
    }
    EXPECT_STREQ(sMenuFileSave, L"Speichern\tCtrl+S");
    EXPECT_STREQ(sMenuHelpAbout, L"\u00DC&ber Skemio...");
    EXPECT_STREQ(sPropertyWindowBackgroundAndBorder, L"Hintergrund & Rahmen");
    EXPECT_STREQ(sAppRegistryPath, L"Software\\Orvanta\\Skemio");
    EXPECT_STREQ(translatePropertyName("BackgroundColor"), L"Hintergrundfarbe");
    EXPECT_STREQ(untranslatePropertyName(L"Gr\u00F6\u00DFe"), "Size");
    unloadTranslation();
}

// The palette's shape sets are resources too: each group and shape names the
// text key of its label, whose English text is the name the file gives, so the
// checks of the language files above cover them.
TEST(LanguageFiles, TheShippedShapeSetsNameTheirTextKeys)
{
    const std::string folder = sourceResources() + "/shapes/";
    int named = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".xml")
            continue;
        SCOPED_TRACE(entry.path().string());
        FILE* file = std::fopen(entry.path().c_str(), "rb");
        ASSERT_NE(file, nullptr);
        kel::io::IKelXMLReader* reader = kel::io::createXMLReaderFromFile(file);
        while (reader && reader->read()) {
            const std::string element = reader->getNodeType() == kel::io::EXN_ELEMENT ? reader->getNodeName() : "";
            if (element != "group" && element != "shape")
                continue;
            const char* name = reader->getAttributeValue("name");
            const char* key = reader->getAttributeValue("text");
            ASSERT_TRUE(name && key) << element;
            const STextRow* row = findUiText(key);
            ASSERT_NE(row, nullptr) << "unknown key " << key;
            EXPECT_EQ(kel::core::wideToUTF8(kel::core::stringw(row->english)), kel::core::stringc(name)) << key;
            ++named;
        }
        delete reader;
        std::fclose(file);
    }
    EXPECT_GE(named, 17); // three headings, fourteen shapes
}

// Every text id, in English and in German: read from the table after the
// language is chosen, none is empty or white space only (an entry whose text
// the reader drops leaves it English, which the test above finds).
TEST(LanguageFiles, EveryTextReadsInBothLanguages)
{
    ScopedEnv resources("SKEMIO_RESOURCES", sourceResources().c_str());
    for (const char* code : {"en", "de"}) {
        SCOPED_TRACE(code);
        LanguageLoader().load(code);
        const STextRow* rows = getUiTextTable();
        for (kel::u32 i = 0; i < kUiTextCount; ++i) {
            const wchar_t* text = *rows[i].text;
            ASSERT_NE(text, nullptr) << rows[i].key;
            EXPECT_NE(std::wcsspn(text, L" \t\n\r"), std::wcslen(text)) << "empty: " << rows[i].key;
        }
        unloadTranslation();
    }
}

// The picture chooser offers every format a picture is read from, WebP too,
// in both languages: all of them in its first filter, and each on its own.
TEST(LanguageFiles, ThePictureFilterOffersEveryPictureFormatInBothLanguages)
{
    ScopedEnv resources("SKEMIO_RESOURCES", sourceResources().c_str());
    for (const char* code : {"en", "de"}) {
        SCOPED_TRACE(code);
        LanguageLoader().load(code);
        const std::wstring filter = sImageFileLoadDialogExtensions;
        std::vector<std::wstring> parts;
        for (size_t start = 0;;) {
            const size_t bar = filter.find(L'|', start);
            parts.push_back(filter.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
            if (bar == std::wstring::npos)
                break;
            start = bar + 1;
        }
        ASSERT_GE(parts.size(), 2u);
        for (const wchar_t* pattern : {L"*.jpg", L"*.jpeg", L"*.png", L"*.gif", L"*.bmp", L"*.svg", L"*.webp"}) {
            EXPECT_NE((parts[1] + L";").find(std::wstring(pattern) + L";"), std::wstring::npos) << "all: " << pattern;
            EXPECT_NE(parts[0].find(pattern), std::wstring::npos) << "described: " << pattern;
        }
        bool alone = false;
        for (size_t i = 3; i < parts.size(); i += 2)
            alone = alone || parts[i] == L"*.webp;";
        EXPECT_TRUE(alone) << "WebP on its own";
        unloadTranslation();
    }
}

TEST(StartupLanguage, StoredChoiceFirstThenTheSystemLanguage)
{
    TempFolder config;
    ScopedEnv configHome("XDG_CONFIG_HOME", config.path().c_str());
    ScopedEnv home("HOME", config.path().c_str());
    ScopedEnv resources("SKEMIO_RESOURCES", sourceResources().c_str());
    ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    ScopedEnv language("LANGUAGE", "de_DE");

    EXPECT_EQ(loadStartupLanguage(), "de"); // nothing stored: the system language
    EXPECT_STREQ(sMenuEditAddFolder, L"Ordner hinzuf\u00FCgen");
    unloadTranslation();

    setLanguageSetting(L" en ");
    EXPECT_EQ(loadStartupLanguage(), "en"); // the stored choice wins over the system
    EXPECT_STREQ(sMenuEditAddFolder, L"Add Folder");
    unloadTranslation();
}

// What start-up hands on to the toolkit is the language the menus speak: a
// system or stored language without a translation of its own gives English,
// so the toolkit's print preview and page setup do not speak it either.
TEST(StartupLanguage, ReturnsTheLanguageTheTextsSpeak)
{
    struct Case {
        const wchar_t* stored; // null: nothing stored
        const char* system;
        const char* spoken;
        const wchar_t* addFolder;
    };
    const Case cases[] = {
        {nullptr, "de_DE", "de", L"Ordner hinzuf\u00FCgen"},
        {nullptr, "fr_FR", "en", L"Add Folder"},
        {nullptr, "en_US", "en", L"Add Folder"},
        {nullptr, "C", "en", L"Add Folder"},
        {L"de", "fr_FR", "de", L"Ordner hinzuf\u00FCgen"},
        {L"fr", "de_DE", "en", L"Add Folder"},
        {L"en", "de_DE", "en", L"Add Folder"},
    };
    ScopedEnv resources("SKEMIO_RESOURCES", sourceResources().c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "system " << c.system << ", stored " << (c.stored ? c.stored : L"nothing"));
        TempFolder config;
        ScopedEnv configHome("XDG_CONFIG_HOME", config.path().c_str());
        ScopedEnv home("HOME", config.path().c_str());
        const std::string locale = std::string(c.system) + (std::string(c.system) == "C" ? "" : ".UTF-8");
        ScopedEnv all("LC_ALL", locale.c_str());
        ScopedEnv language("LANGUAGE", c.system);
        if (c.stored)
            setLanguageSetting(c.stored);
        EXPECT_EQ(loadStartupLanguage(), c.spoken);
        EXPECT_STREQ(sMenuEditAddFolder, c.addFolder);
        unloadTranslation();
    }
}

// The options dialog lists a language by a plain search of the file's first 1024 bytes
// for lang=", name=" and oname=" (in that order of first occurrence).
TEST(LanguageFiles, HeadersNameTheLanguageWithinTheFirstKilobyte)
{
    struct Case {
        const char* file;
        const char* lang;
        const char* name;
        const char* oname;
    };
    const Case cases[] = {{"skemio_language_en.xml", "en", "English", "English"},
                          {"skemio_language_de.xml", "de", "Deutsch", "German"}};
    for (const Case& c : cases) {
        std::ifstream in(sourceResources() + "/language/" + c.file, std::ios::binary);
        std::string head(1024, '\0');
        in.read(&head[0], 1024);
        head.resize(static_cast<size_t>(in.gcount()));
        auto value = [&](const std::string& attribute) {
            size_t at = head.find(attribute + "=\"");
            if (at == std::string::npos)
                return std::string("<missing>");
            at += attribute.size() + 2;
            return head.substr(at, head.find('"', at) - at);
        };
        EXPECT_EQ(value("lang"), c.lang) << c.file;
        EXPECT_EQ(value("name"), c.name) << c.file;
        EXPECT_EQ(value("oname"), c.oname) << c.file;
    }
}
