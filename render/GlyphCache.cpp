/*
 * Draws glyph outlines through cairo into 8-bit coverage masks and keeps them in a hash table
 * within a byte budget. A caller first trades a Pango font and scale for a face number in faceOf,
 * then asks find for masks by face, glyph and subpixel phase. A miss goes through rasterize, and
 * evict drops the longest unused masks once their sum exceeds the budget. Since clear also drops
 * the faces and numbers start again at 1, face numbers and mask pointers from before it no longer
 * hold.
 */
#include "render/GlyphCache.h"

#include <pango/pangocairo.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "core/kelMath.h"

using kel::f32;
using kel::s32;
using kel::u32;
using kel::u64;
using kel::u8;

namespace {
// Room left around a glyph's ink box: hinting may move an outline a little past the
// box the font's metrics give.
constexpr double kMargin = 2;
// What a kept mask costs besides its pixels: the hash table's node and its noted use.
constexpr std::size_t kEntryOverhead = 56;
} // namespace

GlyphCache::GlyphCache() = default;

GlyphCache::~GlyphCache()
{
    clear();
    // Both stay null until a glyph with ink is first drawn. The context holds its own reference to
    // the surface, so each is released separately.
    if (scratchContext)
        cairo_destroy(scratchContext);
    if (scratch)
        cairo_surface_destroy(scratch);
}

void GlyphCache::clear()
{
    masks.clear();
    lastUses.clear();
    freeSlots.clear();
    bytes = 0;
    for (Face& face : faces) {
        // Only copies made by scaledCopy are ours to destroy; an unscaled face borrows the scaled
        // font that its PangoFont owns.
        if (face.ownsScaled)
            cairo_scaled_font_destroy(face.scaled);
        g_object_unref(face.font);
    }
    faces.clear();
    faceNumbers.clear();
    ++generation;
}

std::size_t GlyphCache::FaceKeyHash::operator()(const FaceKey& key) const
{
    return std::hash<PangoFont*>()(key.font) ^ (std::hash<double>()(key.scale) * 31);
}

// Scales the font matrix and leaves the device matrix alone: a 12 unit font at scale 1.5 becomes
// 18 units. The caller owns the result.
cairo_scaled_font_t* GlyphCache::scaledCopy(cairo_scaled_font_t* font, kel::f64 scale)
{
    cairo_matrix_t size, ctm;
    cairo_scaled_font_get_font_matrix(font, &size);
    cairo_matrix_scale(&size, scale, scale);
    cairo_scaled_font_get_ctm(font, &ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_get_font_options(font, options);
    cairo_scaled_font_t* copy = cairo_scaled_font_create(cairo_scaled_font_get_font_face(font), &size, &ctm, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(copy) == CAIRO_STATUS_SUCCESS)
        return copy;
    cairo_scaled_font_destroy(copy);
    return nullptr;
}

// The number is the face's index plus one, which leaves 0 to mean no face. The negated test turns
// away a NaN scale too.
u32 GlyphCache::faceOf(PangoFont* font, kel::f64 scale)
{
    if (!font || !(scale > 0))
        return 0;
    auto known = faceNumbers.find(FaceKey{font, scale});
    if (known != faceNumbers.end())
        return known->second;
    if (faces.size() >= kMaxFaces)
        clear();
    Face face;
    // The reference keeps the font alive while its address serves as a key, so no other font can
    // appear at that address and match it.
    face.font = PANGO_FONT(g_object_ref(font));
    face.scale = scale;
    if (PANGO_IS_CAIRO_FONT(font))
        face.scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (face.scaled && cairo_scaled_font_status(face.scaled) != CAIRO_STATUS_SUCCESS)
        face.scaled = nullptr;
    if (face.scaled && scale != 1) {
        face.scaled = scaledCopy(face.scaled, scale);
        face.ownsScaled = face.scaled != nullptr;
    }
    faces.push_back(face);
    const u32 number = static_cast<u32>(faces.size());
    faceNumbers.emplace(FaceKey{font, scale}, number);
    return number;
}

PangoFont* GlyphCache::fontOf(u32 face) const
{
    return face >= 1 && face <= faces.size() ? faces[face - 1].font : nullptr;
}

cairo_scaled_font_t* GlyphCache::scaledFontOf(u32 face) const
{
    return face >= 1 && face <= faces.size() ? faces[face - 1].scaled : nullptr;
}

const GlyphCache::FaceMetrics& GlyphCache::metricsOf(u32 face)
{
    static const FaceMetrics none;
    if (face < 1 || face > faces.size())
        return none;
    Face& entry = faces[face - 1];
    if (!entry.metricsKnown) {
        PangoFontMetrics* metrics = pango_font_get_metrics(entry.font, nullptr);
        if (metrics) {
            // Pango's position is the top of the line, upwards from the baseline.
            const double scale = entry.scale / PANGO_SCALE;
            // Flipping the sign makes positive mean below the baseline: at scale 2 a position of
            // -1536 gives 1536 * 2 / 1024 = 3 pixels.
            entry.metrics.underlinePosition =
                static_cast<f32>(-pango_font_metrics_get_underline_position(metrics) * scale);
            entry.metrics.underlineThickness =
                static_cast<f32>(pango_font_metrics_get_underline_thickness(metrics) * scale);
            pango_font_metrics_unref(metrics);
        }
        entry.metricsKnown = true;
    }
    return entry.metrics;
}

// Packs the phases into bits 0 to 3, the glyph into 4 to 31 and the face from 36 up: face 1, glyph
// 5, phaseX 2, phaseY 1 gives 2^36 + 80 + 4 + 2. Faces count from 1, so no kept mask has key 0.
u64 GlyphCache::keyOf(u32 face, u32 glyph, u32 phaseX, u32 phaseY)
{
    return (static_cast<u64>(face) << 36) | (static_cast<u64>(glyph & 0x0FFFFFFFu) << 4) | (phaseY << 2) | phaseX;
}

// Must give the same figure when a mask enters and when it leaves, or the running sum drifts.
// Refused glyphs have sides of -1 and no pixels, so only their overhead counts.
std::size_t GlyphCache::bytesOf(const Entry& entry)
{
    return kEntryOverhead + sizeof(Entry) +
           (entry.pixels ? static_cast<std::size_t>(entry.mask.width) * static_cast<std::size_t>(entry.mask.height)
                         : 0);
}

void GlyphCache::setBudget(std::size_t newBudget)
{
    budget = newBudget;
    if (bytes > budget)
        evict(0);
}

const GlyphCache::Mask* GlyphCache::find(u32 face, u32 glyph, u32 phaseX, u32 phaseY)
{
    phaseX &= kPhases - 1;
    phaseY &= kPhases - 1;
    const u64 key = keyOf(face, glyph, phaseX, phaseY);
    auto known = masks.find(key);
    if (known != masks.end()) {
        lastUses[known->second.mask.slot] = useClock;
        return known->second.mask.width < 0 ? nullptr : &known->second.mask;
    }
    cairo_scaled_font_t* scaled = scaledFontOf(face);
    if (!scaled)
        return nullptr;
    Entry entry;
    // A refusal gets an entry as well, so the next find answers null from the table without trying
    // to draw again.
    if (!rasterize(scaled, glyph, phaseX, phaseY, entry))
        entry.mask.width = entry.mask.height = -1; // remembered as too large to keep
    if (freeSlots.empty()) {
        entry.mask.slot = static_cast<u32>(lastUses.size());
        lastUses.push_back(useClock);
    } else {
        entry.mask.slot = freeSlots.back();
        freeSlots.pop_back();
        lastUses[entry.mask.slot] = useClock;
    }
    ++rasterized;
    // Counted before the move, which takes the pixels out of entry and would leave only the
    // overhead to count.
    bytes += bytesOf(entry);
    Entry& kept = masks.emplace(key, std::move(entry)).first->second;
    // The new mask's key is spared, since its address is about to be returned.
    if (bytes > budget)
        evict(key);
    return kept.mask.width < 0 ? nullptr : &kept.mask;
}

bool GlyphCache::rasterize(cairo_scaled_font_t* font, u32 glyph, u32 phaseX, u32 phaseY, Entry& entry)
{
    cairo_glyph_t at{glyph, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(font, &at, 1, &extents);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
        return false;
    if (!(extents.width > 0) || !(extents.height > 0))
        return true; // a blank: an empty mask
    const double fx = static_cast<double>(phaseX) / kPhases, fy = static_cast<double>(phaseY) / kPhases;
    // The box is in whole pixels relative to the glyph's origin. With fx 0.25, bearing 0.5 and
    // width 6, left is floor(-1.25) = -2 and right is ceil(8.75) = 9, so 11 columns are used and
    // the origin is drawn at x = 2.25.
    const double left = std::floor(fx + extents.x_bearing - kMargin);
    const double top = std::floor(fy + extents.y_bearing - kMargin);
    const double right = std::ceil(fx + extents.x_bearing + extents.width + kMargin);
    const double bottom = std::ceil(fy + extents.y_bearing + extents.height + kMargin);
    // Written as negations so that NaN is refused as well, before the sides are cast to integers
    // and used to index the scratch surface.
    if (!(right - left <= kMaxMaskSide) || !(bottom - top <= kMaxMaskSide))
        return false;
    const s32 width = static_cast<s32>(right - left), height = static_cast<s32>(bottom - top);
    if (!scratch) {
        scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, kMaxMaskSide, kMaxMaskSide);
        scratchContext = cairo_create(scratch);
    }
    if (cairo_status(scratchContext) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_surface_flush(scratch);
    u8* data = cairo_image_surface_get_data(scratch);
    const s32 stride = cairo_image_surface_get_stride(scratch);
    // Only the corner this glyph uses is cleared. Ink of earlier, larger glyphs may remain beyond
    // it, so the scan and copy below must stay within width and height.
    for (s32 y = 0; y < height; ++y)
        std::memset(data + static_cast<std::ptrdiff_t>(y) * stride, 0, static_cast<std::size_t>(width));
    cairo_surface_mark_dirty_rectangle(scratch, 0, 0, width, height);
    cairo_set_scaled_font(scratchContext, font);
    cairo_new_path(scratchContext);
    at.x = fx - left;
    at.y = fy - top;
    cairo_glyph_path(scratchContext, &at, 1);
    cairo_fill(scratchContext);
    cairo_surface_flush(scratch);

    // Kept without the rows and columns that stayed empty.
    s32 firstRow = height, lastRow = -1, firstColumn = width, lastColumn = -1;
    for (s32 y = 0; y < height; ++y) {
        const u8* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (s32 x = 0; x < width; ++x)
            if (row[x]) {
                firstRow = std::min(firstRow, y);
                lastRow = y;
                firstColumn = std::min(firstColumn, x);
                lastColumn = std::max(lastColumn, x);
            }
    }
    if (lastRow < 0)
        return true;
    // Trimming moves the offset along: with left -2 and the first ink in column 2, the mask starts
    // at 0.
    entry.mask.left = kel::core::saturatingToS32(left + firstColumn);
    entry.mask.top = kel::core::saturatingToS32(top + firstRow);
    entry.mask.width = lastColumn - firstColumn + 1;
    entry.mask.height = lastRow - firstRow + 1;
    entry.pixels.reset(
        new u8[static_cast<std::size_t>(entry.mask.width) * static_cast<std::size_t>(entry.mask.height)]);
    // Rows are packed without the surface's stride padding, so row y of the mask begins at y *
    // width.
    for (s32 y = 0; y < entry.mask.height; ++y)
        std::memcpy(entry.pixels.get() + static_cast<std::ptrdiff_t>(y) * entry.mask.width,
                    data + static_cast<std::ptrdiff_t>(y + firstRow) * stride + firstColumn,
                    static_cast<std::size_t>(entry.mask.width));
    entry.mask.coverage = entry.pixels.get();
    return true;
}

// Erases masks in order of last use, ties by key, until the sum is at most three quarters of the
// budget: 1000 bytes are trimmed to 750. That slack spares the next misses another sort. A keep of
// 0 spares nothing.
void GlyphCache::evict(u64 keep)
{
    std::vector<std::pair<u64, u64>> byAge; // last use, key
    byAge.reserve(masks.size());
    for (const auto& kept : masks)
        if (kept.first != keep || keep == 0)
            byAge.emplace_back(lastUses[kept.second.mask.slot], kept.first);
    std::sort(byAge.begin(), byAge.end());
    const std::size_t target = budget / 4 * 3;
    for (const auto& old : byAge) {
        if (bytes <= target)
            break;
        auto found = masks.find(old.second);
        bytes -= bytesOf(found->second);
        // The freed slot goes to a later mask, which keeps lastUses from growing with every miss.
        freeSlots.push_back(found->second.mask.slot);
        masks.erase(found);
    }
    ++generation;
}
