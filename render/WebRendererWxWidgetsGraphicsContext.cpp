#include "render/WebRendererWxWidgetsGraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcprint.h>
#include <wx/region.h>
#include "core/kelMath.h"
#include "render/WebImageWxWidgets.h"
#ifdef __WXGTK3__
#include <cairo.h>
#endif

using kel::f32;
using kel::s32;
using kel::s64;
using kel::u32;
using kel::core::dimension2d;
using kel::core::dynarray;
using kel::core::position2d;
using kel::core::rect;
using kel::video::DevicePoint;
using kel::video::SColor;
using kel::video::ShapeFill;
using kel::video::ShapePen;

namespace {
// On GTK 3 the graphics context draws on the device context's own cairo context, and
// the device-context drawing switches that context's anti-aliasing off for its passes.
// Each shape here is drawn with the context's default anti-aliasing and the device
// context's setting is put back afterwards, so the two keep their own.
class SmoothEdges {
public:
    explicit SmoothEdges(wxGraphicsContext* context)
    {
#ifdef __WXGTK3__
        cairo = static_cast<cairo_t*>(context->GetNativeContext());
        if (cairo) {
            saved = cairo_get_antialias(cairo);
            cairo_set_antialias(cairo, CAIRO_ANTIALIAS_DEFAULT);
        }
#else
        (void)context;
#endif
    }
    ~SmoothEdges()
    {
#ifdef __WXGTK3__
        if (cairo)
            cairo_set_antialias(cairo, saved);
#endif
    }
    SmoothEdges(const SmoothEdges&) = delete;
    SmoothEdges& operator=(const SmoothEdges&) = delete;

private:
#ifdef __WXGTK3__
    cairo_t* cairo = nullptr;
    cairo_antialias_t saved = CAIRO_ANTIALIAS_DEFAULT;
#endif
};

// The canvas strokes a pen of odd width half a pixel over, onto the pixels it covers: a
// node's border fills the node's outer unit, its right edge the column left of the
// node's edge. A caller's context (a PDF page) has no pixels to snap to, and the toolkit
// moves nothing at a scale that is not a whole number: there the shape is moved half a
// unit, so that borders lie where the canvas puts them.
class HalfUnitShift {
public:
    HalfUnitShift(wxGraphicsContext* context, bool shift) : context(shift ? context : nullptr)
    {
        if (this->context)
            this->context->Translate(0.5, 0.5);
    }
    ~HalfUnitShift()
    {
        if (context)
            context->Translate(-0.5, -0.5);
    }
    HalfUnitShift(const HalfUnitShift&) = delete;
    HalfUnitShift& operator=(const HalfUnitShift&) = delete;

private:
    wxGraphicsContext* context;
};
} // namespace

WebRendererWxWidgetsGraphicsContext::WebRendererWxWidgetsGraphicsContext() = default;

WebRendererWxWidgetsGraphicsContext::~WebRendererWxWidgetsGraphicsContext()
{
    releaseGraphicsContext();
}

void WebRendererWxWidgetsGraphicsContext::releaseGraphicsContext()
{
    pen = wxNullGraphicsPen;
    penValid = false;
    solidBrush = wxNullGraphicsBrush;
    brushValid = false;
    delete graphicsContext;
    graphicsContext = nullptr;
}

bool WebRendererWxWidgetsGraphicsContext::usesDcFallback() const
{
    return !graphicsContext || isPdfPass();
}

bool WebRendererWxWidgetsGraphicsContext::supportsTransparency() const
{
    // A caller's device context blends only through a graphics context.
    return !isPdfPass() && (graphicsContext || !isExternalDCPass());
}

bool WebRendererWxWidgetsGraphicsContext::supportsGradientFill() const
{
    return !usesDcFallback();
}

bool WebRendererWxWidgetsGraphicsContext::beginDraw(wxDC* dc, const dimension2d<s32>& viewSize, f32 zoom,
                                                    f32 extraScale, s32 scrollX, s32 scrollY, Diagram* page,
                                                    WebHierarchicalElement* editedTextNode,
                                                    WebHierarchicalElement* selectedElement, s32 renderFlags)
{
    // Asked first, so that a refused pass leaves the one in progress drawing as it did.
    if (!WebRendererWxWidgets::beginDraw(dc, viewSize, zoom, extraScale, scrollX, scrollY, page, editedTextNode,
                                         selectedElement, renderFlags))
        return false;
    releaseGraphicsContext();
    glyphText.getShapedTexts().beginPass();
    direct.forgetClip();
    deviceClipSet = false;
    clipSaves = 0;
    if (!dc || !dc->IsOk())
        return true;
    // Other kinds of device context (the screen) draw through the device context alone.
    if (wxPrinterDC* printer = dynamic_cast<wxPrinterDC*>(dc))
        graphicsContext = wxGraphicsContext::Create(*printer);
    else if (wxMemoryDC* memory = dynamic_cast<wxMemoryDC*>(dc))
        graphicsContext = wxGraphicsContext::Create(*memory);
    else if (wxWindowDC* window = dynamic_cast<wxWindowDC*>(dc))
        graphicsContext = wxGraphicsContext::Create(*window);
    return true;
}

bool WebRendererWxWidgetsGraphicsContext::beginDrawToDC(wxDC* dc, f32 zoom, s32 width, s32 height, bool pdf,
                                                        s32 renderFlags, s32 originX, s32 originY)
{
    if (!WebRendererWxWidgets::beginDrawToDC(dc, zoom, width, height, pdf, renderFlags, originX, originY))
        return false;
    // A caller's graphics device context (a PDF page) is none of the kinds beginDraw
    // knows, but draws through a graphics context of its own: one made on the same
    // native context draws what the canvas draws, in fractions of a unit, with pictures,
    // gradients and translucency, and stays vector on a vector surface.
    if (!graphicsContext && dc && dc->IsOk())
        if (wxGraphicsContext* own = dc->GetGraphicsContext())
            if (void* native = own->GetNativeContext()) {
                graphicsContext = own->GetRenderer()->CreateContextFromNativeContext(native);
                // The strokes are moved by this renderer (HalfUnitShift), at any scale.
                graphicsContext->DisableOffset();
            }
    return true;
}

void WebRendererWxWidgetsGraphicsContext::endDraw()
{
    // Text a caller began and did not end goes out before the pass does.
    glyphText.endText();
    // The caller's context goes back as it came.
    restoreCallersClip();
    releaseGraphicsContext();
    WebRendererWxWidgets::endDraw();
}

WebRendererWxWidgetsGraphicsContext::PenChoice WebRendererWxWidgetsGraphicsContext::choosePen(s32 width, bool dotted,
                                                                                             bool dashed,
                                                                                             bool border) const
{
    PenChoice pen;
    if (border && width < 1) {
        pen.none = true;
        pen.direct = true;
        return pen;
    }
    pen.width = kel::core::saturatingToS32(std::trunc(static_cast<double>(width) * getEffectiveScale()));
    // The toolkit takes a width of 0 for 1 when it decides on the half-pixel move.
    pen.halfPixel = (pen.width == 0 ? 1 : pen.width) % 2 != 0;
    // A width of 0 is the toolkit's hairline, one device pixel wide: drawn straight into
    // the pixels as such (at a fit zoom most borders of a page are hairlines).
    pen.direct = !dotted && !dashed;
    return pen;
}

bool WebRendererWxWidgetsGraphicsContext::shiftsHalfUnit(const PenChoice& pen) const
{
    return pen.halfPixel && !pen.none && isExternalDCPass();
}

bool WebRendererWxWidgetsGraphicsContext::attachDirect(const PenChoice& pen)
{
#ifdef __WXGTK3__
    return pen.direct && direct.attach(static_cast<cairo_t*>(graphicsContext->GetNativeContext()),
                                       pen.none ? 0.0 : static_cast<double>(pen.width));
#else
    (void)pen;
    return false;
#endif
}

bool WebRendererWxWidgetsGraphicsContext::paintOnCallersCairo(const DevicePoint* points, u32 count, bool closed,
                                                              const SColor* fill, SColor penColour,
                                                              const PenChoice& pen, bool dotted, bool dashed)
{
    if (count == 0)
        return false;
    return paintOnCallersCairo(
        [&](cairo_t* cairo, const SurfaceMap& map) {
            cairo_move_to(cairo, map.x(points[0].x), map.y(points[0].y));
            for (u32 i = 1; i < count; ++i)
                cairo_line_to(cairo, map.x(points[i].x), map.y(points[i].y));
            if (closed)
                cairo_close_path(cairo);
        },
        fill, penColour, pen, dotted, dashed);
}

bool WebRendererWxWidgetsGraphicsContext::paintOnCallersCairo(
    const std::function<void(cairo_t*, const SurfaceMap&)>& addPath, const SColor* fill, SColor penColour,
    const PenChoice& pen, bool dotted, bool dashed)
{
#ifdef __WXGTK3__
    cairo_t* cairo = callersCairo();
    if (!cairo || dotted || dashed)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cairo, &m);
    // The stroke's width is scaled as the page is, which the surface's units keep
    // only for a scale alike across and down.
    if (m.xy != 0 || m.yx != 0 || m.xx != m.yy || !(m.xx > 0))
        return false;
    // In the surface's units cairo writes the path as it is; under the page's scale
    // it wraps every stroke in a transform of its own.
    const double shift = shiftsHalfUnit(pen) ? 0.5 : 0.0;
    SurfaceMap map;
    map.scale = m.xx;
    map.x0 = m.x0 + shift * m.xx;
    map.y0 = m.y0 + shift * m.xx;
    const SmoothEdges smooth(graphicsContext);
    cairo_save(cairo);
    cairo_identity_matrix(cairo);
    cairo_new_path(cairo);
    addPath(cairo, map);
    const bool stroked = !pen.none;
    if (fill) {
        cairo_set_source_rgba(cairo, fill->getRed() / 255.0, fill->getGreen() / 255.0, fill->getBlue() / 255.0,
                              fill->getAlpha() / 255.0);
        cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
        if (stroked)
            cairo_fill_preserve(cairo);
        else
            cairo_fill(cairo);
    }
    if (stroked) {
        cairo_set_source_rgba(cairo, penColour.getRed() / 255.0, penColour.getGreen() / 255.0,
                              penColour.getBlue() / 255.0, penColour.getAlpha() / 255.0);
        // The toolkit's solid pen: round ends and joins.
        cairo_set_line_width(cairo, pen.width * m.xx);
        cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
        cairo_set_dash(cairo, nullptr, 0, 0);
        cairo_stroke(cairo);
    }
    cairo_new_path(cairo);
    cairo_restore(cairo);
    return true;
#else
    (void)addPath, (void)fill, (void)penColour, (void)pen, (void)dotted, (void)dashed;
    return false;
#endif
}

void WebRendererWxWidgetsGraphicsContext::drawRoundRectangle(const rect<s32>& r, f32 radiusX, f32 radiusY,
                                                             const dynarray<position2d<f32>>& outline, bool filled,
                                                             SColor fill, s32 borderWidth, SColor border, s32 offsetX,
                                                             s32 offsetY, const SColor* gradientColor, bool vertical)
{
    const bool solid = !gradientColor || gradientColor->color == fill.color;
    if (solid && !usesDcFallback() && callersCairo() && r.getWidth() > 0 && r.getHeight() > 0 && radiusX > 0 &&
        radiusY > 0) {
        rect<f32> box(static_cast<f32>(r.upperLeftCorner.x + offsetX), static_cast<f32>(r.upperLeftCorner.y + offsetY),
                      static_cast<f32>(r.lowerRightCorner.x + offsetX),
                      static_cast<f32>(r.lowerRightCorner.y + offsetY));
        transformRectF(box);
        // The page's units to the pass's device units, for the radii.
        const double unit = static_cast<double>(box.getWidth()) / r.getWidth();
        const double left = box.upperLeftCorner.x, top = box.upperLeftCorner.y;
        const double right = box.lowerRightCorner.x, bottom = box.lowerRightCorner.y;
        const double rx = radiusX * unit, ry = radiusY * unit;
        const double quarter = M_PI_2;
        // The arcs the outline steps along, as curves: a vector page shows them smooth
        // at any magnification, in a quarter of the figures.
        auto corner = [&](cairo_t* cairo, const SurfaceMap& map, double cx, double cy, double from) {
            cairo_save(cairo);
            cairo_translate(cairo, map.x(cx), map.y(cy));
            cairo_scale(cairo, rx * map.scale, ry * map.scale);
            cairo_arc(cairo, 0, 0, 1, from, from + quarter);
            cairo_restore(cairo);
        };
        const PenChoice choice = choosePen(borderWidth, false, false, true);
        const bool drawn = paintOnCallersCairo(
            [&](cairo_t* cairo, const SurfaceMap& map) {
                corner(cairo, map, right - rx, top + ry, -quarter);
                corner(cairo, map, right - rx, bottom - ry, 0);
                corner(cairo, map, left + rx, bottom - ry, quarter);
                corner(cairo, map, left + rx, top + ry, 2 * quarter);
                cairo_close_path(cairo);
            },
            filled ? &fill : nullptr, border, choice, false, false);
        if (drawn)
            return;
    }
    WebRendererWxWidgets::drawRoundRectangle(r, radiusX, radiusY, outline, filled, fill, borderWidth, border, offsetX,
                                             offsetY, gradientColor, vertical);
}

void WebRendererWxWidgetsGraphicsContext::gradientLine(bool vertical, wxDouble left, wxDouble top, wxDouble right,
                                                       wxDouble bottom, wxDouble& x1, wxDouble& y1, wxDouble& x2,
                                                       wxDouble& y2)
{
    if (vertical) {
        x1 = x2 = left + (right - left) / 2;
        y1 = top;
        y2 = bottom;
    } else {
        x1 = left;
        x2 = right;
        y1 = y2 = top + (bottom - top) / 2;
    }
}

ShapeFill WebRendererWxWidgetsGraphicsContext::directFill(SColor fill, const SColor* gradientColor, bool vertical,
                                                          wxDouble left, wxDouble top, wxDouble right,
                                                          wxDouble bottom)
{
    ShapeFill shapeFill{fill};
    if (gradientColor) {
        shapeFill.gradientFrom = gradientColor;
        gradientLine(vertical, left, top, right, bottom, shapeFill.x1, shapeFill.y1, shapeFill.x2, shapeFill.y2);
    }
    return shapeFill;
}

void WebRendererWxWidgetsGraphicsContext::applyPen(SColor color, const PenChoice& choice, bool dotted, bool dashed)
{
    if (choice.none) {
        graphicsContext->SetPen(wxNullGraphicsPen);
        return;
    }
    const s32 scaled = choice.width;
    const wxPenStyle style = dotted ? wxPENSTYLE_DOT : (dashed ? wxPENSTYLE_SHORT_DASH : wxPENSTYLE_SOLID);
    if (!penValid || penKey.color != color.color || penKey.width != scaled || penKey.style != style) {
        pen = graphicsContext->CreatePen(wxGraphicsPenInfo(toWxColour(color), scaled, style));
        penKey.color = color.color;
        penKey.width = scaled;
        penKey.style = style;
        penValid = true;
    }
    graphicsContext->SetPen(pen);
}

void WebRendererWxWidgetsGraphicsContext::applyBrush(bool filled, SColor fill, const SColor* gradientColor,
                                                     bool vertical, wxDouble left, wxDouble top, wxDouble right,
                                                     wxDouble bottom)
{
    if (!filled) {
        graphicsContext->SetBrush(wxNullGraphicsBrush);
        return;
    }
    if (!gradientColor) {
        if (!brushValid || brushColor != fill.color) {
            solidBrush = graphicsContext->CreateBrush(wxBrush(toWxColour(fill), wxBRUSHSTYLE_SOLID));
            brushColor = fill.color;
            brushValid = true;
        }
        graphicsContext->SetBrush(solidBrush);
        return;
    }
    wxDouble x1, y1, x2, y2;
    gradientLine(vertical, left, top, right, bottom, x1, y1, x2, y2);
    graphicsContext->SetBrush(
        graphicsContext->CreateLinearGradientBrush(x1, y1, x2, y2, toWxColour(*gradientColor), toWxColour(fill)));
}

void WebRendererWxWidgetsGraphicsContext::drawRectangle(const rect<s32>& r, SColor fill, s32 borderWidth, SColor border,
                                                        bool dotted, bool dashed, bool smooth, WebImage* target)
{
    WebRendererWxWidgets::drawRectangle(r, fill, borderWidth, border, dotted, dashed, smooth, target);
}

void WebRendererWxWidgetsGraphicsContext::drawLine(const position2d<s32>& from, const position2d<s32>& to, SColor color,
                                                   s32 width, bool dotted, bool dashed)
{
    position2d<f32> a(static_cast<f32>(from.x), static_cast<f32>(from.y));
    position2d<f32> b(static_cast<f32>(to.x), static_cast<f32>(to.y));
    drawLineF(a, b, color, width, dotted, dashed);
}

void WebRendererWxWidgetsGraphicsContext::drawLineF(const position2d<f32>& from, const position2d<f32>& to,
                                                    SColor color, s32 width, bool dotted, bool dashed)
{
    if (width <= 0)
        return;
    if (usesDcFallback()) {
        position2d<s32> a(kel::core::roundToInt(from.x), kel::core::roundToInt(from.y));
        position2d<s32> b(kel::core::roundToInt(to.x), kel::core::roundToInt(to.y));
        WebRendererWxWidgets::drawLine(a, b, color, width, dotted, dashed);
        return;
    }
    position2d<f32> a = from;
    position2d<f32> b = to;
    transformPointF(a);
    transformPointF(b);
    const PenChoice choice = choosePen(width, dotted, dashed, false);
    if (attachDirect(choice)) {
        const DevicePoint line[2] = {{a.x, a.y}, {b.x, b.y}};
        direct.drawPolyline(line, 2, ShapePen{color, static_cast<double>(choice.width)}, choice.halfPixel);
        return;
    }
    const DevicePoint ends[2] = {{a.x, a.y}, {b.x, b.y}};
    if (paintOnCallersCairo(ends, 2, false, nullptr, color, choice, dotted, dashed))
        return;
    applyPen(color, choice, dotted, dashed);
    graphicsContext->SetBrush(wxNullGraphicsBrush);
    const wxPoint2DDouble line[2] = {wxPoint2DDouble(a.x, a.y), wxPoint2DDouble(b.x, b.y)};
    const SmoothEdges smooth(graphicsContext);
    const HalfUnitShift shift(graphicsContext, shiftsHalfUnit(choice));
    graphicsContext->StrokeLines(2, line);
}

void WebRendererWxWidgetsGraphicsContext::drawPolyline(const position2d<f32>* points, s32 count, SColor color,
                                                       s32 width, bool dotted, bool dashed)
{
    if (width <= 0 || !points || count <= 1)
        return;
    if (usesDcFallback()) {
        WebRenderer::drawPolyline(points, count, color, width, dotted, dashed);
        return;
    }
    // A vector surface keeps the route one path. On pixels a long route (a curve
    // through hundreds of waypoints) goes in pieces that share their end points, and
    // pieces the view does not show are skipped: one outline of many crossing segments
    // costs far more to scan than its pieces do.
    if (isExternalDCPass() || count <= kStrokePiece) {
        drawPolylinePiece(points, count, color, width, dotted, dashed);
        return;
    }
    for (s32 start = 0; start + 1 < count; start += kStrokePiece - 1) {
        const s32 n = std::min(kStrokePiece, count - start);
        if (pieceMeetsView(points + start, n, width))
            drawPolylinePiece(points + start, n, color, width, dotted, dashed);
    }
}

bool WebRendererWxWidgetsGraphicsContext::pieceMeetsView(const position2d<f32>* points, s32 count, s32 width)
{
    f32 left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (s32 i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    // Widened by the pen on every side.
    const f32 margin = static_cast<f32>(width) + 2.f;
    return isRectVisible(rect<s32>(
        kel::core::saturatingToS32(std::floor(left - margin)), kel::core::saturatingToS32(std::floor(top - margin)),
        kel::core::saturatingToS32(std::ceil(right + margin)), kel::core::saturatingToS32(std::ceil(bottom + margin))));
}

void WebRendererWxWidgetsGraphicsContext::drawPolylinePiece(const position2d<f32>* points, s32 count, SColor color,
                                                            s32 width, bool dotted, bool dashed)
{
    const PenChoice choice = choosePen(width, dotted, dashed, false);
    if (attachDirect(choice)) {
        // The list keeps its storage between calls: a steady page allocates nothing here.
        shapePoints.resize(static_cast<std::size_t>(count));
        for (s32 i = 0; i < count; ++i) {
            position2d<f32> p = points[i];
            transformPointF(p);
            shapePoints[static_cast<std::size_t>(i)] = DevicePoint{p.x, p.y};
        }
        direct.drawPolyline(shapePoints.data(), static_cast<u32>(count),
                            ShapePen{color, static_cast<double>(choice.width)}, choice.halfPixel);
        return;
    }
    if (callersCairo() && !dotted && !dashed) {
        shapePoints.resize(static_cast<std::size_t>(count));
        for (s32 i = 0; i < count; ++i) {
            position2d<f32> p = points[i];
            transformPointF(p);
            shapePoints[static_cast<std::size_t>(i)] = DevicePoint{p.x, p.y};
        }
        if (paintOnCallersCairo(shapePoints.data(), static_cast<u32>(count), false, nullptr, color, choice, dotted,
                                dashed))
            return;
    }
    strokePoints.resize(static_cast<std::size_t>(count));
    for (s32 i = 0; i < count; ++i) {
        position2d<f32> p = points[i];
        transformPointF(p);
        strokePoints[static_cast<std::size_t>(i)] = wxPoint2DDouble(p.x, p.y);
    }
    applyPen(color, choice, dotted, dashed);
    graphicsContext->SetBrush(wxNullGraphicsBrush);
    // Stroked, not drawn: this toolkit's DrawLines closes the figure.
    const SmoothEdges smooth(graphicsContext);
    const HalfUnitShift shift(graphicsContext, shiftsHalfUnit(choice));
    graphicsContext->StrokeLines(static_cast<std::size_t>(count), strokePoints.data());
}

void WebRendererWxWidgetsGraphicsContext::drawQuadraticCurve(const position2d<f32>& start, const position2d<f32>& end,
                                                             const position2d<f32>& control, SColor color, s32 width,
                                                             bool dotted, bool dashed)
{
    if (width <= 0)
        return;
    if (usesDcFallback()) {
        WebRendererWxWidgets::drawQuadraticCurve(start, end, control, color, width, dotted, dashed);
        return;
    }
    position2d<f32> a = start;
    position2d<f32> b = end;
    position2d<f32> c = control;
    transformPointF(a);
    transformPointF(b);
    transformPointF(c);
    const PenChoice choice = choosePen(width, dotted, dashed, false);
    if (attachDirect(choice)) {
        direct.drawQuadratic(DevicePoint{a.x, a.y}, DevicePoint{c.x, c.y}, DevicePoint{b.x, b.y},
                             ShapePen{color, static_cast<double>(choice.width)}, choice.halfPixel);
        return;
    }
    wxGraphicsPath path = graphicsContext->CreatePath();
    path.MoveToPoint(a.x, a.y);
    path.AddQuadCurveToPoint(c.x, c.y, b.x, b.y);
    graphicsContext->SetBrush(wxNullGraphicsBrush);
    applyPen(color, choice, dotted, dashed);
    const SmoothEdges smooth(graphicsContext);
    const HalfUnitShift shift(graphicsContext, shiftsHalfUnit(choice));
    graphicsContext->StrokePath(path);
}

void WebRendererWxWidgetsGraphicsContext::drawPolygon(const dynarray<position2d<f32>>& points, bool filled, SColor fill,
                                                      s32 borderWidth, SColor border, bool dotted, bool dashed,
                                                      s32 offsetX, s32 offsetY, const SColor* gradientColor,
                                                      bool vertical, WebImage* target)
{
    if (points.size() == 0)
        return;
    if (usesDcFallback()) {
        WebRendererWxWidgets::drawPolygon(points, filled, fill, borderWidth, border, dotted, dashed, offsetX, offsetY,
                                          gradientColor, vertical, target);
        return;
    }
    shapePoints.resize(points.size());
    wxDouble left = 0, top = 0, right = 0, bottom = 0;
    for (u32 i = 0; i < points.size(); ++i) {
        position2d<f32> p(points[i].x + static_cast<f32>(offsetX), points[i].y + static_cast<f32>(offsetY));
        transformPointF(p);
        shapePoints[i] = DevicePoint{p.x, p.y};
        if (i == 0) {
            left = right = p.x;
            top = bottom = p.y;
        } else {
            left = std::min<wxDouble>(left, p.x);
            right = std::max<wxDouble>(right, p.x);
            top = std::min<wxDouble>(top, p.y);
            bottom = std::max<wxDouble>(bottom, p.y);
        }
    }
    const PenChoice choice = choosePen(borderWidth, dotted, dashed, true);
    if (attachDirect(choice)) {
        // A polygon is closed: its border runs back to the first point even when the
        // list does not repeat it (arrow heads pass three points).
        const ShapeFill shapeFill = directFill(fill, gradientColor, vertical, left, top, right, bottom);
        const ShapePen pen{border, static_cast<double>(choice.width)};
        direct.drawPolygon(shapePoints.data(), points.size(), filled ? &shapeFill : nullptr,
                           choice.none ? nullptr : &pen, choice.halfPixel);
        return;
    }
    // A gradient between one colour and itself is that colour.
    const bool solid = !gradientColor || gradientColor->color == fill.color;
    if (solid && paintOnCallersCairo(shapePoints.data(), points.size(), true, filled ? &fill : nullptr, border, choice,
                                     dotted, dashed))
        return;
    wxGraphicsPath path = graphicsContext->CreatePath();
    for (u32 i = 0; i < points.size(); ++i) {
        if (i == 0)
            path.MoveToPoint(shapePoints[i].x, shapePoints[i].y);
        path.AddLineToPoint(shapePoints[i].x, shapePoints[i].y);
    }
    path.CloseSubpath();
    applyPen(border, choice, dotted, dashed);
    applyBrush(filled, fill, gradientColor, vertical, left, top, right, bottom);
    const SmoothEdges smooth(graphicsContext);
    const HalfUnitShift shift(graphicsContext, shiftsHalfUnit(choice));
    graphicsContext->DrawPath(path, wxODDEVEN_RULE);
}

void WebRendererWxWidgetsGraphicsContext::drawEllipse(const rect<s32>& r, bool filled, SColor fill, s32 borderWidth,
                                                      SColor border, bool dotted, bool dashed,
                                                      const SColor* gradientColor, bool vertical)
{
    // 64 bits: a large rectangle must not wrap into a negative area and vanish.
    const s64 area = static_cast<s64>(r.getWidth()) * static_cast<s64>(r.getHeight());
    if (area <= 0)
        return;
    if (usesDcFallback()) {
        WebRendererWxWidgets::drawEllipse(r, filled, fill, borderWidth, border, dotted, dashed, gradientColor,
                                          vertical);
        return;
    }
    rect<f32> box(static_cast<f32>(r.upperLeftCorner.x), static_cast<f32>(r.upperLeftCorner.y),
                  static_cast<f32>(r.lowerRightCorner.x), static_cast<f32>(r.lowerRightCorner.y));
    transformRectF(box);
    // Corners given the other way round (a -10 x -10 rectangle) span the same ellipse;
    // the toolkit draws nothing for a negative width or height.
    const wxDouble left = std::min(box.upperLeftCorner.x, box.lowerRightCorner.x);
    const wxDouble right = std::max(box.upperLeftCorner.x, box.lowerRightCorner.x);
    const wxDouble top = std::min(box.upperLeftCorner.y, box.lowerRightCorner.y);
    const wxDouble bottom = std::max(box.upperLeftCorner.y, box.lowerRightCorner.y);
    const PenChoice choice = choosePen(borderWidth, dotted, dashed, true);
    if (attachDirect(choice)) {
        const ShapeFill shapeFill = directFill(fill, gradientColor, vertical, left, top, right, bottom);
        const ShapePen pen{border, static_cast<double>(choice.width)};
        direct.drawEllipse(left, top, right, bottom, filled ? &shapeFill : nullptr, choice.none ? nullptr : &pen,
                           choice.halfPixel);
        return;
    }
    wxGraphicsPath path = graphicsContext->CreatePath();
    path.AddEllipse(left, top, right - left, bottom - top);
    applyPen(border, choice, dotted, dashed);
    applyBrush(filled, fill, gradientColor, vertical, left, top, right, bottom);
    const SmoothEdges smooth(graphicsContext);
    const HalfUnitShift shift(graphicsContext, shiftsHalfUnit(choice));
    graphicsContext->DrawPath(path, wxODDEVEN_RULE);
}

void WebRendererWxWidgetsGraphicsContext::drawImageScaled(const rect<s32>& r, WebImage* image, WebImage* target,
                                                          bool smooth)
{
    // Not subject to the fallback: whenever there is a graphics context it draws the image.
    if (!image || r.getHeight() <= 0 || r.getWidth() <= 0 || !graphicsContext)
        return;
    image->setLastUsedFrame(frameCounter);
    if (image->isPending()) {
        drawPendingImage(r);
        return;
    }
    if (image->isVector()) {
        WebRendererWxWidgets::drawImageScaled(r, image, target, smooth);
        return;
    }
    rect<s32> device = r;
    transformRect(device);
    if (!isRectInView(device))
        return;
    WebImageWxWidgets* raster = dynamic_cast<WebImageWxWidgets*>(image);
    if (!raster)
        return;
    // Made once per image and scaled by the context at every zoom; without the memory for
    // it the picture is not drawn.
    wxGraphicsBitmap* bitmap = raster->getGraphicsBitmap();
    const wxImage& pixels = raster->getWxImage();
    if (!bitmap && pixels.IsOk()
        && WebImageWxWidgets::memoryAvailable(static_cast<kel::u64>(pixels.GetWidth()) * pixels.GetHeight() * 4u)) {
        bitmap = new wxGraphicsBitmap(graphicsContext->CreateBitmapFromImage(pixels));
        raster->setGraphicsBitmap(bitmap);
    }
    if (bitmap && !bitmap->IsNull()) {
        const SmoothEdges smooth(graphicsContext);
        graphicsContext->DrawBitmap(*bitmap, device.upperLeftCorner.x, device.upperLeftCorner.y, device.getWidth(),
                                    device.getHeight());
    }
}

void WebRendererWxWidgetsGraphicsContext::drawImage(const position2d<s32>& at, WebImage* image)
{
    if (!image || image->isVector() || !isExternalDCPass() || usesDcFallback()) {
        WebRendererWxWidgets::drawImage(at, image);
        return;
    }
    drawImageScaled(rect<s32>(at, dimension2d<s32>(image->getWidth(), image->getHeight())), image, nullptr, false);
}

cairo_t* WebRendererWxWidgetsGraphicsContext::callersCairo() const
{
#ifdef __WXGTK3__
    if (graphicsContext && isExternalDCPass())
        return static_cast<cairo_t*>(graphicsContext->GetNativeContext());
#endif
    return nullptr;
}

void WebRendererWxWidgetsGraphicsContext::restoreCallersClip()
{
#ifdef __WXGTK3__
    if (cairo_t* cairo = callersCairo())
        for (; clipSaves > 0; --clipSaves)
            cairo_restore(cairo);
#endif
    clipSaves = 0;
}

cairo_t* WebRendererWxWidgetsGraphicsContext::sharedCairo() const
{
#ifdef __WXGTK3__
    if (graphicsContext && !isExternalDCPass())
        return static_cast<cairo_t*>(graphicsContext->GetNativeContext());
#endif
    return nullptr;
}

void WebRendererWxWidgetsGraphicsContext::setClipRect(const rect<s32>& r)
{
    direct.forgetClip();
    rect<s32> device = r;
    transformRect(device);
    const int x = device.upperLeftCorner.x;
    const int y = device.upperLeftCorner.y;
    // An inverted rectangle clips everything away rather than upsetting the toolkit.
    const int width = std::max(0, device.getWidth());
    const int height = std::max(0, device.getHeight());
#ifdef __WXGTK3__
    // A caller's context (a PDF page) has a clip of its own, the printable area, which a
    // reset must keep: a node's clip goes into a saved state that the reset restores.
    // The clip is made smooth: with the device context's anti-aliasing off, cairo
    // rounds a clip to whole units of the surface, and on a page fitted to the paper a
    // box a point or less tall may round to nothing, losing its label altogether.
    if (cairo_t* cairo = callersCairo()) {
        cairo_save(cairo);
        ++clipSaves;
        cairo_new_path(cairo);
        cairo_rectangle(cairo, x, y, width, height);
        const SmoothEdges smooth(graphicsContext);
        cairo_clip(cairo);
        return;
    }
    // Every text node clips: on the cairo context both draw through, one rectangle clips
    // the device context's drawing as well, without the toolkit's bookkeeping around it
    // (a clip region for each context, new pens and brushes on each reset).
    if (cairo_t* cairo = sharedCairo()) {
        cairo_new_path(cairo);
        cairo_rectangle(cairo, x, y, width, height);
        cairo_clip(cairo);
        return;
    }
#endif
    if (wxDC* dc = passDC()) {
        dc->SetClippingRegion(x, y, width, height);
        deviceClipSet = true;
    }
    if (graphicsContext)
        graphicsContext->Clip(x, y, width, height);
}

void WebRendererWxWidgetsGraphicsContext::resetClip()
{
    direct.forgetClip();
    restoreCallersClip();
#ifdef __WXGTK3__
    if (cairo_t* cairo = sharedCairo())
        if (!deviceClipSet) {
            cairo_reset_clip(cairo);
            direct.clipWasReset();
            return;
        }
#endif
    // The graphics context first: on GTK 3 its reset also clears the shared clip, and the
    // device context then restores its own idea of the whole view.
    if (graphicsContext)
        graphicsContext->ResetClip();
    if (wxDC* dc = passDC())
        dc->DestroyClippingRegion();
    deviceClipSet = false;
}

bool WebRendererWxWidgetsGraphicsContext::makeClipPolygon(const dynarray<position2d<f32>>& points, wxRegion& region)
{
    if (points.size() == 0 || !graphicsContext)
        return false;
    // The renderer's scratch list, rounded; the region is cut to the view so that a
    // polygon much larger than the view stays cheap to build.
    fillScratchPoints(points, 0, 0, true);
    region = scratchRegion();
    return true;
}

void WebRendererWxWidgetsGraphicsContext::setClipPolygon(const dynarray<position2d<f32>>& points)
{
    direct.forgetClip();
    // A caller's context (a PDF page) clips through its own device context.
    if (!graphicsContext) {
        WebRendererWxWidgets::setClipPolygon(points);
        return;
    }
    wxRegion region;
    if (!makeClipPolygon(points, region))
        return;
    if (wxDC* dc = passDC()) {
        dc->SetDeviceClippingRegion(region);
        deviceClipSet = true;
    }
    graphicsContext->Clip(region);
}

void WebRendererWxWidgetsGraphicsContext::setClipOutsidePolygon(const dynarray<position2d<f32>>& points)
{
    direct.forgetClip();
    if (!graphicsContext) {
        WebRendererWxWidgets::setClipOutsidePolygon(points);
        return;
    }
    wxRegion polygon;
    if (!makeClipPolygon(points, polygon))
        return;
    const dimension2d<s32> view = getViewSize();
    wxRegion outside(0, 0, view.width, view.height);
    outside.Subtract(polygon);
    if (wxDC* dc = passDC()) {
        dc->SetDeviceClippingRegion(outside);
        deviceClipSet = true;
    }
    graphicsContext->Clip(outside);
}
