/*
 * Decides whether a stretch can be shaped with one known Pango analysis. itemOf classifies the
 * characters, picks the font's Latin or common table and returns an analysis only if all
 * characters but spaces point to the same item. The tables are filled by fontFor and learn, which
 * lay out a sample the first time a font is met and keep copies of the items Pango made.
 */
#include "render/SingleItemShaping.h"

#include <pango/pango.h>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMostFonts = 64;

enum class Kind : kel::u8 { Other, Space, Common, Latin };

// What a Latin-1 character is to the itemizer. Left out: controls, the soft hyphen (drawn
// only where a line breaks) and the two signs that may show as emoji.
Kind kindOf(kel::u32 c)
{
    if (c < 0x20 || (c > 0x7E && c < 0xA0) || c > 0xFF || c == 0xAD || c == 0xA9 || c == 0xAE)
        return Kind::Other;
    if (c == 0x20 || c == 0xA0)
        return Kind::Space;
    // Within Latin-1 a letter such as U+00E9 is Latin, while digits and most punctuation are
    // common to all scripts.
    switch (g_unichar_get_script(static_cast<gunichar>(c))) {
    case G_UNICODE_SCRIPT_LATIN:
        return Kind::Latin;
    case G_UNICODE_SCRIPT_COMMON:
        return Kind::Common;
    default:
        return Kind::Other;
    }
}

const std::array<Kind, 256>& kinds()
{
    static const std::array<Kind, 256> table = [] {
        std::array<Kind, 256> all{};
        for (kel::u32 c = 0; c < 256; ++c)
            all[c] = kindOf(c);
        return all;
    }();
    return table;
}

bool sameAnalysis(const PangoAnalysis& a, const PangoAnalysis& b)
{
    // Fonts and languages are compared by pointer. Items with extra attributes match nothing, not
    // even each other.
    return a.font == b.font && a.level == b.level && a.gravity == b.gravity && a.flags == b.flags &&
           a.script == b.script && a.language == b.language && !a.extra_attrs && !b.extra_attrs;
}

} // namespace

SingleItemShaping::~SingleItemShaping()
{
    for (Font& font : fonts)
        release(font);
}

// Font has no destructor, so the vector can move its raw pointers as it grows; they must be freed
// here before a Font is dropped. The reset leaves it empty, so releasing it again frees nothing.
void SingleItemShaping::release(Font& font)
{
    for (Script* script : {&font.latin, &font.common})
        for (PangoItem* item : script->items)
            pango_item_free(item);
    if (font.description)
        pango_font_description_free(font.description);
    font = Font();
}

// The result points into an item owned by fonts: it lasts until a new font arrives when the list
// is full, or this object is destroyed.
const PangoAnalysis* SingleItemShaping::itemOf(PangoLayout* layout, const PangoFontDescription* font,
                                               const wchar_t* stretch, std::size_t length)
{
    if (!font || length == 0)
        return nullptr;
    // The whole stretch is classified first, so one with an unsuitable character returns before
    // any font is learnt. 'Size 5' uses the Latin table, '12.5' the common one.
    bool latin = false;
    for (std::size_t i = 0; i < length; ++i) {
        const kel::u32 c = static_cast<kel::u32>(stretch[i]);
        if (c > 0xFF)
            return nullptr;
        const Kind kind = kinds()[c];
        if (kind == Kind::Other)
            return nullptr;
        latin = latin || kind == Kind::Latin;
    }
    const Script& script = latin ? fontFor(layout, font).latin : fontFor(layout, font).common;
    // Here kSpace means no item seen yet. For 'a b' with both letters in item 1, the values 1,
    // 255, 1 leave item at 1, which is items[0]; a letter in item 2 would return null.
    kel::u8 item = kSpace;
    for (std::size_t i = 0; i < length; ++i) {
        const kel::u8 of = script.itemOfCharacter[static_cast<kel::u32>(stretch[i])];
        if (of == kNotDirect || (of != kSpace && item != kSpace && of != item))
            return nullptr;
        if (of != kSpace)
            item = of;
    }
    // Spaces alone take a font chosen otherwise.
    if (item == kSpace)
        return nullptr;
    return &script.items[item - 1u]->analysis;
}

SingleItemShaping::Font& SingleItemShaping::fontFor(PangoLayout* layout, const PangoFontDescription* font)
{
    // The size check covers the empty list before the first font is learnt.
    if (lastFont < fonts.size() && pango_font_description_equal(fonts[lastFont].description, font))
        return fonts[lastFont];
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (pango_font_description_equal(fonts[i].description, font)) {
            lastFont = i;
            return fonts[i];
        }
    if (fonts.size() >= kMostFonts) {
        // The list is emptied as a whole, which ends the analyses handed out so far; fonts still
        // in use are learnt again when next asked for.
        for (Font& known : fonts)
            release(known);
        fonts.clear();
    }
    fonts.emplace_back();
    Font& learnt = fonts.back();
    learnt.description = pango_font_description_copy(font);
    learn(layout, learnt.latin, true);
    learn(layout, learnt.common, false);
    lastFont = fonts.size() - 1;
    return learnt;
}

// Lays out every considered character of the script once, in one sample (a Latin one
// starts with a letter, so all of it resolves to Latin), and notes the item each was put
// in. A character the itemizer gives another font or analysis than the others of its
// item still gets an item of its own; a stretch mixing items is laid out.
void SingleItemShaping::learn(PangoLayout* layout, Script& script, bool latin)
{
    std::string sample;
    std::vector<kel::u8> characterOfByte;
    const auto add = [&](kel::u32 c) {
        char bytes[6];
        sample.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(static_cast<gunichar>(c), bytes)));
        // Every byte of a character maps back to it: U+00E9 takes two bytes in UTF-8, and both
        // entries hold 0xE9.
        characterOfByte.resize(sample.size(), static_cast<kel::u8>(c));
    };
    if (latin)
        add('a');
    for (kel::u32 c = 0; c < 256; ++c) {
        const Kind kind = kinds()[c];
        if (kind == Kind::Common || (latin && kind == Kind::Latin && c != 'a'))
            add(c);
    }
    pango_layout_set_text(layout, sample.data(), static_cast<int>(sample.size()));
    // With more than one line the table stays all kNotDirect, so itemOf returns null for this font
    // and script as long as the font is kept.
    if (pango_layout_get_line_count(layout) != 1)
        return;
    const PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    for (GSList* run = line->runs; run; run = run->next) {
        const PangoItem* item = static_cast<const PangoGlyphItem*>(run->data)->item;
        std::size_t index = 0;
        while (index < script.items.size() && !sameAnalysis(script.items[index]->analysis, item->analysis))
            ++index;
        if (index == script.items.size()) {
            // Numbers 1 to 254 are left for items, as 0 and 255 have meanings of their own.
            // Characters of a skipped item stay kNotDirect.
            if (item->analysis.extra_attrs || script.items.size() + 1 >= kSpace)
                continue;
            // The layout owns its items and drops them when its text changes, so a copy is kept.
            script.items.push_back(pango_item_copy(const_cast<PangoItem*>(item)));
        }
        // Offset and length count bytes of the sample, hence the way back through characterOfByte.
        for (int byte = item->offset; byte < item->offset + item->length; ++byte)
            script.itemOfCharacter[characterOfByte[static_cast<std::size_t>(byte)]] = static_cast<kel::u8>(index + 1);
    }
    // Spaces were left out of the sample, so they are marked by hand.
    script.itemOfCharacter[0x20] = kSpace;
    script.itemOfCharacter[0xA0] = kSpace;
}
