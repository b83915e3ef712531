#pragma once
// Where a long paragraph is cut into stretches that are measured and drawn one at a
// time. Measuring or drawing a text costs time in proportion to its length, so a
// paragraph of a million characters measured whole costs close to a second, and it
// would cost that again for every typed key. In stretches of bounded length, each
// one measured is kept by the renderer's measuring cache, and a typed key measures
// again only the stretch it falls into.
//
// A stretch ends after a blank, tab or line feed whose preceding characters pass a
// test of their content alone, so the cuts after an edit are the cuts before it: the
// stretches that follow are the same texts and the cache knows them. A word longer
// than a stretch is cut at a character boundary chosen the same way, never inside
// what is drawn as one character.
#include "core/kelTypes.h"

namespace paragraphStretches {

// A stretch holds at most kMaxLength characters, and at least kMinLength unless the
// paragraph ends first or the only word end in reach comes before that (a short word
// before one longer than a stretch).
constexpr kel::u32 kMinLength = 256;
constexpr kel::u32 kMaxLength = 1024;

// The end of the stretch that starts at start in text[start, end): end itself when
// the rest fits one stretch.
kel::u32 nextEnd(const wchar_t* text, kel::u32 start, kel::u32 end);

} // namespace paragraphStretches
