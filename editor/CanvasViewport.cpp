/*
 * Turns page extents and drag gestures into scroll bar values, and converts between window pixels
 * and page units. A bar update runs in a fixed order: extentFor works out how far the page
 * reaches, scrollTowards may move the scroll position, and placeBars then derives the origin and
 * both bars from the result. The way back, takeScrollFromBars, subtracts the origin that the last
 * placeBars stored. Client sizes are converted to page units before they are compared with an
 * extent.
 */
#include "editor/CanvasViewport.h"

#include <cerrno>
#include <cmath>
#include <cwchar>
#include <string>

using kel::f32;
using kel::f64;
using kel::s32;
using kel::s64;
using kel::core::saturatingToS32;

namespace {

// Callers pass small sums of 32-bit values, far below 2^53, so the detour through f64 loses
// nothing.
s32 saturate(s64 value)
{
    return saturatingToS32(static_cast<f64>(value));
}

s64 minOf(s64 a, s64 b)
{
    return a < b ? a : b;
}

} // namespace

// The lower bound keeps zoom above zero, which the divisions by it depend on.
bool CanvasViewport::setZoom(f32 value)
{
    // Written so that NaN fails both tests.
    if (!(value >= kMinZoom && value <= kMaxZoom))
        return false;
    zoom = value;
    return true;
}

CanvasViewport::point CanvasViewport::windowToDocument(const point& window) const
{
    // Truncated before the scroll is added, so rounding does not vary with the scroll: pixel 5 at
    // zoom 2 gives 2, and scroll -10 makes it -8.
    const f64 x = std::trunc(static_cast<f64>(window.x) / zoom) + scroll.x;
    const f64 y = std::trunc(static_cast<f64>(window.y) / zoom) + scroll.y;
    return point(saturatingToS32(x), saturatingToS32(y));
}

CanvasViewport::point CanvasViewport::documentToWindow(const point& page) const
{
    const f64 x = (static_cast<f64>(page.x) - scroll.x) * zoom;
    const f64 y = (static_cast<f64>(page.y) - scroll.y) * zoom;
    return point(saturatingToS32(x), saturatingToS32(y));
}

s32 CanvasViewport::windowLengthToDocument(s32 length) const
{
    return saturatingToS32(static_cast<f64>(length) / zoom);
}

CanvasViewport::area CanvasViewport::caretWindowRect(const area& caret) const
{
    const f64 x1 = static_cast<f64>(caret.upperLeftCorner.x) - scroll.x;
    const f64 y1 = static_cast<f64>(caret.upperLeftCorner.y) - scroll.y;
    const f64 w = static_cast<f64>(caret.getWidth());
    const f64 h = static_cast<f64>(caret.getHeight());
    // One unit before and two more in length leave a unit on each side: a caret at 10, 2 wide, at
    // zoom 2 and scroll 0 gives x 18 and width 8.
    const s32 x = saturatingToS32((x1 - 1) * zoom);
    const s32 y = saturatingToS32((y1 - 1) * zoom);
    const s32 width = saturatingToS32((w + 2) * zoom);
    const s32 height = saturatingToS32((h + 2) * zoom);
    return area(point(x, y), size(width, height));
}

CanvasViewport::area CanvasViewport::extentFor(const SPageExtent& page, const SDrag& drag, bool autoScroll,
                                               bool& armed, point& target)
{
    armed = false;
    const s32 margin = page.hasNodes ? kNodeMargin : 0;
    area extent = page.pageExtent;
    const area& nodes = page.nodesBounds;
    extent.addInternalRect(area(saturate(s64(nodes.upperLeftCorner.x) - margin),
                                saturate(s64(nodes.upperLeftCorner.y) - margin),
                                saturate(s64(nodes.lowerRightCorner.x) + margin),
                                saturate(s64(nodes.lowerRightCorner.y) + margin)));

    area dragRect(0, 0, 0, 0);
    if (drag.active) {
        dragRect = area(drag.current, drag.current);
        // A marker press drags no rectangle: the list may be empty.
        if (!drag.lineDrag && drag.rects && drag.rects->size() > 0) {
            dragRect = (*drag.rects)[0].current;
            for (kel::u32 i = 1; i < drag.rects->size(); ++i)
                dragRect.addInternalRect((*drag.rects)[i].current);
        }
        // The all-zero rectangle stands for nothing dragged yet. Otherwise both rectangles grow to
        // their union, so the range cannot shrink when the drag turns back.
        if (dragExtent == area(0, 0, 0, 0)) {
            dragExtent = dragRect;
        } else {
            dragRect.addInternalRect(dragExtent);
            dragExtent.addInternalRect(dragRect);
        }
        if (autoScroll) {
            // The pointer joins only dragExtent here, after dragRect was settled, so in a
            // rectangle drag it widens the returned extent from the next call on.
            dragExtent.addInternalPoint(drag.current);
            armed = true;
            target = drag.current;
        }
    }
    extent.addInternalRect(dragRect);
    return extent;
}

bool CanvasViewport::scrollTowards(const point& target, const size& view, s32 maxStep)
{
    bool scrolled = false;
    auto axis = [&](s32& position, s32 goal, s32 viewLength) {
        // With position 0, a view of 500 and goal 450, the far edge falls 50 short of 550, so the
        // position moves to 50 and then rests. The near edge is tested first, so a narrow view
        // never gets both moves in one call.
        const s64 d = s64(goal) - position - kAutoScrollNearMargin;
        if (d < 0) {
            position = saturate(s64(position) - minOf(-d, maxStep));
            scrolled = true;
        } else if (s64(position) + viewLength < s64(goal) + kAutoScrollFarMargin) {
            const s64 missing = s64(goal) + kAutoScrollFarMargin - (s64(position) + viewLength);
            position = saturate(s64(position) + minOf(missing, maxStep));
            scrolled = true;
        }
    };
    axis(scroll.x, target.x, view.width);
    axis(scroll.y, target.y, view.height);
    return scrolled;
}

CanvasViewport::SUpdate CanvasViewport::placeBars(const area& extent, const size& view)
{
    SUpdate update;
    // A page starting at -30 gets origin 30, so scroll -30 stands at bar position 0.
    origin.x = extent.upperLeftCorner.x < 0 ? saturate(-s64(extent.upperLeftCorner.x)) : 0;
    origin.y = extent.upperLeftCorner.y < 0 ? saturate(-s64(extent.upperLeftCorner.y)) : 0;

    auto axis = [&](SBar& bar, bool& shown, s32& position, s32 originOf, s64 length, s32 viewLength) {
        if (length > viewLength) {
            if (!shown)
                update.visibilityChanged = true;
            shown = true;
            // An extent of -30 to 970 seen through 400 units at scroll 20 gives position 50, thumb
            // 400 and range 1000. The position is not limited here; shownPosition does that.
            bar = SBar{saturate(s64(position) + originOf), viewLength, saturate(length), viewLength};
        } else {
            if (shown)
                update.visibilityChanged = true;
            shown = false;
            bar = SBar{};
            // A page that fits has nothing to scroll to, so any offset is dropped, even one
            // scrollTowards has just made.
            position = 0;
        }
    };
    axis(bars.horizontal, bars.horizontalShown, scroll.x, origin.x,
         s64(extent.lowerRightCorner.x) - extent.upperLeftCorner.x, view.width);
    axis(bars.vertical, bars.verticalShown, scroll.y, origin.y,
         s64(extent.lowerRightCorner.y) - extent.upperLeftCorner.y, view.height);
    const bool corner = bars.horizontalShown && bars.verticalShown;
    if (corner != bars.cornerShown)
        update.visibilityChanged = true;
    bars.cornerShown = corner;
    return update;
}

CanvasViewport::SUpdate CanvasViewport::updateScrollbars(const size& clientSize, const SPageExtent& page,
                                                         const SDrag& drag, bool autoScroll, s32 maxStep)
{
    const size view(windowLengthToDocument(clientSize.width), windowLengthToDocument(clientSize.height));
    bool armed = false;
    point target;
    const area extent = extentFor(page, drag, autoScroll, armed, target);
    // Scrolling comes before placeBars so that the bars already show the new position.
    const bool scrolled = armed && scrollTowards(target, view, maxStep);
    SUpdate update = placeBars(extent, view);
    update.scrolled = scrolled;
    return update;
}

CanvasViewport::SUpdate CanvasViewport::scrollRectIntoView(const size& clientSize, const SPageExtent& page,
                                                           const SDrag& drag, const area& pageRect)
{
    const size view(windowLengthToDocument(clientSize.width), windowLengthToDocument(clientSize.height));
    bool armed = false;
    point ignored;
    const area extent = extentFor(page, drag, false, armed, ignored);
    const point centre(saturate((s64(pageRect.upperLeftCorner.x) + pageRect.lowerRightCorner.x) / 2),
                       saturate((s64(pageRect.upperLeftCorner.y) + pageRect.lowerRightCorner.y) / 2));
    const bool scrolled = scrollTowards(centre, view, kScrollIntoViewStep);
    SUpdate update = placeBars(extent, view);
    update.scrolled = scrolled;
    return update;
}

s32 CanvasViewport::shownPosition(const SBar& bar)
{
    // Range 1000 with thumb 400 ends at 600, so a position of 700 shows as 600.
    const s64 last = s64(bar.range) - bar.thumbSize;
    if (last <= 0 || bar.position <= 0)
        return 0;
    return bar.position > last ? saturate(last) : bar.position;
}

void CanvasViewport::takeScrollFromBars(s32 horizontalPosition, s32 verticalPosition)
{
    scroll.x = saturate(s64(horizontalPosition) - origin.x);
    scroll.y = saturate(s64(verticalPosition) - origin.y);
}

s32 CanvasViewport::wheelScrollPosition(s32 position, s32 direction, s32 range)
{
    const s64 moved = s64(position) + s64(kWheelScrollStep) * direction;
    if (moved < 0)
        return 0;
    return moved > range ? range : saturate(moved);
}

bool CanvasViewport::parseZoomText(const kel::core::stringw& text, f32& zoomOut)
{
    std::wstring digits;
    for (kel::u32 i = 0; i < text.size(); ++i)
        if (text[i] != L'%')
            digits += text[i];
    if (digits.empty())
        return false;
    // wcstol sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    wchar_t* end = nullptr;
    const long value = std::wcstol(digits.c_str(), &end, 10);
    // Rejects text with no number, trailing characters or overflow, leaving zoomOut untouched. A
    // negative number passes: "-50%" gives -0.5, which setZoom refuses.
    if (end == digits.c_str() || *end != L'\0' || errno == ERANGE)
        return false;
    zoomOut = static_cast<f32>(value) / 100.f;
    return true;
}

kel::core::stringw CanvasViewport::formatZoomText(f32 value)
{
    // Rounded, not truncated: after wheel steps the zoom is 0.8 within a
    // float's error, which truncation would show as 79 %.
    kel::core::stringw text;
    text.appendNumber(kel::core::roundToInt(value * 100.f));
    text += L"%";
    return text;
}

kel::s32 WheelAccumulator::add(s32 turn, s32 delta)
{
    if (delta <= 0)
        delta = 120;
    // A turn the other way starts a new step.
    if ((turn > 0 && rotation < 0) || (turn < 0 && rotation > 0))
        rotation = 0;
    rotation += turn;
    if (rotation >= delta) {
        // The excess is dropped: with delta 120, three turns of 50 reach 150, return 1 and leave
        // 0, not 30.
        rotation = 0;
        return 1;
    }
    if (rotation <= -delta) {
        rotation = 0;
        return -1;
    }
    return 0;
}
