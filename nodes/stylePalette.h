#pragma once
// The preset node looks of the "Style" choice: fill, gradient, border and
// text colour, a few fixed and most derived by tinting three templates with
// fourteen base colours. An entry is addressed by its index in the palette,
// which is what a mind-map root stores, so the order never changes. The
// colour maths is single precision with truncation throughout, so every
// entry comes out byte for byte the same on every build.
#include "core/SColor.h"
#include "core/dynarray.h"
#include "core/kelTypes.h"

class UndoManager;
class WebDocumentNode;

struct SStyleEntry {
    // Also the gradient's end colour.
    kel::video::SColor backgroundColor{0};
    kel::video::SColor gradientBeginColor{0};
    kel::video::SColor borderColor{0};
    kel::video::SColor textColor{0};
    bool useGradient = false;
    // Top to bottom (direction 0) when set, else left to right (1).
    bool verticalGradient = false;
    // No fill; the border colour is then left as it is.
    bool noBackground = false;
    // Applied only when the caller asks for it.
    bool boldText = false;
    kel::s32 borderWidth = 0;
};

// An entry with boldText false.
SStyleEntry makeStyleEntry(kel::video::SColor backgroundColor, kel::video::SColor gradientBeginColor,
                           kel::video::SColor borderColor, kel::video::SColor textColor, bool useGradient,
                           bool verticalGradient, kel::s32 borderWidth, bool noBackground);

// Appends the presets to palette (it is not emptied first): 53 entries, or
// 57 for a mind-map page, whose own looks come first.
void buildStylePalette(bool mindMap, kel::core::dynarray<SStyleEntry>& palette);

// colour's luminance carried onto base; pure white and pure black stay.
kel::video::SColor tintColor(kel::video::SColor colour, kel::video::SColor base);

// Appends templateEntry tinted with base; a gradient keeps the template's
// spread around base, and text that would not stand out from the fill is
// inverted.
void deriveStyleEntry(const SStyleEntry& templateEntry, kel::video::SColor base,
                      kel::core::dynarray<SStyleEntry>& palette);

// Gives node the look of entry, every setter recorded with undo (the caller's
// scope makes one step of all the nodes it styles). Lines keep their look; a
// multi-polygon node switches to its own colours first. Text colour changes
// over the whole text, and bold only when applyBold is set.
void applyStyleEntryToNode(const SStyleEntry& entry, WebDocumentNode* node, UndoManager* undo, bool applyBold);
