// Editing a selected line by dragging its parts: which part lies under a
// point, the preview while it is dragged, and the change on release. All of
// it reads the last layout; every change goes through the undo manager, so
// one drag is one undo step, and the next layout shows the result.
#include "nodes/WebDocumentLineNode.h"

#include <cmath>

#include "core/line2d.h"
#include "nodes/WebLinePoint.h"
#include "render/WebRenderer.h"

using namespace kel;

using PointI = core::position2d<s32>;
using PointF = core::position2d<f32>;

namespace {

constexpr f32 kNearSegment = 4.f;
constexpr f64 kShortestDrag = 2.0;
constexpr f32 kStraightenDistance = 12.f;
constexpr s32 kLevelTolerance = 4;
constexpr u32 kPreviewAlpha = 170;

PointF toFloat(const PointI& p) { return PointF(static_cast<f32>(p.x), static_cast<f32>(p.y)); }

// A coordinate the editor computed, held to the range stored geometry keeps.
s32 storedCoordinate(s64 v)
{
    const s64 limit = WebDocumentNode::kMaxStoredCoordinate;
    return static_cast<s32>(v < -limit ? -limit : (v > limit ? limit : v));
}

PointI displaced(const PointI& p, s64 dx, s64 dy) { return PointI(storedCoordinate(p.x + dx), storedCoordinate(p.y + dy)); }

bool withinLevel(s32 a, s32 b) { return std::llabs(static_cast<s64>(a) - b) < kLevelTolerance; }

void previewLine(WebRenderer* renderer, PointI from, PointI to, video::SColor color)
{
    renderer->drawLine(from, to, color, 1, false, false);
}

} // namespace

s32 WebDocumentLineNode::partToSegmentIndex(s32 part) { return (part >= 0 && part % 2 == 0) ? part / 2 : -1; }

s32 WebDocumentLineNode::partToHandleIndex(s32 part) { return (part > 2 && part % 2 == 1) ? (part - 1) / 2 - 1 : -1; }

bool WebDocumentLineNode::isPointNearSegment(s32 x, s32 y, const PointF& a, const PointF& b)
{
    const PointF p(static_cast<f32>(x), static_cast<f32>(y));
    const PointF nearest = core::line2d<f32>(a, b).getClosestPoint(p);
    return nearest.getDistanceFrom(p) < kNearSegment;
}

// --- hit test ---

s32 WebDocumentLineNode::hitTestPart(s32 x, s32 y)
{
    if (!WebDocumentNode::containsPoint(x, y))
        return -1;
    const s32 n = static_cast<s32>(LayoutedWaypoints.size());
    const PointF start = toFloat(LayoutStart), end = toFloat(LayoutEnd);
    if (n == 0)
        return isPointNearSegment(x, y, start, end) ? 0 : -1;
    auto onHandle = [this, x, y](s32 k) { return getWaypointHandleRect(k).isPointInside(x, y); };
    auto waypoint = [this](s32 k) { return toFloat(LayoutedWaypoints[k].pos); };

    if (onHandle(0))
        return 3;
    const s32 curveCount = static_cast<s32>(CurvePoints.size());
    if (curveCount == 0 || SegmentPointCounts.empty()) {
        if (isPointNearSegment(x, y, start, waypoint(0)))
            return 0;
        for (s32 k = 1; k < n; ++k) {
            if (onHandle(k))
                return 2 * k + 3;
            if (isPointNearSegment(x, y, waypoint(k - 1), waypoint(k)))
                return 2 * k;
        }
        return isPointNearSegment(x, y, waypoint(n - 1), end) ? 2 * n : -1;
    }

    if (isPointNearSegment(x, y, start, CurvePoints[0]))
        return 0;
    // Piece k of the curve covers the next count curve points; the index is
    // bounded by the curve as well, whatever the counts say.
    s32 first = 0;
    for (s32 k = 0; k < static_cast<s32>(SegmentPointCounts.size()) && first < curveCount; ++k) {
        if (k < n && onHandle(k))
            return 2 * k + 3;
        const s32 count = SegmentPointCounts[k] > 0 ? SegmentPointCounts[k] : 0;
        for (s32 i = first; i < first + count && i < curveCount; ++i) {
            if (i > 0 && isPointNearSegment(x, y, CurvePoints[i - 1], CurvePoints[i]))
                return 2 * k;
        }
        first += count;
    }
    return -1;
}

bool WebDocumentLineNode::containsPoint(s32 x, s32 y) { return hitTestPart(x, y) != -1; }

// --- drag preview ---

// The first laid-out waypoint of the user's own whose handle holds start, or -1.
s32 WebDocumentLineNode::grabbedRectangularWaypoint(const PointI& start) const
{
    for (u32 i = 0; i < LayoutedWaypoints.size(); ++i) {
        if (LayoutedWaypoints[i].point && getWaypointHandleRect(static_cast<s32>(i)).isPointInside(start))
            return static_cast<s32>(i);
    }
    return -1;
}

namespace {

// Whether part names a segment (0..n) or a waypoint handle (0..n - 1) of a
// route with n laid-out waypoints.
bool partExists(s32 part, s32 n)
{
    const s32 s = WebDocumentLineNode::partToSegmentIndex(part);
    const s32 h = WebDocumentLineNode::partToHandleIndex(part);
    return (s >= 0 && s <= n) || (h >= 0 && h < n);
}

} // namespace

void WebDocumentLineNode::drawDragFeedback(WebRenderer* renderer, s32 part, s32 startX, s32 startY, s32 currentX,
                                           s32 currentY, video::SColor color)
{
    const s32 n = static_cast<s32>(LayoutedWaypoints.size());
    if (!renderer || !partExists(part, n))
        return;
    const PointI st(startX, startY), cu(currentX, currentY);
    auto before = [this, n](s32 i) { return (i >= 0 && i < n) ? LayoutedWaypoints[i].pos : LayoutStart; };
    auto after = [this, n](s32 i) { return (i >= 0 && i < n) ? LayoutedWaypoints[i].pos : LayoutEnd; };
    const s32 s = partToSegmentIndex(part), h = partToHandleIndex(part);
    const bool rectangular = isRectangularStyle(getRoutingStyle());

    if (rectangular && s >= 0) {
        PointI p = before(s - 1), q = after(s);
        if (p.x == q.x)
            p.x = q.x = cu.x;
        else
            p.y = q.y = cu.y;
        previewLine(renderer, p, q, color);
        return;
    }
    if (rectangular) {
        const s32 g = grabbedRectangularWaypoint(st);
        if (g < 0)
            return;
        const PointI grabbed = LayoutedWaypoints[g].pos;
        PointI previous = LayoutStart, next = LayoutEnd;
        for (s32 i = 0; i < g; ++i)
            if (!getWaypointHandleRect(i).isPointInside(st))
                previous = LayoutedWaypoints[i].pos;
        for (s32 i = g + 1; i < n; ++i)
            if (LayoutedWaypoints[i].pos != grabbed) {
                next = LayoutedWaypoints[i].pos;
                break;
            }
        const s64 dx = static_cast<s64>(cu.x) - st.x, dy = static_cast<s64>(cu.y) - st.y;
        video::SColor ghost = BorderColor;
        ghost.setAlpha(kPreviewAlpha);
        const PointI moved = displaced(grabbed, dx, dy);
        core::rect<s32> handle(moved.x - 3, moved.y - 3, moved.x + 3, moved.y + 3);
        renderer->drawRectangle(handle, ghost, 0, ghost, false, false, false, nullptr);
        previewLine(renderer, moved, displaced(previous, dx, dy), ghost);
        previewLine(renderer, displaced(next, dx, dy), moved, ghost);
        return;
    }
    const PointI p = s >= 0 ? before(s - 1) : before(h - 1);
    const PointI q = s >= 0 ? after(s) : after(h + 1);
    previewLine(renderer, p, cu, color);
    previewLine(renderer, cu, q, color);
}

// --- applying a drag ---

void WebDocumentLineNode::applyDrag(UndoManager* undo, s32 part, s32 startX, s32 startY, s32 currentX, s32 currentY)
{
    const PointI st(startX, startY), cu(currentX, currentY);
    const f64 dx = static_cast<f64>(cu.x) - st.x, dy = static_cast<f64>(cu.y) - st.y;
    if (std::sqrt(dx * dx + dy * dy) < kShortestDrag)
        return;
    if (!partExists(part, static_cast<s32>(LayoutedWaypoints.size())))
        return;
    if (isRectangularStyle(getRoutingStyle()))
        applyRectangularDrag(undo, part, st, cu);
    else
        applyDirectDrag(undo, part, cu);
    // Removals leave the laid-out list naming waypoints no longer here; the
    // route is rebuilt from the children so it names only live ones.
    computeRoute();
}

void WebDocumentLineNode::applyRectangularDrag(UndoManager* undo, s32 part, const PointI& st, const PointI& cu)
{
    const s32 s = partToSegmentIndex(part);
    if (s >= 0) {
        // Waypoints the route skipped go first, so that the children are the
        // routed waypoints in route order and a laid-out index maps onto them.
        // (A rectangular route is never empty once laid out.)
        if (!LayoutedWaypoints.empty())
            removeUnroutedWaypoints(undo);
        const s32 n = static_cast<s32>(LayoutedWaypoints.size());
        const bool hasBefore = s - 1 >= 0 && s - 1 < n, hasAfter = s < n;
        PointI p = hasBefore ? LayoutedWaypoints[s - 1].pos : LayoutStart;
        PointI q = hasAfter ? LayoutedWaypoints[s].pos : LayoutEnd;
        const bool vertical = p.x == q.x;
        auto moveLeg = [vertical, &cu](PointI v) {
            if (vertical)
                v.x = cu.x;
            else
                v.y = cu.y;
            return v;
        };
        WebLinePoint* own = nullptr;
        if (hasBefore && containsElement(LayoutedWaypoints[s - 1].point))
            own = LayoutedWaypoints[s - 1].point;
        else if (hasAfter && containsElement(LayoutedWaypoints[s].point))
            own = LayoutedWaypoints[s].point;
        if (own) {
            own->setPos(moveLeg(own->getPos()), undo);
        } else {
            s32 childIndex = 0;
            for (s32 i = 0; i < s && i < n; ++i)
                if (containsElement(LayoutedWaypoints[i].point))
                    ++childIndex;
            for (const PointI& at : {moveLeg(p), moveLeg(q)}) {
                WebLinePoint* waypoint = new WebLinePoint(nullptr, nullptr);
                waypoint->setPos(at, nullptr);
                insertWaypoint(waypoint, childIndex++, undo);
                waypoint->drop();
            }
        }
    } else {
        const s32 g = grabbedRectangularWaypoint(st);
        WebLinePoint* grabbed = g >= 0 ? LayoutedWaypoints[g].point : nullptr;
        if (grabbed && containsElement(grabbed))
            grabbed->setPos(displaced(grabbed->getPos(), static_cast<s64>(cu.x) - st.x,
                                      static_cast<s64>(cu.y) - st.y),
                            undo);
    }
    computeRoute();
    removeUnroutedWaypoints(undo);
    tidyRectangularWaypoints(undo);
}

void WebDocumentLineNode::applyDirectDrag(UndoManager* undo, s32 part, const PointI& cu)
{
    const s32 s = partToSegmentIndex(part);
    if (s >= 0) {
        WebLinePoint* waypoint = new WebLinePoint(nullptr, nullptr);
        waypoint->setPos(cu, nullptr);
        insertWaypoint(waypoint, s, undo);
        waypoint->drop();
        return;
    }
    WebLinePoint* waypoint = getWaypointChild(partToHandleIndex(part));
    if (!waypoint)
        return;
    waypoint->setPos(cu, undo);
    straightenWaypoints(undo);
}

// Removes, one at a time, any waypoint lying closer than 12 units to the
// straight line between its neighbours, until none does.
void WebDocumentLineNode::straightenWaypoints(UndoManager* undo)
{
    for (bool removed = true; removed;) {
        removed = false;
        const s32 count = countWaypoints();
        for (s32 i = 0; i < count && !removed; ++i) {
            WebLinePoint* waypoint = getWaypointChild(i);
            const PointI previous = i > 0 ? getWaypointChild(i - 1)->getPos() : LayoutStart;
            const PointI next = i + 1 < count ? getWaypointChild(i + 1)->getPos() : LayoutEnd;
            const PointF at = toFloat(waypoint->getPos());
            const PointF nearest = core::line2d<f32>(toFloat(previous), toFloat(next)).getClosestPoint(at);
            if (nearest.getDistanceFrom(at) < kStraightenDistance)
                removed = waypoint->removeFromParent(undo);
        }
    }
}

void WebDocumentLineNode::removeUnroutedWaypoints(UndoManager* undo)
{
    ChildList unrouted;
    for (auto it = getChildren().begin(); it != getChildren().end(); ++it) {
        if (!(*it)->isType(ETI_LINE_POINT))
            continue;
        bool routed = false;
        for (u32 i = 0; i < LayoutedWaypoints.size() && !routed; ++i)
            routed = LayoutedWaypoints[i].point == *it;
        if (!routed)
            unrouted.push_back(*it);
    }
    for (auto it = unrouted.begin(); it != unrouted.end(); ++it)
        removeChild(*it, undo);
}

void WebDocumentLineNode::tidyRectangularWaypoints(UndoManager* undo)
{
    // Three waypoints in a row where the middle one adds no corner: it goes.
    for (bool removed = true; removed;) {
        removed = false;
        computeRoute();
        const WebLinePoint* a = nullptr;
        const WebLinePoint* b = nullptr;
        PointI posA, posB;
        for (u32 i = 0; i < LayoutedWaypoints.size() && !removed; ++i) {
            WebLinePoint* point = LayoutedWaypoints[i].point;
            if (!point)
                continue;
            const PointI p = LayoutedWaypoints[i].pos;
            if (a && b &&
                ((withinLevel(p.x, posB.x) && withinLevel(p.y, posB.y)) ||
                 (withinLevel(p.x, posB.x) && withinLevel(p.x, posA.x)) ||
                 (withinLevel(p.y, posB.y) && withinLevel(p.y, posA.y)))) {
                removed = removeChild(const_cast<WebLinePoint*>(b), undo);
                break;
            }
            a = b;
            posA = posB;
            b = point;
            posB = p;
        }
    }
    // One waypoint level with the one before it, past the first and before
    // the last two: a later drag tidies further.
    const s32 count = countWaypoints();
    for (s32 j = 1; j < count - 2; ++j) {
        const PointI previous = getWaypointChild(j - 1)->getPos();
        WebLinePoint* waypoint = getWaypointChild(j);
        if (withinLevel(waypoint->getPos().x, previous.x) || withinLevel(waypoint->getPos().y, previous.y)) {
            removeChild(waypoint, undo);
            return;
        }
    }
}
