// Shaping a stretch directly must give what laying it out gives: the same extent, the
// same advance for every unit and the same glyphs kept for drawing, in every font; and it
// must be taken only for text the layout makes one item of.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <string>
#include <vector>
#include <wx/fontutil.h>
#include "render/PangoTextLayout.h"
#include "render/SingleItemShaping.h"
#include "render/WebRendererWxWidgets.h"

using kel::s32;

namespace {

// The pointer belongs to the font's native info, so it must not be freed, and the wxFont has to
// stay alive for as long as the description is used.
const PangoFontDescription* descriptionOf(const wxFont& font)
{
    return font.GetNativeFontInfo()->description;
}

wxFont fontOf(WebRendererWxWidgets& renderer, const wchar_t* family, s32 size, kel::u32 flags = 0)
{
    SFontStyle style;
    style.fontName = family;
    style.size = size;
    style.flags = flags;
    return renderer.makeFont(style);
}

// The flag is checked only against Liberation Sans at size 16; the comparison test takes just the
// texts, because another font may split them differently.
struct Sample {
    const wchar_t* text;
    bool direct; // in Liberation Sans
};

const Sample kSamples[] = {
    {L"Text of a few words 17", true},
    {L"AVAV To Wa Ty LT 'quoted' \"too\"", true},
    {L"fi fl ffi office", true},
    {L"\u00C6r\u00F8sk\u00F8bing, caf\u00E9; na\u00EFve \u00BD \u00DF\u00FF", true},
    {L"2026 \u00D7 3 = 6078 (+/-) [#1] {*}", true},
    {L"  leading and trailing  ", true},
    {L"non\u00A0breaking", true},
    {L"!", true},
    {L"   ", false},
    {L"a\tb", false},
    {L"soft\u00ADhyphen", false},
    {L"\u00A9 2026", false},
    {L"Hebrew \u05E9\u05DC\u05D5\u05DD", false},
    {L"\u65E5\u672C\u8A9E", false},
    {L"emoji \U0001F600", false},
    {L"e\u0301", false},
};

// Everything is held by value or by counted reference, so one result stays valid while the same
// layout measures the next text.
struct Measured {
    PangoTextLayout::Extent extent;
    std::vector<long long> advances;
    std::vector<kel::RefPtr<ShapedText>> shaped;
};

Measured measure(PangoTextLayout& layout, const std::wstring& text, const PangoFontDescription* font)
{
    // This sink accepts every shaping offered and keeps them in the order they arrive, so two
    // layouts can be compared stretch by stretch.
    struct Keep : PangoTextLayout::IShapingSink {
        std::vector<kel::RefPtr<ShapedText>> all;
        bool wantsShaping(const wchar_t*, std::size_t) override { return true; }
        void keepShaping(kel::RefPtr<ShapedText> shaped) override { all.push_back(std::move(shaped)); }
    } keep;
    Measured measured;
    // Must run before advances(), which takes no text and so can only answer for what was measured
    // last.
    measured.extent = layout.measure(text.c_str(), text.size(), font, true, &keep);
    measured.advances = layout.advances();
    measured.shaped = keep.all;
    return measured;
}

// A failed ASSERT in here leaves only this function; the calling test goes on with its next
// shaping.
void expectSameShaping(const ShapedText& direct, const ShapedText& laidOut)
{
    EXPECT_EQ(direct.getText(), laidOut.getText());
    EXPECT_EQ(direct.getWidth(), laidOut.getWidth());
    ASSERT_EQ(direct.getRuns().size(), laidOut.getRuns().size());
    for (std::size_t r = 0; r < direct.getRuns().size(); ++r) {
        EXPECT_EQ(direct.getRuns()[r].baseline, laidOut.getRuns()[r].baseline);
        // Fonts are compared by description, since two layouts need not hold the same PangoFont
        // object. Each call returns a new description that the caller has to free.
        PangoFontDescription* a = pango_font_describe(direct.getRuns()[r].font);
        PangoFontDescription* b = pango_font_describe(laidOut.getRuns()[r].font);
        EXPECT_TRUE(pango_font_description_equal(a, b));
        pango_font_description_free(a);
        pango_font_description_free(b);
    }
    ASSERT_EQ(direct.getGlyphs().size(), laidOut.getGlyphs().size());
    for (std::size_t g = 0; g < direct.getGlyphs().size(); ++g) {
        const ShapedText::Glyph& a = direct.getGlyphs()[g];
        const ShapedText::Glyph& b = laidOut.getGlyphs()[g];
        EXPECT_EQ(a.id, b.id) << "glyph " << g;
        EXPECT_EQ(a.pen, b.pen) << "glyph " << g;
        EXPECT_EQ(a.x, b.x) << "glyph " << g;
        EXPECT_EQ(a.y, b.y) << "glyph " << g;
        EXPECT_EQ(a.advance, b.advance) << "glyph " << g;
        EXPECT_EQ(a.unit, b.unit) << "glyph " << g;
        EXPECT_EQ(a.run, b.run) << "glyph " << g;
        EXPECT_EQ(a.flags, b.flags) << "glyph " << g;
    }
}

} // namespace

TEST(SingleItemShaping, OnlyWhatTheLayoutMakesOneItemOfIsShapedDirectly)
{
    WebRendererWxWidgets renderer;
    const wxFont font = fontOf(renderer, L"Liberation Sans", 16);
    // The default font map stays Pango's own and is not released here, unlike the context and the
    // layout created below.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, descriptionOf(font));
    SingleItemShaping shaping;
    for (const Sample& sample : kSamples) {
        const std::wstring text(sample.text);
        EXPECT_EQ(shaping.itemOf(layout, descriptionOf(font), text.c_str(), text.size()) != nullptr, sample.direct)
            << testing::PrintToString(text);
    }
    EXPECT_EQ(shaping.itemOf(layout, nullptr, L"plain", 5), nullptr) << "Pango's default font is laid out";
    EXPECT_EQ(shaping.itemOf(layout, descriptionOf(font), L"", 0), nullptr);
    g_object_unref(layout);
    g_object_unref(context);
}

// Every sample in fonts of other families, styles and sizes, with line breaks between
// stretches too, and in a face that is not installed (Pango falls back on another).
TEST(SingleItemShaping, MeasuresAndShapesAsLayingOutDoes)
{
    WebRendererWxWidgets renderer;
    // The array keeps the fonts alive through the loops, which pass on only pointers into them.
    const wxFont fonts[] = {
        fontOf(renderer, L"Liberation Sans", 16),
        fontOf(renderer, L"Liberation Sans", 9, SFontStyle::FLAG_BOLD | SFontStyle::FLAG_ITALIC),
        fontOf(renderer, L"DejaVu Serif", 13),
        fontOf(renderer, L"Liberation Mono", 300),
        fontOf(renderer, L"No Such Face Anywhere", 20),
    };
    // Both layouts serve all fonts and texts in turn, so anything carried over from one
    // measurement to the next would show as a difference too. The first keeps its default setting;
    // the second, with direct shaping off, is the reference.
    PangoTextLayout direct;
    PangoTextLayout laidOut;
    laidOut.setDirectShaping(false);
    std::vector<std::wstring> texts;
    for (const Sample& sample : kSamples)
        texts.emplace_back(sample.text);
    // No sample holds a line break: this text has both \n and \r\n between stretches, and the next
    // is a break with nothing on either side.
    texts.emplace_back(L"two\nstretches 12\r\n\u00C6on");
    texts.emplace_back(L"\n");
    for (const wxFont& font : fonts) {
        for (const std::wstring& text : texts) {
            SCOPED_TRACE(testing::Message() << font.GetNativeFontInfoDesc() << ": " << testing::PrintToString(text));
            const Measured a = measure(direct, text, descriptionOf(font));
            const Measured b = measure(laidOut, text, descriptionOf(font));
            // Extents are in Pango units, 1024 to a pixel, so exact equality catches differences
            // far too small to see.
            EXPECT_EQ(a.extent.width, b.extent.width);
            EXPECT_EQ(a.extent.height, b.extent.height);
            EXPECT_EQ(a.advances, b.advances);
            // The loop indexes both lists by the first one's size, so unequal counts must end the
            // test here.
            ASSERT_EQ(a.shaped.size(), b.shaped.size());
            for (std::size_t s = 0; s < a.shaped.size(); ++s) {
                ASSERT_TRUE(a.shaped[s] && b.shaped[s]);
                expectSameShaping(*a.shaped[s], *b.shaped[s]);
            }
        }
    }
}
