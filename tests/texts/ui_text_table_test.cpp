/*
 * Checks the built-in English text table against the text variables it binds. Most tests walk the
 * rows by index, because each row joins a key, the address of a global variable and the English
 * default, so one loop covers every text. The rest read single variables directly or write to
 * them. Those variables are shared by the whole process, so the fixture puts English back after
 * each test and the next one can rely on the defaults.
 */
#include <gtest/gtest.h>

#include "texts/uiTexts.h"

#include <cstring>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace {

class UiTextTable : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves the test early, so a changed text cannot leak into the next
    // test.
    void TearDown() override { restoreEnglishTexts(); }
};

std::vector<std::wstring> splitAt(const std::wstring& text, wchar_t separator)
{
    // The result holds at least one part: an empty text gives one empty part, and a separator at
    // the end adds an empty last part. "a|b|" gives "a", "b" and "".
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            return parts;
        // Continuing one past the separator may set start to the text's length; find and substr
        // both accept that and give the empty last part.
        start = end + 1;
    }
}

} // namespace

TEST_F(UiTextTable, KeysAreUniqueWellFormedAndBindDistinctVariables)
{
    // Stops the test at once on a wrong count, since the fixed row numbers further down would
    // otherwise mean other texts.
    ASSERT_EQ(kUiTextCount, 314u);
    const STextRow* rows = getUiTextTable();
    std::set<std::string> keys;
    std::set<const wchar_t**> variables;
    for (kel::u32 i = 0; i < kUiTextCount; ++i) {
        const std::string key = rows[i].key;
        // Must be an ASSERT: the next two checks read key[0] and key[1].
        ASSERT_GE(key.size(), 2u) << i;
        EXPECT_EQ(key[0], 's') << key;
        EXPECT_TRUE(key[1] >= 'A' && key[1] <= 'Z') << key;
        for (char c : key)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << key;
        EXPECT_TRUE(keys.insert(key).second) << "duplicate key " << key;
        // The set holds addresses, not texts. Two rows with one address would make the later
        // translation overwrite the earlier one.
        EXPECT_TRUE(variables.insert(rows[i].text).second) << "shared variable " << key;
        // The lookup must return this very row, not merely one with an equal key.
        EXPECT_EQ(findUiText(rows[i].key), &rows[i]);
    }
    // The table's fixed order: the first and last of the 199 original rows, then the additions.
    EXPECT_STREQ(rows[0].key, "sAppTitle");
    EXPECT_STREQ(rows[3].key, "sAppRegistryPath");
    EXPECT_STREQ(rows[198].key, "sMindMapCmdAddTopic");
    EXPECT_STREQ(rows[203].key, "sSceneFileLoadFailedPart2Reason0");
    EXPECT_STREQ(rows[211].key, "sDocumentImagesNotShown");
    // Differs from "sAppTitle" only in case, so the lookup has to be case-sensitive. Names
    // starting with 'p' are property labels and have no row here.
    EXPECT_EQ(findUiText("sappTitle"), nullptr);
    EXPECT_EQ(findUiText("pBackgroundColor"), nullptr);
    EXPECT_EQ(findUiText(nullptr), nullptr);
}

TEST_F(UiTextTable, EveryVariableStartsAtItsNonEmptyEnglishDefault)
{
    const STextRow* rows = getUiTextTable();
    for (kel::u32 i = 0; i < kUiTextCount; ++i) {
        // Both null checks are ASSERTs because wcslen and wcscmp below read through these
        // pointers.
        ASSERT_NE(*rows[i].text, nullptr) << rows[i].key;
        ASSERT_NE(rows[i].english, nullptr) << rows[i].key;
        EXPECT_GT(std::wcslen(rows[i].english), 0u) << rows[i].key;
        EXPECT_EQ(std::wcscmp(*rows[i].text, rows[i].english), 0) << rows[i].key;
    }
}

TEST_F(UiTextTable, TellingDefaultsReadAsGiven)
{
    struct Case {
        const wchar_t* const* text;
        const wchar_t* expected;
    };
    // The cases hold addresses of the variables, so the loop reads what each variable points at
    // when the check runs.
    const Case cases[] = {
        {&sAppRegistryPath, L"Software\\Orvanta\\Skemio"},
        {&sAppRegKeyVersionReal, L"2.0.0"},
        {&sAppTitleShort, L"Skemio"},
        {&sUntitledPage, L"New Diagram"},
        {&sUntitledFolder, L"Folder"},
        {&sUntitledMindMap, L"New Topic"},
        {&sUntitledStylePage, L"DiagramTemplate"},
        {&sWebBackgroundModeBitmap, L"Image"},
        {&sMenuFileNew, L"New\tCtrl+N"},
        {&sMenuEditDelete, L"Delete\tDel"},
        {&sMenuExportQualityHigh, L"Improved"},
        {&sMenuExportQualityExtreme, L"Very High"},
        {&sSceneFileLoadFailedPart2Reason3, L"', the document is corrupted or is no Skemio file."},
        {&sSceneFileLoadFailedPart2Reason0, L"'."},
        {&sToolNameShapeGradient, L"Rectangle"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(*c.text, c.expected);
    EXPECT_NE(std::wcsstr(sMenuHelpAboutText, L"2.0.2"), nullptr);
    // Two line feeds split the about text into three lines.
    EXPECT_EQ(splitAt(sMenuHelpAboutText, L'\n').size(), 3u);
}

TEST_F(UiTextTable, FileDialogFiltersArePairsOfDescriptionAndPatterns)
{
    const wchar_t* const* filters[] = {&sDocumentFileSaveDialogExtensions, &sImageFileLoadDialogExtensions,
                                       &sImageFileSaveDialogExtensions, &sPDFFileSaveDialogExtensions};
    for (const wchar_t* const* filter : filters) {
        std::vector<std::wstring> parts = splitAt(*filter, L'|');
        // A filter such as "Images|*.png;*.jpg|All|*.*" gives four parts: descriptions at even
        // positions, patterns at odd ones. An odd count would let parts[i + 1] read past the end.
        ASSERT_EQ(parts.size() % 2, 0u) << *filter;
        for (size_t i = 0; i < parts.size(); i += 2) {
            EXPECT_FALSE(parts[i].empty()) << *filter;
            // Every pattern is "*.ext"; a trailing ";" leaves one empty entry.
            std::vector<std::wstring> patterns = splitAt(parts[i + 1], L';');
            // Drops one empty entry at most. An empty pattern list, or a gap as in "*.a;;*.b",
            // still fails the prefix check below.
            if (patterns.size() > 1 && patterns.back().empty())
                patterns.pop_back();
            for (const std::wstring& pattern : patterns) {
                // Searching backwards from position 0 can match only at the start, which makes
                // this a prefix test.
                EXPECT_EQ(pattern.rfind(L"*.", 0), 0u) << pattern;
                EXPECT_GT(pattern.size(), 2u) << pattern;
            }
        }
    }
}

TEST_F(UiTextTable, MenuLabelsCarryAtMostOneShortcut)
{
    const STextRow* rows = getUiTextTable();
    for (kel::u32 i = 0; i < kUiTextCount; ++i) {
        std::vector<std::wstring> parts = splitAt(rows[i].english, L'\t');
        // "New\tCtrl+N" gives two parts, the label and its shortcut; a text without a tab gives
        // one.
        ASSERT_LE(parts.size(), 2u) << rows[i].key;
        if (parts.size() == 2) {
            // Only menu texts may contain a tab, so a stray one in any other text is caught here.
            EXPECT_EQ(std::strncmp(rows[i].key, "sMenu", 5), 0) << rows[i].key;
            EXPECT_FALSE(parts[0].empty()) << rows[i].key;
            EXPECT_FALSE(parts[1].empty()) << rows[i].key;
        }
    }
}

TEST_F(UiTextTable, KeysWithEqualDefaultsAreIndependent)
{
    // The test means something only while both defaults read the same, hence the ASSERT.
    ASSERT_STREQ(sWebBackgroundVAlignmentModeCenter, sWebBackgroundHAlignmentModeCenter);
    // Points one variable at a new text. The other must keep "Center", even if both defaults share
    // the same characters in memory.
    sWebBackgroundVAlignmentModeCenter = L"Mitte";
    EXPECT_STREQ(sWebBackgroundHAlignmentModeCenter, L"Center");
    EXPECT_STREQ(sAppTitle, L"Skemio");
    sAppTitleShort = L"S";
    EXPECT_STREQ(sAppTitle, L"Skemio");
}

TEST_F(UiTextTable, RestoringEnglishUndoesEveryReplacement)
{
    const STextRow* rows = getUiTextTable();
    // Writing through the table reaches every row, so a text that the restore skips would still
    // read "x" below.
    for (kel::u32 i = 0; i < kUiTextCount; ++i)
        *rows[i].text = L"x";
    restoreEnglishTexts();
    EXPECT_STREQ(sOK, L"OK");
    EXPECT_STREQ(sMindMapCmdAddTopic, L"Add sub topic");
    // Compares pointers, not characters: each variable must hold the table's own default again,
    // not an equal copy.
    for (kel::u32 i = 0; i < kUiTextCount; ++i)
        EXPECT_EQ(*rows[i].text, rows[i].english) << rows[i].key;
}
