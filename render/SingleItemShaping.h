#pragma once
// Which stretches of text Pango's layout makes a single item of, learnt once per font, so
// that such a stretch is shaped directly instead of laid out. Laying out a short text is
// mostly work one item does not need (line-break analysis, itemizing, building the line):
// shaped directly, texts never measured before measure in about half the time, with the
// same glyphs, advances and line height.
//
// Only printable Latin-1 characters are considered, and a stretch only when the itemizer
// was seen to give all of its characters one font and one analysis in the script the
// stretch resolves to: Latin when it has a Latin letter, else the script common to all.
// Everything else (other scripts, right-to-left text, fallback fonts, tabs, soft hyphens,
// marks, emoji) is laid out as before.
#include <array>
#include <cstddef>
#include <vector>
#include "core/kelTypes.h"

typedef struct _PangoAnalysis PangoAnalysis;
typedef struct _PangoItem PangoItem;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoLayout PangoLayout;

class SingleItemShaping {
public:
    SingleItemShaping() = default;
    ~SingleItemShaping();
    SingleItemShaping(const SingleItemShaping&) = delete;
    SingleItemShaping& operator=(const SingleItemShaping&) = delete;

    // The analysis of the one item layout would make of stretch[0, length) in font, or
    // null when it may make more than one or it is not known which. A font not seen
    // before is learnt by laying sample texts out in layout, which must have font and no
    // attributes set, and is left holding a sample.
    const PangoAnalysis* itemOf(PangoLayout* layout, const PangoFontDescription* font, const wchar_t* stretch,
                                std::size_t length);

private:
    // What the itemizer gives each considered character in one script: an index into
    // items plus one; kNotDirect when the character is not shaped directly, kSpace for
    // a space, which takes the font of the characters around it.
    static constexpr kel::u8 kNotDirect = 0;
    static constexpr kel::u8 kSpace = 255;
    struct Script {
        std::vector<PangoItem*> items;
        std::array<kel::u8, 256> itemOfCharacter{};
    };
    struct Font {
        PangoFontDescription* description = nullptr;
        Script latin;
        Script common;
    };
    Font& fontFor(PangoLayout* layout, const PangoFontDescription* font);
    static void learn(PangoLayout* layout, Script& script, bool latin);
    static void release(Font& font);

    std::vector<Font> fonts;
    std::size_t lastFont = 0;
};
