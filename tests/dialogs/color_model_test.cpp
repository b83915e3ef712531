// The colour model's exact values: truncation instead of rounding, single-precision
// rounding, hue 0.8 for greys, and the text forms the picker's fields read and show.
#include <gtest/gtest.h>
#include <vector>
#include "dialogs/colorModel.h"

using kel::f32;
using kel::u32;
using kel::u8;
using kel::video::SColor;
using kel::video::SColorf;

namespace {
// Compares the colour functions with known numbers, mostly from tables whose loops name the
// failing row through SCOPED_TRACE. The hslToColor values come first, since the round trip and the
// filled field and strip are later measured against that function. The text parsers return whether
// they took the text and write the result through a reference, so their tests load a known colour
// first and look at it again afterwards. No window is opened and the tests share no state.
struct HslToRgbCase {
    f32 h, s, l;
    u32 r, g, b;
};

void expectBytes(SColor c, u32 r, u32 g, u32 b)
{
    EXPECT_EQ(c.getRed(), r);
    EXPECT_EQ(c.getGreen(), g);
    EXPECT_EQ(c.getBlue(), b);
    EXPECT_EQ(c.getAlpha(), 255u);
}
} // namespace

TEST(ColorModel, HslToColorTruncatesInSinglePrecision)
{
    // By the usual HSL formula, 0, 0.5, 0.25 has the high value 0.25 * 1.5 = 0.375 and the low
    // value 0.5 - 0.375 = 0.125; times 255 that is 95.6 and 31.9, cut to 95 and 31.
    const HslToRgbCase cases[] = {
        {0.0f, 0.0f, 0.5f, 127, 127, 127}, // grey: truncated, not rounded to 128
        {0.37f, 0.0f, 0.5f, 127, 127, 127}, // the hue does not matter without saturation
        {0.0f, 1.0f, 0.5f, 255, 0, 0},
        {0.5f, 1.0f, 0.5f, 0, 255, 254}, // float rounding, then truncation
        {1.0f / 3.0f, 1.0f, 0.5f, 0, 255, 0},
        {0.0f, 0.0f, 1.0f, 255, 255, 255},
        {0.0f, 1.0f, 0.25f, 127, 0, 0}, // the l < 0.5 branch
        {0.0f, 0.5f, 0.25f, 95, 31, 31},
        {0.0f, 0.5f, 0.5f, 191, 63, 63}, // the colour a hue pick on black gives
        {0.0f, 1.0f, 1.0f, 255, 255, 255},
    };
    for (const HslToRgbCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "hsl " << c.h << " " << c.s << " " << c.l);
        expectBytes(hslToColor(c.h, c.s, c.l), c.r, c.g, c.b);
    }
}

TEST(ColorModel, HueToChannelWrapsTheOffsetOnce)
{
    EXPECT_FLOAT_EQ(hueToChannel(0.0f, 1.0f, -0.25f), 0.0f); // -0.25 + 1 = 0.75: p
    // 1.1 wraps to 0.1. In single precision 1.1 - 1 is not exactly 0.1, which the small tolerance
    // of EXPECT_FLOAT_EQ absorbs.
    EXPECT_FLOAT_EQ(hueToChannel(0.0f, 1.0f, 1.1f), hueToChannel(0.0f, 1.0f, 0.1f));
    EXPECT_FLOAT_EQ(hueToChannel(0.2f, 0.8f, 0.3f), 0.8f);
    EXPECT_FLOAT_EQ(hueToChannel(0.2f, 0.8f, 0.9f), 0.2f);
}

TEST(ColorModel, ColorToHslOfGreysAndPrimaries)
{
    // SColor takes alpha first, then red, green and blue. Greys have no hue of their own, so a
    // fixed 0.8 is expected for them, black and white included.
    const struct {
        SColor colour;
        f32 h, s, l;
    } cases[] = {
        {SColor(255, 255, 255, 255), 0.8f, 0.0f, 1.0f},
        {SColor(255, 0, 0, 0), 0.8f, 0.0f, 0.0f},
        {SColor(255, 128, 128, 128), 0.8f, 0.0f, 128.0f / 255.0f},
        {SColor(255, 255, 0, 0), 0.0f, 1.0f, 0.5f},
        {SColor(255, 0, 255, 0), 1.0f / 3.0f, 1.0f, 0.5f},
        {SColor(255, 0, 0, 255), 2.0f / 3.0f, 1.0f, 0.5f},
        {SColor(0, 255, 0, 0), 0.0f, 1.0f, 0.5f}, // alpha plays no part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour.color);
        const SHslColor hsl = colorToHsl(c.colour);
        EXPECT_FLOAT_EQ(hsl.hue, c.h);
        EXPECT_FLOAT_EQ(hsl.saturation, c.s);
        EXPECT_FLOAT_EQ(hsl.lightness, c.l);
    }
    // Blue above green: the +6 branch puts the hue just below 1, not below 0.
    const SHslColor pink = colorToHsl(SColor(255, 255, 0, 128));
    // (0 - 128) / 255 + 6 is about 5.498, and a sixth of that is about 0.9163, just above the
    // lower bound.
    EXPECT_GT(pink.hue, 0.916f);
    EXPECT_LT(pink.hue, 1.0f);
    // Lightness above one half uses the other saturation formula.
    EXPECT_NEAR(colorToHsl(SColor(255, 255, 128, 128)).saturation, 1.0f, 1e-6f);
}

TEST(ColorModel, ColoursSurviveTheRoundTripThroughHslWithinOneStep)
{
    // Truncation may lose one step per channel, never more.
    for (u32 v = 0; v < 256; v += 17) {
        // Steps of 17 reach 255 exactly, as 15 * 17. At 0 the third colour is black, so a colour
        // without a hue makes the trip too.
        for (const SColor original : {SColor(255, v, 255 - v, 64), SColor(255, 30, v, 200), SColor(255, v, v / 2, 0)}) {
            const SHslColor hsl = colorToHsl(original);
            const SColor back = hslToColor(hsl.hue, hsl.saturation, hsl.lightness);
            EXPECT_NEAR(static_cast<int>(back.getRed()), static_cast<int>(original.getRed()), 1) << v;
            EXPECT_NEAR(static_cast<int>(back.getGreen()), static_cast<int>(original.getGreen()), 1) << v;
            EXPECT_NEAR(static_cast<int>(back.getBlue()), static_cast<int>(original.getBlue()), 1) << v;
        }
    }
}

TEST(ColorModel, HexTextIsTwoUpperCaseDigitsPerChannel)
{
    EXPECT_EQ(byteToHex(0), "00");
    EXPECT_EQ(byteToHex(10), "0A");
    EXPECT_EQ(byteToHex(15), "0F");
    EXPECT_EQ(byteToHex(16), "10");
    EXPECT_EQ(byteToHex(255), "FF");
    EXPECT_EQ(colorToHtmlHex(wxColour(255, 128, 0)), "FF8000");
    EXPECT_EQ(colorToHtmlHex(wxColour(0, 0, 0)), "000000");
    EXPECT_EQ(colorToHtmlHex(wxColour(1, 171, 205)), "01ABCD");
}

TEST(ColorModel, ChannelTextMustBeAWholeBaseTenNumber)
{
    // Leading blanks and a sign are accepted, anything after the digits is not. Numbers out of
    // range are clamped, so 300 becomes 255 and -5 becomes 0, but one too long to convert is
    // refused.
    const struct {
        const char* text;
        bool accepted;
        int byte; // the channel as a byte afterwards; 77 is the value before
    } cases[] = {
        {"128", true, 128}, {"  7", true, 7},   {"0", true, 0},       {"255", true, 255},
        {"300", true, 255}, {"-5", true, 0},    {"12a", false, 77},   {"", false, 77},
        {"12 ", false, 77}, {"0x10", false, 77}, {"99999999999999999999999", false, 77}, {"+3", true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value that no accepted row produces, so refused text that touched the
        // channel would show.
        f32 channel = 77.0f / 255.0f;
        EXPECT_EQ(parseChannelText(wxString::FromUTF8(c.text), channel), c.accepted);
        EXPECT_EQ(SColorf(channel, 0.0f, 0.0f, 1.0f).toSColor().getRed(), static_cast<u32>(c.byte));
    }
}

TEST(ColorModel, ChannelBytesSurviveTheTripThroughTheFloatColour)
{
    // What the fields show is what was typed: v / 255 times 255, truncated, is v again.
    for (int v = 0; v < 256; ++v) {
        f32 channel = 0.0f;
        ASSERT_TRUE(parseChannelText(wxString::Format("%d", v), channel));
        EXPECT_EQ(SColorf(channel, channel, channel, 1.0f).toSColor().getRed(), static_cast<u32>(v));
        EXPECT_EQ(SColorf(SColor(255, v, v, v)).toSColor().getGreen(), static_cast<u32>(v));
    }
}

TEST(ColorModel, HtmlTextReadsUpToEightHexDigitsAndKeepsTheColourOtherwise)
{
    // Only the first eight digits count: 123456789 is read as 12345678, whose low 24 bits are
    // 345678. The last text is written as two literals because the hex escape would otherwise take
    // in the digits 12.
    const struct {
        const char* text;
        bool accepted;
        u32 rgb;
    } cases[] = {
        {"FF8000", true, 0xFF8000},  {"ff8000", true, 0xFF8000}, {"F", true, 0x00000F},
        {"12FF8000", true, 0xFF8000}, // the low 24 bits of eight digits
        {"FF8000zz", true, 0xFF8000}, {" 80", true, 0x000080},   {"123456789", true, 0x345678},
        {"#FF8000", false, 0},       {"", false, 0},             {"zz", false, 0},
        {"\xc3\xa9" "12", false, 0}, // a non-ASCII letter first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with alpha 12 hex, so the check can tell accepted text, which sets alpha to FF,
        // from refused text, which leaves all four bytes.
        SColor colour(0x12345678);
        EXPECT_EQ(parseHtmlColorText(wxString::FromUTF8(c.text), colour), c.accepted);
        EXPECT_EQ(colour.getValue(), c.accepted ? (0xFF000000u | c.rgb) : 0x12345678u);
    }
}

TEST(ColorModel, FieldAndStripFillMatchTheirColourFunctions)
{
    const int w = 30, h = 20;
    std::vector<u8> field(w * h * 3), strip(w * h * 3);
    fillSaturationLightnessField(field.data(), w, h, 0.25f);
    fillHueStrip(strip.data(), w, h);
    for (int y = 0; y < h; y += 3) {
        for (int x = 0; x < w; x += 7) {
            // Dividing by w and h, not by w - 1 and h - 1, gives the last column saturation 29/30
            // and the last row lightness 19/20, so neither reaches 1.
            const SColor f = hslToColor(0.25f, static_cast<f32>(x) / w, static_cast<f32>(y) / h);
            const SColor s = hslToColor(static_cast<f32>(y) / h, 1.0f, 0.5f);
            const u8* fp = &field[(y * w + x) * 3];
            const u8* sp = &strip[(y * w + x) * 3];
            EXPECT_EQ(fp[0], f.getRed());
            EXPECT_EQ(fp[1], f.getGreen());
            EXPECT_EQ(fp[2], f.getBlue());
            EXPECT_EQ(sp[0], s.getRed());
            EXPECT_EQ(sp[1], s.getGreen());
            EXPECT_EQ(sp[2], s.getBlue());
        }
    }
    // Top row black, left column grey, top of the strip red.
    EXPECT_EQ(field[0] + field[1] + field[2], 0);
    // Row 10 of 20 has lightness 0.5 and column 0 has no saturation, so 127.5 is cut to 127.
    EXPECT_EQ(field[((h / 2) * w) * 3], 127);
    EXPECT_EQ(strip[0], 255);
    EXPECT_EQ(strip[1], 0);
}
