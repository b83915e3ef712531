#pragma once
// Where a floating pane opens: beside the main window and inside the
// screen's work area, never over the main window's menu bar and toolbar,
// which its top stays below. Window-free; rectangles are in screen pixels,
// the lower right corner outside.
#include "core/kelTypes.h"
#include "core/rect.h"

namespace floatingPanePlacement {

// A pane narrowed below this to fit beside the window would be too narrow
// to use: it opens over the window's edge instead.
constexpr kel::s32 kMinWidthBeside = 200;

// The pane's rectangle for a pane of paneSize (its outer size): top level
// with contentTop (the top of the main window's panes, below its toolbar);
// left or right beside window, on the side with more room, narrowed to that
// room when it is at least kMinWidthBeside; else at the work area's edge on
// that side, over the window's panes. Its height is cut to what the work
// area leaves below its top.
kel::core::rect<kel::s32> place(const kel::core::rect<kel::s32>& workArea, const kel::core::rect<kel::s32>& window,
                                kel::s32 contentTop, const kel::core::dimension2d<kel::s32>& paneSize);

} // namespace floatingPanePlacement
