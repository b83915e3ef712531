#pragma once
// Where a list of rows scrolls to so that a row stays the first one shown
// when the rows above it changed (a tree rebuilt after a page left it). The
// list scrolls in whole units of pixels, and a row counts as shown while any
// pixel of it is, so the row above the kept one must lie wholly above the
// view. Window-free; positions are pixels from the top of the whole list.
#include "core/kelTypes.h"

namespace topRowScroll {

// The scroll position, in units of unit pixels, that shows the row at
// rowTop, rowHeight high, as the first row, its top shownTop pixels from
// the view's top (negative while partly scrolled away) or as near to that as
// whole units allow. firstRow: no row lies above it, only the list's margin.
// A unit taller than the row leaves no such position: the row is then shown
// whole, with a sliver of the one above.
kel::s32 unitsShowingRowFirst(kel::s32 rowTop, kel::s32 rowHeight, kel::s32 shownTop, kel::s32 unit, bool firstRow);

} // namespace topRowScroll
