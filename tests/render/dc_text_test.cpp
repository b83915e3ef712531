// Fonts, measurement and text drawing of the device-context renderer. Metrics tests pin
// "Liberation Sans" (Arial's metrics), which the install list carries.
#include <numeric>
#include <wx/dcmemory.h>
#include <wx/fontutil.h>
#include "tests/support/BitmapPass.h"

using namespace dctest;
using kel::f32;
using kel::core::dimension2d;
using kel::core::dynarray;
using stringw = kel::core::string<wchar_t>;

namespace {

SFontStyle pinned(kel::s32 size, kel::u32 flags = 0)
{
    SFontStyle style;
    style.fontName = L"Liberation Sans";
    style.size = size;
    style.flags = flags;
    return style;
}

int sum(const dynarray<kel::s32>& widths)
{
    int total = 0;
    for (kel::u32 i = 0; i < widths.size(); ++i)
        total += widths[i];
    return total;
}

TEST(DcFont, PixelSizeTable)
{
    const struct {
        kel::s32 size;
        f32 zoom;
        bool pdf;
        kel::s32 pixels;
    } cases[] = {
        {10, 1.f, false, 13},  {12, 1.f, false, 15},  {10, 1.5f, false, 20}, {54, 1.f, false, 69},
        {27, 2.f, false, 69},  // 35 x 2 = 70 becomes 69 too
        {10, 1.f, true, 10},   {70, 1.f, true, 69},   {35, 2.f, true, 69},
        {0, 1.f, false, 1},    {-40, 1.f, false, 1},  {100000, 1.f, false, 1000},
        {2147483647, 8.f, false, 1000}, {-2147483647 - 1, 1.f, false, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebRendererWxWidgets::computeFontPixelSize(c.size, c.zoom, c.pdf), c.pixels)
            << c.size << " at " << c.zoom << (c.pdf ? " pdf" : "");
    }
}

TEST(DcFont, FaceNames)
{
    const struct {
        const wchar_t* name;
        const wchar_t* face;
    } cases[] = {
        {L"", L"Arial"}, {L"Verdana, Arial", L"Verdana"}, {L",Arial", L""}, {L" 'Times New', x", L" 'Times New'"},
        {L"DejaVu Sans", L"DejaVu Sans"},
    };
    for (const auto& c : cases) {
        SFontStyle style;
        style.fontName = c.name;
        EXPECT_EQ(WebRendererWxWidgets::resolveFaceName(style), wxString(c.face)) << wxString(c.name);
    }
}

TEST(DcFont, FontIsBuiltInPixelsWithTheStyleBits)
{
    WebRendererWxWidgets renderer;
    const wxFont font = renderer.makeFont(pinned(10, SFontStyle::FLAG_BOLD | SFontStyle::FLAG_ITALIC |
                                                        SFontStyle::FLAG_UNDERLINE));
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetFaceName(), wxString("Liberation Sans"));
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(font.GetUnderlined());
    // 13 pixels em: Liberation Sans lines (ascent and descent) are 1.117 em, 15 pixels,
    // where a 13 point font would give 19.
    EXPECT_EQ(renderer.getLineHeight(pinned(10)), 15);
    EXPECT_EQ(renderer.getLineHeight(pinned(54)), 77); // 69 pixels
}

TEST(DcFont, CacheIgnoresColourAndFollowsZoom)
{
    WebRendererWxWidgets renderer;
    SFontStyle a = pinned(12);
    renderer.makeFont(a);
    const kel::u32 made = renderer.getFontCache().getCreationCount();
    SFontStyle coloured = a;
    coloured.color = kRed;
    coloured.flags |= SFontStyle::ALIGN_CENTRE;
    renderer.makeFont(coloured);
    EXPECT_EQ(renderer.getFontCache().getCreationCount(), made);

    renderer.setZoom(2.f);
    const wxFont zoomed = renderer.makeFont(a);
    EXPECT_EQ(renderer.getFontCache().getCreationCount(), made + 1);
    renderer.setZoom(1.f);
    EXPECT_EQ(renderer.getLineHeight(a), renderer.getLineHeight(coloured));

    // A PDF pass sizes fonts apart from the screen, so it does not take the screen's.
    const wxFont screen = renderer.makeFont(a);
    const kel::u32 beforePdf = renderer.getFontCache().getCreationCount();
    wxBitmap page(20, 20, 24);
    wxMemoryDC pageDC(page);
    renderer.beginDrawToDC(&pageDC, 1.f, 20, 20, true, 0);
    const wxFont forPdf = renderer.makeFont(a);
    renderer.endDraw();
    EXPECT_EQ(renderer.getFontCache().getCreationCount(), beforePdf + 1);
    EXPECT_NE(forPdf.GetNativeFontInfoDesc(), screen.GetNativeFontInfoDesc());

    // Alternating bold and normal spans make two fonts, not one per span.
    SFontStyle bold = a;
    bold.flags |= SFontStyle::FLAG_BOLD;
    const kel::u32 before = renderer.getFontCache().getCreationCount();
    for (int i = 0; i < 50; ++i) {
        renderer.getTextExtent(L"span", a);
        renderer.getTextExtent(L"span", bold);
    }
    EXPECT_EQ(renderer.getFontCache().getCreationCount(), before + 1);

    // A different name, size or style bit is a different font.
    SFontStyle other = a;
    other.size = 13;
    renderer.makeFont(other);
    other = a;
    other.fontName = L"Liberation Serif";
    renderer.makeFont(other);
    EXPECT_EQ(renderer.getFontCache().getCreationCount(), before + 3);
}

TEST(DcFont, CacheKeepsAFewFontsAndDropsTheOldest)
{
    FontCache cache;
    const wxFont font(wxFontInfo(10));
    for (kel::u32 i = 0; i < FontCache::kCapacity + 4; ++i) {
        SFontStyle s;
        s.size = static_cast<kel::s32>(i + 1);
        cache.insert(s, 1.f, font);
    }
    EXPECT_EQ(cache.size(), FontCache::kCapacity);
    SFontStyle oldest;
    oldest.size = 1;
    EXPECT_EQ(cache.find(oldest, 1.f), nullptr);
    SFontStyle newest;
    newest.size = static_cast<kel::s32>(FontCache::kCapacity + 4);
    EXPECT_NE(cache.find(newest, 1.f), nullptr);
    EXPECT_EQ(cache.find(newest, 1.5f), nullptr);
}

TEST(DcMeasure, PageUnitArithmetic)
{
    EXPECT_EQ(WebRendererWxWidgets::toPageUnits(40, 2.f), 20);
    EXPECT_EQ(WebRendererWxWidgets::toPageUnits(31, 1.5f), 21);
    EXPECT_EQ(WebRendererWxWidgets::toPageUnits(31, 1.0000001f), 31);
    wxArrayInt extents;
    extents.push_back(13);
    extents.push_back(27);
    dynarray<kel::s32> widths;
    WebRendererWxWidgets::widthsFromPartialExtents(extents, 2.f, widths);
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(widths[0], 7); // 6.5 rounds up
    EXPECT_EQ(widths[1], 7);
    WebRendererWxWidgets::widthsFromPartialExtents(wxArrayInt(), 2.f, widths);
    EXPECT_EQ(widths.size(), 0u);

    // Widths come from the rounded running position, so rounding does not pile up: seven
    // characters of 13 pixels at zoom 2 end at 45.5, rounded 46, not at 7 x 7 = 49.
    wxArrayInt run;
    for (int i = 1; i <= 7; ++i)
        run.push_back(13 * i);
    WebRendererWxWidgets::widthsFromPartialExtents(run, 2.f, widths);
    const kel::s32 expected[] = {7, 6, 7, 6, 7, 6, 7};
    ASSERT_EQ(widths.size(), 7u);
    for (kel::u32 i = 0; i < 7; ++i)
        EXPECT_EQ(widths[i], expected[i]) << i;
    // A position that steps back (a negative advance) gives a width of 0, never less.
    wxArrayInt back;
    for (int extent : {10, 8, 12})
        back.push_back(extent);
    WebRendererWxWidgets::widthsFromPartialExtents(back, 1.f, widths);
    EXPECT_EQ(widths[0], 10);
    EXPECT_EQ(widths[1], 0);
    EXPECT_EQ(widths[2], 2);
}

// Measurement works outside a pass (the editor detaches after every layout) and gives the
// same answers as inside one.
TEST(DcMeasure, OutsideAPassMatchesInsideOne)
{
    WebRendererWxWidgets renderer;
    const SFontStyle style = pinned(10);
    const dimension2d<kel::s32> outside = renderer.getTextExtent(L"Hello, world", style);
    dynarray<kel::s32> widthsOutside;
    renderer.getCharacterWidths(L"Hello, world", style, widthsOutside);
    EXPECT_GT(outside.width, 40);
    EXPECT_EQ(outside.height, 15);

    ASSERT_TRUE(renderer.beginDrawToBitmap(10, 10, 0, 0, 0));
    EXPECT_EQ(renderer.getTextExtent(L"Hello, world", style), outside);
    dynarray<kel::s32> widthsInside;
    renderer.getCharacterWidths(L"Hello, world", style, widthsInside);
    renderer.endDraw();
    ASSERT_EQ(widthsInside.size(), widthsOutside.size());
    for (kel::u32 i = 0; i < widthsInside.size(); ++i)
        EXPECT_EQ(widthsInside[i], widthsOutside[i]) << i;
    EXPECT_EQ(renderer.getTextExtent(L"Hello, world", style), outside);
}

TEST(DcMeasure, CharacterWidthsAddUpToTheExtent)
{
    WebRendererWxWidgets renderer;
    const SFontStyle style = pinned(12);
    for (const wchar_t* text : {L"Mind map", L"WWWiii...", L"a\tb", L"x"}) {
        dynarray<kel::s32> widths;
        renderer.getCharacterWidths(text, style, widths);
        EXPECT_EQ(widths.size(), stringw(text).size()) << wxString(text);
        EXPECT_NEAR(sum(widths), renderer.getTextExtent(text, style).width, 1) << wxString(text);
    }
    dynarray<kel::s32> widths;
    renderer.getCharacterWidths(L"", style, widths);
    EXPECT_EQ(widths.size(), 0u);
}

TEST(DcMeasure, OneWidthPerCharacterAcrossMarksAndLineBreaks)
{
    WebRendererWxWidgets renderer;
    const SFontStyle style = pinned(20);
    dynarray<kel::s32> plain;
    renderer.getCharacterWidths(L"exy", style, plain);

    // e + combining acute is one cluster: the mark adds nothing and x, y keep their widths.
    dynarray<kel::s32> marked;
    renderer.getCharacterWidths(L"e\u0301xy", style, marked);
    ASSERT_EQ(marked.size(), 4u);
    EXPECT_EQ(marked[1], 0);
    EXPECT_EQ(marked[2], plain[1]);
    EXPECT_EQ(marked[3], plain[2]);

    // A line break takes no room and the next line measures as on its own.
    dynarray<kel::s32> lines, second;
    renderer.getCharacterWidths(L"ab\ncd\r\nxy", style, lines);
    renderer.getCharacterWidths(L"xy", style, second);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[2], 0);
    EXPECT_EQ(lines[5], 0);
    EXPECT_EQ(lines[6], 0);
    EXPECT_EQ(lines[7], second[0]);
    EXPECT_EQ(lines[8], second[1]);

    // Characters beyond the basic plane are one unit each.
    dynarray<kel::s32> astral;
    renderer.getCharacterWidths(L"a\U0001F600b", style, astral);
    EXPECT_EQ(astral.size(), 3u);
    // Units without a character do not upset the count.
    stringw odd(L"a_b");
    odd[1] = static_cast<wchar_t>(0xD800);
    dynarray<kel::s32> broken;
    renderer.getCharacterWidths(odd, style, broken);
    EXPECT_EQ(broken.size(), 3u);
}

// Document text is outside input: every unit value, control characters, marks without a
// base, right-to-left runs and joiners still give one sane width per unit.
TEST(DcMeasure, AnyTextGivesOneWidthPerUnit)
{
    WebRendererWxWidgets renderer;
    const SFontStyle style = pinned(11);
    const wchar_t samples[][12] = {
        {0x301, 0x301, L'a', 0x302, 0},             {L'\r', L'\n', L'\n', 0x2029, L'x', 0},
        {0x5D0, 0x5D1, L' ', L'a', L'b', 0x5D2, 0}, {L'f', L'i', L'f', L'l', 0x200D, L'x', 0},
        {0x1, 0x7, 0x1B, L'\t', 0x7F, 0x9F, 0},     {0x110000, 0x7FFFFFFF, 0xDC00, 0xFFFE, L'z', 0},
        {0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467, 0}, {0x627, 0x644, 0x639, 0x631, 0x628, 0x64A, 0},
    };
    for (const auto& sample : samples) {
        const stringw text(sample);
        dynarray<kel::s32> widths;
        renderer.getCharacterWidths(text, style, widths);
        ASSERT_EQ(widths.size(), text.size());
        for (kel::u32 i = 0; i < widths.size(); ++i) {
            EXPECT_GE(widths[i], 0) << i;
            EXPECT_LT(widths[i], 200) << i;
        }
    }
    // An embedded NUL is one unit too.
    stringw withNul(L"a_b");
    withNul[1] = 0;
    dynarray<kel::s32> widths;
    renderer.getCharacterWidths(withNul, style, widths);
    EXPECT_EQ(widths.size(), withNul.size());
    // A long text in one piece.
    stringw longText;
    for (int i = 0; i < 5000; ++i)
        longText += L"word ";
    renderer.getCharacterWidths(longText, style, widths);
    EXPECT_EQ(widths.size(), longText.size());
    EXPECT_NEAR(sum(widths), renderer.getTextExtent(longText, style).width, 2);
}

TEST(DcMeasure, PageUnitsStayPutAcrossZoom)
{
    WebRendererWxWidgets renderer;
    const SFontStyle style = pinned(10);
    const kel::s32 base = renderer.getLineHeight(style);
    const kel::s32 width = renderer.getTextExtent(L"Zoom steady", style).width;
    for (f32 zoom : {0.75f, 1.25f, 2.f, 4.f}) {
        renderer.setZoom(zoom);
        EXPECT_NEAR(renderer.getLineHeight(style), base, 2) << zoom;
        EXPECT_NEAR(renderer.getTextExtent(L"Zoom steady", style).width, width, width / 10 + 2) << zoom;
    }
}

class DcText : public BitmapPass {};

TEST_F(DcText, DrawsInTheStyleColourOnATransparentBackground)
{
    begin(200, 60);
    renderer.clearToColor(kGreen, nullptr);
    SFontStyle style = pinned(20);
    style.color = kBlue;
    position2d<s32> at(10, 10);
    renderer.drawText(at, style, L"HHHH", false, nullptr);
    const wxImage image = snapshot();
    const dimension2d<kel::s32> extent = renderer.getTextExtent(L"HHHH", style);
    int blue = 0, other = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const Rgb c{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
            if (c == rgbOf(kGreen))
                continue;
            const bool inside = x >= 10 && x < 10 + extent.width && y >= 10 && y < 10 + extent.height;
            if (c == rgbOf(kBlue) && inside)
                ++blue;
            else if (!inside)
                ++other;
        }
    EXPECT_GT(blue, 100);
    EXPECT_EQ(other, 0);

    // At zoom 2 the text moves and grows with the page.
    renderer.clearToColor(kGreen, nullptr);
    renderer.setZoom(2.f);
    position2d<s32> at2(10, 10);
    renderer.drawText(at2, style, L"H", false, nullptr);
    const wxImage zoomed = snapshot();
    EXPECT_EQ(countNot(zoomed, rgbOf(kGreen), 0, 0, 20, 60), 0);
    EXPECT_GT(count(zoomed, rgbOf(kBlue), 20, 20, 60, 60), 200);
}

} // namespace
