#pragma once
// Text drawn from glyph masks of our own in place of Pango's drawing calls: the glyphs
// come from the shaping measurement kept (ShapedTextCache), each glyph's coverage from the
// glyph cache at the quarter pixel nearest its exact place, painted in the text colour.
// On a cairo image surface the masks go straight into its pixels through the span
// painter, inside the clip, as shapes do (CairoImageDrawing); on other surfaces a piece's
// masks are gathered into one mask that cairo paints. Either way glyphs sit where the
// measurement put them, smoothed, never each snapped to a whole pixel.
//
// Glyphs that are no outline go through cairo and Pango as before: colour glyphs (emoji)
// and the hex boxes of characters no font has, and outlines too large to keep as masks.
// Underlines are rectangles from the font's metrics.
//
// A drawn piece is kept with its text (STextPieceMemo) with the places of its masks: a
// piece drawn again at the same place within a pixel only paints.
#include <cstddef>
#include <vector>
#include "core/SColor.h"
#include "core/kelTypes.h"
#include "render/CairoImageDrawing.h"
#include "render/GlyphCache.h"
#include "render/PangoTextLayout.h"
#include "render/ShapedTextCache.h"
#include "render/TextPieceMemo.h"

typedef struct _PangoFontDescription PangoFontDescription;

class GlyphTextDrawing {
public:
    // The font text is drawn in. The description is asked for only when a stretch has to
    // be shaped, as making it costs more than drawing a kept piece.
    class IFont {
    public:
        virtual ~IFont() = default;
        virtual const PangoFontDescription* description() = 0;
    };
    // Text is shaped in one font (the key's) and may be drawn at another zoom: the places
    // shaping gave the glyphs times scale, the outlines times glyphScale. The two differ
    // where fonts at the zoom are made in whole pixels: glyphs look as that size's font
    // draws them, and stand where the measured text, zoomed, has room for them.
    struct Font {
        ShapedTextCache::FontKey key;
        IFont* source = nullptr;
        kel::f64 scale = 1;
        kel::f64 glyphScale = 1;
    };

    GlyphTextDrawing();
    ~GlyphTextDrawing();
    GlyphTextDrawing(const GlyphTextDrawing&) = delete;
    GlyphTextDrawing& operator=(const GlyphTextDrawing&) = delete;

    // Draws the units [first, first + count) of text, which must not hold a line break
    // unless they are the whole text, with the top left of their line at (x, y) in the
    // user space of cr. memo, when given, keeps the piece for the next draw. False, with
    // nothing drawn, when cr draws where masks cannot go (through a scale or a rotation)
    // or should not (a vector surface, where text stays text), or Pango laid a stretch
    // out on more than one line.
    bool draw(cairo_t* cr, kel::video::CairoImageDrawing& direct, PangoTextLayout& layout, const Font& font, kel::f64 x,
              kel::f64 y, const wchar_t* text, std::size_t length, std::size_t first, std::size_t count,
              kel::video::SColor colour, bool underline, STextPieceMemo* memo);

    // Draws the same units as text in their fonts through cairo, for surfaces where text
    // stays text (a PDF page): the kept shaping's glyphs at the places measuring gave
    // them, one glyph string per run, in any user space. Nothing is shaped again when
    // measuring kept the stretch. False, with nothing drawn, without a memo, for a text
    // with a line break, or when the stretch cannot be shaped (the caller draws through
    // Pango).
    bool drawAsText(cairo_t* cr, PangoTextLayout& layout, const Font& font, kel::f64 x, kel::f64 y, const wchar_t* text,
                    std::size_t length, std::size_t first, std::size_t count, kel::video::SColor colour, bool underline,
                    STextPieceMemo* memo);

    // Pieces drawAsText draws on cr from here until endText, without an underline, go out
    // together: the glyphs of consecutive pieces in one font and colour as one glyph
    // string. A PDF then holds one text operation for a label of several lines, not
    // one for each line. The caller draws nothing else on cr meanwhile, or calls
    // flushText first.
    void beginText(cairo_t* cr);
    void flushText();
    void endText();

    // Where the ink of the units drawAsText would draw lies, in the user space it would
    // draw them in, from the top left of their line: the outlines' bounds, not the
    // line's box, so a text whose line box overhangs but whose glyphs do not is seen
    // to stay inside. The piece is kept in memo for the draw that follows. False when
    // drawAsText would not draw the units, or they have no ink.
    struct InkBox {
        kel::f64 left = 0, top = 0, right = 0, bottom = 0;
    };
    bool inkAsText(PangoTextLayout& layout, const Font& font, const wchar_t* text, std::size_t length,
                   std::size_t first, std::size_t count, STextPieceMemo& memo, InkBox& ink);

    // Keeps the shapings measurement offers for the font (set before measuring).
    PangoTextLayout::IShapingSink* sinkFor(const ShapedTextCache::FontKey& font);

    GlyphCache& getGlyphCache() { return glyphs; }
    ShapedTextCache& getShapedTexts() { return shapes; }
    // Stretches drawing had to shape itself, not having them from measurement.
    kel::u64 getDrawShapingCount() const { return drawShapings; }

    // Longest stretch shaped whole for one of its pieces; a piece of a longer one is
    // shaped on its own.
    static constexpr std::size_t kMaxStretch = 4096;
    // Pieces of one stretch kept for blocks to share: a paragraph's words, a few lines'
    // worth; the one kept longest goes first.
    static constexpr std::size_t kPartsPerStretch = 32;

private:
    class Piece;
    class Keeper;
    // Where a piece whose line starts at (x, y) in user space falls: whether its masks go
    // straight into the surface's pixels, the pass's transform, and its origin in pixels.
    struct Placement {
        bool intoPixels = false;
        cairo_matrix_t matrix = {};
        kel::video::DevicePoint origin = {};
    };
    Placement placementOf(cairo_t* cr, kel::video::CairoImageDrawing& direct, kel::f64 x, kel::f64 y);
    // The piece of the kept memo, one another block drew of the same text where its masks
    // fall on the same fraction of a pixel as at, or a new one for units [first, first + count).
    Piece* pieceFor(PangoTextLayout& layout, const Font& font, const wchar_t* text, std::size_t length,
                    std::size_t first, std::size_t count, STextPieceMemo& memo, const Placement& at);
    // The whole stretch's piece at the font's scale, kept beside its shaping.
    Piece* wholeStretch(PangoTextLayout& layout, const Font& font, const wchar_t* stretch, std::size_t length);
    // Paints the piece with the top left of its line at (x, y) in user space, placed at.
    void paintPiece(cairo_t* cr, kel::video::CairoImageDrawing& direct, Piece& piece, const Placement& at, kel::f64 x,
                    kel::f64 y, kel::video::SColor colour, bool underline);
    // The piece's masks for an origin at (fx, fy) within a pixel; with direct, painted
    // as found (a mask found may push out one found before it).
    void placeMasks(Piece& piece, kel::f64 fx, kel::f64 fy, kel::video::CairoImageDrawing* direct, kel::s32 originX,
                    kel::s32 originY);
    void paintGathered(cairo_t* cr, const Piece& piece, kel::s32 originX, kel::s32 originY, kel::f64 shiftX,
                       kel::f64 shiftY, kel::video::SColor colour);
    // Glyphs of the piece (indices into its shaping) through cairo and Pango: colour
    // glyphs, hex boxes and outlines too large for masks.
    void paintThroughCairo(cairo_t* cr, const Piece& piece, const std::vector<kel::u32>& which, kel::f64 x, kel::f64 y,
                           kel::video::SColor colour);
    // The piece's glyphs through cairo as text, a glyph string per run.
    void paintAsText(cairo_t* cr, const Piece& piece, kel::f64 x, kel::f64 y, kel::video::SColor colour);
    void paintUnderline(cairo_t* cr, kel::video::CairoImageDrawing* direct, const Piece& piece, kel::f64 x, kel::f64 y,
                        kel::video::SColor colour);

    // Adds the piece's glyphs to the text begun, drawn with the top left of its line at
    // (x, y), as paintAsText would draw them.
    void queueAsText(const Piece& piece, kel::f64 x, kel::f64 y, kel::video::SColor colour);

    // The glyphs gathered since beginText, not drawn yet: each at its place from the
    // lead glyph, in the user space translated to (x, y) and scaled by scale.
    struct PendingText {
        cairo_t* cr = nullptr;
        PangoFont* font = nullptr; // a reference of its own
        kel::video::SColor colour;
        kel::f64 x = 0, y = 0, scale = 1;
        kel::f64 leadX = 0, leadY = 0;
        struct Glyph {
            kel::u32 id;
            int x, y; // from the lead glyph, in Pango units
            bool colour;
        };
        std::vector<Glyph> glyphs;
    };
    PendingText pending;

    const kel::u64 serial; // tells this drawer's pieces from another's
    GlyphCache glyphs;
    ShapedTextCache shapes;
    Keeper* keeper;
    kel::u64 drawShapings = 0;
    std::vector<kel::u8> gathered; // one piece's masks for a surface that is not an image
    std::vector<kel::RefPtr<Piece>> stretchPieces; // the stretches of the text being drawn
};
