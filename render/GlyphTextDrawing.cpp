/*
 * Draws shaped text onto cairo contexts, either as cached coverage masks laid on whole pixels or
 * as real text handed to Pango. A request is first resolved to a piece, the glyphs of the wanted
 * units within a kept shaping, which comes from the caller's memo, from the shape cache or from a
 * new shaping. Mask drawing then splits the origin into a whole pixel and a fraction, and while
 * the fraction and the glyph cache's generation stay the same it repaints the stamps noted last
 * time. Text drawing puts the glyphs at their measured places and, between beginText and endText,
 * joins glyphs alike in font, colour and scale into one string. The drawing calls return false
 * before anything is painted, so the caller can still draw the text another way.
 */
#include "render/GlyphTextDrawing.h"

#include <pango/pangocairo.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

using kel::f32;
using kel::f64;
using kel::s32;
using kel::s64;
using kel::u32;
using kel::u64;
using kel::u8;
using kel::video::DevicePoint;
using kel::video::SColor;

namespace {

// Pixel places beyond this are not drawn at all: nothing of the view is that far out,
// and the arithmetic below stays in range.
constexpr f64 kFarthestPixel = 1e8;

// Counts up atomically, so drawers made on different threads get different numbers too; the first
// is 1. A piece notes the number as its owner, and a memo filled by one drawer is not mistaken for
// another's, even one built later at the same address.
u64 nextSerial()
{
    static std::atomic<u64> counter{0};
    return ++counter;
}

bool isLineBreak(wchar_t unit)
{
    return PangoTextLayout::isLineBreak(static_cast<u32>(unit));
}

// The quarter pixel nearest to v, as a whole pixel and the quarters right of it.
void toQuarters(f64 v, s32& pixel, u32& phase)
{
    // Adding a half before the floor rounds to the nearest quarter: 3.3 gives floor(13.7) = 13
    // quarters, pixel 3 and phase 1, while 3.9 gives 16, pixel 4 and phase 0.
    const s64 quarters = kel::core::saturatingCast<s64>(std::floor(v * GlyphCache::kPhases + 0.5));
    // Integer division rounds toward zero, so negative quarters need their own branch to round
    // down and keep the phase within 0 to 3. For v = -0.3 there are -1 quarters: whole is -((1 +
    // 3) / 4) = -1 and the phase is -1 + 4 = 3.
    const s64 whole =
        quarters >= 0 ? quarters / GlyphCache::kPhases : -((-quarters + GlyphCache::kPhases - 1) / GlyphCache::kPhases);
    pixel = static_cast<s32>(whole);
    phase = static_cast<u32>(quarters - whole * GlyphCache::kPhases);
}

// PDF, PostScript and SVG keep text as text: masks would turn it into pictures.
bool isVectorSurface(cairo_t* cr)
{
    // Goes by the surface the context was made for. A script surface counts too, as it records the
    // drawing operations rather than pixels.
    switch (cairo_surface_get_type(cairo_get_target(cr))) {
    case CAIRO_SURFACE_TYPE_PDF:
    case CAIRO_SURFACE_TYPE_PS:
    case CAIRO_SURFACE_TYPE_SVG:
    case CAIRO_SURFACE_TYPE_SCRIPT:
        return true;
    default:
        return false;
    }
}

// Two coverages laid over each other, as two glyphs drawn one after the other cover.
inline u8 overlay(u8 a, u8 b)
{
    // The sum less the rounded product stays within 0 to 255, so the cast loses nothing. Two
    // halves of 128 give 256 - 64 = 192, and 255 over anything stays 255.
    return static_cast<u8>(a + b - (a * b + 127) / 255);
}

// Text over whatever the context's own font options say: the device-context drawing
// switches anti-aliasing off for its passes, and cairo applies that to glyphs too.
void smoothGlyphs(cairo_t* cr)
{
    // Only the anti-aliasing is changed; the other options the context had are read first and set
    // again. The options belong to the saved state of the context, so the caller wraps this in
    // cairo_save and cairo_restore to keep the change from leaking into later drawing.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr, options);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void setSource(cairo_t* cr, SColor colour)
{
    cairo_set_source_rgba(cr, colour.getRed() / 255.0, colour.getGreen() / 255.0, colour.getBlue() / 255.0,
                          colour.getAlpha() / 255.0);
}

// A run's font with its outlines as a vector surface gets them: not hinted to the pixels
// of the size it was measured at. Made again only when the font changes.
class UnhintedFont {
public:
    UnhintedFont() = default;
    ~UnhintedFont() { release(); }
    UnhintedFont(const UnhintedFont&) = delete;
    UnhintedFont& operator=(const UnhintedFont&) = delete;

    // Makes `font` ready for the given Pango font and returns whether it is usable. Fonts are told
    // apart by pointer and no reference is taken, so the Pango font has to stay alive as long as
    // this object is asked about it.
    bool use(PangoFont* pango)
    {
        // After a failure `font` is null, so the same Pango font is tried again rather than taken
        // as ready.
        if (pango == from && font)
            return true;
        release();
        from = pango;
        cairo_scaled_font_t* measured =
            PANGO_IS_CAIRO_FONT(pango) ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(pango)) : nullptr;
        if (!measured)
            return false;
        cairo_matrix_t matrix, ctm;
        // Matrix and transformation are taken over from the measured font, so the new one differs
        // in hinting alone and its extents are in the units the glyphs were placed in.
        cairo_scaled_font_get_font_matrix(measured, &matrix);
        cairo_scaled_font_get_ctm(measured, &ctm);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_scaled_font_get_font_options(measured, options);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        // With metrics hinting on, extents could be rounded to whole pixels of the measured size,
        // which would show once the text is scaled.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        font = cairo_scaled_font_create(cairo_scaled_font_get_font_face(measured), &matrix, &ctm, options);
        cairo_font_options_destroy(options);
        // cairo reports a failed creation through the status of the object, not by returning null,
        // so the status decides and the failed object is released like a good one.
        if (cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS)
            return true;
        release();
        return false;
    }

    // Usable after use() has returned true, and until a call with another font replaces it. Owned
    // here.
    cairo_scaled_font_t* font = nullptr;

private:
    void release()
    {
        if (font)
            cairo_scaled_font_destroy(font);
        font = nullptr;
    }

    PangoFont* from = nullptr;
};

} // namespace

// A drawn piece of text: units [first, first + count) of the caller's text, their glyphs
// in the kept shaping of the stretch holding them, and where the masks went last time.
class GlyphTextDrawing::Piece : public kel::IReferenceCounted {
public:
    // Picks the piece's glyphs out of the whole stretch's shaping. Glyph units count from the
    // start of the stretch, whereas firstUnit counts from the start of the caller's text: for
    // "two" in the stretch "one two" startInStretch is 4, and glyphs of units 4 to 6 are taken.
    Piece(u64 owner, const Font& font, kel::RefPtr<ShapedText> shapedText, std::size_t firstUnit, std::size_t unitCount,
          std::size_t startInStretch)
        : owner(owner),
          fontName(font.key.name, font.key.nameLength),
          styleBits(font.key.styleBits),
          pixels(font.key.pixels),
          scale(font.scale),
          glyphScale(font.glyphScale),
          shaped(std::move(shapedText)),
          first(firstUnit),
          count(unitCount),
          inStretch(startInStretch)
    {
        // Piece::from() knows a piece by this name, so each constructor has to set it.
        setDebugName(kName);
        const std::vector<ShapedText::Glyph>& all = shaped->getGlyphs();
        bool any = false;
        for (u32 i = 0; i < all.size(); ++i) {
            const ShapedText::Glyph& glyph = all[i];
            if (glyph.unit < inStretch || glyph.unit >= inStretch + count)
                continue;
            // The smallest pen position becomes the left edge, whatever order the glyphs come in.
            // Subtracting it when painting puts the piece's edge at the caller's x. With no glyph
            // in range it stays 0 and indices stays empty.
            origin = any ? std::min(origin, glyph.pen) : glyph.pen;
            any = true;
            indices.push_back(i);
        }
    }

    // The same units of the same shaping at the font's scale: the glyphs are not looked
    // for again.
    Piece(const Piece& other, const Font& font)
        : owner(other.owner),
          fontName(other.fontName),
          styleBits(other.styleBits),
          pixels(other.pixels),
          scale(font.scale),
          glyphScale(font.glyphScale),
          shaped(other.shaped),
          first(other.first),
          count(other.count),
          inStretch(other.inStretch),
          indices(other.indices),
          origin(other.origin)
    {
        setDebugName(kName);
    }

    // Kept objects are told apart by name, cheaper than asking for their type.
    static constexpr const char* kName = "GlyphTextDrawing::Piece";
    // Accepts whatever a memo or a cache entry holds: null or an object of another kind gives
    // null, so callers need no check of their own before the cast.
    static Piece* from(kel::IReferenceCounted* kept)
    {
        return kept && kept->getDebugName() == kName ? static_cast<Piece*>(kept) : nullptr;
    }

    // Whether this piece can stand for the request as it is. The text is compared by content, so a
    // caller may pass another buffer with the same units. The caller must already have clamped
    // firstUnit and unitCount to its text, since unitCount units are read from there.
    bool fits(u64 drawer, const Font& font, const wchar_t* text, std::size_t firstUnit, std::size_t unitCount) const
    {
        // Both lengths are checked before the comparison that relies on them: the name's length
        // before the name, and the stretch's end before its units.
        const std::wstring& stretch = shaped->getText();
        return owner == drawer && atScale(font) && pixels == font.key.pixels && styleBits == font.key.styleBits &&
               first == firstUnit && count == unitCount && fontName.size() == font.key.nameLength &&
               std::wmemcmp(fontName.data(), font.key.name, font.key.nameLength) == 0 &&
               inStretch + count <= stretch.size() &&
               std::wmemcmp(stretch.data() + inStretch, text + firstUnit, count) == 0;
    }
    // Exact comparison is meant: even a slightly different scale moves glyphs or changes their
    // masks.
    bool atScale(const Font& font) const { return scale == font.scale && glyphScale == font.glyphScale; }
    // The same as fits, at any scale.
    bool fitsUnscaled(u64 drawer, const Font& font, const wchar_t* text, std::size_t firstUnit,
                      std::size_t unitCount) const
    {
        // A copy of the request with this piece's own scales put in makes the scale test in fits()
        // hold, leaving the other conditions to decide.
        Font same = font;
        same.scale = scale;
        same.glyphScale = glyphScale;
        return fits(drawer, same, text, firstUnit, unitCount);
    }

    // What painting a mask needs, copied out of the cache: painting a kept piece reads
    // its stamps one after the other and the masks' pixels, nothing else.
    struct Stamp {
        // Borrowed from the glyph cache and valid only while its generation is the one noted in
        // the piece.
        const u8* coverage;
        s32 x, y; // the mask's top left from the pixel holding the piece's origin
        s32 width, height;
        // Lets a repaint report the mask as used without looking it up again.
        u32 slot;
    };

    const u64 owner;
    const std::wstring fontName;
    // Together with the name and the pixel size this identifies the font; the name is a copy, so
    // the piece does not depend on the caller's string.
    const u32 styleBits;
    const s32 pixels;
    // scale multiplies the places of the glyphs, glyphScale the size of their outlines. Both are
    // needed for a piece to be at the same zoom.
    const f64 scale, glyphScale;
    const kel::RefPtr<ShapedText> shaped;
    // first counts in the caller's text, inStretch in the shaped stretch; both name the same unit.
    const std::size_t first, count, inStretch;
    std::vector<u32> indices; // the piece's glyphs in the shaping, left to right
    f32 origin = 0;           // the piece's left edge in the stretch

    // The masks as last placed: for an origin (fx, fy) within a pixel, in a generation of
    // the glyph cache; not to be painted again when placing them pushed masks out.
    std::vector<Stamp> stamps;
    // Indices into the shaping, like those of the piece, of glyphs without a usable mask:
    // coloured, unknown to the font or refused by the glyph cache.
    std::vector<u32> throughCairo;
    // False until the masks are placed, and again when the glyph cache changed its generation
    // during the placing. placedX and placedY mean nothing while it is false.
    bool placed = false;
    f64 placedX = 0, placedY = 0;
    u64 generation = 0;
};

// Lets the layout hand over the shapings it makes while measuring, so that drawing the same
// stretch later finds them. A stretch already kept is declined. The font key has to be set before
// the layout uses the sink, which sinkFor does.
class GlyphTextDrawing::Keeper : public PangoTextLayout::IShapingSink {
public:
    explicit Keeper(ShapedTextCache& store) : store(store) {}
    bool wantsShaping(const wchar_t* stretch, std::size_t length) override
    {
        return !store.find(font, stretch, length);
    }
    void keepShaping(kel::RefPtr<ShapedText> shaped) override { store.store(font, std::move(shaped)); }

    // The drawer's own cache, held by reference: the keeper must not outlive the drawer, whose
    // destructor deletes it.
    ShapedTextCache& store;
    ShapedTextCache::FontKey font;
};

// The keeper is owned through a plain pointer and released in the destructor.
GlyphTextDrawing::GlyphTextDrawing() : serial(nextSerial()), keeper(new Keeper(shapes)) {}

GlyphTextDrawing::~GlyphTextDrawing()
{
    // Whoever began a text ends it with the pass; nothing is drawn on a context that
    // may be gone.
    pending.glyphs.clear();
    // A queued string holds a reference to its font that flushText would have dropped. The glyphs
    // are discarded without flushing, so it is dropped here.
    if (pending.font)
        g_object_unref(pending.font);
    delete keeper;
}

// The one keeper is reused for every font, so a sink is good only until the next call, which
// changes the key under which shapings are stored.
PangoTextLayout::IShapingSink* GlyphTextDrawing::sinkFor(const ShapedTextCache::FontKey& font)
{
    keeper->font = font;
    return keeper;
}

// Finds where the user-space point falls in pixels and whether masks can be written straight into
// them.
GlyphTextDrawing::Placement GlyphTextDrawing::placementOf(cairo_t* cr, kel::video::CairoImageDrawing& direct, f64 x,
                                                           f64 y)
{
    Placement at;
    at.intoPixels = direct.attachForMasks(cr);
    cairo_get_matrix(cr, &at.matrix);
    // Without direct access the matrix offset is simply added. That suffices because draw() has
    // turned away matrices that scale, rotate or skew.
    at.origin = at.intoPixels ? direct.userToPixels(x, y) : DevicePoint{x + at.matrix.x0, y + at.matrix.y0};
    return at;
}

// Finds or makes the piece for some units of a text, trying the cheapest source first: the memo as
// it is, the memo's glyphs at the new scale, a piece another block left with the stretch, a kept
// shaping, and last a new shaping. The result is held by memo.kept, so the raw pointer is good
// while that reference stands. Null means the shaping failed, and the memo is then left as it was.
GlyphTextDrawing::Piece* GlyphTextDrawing::pieceFor(PangoTextLayout& layout, const Font& font, const wchar_t* text,
                                                    std::size_t length, std::size_t first, std::size_t count,
                                                    STextPieceMemo& memo, const Placement& at)
{
    if (Piece* kept = Piece::from(memo.kept.get())) {
        if (kept->fits(serial, font, text, first, count))
            return kept;
        // Zoomed since: the same glyphs, placed anew. Pieces of blocks differing only
        // in the zoom are not shared: few pages repeat texts, and every block of a
        // page meets a new zoom at once.
        if (kept->fitsUnscaled(serial, font, text, first, count)) {
            // The new piece is built from the old one before the assignment releases the old one;
            // kept must not be used after this line.
            memo.kept = kel::RefPtr<kel::IReferenceCounted>::adopt(new Piece(*kept, font));
            return static_cast<Piece*>(memo.kept.get());
        }
    }
    // The piece was measured as part of the stretch around it.
    std::size_t begin = first, end = first + count;
    // Widens the piece to the line breaks around it. In "ab\ncd ef" with first = 6 and count = 2,
    // begin goes back to 3 and end stays at 8, so "cd ef" is shaped or looked up and the piece
    // starts 3 units into it.
    while (begin > 0 && !isLineBreak(text[begin - 1]))
        --begin;
    while (end < length && !isLineBreak(text[end]))
        ++end;
    // Past the limit only the piece's own units are shaped, so inStretch becomes 0 and the
    // shapings kept do not grow with the length of a line.
    if (end - begin > kMaxStretch) {
        begin = first;
        end = first + count;
    }
    ShapedTextCache::Entry* entry = shapes.find(font.key, text + begin, end - begin);
    if (entry) {
        // Another block drew the same part of the same stretch: its piece, glyphs and
        // placed masks serve this one as they are. Only where the masks fall on the
        // same fraction of a pixel: blocks sharing a piece placed differently would
        // each place it again at every paint.
        const f64 fx = at.origin.x - std::floor(at.origin.x), fy = at.origin.y - std::floor(at.origin.y);
        for (const kel::RefPtr<kel::IReferenceCounted>& part : entry->parts) {
            Piece* shared = Piece::from(part.get());
            // The placed test comes first, as the fractions start at 0 and would otherwise match a
            // piece that was never placed.
            if (shared && shared->placed && shared->placedX == fx && shared->placedY == fy &&
                shared->fits(serial, font, text, first, count)) {
                memo.kept = part;
                return shared;
            }
        }
    } else {
        kel::RefPtr<ShapedText> shaped = layout.shape(text + begin, end - begin, font.source->description());
        // Counts shapings that drawing had to make because none was kept.
        ++drawShapings;
        if (!shaped)
            return nullptr;
        // The shaping is moved into the cache, so from here on it is reached through the entry.
        entry = &shapes.store(font.key, std::move(shaped));
    }
    Piece* piece = new Piece(serial, font, entry->shaped, first, count, first - begin);
    memo.kept = kel::RefPtr<kel::IReferenceCounted>::adopt(piece);
    // Pieces at another zoom are shared no more.
    std::vector<kel::RefPtr<kel::IReferenceCounted>>& parts = entry->parts;
    // remove_if keeps the order of those that stay, so the front of the list remains the oldest
    // part.
    parts.erase(std::remove_if(parts.begin(), parts.end(),
                               [&](const kel::RefPtr<kel::IReferenceCounted>& part) {
                                   const Piece* other = Piece::from(part.get());
                                   return !other || !other->atScale(font);
                               }),
                parts.end());
    // The oldest part makes room. A memo that refers to it has its own reference and goes on using
    // it.
    if (parts.size() >= kPartsPerStretch)
        parts.erase(parts.begin());
    parts.push_back(memo.kept);
    return piece;
}

// The piece covering a complete stretch, kept with the stretch itself rather than in a caller's
// memo. An entry keeps one such piece, so drawing the stretch at another scale replaces it. Null
// when the shaping fails.
GlyphTextDrawing::Piece* GlyphTextDrawing::wholeStretch(PangoTextLayout& layout, const Font& font,
                                                        const wchar_t* stretch, std::size_t length)
{
    ShapedTextCache::Entry* entry = shapes.find(font.key, stretch, length);
    if (!entry) {
        kel::RefPtr<ShapedText> shaped = layout.shape(stretch, length, font.source->description());
        ++drawShapings;
        if (!shaped)
            return nullptr;
        entry = &shapes.store(font.key, std::move(shaped));
    }
    const Piece* drawn = Piece::from(entry->drawn.get());
    // A stretch not drawn whole before has nothing here, which from() turns into null, so the
    // first drawing and a changed scale are handled alike.
    if (!drawn || !drawn->atScale(font))
        entry->drawn = kel::RefPtr<kel::IReferenceCounted>::adopt(new Piece(serial, font, entry->shaped, 0, length, 0));
    return static_cast<Piece*>(entry->drawn.get());
}

// Draws units of a text with masks. False means nothing was painted and the caller has to draw the
// text by other means; true also covers a range with nothing in it. With a memo and no line break
// in the range the piece is kept for the next call, otherwise the range is drawn stretch by
// stretch.
bool GlyphTextDrawing::draw(cairo_t* cr, kel::video::CairoImageDrawing& direct, PangoTextLayout& layout,
                            const Font& font, f64 x, f64 y, const wchar_t* text, std::size_t length, std::size_t first,
                            std::size_t count, SColor colour, bool underline, STextPieceMemo* memo)
{
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS || isVectorSurface(cr))
        return false;
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // Masks are made one pixel per unit.
    if (matrix.xx != 1 || matrix.yy != 1 || matrix.xy != 0 || matrix.yx != 0)
        return false;
    // Checked before the subtraction below, which is unsigned and would wrap to a huge count.
    if (first > length)
        return true;
    count = std::min(count, length - first);
    // Starts a new use before any mask is looked up, so the masks of this text rank as more recent
    // than those of earlier texts.
    glyphs.nextUse();
    bool oneStretch = true;
    for (std::size_t i = first; i < first + count && oneStretch; ++i)
        oneStretch = !isLineBreak(text[i]);
    // A text Pango did not lay out on one line per stretch is left to Pango whole.
    if (memo && oneStretch && count > 0) {
        // Worked out before the piece is sought, because a shared piece is taken only if its masks
        // fall on the same fraction of a pixel.
        const Placement at = placementOf(cr, direct, x, y);
        Piece* piece = pieceFor(layout, font, text, length, first, count, *memo, at);
        if (!piece)
            return false;
        // A second reference keeps the piece alive through the painting, whatever becomes of the
        // memo meanwhile.
        const kel::RefPtr<kel::IReferenceCounted> hold = memo->kept;
        paintPiece(cr, direct, *piece, at, x, y, colour, underline);
        return true;
    }
    // A member is used so its storage serves the next call again. It is cleared first because a
    // call that gave up on a failed shaping leaves its pieces in it.
    std::vector<kel::RefPtr<Piece>>& pieces = stretchPieces;
    pieces.clear();
    // All stretches are resolved before the first is painted, so a failed shaping can still return
    // false with nothing drawn. Empty stretches between two breaks are skipped.
    for (std::size_t begin = first; begin < first + count;) {
        std::size_t end = begin;
        while (end < first + count && !isLineBreak(text[end]))
            ++end;
        if (end > begin) {
            Piece* piece = wholeStretch(layout, font, text + begin, end - begin);
            if (!piece)
                return false;
            // Shared ownership keeps a piece alive while the following stretches are looked up and
            // stored in the same cache.
            pieces.push_back(kel::RefPtr<Piece>::share(piece));
        }
        begin = end + 1;
    }
    // Stretch by stretch, side by side, as measuring puts them.
    f64 offset = 0;
    // Widths are in measured units and scaled here: two stretches 30 and 20 wide at scale 2 start
    // at x and x + 60. Each needs its own placement, since the fraction of a pixel differs from
    // one to the next.
    for (const kel::RefPtr<Piece>& piece : pieces) {
        paintPiece(cr, direct, *piece, placementOf(cr, direct, x + offset, y), x + offset, y, colour, underline);
        offset += piece->shaped->getWidth() * piece->scale;
    }
    pieces.clear();
    return true;
}

// Draws the units as text through Pango instead of masks. It works on a single stretch with a
// memo; a line break in the range or a missing memo gives false before anything is drawn. An empty
// range counts as done.
bool GlyphTextDrawing::drawAsText(cairo_t* cr, PangoTextLayout& layout, const Font& font, f64 x, f64 y,
                                  const wchar_t* text, std::size_t length, std::size_t first, std::size_t count,
                                  SColor colour, bool underline, STextPieceMemo* memo)
{
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS || !memo)
        return false;
    if (first > length)
        return true;
    count = std::min(count, length - first);
    for (std::size_t i = first; i < first + count; ++i)
        if (isLineBreak(text[i]))
            return false;
    if (count == 0)
        return true;
    Placement at;
    // pieceFor reads only the origin of a placement, so the rest keeps its defaults.
    at.origin = DevicePoint{x, y};
    Piece* piece = pieceFor(layout, font, text, length, first, count, *memo, at);
    if (!piece)
        return false;
    const kel::RefPtr<kel::IReferenceCounted> hold = memo->kept;
    // Glyphs are queued only for the context beginText was given. An underline has to be painted
    // with its text, so underlined pieces do not wait.
    if (pending.cr == cr && !underline) {
        queueAsText(*piece, x, y, colour);
        return true;
    }
    // What is queued was asked for earlier and must be painted first, or it would end up on top of
    // this piece.
    flushText();
    paintAsText(cr, *piece, x, y, colour);
    if (underline)
        paintUnderline(cr, nullptr, *piece, x, y, colour);
    return true;
}

void GlyphTextDrawing::beginText(cairo_t* cr)
{
    // Ends a text still open, so its glyphs are painted on the context they were queued for before
    // another takes its place.
    endText();
    pending.cr = cr;
}

void GlyphTextDrawing::endText()
{
    // The flush needs the context, so it comes before the context is forgotten.
    flushText();
    pending.cr = nullptr;
}

// Adds the piece's glyphs to the waiting string, or paints that string and starts another when a
// glyph cannot join it. The first glyph of a string is its lead: font, colour, scale and origin
// are taken from there, and later glyphs are stored as offsets from it.
void GlyphTextDrawing::queueAsText(const Piece& piece, f64 x, f64 y, SColor colour)
{
    // Glyphs stand within a few thousand units of the lead: the offsets stay far from
    // the range of Pango's units.
    constexpr f64 kFarthestOffset = 1e5;
    const std::vector<ShapedText::Glyph>& all = piece.shaped->getGlyphs();
    const std::vector<ShapedText::Run>& runs = piece.shaped->getRuns();
    for (u32 index : piece.indices) {
        const ShapedText::Glyph& glyph = all[index];
        if (glyph.flags & ShapedText::GLYPH_EMPTY)
            continue;
        PangoFont* font = runs[glyph.run].font;
        const bool fresh = pending.glyphs.empty();
        // Converts to the measured units of the string's own origin. With the string begun at x =
        // 100 and scale 2, a glyph 5 units into a piece at x = 140 lies at 20 + 5 = 25. For an
        // empty queue the result is meaningless and replaced below.
        f64 px = (x - pending.x) / pending.scale + glyph.x - piece.origin;
        f64 py = (y - pending.y) / pending.scale + glyph.y;
        // Written as a negated "less than" so that a NaN also starts a new string.
        if (!fresh &&
            (font != pending.font || colour != pending.colour || piece.scale != pending.scale ||
             !(std::fabs(px - pending.leadX) < kFarthestOffset) || !(std::fabs(py - pending.leadY) < kFarthestOffset)))
            flushText();
        // Reached for an empty queue and after the flush above. The lead's own place is assigned
        // to px and py as well, so its offset comes out as 0.
        if (pending.glyphs.empty()) {
            // The reference keeps the font alive until flushText, as the piece it came from may be
            // gone by then.
            pending.font = static_cast<PangoFont*>(g_object_ref(font));
            pending.colour = colour;
            pending.x = x;
            pending.y = y;
            pending.scale = piece.scale;
            pending.leadX = px = glyph.x - piece.origin;
            pending.leadY = py = glyph.y;
        }
        // Offsets are stored in Pango units, 1024 to one: 25 becomes 25600. At the farthest offset
        // allowed that is about 1e8, well within an int.
        pending.glyphs.push_back({glyph.id, static_cast<int>(std::lround((px - pending.leadX) * PANGO_SCALE)),
                                  static_cast<int>(std::lround((py - pending.leadY) * PANGO_SCALE)),
                                  (glyph.flags & ShapedText::GLYPH_COLOUR) != 0});
    }
}

// Paints the queued glyphs as one string and empties the queue. The context stays set, so more
// text can be queued afterwards.
void GlyphTextDrawing::flushText()
{
    if (pending.glyphs.empty())
        return;
    std::vector<PangoGlyphInfo> infos(pending.glyphs.size());
    for (std::size_t i = 0; i < infos.size(); ++i) {
        PangoGlyphInfo& info = infos[i];
        // Zeroing leaves the widths at 0. Pango moves on by the width after each glyph, so with
        // none each offset counts from the same point, the lead's place.
        std::memset(&info, 0, sizeof info);
        info.glyph = pending.glyphs[i].id;
        info.geometry.x_offset = pending.glyphs[i].x;
        info.geometry.y_offset = pending.glyphs[i].y;
        info.attr.is_cluster_start = 1;
        info.attr.is_color = pending.glyphs[i].colour ? 1 : 0;
    }
    std::vector<int> clusters(infos.size(), 0);
    // The string only points at the two vectors, so both have to live until it has been shown.
    PangoGlyphString string;
    string.num_glyphs = static_cast<int>(infos.size());
    string.glyphs = infos.data();
    string.log_clusters = clusters.data();
    string.space = string.num_glyphs;
    cairo_t* cr = pending.cr;
    cairo_save(cr);
    setSource(cr, pending.colour);
    // Sets up the coordinates queueAsText stored places in: measured units from the origin of the
    // piece that began the string.
    cairo_translate(cr, pending.x, pending.y);
    cairo_scale(cr, pending.scale, pending.scale);
    cairo_move_to(cr, pending.leadX, pending.leadY);
    pango_cairo_show_glyph_string(cr, pending.font, &string);
    cairo_restore(cr);
    // Gives back the reference queueAsText took; a null font and no glyphs mark the queue as
    // empty.
    g_object_unref(pending.font);
    pending.font = nullptr;
    pending.glyphs.clear();
}

// Finds the box of ink the units would have if drawn as text, relative to the point they are drawn
// at. False means that there is no ink or that it cannot be told; ink holds a result only when
// true is returned.
bool GlyphTextDrawing::inkAsText(PangoTextLayout& layout, const Font& font, const wchar_t* text, std::size_t length,
                                 std::size_t first, std::size_t count, STextPieceMemo& memo, InkBox& ink)
{
    if (first >= length)
        return false;
    count = std::min(count, length - first);
    for (std::size_t i = first; i < first + count; ++i)
        if (isLineBreak(text[i]))
            return false;
    Piece* piece = pieceFor(layout, font, text, length, first, count, memo, Placement());
    if (!piece)
        return false;
    // The glyphs stand where paintAsText puts them; each one's ink from its own font.
    const std::vector<ShapedText::Glyph>& all = piece->shaped->getGlyphs();
    const std::vector<ShapedText::Run>& runs = piece->shaped->getRuns();
    bool any = false;
    UnhintedFont outlines;
    for (u32 index : piece->indices) {
        const ShapedText::Glyph& glyph = all[index];
        if (glyph.flags & ShapedText::GLYPH_EMPTY)
            continue;
        // A missing glyph's box is Pango's own drawing.
        if ((glyph.id & PANGO_GLYPH_UNKNOWN_FLAG) || !outlines.use(runs[glyph.run].font))
            return false;
        cairo_text_extents_t extents;
        // Measured with the glyph at 0, 0, so the bearings are distances from its own place.
        cairo_glyph_t one{glyph.id, 0, 0};
        cairo_scaled_font_glyph_extents(outlines.font, &one, 1, &extents);
        // Blank glyphs would otherwise stretch the box to where nothing is painted.
        if (extents.width <= 0 || extents.height <= 0)
            continue;
        // A glyph 12 units past the piece's left edge with a bearing of 1 and a width of 7 has ink
        // from 13 to 20, which at scale 2 becomes 26 to 40.
        const f64 left = glyph.x - piece->origin + extents.x_bearing;
        const f64 top = glyph.y + extents.y_bearing;
        const f64 right = left + extents.width;
        const f64 bottom = top + extents.height;
        // The first glyph with ink sets the box outright, so whatever the caller had in it does
        // not count.
        ink.left = any ? std::min(ink.left, left) : left;
        ink.top = any ? std::min(ink.top, top) : top;
        ink.right = any ? std::max(ink.right, right) : right;
        ink.bottom = any ? std::max(ink.bottom, bottom) : bottom;
        any = true;
    }
    ink.left *= piece->scale;
    ink.top *= piece->scale;
    ink.right *= piece->scale;
    ink.bottom *= piece->scale;
    return any;
}

// Shows the piece run by run under one scaling, with places in measured units. A string can have
// only one font, hence the split by run.
void GlyphTextDrawing::paintAsText(cairo_t* cr, const Piece& piece, f64 x, f64 y, SColor colour)
{
    const std::vector<ShapedText::Glyph>& all = piece.shaped->getGlyphs();
    const std::vector<ShapedText::Run>& runs = piece.shaped->getRuns();
    std::vector<PangoGlyphInfo> infos;
    std::vector<int> clusters;
    cairo_save(cr);
    setSource(cr, colour);
    // Text stays text: the measured glyphs, zoomed as a whole.
    cairo_translate(cr, x, y);
    cairo_scale(cr, piece.scale, piece.scale);
    std::size_t i = 0;
    while (i < piece.indices.size()) {
        // One string for the glyphs of a run, each at its measured place from the first.
        const ShapedText::Glyph& lead = all[piece.indices[i]];
        infos.clear();
        // The lead belongs to its own run, so this takes at least one glyph and the outer loop
        // moves on even when all of them are empty.
        for (; i < piece.indices.size() && all[piece.indices[i]].run == lead.run; ++i) {
            const ShapedText::Glyph& glyph = all[piece.indices[i]];
            if (glyph.flags & ShapedText::GLYPH_EMPTY)
                continue;
            PangoGlyphInfo info;
            std::memset(&info, 0, sizeof info);
            info.glyph = glyph.id;
            // Distance from the lead, which may itself be an empty glyph and still fixes where the
            // string starts. Widths stay 0, so the offsets do not add up along the string.
            info.geometry.x_offset = static_cast<int>(std::lround((glyph.x - lead.x) * PANGO_SCALE));
            info.geometry.y_offset = static_cast<int>(std::lround((glyph.y - lead.y) * PANGO_SCALE));
            info.attr.is_cluster_start = 1;
            info.attr.is_color = (glyph.flags & ShapedText::GLYPH_COLOUR) ? 1 : 0;
            infos.push_back(info);
        }
        if (infos.empty())
            continue;
        clusters.assign(infos.size(), 0);
        PangoGlyphString string;
        string.num_glyphs = static_cast<int>(infos.size());
        string.glyphs = infos.data();
        string.log_clusters = clusters.data();
        string.space = string.num_glyphs;
        cairo_move_to(cr, lead.x - piece.origin, lead.y);
        pango_cairo_show_glyph_string(cr, runs[lead.run].font, &string);
    }
    cairo_restore(cr);
}

// Paints a piece at a placement already worked out: from its stamps if they still hold, otherwise
// placing the masks anew. Glyphs without a mask follow through cairo.
void GlyphTextDrawing::paintPiece(cairo_t* cr, kel::video::CairoImageDrawing& direct, Piece& piece,
                                  const Placement& at, f64 x, f64 y, SColor colour, bool underline)
{
    const bool intoPixels = at.intoPixels;
    const cairo_matrix_t& matrix = at.matrix;
    const DevicePoint& origin = at.origin;
    // The negated comparison also stops a NaN, which would otherwise reach the casts to integers
    // below.
    if (!(std::fabs(origin.x) < kFarthestPixel) || !(std::fabs(origin.y) < kFarthestPixel))
        return;
    // Rounding down keeps the fraction at 0 or above on both sides of zero: -0.25 becomes pixel -1
    // and fraction 0.75.
    const f64 wholeX = std::floor(origin.x), wholeY = std::floor(origin.y);
    const f64 fx = origin.x - wholeX, fy = origin.y - wholeY;
    const s32 ox = static_cast<s32>(wholeX), oy = static_cast<s32>(wholeY);
    // All of these must hold. Another fraction needs masks of other phases, and in another
    // generation the stamps may point at pixels that are gone.
    const bool reuse =
        piece.placed && piece.placedX == fx && piece.placedY == fy && piece.generation == glyphs.getGeneration();
    if (intoPixels) {
        direct.beginMasks(colour);
        if (reuse) {
            for (const Piece::Stamp& stamp : piece.stamps) {
                // A repaint does not go through find(), so without this the masks painted most
                // often would look the least used and be the first evicted.
                glyphs.touch(stamp.slot);
                direct.paintMask(ox + stamp.x, oy + stamp.y, stamp.coverage, stamp.width, stamp.height);
            }
        } else {
            // Paints while placing, because a mask found early in the piece may be evicted by a
            // later lookup.
            placeMasks(piece, fx, fy, &direct, ox, oy);
        }
        direct.endMasks();
    } else {
        // Here painting comes after placing and needs all masks at once, which is why the piece
        // must have come out as placed.
        if (!reuse)
            placeMasks(piece, fx, fy, nullptr, 0, 0);
        if (piece.placed) {
            paintGathered(cr, piece, ox, oy, matrix.x0, matrix.y0, colour);
        } else {
            // Masks went while the piece was placed (the cache holds less than the
            // piece): the piece goes through cairo and Pango as a whole.
            paintThroughCairo(cr, piece, piece.indices, x, y, colour);
            return;
        }
    }
    if (!piece.throughCairo.empty())
        paintThroughCairo(cr, piece, piece.throughCairo, x, y, colour);
    if (underline)
        paintUnderline(cr, intoPixels ? &direct : nullptr, piece, x, y, colour);
}

// Looks up the mask of each glyph for this fraction of a pixel and notes it as a stamp. Given a
// direct target it also paints each mask as soon as it is found; originX and originY matter only
// then.
void GlyphTextDrawing::placeMasks(Piece& piece, f64 fx, f64 fy, kel::video::CairoImageDrawing* direct, s32 originX,
                                  s32 originY)
{
    piece.stamps.clear();
    piece.throughCairo.clear();
    // Compared again at the end: a change in between means masks were evicted and earlier stamps
    // may point at freed pixels.
    const u64 generation = glyphs.getGeneration();
    const std::vector<ShapedText::Glyph>& all = piece.shaped->getGlyphs();
    const std::vector<ShapedText::Run>& runs = piece.shaped->getRuns();
    // One face number per run, asked for at the run's first glyph that needs a mask; 0 stands for
    // not yet asked.
    std::vector<u32> faces(runs.size(), 0);
    for (u32 index : piece.indices) {
        const ShapedText::Glyph& glyph = all[index];
        if (glyph.flags & ShapedText::GLYPH_EMPTY)
            continue;
        // A coverage mask carries a single colour and comes from the font's outline, which fits
        // neither coloured glyphs nor ones the font lacks.
        if (glyph.flags & (ShapedText::GLYPH_COLOUR | ShapedText::GLYPH_UNKNOWN)) {
            piece.throughCairo.push_back(index);
            continue;
        }
        u32& face = faces[glyph.run];
        if (!face)
            face = glyphs.faceOf(runs[glyph.run].font, piece.glyphScale);
        s32 x = 0, y = 0;
        u32 phaseX = 0, phaseY = 0;
        // With fx = 0.3 and a glyph 5.2 units from the piece's edge at scale 2, the place is 10.7:
        // 43 quarters, pixel 10 and phase 3.
        toQuarters(fx + (glyph.x - piece.origin) * piece.scale, x, phaseX);
        toQuarters(fy + glyph.y * piece.scale, y, phaseY);
        const GlyphCache::Mask* mask = glyphs.find(face, glyph.id, phaseX, phaseY);
        if (!mask) {
            piece.throughCairo.push_back(index);
            continue;
        }
        // A glyph without ink, such as a space, has nothing to paint and needs no stamp.
        if (!mask->coverage)
            continue;
        // Kept relative to the pixel of the piece's origin, so the stamps serve again when the
        // piece moves by whole pixels.
        const Piece::Stamp stamp{mask->coverage, x + mask->left, y + mask->top,
                                 mask->width,    mask->height,  mask->slot};
        if (direct)
            direct->paintMask(originX + stamp.x, originY + stamp.y, mask->coverage, mask->width, mask->height);
        piece.stamps.push_back(stamp);
    }
    piece.generation = glyphs.getGeneration();
    piece.placed = piece.generation == generation;
    piece.placedX = fx;
    piece.placedY = fy;
}

// Lays all stamps into one coverage buffer and paints it with a single cairo call. In a
// translucent colour, places where glyphs overlap are therefore not painted twice.
void GlyphTextDrawing::paintGathered(cairo_t* cr, const Piece& piece, s32 originX, s32 originY, f64 shiftX, f64 shiftY,
                                     SColor colour)
{
    if (piece.stamps.empty())
        return;
    s32 left = piece.stamps[0].x, top = piece.stamps[0].y, right = left, bottom = top;
    for (const Piece::Stamp& stamp : piece.stamps) {
        left = std::min(left, stamp.x);
        top = std::min(top, stamp.y);
        right = std::max(right, stamp.x + stamp.width);
        bottom = std::max(bottom, stamp.y + stamp.height);
    }
    const s32 width = right - left, height = bottom - top;
    // cairo pads rows to its own alignment, so the stride may exceed the width; a width it cannot
    // handle gives -1.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    if (stride <= 0)
        return;
    // Reuses the buffer's storage but zeroes all of it, since overlay() adds to what is already
    // there.
    gathered.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    for (const Piece::Stamp& stamp : piece.stamps) {
        glyphs.touch(stamp.slot);
        for (s32 row = 0; row < stamp.height; ++row) {
            // Stamp places are shifted by the box's corner: with left = -2, a stamp at x = 4
            // starts in column 6. Rows step by the stride here, but by the mask's own width in the
            // source.
            u8* into = gathered.data() + static_cast<std::ptrdiff_t>(stamp.y - top + row) * stride + (stamp.x - left);
            const u8* from = stamp.coverage + static_cast<std::ptrdiff_t>(row) * stamp.width;
            for (s32 column = 0; column < stamp.width; ++column)
                into[column] = overlay(into[column], from[column]);
        }
    }
    // The surface uses the buffer without copying it, so it is destroyed before the buffer can be
    // filled again.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(gathered.data(), CAIRO_FORMAT_A8, width, height, stride);
    cairo_save(cr);
    setSource(cr, colour);
    // The context adds its offset again, so it is subtracted here: for pixel 40 under an offset of
    // 10.5 the mask goes to 29.5 and lands exactly on whole pixels.
    cairo_mask_surface(cr, surface, originX + left - shiftX, originY + top - shiftY);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

// Draws chosen glyphs of the piece through Pango one at a time; which holds indices into the
// shaping, either those without masks or the whole piece.
void GlyphTextDrawing::paintThroughCairo(cairo_t* cr, const Piece& piece, const std::vector<u32>& which, f64 x, f64 y,
                                         SColor colour)
{
    const std::vector<ShapedText::Glyph>& all = piece.shaped->getGlyphs();
    const std::vector<ShapedText::Run>& runs = piece.shaped->getRuns();
    cairo_save(cr);
    // Done after the save, so the restore at the end brings the context's own font options back.
    smoothGlyphs(cr);
    setSource(cr, colour);
    for (u32 index : which) {
        const ShapedText::Glyph& glyph = all[index];
        if (glyph.flags & ShapedText::GLYPH_EMPTY)
            continue;
        PangoGlyphInfo info;
        std::memset(&info, 0, sizeof info);
        info.glyph = glyph.id;
        info.geometry.width = static_cast<int>(std::lround(glyph.advance * PANGO_SCALE));
        info.attr.is_cluster_start = 1;
        info.attr.is_color = (glyph.flags & ShapedText::GLYPH_COLOUR) ? 1 : 0;
        int cluster = 0;
        PangoGlyphString string;
        string.num_glyphs = 1;
        string.glyphs = &info;
        string.log_clusters = &cluster;
        string.space = 1;
        // The run's font is the measured size: cairo scales it to the glyph's.
        cairo_save(cr);
        // The place is scaled by scale and the glyph itself by glyphScale. Saving around each
        // glyph keeps one glyph's transformation from adding to the next one's.
        cairo_translate(cr, x + (glyph.x - piece.origin) * piece.scale, y + glyph.y * piece.scale);
        cairo_scale(cr, piece.glyphScale, piece.glyphScale);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_glyph_string(cr, runs[glyph.run].font, &string);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void GlyphTextDrawing::paintUnderline(cairo_t* cr, kel::video::CairoImageDrawing* direct, const Piece& piece, f64 x,
                                      f64 y, SColor colour)
{
    // One rectangle per stretch of glyphs in one font, as Pango underlines a run.
    const std::vector<ShapedText::Glyph>& all = piece.shaped->getGlyphs();
    const std::vector<ShapedText::Run>& runs = piece.shaped->getRuns();
    std::size_t i = 0;
    while (i < piece.indices.size()) {
        const u32 run = all[piece.indices[i]].run;
        const f64 left = all[piece.indices[i]].pen;
        f64 right = left;
        // Takes in at least the glyph that gave the run, so the outer loop advances also when the
        // rectangle is skipped below. The farthest end counts, as the last glyph need not reach
        // farthest right.
        for (; i < piece.indices.size() && all[piece.indices[i]].run == run; ++i)
            right = std::max(right, static_cast<f64>(all[piece.indices[i]].pen + all[piece.indices[i]].advance));
        // The metrics are asked for at glyphScale and so are not multiplied by the scale again
        // below.
        const GlyphCache::FaceMetrics& metrics = glyphs.metricsOf(glyphs.faceOf(runs[run].font, piece.glyphScale));
        const f64 x1 = x + (left - piece.origin) * piece.scale, x2 = x + (right - piece.origin) * piece.scale;
        // A baseline of 12 at scale 2 with y = 100 and a position of 3 puts the top at 127; a
        // thickness of 2 ends it at 129.
        const f64 y1 = y + runs[run].baseline * piece.scale + metrics.underlinePosition;
        const f64 y2 = y1 + std::max<f64>(metrics.underlineThickness, 0);
        // Skips runs without width, fonts without a thickness, and NaN.
        if (!(x2 > x1) || !(y2 > y1))
            continue;
        if (direct) {
            const DevicePoint corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
            const kel::video::ShapeFill fill{colour};
            direct->drawPolygon(corners, 4, &fill, nullptr, false);
        } else {
            cairo_save(cr);
            // The context may have anti-aliasing switched off, which would snap a thin line to
            // whole pixels.
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
            setSource(cr, colour);
            cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
}
