#include "app/colorDialogPlacement.h"

kel::core::position2d<kel::s32> placeColorDialog(const kel::core::rect<kel::s32>& anchor,
                                                 const kel::core::dimension2d<kel::s32>& dialogSize,
                                                 kel::s32 screenWidth)
{
    kel::s32 x = anchor.upperLeftCorner.x - (dialogSize.width + anchor.getWidth()) / 2;
    const kel::s32 y = anchor.upperLeftCorner.y + anchor.getHeight();
    if (x + dialogSize.width > screenWidth)
        x = screenWidth - dialogSize.width;
    if (x < 0)
        x = 0;
    return kel::core::position2d<kel::s32>(x, y);
}
