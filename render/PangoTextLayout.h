#pragma once
// Text measured and drawn through one Pango setup, so that the ink of a drawn text ends
// where its measured widths say. Glyph positions are not rounded to whole pixels and font
// metrics are not hinted: an advance is the font's design advance at the pixel size, so a
// text measures the same in page units at every zoom whose pixel size scales with it.
//
// A text is laid out in stretches between line breaks, each stretch one line of its own,
// and the stretches follow each other on one line: a line break takes no room and adds no
// line. Units without a legal character (lone surrogates, values beyond Unicode, NUL) are
// measured and drawn as U+FFFD, so there is always one advance per unit.
//
// Lengths are in Pango units: device pixels times PANGO_SCALE.
#include <cstddef>
#include <string>
#include <vector>
#include "core/RefPtr.h"
#include "core/SColor.h"
#include "core/kelTypes.h"
#include "render/ShapedText.h"
#include "render/SingleItemShaping.h"

// As Pango and cairo declare them, so that users of this class need not see those headers.
typedef struct _cairo cairo_t;
typedef struct _PangoAttrList PangoAttrList;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoGlyphString PangoGlyphString;
typedef struct _PangoLayout PangoLayout;

class PangoTextLayout {
public:
    PangoTextLayout();
    ~PangoTextLayout();
    PangoTextLayout(const PangoTextLayout&) = delete;
    PangoTextLayout& operator=(const PangoTextLayout&) = delete;

    struct Extent {
        long long width = 0; // the stretches side by side
        int height = 0;      // the tallest stretch: one line
    };

    // Told of the shaping of each stretch measure lays out, to keep it for drawing the
    // text later without shaping it again.
    class IShapingSink {
    public:
        virtual ~IShapingSink() = default;
        // Whether the stretch's shaping is wanted (not when it is kept already).
        virtual bool wantsShaping(const wchar_t* stretch, std::size_t length) = 0;
        virtual void keepShaping(kel::RefPtr<ShapedText> shaped) = 0;
    };

    // The extent of the text in the font; empty text is 0 by 0. withAdvances also fills
    // advances(). The sink, when given, is offered the shaping of every non-empty stretch.
    Extent measure(const wchar_t* text, std::size_t length, const PangoFontDescription* font, bool withAdvances,
                   IShapingSink* sink = nullptr);
    // The shaping of one stretch (a text without line breaks) as measure keeps it; null
    // for an empty text.
    kel::RefPtr<ShapedText> shape(const wchar_t* stretch, std::size_t length, const PangoFontDescription* font);
    // The advance of every unit of the text last measured with advances, in order: a glyph
    // cluster's advance goes to its first unit (in logical order, in right-to-left text
    // too), the other units of the cluster and line breaks get 0.
    const std::vector<long long>& advances() const { return unitAdvances; }
    // Draws the text in the colour with the upper-left corner of its first line at (x, y)
    // in the user space of cr, glyphs where measure places them. Glyph edges are smoothed
    // unless cr's font options turn anti-aliasing off. The drawing state of cr is left as
    // it was.
    void draw(cairo_t* cr, double x, double y, const wchar_t* text, std::size_t length,
              const PangoFontDescription* font, kel::video::SColor colour, bool underline);

    // Whether measuring shapes the stretches it can directly (the default) or lays every
    // stretch out; both give the same results, laying out is the slower way.
    void setDirectShaping(bool on) { directShaping = on; }

    // Characters after which Pango starts a new line.
    static bool isLineBreak(kel::u32 c);
    // Whether a text may be cut between previous and unit without splitting what is
    // drawn as one character: not before a combining mark, a joiner, a variation
    // selector, an emoji modifier or tag, or a Hangul vowel or final consonant, and
    // not after a joiner. Texts measured and drawn in pieces are cut only there.
    static bool startsCluster(kel::u32 previous, kel::u32 unit);
    // The character a unit is measured and drawn as: U+FFFD for NUL, surrogates and
    // values beyond Unicode, else the unit itself.
    static kel::u32 legalCharacter(kel::u32 unit);

private:
    // A Pango context with its layout. Smoothing glyph edges or not changes how glyphs
    // are drawn, not where, so the aliased setup draws where the smooth one measures.
    struct Setup {
        PangoContext* context = nullptr;
        PangoLayout* layout = nullptr;
    };
    static Setup makeSetup(bool smoothed);
    static void releaseSetup(Setup& setup);
    // Keeps text[begin, end) in UTF-8 with the unit of each byte.
    void toUtf8(const wchar_t* text, std::size_t begin, std::size_t end);
    // Lays out text[begin, end) as one stretch.
    void layOut(PangoLayout* on, const wchar_t* text, std::size_t begin, std::size_t end);
    // Measures text[begin, end) as one stretch, shaped directly when it is a single item
    // known ahead, else laid out; adds the advances of its units when advances is given.
    struct Stretch {
        long long width = 0;
        int height = 0;
        kel::RefPtr<ShapedText> shaped; // when wanted
    };
    Stretch measureStretch(const wchar_t* text, std::size_t begin, std::size_t end, const PangoFontDescription* font,
                           long long* advances, bool wantShaping);
    // Adds each cluster's advance of a run whose cluster table counts bytes from
    // itemOffset to the unit it starts at; returns the run's width.
    long long runWidth(const PangoGlyphString* glyphs, int itemOffset, long long* advances) const;
    // The width of the laid-out stretch, adding each cluster's advance to the unit it
    // starts at (advances indexed from the stretch's first unit) when advances is given.
    long long stretchWidth(PangoLayout* of, long long* advances) const;
    static int stretchHeight(PangoLayout* of);

    Setup smooth;  // measures, and draws where smoothing is on
    Setup aliased; // made when first drawn with smoothing off
    SingleItemShaping singleItems;
    PangoGlyphString* directGlyphs = nullptr;
    bool directShaping = true;
    PangoAttrList* underlined = nullptr;
    // Scratch of the stretch being laid out: its UTF-8 and the unit each byte belongs to.
    std::string utf8;
    std::vector<int> unitOfByte;
    std::vector<long long> unitAdvances;
};
