#pragma once
// Scan conversion with exact area coverage: each pixel an edge passes through gets the
// share of its area the shape covers, so edges are anti-aliased without supersampling.
// Edges add their cover and area into an accumulation row per pixel row and mark the
// columns they touched; a sweep walks only the marked columns and turns the stretches
// between them into runs of equal coverage. The inside of a shape therefore costs one
// run per row, not one step per pixel.
//
// Coordinates are pixels, with pixel (x, y) spanning [x, x+1) x [y, y+1).
#include <algorithm>
#include <cmath>
#include <vector>
#include "core/kelTypes.h"

namespace kel::video {

enum class EFillRule { NonZero, EvenOdd };

// A run of pixels of one row, all with the same coverage (1..255).
struct CoverageSpan {
    s32 x;
    s32 length;
    u8 coverage;
};

// Receives the runs of a shape, one row at a time, rows top to bottom.
class ICoverageSink {
public:
    virtual ~ICoverageSink() = default;
    virtual void paintRow(s32 y, const CoverageSpan* spans, u32 count) = 0;
};

class CoverageRasterizer {
public:
    // Starts a new shape limited to the pixels [left, right) x [top, bottom). Storage is
    // kept from earlier shapes, so steady drawing allocates nothing.
    void reset(s32 left, s32 top, s32 right, s32 bottom);

    // Figures are closed on their own: moveTo ends the one before with an edge back to
    // its start, and so does sweep.
    void moveTo(f64 x, f64 y);
    void lineTo(f64 x, f64 y);
    void closeFigure();
    // A closed figure of count points.
    template <class Point> void addPolygon(const Point* points, u32 count)
    {
        if (count == 0)
            return;
        moveTo(points[0].x, points[0].y);
        for (u32 i = 1; i < count; ++i)
            lineTo(points[i].x, points[i].y);
        closeFigure();
    }

    // Hands every run of the shape to sink; false when the shape covers no pixel.
    bool sweep(EFillRule rule, ICoverageSink& sink);

    // The rows the last sweep went through, bottom exclusive.
    s32 getSweptTop() const { return sweptTop; }
    s32 getSweptBottom() const { return sweptBottom; }

private:
    void addClippedLine(f64 x0, f64 y0, f64 x1, f64 y1);
    // An edge inside the limits, in coordinates relative to their top left corner.
    void addLine(f64 x0, f64 y0, f64 x1, f64 y1);
    static u8 toCoverage(f32 value, EFillRule rule)
    {
        // Whole windings are 255; beyond one the even-odd rule folds back, non-zero stays.
        s32 amount = static_cast<s32>(std::min(std::fabs(value), 1e6f) * 255.f + 0.5f);
        if (amount <= 255)
            return static_cast<u8>(amount);
        if (rule == EFillRule::NonZero)
            return 255;
        amount %= 510;
        return static_cast<u8>(amount > 255 ? 510 - amount : amount);
    }

    s32 left = 0, top = 0, right = 0, bottom = 0;
    f64 startX = 0, startY = 0, penX = 0, penY = 0;
    bool figureOpen = false;

    // Per row of the limits: per column the area and cover edges left in it, and bits
    // of the columns touched. The limits are a shape's box, so the sweep simply reads
    // every row's bits.
    std::size_t rowStride = 0, markWords = 0;
    std::vector<f32> accumulation;
    std::vector<u64> touched;
    bool dirty = false; // edges added since the last sweep
    s32 sweptTop = 0, sweptBottom = 0;

    std::vector<CoverageSpan> spans; // one row's runs
};

} // namespace kel::video
