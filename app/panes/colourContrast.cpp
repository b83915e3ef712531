/*
 * Turns colours into relative luminances, compares them as a ratio, and judges a text colour by
 * the end of the gradient where it reads worse.
 */
#include "app/panes/colourContrast.h"

#include <algorithm>
#include <cmath>

using kel::f32;
using kel::video::SColor;

namespace colourContrast {

namespace {

f32 linearChannel(kel::u32 value)
{
    const f32 c = static_cast<f32>(value) / 255.f;
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

f32 relativeLuminance(SColor colour)
{
    return 0.2126f * linearChannel(colour.getRed()) + 0.7152f * linearChannel(colour.getGreen()) +
           0.0722f * linearChannel(colour.getBlue());
}

// The contrast of text against the end of the gradient it stands out less from.
f32 weakerContrast(SColor text, SColor from, SColor to)
{
    return std::min(contrastRatio(text, from), contrastRatio(text, to));
}

} // namespace

f32 contrastRatio(SColor a, SColor b)
{
    const f32 la = relativeLuminance(a);
    const f32 lb = relativeLuminance(b);
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

SColor readableTextOn(SColor wanted, SColor from, SColor to)
{
    if (weakerContrast(wanted, from, to) >= kMinTextContrast)
        return wanted;
    const SColor black(255, 0, 0, 0);
    const SColor white(255, 255, 255, 255);
    // A tie goes to black. From black to white both score 1, so the result can stay below
    // kMinTextContrast.
    return weakerContrast(black, from, to) >= weakerContrast(white, from, to) ? black : white;
}

} // namespace colourContrast
