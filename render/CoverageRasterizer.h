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

    // The same walk for writers that take pixels as they come, without runs being
    // gathered first: writer.pixel(x, y, coverage) for each pixel an edge touched,
    // writer.run(x, y, length, coverage) for the stretch between two of them, and
    // writer.endRow(y) after each row that had edges. Coverage 0 is not handed on; x
    // stays inside the limits.
    template <class Writer> bool sweepInto(EFillRule rule, Writer& writer)
    {
        closeFigure();
        sweptTop = bottom;
        sweptBottom = top;
        if (!dirty)
            return false;
        dirty = false;
        bool any = false;
        const s32 width = right - left;
        const s32 words = static_cast<s32>(markWords);
        for (s32 row = top; row < bottom; ++row) {
            const std::size_t line = static_cast<std::size_t>(row - top);
            f32* sums = &accumulation[line * rowStride];
            u64* marks = &touched[line * markWords];
            f32 covered = 0; // the winding left of the current column
            s32 previous = -1;
            bool painted = false;
            for (s32 word = 0; word < words; ++word) {
                u64 bits = marks[word];
                if (!bits)
                    continue;
                marks[word] = 0;
                do {
                    const s32 column = word * 64 + __builtin_ctzll(bits);
                    bits &= bits - 1;
                    // Untouched columns since the last touched one share its winding.
                    if (column > previous + 1)
                        if (const u8 coverage = toCoverage(covered, rule)) {
                            writer.run(left + previous + 1, row, column - previous - 1, coverage);
                            painted = true;
                        }
                    f32* cell = &sums[2 * column];
                    if (const u8 coverage = toCoverage(covered + cell[0], rule)) {
                        writer.pixel(left + column, row, coverage);
                        painted = true;
                    }
                    covered += cell[1];
                    cell[0] = cell[1] = 0;
                    previous = column;
                } while (bits);
            }
            if (previous < 0)
                continue;
            if (previous + 1 < width)
                if (const u8 coverage = toCoverage(covered, rule)) {
                    writer.run(left + previous + 1, row, width - previous - 1, coverage);
                    painted = true;
                }
            writer.endRow(row);
            if (painted) {
                any = true;
                sweptTop = std::min(sweptTop, row);
                sweptBottom = row + 1;
            }
        }
        return any;
    }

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
