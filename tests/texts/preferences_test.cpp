#include <gtest/gtest.h>

#include "core/kelRegistry.h"
#include "tests/support/TempFolder.h"
#include "texts/preferences.h"
#include "texts/uiTexts.h"

#include <sys/stat.h>

#include <cwchar>
#include <string>

namespace {

using kel::core::stringw;

// Settings go to a temporary config folder, never to the user's.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() : config("XDG_CONFIG_HOME", folder.path().c_str()), home("HOME", folder.path().c_str()) {}

    void TearDown() override { EXPECT_EQ(getCurrentRegistryKey(), nullptr) << "a settings key was left open"; }

    // Writes raw values the way another run of the program would have left them.
    void store(const wchar_t* name, const wchar_t* value)
    {
        openRegistryKey(sAppRegistryPath, true);
        setRegistryString(2, sAppRegistryPath, name, value);
        closeRegistryKey(sAppRegistryPath, true);
    }

    kel::core::dynarray<stringw> recent(std::initializer_list<const wchar_t*> paths)
    {
        kel::core::dynarray<stringw> list;
        for (const wchar_t* path : paths)
            list.pushBack(stringw(path));
        return list;
    }

    TempFolder folder;
    ScopedEnv config;
    ScopedEnv home;
};

} // namespace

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
    while (longPath.size() < 3000)
        longPath += L"/a folder with a long name \u00E4\u20AC";
    setLastSaveFilePath(longPath.c_str());
    EXPECT_TRUE(getLastSaveFilePath() == stringw(longPath.c_str()));

    setLastSaveFilePath("/home/j\xC3\xBCrgen/Dokumente"); // the narrow form is UTF-8
    EXPECT_TRUE(getLastSaveFilePath() == stringw(L"/home/j\u00FCrgen/Dokumente"));
    setLastSaveFilePath(kel::core::stringc("/tmp/\xE2\x82\xAC"));
    EXPECT_TRUE(getLastSaveFilePath() == stringw(L"/tmp/\u20AC"));
}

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
    list.clear();
    loadRecentFiles(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[1] == stringw(L"/b with blanks.skmd  ")) << "entries are not trimmed";
}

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

    saveRecentFiles(recent({}));
    list.clear();
    loadRecentFiles(list);
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(PreferencesTest, AtMostSixRecentFilesLoad)
{
    saveRecentFiles(recent({L"/1", L"/2", L"/3", L"/4", L"/5", L"/6", L"/7"}));
    kel::core::dynarray<stringw> list;
    loadRecentFiles(list);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_TRUE(list[5] == stringw(L"/6"));
}

TEST_F(PreferencesTest, UpdateEndpointAbsentIsOursStoredEmptyStaysEmpty)
{
    EXPECT_TRUE(getUpdateCheckEndpoint() == stringw(kDefaultUpdateCheckEndpoint));
    EXPECT_EQ(std::wcsncmp(kDefaultUpdateCheckEndpoint, L"https://", 8), 0);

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
