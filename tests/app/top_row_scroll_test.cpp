// Where a tree scrolls to so that the row it showed first stays first after
// rows above it came or went: as near to where that row stood as whole
// scroll units allow, never with the row above it peeking in, and with the
// list's margin above the first row allowed to show.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/panes/topRowScroll.h"

namespace {

using topRowScroll::unitsShowingRowFirst;

TEST(TopRowScroll, KeepsTheRowFirstNearWhereItStood)
{
    struct Case {
        const char* what;
        kel::s32 rowTop, rowHeight, shownTop, unit;
        bool firstRow;
        kel::s32 expected;
    };
    const Case cases[] = {
        {"nothing moved", 222, 22, -8, 10, false, 23},
        {"a row above it left", 200, 22, -8, 10, false, 21},
        {"a row above it came", 244, 22, -8, 10, false, 25},
        {"the first row with the margin above it", 2, 22, 2, 10, true, 0},
        {"the first row partly scrolled away", 2, 22, -8, 10, true, 1},
        {"wanted where the row above would show", 100, 22, 15, 10, false, 10},
        {"wanted where the row is gone", 100, 22, -40, 10, false, 12},
        {"a unit taller than the row, with a fitting place", 100, 22, 0, 30, false, 4},
        {"a unit taller than the row, without one: shown whole", 95, 22, 0, 30, false, 3},
        {"no unit", 100, 22, 0, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unitsShowingRowFirst(c.rowTop, c.rowHeight, c.shownTop, c.unit, c.firstRow), c.expected) << c.what;
}

TEST(TopRowScroll, TheRowIsFirstWhereverItStandsAndHowEverFarItWasScrolled)
{
    const kel::s32 unit = 10;
    const kel::s32 height = 22;
    for (kel::s32 rowTop = 2; rowTop < 400; rowTop += 3) {
        for (kel::s32 shownTop = -(height - 1); shownTop <= 0; ++shownTop) {
            const kel::s32 start = unitsShowingRowFirst(rowTop, height, shownTop, unit, false) * unit;
            EXPECT_GE(start, rowTop) << "the row above shows: " << rowTop << " " << shownTop;
            EXPECT_LE(start, rowTop + height - 1) << "the row is gone: " << rowTop << " " << shownTop;
            EXPECT_LE(std::abs(start - (rowTop - shownTop)), unit) << rowTop << " " << shownTop;
        }
    }
}

} // namespace
