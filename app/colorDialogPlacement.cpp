/*
 * Works out the top-left corners of two colour pickers from plain rectangles and sizes. Where
 * bounds are applied, the right edge is corrected first and the left last, so a window wider than
 * the screen keeps its left edge in view.
 */
#include "app/colorDialogPlacement.h"

kel::core::position2d<kel::s32> placeColorDialog(const kel::core::rect<kel::s32>& anchor,
                                                 const kel::core::dimension2d<kel::s32>& dialogSize,
                                                 kel::s32 screenWidth)
{
    // An anchor at 500, 40 wide, and a dialog 300 wide give 500 - 170 = 330.
    kel::s32 x = anchor.upperLeftCorner.x - (dialogSize.width + anchor.getWidth()) / 2;
    const kel::s32 y = anchor.upperLeftCorner.y + anchor.getHeight();
    if (x + dialogSize.width > screenWidth)
        x = screenWidth - dialogSize.width;
    if (x < 0)
        x = 0;
    return kel::core::position2d<kel::s32>(x, y);
}

kel::core::position2d<kel::s32> placeColorPopup(const kel::core::rect<kel::s32>& grid,
                                                const kel::core::dimension2d<kel::s32>& popupSize,
                                                const kel::core::rect<kel::s32>& display)
{
    kel::s32 x = grid.lowerRightCorner.x;
    kel::s32 y = grid.upperLeftCorner.y;
    if (display.getWidth() <= 0 || display.getHeight() <= 0)
        return kel::core::position2d<kel::s32>(x, y);
    const kel::s32 right = display.lowerRightCorner.x - 1;
    const kel::s32 bottom = display.lowerRightCorner.y - 1;
    // On a display from 0 to 1920, right is 1919: a popup 200 wide at 1800 passes it by 81 and
    // moves to 1719.
    if (x + popupSize.width > right)
        x -= x + popupSize.width - right;
    if (x < display.upperLeftCorner.x)
        x = display.upperLeftCorner.x;
    if (y + popupSize.height > bottom)
        y -= y + popupSize.height - bottom;
    if (y < display.upperLeftCorner.y)
        y = display.upperLeftCorner.y;
    return kel::core::position2d<kel::s32>(x, y);
}
