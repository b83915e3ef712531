#pragma once
// Measurements of texts the renderer made before, so laying a page out again
// measures only what changed. An entry holds the extent and the character widths
// of one text in one font as measured for one zoom, scale, output and kind of
// device context; measuring is deterministic for those, so a hit answers exactly
// what measuring again would.
//
// The cache is bounded and keeps what is in use: entries live in two generations.
// New entries and entries answered from the older generation go into the current
// one; when the current generation holds kMaxEntries entries or kMaxCharacters
// characters, it becomes the older one and the old older one is dropped. A page
// of a few more texts than one generation holds thus measures only those few
// again on each layout, instead of everything.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>
#include "core/dimension2d.h"
#include "core/dynarray.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "render/SFontStyle.h"

class TextMeasureCache {
public:
    // Bounds of one generation; the cache holds at most two.
    static constexpr std::size_t kMaxEntries = 20000;
    static constexpr std::size_t kMaxCharacters = 4000000;

    // What measuring depends on besides the text.
    struct Context {
        kel::f32 zoom = 1.f;
        kel::f32 scale = 1.f;
        bool pdf = false;
        std::size_t deviceKind = 0;
        // Bit for bit: measuring is exact for one context.
        bool operator==(const Context& other) const;
    };

    // Null when the text was not measured in this font and context.
    const kel::core::dimension2d<kel::s32>* findExtent(const SFontStyle& font, const Context& context,
                                                       const kel::core::stringw& text);
    // Replaces out by the known widths; false when they are not known.
    bool findWidths(const SFontStyle& font, const Context& context, const kel::core::stringw& text,
                    kel::core::dynarray<kel::s32>& out);
    // Both at once; false, with nothing replaced, unless both are known.
    bool findExtentAndWidths(const SFontStyle& font, const Context& context, const kel::core::stringw& text,
                             kel::core::dimension2d<kel::s32>& extent, kel::core::dynarray<kel::s32>& widths);
    const kel::core::dimension2d<kel::s32>& storeExtent(const SFontStyle& font, const Context& context,
                                                       const kel::core::stringw& text,
                                                       const kel::core::dimension2d<kel::s32>& extent);
    void storeWidths(const SFontStyle& font, const Context& context, const kel::core::stringw& text,
                     const kel::core::dynarray<kel::s32>& widths);
    void clear();
    // Entries in both generations.
    std::size_t size() const { return current.size() + older.size(); }

private:
    struct Entry {
        std::wstring fontName;
        kel::s32 size = 0;
        kel::u32 style = 0;
        Context context;
        std::wstring text;
        bool hasExtent = false;
        kel::core::dimension2d<kel::s32> extent;
        bool hasWidths = false;
        std::vector<kel::s32> widths;
    };
    // By hash; a different text with the same hash takes the place over.
    using Generation = std::unordered_map<std::size_t, Entry>;

    static std::size_t hashOf(const SFontStyle& font, const Context& context, const kel::core::stringw& text);
    static bool matches(const Entry& entry, const SFontStyle& font, const Context& context,
                        const kel::core::stringw& text);
    // The entry in the current generation, taken over from the older one when it is there.
    Entry* find(const SFontStyle& font, const Context& context, const kel::core::stringw& text, std::size_t hash);
    Entry* findQuickly(const SFontStyle& font, const Context& context, const kel::core::stringw& text);
    Entry& slot(const SFontStyle& font, const Context& context, const kel::core::stringw& text);
    // Makes room in the current generation for an entry of that many characters.
    void makeRoom(std::size_t textSize);

    Generation current;
    Generation older;
    // Characters held by the current generation.
    std::size_t currentCharacters = 0;
    // The entry answered or stored last, always in the current generation (entries
    // keep their place while a map grows, and when the generation becomes the older).
    Entry* last = nullptr;
};
