// Where the palette's cells go, measured with a fake font of 6 x 10 pixels a
// character: three cells a row from 175 to 234 pixels, a new row per group with
// its heading, the content height and scroll range, clicks matched only against
// the latest pass, and the two-line split of labels, which never cuts a word:
// in smaller fake fonts of 5 and 4 pixels a character a word too wide is drawn
// smaller, and only past the smallest shortened with an ellipsis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/ToolSetPaletteLayout.h"

namespace {

using kel::core::stringw;

constexpr kel::s32 kCharWidth = 6;
constexpr kel::s32 kLineHeight = 10;
constexpr kel::s32 kIconHeight = 24;
// Icon area and two label lines, then the gap to the next row.
constexpr kel::s32 kCellHeight = kIconHeight + 2 * kLineHeight;
constexpr kel::s32 kRowStep = kCellHeight + 20;

kel::core::dimension2d<kel::s32> fakeMeasure(const stringw& text)
{
    return {static_cast<kel::s32>(text.size()) * kCharWidth, kLineHeight};
}

ToolSetPaletteLayout::SMeasures fakeMeasures()
{
    return {fakeMeasure, fakeMeasure, {}};
}

// A fake font of charWidth pixels a character, as high as the cells' own.
ToolSetPaletteLayout::MeasureText fakeFontOf(kel::s32 charWidth)
{
    return [charWidth](const stringw& text) {
        return kel::core::dimension2d<kel::s32>(static_cast<kel::s32>(text.size()) * charWidth, kLineHeight);
    };
}

// The catalogue's groups (5 basic tools, 9 shapes, 5 line styles, the mind
// map), then two shape-set groups of 3 and 2 shapes.
ToolSetPaletteLayout catalogueLikeLayout()
{
    ToolSetPaletteLayout layout;
    const int counts[][2] = {{0, 5}, {1, 9}, {2, 5}, {3, 1}, {4, 3}, {5, 2}};
    for (const auto& group : counts)
        for (int i = 0; i < group[1]; ++i)
            layout.addEntry(stringw(L"T"), group[0]);
    layout.addGroup(3, stringw(L"MindMap"));
    layout.addGroup(4, stringw(L"Flow"));
    layout.addGroup(5, stringw(L"Arrows"));
    return layout;
}

struct CellAt {
    int index;
    kel::s32 x;
    kel::s32 y;
};

TEST(ToolSetPaletteLayout, ThreeCellsARowAndANewRowPerGroupUnderItsHeading)
{
    // Heading: 20 above, the name's height, 20 below.
    const kel::s32 mindMapRow = 7 * kRowStep + 20 + kLineHeight + 20;
    const kel::s32 flowRow = mindMapRow + kRowStep + 20 + kLineHeight + 20;
    const kel::s32 arrowsRow = flowRow + kRowStep + 20 + kLineHeight + 20;
    const CellAt expected[] = {
        {0, 5, 0},           {1, 65, 0},          {2, 125, 0},        {3, 5, kRowStep},   {4, 65, kRowStep},
        {5, 5, 2 * kRowStep}, // the shapes start a row
        {8, 5, 3 * kRowStep}, {13, 125, 4 * kRowStep},
        {14, 5, 5 * kRowStep}, // the line styles start a row
        {17, 5, 6 * kRowStep}, {18, 65, 6 * kRowStep},
        {19, 5, mindMapRow}, // under "MindMap"
        {20, 5, flowRow},    {22, 125, flowRow}, {23, 5, arrowsRow}, {24, 65, arrowsRow},
    };
    for (kel::s32 width : {175, 200, 234}) {
        ToolSetPaletteLayout layout = catalogueLikeLayout();
        layout.layOut(true, width, 400, kIconHeight, fakeMeasures());
        ASSERT_EQ(layout.getPlacedCount(), 25) << width;
        for (const CellAt& cell : expected) {
            EXPECT_EQ(layout.getCell(cell.index).x, cell.x) << width << " entry " << cell.index;
            EXPECT_EQ(layout.getCell(cell.index).y, cell.y) << width << " entry " << cell.index;
            EXPECT_EQ(layout.getCell(cell.index).width, 50);
            EXPECT_EQ(layout.getCell(cell.index).height, kCellHeight);
        }
        ASSERT_EQ(layout.getHeadings().size(), 3u) << "groups 0-2 have no heading";
        const SPaletteHeading& mindMap = layout.getHeadings()[0];
        EXPECT_EQ(std::wstring(mindMap.name.c_str()), L"MindMap");
        EXPECT_EQ(mindMap.band.x, 10);
        EXPECT_EQ(mindMap.band.y, 7 * kRowStep + 20);
        EXPECT_EQ(mindMap.band.width, width - 20);
        EXPECT_EQ(mindMap.textX, 5 + (width - 7 * kCharWidth) / 2);

        // The last row ends the content; the scroll range is what does not fit.
        const kel::s32 content = arrowsRow + 2 * kLineHeight + kCellHeight;
        EXPECT_EQ(layout.getContentHeight(), content) << width;
        EXPECT_EQ(layout.getScrollRange(), content - 400);
        EXPECT_EQ(layout.getClientHeight(), 400);
        layout.layOut(true, width, content + 50, kIconHeight, fakeMeasures());
        EXPECT_EQ(layout.getScrollRange(), 0) << "everything fits";
    }

    // One pixel wider, a fourth cell fits.
    ToolSetPaletteLayout wide = catalogueLikeLayout();
    wide.layOut(true, 235, 400, kIconHeight, fakeMeasures());
    EXPECT_EQ(wide.getCell(3).x, 185);
    EXPECT_EQ(wide.getCell(3).y, 0);
}

TEST(ToolSetPaletteLayout, ScrollingShiftsTheCellsAndKeepsTheContentHeight)
{
    ToolSetPaletteLayout layout = catalogueLikeLayout();
    layout.layOut(true, 175, 400, kIconHeight, fakeMeasures());
    const kel::s32 content = layout.getContentHeight();
    layout.setScrollPosition(100);
    layout.layOut(true, 175, 400, kIconHeight, fakeMeasures());
    EXPECT_EQ(layout.getCell(0).y, -100);
    EXPECT_EQ(layout.getCell(24).y + 100, content - 2 * kLineHeight - kCellHeight);
    EXPECT_EQ(layout.getContentHeight(), content);
    EXPECT_EQ(layout.getScrollRange(), content - 400);
}

TEST(ToolSetPaletteLayout, ClicksMatchOnlyCellsOfTheLatestPass)
{
    ToolSetPaletteLayout layout = catalogueLikeLayout();
    EXPECT_EQ(layout.hitTest(10, 10), -1) << "no pass, no cells";
    layout.layOut(true, 175, 400, kIconHeight, fakeMeasures());
    EXPECT_EQ(layout.hitTest(5, 0), 0);
    EXPECT_EQ(layout.hitTest(54, kCellHeight - 1), 0);
    EXPECT_EQ(layout.hitTest(55, 10), -1) << "between two cells";
    EXPECT_EQ(layout.hitTest(70, 10), 1);
    EXPECT_EQ(layout.hitTest(10, kCellHeight + 5), -1) << "between two rows";
    const SPaletteRect mindMap = layout.getCell(19);
    EXPECT_EQ(layout.hitTest(mindMap.x + 1, mindMap.y + 1), 19);

    // A paint pass stops below a short window: the mind-map cell it did not
    // reach answers no more.
    layout.layOut(false, 175, 100, kIconHeight, fakeMeasures());
    EXPECT_LT(layout.getPlacedCount(), 19);
    EXPECT_FALSE(layout.isPlaced(19));
    EXPECT_EQ(layout.hitTest(mindMap.x + 1, mindMap.y + 1), -1);

    // After scrolling one row, the point of entry 0's old cell is entry 3's.
    layout.setScrollPosition(kRowStep);
    layout.layOut(false, 175, 100, kIconHeight, fakeMeasures());
    EXPECT_EQ(layout.hitTest(6, 1), 3);
    // The paint pass still draws the row that starts inside the window.
    EXPECT_TRUE(layout.isPlaced(5));
}

struct SplitCase {
    const wchar_t* label;
    const wchar_t* line1;
    const wchar_t* line2;
    int fontStep;
};

TEST(ToolSetPaletteLayout, LabelsBreakBetweenWordsAndShrinkBeforeTheyAreShortened)
{
    const std::vector<ToolSetPaletteLayout::MeasureText> smaller = {fakeFontOf(5), fakeFontOf(4)};
    const kel::s32 charWidths[] = {kCharWidth, 5, 4};
    const SplitCase cases[] = {
        {L"Short", L"Short", L"", 0},
        {L"Sub-process", L"Sub-", L"process", 0},            // a hyphen stays on line 1
        {L"Two words", L"Two", L"words", 0},                 // a space is dropped
        {L"Two\nlines", L"Two", L"lines", 0},                // so is a line feed
        {L"Rectangle", L"Rectangle", L"", 1},                // one word: smaller, never cut
        {L"Abcdefghijkl", L"Abcdefghijkl", L"", 2},          // smaller still
        {L"Abcdefghijklmn", L"Abcdefghijk\u2026", L"", 2},   // past the smallest: shortened
        {L"Round Rectangle", L"Round", L"Rectangle", 1},     // both lines must fit
        {L"Double arrow line", L"Double", L"arrow line", 1}, // the last break that lets both fit
        // Too wide in every font: the break that leaves the widest line narrowest.
        {L"Linie rechtwinklig abgerundet", L"Linie recht\u2026", L"abgerundet", 2},
    };
    for (const SplitCase& c : cases) {
        const SPaletteLabel split = ToolSetPaletteLayout::splitLabel(stringw(c.label), 50, fakeMeasure, smaller);
        EXPECT_TRUE(split.measured);
        EXPECT_EQ(std::wstring(split.line1.c_str()), c.line1) << c.label;
        EXPECT_EQ(std::wstring(split.line2.c_str()), c.line2) << c.label;
        EXPECT_EQ(split.fontStep, c.fontStep) << c.label;
        const kel::s32 charWidth = charWidths[c.fontStep];
        EXPECT_EQ(split.line1Width, static_cast<kel::s32>(std::wcslen(c.line1)) * charWidth) << c.label;
        EXPECT_EQ(split.line2Width, static_cast<kel::s32>(std::wcslen(c.line2)) * charWidth) << c.label;
        // Rows keep the height of the cells' own font.
        EXPECT_EQ(split.line1Height, kLineHeight);
        EXPECT_EQ(split.line2Height, kLineHeight);
    }
}

TEST(ToolSetPaletteLayout, WithoutSmallerFontsAWordTooWideIsShortenedNeverCut)
{
    const SplitCase cases[] = {
        {L"abcdefghij", L"abcdefg\u2026", L"", 0},
        {L"Double arrow line", L"Double", L"arrow l\u2026", 0},
        {L"Sub-process", L"Sub-", L"process", 0},
    };
    for (const SplitCase& c : cases) {
        const SPaletteLabel split = ToolSetPaletteLayout::splitLabel(stringw(c.label), 50, fakeMeasure);
        EXPECT_EQ(std::wstring(split.line1.c_str()), c.line1) << c.label;
        EXPECT_EQ(std::wstring(split.line2.c_str()), c.line2) << c.label;
        EXPECT_EQ(split.fontStep, 0);
    }

    // Kerning can make the whole wider than its characters: the word still
    // stays on one line.
    const stringw label(L"abcdefg");
    auto kerned = [&label](const stringw& text) {
        return kel::core::dimension2d<kel::s32>(static_cast<kel::s32>(text.size()) * kCharWidth + (text == label ? 10 : 0),
                                                kLineHeight);
    };
    const SPaletteLabel split = ToolSetPaletteLayout::splitLabel(label, 50, kerned);
    EXPECT_EQ(std::wstring(split.line1.c_str()), L"abcdef\u2026");
    EXPECT_TRUE(split.line2.empty());

    const SPaletteLabel withBreak = ToolSetPaletteLayout::splitLabel(stringw(L"ab cdefg"), 50, [](const stringw& text) {
        return kel::core::dimension2d<kel::s32>(text.size() == 8 ? 52 : 5 * static_cast<kel::s32>(text.size()),
                                                kLineHeight);
    });
    EXPECT_EQ(std::wstring(withBreak.line1.c_str()), L"ab");
    EXPECT_EQ(std::wstring(withBreak.line2.c_str()), L"cdefg");
}

} // namespace
