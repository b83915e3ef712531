#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/CanvasState.h"
#include "editor/CanvasViewport.h"

namespace {

using area = CanvasViewport::area;
using point = CanvasViewport::point;
using size = CanvasViewport::size;

// A page whose only nodes span bounds; its extent is what a layout gives: the
// nodes and the page's own corner.
CanvasViewport::SPageExtent pageWith(const area& bounds)
{
    CanvasViewport::SPageExtent page;
    page.pageExtent = area(0, 0, 1, 1);
    page.pageExtent.addInternalRect(bounds);
    page.nodesBounds = bounds;
    page.hasNodes = true;
    return page;
}

CanvasViewport::SDrag noDrag()
{
    return CanvasViewport::SDrag();
}

// A move of the given rectangles with the button held, the pointer at current.
CanvasViewport::SDrag moving(const kel::core::dynarray<SDraggingRect>& rects, point current)
{
    CanvasViewport::SDrag drag;
    drag.active = true;
    drag.current = current;
    drag.rects = &rects;
    return drag;
}

kel::core::dynarray<SDraggingRect> rectsAt(const area& r)
{
    kel::core::dynarray<SDraggingRect> rects;
    SDraggingRect d;
    d.current = d.start = r;
    rects.pushBack(d);
    return rects;
}

TEST(CanvasViewport, ZoomBoundsAreBothIncluded)
{
    const struct {
        float zoom;
        bool accepted;
    } cases[] = {
        {0.000005f, false}, {20.5f, false}, {0.00001f, true},  {20.f, true},
        {0.f, false},       {-1.f, false},  {std::nanf(""), false},
    };
    for (const auto& c : cases) {
        CanvasViewport view;
        view.setZoom(2.f);
        EXPECT_EQ(view.setZoom(c.zoom), c.accepted) << c.zoom;
        EXPECT_EQ(view.getZoom(), c.accepted ? c.zoom : 2.f) << c.zoom;
    }
}

TEST(CanvasViewport, WindowAndPageUnitsTruncateAndSaturate)
{
    CanvasViewport view;
    view.setZoom(2.f);
    view.setScroll(point(-100, 50));
    EXPECT_EQ(view.windowToDocument(point(7, -3)), point(-97, 49)); // int(3.5), int(-1.5)
    EXPECT_EQ(view.documentToWindow(point(-97, 49)), point(6, -2));
    // At zoom 20 a node at the layout limit lies far beyond the int range of pixels.
    view.setZoom(20.f);
    view.setScroll(point(-1000000000, 0));
    EXPECT_EQ(view.documentToWindow(point(1000000000, -1000000000)), point(2147483647, -2147483647 - 1));
    view.setZoom(0.00001f);
    int length = 2000;
    length = view.windowLengthToDocument(length);
    EXPECT_EQ(length, static_cast<int>(2000.0 / static_cast<double>(0.00001f)));
}

TEST(CanvasViewport, AnEmptyPageShowsNoBarsAndScrollsNowhere)
{
    CanvasViewport view;
    view.setScroll(point(35, 40));
    CanvasViewport::SPageExtent empty;
    empty.pageExtent = area(0, 0, 1, 1);
    const CanvasViewport::SUpdate update = view.updateScrollbars(size(400, 300), empty, noDrag(), false, 100);
    EXPECT_TRUE(update.visibilityChanged); // both bars and the corner start shown
    EXPECT_FALSE(view.getBars().horizontalShown);
    EXPECT_FALSE(view.getBars().verticalShown);
    EXPECT_FALSE(view.getBars().cornerShown);
    EXPECT_EQ(view.getScroll(), point(0, 0));
    EXPECT_EQ(view.getScrollOrigin(), point(0, 0));
    // Nothing changes the second time.
    EXPECT_FALSE(view.updateScrollbars(size(400, 300), empty, noDrag(), false, 100).visibilityChanged);
}

TEST(CanvasViewport, BarsSpanTheNodesWithAMarginAndTheZoomedView)
{
    CanvasViewport view;
    const CanvasViewport::SPageExtent page = pageWith(area(100, 50, 900, 250));
    view.updateScrollbars(size(400, 300), page, noDrag(), false, 100);
    const CanvasViewport::SBars& bars = view.getBars();
    ASSERT_TRUE(bars.horizontalShown);
    EXPECT_FALSE(bars.verticalShown); // 270 fits 300
    EXPECT_FALSE(bars.cornerShown);
    EXPECT_EQ(bars.horizontal, (CanvasViewport::SBar{0, 400, 920, 400}));
    // Zoomed in twice, the window shows half as many units.
    view.setZoom(2.f);
    view.updateScrollbars(size(400, 300), page, noDrag(), false, 100);
    EXPECT_TRUE(bars.cornerShown);
    EXPECT_EQ(bars.horizontal, (CanvasViewport::SBar{0, 200, 920, 200}));
    EXPECT_EQ(bars.vertical, (CanvasViewport::SBar{0, 150, 270, 150}));
}

TEST(CanvasViewport, NegativeCoordinatesGiveAPositiveOriginAndNonNegativeBars)
{
    CanvasViewport view;
    const CanvasViewport::SPageExtent page = pageWith(area(-500, -300, 400, 300));
    // Scrolled to the node: the scroll position is negative, the bars are not.
    view.setScroll(point(-520, -320));
    view.updateScrollbars(size(200, 100), page, noDrag(), false, 100);
    EXPECT_EQ(view.getScrollOrigin(), point(520, 320));
    EXPECT_EQ(view.getBars().horizontal.position, 0);
    EXPECT_EQ(view.getBars().vertical.position, 0);
    view.setScroll(point(0, 0));
    view.updateScrollbars(size(200, 100), page, noDrag(), false, 100);
    EXPECT_EQ(view.getBars().horizontal.position, 520);
    EXPECT_EQ(view.getBars().vertical.position, 320);
    // What the bars give back is the scroll position again.
    view.takeScrollFromBars(CanvasViewport::shownPosition(view.getBars().horizontal),
                            CanvasViewport::shownPosition(view.getBars().vertical));
    EXPECT_EQ(view.getScroll(), point(0, 0));
}

TEST(CanvasViewport, TheDragExtentNeverShrinksDuringAGesture)
{
    CanvasViewport view;
    const CanvasViewport::SPageExtent page = pageWith(area(0, 0, 100, 100));
    const kel::core::dynarray<SDraggingRect> far = rectsAt(area(1000, 0, 1100, 100));
    const kel::core::dynarray<SDraggingRect> home = rectsAt(area(10, 10, 110, 110));
    view.updateScrollbars(size(400, 300), page, moving(far, point(1050, 50)), false, 100);
    EXPECT_EQ(view.getBars().horizontal.range, 1120);
    // Back inside the page: the range stays until the gesture ends.
    view.updateScrollbars(size(400, 300), page, moving(home, point(60, 60)), false, 100);
    EXPECT_EQ(view.getBars().horizontal.range, 1120);
    EXPECT_EQ(view.getDragExtent(), area(10, 0, 1100, 110));
    view.resetDragExtent();
    view.updateScrollbars(size(400, 300), page, noDrag(), false, 100);
    EXPECT_FALSE(view.getBars().horizontalShown);
}

TEST(CanvasViewport, AMarkerPressDragsNoRectangle)
{
    // A pressed mind-map marker is a handle drag with no rectangles: only the
    // pointer counts, and the empty list is never read.
    CanvasViewport view;
    const kel::core::dynarray<SDraggingRect> none;
    view.updateScrollbars(size(400, 300), pageWith(area(0, 0, 100, 100)), moving(none, point(700, 20)), true, 100);
    EXPECT_EQ(view.getDragExtent(), area(700, 20, 700, 20));
    EXPECT_EQ(view.getBars().horizontal.range, 720); // from the margin at -20
}

TEST(CanvasViewport, AutoScrollStartsTenUnitsFromTheLeftAndAHundredFromTheRight)
{
    const CanvasViewport::SPageExtent page = pageWith(area(-2000, -2000, 2000, 2000));
    const kel::core::dynarray<SDraggingRect> rects = rectsAt(area(0, 0, 10, 10));
    const size client(400, 300);
    const struct {
        int pointerX;   // window x of the pointer
        int scrolledX;  // scroll x after one tick from 500
        bool scrolled;
    } cases[] = {
        {5, 495, true},     // 5 units from the left edge: 5 per tick
        {10, 500, false},   // at the margin
        {0, 490, true},
        {300, 500, false},  // exactly 100 before the right edge
        {301, 501, true},   // one unit closer
        {399, 599, true},
        {1000, 600, true},  // far beyond: the step limit
    };
    for (const auto& c : cases) {
        CanvasViewport view;
        view.setScroll(point(500, 500));
        const point pointer(500 + c.pointerX, 650);
        const CanvasViewport::SUpdate update = view.updateScrollbars(client, page, moving(rects, pointer), true, 100);
        EXPECT_EQ(update.scrolled, c.scrolled) << c.pointerX;
        EXPECT_EQ(view.getScroll().x, c.scrolledX) << c.pointerX;
        EXPECT_EQ(view.getScroll().y, 500) << c.pointerX;
    }
    // Without auto-scroll nothing moves, whatever the pointer.
    CanvasViewport view;
    view.setScroll(point(500, 500));
    EXPECT_FALSE(view.updateScrollbars(client, page, moving(rects, point(500, 500)), false, 100).scrolled);
}

TEST(CanvasViewport, ARectangleIsScrolledIntoViewByItsCentre)
{
    CanvasViewport view;
    const CanvasViewport::SPageExtent page = pageWith(area(0, 0, 5000, 5000));
    const CanvasViewport::SUpdate update =
        view.scrollRectIntoView(size(400, 300), page, noDrag(), area(3000, 100, 3100, 140));
    EXPECT_TRUE(update.scrolled);
    // Steps of at most 1000: x wanted 3050 + 100 - 400 = 2750.
    EXPECT_EQ(view.getScroll(), point(1000, 0));
    view.scrollRectIntoView(size(400, 300), page, noDrag(), area(3000, 100, 3100, 140));
    view.scrollRectIntoView(size(400, 300), page, noDrag(), area(3000, 100, 3100, 140));
    EXPECT_EQ(view.getScroll(), point(2750, 0));
}

TEST(CanvasViewport, NodesAtTheCoordinateLimitsGiveFiniteBarsAtEveryZoom)
{
    const int limit = 1000000000;
    const CanvasViewport::SPageExtent page = pageWith(area(-limit, -limit, limit, limit));
    const kel::core::dynarray<SDraggingRect> rects = rectsAt(area(limit - 10, limit - 10, limit, limit));
    for (float zoom : {0.00001f, 0.1f, 1.f, 20.f}) {
        CanvasViewport view;
        view.setZoom(zoom);
        view.setScroll(point(limit, -limit));
        view.updateScrollbars(size(1600, 1000), page, moving(rects, point(limit, limit)), true, 100);
        view.scrollRectIntoView(size(1600, 1000), page, noDrag(), area(limit, limit, limit, limit));
        const CanvasViewport::SBars& bars = view.getBars();
        for (const CanvasViewport::SBar& bar : {bars.horizontal, bars.vertical}) {
            EXPECT_GE(bar.range, 0) << zoom;
            EXPECT_GE(bar.thumbSize, 0) << zoom;
            EXPECT_GE(CanvasViewport::shownPosition(bar), 0) << zoom;
            EXPECT_LE(CanvasViewport::shownPosition(bar), bar.range) << zoom;
        }
        EXPECT_EQ(view.getScrollOrigin(), point(limit + 20, limit + 20)) << zoom;
    }
}

TEST(CanvasViewport, TheWheelScrollsTwentyUnitsWithinTheBar)
{
    EXPECT_EQ(CanvasViewport::wheelScrollPosition(10, -1, 500), 0);
    EXPECT_EQ(CanvasViewport::wheelScrollPosition(100, -1, 500), 80);
    EXPECT_EQ(CanvasViewport::wheelScrollPosition(100, 1, 500), 120);
    EXPECT_EQ(CanvasViewport::wheelScrollPosition(490, 1, 500), 500);
}

TEST(CanvasViewport, ZoomTextParsesWholePercentsOnly)
{
    const struct {
        const wchar_t* text;
        bool parses;
        float zoom;
    } cases[] = {
        {L"150", true, 1.5f},   {L"150%", true, 1.5f},  {L"15%0", true, 1.5f}, // every % goes
        {L"  80%", true, 0.8f}, {L"0%", true, 0.f},      {L"-20%", true, -0.2f},
        {L"2000%", true, 20.f}, {L"2001%", true, 20.01f}, {L"1.5", false, 0},
        {L"abc", false, 0},     {L"150x", false, 0},     {L"150 ", false, 0},
        {L"", false, 0},        {L"%", false, 0},        {L"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        float zoom = -7.f;
        EXPECT_EQ(CanvasViewport::parseZoomText(c.text, zoom), c.parses) << c.text;
        if (c.parses) {
            EXPECT_FLOAT_EQ(zoom, c.zoom) << c.text;
        }
    }
    // What the canvas then takes: 0 % and 2001 % are out of bounds.
    CanvasViewport view;
    float zoom = 0;
    for (const wchar_t* text : {L"0%", L"-20%", L"2001%"}) {
        ASSERT_TRUE(CanvasViewport::parseZoomText(text, zoom));
        EXPECT_FALSE(view.setZoom(zoom)) << text;
    }
    ASSERT_TRUE(CanvasViewport::parseZoomText(L"2000%", zoom));
    EXPECT_TRUE(view.setZoom(zoom));
}

TEST(CanvasViewport, ZoomTextIsRoundedToWholePercent)
{
    // Two wheel steps out from 100 % leave a float just below 0.8.
    const float stepped = 1.f - 0.1f - 0.1f;
    ASSERT_LT(stepped * 100.f, 80.f);
    EXPECT_STREQ(CanvasViewport::formatZoomText(stepped).c_str(), L"80%");
    EXPECT_STREQ(CanvasViewport::formatZoomText(1.5f).c_str(), L"150%");
    EXPECT_STREQ(CanvasViewport::formatZoomText(0.333f).c_str(), L"33%");
    EXPECT_STREQ(CanvasViewport::formatZoomText(20.f).c_str(), L"2000%");
}

TEST(CanvasViewport, SmallWheelRotationsAddUpToOneStep)
{
    WheelAccumulator wheel;
    // A touchpad: a quarter step at a time.
    EXPECT_EQ(wheel.add(30, 120), 0);
    EXPECT_EQ(wheel.add(30, 120), 0);
    EXPECT_EQ(wheel.add(30, 120), 0);
    EXPECT_EQ(wheel.add(30, 120), 1);
    EXPECT_EQ(wheel.add(30, 120), 0);
    // Turning back starts over.
    EXPECT_EQ(wheel.add(-100, 120), 0);
    EXPECT_EQ(wheel.add(-20, 120), -1);
    // A mouse notch is one step; two notches in one event are one step too.
    EXPECT_EQ(wheel.add(120, 120), 1);
    EXPECT_EQ(wheel.add(240, 120), 1);
    EXPECT_EQ(wheel.add(60, 120), 0);
    // No wheel delta from the toolkit counts as a notch of 120.
    EXPECT_EQ(wheel.add(60, 0), 1);
}

TEST(CanvasState, TheRubberBandNeedsMoreThanTwoUnitsOnBothAxes)
{
    const struct {
        int dx, dy;
        bool band;
    } cases[] = {{10, 1, false}, {3, 3, true}, {-3, -3, true}, {2, 30, false}, {3, -2, false}};
    for (const auto& c : cases) {
        CanvasState state;
        state.leftButtonDown = true;
        state.pressPoint = point(100, 100);
        state.currentPoint = point(100 + c.dx, 100 + c.dy);
        EXPECT_EQ(state.isRubberBandGesture(), c.band) << c.dx << "," << c.dy;
        state.movingSelection = true;
        EXPECT_FALSE(state.isRubberBandGesture());
    }
}

} // namespace
