// Text of the graphics-context renderer: from glyph masks of its own wherever the pass's
// cairo context maps user space to pixels one to one, through Pango on the cairo context
// elsewhere (vector passes, scaled contexts); smooth either way.
#include "render/WebRendererWxWidgetsGraphicsContext.h"

#include <pango/pangocairo.h>
#include <wx/dc.h>
#include <wx/fontutil.h>

using kel::f32;
using kel::s32;
using kel::u32;
using kel::core::position2d;
using kel::core::rect;

namespace {

// Underlining changes no glyph: only these bits shape differently.
constexpr u32 kShapingStyleBits = SFontStyle::FLAG_BOLD | SFontStyle::FLAG_ITALIC;

// The style's font as measured, made only when a stretch has to be shaped: a kept
// piece draws without it.
class FontOnDemand : public GlyphTextDrawing::IFont {
public:
    FontOnDemand(WebRendererWxWidgets& renderer, const SFontStyle& style) : renderer(renderer), style(style) {}
    const PangoFontDescription* description() override
    {
        if (!made) {
            font = renderer.makeMeasuringFont(style);
            made = true;
        }
        const wxNativeFontInfo* native = font.IsOk() ? font.GetNativeFontInfo() : nullptr;
        return native ? native->description : nullptr;
    }

private:
    WebRendererWxWidgets& renderer;
    const SFontStyle& style;
    wxFont font;
    bool made = false;
};

cairo_t* cairoOf(wxGraphicsContext* context)
{
#ifdef __WXGTK3__
    return context ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
#else
    (void)context;
    return nullptr;
#endif
}

} // namespace

ShapedTextCache::FontKey WebRendererWxWidgetsGraphicsContext::fontKeyOf(const SFontStyle& style) const
{
    ShapedTextCache::FontKey key;
    key.name = style.fontName.c_str();
    key.nameLength = style.fontName.size();
    key.styleBits = style.flags & kShapingStyleBits;
    key.pixels = computeFontPixelSize(style.size, kMeasuringZoom, pdfMode);
    return key;
}

PangoTextLayout::IShapingSink* WebRendererWxWidgetsGraphicsContext::shapingSinkFor(const SFontStyle& style)
{
    return glyphText.sinkFor(fontKeyOf(style));
}

cairo_t* WebRendererWxWidgetsGraphicsContext::callersVectorCairo() const
{
    if (!dc || usesDcFallback() || !isExternalDCPass())
        return nullptr;
    // Only a page of outlines gets the glyphs exactly: pixels of hinted glyphs, a print
    // preview's, may reach a little further.
    cairo_t* cairo = cairoOf(graphicsContext);
    const cairo_surface_type_t kind =
        cairo ? cairo_surface_get_type(cairo_get_target(cairo)) : CAIRO_SURFACE_TYPE_IMAGE;
    const bool outlines =
        kind == CAIRO_SURFACE_TYPE_PDF || kind == CAIRO_SURFACE_TYPE_PS || kind == CAIRO_SURFACE_TYPE_SVG;
    return outlines ? cairo : nullptr;
}

void WebRendererWxWidgetsGraphicsContext::beginTextPieces()
{
    if (cairo_t* cairo = callersVectorCairo())
        glyphText.beginText(cairo);
}

void WebRendererWxWidgetsGraphicsContext::endTextPieces()
{
    glyphText.endText();
}

GlyphTextDrawing::Font WebRendererWxWidgetsGraphicsContext::drawnFont(const SFontStyle& style,
                                                                      GlyphTextDrawing::IFont& source) const
{
    GlyphTextDrawing::Font drawn{fontKeyOf(style), &source};
    // The glyphs measuring shaped, zoomed as the page is. Each is as large as the zoom's
    // font (made in whole pixels) draws it, as the extra scale leaves fonts alone.
    drawn.scale = zoom / kMeasuringZoom;
    const s32 zoomedPixels = computeFontPixelSize(style.size, zoom, pdfMode);
    // At the ends of the toolkit's range the zoom's font would not grow with the page:
    // the glyphs are scaled as the page is.
    const bool inRange = zoomedPixels > kMinFontPixels && zoomedPixels < kMaxFontPixels;
    drawn.glyphScale = inRange ? static_cast<double>(zoomedPixels) / drawn.key.pixels : drawn.scale;
    return drawn;
}

bool WebRendererWxWidgetsGraphicsContext::isTextPieceInkWithin(const position2d<s32>& at, const SFontStyle& style,
                                                               const stringw& text, u32 first, u32 count,
                                                               STextPieceMemo& memo, const rect<s32>& area)
{
    // An underline is drawn below the glyphs, where they leave room for it.
    if (style.isUnderlined() || !callersVectorCairo())
        return false;
    position2d<f32> origin(static_cast<f32>(at.x), static_cast<f32>(at.y));
    transformPointF(origin);
    rect<f32> box(static_cast<f32>(area.upperLeftCorner.x), static_cast<f32>(area.upperLeftCorner.y),
                  static_cast<f32>(area.lowerRightCorner.x), static_cast<f32>(area.lowerRightCorner.y));
    transformRectF(box);
    FontOnDemand font(*this, style);
    GlyphTextDrawing::Font drawn = drawnFont(style, font);
    drawn.glyphScale = drawn.scale;
    GlyphTextDrawing::InkBox ink;
    if (!glyphText.inkAsText(textLayout, drawn, text.c_str(), text.size(), first, count, memo, ink))
        return false;
    // Within rounding: the page gets the same outlines at the same places.
    const double slack = drawn.scale / 64;
    return origin.x + ink.left - slack >= box.upperLeftCorner.x &&
           origin.y + ink.top - slack >= box.upperLeftCorner.y &&
           origin.x + ink.right + slack <= box.lowerRightCorner.x &&
           origin.y + ink.bottom + slack <= box.lowerRightCorner.y;
}

bool WebRendererWxWidgetsGraphicsContext::drawGlyphText(const position2d<s32>& at, const SFontStyle& style,
                                                        const stringw& text, u32 first, u32 count, STextPieceMemo* memo)
{
    if (!dc || usesDcFallback())
        return false;
    cairo_t* cairo = cairoOf(graphicsContext);
    if (!cairo)
        return false;
    // Unrounded: the text starts where its page position falls at this zoom.
    position2d<f32> origin(static_cast<f32>(at.x), static_cast<f32>(at.y));
    transformPointF(origin);
    FontOnDemand font(*this, style);
    GlyphTextDrawing::Font drawn = drawnFont(style, font);
    // A caller's device context may be a vector surface: its text stays text, from the
    // shaping measuring kept.
    if (isExternalDCPass()) {
        drawn.glyphScale = drawn.scale;
        return glyphText.drawAsText(cairo, textLayout, drawn, origin.x, origin.y, text.c_str(), text.size(), first,
                                    count, style.color, style.isUnderlined(), memo);
    }
    return glyphText.draw(cairo, direct, textLayout, drawn, origin.x, origin.y, text.c_str(), text.size(), first, count,
                          style.color, style.isUnderlined(), memo);
}

void WebRendererWxWidgetsGraphicsContext::drawTextThroughPango(const position2d<s32>& at, const SFontStyle& style,
                                                               const stringw& text)
{
    // The pass's cairo context carries the device context's switched-off anti-aliasing
    // in its font options; text sets its own for the call.
    cairo_t* cairo = nullptr;
    if (dc)
        if (wxGraphicsContext* context = dc->GetGraphicsContext())
            cairo = cairoOf(context);
    if (cairo) {
        cairo_save(cairo);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_get_font_options(cairo, options);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(cairo, options);
        cairo_font_options_destroy(options);
    }
    WebRendererWxWidgets::drawText(at, style, text, false, nullptr);
    if (cairo)
        cairo_restore(cairo);
}

void WebRendererWxWidgetsGraphicsContext::drawText(const position2d<s32>& at, const SFontStyle& style,
                                                   const stringw& text, bool /*flag*/, WebImage* /*target*/)
{
    if (!drawGlyphText(at, style, text, 0, text.size(), nullptr))
        drawTextThroughPango(at, style, text);
}

void WebRendererWxWidgetsGraphicsContext::drawTextPiece(const position2d<s32>& at, const SFontStyle& style,
                                                        const stringw& text, u32 first, u32 count, STextPieceMemo& memo)
{
    if (first >= text.size() || count == 0)
        return;
    if (drawGlyphText(at, style, text, first, count, &memo))
        return;
    // After the pieces gathered before it.
    glyphText.flushText();
    const u32 available = text.size() - first;
    drawTextThroughPango(
        at, style, text.subString(static_cast<s32>(first), static_cast<s32>(count < available ? count : available)));
}
