// Drawing a line from its last layout: the path with its dash pattern, the
// waypoint handles of a selected line, the arrow heads, then the children.
#include "nodes/WebDocumentLineNode.h"

#include "render/WebRenderer.h"

using namespace kel;

using PointI = core::position2d<s32>;
using PointF = core::position2d<f32>;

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
    const u32 curveCount = CurvePoints.size();
    if (curveCount > 0) {
        PointF from(static_cast<f32>(a.x), static_cast<f32>(a.y));
        PointF first = CurvePoints[0];
        renderer->drawLineF(from, first, color, width, dotted, dashed);
        if (curveCount > 2) {
            renderer->drawPolyline(CurvePoints.const_pointer(), static_cast<s32>(curveCount - 1), color, width,
                                   dotted, dashed);
            PointF beforeLast = CurvePoints[curveCount - 2];
            PointF to(static_cast<f32>(b.x), static_cast<f32>(b.y));
            renderer->drawLineF(beforeLast, to, color, width, dotted, dashed);
        } else {
            for (u32 i = 1; i < curveCount; ++i) {
                PointF p = CurvePoints[i - 1], q = CurvePoints[i];
                renderer->drawLineF(p, q, color, width, false, false);
            }
        }
        return;
    }
    PointI previous = a;
    for (u32 i = 0; i < LayoutedWaypoints.size(); ++i) {
        const PointI& corner = LayoutedWaypoints[i].pos;
        renderer->drawLine(previous, corner, color, width, dotted, dashed);
        previous = corner;
    }
    renderer->drawLine(previous, b, color, width, dotted, dashed);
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
