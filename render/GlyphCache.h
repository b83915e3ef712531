#pragma once
// Coverage masks of glyphs, each rasterized once per font face, pixel size and position
// within a pixel, and kept for drawing text again and again. A text's glyphs rarely sit
// on whole pixels: four positions across a pixel and four down (quarter pixels) keep
// every glyph within an eighth of a pixel of where its text puts it, which the eye does
// not tell from exact placement.
//
// A mask is the glyph's outline, as the font gives it to cairo (hinted as the font asks),
// filled by cairo with its default anti-aliasing: the same outline and the same smoothing
// as cairo drawing the glyph's path itself, so text drawn from the cache matches it.
//
// The masks share a memory budget. When an addition takes them past it, the least
// recently used go, down to three quarters of the budget, so a page too large for the
// budget evicts in batches rather than on every glyph. Every such eviction starts a new
// generation: a caller holding masks across calls checks that the generation is the one
// it took them in.
//
// Fonts are Pango's; a face is registered at first sight and holds a reference to its
// font, so a face number never comes to mean another font.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>
#include "core/kelTypes.h"

typedef struct _PangoFont PangoFont;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

class GlyphCache {
public:
    // 8 MiB: ten fonts and sizes of Latin text take well under 1 MiB at zoom 1; a page of
    // several thousand distinct CJK glyphs at four positions fits as well.
    static constexpr std::size_t kDefaultBudget = std::size_t(8) << 20;
    // Masks wider or taller than this are not kept: the caller fills such a glyph's
    // outline through cairo (one glyph of 256 pixels is as much as 200 small ones).
    static constexpr kel::s32 kMaxMaskSide = 256;
    // Quarter pixels.
    static constexpr kel::u32 kPhases = 4;
    // Registered faces before everything is started afresh (a session zooming through
    // many sizes would otherwise keep every size's fonts).
    static constexpr std::size_t kMaxFaces = 512;

    struct Mask {
        kel::s32 left = 0, top = 0;        // the mask's top left from the pixel holding the glyph origin
        kel::s32 width = 0, height = 0;    // 0 by 0 for a glyph without ink
        const kel::u8* coverage = nullptr; // width x height, row by row
        kel::u32 slot = 0;                 // where its last use is noted
    };
    struct FaceMetrics {
        kel::f32 underlinePosition = 0; // the underline's top, below the baseline when positive
        kel::f32 underlineThickness = 0;
    };

    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The face number of a Pango font, registering it on first sight; 0 for no font. At a
    // scale other than 1 the face is the font's outlines that many times as large: text
    // measured in one size is drawn at every zoom without asking Pango for more fonts.
    kel::u32 faceOf(PangoFont* font, kel::f64 scale = 1);
    PangoFont* fontOf(kel::u32 face) const;
    cairo_scaled_font_t* scaledFontOf(kel::u32 face) const;
    const FaceMetrics& metricsOf(kel::u32 face);

    // The mask of a glyph of a face with its origin phaseX and phaseY quarters of a pixel
    // right of and below a pixel's corner, rasterized when new; null for a glyph larger
    // than kMaxMaskSide or a face that is not registered. A mask stays valid as long as
    // the generation does not change.
    const Mask* find(kel::u32 face, kel::u32 glyph, kel::u32 phaseX, kel::u32 phaseY);

    // Marks the start of a new use (a drawn piece of text): masks found from now on are
    // more recent than all found before.
    void nextUse() { ++useClock; }
    // A mask found before (by its slot) is used again now. Uses are noted apart from the
    // masks, side by side: a text drawn again touches one small array, not every mask.
    void touch(kel::u32 slot) { lastUses[slot] = useClock; }
    kel::u64 getGeneration() const { return generation; }

    void setBudget(std::size_t bytes);
    std::size_t getBudget() const { return budget; }
    // What the masks hold now, entries and pixels together.
    std::size_t getMemoryBytes() const { return bytes; }
    std::size_t getMaskCount() const { return masks.size(); }
    std::size_t getFaceCount() const { return faces.size(); }
    // Masks rasterized since construction.
    kel::u64 getRasterizedCount() const { return rasterized; }
    // Forgets every mask and face.
    void clear();

private:
    struct Face {
        PangoFont* font = nullptr;
        cairo_scaled_font_t* scaled = nullptr;
        kel::f64 scale = 1;
        bool ownsScaled = false; // made here at the scale, not Pango's own
        bool metricsKnown = false;
        FaceMetrics metrics;
    };
    struct FaceKey {
        PangoFont* font;
        kel::f64 scale;
        bool operator==(const FaceKey& other) const { return font == other.font && scale == other.scale; }
    };
    struct FaceKeyHash {
        std::size_t operator()(const FaceKey& key) const;
    };
    // The font's outlines at the scale, or null when cairo cannot make them.
    static cairo_scaled_font_t* scaledCopy(cairo_scaled_font_t* font, kel::f64 scale);
    struct Entry {
        Mask mask;
        std::unique_ptr<kel::u8[]> pixels;
    };
    static kel::u64 keyOf(kel::u32 face, kel::u32 glyph, kel::u32 phaseX, kel::u32 phaseY);
    static std::size_t bytesOf(const Entry& entry);
    // Fills the glyph's outline at the phase into entry; false when it cannot be drawn.
    bool rasterize(cairo_scaled_font_t* font, kel::u32 glyph, kel::u32 phaseX, kel::u32 phaseY, Entry& entry);
    // Drops the least recently used masks, all but keep, down to three quarters of the budget.
    void evict(kel::u64 keep);

    std::vector<Face> faces; // face number n is faces[n - 1]
    std::unordered_map<FaceKey, kel::u32, FaceKeyHash> faceNumbers;
    std::unordered_map<kel::u64, Entry> masks;
    std::vector<kel::u64> lastUses; // by slot
    std::vector<kel::u32> freeSlots;
    std::size_t budget = kDefaultBudget;
    std::size_t bytes = 0;
    kel::u64 useClock = 1;
    kel::u64 generation = 1;
    kel::u64 rasterized = 0;

    // Where masks are drawn: an 8-bit surface of kMaxMaskSide square.
    cairo_surface_t* scratch = nullptr;
    cairo_t* scratchContext = nullptr;
};
