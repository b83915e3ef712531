#include "app/panes/topRowScroll.h"

#include <algorithm>

using kel::s32;

namespace {

s32 floorDiv(s32 value, s32 unit)
{
    return value >= 0 ? value / unit : -((-value + unit - 1) / unit);
}

s32 ceilDiv(s32 value, s32 unit)
{
    return -floorDiv(-value, unit);
}

} // namespace

namespace topRowScroll {

s32 unitsShowingRowFirst(s32 rowTop, s32 rowHeight, s32 shownTop, s32 unit, bool firstRow)
{
    if (unit <= 0 || rowHeight <= 0)
        return 0;
    // The view's top must lie within the row (while any pixel of it shows)
    // and below the row above it; the list's margin above the first row may show.
    const s32 lowest = std::max<s32>(0, ceilDiv(firstRow ? 0 : rowTop, unit));
    const s32 highest = floorDiv(rowTop + rowHeight - 1, unit);
    if (lowest > highest)
        return std::max<s32>(0, floorDiv(rowTop, unit));
    const s32 wanted = floorDiv(2 * (rowTop - shownTop) + unit, 2 * unit); // rounded to the nearest unit
    return std::clamp(wanted, lowest, highest);
}

} // namespace topRowScroll
