#pragma once
// The glyphs of one stretch of text (a text between line breaks) as Pango shaped it in
// one font at one pixel size: each glyph's index in its font, where it sits and which
// unit of the text its cluster starts at. Measuring keeps these, so that drawing the text
// later places the very glyphs whose advances the measured widths add up, and shapes
// nothing again. Immutable once made; shared by reference.
//
// Positions are in device pixels, unrounded: x from the stretch's left edge along the
// line, y from the top of the line.
#include <cstddef>
#include <string>
#include <vector>
#include "core/IReferenceCounted.h"
#include "core/RefPtr.h"
#include "core/kelTypes.h"

typedef struct _PangoFont PangoFont;
typedef struct _PangoGlyphString PangoGlyphString;
typedef struct _PangoLayout PangoLayout;

class ShapedText : public kel::IReferenceCounted {
public:
    // Glyphs drawn through cairo rather than from coverage masks.
    static constexpr kel::u8 GLYPH_COLOUR = 1;  // the font draws it in colours of its own
    static constexpr kel::u8 GLYPH_UNKNOWN = 2; // no font has it: Pango draws a hex box
    static constexpr kel::u8 GLYPH_EMPTY = 4;   // no ink at all

    struct Glyph {
        kel::u32 id;      // Pango's glyph, with its flag bits
        kel::f32 pen;     // the pen position the glyph starts at
        kel::f32 x;       // the glyph origin: pen plus the glyph's own offset
        kel::f32 y;       // the baseline plus the glyph's own offset
        kel::f32 advance; // how far the pen moves
        kel::u32 unit;    // the first unit of the glyph's cluster, from the stretch's start
        kel::u16 run;     // index of the run, that is of the font
        kel::u8 flags;
    };
    // A run of glyphs in one font. Holds one reference of the font.
    struct Run {
        PangoFont* font;
        kel::f32 baseline; // from the top of the line
    };

    ~ShapedText() override;

    // The stretch Pango laid out in layout, as text[0, length) whose UTF-8 bytes map to
    // units through unitOfByte; null for a layout of more than one line.
    static kel::RefPtr<ShapedText> fromLayout(PangoLayout* layout, const wchar_t* text, std::size_t length,
                                              const std::vector<int>& unitOfByte);
    // The stretch text[0, length) shaped as one item in font, left to right, its baseline
    // at baseline (Pango units) below the top of the line.
    static kel::RefPtr<ShapedText> fromGlyphs(PangoFont* font, const PangoGlyphString* glyphs, int baseline,
                                              const wchar_t* text, std::size_t length,
                                              const std::vector<int>& unitOfByte);

    const std::wstring& getText() const { return text; }
    const std::vector<Glyph>& getGlyphs() const { return glyphs; }
    const std::vector<Run>& getRuns() const { return runs; }
    // The logical width of the line: the advances side by side.
    kel::f32 getWidth() const { return width; }
    // What the object holds, for the budget of the store keeping it.
    std::size_t getMemoryBytes() const;

private:
    ShapedText(const wchar_t* text, std::size_t length);
    // Adds a run of glyphs in font whose cluster table counts bytes from itemOffset; the
    // run starts at pen (Pango units).
    void addRun(PangoFont* font, const PangoGlyphString* string, int itemOffset, long long pen, int baseline,
                const std::vector<int>& unitOfByte);

    std::wstring text;
    std::vector<Glyph> glyphs; // in visual order, left to right
    std::vector<Run> runs;
    kel::f32 width = 0;
};
