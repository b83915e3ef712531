// Text of the graphics-context renderer drawn from its own glyph masks, checked against
// cairo and Pango drawing the same runs themselves, smooth, glyph for glyph. Cairo's own
// glyph drawing puts every glyph on a whole pixel, so the reference fills the glyphs'
// outlines (Pango's layout path) where the text puts them; colour glyphs, which have no
// outline, it shows as Pango does.
#include <gtest/gtest.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/fontutil.h>
#include <wx/image.h>
#include "render/GlyphTextDrawing.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/GcPass.h"
#include <wx/dcgraph.h>
#include <wx/graphics.h>

using kel::f32;
using kel::s32;
using kel::u32;
using kel::core::dynarray;
using kel::core::position2d;
using kel::core::rect;
using kel::video::SColor;
using stringw = kel::core::string<wchar_t>;

namespace {

SFontStyle styleOf(const wchar_t* face, s32 size, u32 flags = 0)
{
    SFontStyle style;
    style.fontName = face;
    style.size = size;
    style.flags = flags;
    style.color = SColor(255, 0, 0, 0);
    return style;
}

// Ink of a pixel of black text on white: 0 to 255.
int inkOf(const wxImage& image, int x, int y)
{
    return 255 - (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3;
}

// A white RGB surface on which cairo and Pango draw a text as they would on their own.
class Reference {
public:
    Reference(int width, int height)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr(cairo_create(surface))
    {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
        layout = pango_layout_new(context);
    }
    ~Reference()
    {
        g_object_unref(layout);
        g_object_unref(context);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // The text with the top left of its line at (x, y).
    void draw(const wchar_t* text, const PangoFontDescription* font, double x, double y)
    {
        setText(text, font, false);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, x, y);
        if (hasColourGlyphs()) {
            pango_cairo_show_layout(cr, layout);
        } else {
            pango_cairo_layout_path(cr, layout);
            cairo_fill(cr);
        }
        originX = x;
        originY = y;
    }
    // Pango's own drawing, glyphs and decorations, as the renderer's vector passes draw.
    void show(const wchar_t* text, const PangoFontDescription* font, double x, double y, bool underline)
    {
        setText(text, font, underline);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
    }
    wxImage image()
    {
        cairo_surface_flush(surface);
        const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        wxImage out(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const kel::u32 p = reinterpret_cast<const kel::u32*>(data + y * stride)[x];
                out.SetRGB(x, y, (p >> 16) & 255, (p >> 8) & 255, p & 255);
            }
        return out;
    }
    // The ink box of every outline glyph of the text last drawn, in pixels.
    std::vector<rect<s32>> glyphBoxes() const
    {
        std::vector<rect<s32>> boxes;
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        do {
            PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
            if (!run)
                continue;
            PangoRectangle logical;
            pango_layout_iter_get_run_extents(iter, nullptr, &logical);
            const int baseline = pango_layout_iter_get_baseline(iter);
            int pen = logical.x;
            for (int g = 0; g < run->glyphs->num_glyphs; ++g) {
                const PangoGlyphInfo& info = run->glyphs->glyphs[g];
                PangoRectangle ink;
                pango_font_get_glyph_extents(run->item->analysis.font, info.glyph, &ink, nullptr);
                const double gx = originX + static_cast<double>(pen + info.geometry.x_offset + ink.x) / PANGO_SCALE;
                const double gy =
                    originY + static_cast<double>(baseline + info.geometry.y_offset + ink.y) / PANGO_SCALE;
                if (ink.width > 0 && ink.height > 0 && !info.attr.is_color)
                    boxes.emplace_back(
                        static_cast<s32>(std::floor(gx)) - 1, static_cast<s32>(std::floor(gy)) - 1,
                        static_cast<s32>(std::ceil(gx + static_cast<double>(ink.width) / PANGO_SCALE)) + 1,
                        static_cast<s32>(std::ceil(gy + static_cast<double>(ink.height) / PANGO_SCALE)) + 1);
                pen += info.geometry.width;
            }
        } while (pango_layout_iter_next_run(iter));
        pango_layout_iter_free(iter);
        return boxes;
    }

private:
    void setText(const wchar_t* text, const PangoFontDescription* font, bool underline)
    {
        const std::string utf8 = wxString(text).utf8_string();
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
        pango_layout_set_font_description(layout, font);
        PangoAttrList* attributes = pango_attr_list_new();
        if (underline)
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    bool hasColourGlyphs() const
    {
        bool colour = false;
        for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next)
            for (GSList* item = static_cast<PangoLayoutLine*>(line->data)->runs; item; item = item->next) {
                const PangoGlyphString* glyphs = static_cast<PangoGlyphItem*>(item->data)->glyphs;
                for (int g = 0; g < glyphs->num_glyphs; ++g)
                    colour = colour || glyphs->glyphs[g].attr.is_color;
            }
        return colour;
    }

    cairo_surface_t* surface;
    cairo_t* cr;
    PangoContext* context;
    PangoLayout* layout;
    double originX = 0, originY = 0;
};

// The ink-weighted centre of a box of an image.
struct Centre {
    double x = 0, y = 0, ink = 0;
};
Centre centreOf(const wxImage& image, const rect<s32>& box)
{
    Centre c;
    for (int y = std::max(0, box.upperLeftCorner.y); y < std::min(image.GetHeight(), box.lowerRightCorner.y); ++y)
        for (int x = std::max(0, box.upperLeftCorner.x); x < std::min(image.GetWidth(), box.lowerRightCorner.x); ++x) {
            const int ink = inkOf(image, x, y);
            c.x += ink * (x + 0.5);
            c.y += ink * (y + 0.5);
            c.ink += ink;
        }
    if (c.ink > 0) {
        c.x /= c.ink;
        c.y /= c.ink;
    }
    return c;
}

struct Sample {
    const char* name;
    const wchar_t* face;
    const wchar_t* text;
};
const Sample kSamples[] = {
    {"Latin with kerning", L"Liberation Serif", L"AVATAR Wolf Toffee WAVE T.Y. Ste p 3 office"},
    {"combining marks", L"DejaVu Sans", L"e\u0301te\u0301 a\u0308o\u0308u\u0308 n\u0303 A\u030A"},
    {"Arabic", L"DejaVu Sans", L"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"},
    {"Devanagari", L"Lohit Devanagari", L"\u0928\u092E\u0938\u094D\u0924\u0947 \u0915\u094D\u0937\u093F"},
    {"CJK", L"WenQuanYi Micro Hei", L"\u4E2D\u6587\u6587\u672C\uFF0C\u65E5\u672C\u8A9E"},
    {"emoji", L"DejaVu Sans", L"\U0001F44D\U0001F3FD \U0001F600"},
};

// Each sample's run drawn by the renderer and by cairo and Pango agree pixel for pixel
// within anti-aliasing, and no glyph's ink sits more than a quarter pixel from where
// cairo and Pango put it.
TEST(GlyphText, MatchesCairoAndPangosOwnSmoothDrawing)
{
    for (const f32 zoom : {1.f, 2.f})
        for (const Sample& sample : kSamples) {
            SCOPED_TRACE(testing::Message() << sample.name << " at zoom " << zoom);
            const int width = static_cast<int>(520 * zoom), height = static_cast<int>(40 * zoom);
            WebRendererWxWidgetsGraphicsContext renderer;
            ASSERT_TRUE(renderer.beginDrawToBitmap(width, height, 0, 0, 0));
            renderer.setZoom(zoom);
            renderer.clearToColor(SColor(255, 255, 255, 255), nullptr);
            const SFontStyle style = styleOf(sample.face, 14);
            position2d<s32> at(4, 3);
            renderer.drawText(at, style, stringw(sample.text), false, nullptr);
            const wxImage ours = renderer.copyRenderBitmap().ConvertToImage();
            const wxFont font = renderer.makeFont(style);
            renderer.endDraw();

            Reference reference(width, height);
            reference.draw(sample.text, font.GetNativeFontInfo()->description, 4 * zoom, 3 * zoom);
            const wxImage theirs = reference.image();

            double difference = 0, ink = 0;
            int worst = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const int d = std::abs(inkOf(ours, x, y) - inkOf(theirs, x, y));
                    worst = std::max(worst, d);
                    difference += d;
                    ink += inkOf(theirs, x, y);
                }
            ASSERT_GT(ink, 255 * 20) << "the reference drew the text";
            // Glyphs sit on the nearest quarter pixel: edges differ by a few levels (a text
            // one pixel off differs by most of its ink).
            EXPECT_LT(difference / ink, 0.12) << "ink differing, as a share of all ink";
            EXPECT_LE(worst, 100);

            for (const rect<s32>& box : reference.glyphBoxes()) {
                const Centre a = centreOf(ours, box), b = centreOf(theirs, box);
                if (b.ink < 255 * 3)
                    continue;
                EXPECT_NEAR(a.x, b.x, 0.25) << "glyph at " << box.upperLeftCorner.x;
                EXPECT_NEAR(a.y, b.y, 0.25) << "glyph at " << box.upperLeftCorner.x;
            }
        }
}

// Draws text in a white bitmap pass of the renderer at the zoom and answers the pixels.
wxImage drawn(WebRendererWxWidgetsGraphicsContext& renderer, int width, int height, f32 zoom, const SFontStyle& style,
              const wchar_t* text, position2d<s32> at = position2d<s32>(2, 2))
{
    EXPECT_TRUE(renderer.beginDrawToBitmap(width, height, 0, 0, 0));
    renderer.setZoom(zoom);
    renderer.clearToColor(SColor(255, 255, 255, 255), nullptr);
    renderer.drawText(at, style, stringw(text), false, nullptr);
    const wxImage image = renderer.copyRenderBitmap().ConvertToImage();
    renderer.endDraw();
    return image;
}

// Small serif text is smoothed: most pixels on the edges of its glyphs are partly
// covered (drawn aliased, none are).
TEST(GlyphText, GlyphEdgesAreSmoothAtZoomOneAndTwo)
{
    for (const f32 zoom : {1.f, 2.f}) {
        WebRendererWxWidgetsGraphicsContext renderer;
        const wxImage image = drawn(renderer, static_cast<int>(400 * zoom), static_cast<int>(24 * zoom), zoom,
                                    styleOf(L"Liberation Serif", 9), L"Small serif text: Ste p 3, office fjord");
        int edges = 0, shaded = 0;
        for (int y = 1; y + 1 < image.GetHeight(); ++y)
            for (int x = 1; x + 1 < image.GetWidth(); ++x) {
                const int ink = inkOf(image, x, y);
                if (ink == 0)
                    continue;
                const bool edge = inkOf(image, x - 1, y) == 0 || inkOf(image, x + 1, y) == 0 ||
                                  inkOf(image, x, y - 1) == 0 || inkOf(image, x, y + 1) == 0;
                if (!edge)
                    continue;
                ++edges;
                shaded += ink < 250;
            }
        ASSERT_GT(edges, 100) << "zoom " << zoom;
        EXPECT_GT(shaded * 2, edges) << "zoom " << zoom;
    }
}

// An underline is a rectangle from the font's metrics, where Pango's own drawing puts it.
TEST(GlyphText, UnderlineSitsWherePangosDrawingPutsIt)
{
    for (const f32 zoom : {1.f, 2.f}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        SFontStyle style = styleOf(L"Liberation Sans", 16, SFontStyle::FLAG_UNDERLINE);
        WebRendererWxWidgetsGraphicsContext renderer;
        const int width = static_cast<int>(200 * zoom), height = static_cast<int>(40 * zoom);
        const wxImage ours = drawn(renderer, width, height, zoom, style, L"HHHH");
        renderer.setZoom(zoom);
        const wxFont font = renderer.makeFont(style);
        Reference reference(width, height);
        reference.show(L"HHHH", font.GetNativeFontInfo()->description, 2 * zoom, 2 * zoom, true);
        const wxImage theirs = reference.image();
        // Rows below the letters: the underline alone. Its weight and centre agree.
        const int below = static_cast<int>(
            2 * zoom + renderer.getTextExtent(L"H", styleOf(L"Liberation Sans", 16)).height * 0.8 * zoom);
        double inkOurs = 0, inkTheirs = 0, rowOurs = 0, rowTheirs = 0;
        for (int y = below; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                inkOurs += inkOf(ours, x, y);
                rowOurs += inkOf(ours, x, y) * (y + 0.5);
                inkTheirs += inkOf(theirs, x, y);
                rowTheirs += inkOf(theirs, x, y) * (y + 0.5);
            }
        ASSERT_GT(inkTheirs, 255 * 20);
        EXPECT_NEAR(inkOurs / inkTheirs, 1.0, 0.15);
        EXPECT_NEAR(rowOurs / inkOurs, rowTheirs / inkTheirs, 0.25);
    }
}

// Text is clipped like any other drawing: by a clip rectangle and by a clip region.
TEST(GlyphText, ClippedLikeOtherDrawing)
{
    WebRendererWxWidgetsGraphicsContext renderer;
    const SFontStyle style = styleOf(L"DejaVu Sans", 16);
    const stringw text(L"WWWWWWWWWWWW");
    for (int outsidePolygon = 0; outsidePolygon < 2; ++outsidePolygon) {
        ASSERT_TRUE(renderer.beginDrawToBitmap(200, 40, 0, 0, 0));
        renderer.clearToColor(SColor(255, 255, 255, 255), nullptr);
        if (outsidePolygon) {
            // Everything but the left half.
            renderer.setClipOutsidePolygon(
                gcfixture::points({{-10.f, -10.f}, {60.f, -10.f}, {60.f, 60.f}, {-10.f, 60.f}}));
        } else {
            rect<s32> clip(60, 0, 200, 40);
            renderer.setClipRect(clip);
        }
        position2d<s32> at(2, 2);
        renderer.drawText(at, style, text, false, nullptr);
        renderer.resetClip();
        const wxImage image = renderer.copyRenderBitmap().ConvertToImage();
        renderer.endDraw();
        int left = 0, right = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
                (x < 60 ? left : right) += inkOf(image, x, y) > 0;
        EXPECT_EQ(left, 0) << (outsidePolygon ? "region" : "rectangle");
        EXPECT_GT(right, 100) << (outsidePolygon ? "region" : "rectangle");
    }
}

// Layout measures a text before it is drawn: drawing it then shapes nothing. A piece kept
// with its text draws again without shaping or rasterizing, until its zoom changes; at
// another zoom it is placed anew from the same shaping.
TEST(GlyphText, DrawsWithTheShapingMeasuringKept)
{
    WebRendererWxWidgetsGraphicsContext renderer;
    GlyphTextDrawing& glyphs = renderer.getGlyphText();
    const SFontStyle style = styleOf(L"DejaVu Sans", 12);
    const stringw paragraph(L"A paragraph that layout measures whole\nand draws in pieces.");
    dynarray<s32> widths;
    renderer.getCharacterWidths(paragraph, style, widths);
    ASSERT_TRUE(renderer.beginDrawToBitmap(400, 60, 0, 0, 0));
    renderer.clearToColor(SColor(255, 255, 255, 255), nullptr);
    // "that" and "pieces", each a piece of a different stretch of the paragraph.
    STextPieceMemo that, pieces;
    position2d<s32> at(10, 10);
    renderer.drawTextPiece(at, style, paragraph, 12, 4, that);
    at = position2d<s32>(10, 30);
    renderer.drawTextPiece(at, style, paragraph, 52, 6, pieces);
    EXPECT_EQ(glyphs.getDrawShapingCount(), 0u) << "both stretches were measured";
    ASSERT_TRUE(that.kept && pieces.kept);
    const kel::IReferenceCounted* kept = that.kept.get();
    const kel::u64 rasterized = glyphs.getGlyphCache().getRasterizedCount();
    EXPECT_GT(rasterized, 0u);

    at = position2d<s32>(10, 10);
    renderer.drawTextPiece(at, style, paragraph, 12, 4, that);
    EXPECT_EQ(that.kept.get(), kept) << "kept with the piece";
    EXPECT_EQ(glyphs.getGlyphCache().getRasterizedCount(), rasterized);

    // Another zoom: the glyphs measuring shaped, placed for it; nothing shaped again.
    renderer.setZoom(2.f);
    at = position2d<s32>(10, 10);
    renderer.drawTextPiece(at, style, paragraph, 12, 4, that);
    EXPECT_NE(that.kept.get(), kept);
    EXPECT_EQ(glyphs.getDrawShapingCount(), 0u);
    // Another text at the same place: the memo does not fit it.
    const stringw edited(L"A paragraph this layout measures whole");
    kept = that.kept.get();
    renderer.drawTextPiece(at, style, edited, 12, 4, that);
    EXPECT_NE(that.kept.get(), kept);
    renderer.endDraw();
}

// Blocks showing the same words in the same font share what drawing keeps of them where
// their masks fall alike, and each draws where it stands: a block half a pixel across
// from the others keeps a piece of its own.
TEST(GlyphText, BlocksWithTheSameTextShareTheirPieceAndDrawWhereTheyStand)
{
    const SFontStyle style = styleOf(L"DejaVu Sans", 12);
    // Three copies of one text, at zoom 1.5: the middle one falls half a pixel across.
    const stringw texts[] = {stringw(L"Text of a few words"), stringw(L"Text of a few words"),
                             stringw(L"Text of a few words")};
    const position2d<s32> places[] = {{10, 10}, {7, 40}, {10, 70}};
    const int bands[] = {0, 50, 95, 150};
    auto draw = [&](WebRendererWxWidgetsGraphicsContext& renderer, int only, STextPieceMemo* memos) {
        EXPECT_TRUE(renderer.beginDrawToBitmap(300, 150, 0, 0, 0));
        renderer.setZoom(1.5f);
        renderer.clearToColor(SColor(255, 255, 255, 255), nullptr);
        for (int i = 0; i < 3; ++i)
            if (only < 0 || only == i) {
                position2d<s32> at = places[i];
                renderer.drawTextPiece(at, style, texts[i], 5, 7, memos[i]); // "of a few"
            }
        const wxImage image = renderer.copyRenderBitmap().ConvertToImage();
        renderer.endDraw();
        return image;
    };
    WebRendererWxWidgetsGraphicsContext shared;
    STextPieceMemo memos[3];
    const wxImage together = draw(shared, -1, memos);
    EXPECT_EQ(memos[0].kept.get(), memos[2].kept.get());
    EXPECT_NE(memos[0].kept.get(), memos[1].kept.get());
    for (int i = 0; i < 3; ++i) {
        WebRendererWxWidgetsGraphicsContext alone;
        STextPieceMemo own[3];
        const wxImage single = draw(alone, i, own);
        int differing = 0, ink = 0;
        for (int y = bands[i]; y < bands[i + 1]; ++y)
            for (int x = 0; x < 300; ++x) {
                differing += inkOf(together, x, y) != inkOf(single, x, y) ? 1 : 0;
                ink += inkOf(single, x, y) > 0 ? 1 : 0;
            }
        EXPECT_GT(ink, 20) << "copy " << i;
        EXPECT_EQ(differing, 0) << "copy " << i;
    }
}

// Glyph masks share a budget: past it the least recently used go, and a mask in use
// now stays.
TEST(GlyphText, GlyphCacheKeepsToItsBudget)
{
    WebRendererWxWidgetsGraphicsContext renderer;
    GlyphCache& cache = renderer.getGlyphText().getGlyphCache();
    const SFontStyle style = styleOf(L"DejaVu Sans", 20);
    const stringw letters(L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // How much one alphabet takes, then a budget of a little more than half of that.
    drawn(renderer, 1200, 40, 1.f, style, letters.c_str());
    const std::size_t alphabet = cache.getMemoryBytes();
    ASSERT_GT(cache.getMaskCount(), 50u);
    cache.clear();
    cache.setBudget(alphabet * 6 / 10);
    const kel::u64 generation = cache.getGeneration();
    ASSERT_TRUE(renderer.beginDrawToBitmap(1200, 80, 0, 0, 0));
    for (u32 i = 0; i < letters.size(); ++i) {
        position2d<s32> at(static_cast<s32>(i) * 18, 2);
        renderer.drawText(at, style, letters.subString(static_cast<s32>(i), 1), false, nullptr);
        // "a" is drawn again and again: it stays the most recently used.
        at = position2d<s32>(0, 40);
        renderer.drawText(at, style, stringw(L"a"), false, nullptr);
        EXPECT_LE(cache.getMemoryBytes(), cache.getBudget());
    }
    const kel::u64 rasterized = cache.getRasterizedCount();
    position2d<s32> at(0, 40);
    renderer.drawText(at, style, stringw(L"a"), false, nullptr);
    EXPECT_EQ(cache.getRasterizedCount(), rasterized) << "the mask drawn all along was kept";
    at = position2d<s32>(0, 2);
    renderer.drawText(at, style, stringw(L"b"), false, nullptr);
    EXPECT_EQ(cache.getRasterizedCount(), rasterized + 1) << "one of the first was dropped";
    EXPECT_GT(cache.getGeneration(), generation);
    // A pass of text larger than the whole budget still draws all of it.
    cache.setBudget(4096);
    renderer.clearToColor(SColor(255, 255, 255, 255), nullptr);
    at = position2d<s32>(0, 2);
    renderer.drawText(at, style, letters, false, nullptr);
    const wxImage image = renderer.copyRenderBitmap().ConvertToImage();
    renderer.endDraw();
    int inkRight = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 800; x < 1200; ++x)
            inkRight += inkOf(image, x, y) > 0;
    EXPECT_GT(inkRight, 50) << "the last glyphs are drawn too";
}

// Surfaces that are not images (a window's) get the same glyphs, gathered into one mask
// per piece that cairo paints; a context that scales, and a vector surface, are left to Pango.
TEST(GlyphText, OtherSurfacesGetTheSameGlyphs)
{
    GlyphTextDrawing drawing;
    PangoTextLayout layout;
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_absolute_size(description, 17 * PANGO_SCALE);
    struct Described : GlyphTextDrawing::IFont {
        PangoFontDescription* font;
        const PangoFontDescription* description() override { return font; }
    } source;
    source.font = description;
    GlyphTextDrawing::Font font;
    font.key.name = L"DejaVu Sans";
    font.key.nameLength = 11;
    font.key.pixels = 17;
    font.source = &source;
    const stringw text(L"Wavy office \u00e9t\u00e9 \u0645\u0631\u062D\u0628\u0627");
    const SColor colour(255, 30, 60, 90);

    auto white = [](cairo_surface_t* surface) {
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
    };
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 40);
    white(image);
    cairo_t* direct = cairo_create(image);
    kel::video::CairoImageDrawing pixels;
    ASSERT_TRUE(drawing.draw(direct, pixels, layout, font, 5.3, 6.6, text.c_str(), text.size(), 0, text.size(), colour,
                             true, nullptr));
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* recorded = cairo_create(recording);
    ASSERT_TRUE(drawing.draw(recorded, pixels, layout, font, 5.3, 6.6, text.c_str(), text.size(), 0, text.size(),
                             colour, true, nullptr));
    cairo_surface_t* replayed = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 40);
    white(replayed);
    cairo_t* replay = cairo_create(replayed);
    cairo_set_source_surface(replay, recording, 0, 0);
    cairo_paint(replay);
    cairo_surface_flush(image);
    cairo_surface_flush(replayed);
    int worst = 0, inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x) {
            const u32 a = reinterpret_cast<const u32*>(cairo_image_surface_get_data(image) +
                                                       y * cairo_image_surface_get_stride(image))[x];
            const u32 b = reinterpret_cast<const u32*>(cairo_image_surface_get_data(replayed) +
                                                       y * cairo_image_surface_get_stride(replayed))[x];
            inked += (a & 0xFFFFFF) != 0xFFFFFF;
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst,
                                 std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
        }
    EXPECT_GT(inked, 300);
    EXPECT_LE(worst, 3) << "only rounding apart";

    cairo_scale(replay, 2, 2);
    EXPECT_FALSE(drawing.draw(replay, pixels, layout, font, 5, 6, text.c_str(), text.size(), 0, text.size(), colour,
                              false, nullptr));
    cairo_surface_t* pdf = cairo_pdf_surface_create(nullptr, 300, 40);
    cairo_t* vector = cairo_create(pdf);
    EXPECT_FALSE(drawing.draw(vector, pixels, layout, font, 5, 6, text.c_str(), text.size(), 0, text.size(), colour,
                              false, nullptr))
        << "text stays text in a PDF";
    cairo_destroy(vector);
    cairo_surface_destroy(pdf);
    cairo_destroy(replay);
    cairo_surface_destroy(replayed);
    cairo_destroy(recorded);
    cairo_surface_destroy(recording);
    cairo_destroy(direct);
    cairo_surface_destroy(image);
    pango_font_description_free(description);
}

// A pass on a caller's device context (PDF, printing) stays vector: its text goes to
// Pango on the cairo context, not through glyph masks.
TEST(GlyphText, VectorPassesDrawThroughPango)
{
    WebRendererWxWidgetsGraphicsContext renderer;
    wxBitmap bitmap(200, 40, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    renderer.beginDrawToDC(&dc, 1.f, 200, 40, true, 0);
    position2d<s32> at(2, 2);
    renderer.drawText(at, styleOf(L"DejaVu Sans", 14), stringw(L"Vector text"), false, nullptr);
    renderer.endDraw();
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    int ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            ink += inkOf(image, x, y) > 0;
    EXPECT_GT(ink, 50);
    EXPECT_EQ(renderer.getGlyphText().getGlyphCache().getMaskCount(), 0u);
}

} // namespace

namespace {

// The bounding box of the ink on a white surface, and how much ink.
struct InkBox {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    long ink = 0;
};
InkBox inkBoxOf(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    InkBox box;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            const int ink = 255 - data[y * stride + x * 4 + 1];
            if (ink < 40)
                continue;
            box.ink += ink;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

} // namespace

// On a caller's device context (a PDF page's) text is drawn as text, from the shaping
// measuring kept: the glyphs land where the canvas's masks put them, nothing is
// shaped again, and no mask is made.
TEST(GlyphText, OnACallersContextTheKeptGlyphsAreDrawnAsText)
{
    const SFontStyle style = styleOf(L"DejaVu Sans", 14);
    const stringw text(L"Kept glyphs, drawn as text");
    auto drawOn = [&](WebRendererWxWidgetsGraphicsContext& renderer, bool callers) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 40);
        cairo_t* cairo = cairo_create(surface);
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_paint(cairo);
        dynarray<s32> widths;
        renderer.getCharacterWidths(text, style, widths);
        STextPieceMemo memo;
        position2d<s32> at(6, 8);
        if (callers) {
            wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairo));
            EXPECT_TRUE(renderer.beginDrawToDC(&dc, 1.f, 300, 40, false, 0));
            renderer.drawTextPiece(at, style, text, 5, 14, memo);
            renderer.endDraw();
        } else {
            EXPECT_TRUE(renderer.beginDrawToBitmap(300, 40, 0, 0, 0));
            renderer.clearToColor(SColor(255, 255, 255, 255), nullptr);
            renderer.drawTextPiece(at, style, text, 5, 14, memo);
            const wxImage image = renderer.copyRenderBitmap().ConvertToImage();
            renderer.endDraw();
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 300; ++x) {
                    const double v = image.GetGreen(x, y) / 255.0;
                    cairo_set_source_rgb(cairo, v, v, v);
                    cairo_rectangle(cairo, x, y, 1, 1);
                    cairo_fill(cairo);
                }
        }
        const InkBox box = inkBoxOf(surface);
        cairo_destroy(cairo);
        cairo_surface_destroy(surface);
        return box;
    };
    WebRendererWxWidgetsGraphicsContext canvas, page;
    const InkBox masks = drawOn(canvas, false);
    const InkBox asText = drawOn(page, true);
    ASSERT_GT(masks.ink, 0);
    EXPECT_NEAR(asText.left, masks.left, 1);
    EXPECT_NEAR(asText.right, masks.right, 1);
    EXPECT_NEAR(asText.top, masks.top, 1);
    EXPECT_NEAR(asText.bottom, masks.bottom, 1);
    EXPECT_NEAR(static_cast<double>(asText.ink), static_cast<double>(masks.ink), masks.ink * 0.15);
    EXPECT_EQ(page.getGlyphText().getDrawShapingCount(), 0u) << "measuring kept the stretch";
    EXPECT_EQ(page.getGlyphText().getGlyphCache().getMaskCount(), 0u);
}
