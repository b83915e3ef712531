// Drawing a line from its last layout: the path with its dash pattern, the
// waypoint handles of a selected line, the arrow heads, then the children.
#include "nodes/WebDocumentLineNode.h"

#include <vector>

#include "render/WebRenderer.h"

using namespace kel;

using PointI = core::position2d<s32>;
using PointF = core::position2d<f32>;

namespace {

// The route of the line being drawn, kept between draws so that drawing allocates
// nothing once it has room (drawing happens on the one user-interface thread).
std::vector<PointF>& routeScratch()
{
    static std::vector<PointF> route;
    return route;
}

PointF toF(const PointI& p)
{
    return PointF(static_cast<f32>(p.x), static_cast<f32>(p.y));
}

} // namespace

void WebDocumentLineNode::draw(WebRenderer* renderer)
{
    if (!renderer || !intersectsRect(renderer))
        return;
    drawPath(renderer, DrawMode == DRAW_DOTTED, DrawMode == DRAW_DASHED);
    drawHandles(renderer);
    drawArrowHead(renderer, getDrawnArrowHead(), EndArrowPolygon);
    drawArrowHead(renderer, getDrawnStartArrowHead(), StartArrowPolygon);
    drawChildren(renderer);
}

void WebDocumentLineNode::drawPath(WebRenderer* renderer, bool dotted, bool dashed)
{
    const video::SColor color = BorderColor;
    const s32 width = BorderWidth;
    PointI a = StartShortened ? ShortenedStart : LayoutStart;
    PointI b = EndShortened ? ShortenedEnd : LayoutEnd;
    if (LayoutedWaypoints.empty()) {
        renderer->drawLine(a, b, color, width, dotted, dashed);
        return;
    }
    // The whole route is one stroke: its bends are joined rather than capped leg by
    // leg, its dashes run on round the bends, and a PDF page holds one path for it. The
    // renderer decides how it strokes a long one.
    std::vector<PointF>& route = routeScratch();
    route.clear();
    route.push_back(toF(a));
    const u32 curveCount = CurvePoints.size();
    if (curveCount > 2) {
        // The last curve point is the laid-out end; the route ends where the line is
        // drawn to, short of an arrow head.
        for (u32 i = 0; i + 1 < curveCount; ++i)
            route.push_back(CurvePoints[i]);
        route.push_back(toF(b));
    } else if (curveCount > 0) {
        for (u32 i = 0; i < curveCount; ++i)
            route.push_back(CurvePoints[i]);
    } else {
        for (u32 i = 0; i < LayoutedWaypoints.size(); ++i)
            route.push_back(toF(LayoutedWaypoints[i].pos));
        route.push_back(toF(b));
    }
    renderer->drawPolyline(route.data(), static_cast<s32>(route.size()), color, width, dotted, dashed);
}

// Rectangular styles show handles only at the user's own waypoints; the
// corners their routing adds cannot be dragged.
void WebDocumentLineNode::drawHandles(WebRenderer* renderer)
{
    if (LayoutedWaypoints.empty() || renderer->getSelectedElement() != this)
        return;
    const bool userPointsOnly = isRectangularStyle(getRoutingStyle());
    for (u32 i = 0; i < LayoutedWaypoints.size(); ++i) {
        if (userPointsOnly && !LayoutedWaypoints[i].point)
            continue;
        core::rect<s32> handle = getWaypointHandleRect(static_cast<s32>(i));
        renderer->drawRectangle(handle, BorderColor, 0, BorderColor, false, false, false, nullptr);
    }
}

void WebDocumentLineNode::drawArrowHead(WebRenderer* renderer, s32 kind, const core::dynarray<PointF>& polygon)
{
    if (polygon.empty())
        return;
    switch (kind) {
    case ARROW_SIMPLE:
        renderer->drawPolyline(polygon.const_pointer(), static_cast<s32>(polygon.size()), BorderColor, BorderWidth,
                               false, false);
        break;
    case ARROW_FILLED:
    case ARROW_MODERN:
        renderer->drawPolygon(polygon, true, BorderColor, 0, BorderColor, false, false, 0, 0, nullptr, false,
                              nullptr);
        break;
    case ARROW_WHITE:
        renderer->drawPolygon(polygon, true, video::SColor(255, 255, 255, 255), 1, BorderColor, false, false, 0, 0,
                              nullptr, false, nullptr);
        break;
    default:
        // None: no head.
        break;
    }
}
