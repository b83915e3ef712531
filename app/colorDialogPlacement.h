#pragma once
// Where the colour pickers open: the colour dialog of a toolbar's colour
// button below the button, shifted left and kept on the screen
// horizontally; the property window's colour popup beside the grid, kept on
// the grid's display.
#include "core/dimension2d.h"
#include "core/position2d.h"
#include "core/rect.h"

// Screen position of the dialog's top-left corner: x = the anchor's left -
// (dialog width + anchor width) / 2, y = the anchor's bottom. A dialog that
// would pass the screen's right edge sits flush with it; a negative x
// becomes 0.
kel::core::position2d<kel::s32> placeColorDialog(const kel::core::rect<kel::s32>& anchor,
                                                 const kel::core::dimension2d<kel::s32>& dialogSize,
                                                 kel::s32 screenWidth);

// Screen position of the property window's colour popup: right of the grid,
// level with its top. With a display of non-empty size it is moved left and
// up by what passes the display's last column and row (x + width beyond
// display x + width - 1), then right and down onto the display's first
// column and row.
kel::core::position2d<kel::s32> placeColorPopup(const kel::core::rect<kel::s32>& grid,
                                                const kel::core::dimension2d<kel::s32>& popupSize,
                                                const kel::core::rect<kel::s32>& display);
