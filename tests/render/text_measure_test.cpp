// Text measurement and drawing of both renderers over real scripts, checked against
// Pango's own cursor positions and against the ink the text leaves. The fonts of the
// install list cover every script here (DejaVu for Hebrew and Arabic, Lohit for
// Devanagari, WenQuanYi for CJK, Noto for emoji).
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <wx/defs.h>
#include <wx/dcsvg.h>
#include <wx/ffile.h>
#include <wx/fontutil.h>
#include <wx/image.h>
#include "render/PangoTextLayout.h"
#include "render/WebRendererWxWidgets.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/TempFolder.h"

using kel::f32;
using kel::s32;
using kel::u32;
using kel::core::dimension2d;
using kel::core::dynarray;
using kel::core::position2d;
using kel::video::SColor;
using stringw = kel::core::string<wchar_t>;

namespace {

SFontStyle latinStyle(s32 size = 16)
{
    SFontStyle style;
    style.fontName = L"Liberation Sans";
    style.size = size;
    style.color = SColor(255, 0, 0, 0);
    return style;
}

// Both renderers, measured and drawn the same way.
struct Renderers {
    WebRendererWxWidgets dc;
    WebRendererWxWidgetsGraphicsContext gc;
    WebRendererWxWidgets* all[2] = {&dc, &gc};
    static const char* name(int i) { return i == 0 ? "device context" : "graphics context"; }
    void setZoom(f32 zoom)
    {
        for (WebRendererWxWidgets* r : all)
            r->setZoom(zoom);
    }
};

std::vector<s32> widthsOf(WebRenderer& renderer, const stringw& text, const SFontStyle& style)
{
    dynarray<s32> widths;
    renderer.getCharacterWidths(text, style, widths);
    return std::vector<s32>(widths.pointer(), widths.pointer() + widths.size());
}

long sum(const std::vector<s32>& widths, size_t count)
{
    long total = 0;
    for (size_t i = 0; i < count && i < widths.size(); ++i)
        total += widths[i];
    return total;
}

bool isBreak(wchar_t c)
{
    return c == L'\n' || c == L'\r';
}

// Pango's own view of a text in a renderer's font, laid out without hinted metrics or
// rounded glyph positions: each stretch between line breaks on a line of its own, the
// stretches following each other. Answers where Pango puts the cursor before a unit,
// whether it lets a cursor stand there, and which units start a glyph cluster.
class PangoView {
public:
    PangoView(const wxFont& font, const stringw& text) : units(text.size())
    {
        context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
        clusterStart.assign(units, false);
        cursorPosition.assign(units + 1, true);
        cursor.assign(units + 1, 0.0);
        size_t begin = 0;
        double offset = 0;
        while (begin <= units) {
            size_t end = begin;
            while (end < units && !isBreak(text[end]))
                ++end;
            offset += layOutStretch(font, text, begin, end, offset);
            if (end < units)
                cursor[end + 1] = offset; // after the line break
            begin = end + 1;
        }
    }
    ~PangoView()
    {
        g_object_unref(context);
    }

    // Pixels from the start of the text to Pango's cursor before the unit (the leading
    // edge of its cluster), or to the end for the unit count.
    double cursorBefore(size_t unit) const { return cursor[unit]; }
    bool startsCluster(size_t unit) const { return clusterStart[unit]; }
    bool isCursorPosition(size_t unit) const { return cursorPosition[unit]; }
    int unknownGlyphs() const { return unknown; }

private:
    double layOutStretch(const wxFont& font, const stringw& text, size_t begin, size_t end, double offset)
    {
        std::string utf8;
        std::vector<int> byteOfUnit;
        for (size_t i = begin; i < end; ++i) {
            byteOfUnit.push_back(static_cast<int>(utf8.size()));
            utf8 += wxString(wxUniChar(static_cast<wxUint32>(text[i]))).utf8_string();
        }
        byteOfUnit.push_back(static_cast<int>(utf8.size()));
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, font.GetNativeFontInfo()->description);
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
        unknown += pango_layout_get_unknown_glyphs_count(layout);
        for (GSList* run = pango_layout_get_line_readonly(layout, 0)->runs; run; run = run->next) {
            const PangoGlyphItem* item = static_cast<const PangoGlyphItem*>(run->data);
            for (int g = 0; g < item->glyphs->num_glyphs; ++g) {
                const int byte = item->item->offset + item->glyphs->log_clusters[g];
                for (size_t i = begin; i < end; ++i)
                    if (byteOfUnit[i - begin] == byte)
                        clusterStart[i] = true;
            }
        }
        int attributeCount = 0;
        const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout, &attributeCount);
        for (size_t i = begin; i < end && static_cast<int>(i - begin) < attributeCount; ++i)
            cursorPosition[i] = attributes[i - begin].is_cursor_position;
        for (size_t i = begin; i < end; ++i) {
            PangoRectangle at;
            pango_layout_index_to_pos(layout, byteOfUnit[i - begin], &at);
            cursor[i] = offset + static_cast<double>(at.x) / PANGO_SCALE;
        }
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        const double width = static_cast<double>(logical.width) / PANGO_SCALE;
        cursor[end] = offset + width;
        g_object_unref(layout);
        return width;
    }

    size_t units;
    PangoContext* context = nullptr;
    std::vector<bool> clusterStart;
    std::vector<bool> cursorPosition;
    std::vector<double> cursor;
    int unknown = 0;
};

struct Sample {
    const char* name;
    const wchar_t* text;
    bool leftToRight;
};

const Sample kSamples[] = {
    {"Latin with kerning and ligatures", L"AVATAR Wolf Toffee office ffi fjord T.Y. \u201CWe\u201D", true},
    {"combining marks", L"e\u0301te\u0301 n\u0303o a\u0308\u0304 Zo\u0308e", true},
    {"emoji sequences",
     L"\U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F44D\U0001F3FD \U0001F1E9\U0001F1EA \u2764\uFE0F!", true},
    {"Hebrew with points", L"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD \u05E2\u05D5\u05DC\u05DD", false},
    {"Arabic with lam-alef", L"\u0644\u0627 \u0645\u0631\u062D\u0628\u0627 \u0627\u0644\u0639\u0631\u0628\u064A\u0629",
     false},
    {"Devanagari conjuncts", L"\u0928\u092E\u0938\u094D\u0924\u0947 \u0915\u094D\u0937\u093F \u0939\u093F\u0902",
     true},
    {"CJK", L"\u4E2D\u6587\u6587\u672C\uFF0C\u65E5\u672C\u8A9E\u3002", true},
    {"tabs", L"a\tbc\t\td", true},
    {"trailing blanks", L"word   ", true},
    {"line breaks", L"abc\ndef\r\nxyz\n", true},
};

TEST(TextMeasure, FontsForEveryScriptAreInstalled)
{
    WebRendererWxWidgets renderer;
    for (const Sample& sample : kSamples) {
        const PangoView pango(renderer.makeFont(latinStyle()), stringw(sample.text));
        EXPECT_EQ(pango.unknownGlyphs(), 0)
            << sample.name << ": a font is missing (scripts/install-deps.sh lists the packages)";
    }
}

// One width per unit, never negative, adding up to the extent; a cluster's width on its
// first unit; carets (the sums of the widths before a unit) where Pango puts its cursor,
// within a unit, in left-to-right text; the same in both renderers.
TEST(TextMeasure, ScriptsMeasureConsistently)
{
    Renderers renderers;
    const SFontStyle style = latinStyle();
    for (const f32 zoom : {1.f, 2.f}) {
        renderers.setZoom(zoom);
        for (const Sample& sample : kSamples) {
            const stringw text(sample.text);
            const size_t n = text.size();
            SCOPED_TRACE(testing::Message() << sample.name << " at zoom " << zoom);
            const std::vector<s32> widths = widthsOf(renderers.dc, text, style);
            const dimension2d<s32> extent = renderers.dc.getTextExtent(text, style);
            EXPECT_EQ(widthsOf(renderers.gc, text, style), widths);
            EXPECT_EQ(renderers.gc.getTextExtent(text, style), extent);
            ASSERT_EQ(widths.size(), n);
            EXPECT_EQ(sum(widths, n), extent.width);
            EXPECT_GE(extent.height, renderers.dc.getLineHeight(style));

            const PangoView pango(renderers.dc.makeFont(style), text);
            size_t clusterBegin = 0;
            for (size_t k = 0; k <= n; ++k) {
                if (k < n) {
                    EXPECT_GE(widths[k], 0) << k;
                }
                const bool boundary = k == n || pango.startsCluster(k) || isBreak(text[k]) ||
                                      (k > 0 && isBreak(text[k - 1]));
                if (!boundary) {
                    EXPECT_EQ(widths[k], 0) << "unit " << k << " inside a cluster";
                    continue;
                }
                // A mark can be a cluster of its own, where Pango lets no cursor stand.
                if (!pango.isCursorPosition(k))
                    continue;
                if (sample.leftToRight) {
                    EXPECT_NEAR(sum(widths, k), pango.cursorBefore(k) / zoom, 1.0) << "caret before unit " << k;
                } else if (k < n && k > clusterBegin) {
                    // Right to left: the cluster that ends here, measured between its edges.
                    EXPECT_NEAR(sum(widths, k) - sum(widths, clusterBegin),
                                std::fabs(pango.cursorBefore(clusterBegin) - pango.cursorBefore(k)) / zoom, 1.0)
                        << "units " << clusterBegin << " to " << k;
                }
                clusterBegin = k;
            }
        }
    }
}

// A line break takes no room and adds no line: the text measures as its stretches side
// by side, one line high.
TEST(TextMeasure, ALineBreakTakesNoRoomAndAddsNoLine)
{
    Renderers renderers;
    const SFontStyle style = latinStyle(12);
    const struct {
        const wchar_t* text;
        const wchar_t* stretches[3];
    } cases[] = {
        {L"abc\ndef", {L"abc", L"def", nullptr}},     {L"abc\n", {L"abc", nullptr, nullptr}},
        {L"\n", {nullptr, nullptr, nullptr}},          {L"Tab\r\nTo\rVA", {L"Tab", L"To", L"VA"}},
        {L"x\u2028y\u2029z", {L"x", L"y", L"z"}},      {L"\n\nend", {L"end", nullptr, nullptr}},
    };
    for (const f32 zoom : {1.f, 2.f}) {
        renderers.setZoom(zoom);
        for (int r = 0; r < 2; ++r) {
            WebRendererWxWidgets& renderer = *renderers.all[r];
            const s32 line = renderer.getLineHeight(style);
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << Renderers::name(r) << " at zoom " << zoom << ": "
                                                << wxString(c.text).utf8_string());
                long parts = 0;
                for (const wchar_t* stretch : c.stretches)
                    if (stretch)
                        parts += renderer.getTextExtent(stretch, style).width;
                const dimension2d<s32> extent = renderer.getTextExtent(c.text, style);
                EXPECT_EQ(extent.height, line);
                EXPECT_NEAR(extent.width, parts, 1);
                EXPECT_EQ(sum(widthsOf(renderer, c.text, style), 100), extent.width);
            }
        }
    }
}

// Wrapping and node sizes must not change when the user zooms: wherever the pixel size
// of the font scales exactly with the zoom, a line measures the same in page units.
TEST(TextMeasure, PageWidthsHoldAcrossZoom)
{
    Renderers renderers;
    const SFontStyle style = latinStyle(16); // 20 pixels at zoom 1
    stringw text;
    while (text.size() < 100)
        text += L"The quick brown fox jumps over the lazy dog; Toffee, WAVE. ";
    text = text.subString(0, 100);
    for (int r = 0; r < 2; ++r) {
        WebRendererWxWidgets& renderer = *renderers.all[r];
        renderer.setZoom(1.f);
        const s32 base = renderer.getTextExtent(text, style).width;
        const s32 line = renderer.getLineHeight(style);
        for (const f32 zoom : {0.5f, 1.5f, 2.f, 3.f, 4.f}) {
            SCOPED_TRACE(testing::Message() << Renderers::name(r) << " at zoom " << zoom);
            renderer.setZoom(zoom);
            const dimension2d<s32> extent = renderer.getTextExtent(text, style);
            EXPECT_NEAR(extent.width, base, base * 0.005);
            EXPECT_NEAR(extent.height, line, 1);
            EXPECT_EQ(sum(widthsOf(renderer, text, style), text.size()), extent.width);
        }
    }
}

// Documents may hold unpaired surrogates: they measure and draw as U+FFFD, and Pango is
// never handed text it warns about.
TEST(TextMeasure, ALoneSurrogateIsAReplacementCharacter)
{
    struct Warnings {
        int count = 0;
        static void record(const gchar*, GLogLevelFlags, const gchar*, gpointer self)
        {
            ++static_cast<Warnings*>(self)->count;
        }
    } warnings;
    const guint handler = g_log_set_handler(
        "Pango", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL), Warnings::record, &warnings);

    stringw lone(L"ab_cd");
    lone[2] = static_cast<wchar_t>(0xD83D);
    const stringw replaced(L"ab\uFFFDcd");
    const SFontStyle style = latinStyle(20);
    Renderers renderers;
    for (int r = 0; r < 2; ++r) {
        WebRendererWxWidgets& renderer = *renderers.all[r];
        SCOPED_TRACE(Renderers::name(r));
        EXPECT_EQ(renderer.getTextExtent(lone, style), renderer.getTextExtent(replaced, style));
        EXPECT_EQ(widthsOf(renderer, lone, style), widthsOf(renderer, replaced, style));
        EXPECT_EQ(sum(widthsOf(renderer, lone, style), 5), renderer.getTextExtent(lone, style).width);

        wxImage drawn[2];
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(renderer.beginDrawToBitmap(160, 40, 0, 0, 0));
            renderer.clearToColor(SColor(255, 255, 255, 255), nullptr);
            position2d<s32> at(4, 4);
            renderer.drawText(at, style, i == 0 ? lone : replaced, false, nullptr);
            drawn[i] = renderer.copyRenderBitmap().ConvertToImage();
            renderer.endDraw();
        }
        EXPECT_EQ(0, memcmp(drawn[0].GetData(), drawn[1].GetData(), 160 * 40 * 3));
    }
    g_log_remove_handler("Pango", handler);
    EXPECT_EQ(warnings.count, 0);
}

// The rightmost column holding ink, or -1.
int inkRight(const wxImage& image)
{
    for (int x = image.GetWidth() - 1; x >= 0; --x)
        for (int y = 0; y < image.GetHeight(); ++y)
            if (image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 || image.GetBlue(x, y) != 255)
                return x;
    return -1;
}

// The drawn text ends where the caret at its end says: each sample is drawn with a
// closing "H", whose ink must end where the widths before it place it plus the ink of
// an "H" alone.
TEST(TextDraw, InkEndsWhereTheWidthsSay)
{
    const wchar_t* texts[] = {
        L"AVATAR Wolf Toffee office ffi fjord T.Y.",
        L"The quick brown fox jumps over the lazy dog; Toffee, WAVE. The quick brown fox jumps over",
        L"\u0928\u092E\u0938\u094D\u0924\u0947 \u0915\u094D\u0937\u093F",
        L"\u4E2D\u6587\u6587\u672C\uFF0C\u65E5\u672C\u8A9E",
        L"e\u0301te\u0301 \U0001F44D\U0001F3FD a\tb",
    };
    const SFontStyle style = latinStyle(12);
    const int left = 3;
    Renderers renderers;
    for (const f32 zoom : {1.f, 2.f})
        for (int r = 0; r < 2; ++r) {
            WebRendererWxWidgets& renderer = *renderers.all[r];
            const int width = static_cast<int>(1000 * zoom), height = static_cast<int>(40 * zoom);
            ASSERT_TRUE(renderer.beginDrawToBitmap(width, height, 0, 0, 0));
            renderer.setZoom(zoom);
            renderer.clearToColor(SColor(255, 255, 255, 255), nullptr);
            position2d<s32> at(left, 2);
            renderer.drawText(at, style, L"H", false, nullptr);
            const double inkOfH = inkRight(renderer.copyRenderBitmap().ConvertToImage()) - left * zoom;
            for (const wchar_t* body : texts) {
                const stringw text = stringw(body) + L"H";
                SCOPED_TRACE(testing::Message() << Renderers::name(r) << " at zoom " << zoom << ": "
                                                << wxString(body).utf8_string());
                const long caret = sum(widthsOf(renderer, text, style), text.size() - 1);
                renderer.clearToColor(SColor(255, 255, 255, 255), nullptr);
                position2d<s32> origin(left, 2);
                renderer.drawText(origin, style, text, false, nullptr);
                const int ink = inkRight(renderer.copyRenderBitmap().ConvertToImage());
                EXPECT_NEAR(ink, (left + caret) * zoom + inkOfH, 1 + zoom / 2);
            }
            renderer.endDraw();
        }
}

// Underlined text draws a line beneath the letters, across the whole text.
TEST(TextDraw, UnderlineRunsBeneathTheText)
{
    Renderers renderers;
    for (int r = 0; r < 2; ++r) {
        WebRendererWxWidgets& renderer = *renderers.all[r];
        SCOPED_TRACE(Renderers::name(r));
        SFontStyle style = latinStyle(20);
        const dimension2d<s32> extent = renderer.getTextExtent(L"HHHH", style);
        int below[2] = {0, 0};
        for (int underlined = 0; underlined < 2; ++underlined) {
            style.setUnderline(underlined != 0);
            ASSERT_TRUE(renderer.beginDrawToBitmap(200, 60, 0, 0, 0));
            renderer.clearToColor(SColor(255, 255, 255, 255), nullptr);
            position2d<s32> at(0, 0);
            renderer.drawText(at, style, L"HHHH", false, nullptr);
            const wxImage image = renderer.copyRenderBitmap().ConvertToImage();
            renderer.endDraw();
            // Below the baseline: an "H" has no ink there.
            for (int y = extent.height * 7 / 8; y < extent.height + 2; ++y)
                for (int x = 0; x < extent.width; ++x)
                    below[underlined] += image.GetRed(x, y) != 255;
        }
        EXPECT_EQ(below[0], 0);
        EXPECT_GT(below[1], extent.width * 3 / 4);
    }
}

// Passes turn smoothing off; text drawn with it on lands in the same place, its edges
// smoothed.
TEST(TextDraw, SmoothAndAliasedTextEndAlike)
{
    WebRendererWxWidgets renderer; // for its font
    const wxFont font = renderer.makeFont(latinStyle(20));
    const stringw text(L"Toffee WAVE office fjord T.Y.H");
    PangoTextLayout layout;
    const PangoTextLayout::Extent extent =
        layout.measure(text.c_str(), text.size(), font.GetNativeFontInfo()->description, false);
    int ends[2], greys[2];
    for (int smooth = 0; smooth < 2; ++smooth) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 40);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        layout.draw(cr, 2, 2, text.c_str(), text.size(), font.GetNativeFontInfo()->description,
                    SColor(255, 0, 0, 0), false);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        ends[smooth] = -1;
        greys[smooth] = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 400; ++x) {
                const unsigned char blue = data[y * stride + x * 4];
                if (blue != 255)
                    ends[smooth] = std::max(ends[smooth], x);
                if (blue != 255 && blue != 0)
                    ++greys[smooth];
            }
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    EXPECT_EQ(greys[0], 0);
    EXPECT_GT(greys[1], 20);
    EXPECT_NEAR(ends[0], ends[1], 1);
    EXPECT_NEAR(ends[1], 2 + static_cast<double>(extent.width) / PANGO_SCALE, 3);
}

// A device context without cairo underneath (an SVG file's here, a printer's in use)
// draws through the toolkit: on one line, with U+FFFD for a unit that is no character.
TEST(TextDraw, AContextWithoutCairoDrawsThroughTheToolkit)
{
    TempFolder folder;
    const wxString file = wxString::FromUTF8(folder.file("text.svg"));
    {
        wxSVGFileDC svg(file, 200, 50);
        WebRendererWxWidgets renderer;
        renderer.beginDrawToDC(&svg, 1.f, 200, 50, false, 0);
        stringw text(L"ab_cd\nef");
        text[2] = static_cast<wchar_t>(0xDC00);
        position2d<s32> at(10, 10);
        renderer.drawText(at, latinStyle(12), text, false, nullptr);
        renderer.endDraw();
    }
    wxString content;
    wxFFile(file).ReadAll(&content, wxConvUTF8);
    EXPECT_TRUE(content.Contains(wxString(L"ab\uFFFDcdef")) || content.Contains("ab&#xFFFD;cdef") ||
                content.Contains("ab&#65533;cdef"))
        << content.utf8_string();
}

} // namespace
