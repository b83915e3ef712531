#pragma once
// Paints runs of coverage into 32-bit pixels: a solid colour or a two-colour linear
// gradient, composited over what is there, inside a clip of rectangles. The pixels are
// cairo's image layouts: 0xAARRGGBB words in native order, with premultiplied alpha, or
// with the top byte unused for surfaces without alpha.
#include <vector>
#include "core/SColor.h"
#include "core/kelTypes.h"
#include "core/rect.h"
#include "render/CoverageRasterizer.h"
#include "render/ShapeCoverageCache.h"

namespace kel::video {

class SpanPainter : public ICoverageSink {
public:
    // The pixels painted into; rows are stride bytes apart.
    void setTarget(u8* pixels, s32 width, s32 height, s32 stride, bool hasAlpha);
    // Only pixels inside one of these rectangles (right and bottom exclusive) change.
    // They must not overlap (a pixel in two would be painted twice); outside the target
    // they are cut to it.
    void setClip(const core::rect<s32>* rects, u32 count);
    // The box around the clip inside the target; empty when nothing can be painted.
    const core::rect<s32>& getClipBounds() const { return clipBounds; }

    void setSolid(SColor colour);
    // from at (x1, y1) to to at (x2, y2), padded beyond both ends; pixels take the
    // colour at their centre. Equal end points paint the end colour.
    void setLinearGradient(f64 x1, f64 y1, f64 x2, f64 y2, SColor from, SColor to);

    void paintRow(s32 y, const CoverageSpan* spans, u32 count) override;
    // The pixels (x, top) to (x, bottom - 1), each with the same coverage: what paintRow
    // would leave row by row, without its per-row work (vertical grid lines and borders
    // run the full height of the window).
    void paintColumn(s32 x, s32 top, s32 bottom, u8 coverage);

    // Sweeps the rasterizer's shape into the pixels; the rasterizer's limits must lie
    // inside the clip bounds. False when nothing was painted. With record, what the
    // sweep handed on is appended to it, for replay; only when paintsStraight.
    bool paintShape(CoverageRasterizer& rasterizer, EFillRule rule, std::vector<CoverageStep>* record = nullptr);
    // Whether shapes go from the sweep straight into the pixels (a solid colour or a
    // gradient down the rows, one clip rectangle): the only way recorded steps replay.
    bool paintsStraight() const;
    // Paints recorded steps again, moved by (dx, dy) pixels, exactly as their sweep
    // painted them; only when paintsStraight, and inside the clip as their shape was.
    void replay(const std::vector<CoverageStep>& steps, s32 dx, s32 dy);
    // Joins recorded pixels side by side of one coverage into Pixels steps, which replay
    // paints exactly as the pixels one by one: the top and bottom rows of a box are each
    // one step then.
    static void compactSteps(std::vector<CoverageStep>& steps);

    // Paints a block of coverage (width x height bytes, rows stride bytes apart) with its
    // top left on pixel (x, y), in the solid colour, inside the clip: a glyph's mask.
    void paintMask(s32 x, s32 y, const u8* coverage, s32 width, s32 height, s32 stride);

private:
    struct SolidWriter;
    template <class Writer> struct RecordingWriter;
    SolidWriter straightWriter();
    // replay for an opaque colour and steps that end in an EndRow.
    void replayOpaque(const std::vector<CoverageStep>& steps, s32 dx, s32 dy);
    // replay for a translucent solid colour and steps that end in an EndRow.
    void replayTranslucent(const std::vector<CoverageStep>& steps, s32 dx, s32 dy);
    // The loop of both: rows that end in an EndRow, a lone pixel blended by blendPixel
    // (under, colour, coverage) -> pixel.
    template <class BlendPixel>
    void replayEndedRows(const std::vector<CoverageStep>& steps, s32 dx, s32 dy, BlendPixel blendPixel);
    // Asks for the pixels first..last of the row a few below y.
    void prefetchAhead(s32 y, s32 first, s32 last) const;
    void paintSolidRun(u32* p, s32 length, u32 colour, u32 coverage);
    void paintGradientRun(u32* p, s32 y, s32 x, s32 length, u32 coverage);
    u32 gradientAt(f64 t) const;

    u8* pixels = nullptr;
    s32 width = 0, height = 0, stride = 0;
    bool hasAlpha = false;
    std::vector<core::rect<s32>> clipRects;
    core::rect<s32> clipBounds;

    bool gradient = false;
    u32 solid = 0; // premultiplied 0xAARRGGBB

    // A translucent colour scaled by each coverage level, for replayTranslucent.
    bool shadowLevelsKnown = false;
    u32 shadowColour = 0;
    u32 shadowLevels[256] = {};

    // t at a pixel centre (x + 0.5, y + 0.5) is originT + x * stepX + y * stepY.
    f64 originT = 0, stepX = 0, stepY = 0;
    f64 fromChannels[4] = {}, toChannels[4] = {}; // a, r, g, b, not premultiplied
};

} // namespace kel::video
