#include "editor/CanvasStaleRegion.h"

#include <algorithm>

namespace {

using staleArea = CanvasStaleRegion::area;

bool staleAreaEmpty(const staleArea& r)
{
    return r.lowerRightCorner.x <= r.upperLeftCorner.x || r.lowerRightCorner.y <= r.upperLeftCorner.y;
}

staleArea staleAreaCommon(const staleArea& a, const staleArea& b)
{
    return staleArea(std::max(a.upperLeftCorner.x, b.upperLeftCorner.x), std::max(a.upperLeftCorner.y, b.upperLeftCorner.y),
                     std::min(a.lowerRightCorner.x, b.lowerRightCorner.x),
                     std::min(a.lowerRightCorner.y, b.lowerRightCorner.y));
}

// What of r lies outside cut, as up to four rectangles added to out: the
// bands above and below cut across r's width, then the parts left and right
// of it within cut's rows.
void addStaleOutside(const staleArea& r, const staleArea& cut, std::vector<staleArea>& out)
{
    const staleArea common = staleAreaCommon(r, cut);
    if (staleAreaEmpty(common)) {
        out.push_back(r);
        return;
    }
    const staleArea pieces[] = {
        staleArea(r.upperLeftCorner.x, r.upperLeftCorner.y, r.lowerRightCorner.x, common.upperLeftCorner.y),
        staleArea(r.upperLeftCorner.x, common.lowerRightCorner.y, r.lowerRightCorner.x, r.lowerRightCorner.y),
        staleArea(r.upperLeftCorner.x, common.upperLeftCorner.y, common.upperLeftCorner.x, common.lowerRightCorner.y),
        staleArea(common.lowerRightCorner.x, common.upperLeftCorner.y, r.lowerRightCorner.x, common.lowerRightCorner.y),
    };
    for (const staleArea& piece : pieces)
        if (!staleAreaEmpty(piece))
            out.push_back(piece);
}

} // namespace

void CanvasStaleRegion::ask(const area& rect)
{
    if (staleAreaEmpty(rect))
        return;
    if (stale.size() < kMostRects) {
        stale.push_back(rect);
        return;
    }
    area box = rect;
    for (const area& r : stale)
        box.addInternalRect(r);
    stale.assign(1, box);
}

void CanvasStaleRegion::askWhole()
{
    whole = true;
    stale.clear();
}

void CanvasStaleRegion::painted(const area& covered, const size& window)
{
    const area inside(0, 0, window.width, window.height);
    if (whole) {
        stale.assign(1, inside);
        whole = false;
    }
    std::vector<area> left;
    for (const area& r : stale) {
        const area shown = staleAreaCommon(r, inside);
        if (!staleAreaEmpty(shown))
            addStaleOutside(shown, covered, left);
    }
    // A paint that covers part of many small rectangles may split each into
    // four: the cap holds after a paint as after an ask.
    stale.clear();
    for (const area& r : left)
        ask(r);
}
