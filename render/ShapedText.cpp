/*
 * Copies Pango's shaping into a list of glyphs that no longer needs the layout or glyph string it
 * came from. Both factories create the object and pass their runs to addRun, which alone fills
 * glyphs, runs and width. Positions stay in whole Pango units while they are summed and become
 * pixels only when stored, so rounding does not add up along a line. Each run holds a font
 * reference until the destructor gives it back.
 */
#include "render/ShapedText.h"

#include <pango/pangocairo.h>
#include <algorithm>

using kel::f32;
using kel::u16;
using kel::u32;
using kel::u8;

ShapedText::~ShapedText()
{
    for (Run& run : runs)
        if (run.font)
            g_object_unref(run.font);
}

namespace {

// PANGO_SCALE is 1024, so 1536 units give 1.5. The division is exact; the conversion to float can
// round only beyond 16777216 units, or 16384 pixels.
f32 toPixels(long long units) { return static_cast<f32>(units) / PANGO_SCALE; }

} // namespace

ShapedText::ShapedText(const wchar_t* of, std::size_t length) : text(of, length)
{
    // About one glyph per unit: the list is not grown glyph by glyph.
    glyphs.reserve(length);
}

kel::RefPtr<ShapedText> ShapedText::fromLayout(PangoLayout* layout, const wchar_t* text, std::size_t length,
                                               const std::vector<int>& unitOfByte)
{
    // Glyph positions here describe a single line, so a wrapped layout cannot be kept.
    if (pango_layout_get_line_count(layout) > 1)
        return nullptr;
    kel::RefPtr<ShapedText> shaped = kel::RefPtr<ShapedText>::adopt(new ShapedText(text, length));
    // Runs come in visual order, each run's glyphs too, whatever the direction of the text;
    // Pango draws each glyph at the run's pen plus the widths before it and its offset.
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        // Pango ends a line with a null run. The continue still evaluates the loop condition,
        // which moves the iterator on; an empty text thus yields no runs and width 0.
        if (!run)
            continue;
        PangoRectangle logical{0, 0, 0, 0};
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        shaped->addRun(run->item->analysis.font, run->glyphs, run->item->offset, logical.x,
                       pango_layout_iter_get_baseline(iter), unitOfByte);
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return shaped;
}

kel::RefPtr<ShapedText> ShapedText::fromGlyphs(PangoFont* font, const PangoGlyphString* glyphs, int baseline,
                                               const wchar_t* text, std::size_t length,
                                               const std::vector<int>& unitOfByte)
{
    kel::RefPtr<ShapedText> shaped = kel::RefPtr<ShapedText>::adopt(new ShapedText(text, length));
    // The glyphs are a single item that starts at the text's first byte, so offset and pen are
    // both 0.
    shaped->addRun(font, glyphs, 0, 0, baseline, unitOfByte);
    return shaped;
}

void ShapedText::addRun(PangoFont* font, const PangoGlyphString* string, int itemOffset, long long pen,
                        int baseline, const std::vector<int>& unitOfByte)
{
    const u16 runIndex = static_cast<u16>(runs.size());
    runs.push_back(Run{PANGO_FONT(g_object_ref(font)), toPixels(baseline)});
    for (int g = 0; g < string->num_glyphs; ++g) {
        const PangoGlyphInfo& info = string->glyphs[g];
        Glyph glyph;
        glyph.id = info.glyph;
        glyph.pen = toPixels(pen);
        glyph.x = toPixels(pen + info.geometry.x_offset);
        glyph.y = toPixels(static_cast<long long>(baseline) + info.geometry.y_offset);
        glyph.advance = toPixels(info.geometry.width);
        // log_clusters counts from the item's start, unitOfByte from the stretch's. With item
        // offset 3 and cluster 2 the glyph belongs to the unit of byte 5; a byte outside the table
        // gives unit 0.
        const int byte = itemOffset + string->log_clusters[g];
        glyph.unit = byte >= 0 && static_cast<std::size_t>(byte) < unitOfByte.size()
                         ? static_cast<u32>(unitOfByte[static_cast<std::size_t>(byte)])
                         : 0;
        glyph.run = runIndex;
        glyph.flags = 0;
        // PANGO_GLYPH_INVALID_INPUT has the unknown flag's bit set as well, so it must be compared
        // before that bit is tested.
        if (info.glyph == PANGO_GLYPH_EMPTY || info.glyph == PANGO_GLYPH_INVALID_INPUT)
            glyph.flags |= GLYPH_EMPTY;
        else if (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG)
            glyph.flags |= GLYPH_UNKNOWN;
        if (info.attr.is_color)
            glyph.flags |= GLYPH_COLOUR;
        glyphs.push_back(glyph);
        // Empty glyphs move the pen too, or the text after a space would shift left.
        pen += info.geometry.width;
    }
    // The furthest right end of the runs so far: ends at 10 and then 25 give 25.
    width = std::max(width, toPixels(pen));
}

std::size_t ShapedText::getMemoryBytes() const
{
    // Capacities, not sizes, because reserved room is held too. The fonts themselves are not
    // counted.
    return sizeof(ShapedText) + text.capacity() * sizeof(wchar_t) + glyphs.capacity() * sizeof(Glyph) +
           runs.capacity() * sizeof(Run);
}
