// Background (colour, gradient, tiled image), border and children.
#include "document/WebDocumentNode.h"

#include "render/WebImage.h"
#include "render/WebRenderer.h"

using namespace kel;

namespace {

// Upper bound on tiles per background and pass; a tile far below a pixel
// on screen would otherwise cost millions of calls and show nothing more.
constexpr s64 kMaxTiles = 250000;

bool visibleRect(WebRenderer* renderer, s64 x1, s64 y1, s64 x2, s64 y2)
{
    core::rect<s32> r(static_cast<s32>(x1), static_cast<s32>(y1), static_cast<s32>(x2),
                      static_cast<s32>(y2));
    return renderer->isRectVisible(r);
}

// Narrows [lo, hi] on one axis to the part the renderer shows, asking it
// about strips of the area (a handful of calls, whatever its zoom and scale).
void visibleSpan(WebRenderer* renderer, bool horizontal, const core::rect<s32>& area, s64& lo, s64& hi)
{
    const s64 a1 = horizontal ? area.upperLeftCorner.y : area.upperLeftCorner.x;
    const s64 a2 = horizontal ? area.lowerRightCorner.y : area.lowerRightCorner.x;
    auto strip = [&](s64 from, s64 to) {
        return horizontal ? visibleRect(renderer, from, a1, to, a2) : visibleRect(renderer, a1, from, a2, to);
    };
    if (!strip(lo, hi)) {
        hi = lo - 1;
        return;
    }
    // Smallest end whose strip from lo is visible: the view's near edge.
    s64 a = lo, b = hi;
    while (a < b) {
        const s64 m = a + (b - a) / 2;
        if (strip(lo, m))
            b = m;
        else
            a = m + 1;
    }
    const s64 first = a;
    // Largest start whose strip up to hi is visible: the view's far edge.
    b = hi;
    while (a < b) {
        const s64 m = a + (b - a + 1) / 2;
        if (strip(m, hi))
            a = m;
        else
            b = m - 1;
    }
    lo = first;
    hi = a;
}

s64 floorDiv(s64 a, s64 b)
{
    s64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

s64 ceilDiv(s64 a, s64 b) { return -floorDiv(-a, b); }

} // namespace

void WebDocumentNode::drawBackground(WebRenderer* renderer, const core::rect<s32>* area, bool noClip)
{
    if (!renderer)
        return;
    core::rect<s32> r = area ? *area : getLayoutRect();
    switch (BackgroundMode) {
    case 1:
        renderer->drawRectangle(r, BackgroundColor, 0, video::SColor(0u), false, false, false, nullptr);
        break;
    case 2:
        if (isType(ETI_PAGE))
            r = getBackgroundArea();
        renderer->drawGradientRect(r, GradientBegin, BackgroundColor, GradientDirection == 0);
        break;
    case 3:
        drawBackgroundImage(renderer, noClip);
        break;
    default:
        break;
    }
}

void WebDocumentNode::drawBackgroundImage(WebRenderer* renderer, bool noClip)
{
    if (!renderer)
        return;
    {
        core::rect<s32> fill = getLayoutRect();
        renderer->drawRectangle(fill, BackgroundColor, 0, video::SColor(0u), false, false, false, nullptr);
    }
    WebImage* image = BackgroundImagePtr.get();
    if (!image)
        return;
    const s64 w = image->getWidth();
    const s64 h = image->getHeight();
    if (w <= 0 || h <= 0)
        return;

    const core::rect<s32> area = isType(ETI_PAGE) ? getBackgroundArea() : getLayoutRect();
    if (!noClip) {
        core::rect<s32> clip = area;
        renderer->setClipRect(clip);
    }

    const s64 areaW = static_cast<s64>(area.lowerRightCorner.x) - area.upperLeftCorner.x;
    const s64 areaH = static_cast<s64>(area.lowerRightCorner.y) - area.upperLeftCorner.y;
    s64 offX = 0, offY = 0;
    switch (BackgroundHAlignment) {
    case 1: offX = (areaW - w) / 2; break;
    case 2: offX = areaW - w; break;
    default: break;
    }
    switch (BackgroundVAlignment) {
    case 1: offY = (areaH - h) / 2; break;
    case 2: offY = areaH - h; break;
    default: break;
    }
    const core::rect<s32> lr = getLayoutRect();
    const s64 startX = offX + lr.upperLeftCorner.x;
    const s64 startY = offY + lr.upperLeftCorner.y;

    // Tiles are drawn where they meet the area, and only where that is visible:
    // a tiny tile on a huge node costs no more than the tiles on screen.
    s64 left = area.upperLeftCorner.x, right = area.lowerRightCorner.x;
    s64 top = area.upperLeftCorner.y, bottom = area.lowerRightCorner.y;
    visibleSpan(renderer, true, area, left, right);
    visibleSpan(renderer, false, area, top, bottom);

    // Tile k of a row sits at start + k*w and is drawn while x + w >= left and x <= right.
    const s64 kLo = ceilDiv(left - w - startX, w), kHi = floorDiv(right - startX, w);
    const s64 jLo = ceilDiv(top - h - startY, h), jHi = floorDiv(bottom - startY, h);
    s64 budget = kMaxTiles;

    auto meets = [&](s64 x, s64 y) { return x + w >= left && x <= right && y + h >= top && y <= bottom; };
    auto drawAt = [&](s64 x, s64 y) {
        if (!meets(x, y) || budget-- <= 0)
            return;
        core::position2d<s32> p(static_cast<s32>(x), static_cast<s32>(y));
        renderer->drawImage(p, image);
    };
    auto drawRow = [&](s64 y) {
        if (y + h < top || y > bottom)
            return;
        drawAt(startX, y);
        for (s64 k = (kHi < -1 ? kHi : -1); k >= kLo && budget > 0; --k)
            drawAt(startX + k * w, y);
        for (s64 k = (kLo > 1 ? kLo : 1); k <= kHi && budget > 0; ++k)
            drawAt(startX + k * w, y);
    };
    auto column = [&](auto&& drawOne) {
        drawOne(startY);
        for (s64 j = (jHi < -1 ? jHi : -1); j >= jLo && budget > 0; --j)
            drawOne(startY + j * h);
        for (s64 j = (jLo > 1 ? jLo : 1); j <= jHi && budget > 0; ++j)
            drawOne(startY + j * h);
    };

    switch (BackgroundRepeat) {
    case 0:
        column(drawRow);
        break;
    case 1:
        drawRow(startY);
        break;
    case 2:
        column([&](s64 y) { drawAt(startX, y); });
        break;
    case 3:
        drawAt(startX, startY);
        break;
    default:
        break;
    }

    if (!noClip)
        renderer->resetClip();
}

void WebDocumentNode::drawBorder(WebRenderer* renderer, const core::rect<s32>* area, bool)
{
    if (!renderer || !supportsBorder())
        return;
    core::rect<s32> r = area ? *area : getLayoutRect();
    const s32 x1 = r.upperLeftCorner.x, y1 = r.upperLeftCorner.y;
    const s32 x2 = r.lowerRightCorner.x, y2 = r.lowerRightCorner.y;
    if (BorderWidth != 0) {
        core::position2d<s32> a(x1, y1), b(x2, y1);
        renderer->drawLine(a, b, BorderColor, BorderWidth, false, false);
        a = core::position2d<s32>(x1, y2 - 1);
        b = core::position2d<s32>(x1, y1);
        renderer->drawLine(a, b, BorderColor, BorderWidth, false, false);
        a = core::position2d<s32>(x2 - 1, y1);
        b = core::position2d<s32>(x2 - 1, y2);
        renderer->drawLine(a, b, BorderColor, BorderWidth, false, false);
        a = core::position2d<s32>(x2 - 1, y2 - 1);
        b = core::position2d<s32>(x1, y2 - 1);
        renderer->drawLine(a, b, BorderColor, BorderWidth, false, false);
    } else if ((renderer->getRenderFlags() & RENDER_FLAG_OBJECT_OUTLINES) && usesPlaceholderOutline()) {
        renderer->drawRectangleOutline(r, video::SColor(255, 127, 127, 127), 1, true, false);
    }
}

void WebDocumentNode::drawChildren(WebRenderer* renderer)
{
    core::linkedlist<WebHierarchicalElement*>& children = getChildren();
    for (auto it = children.begin(); it != children.end(); ++it) {
        WebHierarchicalElement* child = *it;
        if (child->isType(ETI_NODE))
            static_cast<WebDocumentNode*>(child)->draw(renderer);
    }
}
