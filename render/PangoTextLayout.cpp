/*
 * Measures, shapes and draws wide-character text with Pango. Text is cut into stretches at line
 * breaks, and each stretch becomes UTF-8 along with a table from bytes back to units, which turns
 * Pango's byte offsets into advances per unit. Measuring shapes a stretch directly when it is a
 * single item and otherwise lays it out; shape() is a measurement whose shaping is caught by a
 * sink. Stretches stand side by side on one row, both in the measured width and in drawing.
 * Layouts, buffers and the table are reused from call to call, so each use sets its own font,
 * attributes and text first.
 */
#include "render/PangoTextLayout.h"

#include <pango/pangocairo.h>
#include <algorithm>
#include <cstdint>

namespace {

// Expects a value legalCharacter has passed, as surrogates and values above 0x10FFFF have no valid
// form here. 0xE9 takes the two-byte branch: 0xC0 | 3 gives C3, 0x80 | 0x29 gives A9.
void appendUtf8(std::uint32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The end of the stretch starting at begin: the next line break or the end of the text.
std::size_t stretchEnd(const wchar_t* text, std::size_t begin, std::size_t length)
{
    // The result equals begin when a break stands there, which callers see as an empty stretch.
    std::size_t end = begin;
    while (end < length && !PangoTextLayout::isLineBreak(static_cast<kel::u32>(text[end])))
        ++end;
    return end;
}

} // namespace

// Each break counts alone, so CR LF has an empty stretch between its two units, which measuring
// and drawing pass over.
bool PangoTextLayout::isLineBreak(kel::u32 c)
{
    return c == L'\n' || c == L'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool PangoTextLayout::startsCluster(kel::u32 previous, kel::u32 unit)
{
    // A joiner binds both sides: in 1F469 200D 1F4BB neither the second nor the third unit starts
    // a cluster. 200C binds only to what precedes it, so the unit after it may start one.
    constexpr kel::u32 kJoiner = 0x200D;
    if (previous == kJoiner || unit == kJoiner || unit == 0x200C)
        return false;
    // Skin tones, tag characters and the Hangul vowels and finals below are not marks in Unicode's
    // categories, so the mark test at the end would let them start a cluster.
    const bool modifier = (unit >= 0x1F3FB && unit <= 0x1F3FF) || (unit >= 0xE0020 && unit <= 0xE007F);
    const bool hangulTail = (unit >= 0x1160 && unit <= 0x11FF) || (unit >= 0xD7B0 && unit <= 0xD7FF);
    if (modifier || hangulTail)
        return false;
    const kel::u32 c = legalCharacter(unit);
    // Marks include the variation selectors.
    return !g_unichar_ismark(static_cast<gunichar>(c));
}

// Replaces one unit by one character and never drops any, so unit indices stay true after
// conversion.
kel::u32 PangoTextLayout::legalCharacter(kel::u32 unit)
{
    if (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF) || unit > 0x10FFFF)
        return 0xFFFD;
    return unit;
}

// Only the smoothed setup is made here; the aliased one waits until draw meets a context without
// antialiasing.
PangoTextLayout::PangoTextLayout() : smooth(makeSetup(true)), directGlyphs(pango_glyph_string_new())
{
    underlined = pango_attr_list_new();
    // The list takes ownership of the attribute, so freeing the list is enough. A new attribute
    // covers the whole text, whichever stretch is set.
    pango_attr_list_insert(underlined, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
}

PangoTextLayout::~PangoTextLayout()
{
    pango_attr_list_unref(underlined);
    pango_glyph_string_free(directGlyphs);
    // May never have been made; releaseSetup passes over null members.
    releaseSetup(aliased);
    releaseSetup(smooth);
}

PangoTextLayout::Setup PangoTextLayout::makeSetup(bool smoothed)
{
    Setup setup;
    setup.context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    // Metric hinting and position rounding are both turned off so that advances keep their
    // fractions. With either on, widths would move towards whole pixels and the sums would drift
    // from the unrounded outlines.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, smoothed ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    pango_cairo_context_set_font_options(setup.context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(setup.context, FALSE);
    setup.layout = pango_layout_new(setup.context);
    return setup;
}

void PangoTextLayout::releaseSetup(Setup& setup)
{
    if (setup.layout)
        g_object_unref(setup.layout);
    if (setup.context)
        g_object_unref(setup.context);
    setup = Setup();
}

void PangoTextLayout::toUtf8(const wchar_t* text, std::size_t begin, std::size_t end)
{
    utf8.clear();
    unitOfByte.clear();
    for (std::size_t i = begin; i < end; ++i) {
        appendUtf8(legalCharacter(static_cast<kel::u32>(text[i])), utf8);
        // Gives every byte just appended the index of its unit, counted from begin. For "aé" the
        // bytes 61 C3 A9 get the entries 0, 1, 1.
        unitOfByte.resize(utf8.size(), static_cast<int>(i - begin));
    }
}

void PangoTextLayout::layOut(PangoLayout* on, const wchar_t* text, std::size_t begin, std::size_t end)
{
    toUtf8(text, begin, end);
    pango_layout_set_text(on, utf8.data(), static_cast<int>(utf8.size()));
}

// Sums the advances in Pango units and, when asked, credits each to the first unit of its cluster.
// A ligature of "fi" 10240 wide gives f 10240 and leaves i at 0. Advances are added, not assigned,
// as a cluster may have several glyphs. The byte table must still be that of the text the glyphs
// came from.
long long PangoTextLayout::runWidth(const PangoGlyphString* glyphs, int itemOffset, long long* advances) const
{
    long long width = 0;
    for (int g = 0; g < glyphs->num_glyphs; ++g) {
        const int advance = glyphs->glyphs[g].geometry.width;
        width += advance;
        if (!advances)
            continue;
        // The cluster table names the byte its cluster starts at, in logical order
        // whatever the direction of the run.
        const int byte = itemOffset + glyphs->log_clusters[g];
        if (byte >= 0 && static_cast<std::size_t>(byte) < unitOfByte.size())
            advances[unitOfByte[static_cast<std::size_t>(byte)]] += advance;
    }
    return width;
}

long long PangoTextLayout::stretchWidth(PangoLayout* of, long long* advances) const
{
    long long width = 0;
    for (GSList* line = pango_layout_get_lines_readonly(of); line; line = line->next) {
        const PangoLayoutLine* row = static_cast<const PangoLayoutLine*>(line->data);
        for (GSList* item = row->runs; item; item = item->next) {
            const PangoGlyphItem* run = static_cast<const PangoGlyphItem*>(item->data);
            width += runWidth(run->glyphs, run->item->offset, advances);
        }
    }
    return width;
}

int PangoTextLayout::stretchHeight(PangoLayout* of)
{
    // The tallest line counts, not the sum of the lines.
    int height = 0;
    for (GSList* line = pango_layout_get_lines_readonly(of); line; line = line->next) {
        PangoRectangle logical{0, 0, 0, 0};
        pango_layout_line_get_extents(static_cast<PangoLayoutLine*>(line->data), nullptr, &logical);
        height = std::max(height, logical.height);
    }
    return height;
}

PangoTextLayout::Stretch PangoTextLayout::measureStretch(const wchar_t* text, std::size_t begin, std::size_t end,
                                                         const PangoFontDescription* font, long long* advances,
                                                         bool wantShaping)
{
    Stretch stretch;
    PangoLayout* layout = smooth.layout;
    // Without a single item for the stretch, or with direct shaping off, the full layout does the
    // work. Both ways fill unitOfByte before any width is taken, since the advances and the kept
    // shaping are read through it.
    const PangoAnalysis* item =
        directShaping ? singleItems.itemOf(layout, font, text + begin, end - begin) : nullptr;
    if (!item) {
        layOut(layout, text, begin, end);
        stretch.width = stretchWidth(layout, advances);
        stretch.height = stretchHeight(layout);
        if (wantShaping)
            stretch.shaped = ShapedText::fromLayout(layout, text + begin, end - begin, unitOfByte);
        return stretch;
    }
    // One item: shaped as the layout would shape it, with the whole stretch as its context,
    // and one line as high as the item's glyphs say.
    toUtf8(text, begin, end);
    // No rounding flag is passed, in keeping with the unrounded positions set on the context;
    // otherwise the two ways of measuring would give different widths.
    const int bytes = static_cast<int>(utf8.size());
    pango_shape_with_flags(utf8.data(), bytes, utf8.data(), bytes, const_cast<PangoAnalysis*>(item), directGlyphs,
                           PANGO_SHAPE_NONE);
    PangoRectangle logical{0, 0, 0, 0};
    pango_glyph_string_extents(directGlyphs, item->font, nullptr, &logical);
    stretch.width = runWidth(directGlyphs, 0, advances);
    stretch.height = logical.height;
    // The logical box is measured from the baseline with y downwards, so a top at -12288 means the
    // baseline lies 12288 units, 12 pixels, below it.
    if (wantShaping)
        stretch.shaped =
            ShapedText::fromGlyphs(item->font, directGlyphs, -logical.y, text + begin, end - begin, unitOfByte);
    return stretch;
}

PangoTextLayout::Extent PangoTextLayout::measure(const wchar_t* text, std::size_t length,
                                                 const PangoFontDescription* font, bool withAdvances,
                                                 IShapingSink* sink)
{
    Extent extent;
    // Done before the empty-text return, so no advances of an earlier text remain. Line breaks
    // keep their 0.
    if (withAdvances)
        unitAdvances.assign(length, 0);
    if (length == 0)
        return extent;
    PangoLayout* layout = smooth.layout;
    pango_layout_set_attributes(layout, nullptr);
    pango_layout_set_font_description(layout, font);
    bool measuredAny = false;
    // Runs once more at begin == length, so that a text of breaks alone gets its height. For "\n"
    // the first pass is skipped, as end is 0 and length 1; the second has end == length and
    // measures an empty stretch.
    for (std::size_t begin = 0; begin <= length;) {
        const std::size_t end = stretchEnd(text, begin, length);
        // Empty stretches take no room; a text of line breaks alone is one line high.
        if (end > begin || (!measuredAny && end == length)) {
            const bool wantShaping = sink && end > begin && sink->wantsShaping(text + begin, end - begin);
            Stretch stretch =
                measureStretch(text, begin, end, font, withAdvances ? unitAdvances.data() + begin : nullptr,
                               wantShaping);
            // Stretches of 20480 and 10240 units make an extent 30720 wide and as high as the
            // taller one.
            extent.width += stretch.width;
            extent.height = std::max(extent.height, stretch.height);
            measuredAny = true;
            if (stretch.shaped)
                sink->keepShaping(std::move(stretch.shaped));
        }
        begin = end + 1;
    }
    return extent;
}

// Null for an empty text, which measure returns from before asking the sink, and for a text with
// two or more stretches that hold units, as one shaping could not stand for them all.
kel::RefPtr<ShapedText> PangoTextLayout::shape(const wchar_t* stretch, std::size_t length,
                                               const PangoFontDescription* font)
{
    struct Catch : IShapingSink {
        kel::RefPtr<ShapedText> shaped;
        int count = 0;
        bool wantsShaping(const wchar_t*, std::size_t) override { return true; }
        void keepShaping(kel::RefPtr<ShapedText> kept) override
        {
            shaped = std::move(kept);
            ++count;
        }
    } caught;
    measure(stretch, length, font, false, &caught);
    return caught.count == 1 ? caught.shaped : nullptr;
}

void PangoTextLayout::draw(cairo_t* cr, double x, double y, const wchar_t* text, std::size_t length,
                           const PangoFontDescription* font, kel::video::SColor colour, bool underline)
{
    if (length == 0)
        return;
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr, options);
    // The antialiasing set on the context picks the layout, as the font options belong to a
    // layout's Pango context and are fixed when the setup is made.
    const bool smoothed = cairo_font_options_get_antialias(options) != CAIRO_ANTIALIAS_NONE;
    cairo_font_options_destroy(options);
    if (!smoothed && !aliased.layout)
        aliased = makeSetup(false);
    PangoLayout* layout = smoothed ? smooth.layout : aliased.layout;
    pango_layout_set_attributes(layout, underline ? underlined : nullptr);
    pango_layout_set_font_description(layout, font);
    cairo_save(cr);
    cairo_set_source_rgba(cr, colour.getRed() / 255.0, colour.getGreen() / 255.0, colour.getBlue() / 255.0,
                          colour.getAlpha() / 255.0);
    // Kept in whole Pango units and divided only at each move, so rounding does not build up:
    // after 30720 units the next stretch starts 30 to the right of x.
    long long offset = 0;
    for (std::size_t begin = 0; begin < length;) {
        const std::size_t end = stretchEnd(text, begin, length);
        if (end > begin) {
            layOut(layout, text, begin, end);
            cairo_move_to(cr, x + static_cast<double>(offset) / PANGO_SCALE, y);
            pango_cairo_show_layout(cr, layout);
            // Has to be read before the next layOut replaces the text in the layout.
            offset += stretchWidth(layout, nullptr);
        }
        begin = end + 1;
    }
    cairo_restore(cr);
    // The smoothed layout also serves measuring, so the underline is not left on it.
    pango_layout_set_attributes(layout, nullptr);
}
