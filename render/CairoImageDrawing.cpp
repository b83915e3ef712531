/*
 * Shapes arrive in user space, become an outline in surface pixels, and are scan converted into
 * coverage that is blended straight into the image surface's memory. A successful attach has to
 * come first: it checks the context and keeps the target, transform and clip in members, which the
 * drawing calls then use without seeing the context again. Polygons, ellipses and curves all end
 * in fillAndStroke, while a two-point line first tries two shortcuts that skip most of the scan
 * conversion. Painting happens between a cairo flush and a dirty notice, and dirtyTop and
 * dirtyBottom carry the changed rows from one to the other. Glyph masks use the same target,
 * painter and dirty rows, but are bracketed by beginMasks and endMasks.
 */
#include "render/CairoImageDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kel::video {

namespace {
// The widest pen drawn here, in pixels.
constexpr f64 kWidestPen = 4096;

// The coverage the scan conversion gives a pixel-wide stroke with round caps through
// pixel centres: at its two end pixels and at those between. Measured once by drawing
// such a stroke, so that the straight strokes painted without it look the same.
struct StraightCoverage {
    u8 end = 0;
    u8 body = 0;
    // Stays false when the measured pattern is not the expected one; drawStraightHairline then
    // declines and the stroke takes a slower way.
    bool usable = false;
};

// Catches a sweep's coverage in a small array so that it can be read back pixel by pixel. Pixels
// outside the grid are dropped, and a span overwrites what was there instead of adding to it.
class CoverageGrid : public ICoverageSink {
public:
    static constexpr s32 kSize = 16;
    u8 at[kSize][kSize] = {};
    void paintRow(s32 y, const CoverageSpan* spans, u32 count) override
    {
        for (u32 i = 0; i < count; ++i)
            for (s32 x = spans[i].x; x < spans[i].x + spans[i].length; ++x)
                if (x >= 0 && x < kSize && y >= 0 && y < kSize)
                    at[y][x] = spans[i].coverage;
    }
};

// Draws a one-pixel stroke four pixels long with the real stroker and rasterizer. The round caps
// add half a pixel at each end, so from 2.5 to 6.5 it reaches from 2.0 to 7.0 and should touch
// exactly the five pixels 2 to 6.
StraightCoverage measureStraightCoverage(bool vertical)
{
    // From pixel (2, 2) to pixel (2, 6), or across along row 2.
    const DevicePoint from{2.5, 2.5};
    const DevicePoint to = vertical ? DevicePoint{2.5, 6.5} : DevicePoint{6.5, 2.5};
    const DevicePoint line[2] = {from, to};
    CoverageRasterizer rasterizer;
    StrokeOutliner stroker;
    rasterizer.reset(0, 0, CoverageGrid::kSize, CoverageGrid::kSize);
    stroker.addStroke(rasterizer, line, 2, 1.0, false);
    CoverageGrid grid;
    rasterizer.sweep(EFillRule::NonZero, grid);
    auto along = [&](s32 i) { return vertical ? grid.at[2 + i][2] : grid.at[2][2 + i]; };
    StraightCoverage c;
    c.end = along(0);
    c.body = along(1);
    // Only the line's own pixels, the ends alike and the inside alike.
    s32 touched = 0;
    for (auto& row : grid.at)
        for (u8 v : row)
            touched += v ? 1 : 0;
    // Any sixth pixel touched, or ends or inner pixels that differ among themselves, would mean
    // that two numbers cannot describe such a stroke.
    c.usable = touched == 5 && c.end != 0 && along(4) == c.end && along(2) == c.body && along(3) == c.body;
    return c;
}

const StraightCoverage& straightCoverage(bool vertical)
{
    // Function statics, so both directions are measured on the first call and reused by later
    // ones.
    static const StraightCoverage columns = measureStraightCoverage(true);
    static const StraightCoverage rows = measureStraightCoverage(false);
    return vertical ? columns : rows;
}

// A pixel centre (x.5), far from the int range's ends.
bool isPixelCentre(f64 v)
{
    // The comparison is exact: 3.5 passes and 3.4999 does not, which sends the stroke on to
    // drawStraightHairlineAnywhere.
    return std::isfinite(v) && std::fabs(v) < 1e9 && v - std::floor(v) == 0.5;
}

// Accepts a value within a millionth of an integer, which absorbs the rounding the transform
// brings in: 12.0000004 gives 12, while 12.3 is refused and leaves out untouched. The upper bound
// keeps the cast within the range of s32.
bool isWhole(f64 v, s32& out)
{
    const f64 rounded = std::round(v);
    if (std::fabs(v - rounded) > 1e-6 || std::fabs(rounded) > 1e8)
        return false;
    out = static_cast<s32>(rounded);
    return true;
}
} // namespace

bool CairoImageDrawing::attach(cairo_t* context, f64 penWidth)
{
    // Has to run before the pen is judged, because it sets the scale that turns the pen's width
    // into pixels.
    if (!attachTarget(context))
        return false;
    const f64 pixels = penWidth * scale;
    // Written so that a width that is not a number fails both comparisons and is refused. Zero
    // passes, for a shape without a pen.
    return pixels >= 0 && pixels <= kWidestPen;
}

bool CairoImageDrawing::attachTarget(cairo_t* context)
{
    if (!context || cairo_status(context) != CAIRO_STATUS_SUCCESS ||
        cairo_get_operator(context) != CAIRO_OPERATOR_OVER)
        return false;
    // The group target, not the context's original target: between a push and a pop of a group,
    // cairo draws on the group's own surface.
    cairo_surface_t* surface = cairo_get_group_target(context);
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(context, &m);
    // One positive scale for both axes is all that toPixels can express, so mirrored transforms
    // are refused as well. The test on m.xx is negated so that a value that is not a number fails
    // too.
    if (m.xy != 0 || m.yx != 0 || m.xx != m.yy || !(m.xx > 0) || !std::isfinite(m.xx) || !std::isfinite(m.x0) ||
        !std::isfinite(m.y0))
        return false;
    u8* data = cairo_image_surface_get_data(surface);
    if (!data)
        return false;
    f64 offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
    f64 extents[4];
    // The extents are cheap to ask for and reveal a clip that changed its bounding box
    // unannounced. A clip changed to another shape with the same box is not noticed here, so
    // forgetClip must be called for it.
    cairo_clip_extents(context, &extents[0], &extents[1], &extents[2], &extents[3]);

    const s32 surfaceWidth = cairo_image_surface_get_width(surface);
    const s32 surfaceHeight = cairo_image_surface_get_height(surface);
    const s32 surfaceStride = cairo_image_surface_get_stride(surface);
    // Compared bit for bit where memcmp is used; a difference without meaning, such as 0 against
    // -0, only costs another reading of the clip.
    const bool same = clipKnown && surface == target && data == pixels && surfaceWidth == width &&
                      surfaceHeight == height && surfaceStride == stride && offsetX == deviceOffsetX &&
                      offsetY == deviceOffsetY && std::memcmp(&m, &matrix, sizeof m) == 0 &&
                      std::memcmp(extents, clipExtents, sizeof extents) == 0;
    if (same)
        return clipUsable;

    // The new state is stored before the clip is read, because readClip converts its rectangles
    // with this scale and shift and targetState copies these members.
    target = surface;
    pixels = data;
    width = surfaceWidth;
    height = surfaceHeight;
    stride = surfaceStride;
    hasAlpha = format == CAIRO_FORMAT_ARGB32;
    matrix = m;
    deviceOffsetX = offsetX;
    deviceOffsetY = offsetY;
    scale = m.xx;
    // Cairo's matrix leads to device space, and the surface's device offset leads from there to
    // pixels. With scale 2, translation 10 and offset 5, user x 3 lands on pixel 3 * 2 + 15 = 21.
    shiftX = m.x0 + offsetX;
    shiftY = m.y0 + offsetY;
    std::memcpy(clipExtents, extents, sizeof extents);
    painter.setTarget(pixels, width, height, stride, hasAlpha);
    // Taken after clipWasReset when the same target was already read without a clip: the kept
    // rectangles are put back and the copy of cairo's list is saved.
    if (clipIsReset && unclippedKnown && unclippedTarget == targetState()) {
        clipRects = unclippedRects;
        clipUsable = unclippedUsable;
        painter.setClip(clipRects.data(), static_cast<u32>(clipRects.size()));
    } else {
        readClip(context);
        // Only a clip read after a reset may be kept as the unclipped one; any other would later
        // be restored in its place.
        if (clipIsReset) {
            unclippedKnown = true;
            unclippedTarget = targetState();
            unclippedUsable = clipUsable;
            unclippedRects = clipRects;
        }
    }
    // Set for an unusable clip too, so that repeated attaches under it are refused without reading
    // it again.
    clipKnown = true;
    return clipUsable;
}

bool CairoImageDrawing::TargetState::operator==(const TargetState& o) const
{
    return surface == o.surface && pixels == o.pixels && width == o.width && height == o.height &&
           stride == o.stride && offsetX == o.offsetX && offsetY == o.offsetY &&
           std::memcmp(&matrix, &o.matrix, sizeof matrix) == 0 && std::memcmp(extents, o.extents, sizeof extents) == 0;
}

CairoImageDrawing::TargetState CairoImageDrawing::targetState() const
{
    TargetState state;
    state.surface = target;
    state.pixels = pixels;
    state.width = width;
    state.height = height;
    state.stride = stride;
    state.offsetX = deviceOffsetX;
    state.offsetY = deviceOffsetY;
    state.matrix = matrix;
    std::memcpy(state.extents, clipExtents, sizeof clipExtents);
    return state;
}

void CairoImageDrawing::readClip(cairo_t* context)
{
    // Copied only when the clip changes, not for every shape.
    clipRects.clear();
    // Unusable until proven otherwise: cairo reports an error status in the list when the clip
    // cannot be expressed as rectangles.
    clipUsable = false;
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(context);
    if (list && list->status == CAIRO_STATUS_SUCCESS) {
        clipUsable = true;
        for (int i = 0; i < list->num_rectangles && clipUsable; ++i) {
            const cairo_rectangle_t& r = list->rectangles[i];
            // The list is in user space. At scale 1.5 without a shift, an edge at x 2 falls on
            // pixel 3 and is fine, while an edge at x 1 falls on 1.5 and makes the whole clip
            // unusable.
            const DevicePoint from = toPixels(r.x, r.y, false);
            const DevicePoint to = toPixels(r.x + r.width, r.y + r.height, false);
            core::rect<s32> pixelsRect;
            clipUsable = isWhole(from.x, pixelsRect.upperLeftCorner.x) && isWhole(from.y, pixelsRect.upperLeftCorner.y) &&
                         isWhole(to.x, pixelsRect.lowerRightCorner.x) && isWhole(to.y, pixelsRect.lowerRightCorner.y);
            clipRects.push_back(pixelsRect);
        }
    }
    // Reached on success and failure alike, since the list belongs to the caller.
    cairo_rectangle_list_destroy(list);
    // Drops the rectangles gathered before the one that failed, so that the painter never gets
    // part of a clip.
    if (!clipUsable)
        clipRects.clear();
    painter.setClip(clipRects.data(), static_cast<u32>(clipRects.size()));
}

// The half unit is added before scaling, so it grows with the zoom: at scale 2 with shift 10, x 3
// becomes 3.5 * 2 + 10 = 17 instead of 16.
DevicePoint CairoImageDrawing::toPixels(f64 x, f64 y, bool halfPixel) const
{
    if (halfPixel) {
        x += 0.5;
        y += 0.5;
    }
    return DevicePoint{x * scale + shiftX, y * scale + shiftY};
}

bool CairoImageDrawing::measureOutline(OutlineBox& box) const
{
    // Points that are not numbers are the rasterizer's to tame; the box ignores them.
    bool any = false;
    for (const DevicePoint& p : outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        // The first usable point sets the box outright; starting from the zeros in it would
        // stretch every box to the surface's corner.
        box.minX = any ? std::min(box.minX, p.x) : p.x;
        box.maxX = any ? std::max(box.maxX, p.x) : p.x;
        box.minY = any ? std::min(box.minY, p.y) : p.y;
        box.maxY = any ? std::max(box.maxY, p.y) : p.y;
        any = true;
    }
    return any;
}

bool CairoImageDrawing::startShape(const OutlineBox& box, f64 margin)
{
    if (!std::isfinite(margin))
        return false;
    const core::rect<s32>& clip = painter.getClipBounds();
    // Clamping needs low <= high, which fillAndStroke ensures by returning early on an empty clip.
    // Saturating first keeps huge coordinates from overflowing the integer.
    auto limit = [](f64 v, s32 low, s32 high) { return std::clamp(core::saturatingToS32(v), low, high); };
    // Right and bottom are exclusive, with one pixel to spare. A box from 2.5 to 6.5 with margin
    // 1.5 gives the limits 1 and 9.
    const f64 wholeLeft = std::floor(box.minX - margin), wholeRight = std::ceil(box.maxX + margin) + 1;
    const f64 wholeTop = std::floor(box.minY - margin), wholeBottom = std::ceil(box.maxY + margin) + 1;
    const s32 left = limit(wholeLeft, clip.upperLeftCorner.x, clip.lowerRightCorner.x);
    const s32 right = limit(wholeRight, clip.upperLeftCorner.x, clip.lowerRightCorner.x);
    const s32 top = limit(wholeTop, clip.upperLeftCorner.y, clip.lowerRightCorner.y);
    const s32 bottom = limit(wholeBottom, clip.upperLeftCorner.y, clip.lowerRightCorner.y);
    // A shape wholly beside the clip has both of its limits clamped to the same edge, so it ends
    // here.
    if (left >= right || top >= bottom)
        return false;
    rasterizer.reset(left, top, right, bottom);
    limitLeft = left;
    limitTop = top;
    limitRight = right;
    limitBottom = bottom;
    // True only if clamping changed none of the four limits. paintCoverage relies on it to decide
    // whether the coverage may be cached.
    limitsWhole = left == wholeLeft && right == wholeRight && top == wholeTop && bottom == wholeBottom;
    return true;
}

void CairoImageDrawing::noteSwept(s32 top, s32 bottom)
{
    dirtyTop = std::min(dirtyTop, top);
    dirtyBottom = std::max(dirtyBottom, bottom);
}

// On a hit, the recorded steps are replayed at the current limits and addEdges is not called. On a
// miss, the shape is painted and its steps are recorded in the same pass. Colour is not part of
// the form, so a shape repeated in another colour can still hit.
template <class AddEdges>
void CairoImageDrawing::paintCoverage(const ShapeCoverageCache::Form& form, EFillRule rule, AddEdges addEdges)
{
    // Only shapes the clip leaves whole and the painter takes straight from the sweep
    // are kept: their steps alone say what the pixels get.
    if (!limitsWhole || !painter.paintsStraight()) {
        addEdges();
        if (painter.paintShape(rasterizer, rule))
            noteSwept(rasterizer.getSweptTop(), rasterizer.getSweptBottom());
        return;
    }
    const u32 count = static_cast<u32>(outline.size());
    if (const ShapeCoverageCache::Entry* seen = coverageCache.find(form, outline.data(), count, limitLeft, limitTop)) {
        painter.replay(seen->steps, limitLeft, limitTop);
        if (seen->painted)
            noteSwept(seen->sweptTop + limitTop, seen->sweptBottom + limitTop);
        return;
    }
    ShapeCoverageCache::Entry& entry = coverageCache.store(form, outline.data(), count, limitLeft, limitTop);
    addEdges();
    entry.painted = painter.paintShape(rasterizer, rule, &entry.steps);
    SpanPainter::compactSteps(entry.steps);
    // Steps are stored relative to the shape's top left limit, so that they fit wherever it shows
    // up next. A step at x 103 with limitLeft 100 is kept as 3, and replayed with limitLeft 240 it
    // belongs at 243. The swept rows below are treated the same way.
    for (CoverageStep& step : entry.steps) {
        step.x -= limitLeft;
        step.y -= limitTop;
    }
    entry.sweptTop = rasterizer.getSweptTop() - limitTop;
    entry.sweptBottom = rasterizer.getSweptBottom() - limitTop;
    if (entry.painted)
        noteSwept(rasterizer.getSweptTop(), rasterizer.getSweptBottom());
}

// Paints the current outline, the fill first so that the stroke lies over its edge. It does
// nothing when the clip is empty or the outline has no finite point.
void CairoImageDrawing::fillAndStroke(const ShapeFill* fill, const ShapePen* pen, bool closed, bool halfPixel)
{
    const core::rect<s32>& bounds = painter.getClipBounds();
    OutlineBox box;
    if (bounds.upperLeftCorner.x >= bounds.lowerRightCorner.x || bounds.upperLeftCorner.y >= bounds.lowerRightCorner.y ||
        !measureOutline(box))
        return;
    // Cairo finishes what it has pending before the pixels change under it.
    cairo_surface_flush(target);
    // The range starts inverted, top at the clip's bottom and bottom at its top, so the first
    // swept rows replace both ends, and finishShape can tell that nothing was painted.
    dirtyTop = bounds.lowerRightCorner.y;
    dirtyBottom = bounds.upperLeftCorner.y;
    const u32 count = static_cast<u32>(outline.size());
    if (fill && startShape(box, 0)) {
        if (fill->gradientFrom) {
            // The gradient's ends take the same half-unit shift as the outline, or the colours
            // would slide against the shape.
            const DevicePoint from = toPixels(fill->x1, fill->y1, halfPixel);
            const DevicePoint to = toPixels(fill->x2, fill->y2, halfPixel);
            painter.setLinearGradient(from.x, from.y, to.x, to.y, *fill->gradientFrom, fill->colour);
        } else {
            painter.setSolid(fill->colour);
        }
        ShapeCoverageCache::Form form;
        form.rule = static_cast<s32>(EFillRule::EvenOdd);
        form.width = limitRight - limitLeft;
        form.height = limitBottom - limitTop;
        paintCoverage(form, EFillRule::EvenOdd, [&] { rasterizer.addPolygon(outline.data(), count); });
    }
    // attach turned such pens away; a caller that did not ask gets no stroke.
    const f64 penPixels = pen ? (pen->width > 0 ? pen->width * scale : 1.0) : 0.0;
    // With round joins and caps the stroke reaches half its width beyond the outline; the extra
    // pixel is slack. A pen 3 pixels wide gets a margin of 2.5.
    if (pen && penPixels <= kWidestPen && startShape(box, penPixels / 2 + 1)) {
        painter.setSolid(pen->colour);
        ShapeCoverageCache::Form form;
        form.rule = static_cast<s32>(EFillRule::NonZero);
        form.penWidth = penPixels;
        form.closed = closed;
        form.width = limitRight - limitLeft;
        form.height = limitBottom - limitTop;
        paintCoverage(form, EFillRule::NonZero,
                      [&] { stroker.addStroke(rasterizer, outline.data(), count, penPixels, closed); });
    }
    finishShape();
}

void CairoImageDrawing::finishShape()
{
    if (dirtyBottom <= dirtyTop)
        return;
    const core::rect<s32>& bounds = painter.getClipBounds();
    // Device space, which is where cairo expects the rectangle.
    const int x = static_cast<int>(std::floor(bounds.upperLeftCorner.x - deviceOffsetX));
    const int y = static_cast<int>(std::floor(dirtyTop - deviceOffsetY));
    cairo_surface_mark_dirty_rectangle(target, x, y, bounds.getWidth() + 1, dirtyBottom - dirtyTop + 1);
}

bool CairoImageDrawing::attachForMasks(cairo_t* context)
{
    // The scale must be exactly 1, but the translation may still be fractional, so userToPixels
    // can return positions between pixels.
    return attachTarget(context) && scale == 1;
}

// Needs a successful attachForMasks before it. No shape may be drawn until endMasks, because
// fillAndStroke and the hairlines reset both the painter's colour and the dirty rows that the
// masks share.
void CairoImageDrawing::beginMasks(SColor colour)
{
    cairo_surface_flush(target);
    painter.setSolid(colour);
    const core::rect<s32>& bounds = painter.getClipBounds();
    dirtyTop = bounds.lowerRightCorner.y;
    dirtyBottom = bounds.upperLeftCorner.y;
}

void CairoImageDrawing::paintMask(s32 x, s32 y, const u8* coverage, s32 maskWidth, s32 maskHeight)
{
    // The mask's width is also passed as its row stride, so coverage must be tightly packed,
    // without padding between rows.
    painter.paintMask(x, y, coverage, maskWidth, maskHeight, maskWidth);
    dirtyTop = std::min(dirtyTop, y);
    dirtyBottom = std::max(dirtyBottom, y + maskHeight);
}

void CairoImageDrawing::endMasks()
{
    const core::rect<s32>& bounds = painter.getClipBounds();
    // paintMask notes a mask's full height even where the clip hides it, so the range is cut here.
    // With a clip from row 0 to 100, a mask 10 high at row -4 leaves rows 0 to 6.
    dirtyTop = std::max(dirtyTop, bounds.upperLeftCorner.y);
    dirtyBottom = std::min(dirtyBottom, bounds.lowerRightCorner.y);
    finishShape();
}

void CairoImageDrawing::drawPolygon(const DevicePoint* points, u32 count, const ShapeFill* fill,
                                    const ShapePen* pen, bool halfPixel)
{
    outline.clear();
    for (u32 i = 0; i < count; ++i)
        outline.push_back(toPixels(points[i].x, points[i].y, halfPixel));
    fillAndStroke(fill, pen, true, halfPixel);
}

void CairoImageDrawing::drawEllipse(f64 left, f64 top, f64 right, f64 bottom, const ShapeFill* fill,
                                    const ShapePen* pen, bool halfPixel)
{
    const DevicePoint a = toPixels(left, top, halfPixel);
    const DevicePoint b = toPixels(right, bottom, halfPixel);
    outline.clear();
    // Centre and radii are worked out from the converted corners, so the flattening tolerance
    // applies to pixels at every zoom. From 10 to 30 at scale 2 the centre is 40 and the radius
    // 20.
    appendEllipse(outline, (a.x + b.x) / 2, (a.y + b.y) / 2, (b.x - a.x) / 2, (b.y - a.y) / 2, kFlatteningTolerance);
    fillAndStroke(fill, pen, true, halfPixel);
}

void CairoImageDrawing::drawPolyline(const DevicePoint* points, u32 count, const ShapePen& pen, bool halfPixel)
{
    outline.clear();
    for (u32 i = 0; i < count; ++i)
        outline.push_back(toPixels(points[i].x, points[i].y, halfPixel));
    // The cheaper shortcut is asked first. Each returns false before painting anything, so the
    // next way starts on untouched pixels. A line whose two points coincide is declined by both
    // and stroked in full.
    if (count == 2 && (drawStraightHairline(outline[0], outline[1], pen) ||
                       drawStraightHairlineAnywhere(outline[0], outline[1], pen)))
        return;
    fillAndStroke(nullptr, &pen, false, halfPixel);
}

// Returning true means that the stroke is dealt with, which includes one that the clip hides
// completely; false would make the caller stroke it again.
bool CairoImageDrawing::drawStraightHairline(DevicePoint a, DevicePoint b, const ShapePen& pen)
{
    const f64 penPixels = pen.width > 0 ? pen.width * scale : 1.0;
    const bool vertical = a.x == b.x && a.y != b.y;
    const bool horizontal = a.y == b.y && a.x != b.x;
    // The two flags are equal only when both are false, for a slanted line or a single point.
    if (penPixels != 1.0 || vertical == horizontal || !isPixelCentre(a.x) || !isPixelCentre(a.y) ||
        !isPixelCentre(b.x) || !isPixelCentre(b.y))
        return false;
    const StraightCoverage& coverage = straightCoverage(vertical);
    if (!coverage.usable)
        return false;
    const core::rect<s32>& bounds = painter.getClipBounds();
    const s32 clipLeft = bounds.upperLeftCorner.x, clipRight = bounds.lowerRightCorner.x;
    const s32 clipTop = bounds.upperLeftCorner.y, clipBottom = bounds.lowerRightCorner.y;
    // The pixels of the two ends, along the line.
    const s32 first = static_cast<s32>(std::floor(vertical ? std::min(a.y, b.y) : std::min(a.x, b.x)));
    const s32 last = static_cast<s32>(std::floor(vertical ? std::max(a.y, b.y) : std::max(a.x, b.x)));
    const s32 across = static_cast<s32>(std::floor(vertical ? a.x : a.y));
    if (clipLeft >= clipRight || clipTop >= clipBottom)
        return true;
    cairo_surface_flush(target);
    painter.setSolid(pen.colour);
    auto covering = [&](s32 i) { return i == first || i == last ? coverage.end : coverage.body; };
    if (vertical) {
        // The end of the range is exclusive. For rows 2 to 6 under a clip starting at row 4, top
        // is 4 and bottom 7: the end at row 2 is skipped, the body fills rows 4 and 5, and row 6
        // gets the end's coverage.
        const s32 top = std::max(first, clipTop), bottom = std::min(last + 1, clipBottom);
        if (across < clipLeft || across >= clipRight || top >= bottom)
            return true;
        // The two end pixels are half covered; the body between them is one column.
        for (s32 y : {first, last})
            if (y >= top && y < bottom) {
                const CoverageSpan span{across, 1, coverage.end};
                painter.paintRow(y, &span, 1);
            }
        painter.paintColumn(across, std::max(top, first + 1), std::min(bottom, last), coverage.body);
        dirtyTop = top;
        dirtyBottom = bottom;
    } else {
        // Here right is inclusive, and one pixel beyond the clip is kept on each side for the
        // painter's clip to drop. For pixels 2 to 90 in a clip from 10 to 50, left is 9 and right
        // 50, so the body span covers exactly 10 to 49.
        const s32 left = std::max(first, clipLeft - 1), right = std::min(last, clipRight);
        if (across < clipTop || across >= clipBottom || left > right)
            return true;
        CoverageSpan spans[3];
        u32 count = 0;
        auto add = [&](s32 x, s32 length, u8 value) {
            if (length > 0)
                spans[count++] = CoverageSpan{x, length, value};
        };
        add(left, 1, covering(left));
        // The length is 0 or -1 when the two ends touch or coincide; add drops such a span.
        add(left + 1, right - left - 1, coverage.body);
        if (right > left)
            add(right, 1, covering(right));
        painter.paintRow(across, spans, count);
        dirtyTop = across;
        dirtyBottom = across + 1;
    }
    finishShape();
    return true;
}

namespace {
// Of a straight stroke probed in a coverage grid: rows (along the stroke) within this
// many of an end's row may differ from the rows between; those further in do not.
constexpr s32 kEndRows = 3;
// Where the probe's two end rows lie, far enough apart for rows between them alike.
constexpr s32 kProbeStart = kEndRows;
// Works out to 11, with the body row below at 7. Rows 0 to 6 surround the start at 3 and rows 8 to
// 14 the end at 11, which leaves row 7 as the one between them.
constexpr s32 kProbeEnd = kProbeStart + 2 * kEndRows + 2;
constexpr s32 kProbeBody = kProbeStart + kEndRows + 1;
static_assert(kProbeEnd + kEndRows < CoverageGrid::kSize, "the probe fits its grid");
} // namespace

bool CairoImageDrawing::drawStraightHairlineAnywhere(DevicePoint a, DevicePoint b, const ShapePen& pen)
{
    const f64 penPixels = pen.width > 0 ? pen.width * scale : 1.0;
    const bool vertical = a.x == b.x && a.y != b.y;
    const bool horizontal = a.y == b.y && a.x != b.x;
    if (penPixels != 1.0 || vertical == horizontal)
        return false;
    // Told as if the stroke ran down a column; a row's stroke swaps the axes.
    const f64 across = vertical ? a.x : a.y;
    const f64 from = vertical ? std::min(a.y, b.y) : std::min(a.x, b.x);
    const f64 to = vertical ? std::max(a.y, b.y) : std::max(a.x, b.x);
    // The bound keeps the casts to s32 further down, and the few pixels added to them, in range.
    for (f64 v : {across, from, to})
        if (!std::isfinite(v) || std::fabs(v) > 1e8)
            return false;
    const f64 wholeAcross = std::floor(across), wholeFrom = std::floor(from), wholeTo = std::floor(to);
    // At least 8 rows must separate the ends. From 10.3 to 18.9, the end rows are 7 to 13 and 15
    // to 21, and row 14 is left for the body.
    if (wholeTo - wholeFrom < kProbeEnd - kProbeStart)
        return false;
    // The probe: column 1 plus the fraction across, rows at the ends' fractions.
    const f64 probeAcross = 1 + (across - wholeAcross);
    // Only the fractions carry over: a stroke at 40.25 across from 10.3 to 30.8 is probed at 1.25
    // from 3.3 to 11.8.
    const f64 probeFrom = kProbeStart + (from - wholeFrom), probeTo = kProbeEnd + (to - wholeTo);
    const DevicePoint line[2] = {vertical ? DevicePoint{probeAcross, probeFrom} : DevicePoint{probeFrom, probeAcross},
                                 vertical ? DevicePoint{probeAcross, probeTo} : DevicePoint{probeTo, probeAcross}};
    CoverageRasterizer probe;
    probe.reset(0, 0, CoverageGrid::kSize, CoverageGrid::kSize);
    StrokeOutliner outliner;
    outliner.addStroke(probe, line, 2, 1.0, false);
    CoverageGrid grid;
    probe.sweep(EFillRule::NonZero, grid);
    // Reads the grid with the axes swapped for a horizontal stroke, so that row means along the
    // stroke and column across it in both cases.
    auto coverage = [&](s32 row, s32 column) { return vertical ? grid.at[row][column] : grid.at[column][row]; };
    // Only the three columns around the stroke may be touched.
    for (s32 row = 0; row < CoverageGrid::kSize; ++row)
        for (s32 column = 3; column < CoverageGrid::kSize; ++column)
            if (coverage(row, column))
                return false;

    const core::rect<s32>& bounds = painter.getClipBounds();
    if (bounds.upperLeftCorner.x >= bounds.lowerRightCorner.x || bounds.upperLeftCorner.y >= bounds.lowerRightCorner.y)
        return true;
    cairo_surface_flush(target);
    painter.setSolid(pen.colour);
    // The surface column that matches probe column 0, since the probe puts the stroke's own column
    // at 1.
    const s32 firstColumn = static_cast<s32>(wholeAcross) - 1;
    const s32 startRow = static_cast<s32>(wholeFrom), endRow = static_cast<s32>(wholeTo);
    // A probe row painted at a row of the stroke.
    auto paintProbeRow = [&](s32 probeRow, s32 at) {
        CoverageSpan spans[3];
        u32 count = 0;
        for (s32 column = 0; column < 3; ++column)
            if (const u8 value = coverage(probeRow, column))
                spans[count++] = CoverageSpan{firstColumn + column, 1, value};
        if (vertical) {
            if (count)
                painter.paintRow(at, spans, count);
            return;
        }
        // For a horizontal stroke a probe row is a column of surface pixels, so each covered pixel
        // is painted as a row of its own.
        for (u32 i = 0; i < count; ++i) {
            const CoverageSpan one{at, 1, spans[i].coverage};
            painter.paintRow(spans[i].x, &one, 1);
        }
    };
    // Seven rows around each end. The minimum length keeps the two groups and the body apart, so
    // no pixel is blended twice, which would show with a translucent colour.
    for (s32 r = -kEndRows; r <= kEndRows; ++r) {
        paintProbeRow(kProbeStart + r, startRow + r);
        paintProbeRow(kProbeEnd + r, endRow + r);
    }
    const s32 bodyTop = startRow + kEndRows + 1, bodyBottom = endRow - kEndRows;
    for (s32 column = 0; column < 3; ++column) {
        const u8 value = coverage(kProbeBody, column);
        if (!value || bodyTop >= bodyBottom)
            continue;
        if (vertical) {
            painter.paintColumn(firstColumn + column, bodyTop, bodyBottom, value);
        } else {
            const CoverageSpan span{bodyTop, bodyBottom - bodyTop, value};
            painter.paintRow(firstColumn + column, &span, 1);
        }
    }
    // For a horizontal stroke the three probe columns are surface rows. The range is cut to the
    // clip because the end rows may reach past it.
    dirtyTop = std::max(vertical ? startRow - kEndRows : firstColumn, bounds.upperLeftCorner.y);
    dirtyBottom = std::min(vertical ? endRow + kEndRows + 1 : firstColumn + 3, bounds.lowerRightCorner.y);
    finishShape();
    return true;
}

void CairoImageDrawing::drawQuadratic(DevicePoint from, DevicePoint control, DevicePoint to, const ShapePen& pen,
                                      bool halfPixel)
{
    const DevicePoint start = toPixels(from.x, from.y, halfPixel);
    outline.clear();
    outline.push_back(start);
    // The points are converted before flattening, so the tolerance is measured in pixels and a
    // curve stays smooth when zoomed in.
    appendQuadratic(outline, start, toPixels(control.x, control.y, halfPixel), toPixels(to.x, to.y, halfPixel),
                    kFlatteningTolerance);
    fillAndStroke(nullptr, &pen, false, halfPixel);
}

} // namespace kel::video
