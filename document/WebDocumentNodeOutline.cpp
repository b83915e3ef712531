// Outline geometry that connector lines attach to. Works on plain point
// arrays so the rectangle outline of the base lives on the stack.
#include "document/WebDocumentNode.h"

#include <cmath>

#include "core/line2d.h"

using namespace kel;

using PointF = core::position2d<f32>;

namespace {

f32 distanceBetween(const PointF& a, const PointF& b)
{
    const f32 dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Only neighbouring points are joined, so a closed outline has to repeat its first point at the
// end. Fewer than two points give 0.
f32 perimeter(const PointF* points, u32 count)
{
    f32 total = 0.f;
    for (u32 i = 1; i < count; ++i)
        total += distanceBetween(points[i - 1], points[i]);
    return total;
}

} // namespace

// The corners run from the upper left through the upper right, and the fifth point closes the
// loop. Fractions along the outline depend on this order and starting corner.
void WebDocumentNode::getOutlinePoints(PointF (&p)[5]) const
{
    const f32 x = static_cast<f32>(LayoutPosition.x), y = static_cast<f32>(LayoutPosition.y);
    const f32 w = static_cast<f32>(LayoutSize.width), h = static_cast<f32>(LayoutSize.height);
    p[0] = PointF(x, y);
    p[1] = PointF(x + w, y);
    p[2] = PointF(x + w, y + h);
    p[3] = PointF(x, y + h);
    p[4] = p[0];
}

// Appends to the list without clearing it, so points already there stay in front.
void WebDocumentNode::getOutline(core::dynarray<PointF>& out)
{
    PointF p[5];
    getOutlinePoints(p);
    // One growth at most; a list the caller reuses does not allocate again.
    if (out.allocatedSize() < out.size() + 5)
        out.reallocate(out.size() + 5);
    for (const PointF& q : p)
        out.pushBack(q);
}

bool WebDocumentNode::intersectOutline(const core::position2d<s32>& from, const core::position2d<s32>& to,
                                       core::position2d<s32>& out)
{
    PointF p[5];
    getOutlinePoints(p);
    return findClosestOutlineIntersection(p, 5, from, to, out);
}

// Fraction 0 is the upper left corner. On a node 200 by 100 the perimeter is 600, so 0.5 gives the
// lower right corner, 300 along.
PointF WebDocumentNode::attachPointOnOutline(f32 fraction)
{
    PointF p[5];
    getOutlinePoints(p);
    return getPointAtOutlineFraction(fraction, p, 5);
}

f32 WebDocumentNode::getClosestOutlinePoint(const core::position2d<s32>& point, f32* distance, PointF* closest)
{
    PointF p[5];
    getOutlinePoints(p);
    return getClosestPointOnOutline(p, 5, point, distance, closest);
}

// Tries each edge and keeps the crossing nearest to from, so swapping from and to can pick the
// other side of the outline. When nothing crosses, out is left untouched.
bool findClosestOutlineIntersection(const PointF* points, u32 count, const core::position2d<s32>& from,
                                    const core::position2d<s32>& to, core::position2d<s32>& out)
{
    if (!points || count == 0)
        return false;
    const core::line2d<f32> segment(static_cast<f32>(from.x), static_cast<f32>(from.y),
                                    static_cast<f32>(to.x), static_cast<f32>(to.y));
    const PointF start(static_cast<f32>(from.x), static_cast<f32>(from.y));
    f32 best = 1e10f;
    bool found = false;
    PointF hit;
    for (u32 i = 1; i < count; ++i) {
        core::line2d<f32> edge(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
        PointF candidate;
        if (!segment.intersectWith(edge, candidate))
            continue;
        const f32 d = distanceBetween(start, candidate);
        // The strict comparison keeps the earlier edge when two are equally near, as at a shared
        // corner.
        if (d < best) {
            best = d;
            hit = candidate;
            found = true;
        }
    }
    if (!found)
        return false;
    // Near-parallel edges far out can meet well beyond the int range.
    out = core::position2d<s32>(core::roundToInt(hit.x), core::roundToInt(hit.y));
    return true;
}

PointF getPointAtOutlineFraction(f32 fraction, const PointF* points, u32 count)
{
    if (!points || count == 0)
        return PointF(0.f, 0.f);
    const f32 target = fraction * perimeter(points, count);
    f32 walked = 0.f;
    for (u32 i = 1; i < count; ++i) {
        const f32 length = distanceBetween(points[i - 1], points[i]);
        // Skipping edges without length avoids a division by zero. On a 200 by 100 outline, 0.4
        // means 240: the first edge ends at 200, so the point lies 40 down the second.
        if (length > 0.f && walked <= target && target <= walked + length) {
            const f32 inv = 1.f / length;
            const f32 along = target - walked;
            return PointF(points[i - 1].x + (points[i].x - points[i - 1].x) * inv * along,
                          points[i - 1].y + (points[i].y - points[i - 1].y) * inv * along);
        }
        walked += length;
    }
    // Reached when the fraction lies outside 0 to 1, the outline has no length, or rounding puts
    // the target just past the end. For a closed outline the start is also the end.
    return points[0];
}

// The counterpart of getPointAtOutlineFraction: the returned fraction, passed there with the same
// points, leads back to the nearest point, apart from rounding.
f32 getClosestPointOnOutline(const PointF* points, u32 count, const core::position2d<s32>& point,
                             f32* distance, PointF* closest)
{
    if (!points || count == 0)
        return 0.f;
    const f32 total = perimeter(points, count);
    // The early returns leave distance and closest unwritten, so a caller that reads them must set
    // them beforehand. The negated test also catches a perimeter that is not a number.
    if (!(total > 0.f))
        return 0.f;
    const PointF p(static_cast<f32>(point.x), static_cast<f32>(point.y));
    f32 best = 1e9f;
    f32 fraction = 0.f;
    f32 walked = 0.f;
    for (u32 i = 1; i < count; ++i) {
        const PointF& a = points[i - 1];
        const PointF& b = points[i];
        const f32 length = distanceBetween(a, b);
        // A zero-length edge has only its start to offer.
        PointF nearest = a;
        if (length > 0.f) {
            core::line2d<f32> edge(a.x, a.y, b.x, b.y);
            nearest = edge.getClosestPoint(p);
        }
        const f32 d = distanceBetween(p, nearest);
        if (d < best) {
            best = d;
            // The length of the edges already passed plus the way along this one, as a share of
            // the whole. For a 200 by 100 outline at the origin and the point (190, 40), the
            // nearest is (200, 40), giving 240 / 600 = 0.4.
            fraction = (walked + distanceBetween(a, nearest)) / total;
            if (closest)
                *closest = nearest;
        }
        walked += length;
    }
    if (distance)
        *distance = best;
    return fraction;
}

// The node argument is not used. An empty list is passed on as a null pointer, since it has no
// first element to take the address of, and the result is then false.
bool findClosestOutlineIntersection(WebDocumentNode*, const core::dynarray<PointF>& polygon,
                                    const core::position2d<s32>& from, const core::position2d<s32>& to,
                                    core::position2d<s32>& out)
{
    return findClosestOutlineIntersection(polygon.size() ? &polygon[0] : nullptr, polygon.size(), from,
                                          to, out);
}

// As above, the node plays no part; an empty polygon yields the point (0, 0).
PointF getPointAtOutlineFraction(f32 fraction, WebDocumentNode*, const core::dynarray<PointF>& polygon)
{
    return getPointAtOutlineFraction(fraction, polygon.size() ? &polygon[0] : nullptr, polygon.size());
}
