#pragma once
// Where the colour dialog of a toolbar's colour button opens: below the
// button, shifted left, and kept on the screen horizontally.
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
