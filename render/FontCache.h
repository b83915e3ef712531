#pragma once
// The renderer's fonts by style, zoom and output (PDF sizes fonts apart from screens). Text alternating between a few styles (bold and
// normal spans) would otherwise make a new toolkit font for every span it measures or
// draws. Styles match as SFontStyle::operator== says: colour and alignment do not count.
#include <vector>
#include <wx/font.h>
#include "core/kelTypes.h"
#include "render/SFontStyle.h"

class FontCache {
public:
    static constexpr kel::u32 kCapacity = 32;

    // The font made for an equal style at the same zoom (tolerance 0.000001) for the same
    // output, or null. A hit becomes the most recently used entry.
    const wxFont* find(const SFontStyle& style, kel::f32 zoom, bool pdf = false);
    // Enters a font made for the style, zoom and output, pushing out the least recently
    // used entry when full; answers the stored copy.
    const wxFont& insert(const SFontStyle& style, kel::f32 zoom, const wxFont& font, bool pdf = false);
    void clear();

    kel::u32 size() const { return static_cast<kel::u32>(entries.size()); }
    // How many fonts were entered since construction: every one was made by the toolkit.
    kel::u32 getCreationCount() const { return creations; }

private:
    struct Entry {
        SFontStyle style;
        kel::f32 zoom;
        bool pdf;
        wxFont font;
        kel::u64 lastUse;
    };
    std::vector<Entry> entries;
    kel::u64 useClock = 0;
    kel::u32 creations = 0;
};
