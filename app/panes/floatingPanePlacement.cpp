/*
 * Picks the side of the window with more room, fits the width to it or falls back to the work
 * area's edge, then cuts the height.
 */
#include "app/panes/floatingPanePlacement.h"

#include <algorithm>

using kel::s32;

namespace floatingPanePlacement {

kel::core::rect<s32> place(const kel::core::rect<s32>& workArea, const kel::core::rect<s32>& window, s32 contentTop,
                           const kel::core::dimension2d<s32>& paneSize)
{
    const s32 areaLeft = workArea.upperLeftCorner.x;
    const s32 areaRight = workArea.lowerRightCorner.x;
    // A window reaching past the work area leaves no room there, not a negative amount.
    const s32 roomLeft = std::max(0, window.upperLeftCorner.x - areaLeft);
    const s32 roomRight = std::max(0, areaRight - window.lowerRightCorner.x);
    const bool onRight = roomRight >= roomLeft;
    const s32 room = onRight ? roomRight : roomLeft;

    s32 width = std::min(paneSize.width, workArea.getWidth());
    s32 x = 0;
    // A pane 300 wide is narrowed to a room of 250, but with a room of 120 it overlaps the window
    // at full width.
    if (room >= std::min(width, kMinWidthBeside)) {
        width = std::min(width, room);
        x = onRight ? window.lowerRightCorner.x : window.upperLeftCorner.x - width;
    } else {
        x = onRight ? areaRight - width : areaLeft;
    }

    const s32 y = std::max(contentTop, workArea.upperLeftCorner.y);
    const s32 height = std::max(0, std::min(paneSize.height, workArea.lowerRightCorner.y - y));
    return kel::core::rect<s32>(x, y, x + width, y + height);
}

} // namespace floatingPanePlacement
