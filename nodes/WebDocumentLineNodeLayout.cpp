// Line layout, run in the page's second pass when every node has its place:
// the two ends on or in their nodes, the route (direct or orthogonal), the
// curve of the curved styles, the arrow heads and the bounding box.
#include "nodes/WebDocumentLineNode.h"

#include <cmath>

#include "core/kelMath.h"
#include "core/line2d.h"
#include "nodes/WebLinePoint.h"

using namespace kel;

using PointI = core::position2d<s32>;
using PointF = core::position2d<f32>;

namespace {

constexpr s32 kBoxMargin = 6;
constexpr f32 kSplineTension = 0.5f;
constexpr f32 kRoundCornerRadius = 20.f;
constexpr f32 kRoundRectangularRadius = 8.f;
constexpr f32 kArrowWingDegrees = 30.f;
// Every point of a route stays within half the layout limit: far beyond any page, yet
// the line's box, up to two such points apart, plus its place inside a parent still
// fits an int (the box becomes the line's stored size, which is summed unsaturated).
constexpr f64 kCoordinateLimit = WebDocumentNode::kMaxLayoutCoordinate / 2.0;

PointF toFloat(const PointI& p) { return PointF(static_cast<f32>(p.x), static_cast<f32>(p.y)); }
PointI rounded(const PointF& p) { return PointI(core::roundToInt(p.x), core::roundToInt(p.y)); }

s32 limited(f64 v)
{
    if (!(v == v))
        return 0;
    const f64 held = v < -kCoordinateLimit ? -kCoordinateLimit : (v > kCoordinateLimit ? kCoordinateLimit : v);
    return core::saturatingToS32(held);
}

PointI inRange(const PointI& p) { return PointI(limited(p.x), limited(p.y)); }

PointI centreOf(const core::rect<s32>& r)
{
    return PointI(static_cast<s32>((static_cast<s64>(r.upperLeftCorner.x) + r.lowerRightCorner.x) / 2),
                  static_cast<s32>((static_cast<s64>(r.upperLeftCorner.y) + r.lowerRightCorner.y) / 2));
}

// The point at fractions of the node's layout width and height from its upper-left corner.
PointI relativePoint(WebDocumentNode* node, f32 fx, f32 fy)
{
    const core::rect<s32> r = node->getLayoutRect();
    const f64 x = static_cast<f64>(r.upperLeftCorner.x) + core::roundToInt(r.getWidth() * fx);
    const f64 y = static_cast<f64>(r.upperLeftCorner.y) + core::roundToInt(r.getHeight() * fy);
    return PointI(limited(x), limited(y));
}

bool sameDirection(const core::vector2d<f32>& a, const core::vector2d<f32>& b)
{
    return core::equals(a.x, b.x, 1e-6f) && core::equals(a.y, b.y, 1e-6f);
}

core::vector2d<f32> unitOf(core::vector2d<f32> v)
{
    v.normalize();
    return v;
}

} // namespace

PointF rotatePointAround(const PointF& point, const PointF& centre, f32 degrees)
{
    const f64 radians = degrees * 0.017453292519943295;
    const f64 c = std::cos(radians), s = std::sin(radians);
    const f64 dx = point.x - centre.x, dy = point.y - centre.y;
    return PointF(static_cast<f32>(dx * c - dy * s + centre.x), static_cast<f32>(dx * s + dy * c + centre.y));
}

void WebDocumentLineNode::layout(WebRenderer* renderer, s32* pass, WebDocumentNode* parent)
{
    if (!pass || *pass != 1) {
        WebDocumentNode::layout(renderer, pass, parent);
        return;
    }
    computeRoute();
    if (!LayoutedWaypoints.empty()) {
        const s32 style = getRoutingStyle();
        if (style == LINE_HAND_DRAWN)
            buildSplineCurve();
        else if (style == LINE_ROUND_CORNERS)
            buildRoundedCorners(kRoundCornerRadius);
        else if (style == LINE_ROUND_RECTANGULAR)
            buildRoundedCorners(kRoundRectangularRadius);
    }
    updateBoundingBox();
    EndShortened = false;
    EndArrowPolygon.setUsed(0);
    if (getDrawnArrowHead() != ARROW_NONE)
        buildEndArrowHead();
    StartShortened = false;
    StartArrowPolygon.setUsed(0);
    if (getDrawnStartArrowHead() != ARROW_NONE)
        buildStartArrowHead();
    layoutSelf(renderer, parent);
    WebDocumentNode::layout(renderer, pass, parent);
}

void WebDocumentLineNode::computeRoute()
{
    CurvePoints.setUsed(0);
    SegmentPointCounts.setUsed(0);
    collectWaypoints();
    if (isRectangularStyle(getRoutingStyle()))
        routeRectangular();
    else
        routeDirect();
}

void WebDocumentLineNode::collectWaypoints()
{
    LayoutedWaypoints.setUsed(0);
    for (auto it = getChildren().begin(); it != getChildren().end(); ++it) {
        if (!(*it)->isType(ETI_LINE_POINT))
            continue;
        // Waypoints beyond the bound come only from trees built by hand; they are not routed.
        if (LayoutedWaypoints.size() >= kMaxWaypoints)
            break;
        WebLinePoint* point = static_cast<WebLinePoint*>(*it);
        LayoutedWaypoints.pushBack(SLayoutedWaypoint{inRange(point->getPos()), point});
    }
}

namespace {

// Where an end attached to node starts before it is cut at the outline:
// the centre, a relative point (no longer automatic) or, where allowed, a
// point on the outline. Unknown modes attach automatically.
void attachEnd(WebDocumentNode* node, s32 mode, f32 fraction, f32 fx, f32 fy, bool onBorderAllowed, PointI& point,
               bool& automatic)
{
    point = centreOf(node->getLayoutRect());
    if (mode == WebDocumentLineNode::ATTACH_RELATIVE) {
        point = relativePoint(node, fx, fy);
        automatic = false;
    } else if (mode == WebDocumentLineNode::ATTACH_ON_BORDER && onBorderAllowed) {
        point = rounded(node->attachPointOnOutline(fraction));
    }
}

} // namespace

void WebDocumentLineNode::routeDirect()
{
    PointI s = inRange(FromCoords), e = inRange(ToCoords);
    WebDocumentNode* from = getFromNode();
    WebDocumentNode* to = getToNode();
    bool automaticStart = true, automaticEnd = true;
    if (from)
        attachEnd(from, FromAttachMode, FromBorderFraction, FromRelativeX, FromRelativeY, true, s, automaticStart);
    if (to)
        attachEnd(to, ToAttachMode, ToBorderFraction, ToRelativeX, ToRelativeY, true, e, automaticEnd);

    // Each automatic end stops where its outline is crossed, seen from its neighbour.
    PointI hit;
    if (automaticStart && from) {
        const PointI neighbour = LayoutedWaypoints.empty() ? e : LayoutedWaypoints[0].pos;
        if (from->intersectOutline(neighbour, s, hit))
            s = hit;
    }
    if (automaticEnd && to) {
        const PointI neighbour = LayoutedWaypoints.empty() ? s : LayoutedWaypoints.getLast().pos;
        if (to->intersectOutline(neighbour, e, hit))
            e = hit;
    }
    LayoutStart = inRange(s);
    LayoutEnd = inRange(e);
}

namespace {

// The end of an orthogonal route at node, coming from near: level with near
// first, else straight above or below it, else the outline point nearest to it.
PointI orthogonalEnd(WebDocumentNode* node, const PointI& near, const PointI& target)
{
    PointI hit = near;
    if (node->intersectOutline(near, PointI(target.x, near.y), hit))
        return hit;
    if (node->intersectOutline(near, PointI(near.x, target.y), hit))
        return hit;
    PointF closest = toFloat(near);
    f32 distance = 0.f;
    node->getClosestOutlinePoint(near, &distance, &closest);
    return rounded(closest);
}

} // namespace

void WebDocumentLineNode::routeRectangular()
{
    PointI s = inRange(FromCoords), e = inRange(ToCoords);
    WebDocumentNode* from = getFromNode();
    WebDocumentNode* to = getToNode();
    bool automaticStart = true, automaticEnd = true;
    if (from)
        attachEnd(from, FromAttachMode, FromBorderFraction, FromRelativeX, FromRelativeY, false, s, automaticStart);
    if (to)
        attachEnd(to, ToAttachMode, ToBorderFraction, ToRelativeX, ToRelativeY, false, e, automaticEnd);
    s = inRange(s);
    e = inRange(e);

    if (LayoutedWaypoints.empty()) {
        const PointF middle = (toFloat(s) + toFloat(e)) * 0.5;
        LayoutedWaypoints.pushBack(SLayoutedWaypoint{
            PointI(core::saturatingToS32(middle.x), core::saturatingToS32(middle.y)), nullptr});
    }

    // Waypoints inside an automatic end's node are skipped for this route.
    PointI beforeEnd = s;
    if (automaticEnd && to) {
        const core::rect<s32> area = to->getLayoutRect();
        while (!LayoutedWaypoints.empty() && area.isPointInside(LayoutedWaypoints.getLast().pos))
            LayoutedWaypoints.erase(LayoutedWaypoints.size() - 1);
    }
    if (!LayoutedWaypoints.empty())
        beforeEnd = LayoutedWaypoints.getLast().pos;
    PointI afterStart = e;
    if (automaticStart && from) {
        const core::rect<s32> area = from->getLayoutRect();
        while (!LayoutedWaypoints.empty() && area.isPointInside(LayoutedWaypoints[0].pos))
            LayoutedWaypoints.erase(0);
    }
    if (!LayoutedWaypoints.empty())
        afterStart = LayoutedWaypoints[0].pos;

    LayoutStart = s;
    LayoutEnd = e;
    if (automaticEnd && to && beforeEnd != e)
        LayoutEnd = inRange(orthogonalEnd(to, beforeEnd, e));
    if (automaticStart && from && afterStart != s)
        LayoutStart = inRange(orthogonalEnd(from, afterStart, s));

    // Every leg leaves its point horizontally and reaches the next vertically: a corner
    // goes before each waypoint and before the end. The list grows in place from the
    // back, where waypoint i moves to 2i + 1 and its corner to 2i, so every waypoint is
    // read before anything is written over it.
    core::dynarray<SLayoutedWaypoint>& w = LayoutedWaypoints;
    const u32 inner = w.size();
    w.setUsed(2 * inner + 1);
    for (u32 i = inner + 1; i-- > 0;) {
        const PointI next = i < inner ? w[i].pos : LayoutEnd;
        const PointI previous = i > 0 ? w[i - 1].pos : LayoutStart;
        if (i < inner)
            w[2 * i + 1] = w[i];
        w[2 * i] = SLayoutedWaypoint{PointI(next.x, previous.y), nullptr};
    }
    collapseRepeatedCorners();
}

// Where two consecutive corners coincide, the path runs straight through the
// repeated point; the two are moved to where its neighbouring legs meet.
void WebDocumentLineNode::collapseRepeatedCorners()
{
    core::dynarray<SLayoutedWaypoint>& w = LayoutedWaypoints;
    const s32 n = static_cast<s32>(w.size());
    for (s32 i = 1; i < n; ++i) {
        const PointI prev = w[i - 1].pos;
        if (w[i].pos != prev)
            continue;
        const PointF p = toFloat(prev);
        PointF aEnd;
        if (i > 2)
            aEnd = toFloat(w[i - 2].pos);
        else if (i + 1 < n)
            aEnd = toFloat(w[i + 1].pos);
        else
            continue;
        const core::line2d<f32> a(p, aEnd);
        if (!(a.getLength() > 0.f))
            continue;
        if (i > 2 && i + 1 < n &&
            !sameDirection(unitOf(toFloat(w[i - 2].pos) - p), -unitOf(toFloat(w[i + 1].pos) - p)))
            continue;
        core::line2d<f32> b;
        if (i > 3)
            b = core::line2d<f32>(toFloat(w[i - 2].pos), toFloat(w[i - 3].pos));
        else if (i + 2 < n)
            b = core::line2d<f32>(toFloat(w[i + 1].pos), toFloat(w[i + 2].pos));
        else
            continue;
        if (!(b.getLength() > 0.f) || sameDirection(unitOf(a.getVector()), unitOf(b.getVector())))
            continue;
        PointF crossing;
        if (!a.intersectWith(b, crossing))
            continue;
        w[i].pos = rounded(crossing);
        w[i - 1].pos = w[i].pos;
    }
}

namespace {

// [laid-out start, laid-out waypoints, laid-out end] as floats, into points.
void pathPoints(const PointI& start, const core::dynarray<WebDocumentLineNode::SLayoutedWaypoint>& waypoints,
                const PointI& end, core::dynarray<PointF>& points)
{
    points.reallocate(waypoints.size() + 2);
    points.pushBack(toFloat(start));
    for (u32 i = 0; i < waypoints.size(); ++i)
        points.pushBack(toFloat(waypoints[i].pos));
    points.pushBack(toFloat(end));
}

} // namespace

PointF WebDocumentLineNode::evaluateSpline(const PointF* points, u32 count, f32 t, f32 tension)
{
    if (!points || count <= 1)
        return PointF(0.f, 0.f);
    t = core::clamp(t, 0.f, 1.f);
    const f32 u = (count - 1) * t;
    const f32 whole = std::floor(u);
    const f32 f = u - whole;
    const s32 n = static_cast<s32>(count);
    const s32 i = static_cast<s32>(whole) % n;
    auto at = [points, n](s32 k) { return points[k < 0 ? 0 : (k >= n ? n - 1 : k)]; };
    const PointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    const PointF m1 = (p2 - p0) * tension;
    const PointF m2 = (p3 - p1) * tension;
    const f32 f2 = f * f, f3 = f2 * f;
    return p1 * (2 * f3 - 3 * f2 + 1) + p2 * (-2 * f3 + 3 * f2) + m1 * (f3 - 2 * f2 + f) + m2 * (f3 - f2);
}

void WebDocumentLineNode::buildSplineCurve()
{
    core::dynarray<PointF> p;
    pathPoints(LayoutStart, LayoutedWaypoints, LayoutEnd, p);
    const u32 m = p.size();
    CurvePoints.setUsed(0);
    for (u32 k = 1; k < m; ++k) {
        const s32 count = core::clamp(core::saturatingToS32(p[k - 1].getDistanceFrom(p[k]) / 5.f), 10, 64);
        const f32 t0 = static_cast<f32>(k - 1) / (m - 1);
        const f32 t1 = static_cast<f32>(k) / (m - 1);
        const f32 dt = (t1 - t0) / count;
        SegmentPointCounts.pushBack(count);
        for (s32 j = 0; j < count; ++j)
            CurvePoints.pushBack(evaluateSpline(p.const_pointer(), m, t0 + j * dt, kSplineTension));
    }
}

void WebDocumentLineNode::buildRoundedCorners(f32 radius)
{
    core::dynarray<PointF> p;
    pathPoints(LayoutStart, LayoutedWaypoints, LayoutEnd, p);
    CurvePoints.setUsed(0);
    PointF anchor = toFloat(LayoutStart);
    u32 pending = 0;
    // Points appended for a repeated corner take the place the next corner settles on.
    auto settlePending = [this, &pending](const PointF& value) {
        for (u32 k = 0; k < pending && k < CurvePoints.size(); ++k)
            CurvePoints[CurvePoints.size() - 1 - k] = value;
        pending = 0;
    };
    for (u32 i = 1; i + 1 < p.size(); ++i) {
        PointF a = p[i - 1];
        const PointF b = p[i], c = p[i + 1];
        if (c.equals(b, 1e-6f)) {
            CurvePoints.pushBack(b);
            SegmentPointCounts.pushBack(1);
            ++pending;
            continue;
        }
        if (a.equals(b, 1e-6f))
            a = anchor;
        anchor = b;
        f32 r = core::clamp(radius, 0.f, b.getDistanceFrom(a) / 2.f);
        r = core::clamp(r, 0.f, c.getDistanceFrom(b) / 2.f);
        if (r < radius / 4.f) {
            CurvePoints.pushBack(b);
            SegmentPointCounts.pushBack(1);
            settlePending(b);
            continue;
        }
        const PointF q1 = b - unitOf(b - a) * r;
        const PointF q2 = b + unitOf(c - b) * r;
        settlePending(q1);
        CurvePoints.pushBack(q1);
        for (s32 k = 1; k <= 8; ++k) {
            const f32 t = k / 10.f, rest = 1.f - t;
            CurvePoints.pushBack(q1 * (rest * rest) + b * (2.f * rest * t) + q2 * (t * t));
        }
        CurvePoints.pushBack(q2);
        SegmentPointCounts.pushBack(10);
    }
    SegmentPointCounts.pushBack(1);
    CurvePoints.pushBack(toFloat(LayoutEnd));
}

PointI WebDocumentLineNode::getPointBeforeEnd() const
{
    return LayoutedWaypoints.empty() ? LayoutStart : LayoutedWaypoints.getLast().pos;
}

PointI WebDocumentLineNode::getPointAfterStart() const
{
    return LayoutedWaypoints.empty() ? LayoutEnd : LayoutedWaypoints[0].pos;
}

namespace {

// Wings 30 degrees either side of the line behind the tip; filled kinds close
// the polygon (Modern through its notch) and answer the shortened line end.
bool buildArrowHead(s32 kind, s32 size, const PointI& tip, const PointI& from, core::dynarray<PointF>& polygon,
                    PointI& shortened)
{
    polygon.setUsed(0);
    if (kind < WebDocumentLineNode::ARROW_SIMPLE || kind > WebDocumentLineNode::ARROW_WHITE)
        return false;
    // Room for the longest head at once: appending point by point grows the list twice.
    constexpr u32 kMostPoints = 5;
    if (polygon.allocatedSize() < kMostPoints)
        polygon.reallocate(kMostPoints);
    const PointF t = toFloat(tip);
    const PointF d = unitOf(t - toFloat(from));
    const PointF base = t - d * static_cast<f32>(size);
    polygon.pushBack(rotatePointAround(base, t, kArrowWingDegrees));
    polygon.pushBack(t);
    polygon.pushBack(rotatePointAround(base, t, -kArrowWingDegrees));
    if (kind == WebDocumentLineNode::ARROW_MODERN)
        polygon.pushBack(t - d * (0.6f * size));
    if (kind == WebDocumentLineNode::ARROW_SIMPLE)
        return false;
    polygon.pushBack(polygon[0]);
    const PointF back = t - d * (0.5f * size);
    shortened = PointI(limited(std::floor(back.x + 0.5)), limited(std::floor(back.y + 0.5)));
    return true;
}

} // namespace

void WebDocumentLineNode::buildEndArrowHead()
{
    PointI tip = LayoutEnd;
    PointI from = getPointBeforeEnd();
    // The direction comes from the nearest earlier point that differs from the tip.
    for (s32 j = static_cast<s32>(LayoutedWaypoints.size()) - 1; tip == from && j > 0; --j) {
        from = LayoutedWaypoints[j - 1].pos;
        tip = LayoutedWaypoints[j].pos;
    }
    EndShortened = buildArrowHead(getDrawnArrowHead(), EndArrowHeadSize, tip, from, EndArrowPolygon, ShortenedEnd);
}

void WebDocumentLineNode::buildStartArrowHead()
{
    PointI tip = LayoutStart;
    PointI from = getPointAfterStart();
    const s32 last = static_cast<s32>(LayoutedWaypoints.size()) - 1;
    for (s32 j = 0; tip == from && j < last; ++j) {
        from = LayoutedWaypoints[j + 1].pos;
        tip = LayoutedWaypoints[j].pos;
    }
    StartShortened =
        buildArrowHead(getDrawnStartArrowHead(), StartArrowHeadSize, tip, from, StartArrowPolygon, ShortenedStart);
}

void WebDocumentLineNode::updateBoundingBox()
{
    core::rect<s32> box(LayoutStart, LayoutEnd);
    box.normalizeCorners();
    auto include = [&box](const PointI& p) {
        box.addInternalPoint(p.x + kBoxMargin, p.y + kBoxMargin);
        box.addInternalPoint(p.x - kBoxMargin, p.y - kBoxMargin);
    };
    for (u32 i = 0; i < CurvePoints.size(); ++i)
        include(PointI(limited(std::trunc(CurvePoints[i].x)), limited(std::trunc(CurvePoints[i].y))));
    for (u32 i = 0; i < LayoutedWaypoints.size(); ++i)
        include(LayoutedWaypoints[i].pos);
    include(LayoutStart);
    include(LayoutEnd);
    Position = box.upperLeftCorner;
    Size = core::dimension2d<s32>(box.getWidth(), box.getHeight());
}

core::rect<s32> WebDocumentLineNode::getWaypointHandleRect(s32 index) const
{
    if (index < 0 || index >= static_cast<s32>(LayoutedWaypoints.size()))
        return core::rect<s32>(0, 0, 0, 0);
    const PointI& p = LayoutedWaypoints[index].pos;
    return core::rect<s32>(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
}
