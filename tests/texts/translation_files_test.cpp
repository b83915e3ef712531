/*
 * These tests check how translation files are found, described and offered for choice. Fixture
 * files are written into a temporary resource folder, the listing reads the start of each one, and
 * a plain text search takes the code and the two names from it. The resulting list is then the
 * basis of the language choice, where positions are translated to stored codes and back. That part
 * is tested on lists built by hand, without files.
 */
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "texts/translationFiles.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using kel::core::stringw;

// A std::wstring compares by content with the wide literals in the tables, where two bare pointers
// would compare by address.
std::wstring wide(const stringw& text)
{
    return text.c_str();
}

// Reduces each file to the line shown for it, made of code, original name and own name, such as
// "de - German (Deutsch)". One comparison then covers content and order together.
std::vector<std::wstring> entries(const std::vector<TranslationFileInfo>& files)
{
    std::vector<std::wstring> out;
    for (const TranslationFileInfo& file : files)
        out.push_back(wide(languageEntryText(file)));
    return out;
}

// A resource root of its own whose "language" folder holds fixture files.
class TranslationFilesTest : public ::testing::Test {
protected:
    TranslationFilesTest() : resources("SKEMIO_RESOURCES", root.path().c_str())
    {
        std::filesystem::create_directory(root.file("language"));
    }

    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before it is listed.
    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(root.file("language/" + name), std::ios::binary) << bytes;
    }

    // Has to be declared before the variable that takes its path, as members are initialised in
    // this order.
    TempFolder root;
    ScopedEnv resources;
};

} // namespace

// Only the code decides whether a file is listed: it must be exactly two bytes long. Names may be
// empty, and the values found are filled in even when the result is false, as for "deu".
TEST(TranslationHeader, FindsTheThreeValuesByPlainSearch)
{
    struct Case {
        const char* text;
        bool listed;
        const wchar_t* code;
        const wchar_t* name;
        const wchar_t* originalName;
    };
    const Case cases[] = {
        {"<l lang=\"de\" name=\"Deutsch\" oname=\"German\">", true, L"de", L"Deutsch", L"German"},
        // Values are UTF-8.
        {"<l lang=\"fr\" name=\"Fran\xC3\xA7" "ais\" oname=\"French\">", true, L"fr", L"Fran\u00E7ais", L"French"},
        // name=" is found at the end of oname=" when oname comes first.
        {"<l lang=\"it\" oname=\"Italian\" name=\"Italiano\">", true, L"it", L"Italian", L"Italian"},
        // A value without its closing quote is empty.
        {"<l lang=\"nl\" name=\"Nederlands", true, L"nl", L"", L""},
        {"<l lang=\"deu\" name=\"Deutsch\">", false, L"deu", L"Deutsch", L""},
        {"<l lang=\"d\">", false, L"d", L"", L""},
        {"<l lang=\"es", false, L"", L"", L""},
        {"<l lang='es' name=\"Espa\">", false, L"", L"Espa", L""},
        {"<settings version=\"1\"/>", false, L"", L"", L""},
        {"", false, L"", L"", L""},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no value from the case before can pass for a found one.
        TranslationFileInfo info;
        EXPECT_EQ(parseTranslationHeader(c.text, info), c.listed) << c.text;
        EXPECT_EQ(wide(info.code), c.code) << c.text;
        EXPECT_EQ(wide(info.name), c.name) << c.text;
        EXPECT_EQ(wide(info.originalName), c.originalName) << c.text;
    }
    TranslationFileInfo info;
    EXPECT_FALSE(parseTranslationHeader(nullptr, info));
}

TEST_F(TranslationFilesTest, ListsFilesWithATwoByteCodeSortedByName)
{
    write("skemio_language_en.xml", "<?xml version=\"1.0\"?>\n<l lang=\"en\" name=\"English\" oname=\"English\"/>");
    write("skemio_language_de.xml", "<l lang=\"de\" name=\"Deutsch\" oname=\"German\"><str name=\"sOK\">OK</str></l>");
    write("a_oname_first.xml", "<l lang=\"it\" oname=\"Italian\" name=\"Italiano\"/>");
    write("skemio_language_deu.xml", "<l lang=\"deu\" name=\"Deutsch\" oname=\"German\"/>");
    write("truncated.xml", "<l lang=\"nl\" name=\"Neder");
    write("other.xml", "<settings/>");
    write("empty.xml", "");
    write("notes.txt", "<l lang=\"xx\" name=\"Text\" oname=\"Text\"/>");
    write("upper.XML", "<l lang=\"yy\" name=\"Upper\" oname=\"Upper\"/>");
    // A folder whose name ends in .xml must be skipped like the files with another ending.
    std::filesystem::create_directory(root.file("language/folder.xml"));

    const std::vector<TranslationFileInfo> files = listInstalledTranslationFiles();
    // The order is that of the file names, not of codes or languages, so a_oname_first.xml puts
    // "it" before "de". The files ending in .txt and .XML are missing, as are those without a
    // two-byte code. The truncated file stays, with empty names.
    const std::vector<std::wstring> expected = {
        L"it - Italian (Italian)",
        L"de - German (Deutsch)",
        L"en - English (English)",
        L"nl -  ()",
    };
    EXPECT_EQ(entries(files), expected);
    ASSERT_EQ(files.size(), 4u);
    EXPECT_STREQ(files[1].fileName.c_str(), "skemio_language_de.xml");

    // The folder may be named with or without its trailing slash.
    EXPECT_EQ(entries(listTranslationFiles(root.file("language").c_str())), expected);
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(listTranslationFiles(root.file("missing").c_str()).empty());
    EXPECT_TRUE(listTranslationFiles(nullptr).empty());
}

TEST_F(TranslationFilesTest, ReadsOnlyTheFirstKilobyte)
{
    // The values must lie within the first 1024 bytes; a file of exactly 1024
    // bytes whose last byte is the closing quote still counts.
    const std::string lead = "<l lang=\"pt\" name=\"";
    // The lead is 19 bytes long, so 1004 letters and the quote fill the 1024 exactly. The oname
    // written after them lies beyond the limit and must come back empty.
    std::string exact = lead + std::string(1024 - lead.size() - 1, 'x') + "\"";
    ASSERT_EQ(exact.size(), 1024u);
    write("exact.xml", exact + " oname=\"late\"/>");
    // After 1020 blanks only the four bytes "<l l" are still within the limit, so no code is found
    // and the file is not listed.
    write("late.xml", std::string(1020, ' ') + "<l lang=\"sv\" name=\"Svenska\"/>");
    // A zero byte ends the searched text.
    write("zero.xml", std::string("<l ") + '\0' + " lang=\"fi\" name=\"Suomi\"/>");

    const std::vector<TranslationFileInfo> files = listInstalledTranslationFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(wide(files[0].code), L"pt");
    EXPECT_EQ(files[0].name.size(), 1024 - lead.size() - 1);
    EXPECT_TRUE(files[0].originalName.empty());
}

// A plain TEST, because the fixture would point the variable at its own folder. Adding a
// translation to the resources means extending this list.
TEST(TranslationFiles, TheShippedFilesAreListed)
{
    // The test main points SKEMIO_RESOURCES at the source tree's resources.
    const std::vector<std::wstring> expected = {L"de - German (Deutsch)", L"en - English (English)"};
    EXPECT_EQ(entries(listInstalledTranslationFiles()), expected);
}

// Entry 0 stands for an empty stored value and file i is entry i + 1, so "en" at index 1 gives 2.
// A code without a file gives -1, and the comparison is exact, so "DE" does not match "de".
TEST(LanguageChoice, PreselectsTheStoredLanguage)
{
    std::vector<TranslationFileInfo> files(2);
    files[0].code = L"de";
    files[1].code = L"en";
    struct Case {
        const wchar_t* stored;
        int entry;
    };
    const Case cases[] = {{L"", 0}, {L"de", 1}, {L"en", 2}, {L"xx", -1}, {L"d", -1}, {L"DE", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(findLanguageEntry(files, c.stored), c.entry) << c.stored;
    EXPECT_EQ(findLanguageEntry({}, L""), 0);
    EXPECT_EQ(findLanguageEntry({}, L"de"), -1);
}

// The reverse mapping: selection 0 gives an empty code and selection n gives file n - 1. The
// result is true only when that code differs from the stored one. With two files, -1 and 3 are out
// of range and leave the output untouched.
TEST(LanguageChoice, StoresOnlyWhatTheUserChanged)
{
    std::vector<TranslationFileInfo> files(2);
    files[0].code = L"de";
    files[1].code = L"en";
    struct Case {
        int selection;
        const wchar_t* stored;
        bool store;
        const wchar_t* code;
    };
    const Case cases[] = {
        {0, L"", false, L""},   {1, L"de", false, L"de"}, {2, L"de", true, L"en"}, {0, L"de", true, L""},
        {1, L"", true, L"de"},  {1, L"DE", true, L"de"},
        // Nothing selected (the stored language has no file): the stored value stays.
        {-1, L"xx", false, L"unchanged"}, {-1, L"d", false, L"unchanged"},
        {3, L"de", false, L"unchanged"},
    };
    for (const Case& c : cases) {
        // Preset for each case, so that a selection which must not write shows up as still
        // "unchanged". A valid selection writes its code even when nothing needs storing.
        stringw out = L"unchanged";
        EXPECT_EQ(languageToStore(c.selection, files, c.stored, out), c.store) << c.selection << " " << c.stored;
        EXPECT_EQ(wide(out), c.code) << c.selection << " " << c.stored;
    }
}
