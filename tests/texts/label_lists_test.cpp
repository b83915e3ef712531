/*
 * Checks the fixed label lists and the mapping from command numbers to symbol characters. One
 * table pairs each list getter with the text keys its labels must follow, and the list test walks
 * that table twice. Before the first walk it points the shared text variables at strings of its
 * own; before the second it puts the English texts back, so the two walks together tell a kept
 * list from a rebuilt one. The symbol test uses none of this state.
 */
#include <gtest/gtest.h>

#include "texts/labelLists.h"
#include "texts/specialSymbols.h"
#include "texts/uiTexts.h"

#include <map>
#include <string>
#include <vector>

namespace {

// The order of keys is the expected order of the labels, and their number is also the index where
// the list's closing null must stand.
struct ListCase {
    const char* name;
    const wchar_t** (*getter)();
    std::vector<const char*> keys;
};

std::vector<ListCase> allLists()
{
    return {
        {"background mode", getBackgroundModeLabels,
         {"sWebBackgroundModeNone", "sWebBackgroundModeColor", "sWebBackgroundModeGradient"}},
        {"vertical alignment", getVerticalAlignmentLabels,
         {"sWebBackgroundVAlignmentModeTop", "sWebBackgroundVAlignmentModeCenter", "sWebBackgroundVAlignmentModeBottom"}},
        {"horizontal alignment", getHorizontalAlignmentLabels,
         {"sWebBackgroundHAlignmentModeLeft", "sWebBackgroundHAlignmentModeCenter", "sWebBackgroundHAlignmentModeRight"}},
        {"background repeat", getBackgroundRepeatLabels,
         {"sWebBackgroundRepeatModeRepeat", "sWebBackgroundRepeatModeRepeatX", "sWebBackgroundRepeatModeRepeatY",
          "sWebBackgroundRepeatModeRepeatNone"}},
        {"gradient direction", getGradientDirectionLabels,
         {"sWebBackgroundGradientModeVertical", "sWebBackgroundGradientModeHorizontal"}},
        {"shape type", getShapeTypeLabels,
         {"sWebShypeTypeRectangle", "sWebShypeTypeRoundRectangle", "sWebShypeTypeEllipse", "sWebShypeTypeNGon",
          "sWebShypeTypeStar"}},
        {"line style", getLineStyleLabels,
         {"sLineStyleDirect", "sLineStylePolygonal", "sLineStyleRound", "sLineStyleRoundCorners",
          "sLineStyleRectangular", "sLineStyleRoundRectangular"}},
        {"arrow head", getArrowHeadLabels,
         {"sArrowHeadNone", "sArrowHeadSimple", "sArrowHeadFilled", "sArrowHeadModern", "sArrowHeadWhite"}},
        {"border style", getBorderStyleLabels, {"sWebBorderModeSolid", "sWebBorderModeDotted", "sWebBorderModeDashed"}},
    };
}

} // namespace

// The lists are built once per process, so this is the only test that calls the
// getters: it sets a stand-in translation before the first call.
TEST(LabelLists, TakeTheTextsOfTheirFirstCallInValueOrderAndKeepThem)
{
    const STextRow* rows = getUiTextTable();
    std::map<std::string, std::wstring> translated;
    for (kel::u32 i = 0; i < kUiTextCount; ++i)
        translated[rows[i].key] = L"T:" + std::wstring(rows[i].english);
    // A second loop, so pointers are taken only once every string has its final value. The lists
    // then hold pointers into this map, which must stay unchanged while labels are compared.
    for (kel::u32 i = 0; i < kUiTextCount; ++i)
        *rows[i].text = translated[rows[i].key].c_str();

    // Array addresses in the order of allLists(), so that first[n] belongs to lists[n] in the
    // second walk.
    std::vector<const wchar_t**> first;
    for (const ListCase& list : allLists()) {
        const wchar_t** labels = list.getter();
        ASSERT_NE(labels, nullptr) << list.name;
        // EXPECT_EQ on wchar_t pointers compares addresses, not characters: a copy with equal text
        // would fail. With three keys, indexes 0 to 2 are compared here and index 3 must be null.
        for (size_t i = 0; i < list.keys.size(); ++i)
            EXPECT_EQ(labels[i], translated[list.keys[i]].c_str()) << list.name << " " << i;
        EXPECT_EQ(labels[list.keys.size()], nullptr) << list.name;
        first.push_back(labels);
    }

    // A later change of the variables does not reach lists already built.
    restoreEnglishTexts();
    std::vector<ListCase> lists = allLists();
    for (size_t n = 0; n < lists.size(); ++n) {
        const wchar_t** labels = lists[n].getter();
        // The same address shows that the later call returned the same array, not a new one with
        // equal entries.
        EXPECT_EQ(labels, first[n]) << lists[n].name;
        for (size_t i = 0; i < lists[n].keys.size(); ++i)
            EXPECT_EQ(labels[i], translated[lists[n].keys[i]].c_str()) << lists[n].name << " " << i;
        EXPECT_EQ(labels[lists[n].keys.size()], nullptr) << lists[n].name;
    }
    // The image background mode has a text but no place in the list.
    EXPECT_EQ(getBackgroundModeLabels()[3], nullptr);
}

TEST(SpecialSymbols, MapTheSixCommandsAndNothingElse)
{
    EXPECT_EQ(getSpecialSymbolChar(6045), L'\u20AC');
    EXPECT_EQ(getSpecialSymbolChar(6046), L'\u00A5');
    EXPECT_EQ(getSpecialSymbolChar(6047), L'\u00A9');
    EXPECT_EQ(getSpecialSymbolChar(6048), L'\u2122');
    EXPECT_EQ(getSpecialSymbolChar(6049), L'\u00AE');
    EXPECT_EQ(getSpecialSymbolChar(6050), L'\u25CF');
    // 6044 and 6051 lie just outside the mapped run 6045 to 6050, which catches a range that is
    // off by one; 0 and 0xFFFFFFFF try the extremes. Unmapped numbers give the letter a, not a
    // null character.
    for (kel::u32 other : {0u, 6044u, 6051u, 0xFFFFFFFFu})
        EXPECT_EQ(getSpecialSymbolChar(other), L'a') << other;
}
