// Where the floating element browser opens, for the main window as the
// start-up places it on a 1600 x 1000 and a 1024 x 768 screen, and beside a
// window standing at either edge: beside the window when there is room for
// it (narrowed to that room down to a usable width), else at the screen's
// edge over the window's panes; always inside the screen and below the
// window's menus and toolbar.
#include <gtest/gtest.h>

#include "app/mainWindowSize.h"
#include "app/panes/floatingPanePlacement.h"

namespace {

using Rect = kel::core::rect<kel::s32>;

struct PlacementCase {
    const char* what;
    Rect screen;
    Rect window;
    kel::s32 contentTop;
    kel::core::dimension2d<kel::s32> pane;
    Rect expected;
};

// The window as the start-up sizes and centres it on a screen.
Rect startUpWindow(kel::s32 screenWidth, kel::s32 screenHeight)
{
    const kel::core::dimension2d<kel::s32> size = chooseMainWindowSize(screenWidth, screenHeight);
    const kel::s32 x = (screenWidth - size.width) / 2;
    const kel::s32 y = (screenHeight - size.height) / 2;
    return Rect(x, y, x + size.width, y + size.height);
}

TEST(FloatingPanePlacement, BesideTheWindowWhenThereIsRoomElseAtTheScreensEdgeBelowTheToolbar)
{
    const Rect wide(0, 0, 1600, 1000);
    const Rect small(0, 0, 1024, 768);
    const Rect atWide = startUpWindow(1600, 1000); // 250 pixels free on either side
    const Rect atSmall = startUpWindow(1024, 768); // 42 pixels
    const kel::s32 wideTop = atWide.upperLeftCorner.y + 120;
    const kel::s32 smallTop = atSmall.upperLeftCorner.y + 120;
    const PlacementCase cases[] = {
        {"1600 x 1000: narrowed to the room on the right",
         wide,
         atWide,
         wideTop,
         {308, 424},
         Rect(1350, wideTop, 1600, wideTop + 424)},
        {"1024 x 768: over the window at the screen's right edge",
         small,
         atSmall,
         smallTop,
         {308, 424},
         Rect(716, smallTop, 1024, smallTop + 424)},
        {"a narrow pane fits whole", wide, atWide, wideTop, {180, 300}, Rect(1350, wideTop, 1530, wideTop + 300)},
        {"the window at the right edge: on its left",
         wide,
         Rect(500, 100, 1600, 787),
         220,
         {308, 424},
         Rect(192, 220, 500, 644)},
        {"the window at the left edge: on its right",
         wide,
         Rect(0, 0, 1100, 687),
         120,
         {308, 424},
         Rect(1100, 120, 1408, 544)},
        {"too tall: cut at the screen's bottom", small, atSmall, smallTop, {308, 900}, Rect(716, smallTop, 1024, 768)},
        {"a work area below a desktop bar",
         Rect(0, 30, 1600, 1000),
         Rect(250, 30, 1350, 717),
         10,
         {308, 424},
         Rect(1350, 30, 1600, 454)},
    };
    for (const PlacementCase& c : cases) {
        const Rect placed = floatingPanePlacement::place(c.screen, c.window, c.contentTop, c.pane);
        EXPECT_EQ(placed.upperLeftCorner.x, c.expected.upperLeftCorner.x) << c.what;
        EXPECT_EQ(placed.upperLeftCorner.y, c.expected.upperLeftCorner.y) << c.what;
        EXPECT_EQ(placed.lowerRightCorner.x, c.expected.lowerRightCorner.x) << c.what;
        EXPECT_EQ(placed.lowerRightCorner.y, c.expected.lowerRightCorner.y) << c.what;
    }
}

} // namespace
