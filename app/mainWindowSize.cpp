/*
 * Steps the width by the screen's width, then derives the height from it and caps that.
 */
#include "app/mainWindowSize.h"

kel::core::dimension2d<kel::s32> chooseMainWindowSize(kel::s32 screenWidth, kel::s32 screenHeight)
{
    kel::s32 width = 800;
    if (screenWidth >= 1900)
        width = 1600;
    else if (screenWidth >= 1200)
        width = 1100;
    else if (screenWidth >= 940)
        width = 940;
    // A screen that reports no width keeps the height's cap alone.
    const kel::f32 aspect =
        screenWidth > 0 ? static_cast<kel::f32>(screenHeight) / static_cast<kel::f32>(screenWidth) : 1.0f;
    kel::s32 height = kel::core::saturatingToS32(static_cast<kel::f32>(width) * aspect);
    // 1920 by 1080 gives 1600 by 900, under the cap; 800 by 600 gives a height of 600, cut to 560.
    if (height > screenHeight - 40)
        height = screenHeight - 40;
    return kel::core::dimension2d<kel::s32>(width, height);
}
