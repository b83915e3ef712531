/*
 * These tests run the settings functions against a real settings file in a temporary folder and
 * check both what a getter returns and what is stored. Setters and the store helper write values,
 * while the getters and findSettingString read them back, so the two sides can be compared.
 * Several tests depend on the difference between a value that is absent, one that is stored empty
 * and one that cannot be read. The last two tests write the file by hand before the first getter
 * call, since they are about files the program did not produce itself.
 */
#include <gtest/gtest.h>

#include "core/base64.h"
#include "core/kelRegistry.h"
#include "tests/support/TempFolder.h"
#include "texts/preferences.h"
#include "texts/uiTexts.h"

#include <sys/stat.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

using kel::core::stringw;

// Settings go to a temporary config folder, never to the user's.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() : config("XDG_CONFIG_HOME", folder.path().c_str()), home("HOME", folder.path().c_str()) {}

    // Runs after each test, so a settings function that opens the key and returns without closing
    // it fails the test that called it.
    void TearDown() override { EXPECT_EQ(getCurrentRegistryKey(), nullptr) << "a settings key was left open"; }

    // Writes raw values the way another run of the program would have left them.
    void store(const wchar_t* name, const wchar_t* value)
    {
        // The key is open only around this one write, because TearDown expects no current key at
        // the end.
        openRegistryKey(sAppRegistryPath, true);
        setRegistryString(2, sAppRegistryPath, name, value);
        closeRegistryKey(sAppRegistryPath, true);
    }

    // Keeps the order of the arguments, so the first path is the one expected back as recentFile1.
    // An empty brace list gives an empty array.
    kel::core::dynarray<stringw> recent(std::initializer_list<const wchar_t*> paths)
    {
        kel::core::dynarray<stringw> list;
        for (const wchar_t* path : paths)
            list.pushBack(stringw(path));
        return list;
    }

    // Must stay declared before the two variables: members are initialised in declaration order,
    // and both take their value from this folder's path.
    TempFolder folder;
    ScopedEnv config;
    ScopedEnv home;
};

} // namespace

// The setter stores the text as given and the getter cleans it on each read, trimming before it
// cuts. For "  de\n" trimming gives "de", whereas cutting first would leave only the two blanks.
TEST_F(PreferencesTest, LanguageIsTrimmedAndCutToTwoCharacters)
{
    EXPECT_TRUE(getLanguageSetting().empty());
    struct Case {
        const wchar_t* stored;
        const wchar_t* read;
    };
    const Case cases[] = {
        {L"  de\n", L"de"}, {L"deu", L"de"}, {L"d", L"d"}, {L" \t\r\n ", L""}, {L"", L""}, {L"\tfr-FR", L"fr"},
    };
    for (const Case& c : cases) {
        setLanguageSetting(c.stored);
        EXPECT_TRUE(getLanguageSetting() == stringw(c.read)) << c.stored;
        EXPECT_TRUE(readSettingString(L"Language") == stringw(c.stored)) << "stored unchanged";
    }
}

TEST_F(PreferencesTest, ValuesLiveInTheHiddenFileOfTheSettingsKey)
{
    setUpdateCheckLastDate(L"14 12 2026");
    struct stat info;
    // The file must exist on disk right after the setter returns, with no separate save step.
    EXPECT_EQ(::stat(folder.file("Orvanta/.Skemio").c_str(), &info), 0);
    EXPECT_TRUE(getUpdateCheckLastDate() == stringw(L"14 12 2026"));
    EXPECT_TRUE(readSettingString(L"NoSuchName").empty());
    EXPECT_TRUE(readSettingString(nullptr).empty());
    EXPECT_EQ(getUpdateCheckIntervalDays(), 3);
    setUpdateCheckIntervalDays(10);
    EXPECT_EQ(getUpdateCheckIntervalDays(), 3);
}

TEST_F(PreferencesTest, LongPathsComeBackWhole)
{
    std::wstring longPath = L"/home/user";
    // Each round adds 29 characters to the initial 10, so the loop stops after 104 rounds at 3026.
    // A fixed buffer shorter than that anywhere on the way would cut the path and fail the
    // comparison.
    while (longPath.size() < 3000)
        longPath += L"/a folder with a long name \u00E4\u20AC";
    setLastSaveFilePath(longPath.c_str());
    EXPECT_TRUE(getLastSaveFilePath() == stringw(longPath.c_str()));

    setLastSaveFilePath("/home/j\xC3\xBCrgen/Dokumente"); // the narrow form is UTF-8
    EXPECT_TRUE(getLastSaveFilePath() == stringw(L"/home/j\u00FCrgen/Dokumente"));
    setLastSaveFilePath(kel::core::stringc("/tmp/\xE2\x82\xAC"));
    EXPECT_TRUE(getLastSaveFilePath() == stringw(L"/tmp/\u20AC"));
}

// The loader counts up from recentFile1 and stops at the first name that is missing or holds only
// blanks. The single blank in recentFile2 therefore hides recentFile3, which comes back as soon as
// recentFile2 has real text.
TEST_F(PreferencesTest, RecentFilesStopAtTheFirstMissingOrBlankEntry)
{
    kel::core::dynarray<stringw> list;
    loadRecentFiles(list);
    EXPECT_EQ(list.size(), 0u);

    store(L"recentFile1", L"/a.skmd");
    store(L"recentFile2", L" ");
    store(L"recentFile3", L"/c.skmd");
    loadRecentFiles(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0] == stringw(L"/a.skmd"));

    store(L"recentFile2", L"/b with blanks.skmd  ");
    // Emptied so that the size checked below comes from this load alone.
    list.clear();
    loadRecentFiles(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[1] == stringw(L"/b with blanks.skmd  ")) << "entries are not trimmed";
}

// Saving two paths over five rewrites entries 1 and 2 and empties entry 3 as the end mark. Entries
// 4 and 5 keep their old text, which is harmless only because loading stops at the mark.
TEST_F(PreferencesTest, SavingMarksTheEndAndLeavesLaterEntries)
{
    saveRecentFiles(recent({L"/1", L"/2", L"/3", L"/4", L"/5"}));
    saveRecentFiles(recent({L"/new1", L"/new2"}));
    EXPECT_TRUE(readSettingString(L"recentFile3").empty());
    EXPECT_TRUE(readSettingString(L"recentFile4") == stringw(L"/4"));
    EXPECT_TRUE(readSettingString(L"recentFile5") == stringw(L"/5"));

    kel::core::dynarray<stringw> list;
    loadRecentFiles(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0] == stringw(L"/new1"));
    EXPECT_TRUE(list[1] == stringw(L"/new2"));

    // With no paths the list has to end at the very first entry, or /new1 and /new2 would come
    // back.
    saveRecentFiles(recent({}));
    list.clear();
    loadRecentFiles(list);
    EXPECT_EQ(list.size(), 0u);
}

// Seven paths go in and the load stops after the sixth, so index 5 is the last one and "/7" does
// not come back.
TEST_F(PreferencesTest, AtMostSixRecentFilesLoad)
{
    saveRecentFiles(recent({L"/1", L"/2", L"/3", L"/4", L"/5", L"/6", L"/7"}));
    kel::core::dynarray<stringw> list;
    loadRecentFiles(list);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_TRUE(list[5] == stringw(L"/6"));
}

// An absent endpoint means the built-in default, a stored empty one means no check.
// findSettingString keeps the two apart by its result, which plain readSettingString cannot do
// because it gives an empty string for both.
TEST_F(PreferencesTest, UpdateEndpointAbsentIsOursStoredEmptyStaysEmpty)
{
    EXPECT_TRUE(getUpdateCheckEndpoint() == stringw(kDefaultUpdateCheckEndpoint));
    EXPECT_EQ(std::wcsncmp(kDefaultUpdateCheckEndpoint, L"https://", 8), 0);

    // A preset text shows that a failed search leaves the output argument alone.
    stringw found(L"untouched");
    EXPECT_FALSE(findSettingString(L"UpdateCheckEndpoint", found));
    EXPECT_TRUE(found == stringw(L"untouched"));
    EXPECT_FALSE(findSettingString(nullptr, found));

    setUpdateCheckEndpoint(stringw());
    EXPECT_TRUE(getUpdateCheckEndpoint().empty()) << "an empty value switches the check off, it is no absence";
    EXPECT_TRUE(findSettingString(L"UpdateCheckEndpoint", found));
    EXPECT_TRUE(found.empty());

    store(L"UpdateCheckEndpoint", L"http://example.org");
    EXPECT_TRUE(getUpdateCheckEndpoint() == stringw(L"http://example.org")) << "read as stored; the panel judges it";
}

namespace {

// Lays out each character as four bytes, lowest first, and encodes the result: 'L' (0x4C) becomes
// 4C 00 00 00. This is the form the settings file is read in.
std::string base64OfUtf32(const std::wstring& text)
{
    std::string bytes;
    for (wchar_t c : text)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((static_cast<kel::u32>(c) >> shift) & 0xFF);
    return kel::core::base64Encode(bytes.data(), static_cast<kel::s32>(bytes.size()));
}

// Reads in binary mode so that no byte is changed. A file that cannot be opened gives an empty
// string, not an error.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(PreferencesTest, HandWrittenFileWrappedIntoLinesReadsWhole)
{
    // What the README's recipe gives with plain base64, which wraps at 76 characters.
    std::string wrapped = base64OfUtf32(L"Language=de\nUpdateCheckEndpoint=\nLastSaveFilePath=/home/user/Documents\n");
    // The step is 77 because each inserted newline moves the rest along by one. The 71 characters
    // encode to 380, so breaks go in at 76, 153, 230 and 307, and the newline written after the
    // text ends the fifth line.
    for (std::size_t at = 76; at < wrapped.size(); at += 77)
        wrapped.insert(at, "\n");
    // An output stream does not create missing folders, so this one has to exist before the file
    // is written.
    std::filesystem::create_directories(folder.file("Orvanta"));
    std::ofstream(folder.file("Orvanta/.Skemio"), std::ios::binary) << wrapped << "\n";

    EXPECT_TRUE(getLanguageSetting() == stringw(L"de"));
    EXPECT_TRUE(getUpdateCheckEndpoint().empty());
    // One write stores the whole set again, so the values read from the hand-written file must
    // survive it.
    setUpdateCheckLastDate(L"15 12 2026");
    EXPECT_TRUE(getLanguageSetting() == stringw(L"de")) << "a start and a quit keep every value";
    EXPECT_TRUE(getUpdateCheckEndpoint().empty());
    EXPECT_TRUE(getLastSaveFilePath() == stringw(L"/home/user/Documents"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("Orvanta/.Skemio.unreadable"))) << "nothing was unreadable";
}

// Reading an unreadable file yields an empty endpoint instead of the default. The first write then
// moves the old file to the ".unreadable" name and starts a new one that holds the empty endpoint,
// so the check stays off on later reads too.
TEST_F(PreferencesTest, UnreadableFileIsKeptAsideAndMeansNoUpdateCheck)
{
    const std::string path = folder.file("Orvanta/.Skemio");
    const std::string aside = path + ".unreadable";
    struct Case {
        const char* what;
        std::function<void()> make;
        bool regular; // its bytes must come back from the kept file
    };
    // The binary case passes its length of 11 because the bytes include zeros that would end a
    // plain literal. The oversized case is 16777220 letters, a multiple of four and well-formed
    // base64, so its size is what sets it apart.
    const Case cases[] = {
        {"binary", [&] { std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n\x1A\n\0\0\xFF", 11); }, true},
        {"damaged base64", [&] { std::ofstream(path, std::ios::binary) << base64OfUtf32(L"Language=de\n") << "!x"; }, true},
        {"over 16 MB", [&] { std::ofstream(path, std::ios::binary) << std::string(16 * 1024 * 1024 + 4, 'A'); }, true},
        {"a folder", [&] { std::filesystem::create_directory(path); }, false},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder, otherwise the file kept aside by the case before
        // would satisfy the check for this one.
        std::filesystem::remove_all(folder.file("Orvanta"));
        std::filesystem::create_directories(folder.file("Orvanta"));
        c.make();
        // Only regular files are read here: opening a FIFO for reading waits for a writer and
        // would hang the test.
        const std::string before = c.regular ? fileBytes(path) : std::string();

        EXPECT_TRUE(getUpdateCheckEndpoint().empty()) << c.what << ": no check while the user's choice is unknown";
        setUpdateCheckLastDate(L"15 12 2026"); // the program's first write

        ASSERT_TRUE(std::filesystem::exists(aside)) << c.what;
        if (c.regular) {
            EXPECT_EQ(fileBytes(aside), before) << c.what << ": kept byte for byte";
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << c.what;
        EXPECT_TRUE(getUpdateCheckLastDate() == stringw(L"15 12 2026")) << c.what;
        EXPECT_TRUE(getUpdateCheckEndpoint().empty()) << c.what << ": the opt-out went into the new file";
        // The preset text makes sure that the empty value really came from the file.
        stringw stored(L"absent");
        EXPECT_TRUE(findSettingString(L"UpdateCheckEndpoint", stored) && stored.empty()) << c.what;

        setUpdateCheckEndpoint(stringw(L"https://updates.example.org")); // the user chooses again
        EXPECT_TRUE(getUpdateCheckEndpoint() == stringw(L"https://updates.example.org")) << c.what;
    }
}
