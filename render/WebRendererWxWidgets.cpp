// Passes, transforms and geometry of the device-context renderer.
#include "render/WebRendererWxWidgets.h"

#include <algorithm>
#include <cmath>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/region.h>
#include <wx/renderer.h>
#include "core/kelMath.h"
#include "render/curveFlattening.h"
#include "render/WebImageWxWidgets.h"
#include "render/WebImageWxWidgetsSVG.h"

using kel::f32;
using kel::s32;
using kel::u32;
using kel::u64;
using kel::core::dimension2d;
using kel::core::dynarray;
using kel::core::position2d;
using kel::core::rect;
using kel::video::SColor;

namespace {

// Borrowed, not owned: it is set through setMainWindow, and while it is null getMainWindow falls
// back on helperWindow.
wxWindow* registeredMainWindow = nullptr;
// Stands in for the main window where there is none (tests, tools): GTK draws native
// controls only for a real window.
wxFrame* helperWindow = nullptr;

wxRect toWxRect(const rect<s32>& r)
{
    return wxRect(r.upperLeftCorner.x, r.upperLeftCorner.y, r.getWidth(), r.getHeight());
}

// How far outside the view a clipping polygon is kept.
constexpr int kRegionMargin = 16;

// The part of a polygon inside the window (Sutherland-Hodgman, one window edge at a time).
// The toolkit builds polygon regions row by row over their whole extent: a polygon far
// larger than the view takes seconds, and past 32767 pixels it silently becomes empty.
// Cut-away parts collapse onto the window's edges, so the odd-even inside is unchanged
// within the window.
void clipToWindow(const std::vector<wxPoint>& points, int left, int top, int right, int bottom,
                  std::vector<wxPoint>& out)
{
    // A polygon wholly inside the window is copied as it is, which spares the usual case the
    // conversion to doubles and back. An empty list also takes this way and gives an empty result.
    bool inside = true;
    for (const wxPoint& p : points)
        if (p.x < left || p.x > right || p.y < top || p.y > bottom) {
            inside = false;
            break;
        }
    if (inside) {
        out = points;
        return;
    }
    // Cut points are fractional. They stay doubles through all four passes and are rounded once at
    // the end, so that rounding from one edge does not bend the line before the next edge cuts it.
    struct P {
        double x, y;
    };
    std::vector<P> current, next;
    current.reserve(points.size() + 4);
    for (const wxPoint& p : points)
        current.push_back(P{static_cast<double>(p.x), static_cast<double>(p.y)});
    // Each pass cuts the result of the one before, in the order left, right, top, bottom, and the
    // loop stops early once nothing is left.
    for (int edge = 0; edge < 4 && !current.empty(); ++edge) {
        auto in = [&](const P& p) {
            switch (edge) {
            case 0: return p.x >= left;
            case 1: return p.x <= right;
            case 2: return p.y >= top;
            default: return p.y <= bottom;
            }
        };
        // Called only for a segment with one end inside and the other outside the current edge, so
        // the divisor cannot be zero. With left = -16, a = (-36, 0) and b = (4, 20), t is 20 / 40
        // = 0.5 and the cut point is (-16, 10).
        auto cross = [&](const P& a, const P& b) {
            double t = 0.0;
            switch (edge) {
            case 0: t = (left - a.x) / (b.x - a.x); break;
            case 1: t = (right - a.x) / (b.x - a.x); break;
            case 2: t = (top - a.y) / (b.y - a.y); break;
            default: t = (bottom - a.y) / (b.y - a.y); break;
            }
            return P{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        };
        next.clear();
        for (size_t i = 0; i < current.size(); ++i) {
            const P& cur = current[i];
            // For i = 0 this wraps round to the last point, so the closing side of the polygon is
            // cut like the others.
            const P& prev = current[(i + current.size() - 1) % current.size()];
            const bool curIn = in(cur), prevIn = in(prev);
            // Entering the window adds the cut point and then the vertex; staying inside adds the
            // vertex alone; leaving adds the cut point alone; staying outside adds nothing. The
            // cut point has to come before the vertex to keep the outline in order.
            if (curIn) {
                if (!prevIn)
                    next.push_back(cross(prev, cur));
                next.push_back(cur);
            } else if (prevIn) {
                next.push_back(cross(prev, cur));
            }
        }
        current.swap(next);
    }
    // May leave fewer than three points, or none, when the polygon misses the window;
    // scratchRegion checks for that.
    out.clear();
    for (const P& p : current)
        out.push_back(wxPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))));
}

// Adds the pixels whose centres lie inside the polygon (odd-even rule) as rectangles,
// row by row within the view; rows that repeat the row above extend its rectangles.
// False when no pixel of the view is inside.
bool addPolygonSpans(wxGraphicsPath& path, const std::vector<wxPoint>& points, int viewWidth, int viewHeight)
{
    if (points.size() < 3)
        return false;
    int minY = points[0].y, maxY = points[0].y;
    for (const wxPoint& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Vertices are whole numbers, so the lowest row whose centre can be inside is maxY - 1 and
    // endRow is exclusive. Clamping both ends to the view bounds the work, whatever the height of
    // the polygon.
    const int firstRow = std::max(minY, 0), endRow = std::min(maxY, viewHeight);
    std::vector<double> crossings;
    std::vector<int> spans, runSpans;
    int runStart = firstRow;
    bool any = false;
    // Writes the finished run, rows runStart up to but not including endY, as one rectangle per
    // span. Before the first covered row runSpans is empty, so flushing then adds nothing.
    auto flush = [&](int endY) {
        for (size_t k = 0; k + 1 < runSpans.size(); k += 2) {
            path.AddRectangle(runSpans[k], runStart, runSpans[k + 1] - runSpans[k], endY - runStart);
            any = true;
        }
    };
    const size_t count = points.size();
    for (int y = firstRow; y < endRow; ++y) {
        // A row is sampled halfway between whole numbers, so the scan line never meets a vertex
        // exactly, and every closed outline crosses it an even number of times.
        const double centre = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < count; ++i) {
            const wxPoint& a = points[i];
            const wxPoint& b = points[(i + 1) % count];
            // True only when the ends lie on opposite sides of the centre line. Horizontal sides
            // therefore drop out, and the division below never has a zero divisor. The side (0, 0)
            // to (10, 4) crosses row 1, centre 1.5, at x = 1.5 * 10 / 4 = 3.75.
            if ((a.y <= centre) != (b.y <= centre))
                crossings.push_back(a.x + (centre - a.y) * (static_cast<double>(b.x) - a.x) /
                                              (static_cast<double>(b.y) - a.y));
        }
        // Once sorted, the crossings pair up as enter and leave, which is the odd-even rule: the
        // stretch between one pair and the next is a hole or a gap.
        std::sort(crossings.begin(), crossings.end());
        spans.clear();
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Pixel x belongs to the span when its centre x + 0.5 is at or past the left crossing
            // and before the right one. Crossings 3.75 and 8.2 give left = ceil(3.25) = 4 and
            // right = ceil(7.7) = 8, so pixels 4 to 7 are covered.
            const double left = std::max(std::ceil(crossings[k] - 0.5), 0.0);
            const double right = std::min(std::ceil(crossings[k + 1] - 0.5), static_cast<double>(viewWidth));
            // Drops spans too thin to hold a pixel centre, and those that the clamping to the view
            // has emptied or turned round.
            if (right > left) {
                spans.push_back(static_cast<int>(left));
                spans.push_back(static_cast<int>(right));
            }
        }
        // Only a change of spans ends a run, so an upright rectangle of 500 rows becomes one path
        // rectangle, not 500. After the swap spans holds the old run, which the next row clears
        // before use.
        if (spans != runSpans) {
            flush(y);
            runSpans.swap(spans);
            runStart = y;
        }
    }
    // The last run has no differing row after it to close it, so it is written here.
    flush(endRow);
    return any;
}

} // namespace

// No page and no flags yet: they come with each pass.
WebRendererWxWidgets::WebRendererWxWidgets() : WebRenderer(nullptr, 0)
{
    loadPlaceholderImages();
}

WebRendererWxWidgets::~WebRendererWxWidgets()
{
    // The worker goes first: nothing it finishes can arrive for images being let go.
    decodeQueue.reset();
    pendingDecodes.clear();
    // Runs while the members still exist, so a bitmap pass left open takes its bitmap out of the
    // device context before either is destroyed.
    if (busy)
        endDraw();
    releasePlaceholderImages();
    // The bitmap must be out of the context before the members go, since a bitmap may not be
    // destroyed while it is selected into a device context.
    if (privateDC)
        privateDC->SelectObject(wxNullBitmap);
}

// ---- Passes ----

bool WebRendererWxWidgets::beginDraw(wxDC* passDC, const dimension2d<s32>& size, f32 passZoom, f32 passExtraScale,
                                     s32 passScrollX, s32 passScrollY, Diagram* page,
                                     WebHierarchicalElement* editedNode, WebHierarchicalElement* selected,
                                     s32 flags)
{
    // The other begin operations set busy only after this call; set any earlier, it would make
    // their own beginDraw refuse.
    if (busy)
        return false;
    dc = passDC;
    // A cull area holds for one pass, so setCullArea has to be called after the pass has begun.
    culling = false;
    scrollX = passScrollX;
    scrollY = passScrollY;
    viewSize = size;
    // This renderer draws aliased, as device contexts do; smooth geometry is the
    // graphics-context renderer's. On GTK the context is cairo underneath, whose
    // anti-aliased fills cost about three times as much.
    if (passDC)
        if (wxGraphicsContext* gc = passDC->GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
    return WebRenderer::beginDraw(passDC, size, passZoom, passExtraScale, passScrollX, passScrollY, page, editedNode,
                                  selected, flags);
}

bool WebRendererWxWidgets::beginDrawToBitmap(s32 width, s32 height, s32 flags, s32 passScrollX, s32 passScrollY)
{
    // A second pass would leak the first one's bitmap and device context.
    if (busy)
        return false;
    // Exports, prints and copies are never missing a picture still decoding.
    finishPendingDecodes();
    // The area is multiplied in 64 bits because two accepted sides could overflow a 32-bit
    // product: 50000 x 50000 is already 2500000000, past the s32 maximum of 2147483647.
    if (width <= 0 || height <= 0 || width > kMaxRenderBitmapSide || height > kMaxRenderBitmapSide ||
        static_cast<u64>(width) * static_cast<u64>(height) > kMaxRenderBitmapPixels)
        return false;
    // Bitmap and context stay in local owners until both have proved usable, so a failure returns
    // with the members of the renderer untouched and no pass begun.
    auto bitmap = std::make_unique<wxBitmap>(width, height, 24);
    if (!bitmap->IsOk())
        return false;
    auto memory = std::make_unique<wxMemoryDC>(*bitmap);
    if (!memory->IsOk())
        return false;
    // From here on the pass cannot fail. renderBitmap has to outlive the context that draws into
    // it; endDraw lets the two go in the right order.
    renderBitmap = std::move(bitmap);
    memoryDC = memory.get();
    bitmapMode = true;
    beginDraw(memoryDC, dimension2d<s32>(width, height), 1.f, 1.f, passScrollX, passScrollY, nullptr, nullptr, nullptr,
              flags);
    busy = true;
    // Moving the owner does not move the object, so memoryDC and dc go on pointing at the same
    // context. ownedDC is the one that deletes it.
    ownedDC = std::move(memory);
    return true;
}

bool WebRendererWxWidgets::beginDrawToDC(wxDC* passDC, f32 passZoom, s32 width, s32 height, bool pdf, s32 flags,
                                         s32 originX, s32 originY)
{
    if (busy)
        return false;
    finishPendingDecodes();
    // The origin is passed as the scroll offset, which is how that page point lands on (0, 0).
    // With origin (100, 200) and zoom 2, page point (110, 205) maps to (10 * 2, 5 * 2) = (20, 10).
    beginDraw(passDC, dimension2d<s32>(width, height), passZoom, 1.f, originX, originY, nullptr, nullptr, nullptr, 0);
    busy = true;
    bitmapMode = false;
    // Marks the context as the caller's: it never enters ownedDC, so endDraw only forgets it. The
    // mark also makes gradient polygons fill their exact outline instead of pixel rows.
    externalDC = true;
    pdfMode = pdf;
    // Set after beginDraw, which was handed 0, so that the caller's flags are the ones left in
    // force for the pass.
    renderFlags = flags;
    return true;
}

void WebRendererWxWidgets::beginScreenDraw()
{
    // A running pass is kept and the call does nothing; there is no return value to tell the
    // caller so.
    if (busy)
        return;
    bitmapMode = false;
    auto screen = std::make_unique<wxScreenDC>();
    // The view is a nominal 640 x 480 at zoom 1, not the real size of the screen, and visibility
    // tests in this pass go by it.
    beginDraw(screen.get(), dimension2d<s32>(640, 480), 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
    busy = true;
    ownedDC = std::move(screen);
}

// Ends whichever kind of pass is running. With none running it only clears what is already clear,
// so calling it twice does no harm.
void WebRendererWxWidgets::endDraw()
{
    if (bitmapMode) {
        bitmapMode = false;
        // The bitmap is deselected first, because renderBitmap is destroyed just below while the
        // context lives on until ownedDC is reset. memoryDC only borrows that context and is
        // cleared before it dangles.
        if (memoryDC)
            memoryDC->SelectObject(wxNullBitmap);
        memoryDC = nullptr;
        renderBitmap.reset();
    }
    externalDC = false;
    pdfMode = false;
    ownedDC.reset();
    dc = nullptr;
    busy = false;
}

bool WebRendererWxWidgets::isDrawing() const
{
    return bitmapMode || busy || externalDC;
}

// ---- Transforms ----

bool WebRendererWxWidgets::isUnitScale() const
{
    // Compared with a tolerance, since the scale is a product of floats. At unit scale the integer
    // transforms skip the trip through f32, which holds whole numbers exactly only up to 16777216.
    return kel::core::equals(getEffectiveScale(), 1.f);
}

// Page units to device pixels, in place: first the scroll offset, which is in page units, then the
// scale. Each corner is rounded by itself, not the width, so that neighbours keep their common
// edge. At scale 1.1 and no scroll, 3 to 6 and 6 to 9 become 3 to 7 and 7 to 10: widths 4 and 3,
// but no gap.
void WebRendererWxWidgets::transformRect(rect<s32>& r)
{
    r.upperLeftCorner.x -= scrollX;
    r.lowerRightCorner.x -= scrollX;
    r.upperLeftCorner.y -= scrollY;
    r.lowerRightCorner.y -= scrollY;
    if (isUnitScale())
        return;
    const f32 s = getEffectiveScale();
    r.upperLeftCorner.x = kel::core::roundToInt(static_cast<f32>(r.upperLeftCorner.x) * s);
    r.upperLeftCorner.y = kel::core::roundToInt(static_cast<f32>(r.upperLeftCorner.y) * s);
    r.lowerRightCorner.x = kel::core::roundToInt(static_cast<f32>(r.lowerRightCorner.x) * s);
    r.lowerRightCorner.y = kel::core::roundToInt(static_cast<f32>(r.lowerRightCorner.y) * s);
}

// The same mapping as transformRect with the fractions kept: 3 at scale 1.1 stays 3.3 instead of
// becoming 3.
void WebRendererWxWidgets::transformRectF(rect<f32>& r)
{
    const f32 sx = static_cast<f32>(scrollX), sy = static_cast<f32>(scrollY);
    r.upperLeftCorner.x -= sx;
    r.lowerRightCorner.x -= sx;
    r.upperLeftCorner.y -= sy;
    r.lowerRightCorner.y -= sy;
    if (isUnitScale())
        return;
    const f32 s = getEffectiveScale();
    r.upperLeftCorner.x *= s;
    r.upperLeftCorner.y *= s;
    r.lowerRightCorner.x *= s;
    r.lowerRightCorner.y *= s;
}

void WebRendererWxWidgets::transformPoint(position2d<s32>& p)
{
    p.x -= scrollX;
    p.y -= scrollY;
    if (isUnitScale())
        return;
    const f32 s = getEffectiveScale();
    p.x = kel::core::roundToInt(static_cast<f32>(p.x) * s);
    p.y = kel::core::roundToInt(static_cast<f32>(p.y) * s);
}

// Leaves the rounding to the caller, which matters because polygons round down and clips round
// half up. It needs no shortcut for unit scale, as nothing is rounded here.
void WebRendererWxWidgets::transformPointF(position2d<f32>& p)
{
    const f32 s = getEffectiveScale();
    p.x = (p.x - static_cast<f32>(scrollX)) * s;
    p.y = (p.y - static_cast<f32>(scrollY)) * s;
}

// Expects device pixels, so the rectangle must already have gone through transformRect; a page
// rectangle would be tested as though there were no scroll or zoom.
bool WebRendererWxWidgets::isRectInView(const rect<s32>& r) const
{
    return rect<s32>(0, 0, viewSize.width, viewSize.height).isRectCollided(r);
}

// Narrows isRectVisible for the rest of the pass. The area is in device pixels, unlike the
// rectangles isRectVisible is asked about, and the drawing calls themselves do not consult it.
void WebRendererWxWidgets::setCullArea(const rect<s32>& deviceArea)
{
    culling = true;
    cullArea = deviceArea;
}

bool WebRendererWxWidgets::isRectVisible(const rect<s32>& r)
{
    rect<s32> device = r;
    transformRect(device);
    return isRectInView(device) && (!culling || cullArea.isRectCollided(device));
}

// ---- Pens, fills and lines ----

wxColour WebRendererWxWidgets::toWxColour(SColor color)
{
    return wxColour(static_cast<unsigned char>(color.getRed()), static_cast<unsigned char>(color.getGreen()),
                    static_cast<unsigned char>(color.getBlue()), static_cast<unsigned char>(color.getAlpha()));
}

// The width goes into the pen as given, not multiplied by the effective scale. A width of 0 needs
// the transparent pen, because the toolkit draws a thin line with a pen of width 0.
wxPen WebRendererWxWidgets::makePen(SColor color, s32 width, bool dotted, bool dashed)
{
    if (width <= 0)
        return *wxTRANSPARENT_PEN;
    const wxPenStyle style = dotted ? wxPENSTYLE_DOT : (dashed ? wxPENSTYLE_SHORT_DASH : wxPENSTYLE_SOLID);
    return wxPen(toWxColour(color), width, style);
}

void WebRendererWxWidgets::clearToColor(SColor color, WebImage* /*target*/)
{
    if (!dc)
        return;
    dc->SetBackground(wxBrush(toWxColour(color), wxBRUSHSTYLE_SOLID));
    dc->Clear();
}

void WebRendererWxWidgets::drawRectangle(const rect<s32>& r, SColor fill, s32 borderWidth, SColor border, bool dotted,
                                         bool dashed, bool /*smooth*/, WebImage* /*target*/)
{
    if (!dc)
        return;
    // One toolkit call paints border and fill together with the pen and brush current in the
    // context. Both stay set afterwards, so each drawing method has to set the two it depends on.
    dc->SetPen(makePen(border, borderWidth, dotted, dashed));
    dc->SetBrush(wxBrush(toWxColour(fill), wxBRUSHSTYLE_SOLID));
    rect<s32> device = r;
    transformRect(device);
    dc->DrawRectangle(toWxRect(device));
}

void WebRendererWxWidgets::drawRectangleOutline(const rect<s32>& r, SColor color, s32 width, bool dotted, bool dashed)
{
    if (!dc || width <= 0)
        return;
    rect<s32> device = r;
    transformRect(device);
    dc->SetPen(makePen(color, width, dotted, dashed));
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawRectangle(toWxRect(device));
}

void WebRendererWxWidgets::drawLine(const position2d<s32>& from, const position2d<s32>& to, SColor color, s32 width,
                                    bool dotted, bool dashed)
{
    if (!dc || width <= 0)
        return;
    position2d<s32> a = from;
    position2d<s32> b = to;
    transformPoint(a);
    transformPoint(b);
    dc->SetPen(makePen(color, width, dotted, dashed));
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawLine(a.x, a.y, b.x, b.y);
}

void WebRendererWxWidgets::drawQuadraticCurve(const position2d<f32>& start, const position2d<f32>& end,
                                              const position2d<f32>& control, SColor color, s32 width, bool dotted,
                                              bool dashed)
{
    if (!dc || width <= 0)
        return;
    position2d<f32> a = start;
    position2d<f32> b = end;
    position2d<f32> c = control;
    transformPointF(a);
    transformPointF(b);
    transformPointF(c);
    const wxPen pen = makePen(color, width, dotted, dashed);
    // With a graphics context the curve is stroked as a true curve, so it stays smooth on a vector
    // page; otherwise it is flattened into short lines below.
    if (wxGraphicsContext* gc = dc->GetGraphicsContext()) {
        wxGraphicsPath path = gc->CreatePath();
        path.MoveToPoint(a.x, a.y);
        path.AddQuadCurveToPoint(c.x, c.y, b.x, b.y);
        gc->SetPen(pen);
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
        gc->StrokePath(path);
        // The device context keeps its own pen and brush and does not know that they were changed
        // underneath it. Without putting them back, its next drawing could come out in this
        // curve's pen.
        gc->SetPen(dc->GetPen());
        gc->SetBrush(dc->GetBrush());
        return;
    }
    std::vector<kel::video::DevicePoint> flat;
    kel::video::appendQuadratic(flat, kel::video::DevicePoint{a.x, a.y}, kel::video::DevicePoint{c.x, c.y},
                                kel::video::DevicePoint{b.x, b.y}, kel::video::kFlatteningTolerance);
    std::vector<wxPoint> points;
    // One more than flat holds, because the start point is put in by hand before the flattened
    // points.
    points.reserve(flat.size() + 1);
    // Rounds half up, so 2.5 becomes 3 and -2.5 becomes -2. The saturating conversion pins
    // coordinates beyond the s32 range to its ends, where a plain cast would be undefined.
    points.push_back(wxPoint(kel::core::saturatingToS32(std::floor(a.x + 0.5)),
                             kel::core::saturatingToS32(std::floor(a.y + 0.5))));
    for (const kel::video::DevicePoint& p : flat)
        points.push_back(wxPoint(kel::core::saturatingToS32(std::floor(p.x + 0.5)),
                                 kel::core::saturatingToS32(std::floor(p.y + 0.5))));
    dc->SetPen(pen);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawLines(static_cast<int>(points.size()), points.data());
}

void WebRendererWxWidgets::drawGradientRect(const rect<s32>& r, SColor first, SColor second, bool vertical)
{
    if (!dc || r.getHeight() <= 0 || r.getWidth() <= 0)
        return;
    rect<s32> device = r;
    transformRect(device);
    if (!isRectInView(device))
        return;
    dc->GradientFillLinear(toWxRect(device), toWxColour(first), toWxColour(second), vertical ? wxDOWN : wxRIGHT);
}

// ---- Polygons and ellipses ----

void WebRendererWxWidgets::fillScratchPoints(const dynarray<position2d<f32>>& points, s32 offsetX, s32 offsetY,
                                             bool roundHalfUp)
{
    // One shared buffer, reused to save allocations: it holds the device points of the latest call
    // only, so drawPolygon and scratchRegion must use them before it is filled again.
    scratchPoints.resize(points.size());
    for (u32 i = 0; i < points.size(); ++i) {
        position2d<f32> p(points[i].x + static_cast<f32>(offsetX), points[i].y + static_cast<f32>(offsetY));
        transformPointF(p);
        // Clips round to the nearest pixel, drawn polygons round down: a device coordinate of 10.7
        // gives 11 for a clip and 10 for a drawn polygon.
        if (roundHalfUp)
            scratchPoints[i] = wxPoint(kel::core::roundToInt(p.x), kel::core::roundToInt(p.y));
        else
            scratchPoints[i] = wxPoint(kel::core::saturatingToS32(std::floor(p.x)),
                                       kel::core::saturatingToS32(std::floor(p.y)));
    }
}

wxRegion WebRendererWxWidgets::scratchRegion()
{
    // The margin puts the collapsed sides of a cut polygon outside the visible area, where they
    // cannot show as false edges.
    clipToWindow(scratchPoints, -kRegionMargin, -kRegionMargin, viewSize.width + kRegionMargin,
                 viewSize.height + kRegionMargin, clippedPoints);
    // Nothing of the polygon is near the view. For setClipOutsidePolygon this empty region takes
    // nothing away, so the whole view stays open.
    if (clippedPoints.size() < 3)
        return wxRegion();
    return wxRegion(clippedPoints.size(), clippedPoints.data(), wxODDEVEN_RULE);
}

void WebRendererWxWidgets::drawPolygon(const dynarray<position2d<f32>>& points, bool filled, SColor fill,
                                       s32 borderWidth, SColor border, bool dotted, bool dashed, s32 offsetX,
                                       s32 offsetY, const SColor* gradientColor, bool vertical, WebImage* /*target*/)
{
    // The empty case has to leave here, since the gradient branch reads the first point without
    // asking.
    if (!dc || points.empty())
        return;
    fillScratchPoints(points, offsetX, offsetY, false);
    const int count = static_cast<int>(scratchPoints.size());

    // A gradient between two equal colours is a flat fill, so it takes the cheaper plain way
    // below.
    if (filled && gradientColor && gradientColor->color != fill.color) {
        // The box is that of the whole polygon, including parts outside the view, so the gradient
        // stays fixed to the shape while the page scrolls.
        wxPoint low = scratchPoints[0], high = scratchPoints[0];
        for (const wxPoint& p : scratchPoints) {
            low.x = std::min(low.x, p.x);
            low.y = std::min(low.y, p.y);
            high.x = std::max(high.x, p.x);
            high.y = std::max(high.y, p.y);
        }
        const wxRect box(low.x, low.y, high.x - low.x, high.y - low.y);
        // The gradient colour lies at the top or left end and the fill colour at the bottom or
        // right end.
        const wxColour first = toWxColour(*gradientColor), second = toWxColour(fill);
        if (wxGraphicsContext* gc = dc->GetGraphicsContext()) {
            // The gradient of the bounding box over the polygon's pixels, given to the
            // context as rectangles of pixel rows: exactly the pixels the plain polygon
            // covers, work bounded by the view's rows however large the polygon, and no clip
            // region (which the context turns into a mask of the whole surface per fill).
            // A caller's context (a PDF page) has no pixels to match: the outline itself is
            // filled there.
            wxGraphicsPath path = gc->CreatePath();
            if (externalDC ? addPolygonOutline(path, points, offsetX, offsetY)
                           : addPolygonSpans(path, scratchPoints, viewSize.width, viewSize.height)) {
                gc->SetBrush(vertical ? gc->CreateLinearGradientBrush(box.x, box.y, box.x, box.y + box.height, first,
                                                                      second)
                                      : gc->CreateLinearGradientBrush(box.x, box.y, box.x + box.width, box.y, first,
                                                                      second));
                gc->FillPath(path, wxWINDING_RULE);
                // Puts the context's own brush back, as it does not know that the gradient brush
                // was set underneath it.
                gc->SetBrush(dc->GetBrush());
            }
        } else {
            // The points are already device pixels, hence the device variant of the clip call. The
            // toolkit's gradient fills rectangles only, so the region is what gives it the
            // polygon's shape.
            dc->SetDeviceClippingRegion(scratchRegion());
            dc->GradientFillLinear(box, first, second, vertical ? wxDOWN : wxRIGHT);
        }
        // Has to come before the border: a border is centred on the outline, and a clip to the
        // polygon would cut off its outer half.
        resetClip();
        if (borderWidth != 0) {
            dc->SetPen(makePen(border, borderWidth, dotted, dashed));
            // The border is drawn as a second polygon over the gradient, so its inside must stay
            // unpainted.
            dc->SetBrush(*wxTRANSPARENT_BRUSH);
            dc->DrawPolygon(count, scratchPoints.data(), 0, 0, wxODDEVEN_RULE);
        }
        return;
    }
    dc->SetPen(makePen(border, borderWidth, dotted, dashed));
    if (filled)
        dc->SetBrush(wxBrush(toWxColour(fill), wxBRUSHSTYLE_SOLID));
    else
        dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawPolygon(count, scratchPoints.data(), 0, 0, wxODDEVEN_RULE);
}

bool WebRendererWxWidgets::addPolygonOutline(wxGraphicsPath& path, const dynarray<position2d<f32>>& points,
                                             s32 offsetX, s32 offsetY)
{
    // Fewer than three points enclose nothing; the false tells the caller to leave out the fill.
    if (points.size() < 3)
        return false;
    for (u32 i = 0; i < points.size(); ++i) {
        position2d<f32> p(points[i].x + static_cast<f32>(offsetX), points[i].y + static_cast<f32>(offsetY));
        transformPointF(p);
        if (i == 0)
            path.MoveToPoint(p.x, p.y);
        else
            path.AddLineToPoint(p.x, p.y);
    }
    // Joins the last point to the first, so the list need not repeat its first point.
    path.CloseSubpath();
    return true;
}

void WebRendererWxWidgets::drawEllipse(const rect<s32>& r, bool filled, SColor fill, s32 borderWidth, SColor border,
                                       bool dotted, bool dashed, const SColor* /*gradientColor*/, bool /*vertical*/)
{
    if (!dc)
        return;
    rect<s32> device = r;
    transformRect(device);
    // A filled ellipse takes the flat fill colour; the gradient arguments are not used here.
    dc->SetPen(makePen(border, borderWidth, dotted, dashed));
    if (filled)
        dc->SetBrush(wxBrush(toWxColour(fill), wxBRUSHSTYLE_SOLID));
    else
        dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawEllipse(toWxRect(device));
}

// ---- Clipping ----

void WebRendererWxWidgets::setClipRect(const rect<s32>& r)
{
    if (!dc)
        return;
    rect<s32> device = r;
    transformRect(device);
    // The toolkit intersects this with the clip already in force, so nested calls can only narrow
    // the area until resetClip removes the whole clip.
    dc->SetClippingRegion(toWxRect(device));
}

void WebRendererWxWidgets::setClipPolygon(const dynarray<position2d<f32>>& points)
{
    if (!dc || points.empty())
        return;
    fillScratchPoints(points, 0, 0, true);
    dc->SetDeviceClippingRegion(scratchRegion());
}

void WebRendererWxWidgets::setClipOutsidePolygon(const dynarray<position2d<f32>>& points)
{
    if (!dc || points.empty())
        return;
    fillScratchPoints(points, 0, 0, true);
    // Starts from the full view and takes the polygon out, so the clip also holds drawing to the
    // view itself.
    wxRegion outside(0, 0, viewSize.width, viewSize.height);
    outside.Subtract(scratchRegion());
    dc->SetDeviceClippingRegion(outside);
}

void WebRendererWxWidgets::resetClip()
{
    if (dc)
        dc->DestroyClippingRegion();
}

// ---- Bitmaps and images ----

void WebRendererWxWidgets::drawBitmap(const position2d<s32>& at, const wxBitmap& bitmap, bool useMask)
{
    if (!dc || !bitmap.IsOk())
        return;
    // Only the position is mapped. The bitmap keeps its own pixel size at any zoom, unlike the
    // images below.
    position2d<s32> device = at;
    transformPoint(device);
    dc->DrawBitmap(bitmap, device.x, device.y, useMask);
}

void WebRendererWxWidgets::drawImage(const position2d<s32>& at, WebImage* image)
{
    if (!dc || !image)
        return;
    // An image of another implementation has no bitmap this renderer can draw, so it is passed
    // over silently.
    WebImageWxWidgets* raster = dynamic_cast<WebImageWxWidgets*>(image);
    if (!raster)
        return;
    if (raster->isPending()) {
        drawPendingImage(rect<s32>(at, dimension2d<s32>(image->getWidth(), image->getHeight())));
        return;
    }
    // A vector image must be told its size before getBitmap, which hands back the bitmap made for
    // it.
    if (image->isVector())
        if (WebImageWxWidgetsSVG* svg = dynamic_cast<WebImageWxWidgetsSVG*>(image))
            svg->setRenderSize(image->getWidth(), image->getHeight(), frameCounter);
    wxBitmap* bitmap = raster->getBitmap();
    if (!bitmap)
        return;
    // The stamp is what keeps a temporary image from being purged as unused. It is set before the
    // view test, so an image that is asked for but scrolled out of sight still counts as used.
    image->setLastUsedFrame(frameCounter);
    if (!isUnitScale()) {
        // Built from the untransformed position, because drawImageScaled does the mapping itself;
        // a device position here would have scroll and zoom applied twice.
        rect<s32> r(at, dimension2d<s32>(bitmap->GetWidth(), bitmap->GetHeight()));
        drawImageScaled(r, image, nullptr, false);
        return;
    }
    position2d<s32> device = at;
    transformPoint(device);
    if (!isRectInView(rect<s32>(device, dimension2d<s32>(bitmap->GetWidth(), bitmap->GetHeight()))))
        return;
    dc->DrawBitmap(*bitmap, device.x, device.y, true);
}

void WebRendererWxWidgets::drawImageScaled(const rect<s32>& r, WebImage* image, WebImage* /*target*/,
                                           bool /*smooth*/)
{
    if (!dc || !image || r.getHeight() <= 0 || r.getWidth() <= 0)
        return;
    WebImageWxWidgets* raster = dynamic_cast<WebImageWxWidgets*>(image);
    if (!raster)
        return;
    if (raster->isPending()) {
        drawPendingImage(r);
        return;
    }
    rect<s32> device = r;
    transformRect(device);
    if (!isRectInView(device))
        return;
    // In device pixels, so a vector image is rasterised for the current zoom and stays sharp.
    const dimension2d<s32> size = device.getSize();
    dimension2d<s32> natural(image->getWidth(), image->getHeight());
    WebImageWxWidgetsSVG* svg = image->isVector() ? dynamic_cast<WebImageWxWidgetsSVG*>(image) : nullptr;
    if (svg)
        svg->setRenderSize(size.width, size.height, frameCounter);
    wxBitmap* bitmap = raster->getBitmap();
    if (!bitmap)
        return;
    // A vector image is rasterised at the size asked for; a huge request comes back smaller
    // and is stretched the rest of the way.
    if (svg)
        natural = dimension2d<s32>(bitmap->GetWidth(), bitmap->GetHeight());
    drawBitmapScaledDevice(device, *bitmap, natural);
}

// Takes page units, since drawRectangle does the mapping; callers therefore pass their rectangle
// before transforming it.
void WebRendererWxWidgets::drawPendingImage(const rect<s32>& r)
{
    // The picture's frame and a light fill at its place, so the page reads right while
    // the pixels are on their way.
    drawRectangle(r, kel::video::SColor(255, 240, 240, 240), 1, kel::video::SColor(255, 190, 190, 190), false, false,
                  false, nullptr);
}

// Works in device pixels and expects a pass with a context, which its caller has checked. natural
// is the size that counts as unscaled.
void WebRendererWxWidgets::drawBitmapScaledDevice(const rect<s32>& r, const wxBitmap& bitmap,
                                                  const dimension2d<s32>& natural)
{
    const dimension2d<s32> size = r.getSize();
    // At matching size the pixels are copied one to one, with no resampling to blur them.
    if (size == natural) {
        dc->DrawBitmap(bitmap, r.upperLeftCorner.x, r.upperLeftCorner.y, true);
        return;
    }
    if (natural.width <= 0 || natural.height <= 0)
        return;
    // The context is stretched, so the position must be divided by the same factor. For a 100 x 50
    // picture drawn 150 x 100 at (30, 40), sx is 1.5 and sy is 2; the bitmap goes to (20, 20),
    // which the context maps back to (30, 40).
    const double sx = static_cast<double>(size.width) / natural.width;
    const double sy = static_cast<double>(size.height) / natural.height;
    // On top of the context's own scale: a PDF page maps page units to points through it.
    double oldX = 1.0, oldY = 1.0;
    dc->GetUserScale(&oldX, &oldY);
    dc->SetUserScale(oldX * sx, oldY * sy);
    const s32 x = kel::core::ceilToInt(static_cast<f32>(r.upperLeftCorner.x / sx));
    const s32 y = kel::core::ceilToInt(static_cast<f32>(r.upperLeftCorner.y / sy));
    dc->DrawBitmap(bitmap, x, y, true);
    // Left in place, the stretch would apply to everything drawn afterwards in the pass.
    dc->SetUserScale(oldX, oldY);
}

// ---- Native controls ----

void WebRendererWxWidgets::setMainWindow(wxWindow* window)
{
    registeredMainWindow = window;
}

wxWindow* WebRendererWxWidgets::getMainWindow()
{
    if (registeredMainWindow)
        return registeredMainWindow;
    // Made on first need and kept for later calls. It is not shown here and serves only as the
    // window handed to the native drawing calls.
    if (!helperWindow)
        helperWindow = new wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                   wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW);
    return helperWindow;
}

void WebRendererWxWidgets::drawNativeControl(const rect<s32>& r, s32 kind)
{
    if (!dc)
        return;
    rect<s32> device = r;
    transformRect(device);
    // Tested before the switch, so a control out of view neither draws nor causes the helper
    // window to be made.
    if (!isRectInView(device))
        return;
    wxRendererNative& native = wxRendererNative::Get();
    const wxRect area = toWxRect(device);
    switch (kind) {
    case ENCK_PUSH_BUTTON:
        native.DrawPushButton(getMainWindow(), *dc, area, 0);
        break;
    case ENCK_CHECKBOX:
        native.DrawCheckBox(getMainWindow(), *dc, area, 0);
        break;
    case ENCK_CHECKBOX_CHECKED:
        native.DrawCheckBox(getMainWindow(), *dc, area, wxCONTROL_CHECKED);
        break;
    case ENCK_COMBO_BUTTON:
        // Draws the drop-down button alone; the field beside it is not part of this kind.
        native.DrawComboBoxDropButton(getMainWindow(), *dc, area, 0);
        break;
    case ENCK_RADIO:
        native.DrawRadioBitmap(getMainWindow(), *dc, area, 0);
        break;
    case ENCK_RADIO_CHECKED:
        native.DrawRadioBitmap(getMainWindow(), *dc, area, wxCONTROL_CHECKED);
        break;
    // An unknown kind draws nothing.
    default:
        break;
    }
}
