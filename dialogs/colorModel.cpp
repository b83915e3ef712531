/*
 * Converts colours between bytes, hue/saturation/lightness and text, and paints the images for
 * choosing a colour. Hue, saturation, lightness and float channels all run from 0 to 1, so a hue
 * of 1/3 is a third of a turn. Both fill functions get their pixels from hslToColor, which keeps
 * them in agreement with a single converted colour. The two parsers write their result only on
 * success, so a caller's old value survives bad input.
 */
#include "dialogs/colorModel.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include "core/kelMath.h"

using kel::f32;
using kel::u32;
using kel::u8;
using kel::video::SColor;

namespace {
// The tolerance of every comparison of the model.
constexpr f32 kTolerance = 1e-6f;

// Times 255, truncated toward zero; values outside 0..1 (only from inputs outside
// 0..1) are pinned to the byte range.
u32 unitToByte(f32 channel)
{
    // Truncation turns 0.5 into 127, not 128, as 0.5 * 255 is 127.5.
    return static_cast<u32>(kel::core::clamp(kel::core::saturatingToS32(channel * 255.0f), 0, 255));
}
} // namespace

// Gives one channel at hue position t: it climbs from p to q in the first sixth, holds q up to one
// half, falls back by two thirds and then stays at p. With p = 0 and q = 1, t = 1/12 gives 0.5.
// Only one turn is added or taken off, which is enough for a hue in 0..1 shifted by a third.
f32 hueToChannel(f32 p, f32 q, f32 t)
{
    if (t < 0.0f)
        t += 1.0f;
    if (t > 1.0f)
        t -= 1.0f;
    if (t < 1.0f / 6.0f)
        return p + (q - p) * 6.0f * t;
    if (t < 0.5f)
        return q;
    if (t < 2.0f / 3.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

SColor hslToColor(f32 h, f32 s, f32 l)
{
    f32 r = l;
    f32 g = l;
    f32 b = l;
    if (!kel::core::equals(s, 0.0f, kTolerance)) {
        // q is the highest channel and p the lowest, with l midway between them. Hue 0, saturation
        // 1, lightness 0.5 give q = 1 and p = 0: red is read at 1/3 and gets q, green at 0 gets p,
        // so the result is pure red.
        const f32 q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
        const f32 p = 2.0f * l - q;
        r = hueToChannel(p, q, h + 1.0f / 3.0f);
        g = hueToChannel(p, q, h);
        b = hueToChannel(p, q, h - 1.0f / 3.0f);
    }
    return SColor(255, unitToByte(r), unitToByte(g), unitToByte(b));
}

SHslColor colorToHsl(SColor colour)
{
    const f32 r = static_cast<f32>(colour.getRed()) / 255.0f;
    const f32 g = static_cast<f32>(colour.getGreen()) / 255.0f;
    const f32 b = static_cast<f32>(colour.getBlue()) / 255.0f;
    const f32 max = kel::core::maxOf(r, g, b);
    const f32 min = kel::core::minOf(r, g, b);
    const f32 l = (max + min) / 2.0f;
    // Greys leave here because d would be zero and no hue could be derived. Black and white leave
    // too, which keeps the divisors below from being zero.
    if (kel::core::equals(max, min, kTolerance))
        return SHslColor(kGreyHue, 0.0f, l);
    const f32 d = max - min;
    const f32 s = l > 0.5f ? d / (2.0f - max - min) : d / (max + min);
    f32 h;
    // The largest channel picks the part of the circle, counted in sixths. Adding 6 keeps the hue
    // from going negative: for (255, 0, 128), -0.502 becomes 5.498, or about 0.916 after the
    // division.
    if (kel::core::equals(max, r, kTolerance))
        h = (g - b) / d + (g < b ? 6.0f : 0.0f);
    else if (kel::core::equals(max, g, kTolerance))
        h = (b - r) / d + 2.0f;
    else
        h = (r - g) / d + 4.0f;
    return SHslColor(h / 6.0f, s, l);
}

wxString byteToHex(u32 value)
{
    if (value == 0)
        return wxS("00");
    // 10 gives "A" and is padded to "0A"; a value above 255 is not cut and gives more than two
    // digits.
    wxString text = wxString::Format(wxS("%X"), value);
    if (text.length() == 1)
        text.Prepend(wxS("0"));
    return text;
}

wxString colorToHtmlHex(const wxColour& colour)
{
    return byteToHex(colour.Red()) + byteToHex(colour.Green()) + byteToHex(colour.Blue());
}

// rgb must have room for width * height * 3 bytes, written row by row without padding.
void fillSaturationLightnessField(u8* rgb, int width, int height, f32 hue)
{
    for (int y = 0; y < height; ++y) {
        // Dividing by height leaves the last row just short of 1: with 100 rows it has lightness
        // 0.99.
        const f32 lightness = kel::core::clamp(static_cast<f32>(y) / static_cast<f32>(height), 0.0f, 1.0f);
        for (int x = 0; x < width; ++x) {
            const f32 saturation = kel::core::clamp(static_cast<f32>(x) / static_cast<f32>(width), 0.0f, 1.0f);
            const SColor c = hslToColor(hue, saturation, lightness);
            *rgb++ = static_cast<u8>(c.getRed());
            *rgb++ = static_cast<u8>(c.getGreen());
            *rgb++ = static_cast<u8>(c.getBlue());
        }
    }
}

void fillHueStrip(u8* rgb, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        const f32 hue = kel::core::clamp(static_cast<f32>(y) / static_cast<f32>(height), 0.0f, 1.0f);
        // The colour depends on the row alone, so it is converted once and repeated across the
        // width.
        const SColor c = hslToColor(hue, 1.0f, 0.5f);
        for (int x = 0; x < width; ++x) {
            *rgb++ = static_cast<u8>(c.getRed());
            *rgb++ = static_cast<u8>(c.getGreen());
            *rgb++ = static_cast<u8>(c.getBlue());
        }
    }
}

bool parseChannelText(const wxString& text, f32& channel)
{
    const std::wstring wide = text.ToStdWstring();
    const wchar_t* start = wide.c_str();
    wchar_t* end = nullptr;
    // wcstol sets errno on overflow but does not clear it, so an older error would otherwise
    // reject good input.
    errno = 0;
    const long value = std::wcstol(start, &end, 10);
    // Refuses text without digits, such as an empty string, and anything left after the number,
    // such as "12a".
    if (end == start || *end != L'\0' || errno == ERANGE)
        return false;
    // Numbers outside the byte range are accepted and pinned: "300" gives 1 and "-5" gives 0.
    channel = static_cast<f32>(kel::core::clamp(value, 0L, 255L)) / 255.0f;
    return true;
}

bool parseHtmlColorText(const wxString& text, SColor& colour)
{
    std::string ascii;
    ascii.reserve(text.length());
    // The underscore is no hex digit, so a non-ASCII character ends the number there.
    for (wxUniChar c : text)
        ascii += c.IsAscii() ? static_cast<char>(c.GetValue()) : '_';
    unsigned int value = 0;
    // Reads at most eight hex digits: "FF8000" gives 255, 128, 0. A leading "#" makes it fail.
    if (std::sscanf(ascii.c_str(), "%8x", &value) != 1)
        return false;
    colour = SColor(255, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
    return true;
}
