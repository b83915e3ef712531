#pragma once
// How far two colours stand apart, and text colours that stay readable on
// the backgrounds a theme gives: the pane captions take their colours from
// the system, and a theme may give a caption a background as light (or as
// dark) as the text colour meant for it. The contrast is the ratio of the two
// colours' relative luminances (sRGB), from 1 (the same) to 21 (black on
// white). Window-free.
#include "core/SColor.h"
#include "core/kelTypes.h"

namespace colourContrast {

// Normal text reads from this contrast on.
constexpr kel::f32 kMinTextContrast = 4.5f;

// The contrast of two opaque colours, 1 to 21; alpha is ignored.
kel::f32 contrastRatio(kel::video::SColor a, kel::video::SColor b);

// wanted when it reaches kMinTextContrast against both ends of a gradient
// from from to to; else black or white, whichever stands out more from the
// end it stands out less from.
kel::video::SColor readableTextOn(kel::video::SColor wanted, kel::video::SColor from, kel::video::SColor to);

} // namespace colourContrast
