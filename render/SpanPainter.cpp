#include "render/SpanPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kel::video {

namespace {
// Two 8-bit products held in the 16-bit halves of v, each divided by 255 and rounded.
inline u32 divideLanesBy255(u32 v)
{
    v += 0x00800080u;
    return ((v + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Every channel of p times a / 255.
inline u32 scalePixel(u32 p, u32 a)
{
    return divideLanesBy255((p & 0x00FF00FFu) * a) | (divideLanesBy255(((p >> 8) & 0x00FF00FFu) * a) << 8);
}

// Premultiplied source over the destination.
inline u32 over(u32 source, u32 destination)
{
    return source + scalePixel(destination, 255 - (source >> 24));
}

// An opaque colour over the destination by coverage: one multiply per channel pair,
// within one level of the exact result.
inline u32 mixOpaque(u32 destination, u32 colour, u32 coverage)
{
    const u32 a = coverage + (coverage >> 7); // 0..256
    const u32 b = 256 - a;
    const u32 rb = (((colour & 0x00FF00FFu) * a + (destination & 0x00FF00FFu) * b) >> 8) & 0x00FF00FFu;
    const u32 ag = (((colour >> 8) & 0x00FF00FFu) * a + ((destination >> 8) & 0x00FF00FFu) * b) & 0xFF00FF00u;
    return rb | ag;
}

#if defined(__SSE2__)
// Four pixels at a time, with the arithmetic of the functions above done in 16-bit lanes,
// one per channel: every product and sum they form stays below 65536, so the lanes give
// exactly their results.
struct FourPixels {
    const __m128i zero = _mm_setzero_si128();

    __m128i load(const u32* p, u32 opaqueBits) const
    {
        return _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi32(opaqueBits));
    }
    // scalePixel of each pixel by the same a.
    __m128i scale(__m128i pixels, __m128i a) const
    {
        const __m128i bias = _mm_set1_epi16(128);
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), a), bias);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), a), bias);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        return _mm_packus_epi16(lo, hi);
    }
    // mixOpaque of colour (unpacked to lanes) over each pixel, with the weights of the
    // two pixels of each half in aLo, aHi (colour) and bLo, bHi (pixel).
    __m128i mix(__m128i pixels, __m128i colour, __m128i aLo, __m128i aHi, __m128i bLo, __m128i bHi) const
    {
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(colour, aLo), _mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), bLo));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(colour, aHi), _mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), bHi));
        return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
    }
    __m128i unpackedColour(u32 colour) const { return _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero); }
};
#endif

// How far ahead rows are fetched while painting.
constexpr s32 kPrefetchRows = 4;

u32 premultiply(SColor colour)
{
    const u32 a = colour.getAlpha();
    const u32 opaque = 0xFF000000u | (colour.color & 0x00FFFFFFu);
    return a == 255 ? opaque : ((scalePixel(opaque, a) & 0x00FFFFFFu) | (a << 24));
}
} // namespace

void SpanPainter::setTarget(u8* targetPixels, s32 targetWidth, s32 targetHeight, s32 targetStride,
                            bool targetHasAlpha)
{
    pixels = targetPixels;
    width = std::max(0, targetWidth);
    height = std::max(0, targetHeight);
    stride = targetStride;
    hasAlpha = targetHasAlpha;
    const core::rect<s32> whole(0, 0, width, height);
    setClip(&whole, 1);
}

void SpanPainter::setClip(const core::rect<s32>* rects, u32 count)
{
    clipRects.clear();
    clipBounds = core::rect<s32>(0, 0, 0, 0);
    for (u32 i = 0; i < count; ++i) {
        core::rect<s32> r(std::max(rects[i].upperLeftCorner.x, 0), std::max(rects[i].upperLeftCorner.y, 0),
                          std::min(rects[i].lowerRightCorner.x, width), std::min(rects[i].lowerRightCorner.y, height));
        if (r.upperLeftCorner.x >= r.lowerRightCorner.x || r.upperLeftCorner.y >= r.lowerRightCorner.y)
            continue;
        if (clipRects.empty()) {
            clipBounds = r;
        } else {
            clipBounds.upperLeftCorner.x = std::min(clipBounds.upperLeftCorner.x, r.upperLeftCorner.x);
            clipBounds.upperLeftCorner.y = std::min(clipBounds.upperLeftCorner.y, r.upperLeftCorner.y);
            clipBounds.lowerRightCorner.x = std::max(clipBounds.lowerRightCorner.x, r.lowerRightCorner.x);
            clipBounds.lowerRightCorner.y = std::max(clipBounds.lowerRightCorner.y, r.lowerRightCorner.y);
        }
        clipRects.push_back(r);
    }
}

void SpanPainter::setSolid(SColor colour)
{
    gradient = false;
    solid = premultiply(colour);
}

void SpanPainter::setLinearGradient(f64 x1, f64 y1, f64 x2, f64 y2, SColor from, SColor to)
{
    const f64 dx = x2 - x1, dy = y2 - y1;
    const f64 lengthSquared = dx * dx + dy * dy;
    if (!(lengthSquared > 1e-12) || !std::isfinite(lengthSquared) || from == to) {
        setSolid(to);
        return;
    }
    gradient = true;
    stepX = dx / lengthSquared;
    stepY = dy / lengthSquared;
    originT = ((0.5 - x1) * dx + (0.5 - y1) * dy) / lengthSquared;
    // Colours mix before alpha is applied, as cairo's gradients do: a see-through end
    // fades, it does not darken the other end's colour.
    for (int i = 0; i < 4; ++i) {
        fromChannels[i] = static_cast<f64>((from.color >> (24 - 8 * i)) & 0xFF);
        toChannels[i] = static_cast<f64>((to.color >> (24 - 8 * i)) & 0xFF);
    }
}

u32 SpanPainter::gradientAt(f64 t) const
{
    t = t > 0 ? std::min(t, 1.0) : 0.0; // NaN too
    u32 pixel = 0;
    for (int i = 0; i < 4; ++i) {
        const f64 channel = fromChannels[i] + (toChannels[i] - fromChannels[i]) * t;
        pixel = (pixel << 8) | static_cast<u32>(channel + 0.5);
    }
    return premultiply(SColor(pixel));
}

// Paints a solid colour, or an opaque gradient down the rows, straight from the
// sweep, for a shape inside one clip rectangle: no runs gathered, no clipping
// left to do. Each pixel is blended as paintRow blends it.
struct SpanPainter::SolidWriter {
    SpanPainter& painter;
    u32* row = nullptr;
    s32 rowY = -1;
    u32 colour = 0;
    u32 opaqueBits = 0;
    // Where the row before had pixels, to fetch ahead there; pixels come left to right.
    s32 firstX = 0, lastX = 0;

    void startRow(s32 y, s32 x)
    {
        rowY = y;
        row = reinterpret_cast<u32*>(painter.pixels + static_cast<std::ptrdiff_t>(y) * painter.stride);
        if (painter.gradient)
            colour = painter.gradientAt(painter.originT + painter.stepY * y);
        painter.prefetchAhead(y, firstX, lastX);
        firstX = x;
    }
    void pixel(s32 x, s32 y, u8 coverage)
    {
        if (y != rowY)
            startRow(y, x);
        blendPixel(x, coverage);
    }
    void run(s32 x, s32 y, s32 length, u8 coverage)
    {
        if (y != rowY)
            startRow(y, x);
        blendRun(x, length, coverage);
    }
    // The two above in the current row.
    void blendPixel(s32 x, u8 coverage)
    {
        lastX = x;
        if ((colour >> 24) == 255)
            row[x] = coverage == 255 ? colour : mixOpaque(row[x] | opaqueBits, colour, coverage);
        else
            row[x] = over(scalePixel(colour, coverage), row[x] | opaqueBits);
    }
    void blendRun(s32 x, s32 length, u8 coverage)
    {
        lastX = x + length - 1;
        painter.paintSolidRun(row + x, length, colour, coverage);
    }
    // Pixels side by side, each as blendPixel blends it: for an opaque colour a run
    // blends them alike; a translucent run leaves pixels a blend of nothing would not
    // change, where blendPixel still marks them opaque.
    void blendPixels(s32 x, s32 length, u8 coverage)
    {
        lastX = x + length - 1;
        u32* p = row + x;
        if ((colour >> 24) == 255) {
            painter.paintSolidRun(p, length, colour, coverage);
            return;
        }
        const u32 source = scalePixel(colour, coverage);
        for (u32* const end = p + length; p != end; ++p)
            *p = over(source, *p | opaqueBits);
    }
    void endRow(s32) {}
};

// Hands the steps on and keeps them.
template <class Writer> struct SpanPainter::RecordingWriter {
    Writer& writer;
    std::vector<CoverageStep>& steps;

    void pixel(s32 x, s32 y, u8 coverage)
    {
        steps.push_back(CoverageStep{x, y, 1, coverage, CoverageStep::Pixel});
        writer.pixel(x, y, coverage);
    }
    void run(s32 x, s32 y, s32 length, u8 coverage)
    {
        steps.push_back(CoverageStep{x, y, length, coverage, CoverageStep::Run});
        writer.run(x, y, length, coverage);
    }
    void endRow(s32 y)
    {
        steps.push_back(CoverageStep{0, y, 0, 0, CoverageStep::EndRow});
        writer.endRow(y);
    }
};

bool SpanPainter::paintsStraight() const
{
    // A translucent solid colour (a shadow) blends the same way pixel by pixel;
    // a gradient along the rows or a translucent one changes along a row.
    const bool direct = gradient ? (stepX == 0 && fromChannels[0] == 255 && toChannels[0] == 255) : true;
    return pixels && direct && clipRects.size() == 1;
}

SpanPainter::SolidWriter SpanPainter::straightWriter()
{
    SolidWriter writer{*this};
    writer.colour = solid;
    writer.opaqueBits = hasAlpha ? 0u : 0xFF000000u;
    return writer;
}

bool SpanPainter::paintShape(CoverageRasterizer& rasterizer, EFillRule rule, std::vector<CoverageStep>* record)
{
    if (!paintsStraight())
        return rasterizer.sweep(rule, *this);
    SolidWriter writer = straightWriter();
    if (!record)
        return rasterizer.sweepInto(rule, writer);
    RecordingWriter<SolidWriter> recording{writer, *record};
    return rasterizer.sweepInto(rule, recording);
}

void SpanPainter::replay(const std::vector<CoverageStep>& steps, s32 dx, s32 dy)
{
    // Kept steps end in an EndRow (compactSteps sees to it), and the colour is opaque or
    // not for the whole shape (a gradient straight from the sweep is opaque at both
    // ends): most shapes go through the loop that relies on both.
    if (!steps.empty() && steps.back().kind == CoverageStep::EndRow) {
        if (gradient || (solid >> 24) == 255)
            replayOpaque(steps, dx, dy);
        else
            replayTranslucent(steps, dx, dy);
        return;
    }
    // A row's steps run up to its EndRow: the row is started once, not checked for at
    // every pixel as the sweep's writer must.
    SolidWriter writer = straightWriter();
    const CoverageStep* step = steps.data();
    const CoverageStep* const end = step + steps.size();
    while (step != end) {
        if (step->kind != CoverageStep::EndRow)
            writer.startRow(step->y + dy, step->x + dx);
        for (; step != end && step->kind != CoverageStep::EndRow; ++step) {
            if (step->kind == CoverageStep::Pixel)
                writer.blendPixel(step->x + dx, step->coverage);
            else if (step->kind == CoverageStep::Pixels)
                writer.blendPixels(step->x + dx, step->length, step->coverage);
            else
                writer.blendRun(step->x + dx, step->length, step->coverage);
        }
        if (step != end)
            ++step;
    }
}

template <class BlendPixel>
void SpanPainter::replayEndedRows(const std::vector<CoverageStep>& steps, s32 dx, s32 dy, BlendPixel blendPixel)
{
    SolidWriter writer = straightWriter();
    const CoverageStep* step = steps.data();
    const CoverageStep* const end = step + steps.size();
    while (step != end) {
        if (step->kind == CoverageStep::EndRow) {
            ++step;
            continue;
        }
        writer.startRow(step->y + dy, step->x + dx);
        u32* const row = writer.row + dx;
        const u32 colour = writer.colour;
        for (; step->kind != CoverageStep::EndRow; ++step) {
            u32* p = row + step->x;
            if (step->kind == CoverageStep::Pixel)
                *p = blendPixel(*p | writer.opaqueBits, colour, step->coverage);
            else if (step->kind == CoverageStep::Pixels)
                writer.blendPixels(step->x + dx, step->length, step->coverage);
            else
                paintSolidRun(p, step->length, colour, step->coverage);
        }
        writer.lastX = step[-1].x + dx + step[-1].length - 1;
        ++step;
    }
}

void SpanPainter::replayTranslucent(const std::vector<CoverageStep>& steps, s32 dx, s32 dy)
{
    // A shadow: one translucent colour, blended over every pixel as blendPixel and
    // blendRun blend it. The colour at every level is worked out once for the page's
    // shadows, all alike.
    if (!shadowLevelsKnown || shadowColour != solid) {
        for (u32 level = 0; level < 256; ++level)
            shadowLevels[level] = scalePixel(solid, level);
        shadowColour = solid;
        shadowLevelsKnown = true;
    }
    const u32* const levels = shadowLevels;
    replayEndedRows(steps, dx, dy,
                    [levels](u32 under, u32, u32 coverage) { return over(levels[coverage], under); });
}

void SpanPainter::replayOpaque(const std::vector<CoverageStep>& steps, s32 dx, s32 dy)
{
    replayEndedRows(steps, dx, dy, [](u32 under, u32 colour, u32 coverage) {
        return coverage == 255 ? colour : mixOpaque(under, colour, coverage);
    });
}

void SpanPainter::compactSteps(std::vector<CoverageStep>& steps)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const CoverageStep step = steps[i];
        if (step.kind == CoverageStep::Pixel && kept > 0) {
            CoverageStep& before = steps[kept - 1];
            const bool pixels = before.kind == CoverageStep::Pixel || before.kind == CoverageStep::Pixels;
            if (pixels && before.y == step.y && before.coverage == step.coverage && before.x + before.length == step.x) {
                before.kind = CoverageStep::Pixels;
                ++before.length;
                continue;
            }
        }
        steps[kept++] = step;
    }
    steps.resize(kept);
    if (!steps.empty() && steps.back().kind != CoverageStep::EndRow)
        steps.push_back(CoverageStep{0, steps.back().y, 0, 0, CoverageStep::EndRow});
}

void SpanPainter::paintRow(s32 y, const CoverageSpan* spans, u32 count)
{
    if (!pixels || y < 0 || y >= height || count == 0)
        return;
    u32* row = reinterpret_cast<u32*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
    prefetchAhead(y, std::max(spans[0].x, 0), std::min(spans[count - 1].x + spans[count - 1].length, width) - 1);
    // A colour for the whole row unless the gradient changes along it.
    const bool perPixel = gradient && stepX != 0;
    const u32 colour = perPixel ? 0 : (gradient ? gradientAt(originT + stepY * y) : solid);
    const u32 opaqueBits = hasAlpha ? 0u : 0xFF000000u;
    for (const core::rect<s32>& clip : clipRects) {
        if (y < clip.upperLeftCorner.y || y >= clip.lowerRightCorner.y)
            continue;
        const s32 clipLeft = clip.upperLeftCorner.x, clipRight = clip.lowerRightCorner.x;
        for (u32 i = 0; i < count; ++i) {
            const s32 from = std::max(spans[i].x, clipLeft);
            const s32 to = std::min(spans[i].x + spans[i].length, clipRight);
            if (from >= to)
                continue;
            if (perPixel) {
                paintGradientRun(row + from, y, from, to - from, spans[i].coverage);
            } else if (to - from == 1) {
                // Edge pixels come one by one: blended here rather than through a run.
                if ((colour >> 24) == 255) {
                    row[from] = mixOpaque(row[from] | opaqueBits, colour, spans[i].coverage);
                } else {
                    const u32 source = scalePixel(colour, spans[i].coverage);
                    row[from] = over(source, row[from] | opaqueBits);
                }
            } else {
                paintSolidRun(row + from, to - from, colour, spans[i].coverage);
            }
        }
    }
}

void SpanPainter::paintColumn(s32 x, s32 top, s32 bottom, u8 coverage)
{
    if (!pixels || x < 0 || x >= width)
        return;
    top = std::max(top, 0);
    bottom = std::min(bottom, height);
    if (gradient) {
        // The colour changes from row to row: each row as a span of its own.
        const CoverageSpan span{x, 1, coverage};
        for (s32 y = top; y < bottom; ++y)
            paintRow(y, &span, 1);
        return;
    }
    const u32 opaqueBits = hasAlpha ? 0u : 0xFF000000u;
    const bool opaque = (solid >> 24) == 255;
    const u32 source = opaque ? 0 : scalePixel(solid, coverage);
    for (const core::rect<s32>& clip : clipRects) {
        if (x < clip.upperLeftCorner.x || x >= clip.lowerRightCorner.x)
            continue;
        const s32 from = std::max(top, clip.upperLeftCorner.y), to = std::min(bottom, clip.lowerRightCorner.y);
        u8* p = pixels + static_cast<std::ptrdiff_t>(from) * stride + static_cast<std::ptrdiff_t>(x) * 4;
        // A column mostly crosses one colour (the page under a grid line): while the
        // pixels repeat, the blend of the one above is used again.
        u32 seen = 0, blended = 0;
        bool any = false;
        for (s32 y = from; y < to; ++y, p += stride) {
            u32& pixel = *reinterpret_cast<u32*>(p);
            const u32 under = pixel | opaqueBits;
            if (!any || under != seen) {
                seen = under;
                blended = opaque ? mixOpaque(under, solid, coverage) : over(source, under);
                any = true;
            }
            pixel = blended;
        }
    }
}

void SpanPainter::paintMask(s32 x, s32 y, const u8* coverage, s32 maskWidth, s32 maskHeight, s32 maskStride)
{
    if (!pixels || !coverage || maskWidth <= 0 || maskHeight <= 0)
        return;
    const u32 opaqueBits = hasAlpha ? 0u : 0xFF000000u;
    const bool opaque = (solid >> 24) == 255;
    for (const core::rect<s32>& clip : clipRects) {
        const s32 left = std::max(x, clip.upperLeftCorner.x), right = std::min(x + maskWidth, clip.lowerRightCorner.x);
        const s32 top = std::max(y, clip.upperLeftCorner.y), bottom = std::min(y + maskHeight, clip.lowerRightCorner.y);
        if (left >= right || top >= bottom)
            continue;
        for (s32 row = top; row < bottom; ++row) {
            u32* p = reinterpret_cast<u32*>(pixels + static_cast<std::ptrdiff_t>(row) * stride) + left;
            const u8* c = coverage + static_cast<std::ptrdiff_t>(row - y) * maskStride + (left - x);
            const u8* const rowEnd = c + (right - left);
            if (!opaque) {
                for (; c != rowEnd; ++p, ++c)
                    if (*c)
                        *p = over(scalePixel(solid, *c), *p | opaqueBits);
                continue;
            }
#if defined(__SSE2__)
            // Four pixels at a time; four without coverage (much of a glyph's box) are
            // passed over, and those among four without coverage are left as they were.
            const FourPixels four;
            const __m128i lanes = four.unpackedColour(solid);
            for (; rowEnd - c >= 4; p += 4, c += 4) {
                u32 amounts;
                std::memcpy(&amounts, c, 4);
                if (amounts == 0)
                    continue;
                const __m128i levels = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(amounts)), four.zero);
                const __m128i a = _mm_add_epi16(levels, _mm_srli_epi16(levels, 7));
                const __m128i b = _mm_sub_epi16(_mm_set1_epi16(256), a);
                const __m128i aPairs = _mm_unpacklo_epi16(a, a), bPairs = _mm_unpacklo_epi16(b, b);
                const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const __m128i mixed =
                    four.mix(_mm_or_si128(under, _mm_set1_epi32(static_cast<int>(opaqueBits))), lanes,
                             _mm_unpacklo_epi32(aPairs, aPairs), _mm_unpackhi_epi32(aPairs, aPairs),
                             _mm_unpacklo_epi32(bPairs, bPairs), _mm_unpackhi_epi32(bPairs, bPairs));
                const __m128i untouched = _mm_cmpeq_epi32(_mm_unpacklo_epi16(levels, four.zero), four.zero);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(_mm_and_si128(untouched, under),
                                                                             _mm_andnot_si128(untouched, mixed)));
            }
#endif
            for (; c != rowEnd; ++p, ++c) {
                const u32 amount = *c;
                if (amount == 0)
                    continue;
                *p = amount == 255 ? solid : mixOpaque(*p | opaqueBits, solid, amount);
            }
        }
    }
}

void SpanPainter::prefetchAhead(s32 y, s32 first, s32 last) const
{
    // Shapes lie scattered over a surface far larger than the caches: the row a little
    // further down is asked for while this one is painted, so that its edge pixels, read
    // for blending, are there in time.
    if (y + kPrefetchRows >= height || first > last)
        return;
    const u8* ahead = pixels + static_cast<std::ptrdiff_t>(y + kPrefetchRows) * stride;
    __builtin_prefetch(ahead + static_cast<std::ptrdiff_t>(first) * 4, 1);
    __builtin_prefetch(ahead + static_cast<std::ptrdiff_t>(last) * 4, 1);
}

void SpanPainter::paintSolidRun(u32* p, s32 length, u32 colour, u32 coverage)
{
    u32* const end = p + length;
    if ((colour >> 24) == 255) {
        if (coverage == 255) {
            std::fill(p, end, colour);
        } else {
            const u32 opaqueBits = hasAlpha ? 0u : 0xFF000000u;
#if defined(__SSE2__)
            const FourPixels four;
            const __m128i a = _mm_set1_epi16(static_cast<short>(coverage + (coverage >> 7)));
            const __m128i b = _mm_sub_epi16(_mm_set1_epi16(256), a);
            const __m128i lanes = four.unpackedColour(colour);
            for (; end - p >= 4; p += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four.mix(four.load(p, opaqueBits), lanes, a, a, b, b));
#endif
            for (; p != end; ++p)
                *p = mixOpaque(*p | opaqueBits, colour, coverage);
        }
        return;
    }
    const u32 source = scalePixel(colour, coverage);
    if (source == 0)
        return;
    // Surfaces without alpha leave the top byte undefined: read it as opaque.
    const u32 opaqueBits = hasAlpha ? 0u : 0xFF000000u;
#if defined(__SSE2__)
    // A shadow's inside is a long run of one translucent colour.
    const FourPixels four;
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - (source >> 24)));
    const __m128i sources = _mm_set1_epi32(static_cast<int>(source));
    for (; end - p >= 4; p += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                         _mm_add_epi32(sources, four.scale(four.load(p, opaqueBits), inverse)));
#endif
    for (; p != end; ++p)
        *p = over(source, *p | opaqueBits);
}

void SpanPainter::paintGradientRun(u32* p, s32 y, s32 x, s32 length, u32 coverage)
{
    u32* const end = p + length;
    const u32 opaqueBits = hasAlpha ? 0u : 0xFF000000u;
    f64 t = originT + stepY * y + stepX * x;
    for (; p != end; ++p, t += stepX)
        *p = over(scalePixel(gradientAt(t), coverage), *p | opaqueBits);
}

} // namespace kel::video
