#pragma once
// What of the page canvas's window is still out of date, without the toolkit:
// the repaints asked for (a rectangle, or the whole window) less what the
// paints since have covered. The canvas copies the picture it kept from its
// last paint back onto the window only while nothing is out of date.
//
// A paint takes away only what it covers. The toolkit may paint what was
// asked in more than one pass (the caret's few pixels first, the rest after):
// the first pass leaves the rest out of date, so the second draws it afresh
// instead of copying the old picture back.
//
// Everything is in window pixels. What was asked outside the window is
// dropped at the next paint, which is all a paint can ever cover.
#include <cstddef>
#include <vector>

#include "core/dimension2d.h"
#include "core/kelTypes.h"
#include "core/rect.h"

class CanvasStaleRegion {
public:
    using area = kel::core::rect<kel::s32>;
    using size = kel::core::dimension2d<kel::s32>;

    // Past this many rectangles asked, the one box around them is kept
    // instead: out of date a little more than asked, never less.
    static constexpr std::size_t kMostRects = 32;

    // A repaint asked for rect; an empty or inverted one asks nothing.
    void ask(const area& rect);
    // A repaint asked for the whole window, whatever its size at the paint.
    void askWhole();
    // A paint of a window of the given size drew covered (the box around
    // what it was asked to update): that much is up to date now.
    void painted(const area& covered, const size& window);
    // Nothing asked is left for a paint to draw.
    bool upToDate() const { return !whole && stale.empty(); }

private:
    // Nothing is painted before the first paint.
    bool whole = true;
    // Out of date besides: they may overlap; none is empty.
    std::vector<area> stale;
};
