#pragma once
// Measurements of texts the renderer made before, so laying a page out again
// measures only what changed. An entry holds the extent and the character widths
// of one text in one font as measured for one zoom, scale, output and kind of
// device context; measuring is deterministic for those, so a hit answers exactly
// what measuring again would. The cache is bounded: when it holds too many
// entries or characters it starts over empty.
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
    static constexpr std::size_t kMaxEntries = 20000;
    static constexpr std::size_t kMaxCharacters = 4000000;

    // What measuring depends on besides the text.
    struct Context {
        kel::f32 zoom = 1.f;
        kel::f32 scale = 1.f;
        bool pdf = false;
        std::size_t deviceKind = 0;
    };

    // Null when the text was not measured in this font and context.
    const kel::core::dimension2d<kel::s32>* findExtent(const SFontStyle& font, const Context& context,
                                                       const kel::core::stringw& text);
    // Replaces out by the known widths; false when they are not known.
    bool findWidths(const SFontStyle& font, const Context& context, const kel::core::stringw& text,
                    kel::core::dynarray<kel::s32>& out);
    const kel::core::dimension2d<kel::s32>& storeExtent(const SFontStyle& font, const Context& context,
                                                       const kel::core::stringw& text,
                                                       const kel::core::dimension2d<kel::s32>& extent);
    void storeWidths(const SFontStyle& font, const Context& context, const kel::core::stringw& text,
                     const kel::core::dynarray<kel::s32>& widths);
    void clear();
    std::size_t size() const { return entries.size(); }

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
    static std::size_t hashOf(const SFontStyle& font, const Context& context, const kel::core::stringw& text);
    static bool matches(const Entry& entry, const SFontStyle& font, const Context& context,
                        const kel::core::stringw& text);
    Entry* find(const SFontStyle& font, const Context& context, const kel::core::stringw& text, std::size_t hash);
    Entry* findQuickly(const SFontStyle& font, const Context& context, const kel::core::stringw& text);
    Entry& slot(const SFontStyle& font, const Context& context, const kel::core::stringw& text);

    // By hash; a different text with the same hash takes the place over.
    std::unordered_map<std::size_t, Entry> entries;
    std::size_t characters = 0;
    // The entry answered or stored last (entries keep their place while the map grows).
    Entry* last = nullptr;
};
