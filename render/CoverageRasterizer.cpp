#include "render/CoverageRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kel::video {

namespace {
// Sets the bits of columns [from, to).
void markColumns(u64* marks, s32 from, s32 to)
{
    while (from < to) {
        const s32 bit = from & 63;
        const s32 count = std::min(64 - bit, to - from);
        const u64 ones = count == 64 ? ~u64{0} : ((u64{1} << count) - 1);
        marks[from >> 6] |= ones << bit;
        from += count;
    }
}

// Far outside any surface, yet small enough that products of coordinates stay exact
// enough; NaN becomes 0 so that a bad point bends a figure instead of opening it.
constexpr f64 kCoordinateLimit = 1e7;

f64 sane(f64 v)
{
    if (std::isnan(v))
        return 0;
    return std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
}

} // namespace

void CoverageRasterizer::reset(s32 newLeft, s32 newTop, s32 newRight, s32 newBottom)
{
    // A shape never swept leaves its sums behind: clear them while the old limits hold.
    if (dirty) {
        const std::size_t rows = static_cast<std::size_t>(bottom - top);
        std::fill(accumulation.begin(), accumulation.begin() + static_cast<std::ptrdiff_t>(rows * rowStride), 0.f);
        std::fill(touched.begin(), touched.begin() + static_cast<std::ptrdiff_t>(rows * markWords), u64{0});
        dirty = false;
    }
    left = newLeft;
    top = newTop;
    right = std::max(newLeft, newRight);
    bottom = std::max(newTop, newBottom);
    // Everything outside a shape in progress is zero, whatever the row length, so the
    // buffers only ever grow.
    const std::size_t rows = static_cast<std::size_t>(bottom - top);
    rowStride = 2 * (static_cast<std::size_t>(right - left) + 1);
    markWords = (static_cast<std::size_t>(right - left) + 64) / 64;
    if (accumulation.size() < rows * rowStride)
        accumulation.resize(rows * rowStride, 0.f);
    if (touched.size() < rows * markWords)
        touched.resize(rows * markWords, 0);
    figureOpen = false;
    penX = penY = startX = startY = 0;
}

void CoverageRasterizer::moveTo(f64 x, f64 y)
{
    if (figureOpen)
        closeFigure();
    startX = penX = sane(x);
    startY = penY = sane(y);
    figureOpen = true;
}

void CoverageRasterizer::lineTo(f64 x, f64 y)
{
    if (!figureOpen) {
        moveTo(x, y);
        return;
    }
    x = sane(x);
    y = sane(y);
    addClippedLine(penX, penY, x, y);
    penX = x;
    penY = y;
}

void CoverageRasterizer::closeFigure()
{
    if (!figureOpen)
        return;
    if (penX != startX || penY != startY)
        addClippedLine(penX, penY, startX, startY);
    penX = startX;
    penY = startY;
    figureOpen = false;
}

void CoverageRasterizer::addClippedLine(f64 x0, f64 y0, f64 x1, f64 y1)
{
    if (y0 == y1 || right <= left || bottom <= top)
        return;
    // The limits are usually the shape's own box: most edges lie inside.
    if (std::min(x0, x1) >= left && std::max(x0, x1) <= right && std::min(y0, y1) >= top &&
        std::max(y0, y1) <= bottom) {
        addLine(x0 - left, y0 - top, x1 - left, y1 - top);
        return;
    }
    const f64 boxTop = top, boxBottom = bottom;
    if (std::max(y0, y1) <= boxTop || std::min(y0, y1) >= boxBottom)
        return;
    // Rows outside the limits are dropped: cut the edge to them.
    const f64 slope = (x1 - x0) / (y1 - y0);
    auto cutAt = [&](f64& x, f64& y, f64 limit) {
        x = x0 + (limit - y0) * slope;
        y = limit;
    };
    f64 ax = x0, ay = y0, bx = x1, by = y1;
    if (ay < boxTop)
        cutAt(ax, ay, boxTop);
    else if (ay > boxBottom)
        cutAt(ax, ay, boxBottom);
    if (by < boxTop)
        cutAt(bx, by, boxTop);
    else if (by > boxBottom)
        cutAt(bx, by, boxBottom);

    // Columns are not dropped but folded: what lies left of the limits still covers the
    // pixels to its right, so that part of the edge runs down the left limit instead;
    // what lies right of them covers nothing inside and runs down the right limit.
    const f64 boxLeft = left, boxRight = right;
    f64 cuts[2];
    int cutCount = 0;
    if (ax != bx) {
        for (f64 limit : {boxLeft, boxRight}) {
            const f64 t = (limit - ax) / (bx - ax);
            if (t > 0 && t < 1)
                cuts[cutCount++] = t;
        }
        if (cutCount == 2 && cuts[0] > cuts[1])
            std::swap(cuts[0], cuts[1]);
    }
    f64 fromX = ax, fromY = ay;
    for (int i = 0; i <= cutCount; ++i) {
        f64 toX = bx, toY = by;
        if (i < cutCount) {
            toX = ax + (bx - ax) * cuts[i];
            toY = ay + (by - ay) * cuts[i];
        }
        addLine(std::clamp(fromX, boxLeft, boxRight) - boxLeft, fromY - boxTop,
                std::clamp(toX, boxLeft, boxRight) - boxLeft, toY - boxTop);
        fromX = toX;
        fromY = toY;
    }
}

void CoverageRasterizer::addLine(f64 x0, f64 y0, f64 x1, f64 y1)
{
    f64 direction = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        direction = -1;
    }
    y1 = std::min(y1, static_cast<f64>(bottom - top));
    if (!(y0 < y1))
        return;
    dirty = true;
    const s32 limit = right - left;
    // Coordinates are relative and never negative here, so truncation is floor.
    s32 row = static_cast<s32>(std::max(y0, 0.0));
    f32* sums = &accumulation[static_cast<std::size_t>(row) * rowStride];
    u64* marks = &touched[static_cast<std::size_t>(row) * markWords];
    // The piece of the edge in a row covers, in each pixel it passes, the share right of
    // it; every pixel further right it covers by its whole height.
    auto cell = [&sums, &marks](s32 column, f64 cover, f64 area) {
        sums[2 * column] += static_cast<f32>(area);
        sums[2 * column + 1] += static_cast<f32>(cover);
        marks[column >> 6] |= u64{1} << (column & 63);
    };
    f64 y = y0;

    if (x0 == x1) {
        // Upright edges (box sides, the folded sides of the limits) stay in one column.
        const f64 x = std::clamp(x0, 0.0, static_cast<f64>(limit));
        const s32 column = static_cast<s32>(x);
        if (column >= limit)
            return;
        const f64 share = 1 - (x - column);
        for (; y < y1; ++row, sums += rowStride, marks += markWords) {
            const f64 nextY = std::min(y1, static_cast<f64>(row) + 1);
            const f64 height = (nextY - y) * direction;
            cell(column, height, height * share);
            y = nextY;
        }
        return;
    }

    const f64 slope = (x1 - x0) / (y1 - y0);
    f64 x = x0 + (y - y0) * slope;
    for (; y < y1; ++row, sums += rowStride, marks += markWords) {
        const f64 nextY = std::min(y1, static_cast<f64>(row) + 1);
        const f64 nextX = x0 + (nextY - y0) * slope;
        const f64 height = (nextY - y) * direction;
        // Both ends lie inside the limits, so every point between does too, give or take
        // rounding, which truncation and the column limit absorb.
        const f64 xa = std::min(x, nextX);
        const f64 xb = std::max(x, nextX);
        const s32 first = static_cast<s32>(xa);
        const s32 last = static_cast<s32>(xb);
        if (first == last || xb - xa < 1e-12) {
            if (first < limit)
                cell(first, height, height * (1 - ((xa + xb) * 0.5 - first)));
        } else {
            // Across columns: each gets the height of the part inside it. The first and
            // last are cut by the piece's ends; those between are crossed whole and all
            // get the same.
            const f64 perUnit = height / (xb - xa);
            const f64 firstEnd = static_cast<f64>(first) + 1;
            const f64 firstPart = perUnit * (firstEnd - xa);
            cell(first, firstPart, firstPart * (1 - ((xa + firstEnd) * 0.5 - first)));
            const s32 wholeEnd = std::min(last, limit);
            if (first + 1 < wholeEnd) {
                const f32 area = static_cast<f32>(perUnit * 0.5), cover = static_cast<f32>(perUnit);
                for (s32 column = first + 1; column < wholeEnd; ++column) {
                    sums[2 * column] += area;
                    sums[2 * column + 1] += cover;
                }
                markColumns(marks, first + 1, wholeEnd);
            }
            if (last < limit) {
                const f64 lastPart = perUnit * (xb - last);
                if (lastPart != 0)
                    cell(last, lastPart, lastPart * (1 - (xb - last) * 0.5));
            }
        }
        y = nextY;
        x = nextX;
    }
}

namespace {
// Gathers a row's pixels and stretches into runs, joining neighbours of equal coverage,
// for sinks that take whole rows.
struct RowCollector {
    CoverageSpan* first;
    CoverageSpan* end;
    ICoverageSink& sink;

    void add(s32 x, s32 length, u8 coverage)
    {
        if (end != first) {
            CoverageSpan& last = end[-1];
            if (last.coverage == coverage && last.x + last.length == x) {
                last.length += length;
                return;
            }
        }
        end->x = x;
        end->length = length;
        end->coverage = coverage;
        ++end;
    }
    void pixel(s32 x, s32, u8 coverage) { add(x, 1, coverage); }
    void run(s32 x, s32, s32 length, u8 coverage) { add(x, length, coverage); }
    void endRow(s32 y)
    {
        if (end != first)
            sink.paintRow(y, first, static_cast<u32>(end - first));
        end = first;
    }
};
} // namespace

bool CoverageRasterizer::sweep(EFillRule rule, ICoverageSink& sink)
{
    // A row has at most one run per pixel; the buffer is sized once for the widest row.
    const std::size_t most = static_cast<std::size_t>(right - left) + 1;
    if (spans.size() < most)
        spans.resize(most);
    RowCollector collector{spans.data(), spans.data(), sink};
    return sweepInto(rule, collector);
}

} // namespace kel::video
