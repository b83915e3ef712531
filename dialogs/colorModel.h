#pragma once
// The colour picker's model: conversions between byte colours and hue, saturation and
// lightness on a 0..1 scale, and the text forms the picker's fields show and read.
// Everything is single-precision and truncates toward zero where bytes come out, so the
// picker's values are the same on every machine (this file is built without fused
// multiply-add). Nothing here needs a display.
#include <wx/colour.h>
#include <wx/string.h>
#include "core/SColor.h"
#include "core/kelTypes.h"

// Hue, saturation and lightness, each on 0..1; hue 0 and hue 1 are both red.
struct SHslColor {
    SHslColor() = default;
    SHslColor(kel::f32 h, kel::f32 s, kel::f32 l) : hue(h), saturation(s), lightness(l) {}
    kel::f32 hue = 0.0f;
    kel::f32 saturation = 0.0f;
    kel::f32 lightness = 0.0f;
};

// Hue given to greys (black and white included), whose hue is undefined.
constexpr kel::f32 kGreyHue = 0.8f;

// One channel of an HSL colour on 0..1 from the helper values p and q at hue offset t.
kel::f32 hueToChannel(kel::f32 p, kel::f32 q, kel::f32 t);
// Opaque colour of (h, s, l); each channel times 255, truncated.
kel::video::SColor hslToColor(kel::f32 h, kel::f32 s, kel::f32 l);
// HSL of a colour; greys get hue kGreyHue and saturation 0. Alpha is ignored.
SHslColor colorToHsl(kel::video::SColor colour);

// Two upper-case hexadecimal digits of value (0..255).
wxString byteToHex(kel::u32 value);
// Six upper-case hexadecimal digits: red, green, blue.
wxString colorToHtmlHex(const wxColour& colour);

// Fills width x height RGB triples (rows top to bottom) with the saturation-lightness
// field of hue: saturation grows to the right, lightness downwards (black at the top).
// Pixel (x, y) shows the colour at fractions (x / width, y / height).
void fillSaturationLightnessField(kel::u8* rgb, int width, int height, kel::f32 hue);
// The same for the vertical hue strip: the hue runs from red at the top to red at the
// bottom at full saturation and half lightness; every column is alike.
void fillHueStrip(kel::u8* rgb, int width, int height);

// Reads a channel field: a base-10 integer filling the whole text (leading white space
// allowed), clamped to 0..255 and returned on 0..1 in channel. False, with channel left
// alone, when the text is no such number or does not fit a long.
bool parseChannelText(const wxString& text, kel::f32& channel);
// Reads the colour field: up to eight hexadecimal digits after optional white space
// (as the C library scans "%8x"), of which the low 24 bits give red, green and blue;
// alpha is opaque. False, with colour left alone, when no number starts the text.
bool parseHtmlColorText(const wxString& text, kel::video::SColor& colour);
