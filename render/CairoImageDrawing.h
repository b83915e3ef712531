#pragma once
// Fills and strokes drawn straight into the pixels of the cairo image surface a cairo
// context draws on, with exact-area anti-aliasing. Cairo's own anti-aliased scan
// conversion costs several times as much for the shapes of a page; this takes the
// common cases (solid and two-colour linear fills, solid pens with round joins and caps)
// and leaves the rest to cairo: attach answers false when the context draws on anything
// but a 32-bit image surface, through a rotating or stretching transform, or inside a
// clip that is not made of whole-pixel rectangles.
//
// Coordinates are the context's user space; halfPixel moves a shape by half a unit in
// both directions first, as the toolkit does for pens of odd width.
#include <cairo.h>
#include <vector>
#include "core/SColor.h"
#include "core/rect.h"
#include "render/CoverageRasterizer.h"
#include "render/ShapeCoverageCache.h"
#include "render/SpanPainter.h"
#include "render/StrokeOutliner.h"
#include "render/curveFlattening.h"

namespace kel::video {

struct ShapeFill {
    SColor colour;
    // When set, a linear gradient from this colour at (x1, y1) to colour at (x2, y2).
    const SColor* gradientFrom = nullptr;
    f64 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct ShapePen {
    SColor colour;
    f64 width = 1; // user-space units; 0 or less is a hairline, one pixel wide at any scale
};

class CairoImageDrawing {
public:
    // Whether shapes can go straight into what context draws on now, with a pen of
    // penWidth user-space units (0 for none). Cheap when nothing changed since the last
    // call. Pens wider than any a page draws are left to cairo: their round bends would
    // take thousands of segments each.
    bool attach(cairo_t* context, f64 penWidth = 0);
    // The clip was changed: read it again on the next attach.
    void forgetClip()
    {
        clipKnown = false;
        clipIsReset = false;
    }
    // The clip was reset to none: what was read of no clip on the same target, through
    // the same transform, serves again (every text node clips and resets).
    void clipWasReset()
    {
        clipKnown = false;
        clipIsReset = true;
    }

    // A closed figure: filled by the even-odd rule, then its border stroked.
    void drawPolygon(const DevicePoint* points, u32 count, const ShapeFill* fill, const ShapePen* pen,
                     bool halfPixel);
    void drawEllipse(f64 left, f64 top, f64 right, f64 bottom, const ShapeFill* fill, const ShapePen* pen,
                     bool halfPixel);
    void drawPolyline(const DevicePoint* points, u32 count, const ShapePen& pen, bool halfPixel);
    void drawQuadratic(DevicePoint from, DevicePoint control, DevicePoint to, const ShapePen& pen, bool halfPixel);

    // Whether coverage masks (glyphs) can go straight into what context draws on: as
    // attach, and with one pixel per unit of user space, the size masks are made at.
    bool attachForMasks(cairo_t* context);
    // A point of user space in the surface's pixels.
    DevicePoint userToPixels(f64 x, f64 y) const { return toPixels(x, y, false); }
    // Masks painted in one colour, between beginMasks and endMasks; cairo is told of the
    // changed pixels at the end. x and y are the surface pixel of the mask's top left.
    void beginMasks(SColor colour);
    void paintMask(s32 x, s32 y, const u8* coverage, s32 width, s32 height);
    void endMasks();

private:
    bool attachTarget(cairo_t* context);
    void readClip(cairo_t* context);
    DevicePoint toPixels(f64 x, f64 y, bool halfPixel) const;
    // The box around the outline's points; false when it has none that are numbers.
    struct OutlineBox {
        f64 minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    bool measureOutline(OutlineBox& box) const;
    // Limits the rasterizer to the clip and the outline's box grown by margin pixels,
    // so that its buffers stay as small as the shape; false when nothing can show.
    bool startShape(const OutlineBox& box, f64 margin);
    void fillAndStroke(const ShapeFill* fill, const ShapePen* pen, bool closed, bool halfPixel);
    // Paints the shape of this form started by startShape in the painter's colour:
    // from the cache when the outline was swept before at the same fraction of a pixel,
    // else with addEdges' edges swept by rule (and kept for the next time).
    template <class AddEdges>
    void paintCoverage(const ShapeCoverageCache::Form& form, EFillRule rule, AddEdges addEdges);
    void noteSwept(s32 top, s32 bottom);
    void finishShape();
    // A pixel-wide stroke along a row or a column through pixel centres, in pixels:
    // every pixel but the two ends has the same coverage, so its rows are painted
    // without scan conversion (the grid of a page, most lines at zoom 1). False, with
    // nothing drawn, for any other stroke.
    bool drawStraightHairline(DevicePoint a, DevicePoint b, const ShapePen& pen);
    // The same for such a stroke anywhere (the grid at most zooms): the scan conversion
    // of a short stroke falling on the same fractions of a pixel across and at both ends
    // gives the coverage of the rows near the ends and of every row between them, which
    // are alike. False, with nothing drawn, for a stroke too short to have such rows.
    bool drawStraightHairlineAnywhere(DevicePoint a, DevicePoint b, const ShapePen& pen);

    cairo_surface_t* target = nullptr;
    u8* pixels = nullptr;
    s32 width = 0, height = 0, stride = 0;
    bool hasAlpha = false;
    // User space to pixels: uniform scale, then translation.
    f64 scale = 1, shiftX = 0, shiftY = 0;
    cairo_matrix_t matrix = {};
    f64 deviceOffsetX = 0, deviceOffsetY = 0;

    bool clipKnown = false;
    bool clipUsable = false;
    f64 clipExtents[4] = {};
    std::vector<core::rect<s32>> clipRects;

    // What was read of no clip, and of which target and transform.
    bool clipIsReset = false;
    struct TargetState {
        cairo_surface_t* surface = nullptr;
        u8* pixels = nullptr;
        s32 width = 0, height = 0, stride = 0;
        f64 offsetX = 0, offsetY = 0;
        cairo_matrix_t matrix = {};
        f64 extents[4] = {};
        bool operator==(const TargetState& o) const;
    };
    TargetState targetState() const;
    bool unclippedKnown = false;
    TargetState unclippedTarget;
    bool unclippedUsable = false;
    std::vector<core::rect<s32>> unclippedRects;

    // Rows changed by the shape being drawn, to tell cairo afterwards.
    s32 dirtyTop = 0, dirtyBottom = 0;

    // The limits startShape gave the rasterizer, and whether the clip cut them: a shape
    // cut by it is not the same coverage elsewhere.
    s32 limitLeft = 0, limitTop = 0, limitRight = 0, limitBottom = 0;
    bool limitsWhole = false;

    CoverageRasterizer rasterizer;
    ShapeCoverageCache coverageCache;
    SpanPainter painter;
    StrokeOutliner stroker;
    std::vector<DevicePoint> outline; // the shape in pixels
};

} // namespace kel::video
