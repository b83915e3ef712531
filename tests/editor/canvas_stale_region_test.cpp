#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "editor/CanvasStaleRegion.h"

namespace {

using area = CanvasStaleRegion::area;

// A window of 400 by 300 whose caret is a few pixels in its middle.
const CanvasStaleRegion::size kWindow(400, 300);
const area kWhole(0, 0, 400, 300);
const area kCaret(200, 140, 202, 160);

// One step of a paint order and whether nothing is out of date after it.
struct SStaleStep {
    enum Kind { Ask, AskWhole, Paint } kind;
    area rect;
    bool upToDate;
};

struct SPaintOrderRow {
    const char* name;
    std::vector<SStaleStep> steps;
};

void PrintTo(const SPaintOrderRow& row, std::ostream* out)
{
    *out << row.name;
}

SStaleStep askFor(const area& rect, bool upToDate = false)
{
    return {SStaleStep::Ask, rect, upToDate};
}

SStaleStep askWhole()
{
    return {SStaleStep::AskWhole, area(), false};
}

SStaleStep paint(const area& rect, bool upToDate)
{
    return {SStaleStep::Paint, rect, upToDate};
}

// Every row starts from a window painted whole, nothing asked since.
const SPaintOrderRow kPaintOrders[] = {
    {"CaretPaintedFirstLeavesTheRestOutOfDate",
     {askWhole(), askFor(kCaret), paint(kCaret, false), paint(area(0, 0, 400, 140), false),
      paint(area(0, 160, 400, 300), false), paint(area(0, 140, 200, 160), false), paint(area(202, 140, 400, 160), true)}},
    {"CaretPaintedFirstThenTheWholeBox", {askWhole(), askFor(kCaret), paint(kCaret, false), paint(kWhole, true)}},
    {"HalvesPaintedInTurn", {askWhole(), paint(area(0, 0, 200, 300), false), paint(area(200, 0, 400, 300), true)}},
    {"HalvesOfAnAskedRectanglePaintedInTurn",
     {askFor(area(100, 100, 300, 200)), paint(area(0, 0, 400, 150), false), paint(area(0, 150, 400, 300), true)}},
    {"APaintOfNothingAskedLeavesItUpToDate", {paint(area(10, 10, 50, 50), true), paint(kWhole, true)}},
    {"APaintBesideWhatWasAskedLeavesItOutOfDate",
     {askFor(kCaret), paint(area(0, 0, 100, 100), false), paint(kCaret, true)}},
    {"AskedAgainBetweenTwoPasses",
     {askWhole(), paint(area(0, 0, 200, 300), false), askFor(area(50, 50, 60, 60)), paint(area(200, 0, 400, 300), false),
      paint(area(50, 50, 60, 60), true)}},
    {"AskedOutsideTheWindowIsDroppedAtAPaint",
     {askFor(area(380, 280, 500, 400)), paint(area(380, 280, 400, 300), true)}},
    {"AnEmptyRectangleAsksNothing", {askFor(area(30, 30, 30, 90), true), askFor(area(90, 30, 10, 40), true)}},
};

class CanvasStaleRegionPaintOrder : public ::testing::TestWithParam<SPaintOrderRow> {};

TEST_P(CanvasStaleRegionPaintOrder, LeavesOutOfDateWhatNoPaintCovered)
{
    CanvasStaleRegion region;
    EXPECT_FALSE(region.upToDate()) << "nothing is painted before the first paint";
    region.painted(kWhole, kWindow);
    ASSERT_TRUE(region.upToDate());
    int index = 0;
    for (const SStaleStep& step : GetParam().steps) {
        if (step.kind == SStaleStep::Ask)
            region.ask(step.rect);
        else if (step.kind == SStaleStep::AskWhole)
            region.askWhole();
        else
            region.painted(step.rect, kWindow);
        EXPECT_EQ(region.upToDate(), step.upToDate) << "after step " << index;
        ++index;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CanvasStaleRegionPaintOrder, ::testing::ValuesIn(kPaintOrders),
                         [](const ::testing::TestParamInfo<SPaintOrderRow>& info) { return info.param.name; });

// Past the cap the rectangles asked become the box around them: a paint of
// every one of them but not the space between leaves that space out of date,
// and a paint of the box brings it up to date.
TEST(CanvasStaleRegion, ManyRectanglesAskedStayOutOfDateUntilTheirBoxIsPainted)
{
    CanvasStaleRegion region;
    region.painted(kWhole, kWindow);
    const int count = static_cast<int>(CanvasStaleRegion::kMostRects) + 8;
    for (int i = 0; i < count; ++i)
        region.ask(area(i * 10, 0, i * 10 + 5, 5));
    for (int i = 0; i < count; ++i)
        region.painted(area(i * 10, 0, i * 10 + 5, 5), kWindow);
    EXPECT_FALSE(region.upToDate());
    region.painted(area(0, 0, count * 10, 5), kWindow);
    EXPECT_TRUE(region.upToDate());
}

// A paint that cuts every rectangle asked in two keeps both pieces of each
// out of date.
TEST(CanvasStaleRegion, APaintThatCutsEveryRectangleKeepsTheirRest)
{
    CanvasStaleRegion region;
    region.painted(kWhole, kWindow);
    for (int i = 0; i < 8; ++i)
        region.ask(area(i * 10, 0, i * 10 + 9, 30));
    region.painted(area(0, 10, 400, 20), kWindow);
    EXPECT_FALSE(region.upToDate());
    region.painted(area(0, 0, 400, 10), kWindow);
    EXPECT_FALSE(region.upToDate());
    region.painted(area(0, 20, 400, 30), kWindow);
    EXPECT_TRUE(region.upToDate());
}

} // namespace
