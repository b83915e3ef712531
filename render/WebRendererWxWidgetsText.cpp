// Fonts and text of the device-context renderer.
//
// Documents lay out with one point being one pixel, so fonts are made by pixel size (the
// em size in device pixels). The toolkit offers no such size on GTK (its "pixel size" is
// a line height), so the font's Pango description gets an absolute size.
//
// Text is measured and drawn with that description through the renderer's own Pango
// setup (PangoTextLayout), not the toolkit's: the toolkit rounds glyph positions to whole
// pixels, and it lays a line break out as a new line. Widths in page units come from the
// rounded running position, so the widths before a character always add up to where it
// starts.
//
// Every text is measured in the font of zoom 1, whatever the zoom: a page then lays out
// the same at every zoom, and a zoom step measures nothing again (on a page of thousands
// of texts, measuring each anew at every step cost far more than a frame). Drawing scales
// the glyphs measuring shaped, so text fills the same part of its node at every zoom.
#include "render/WebRendererWxWidgets.h"

#include <pango/pangocairo.h>
#include <algorithm>
#include <cmath>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include "core/kelMath.h"
#include "core/kelWxString.h"

using kel::f32;
using kel::s32;
using kel::u32;
using kel::core::dimension2d;
using kel::core::dynarray;
using kel::core::position2d;

namespace {

constexpr double kSizeFactor = 1.3;

// The font description Pango measures and draws with; null (Pango's default font) for a
// font the toolkit could not make.
const PangoFontDescription* descriptionOf(const wxFont& font)
{
    const wxNativeFontInfo* native = font.IsOk() ? font.GetNativeFontInfo() : nullptr;
    return native ? native->description : nullptr;
}

// The text as the toolkit draws it on one line: without line breaks, and with U+FFFD for
// units that are no character.
wxString oneLine(const kel::core::string<wchar_t>& text)
{
    wxString line;
    line.reserve(text.size());
    for (u32 i = 0; i < text.size(); ++i) {
        const u32 unit = static_cast<u32>(text[i]);
        if (!PangoTextLayout::isLineBreak(unit))
            line += wxUniChar(PangoTextLayout::legalCharacter(unit));
    }
    return line;
}

} // namespace

// ---- Fonts ----

s32 WebRendererWxWidgets::computeFontPixelSize(s32 size, f32 passZoom, bool pdf)
{
    double base = size;
    if (!pdf)
        base = std::trunc(static_cast<double>(size) * kSizeFactor);
    // Kept in range before the conversions so a crafted size cannot overflow them.
    if (base > 1.0e7)
        base = 1.0e7;
    if (base < -1.0e7)
        base = -1.0e7;
    s32 pixels = kel::core::roundToInt(static_cast<f32>(base) * passZoom);
    if (pixels == 70)
        pixels = 69;
    if (pixels < kMinFontPixels)
        pixels = kMinFontPixels;
    if (pixels > kMaxFontPixels)
        pixels = kMaxFontPixels;
    return pixels;
}

wxString WebRendererWxWidgets::resolveFaceName(const SFontStyle& style)
{
    if (style.fontName.empty())
        return wxString(wxT("Arial"));
    return toWxString(firstFontFamilyName(style));
}

wxFont WebRendererWxWidgets::makeFont(const SFontStyle& style)
{
    return makeFontAt(style, zoom);
}

wxFont WebRendererWxWidgets::makeMeasuringFont(const SFontStyle& style)
{
    return makeFontAt(style, kMeasuringZoom);
}

wxFont WebRendererWxWidgets::makeFontAt(const SFontStyle& style, f32 fontZoom)
{
    if (const wxFont* cached = fontCache.find(style, fontZoom, pdfMode))
        return *cached;
    const s32 pixels = computeFontPixelSize(style.size, fontZoom, pdfMode);
    wxFontInfo info(10);
    info.Family(wxFONTFAMILY_DEFAULT)
        .Style(style.isItalic() ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL)
        .Weight(style.isBold() ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL)
        .Underlined(style.isUnderlined())
        .FaceName(resolveFaceName(style))
        .Encoding(wxFONTENCODING_DEFAULT);
    wxFont font(info);
    const wxNativeFontInfo* native = font.IsOk() ? font.GetNativeFontInfo() : nullptr;
    if (native && native->description) {
        // The font was just made and is not shared yet: its description is ours to size.
        pango_font_description_set_absolute_size(const_cast<wxNativeFontInfo*>(native)->description,
                                                 static_cast<double>(pixels) * PANGO_SCALE);
    } else if (font.IsOk()) {
        // Points at the 96 dots per inch Pango lays out with.
        font.SetFractionalPointSize(pixels * 0.75);
    }
    return fontCache.insert(style, fontZoom, font, pdfMode);
}

void WebRendererWxWidgets::applyFont(const SFontStyle& style)
{
    const wxFont font = makeFont(style);
    wxDC* on = measuringDC();
    // Setting a font makes the context build its own font object again.
    if (!on->GetFont().IsSameAs(font))
        on->SetFont(font);
}

wxDC* WebRendererWxWidgets::measuringDC()
{
    if (dc)
        return dc;
    if (!privateDC) {
        privateBitmap = std::make_unique<wxBitmap>(1, 1, 24);
        privateDC = std::make_unique<wxMemoryDC>(*privateBitmap);
    }
    return privateDC.get();
}

// ---- Measuring ----

s32 WebRendererWxWidgets::toPageUnits(s32 device, f32 scale)
{
    if (kel::core::equals(scale, 1.f))
        return device;
    return kel::core::roundToInt(static_cast<f32>(device) / scale);
}

void WebRendererWxWidgets::widthsFromPartialExtents(const wxArrayInt& extents, f32 scale, dynarray<s32>& widths)
{
    widths.clear();
    widths.reallocate(static_cast<u32>(extents.size()));
    s32 previous = 0;
    for (size_t i = 0; i < extents.size(); ++i) {
        const s32 position = std::max(previous, toPageUnits(extents[i], scale));
        widths.pushBack(position - previous);
        previous = position;
    }
}

s32 WebRendererWxWidgets::pangoToPageUnits(long long units, f32 scale)
{
    double device = static_cast<double>(units) / PANGO_SCALE;
    if (!kel::core::equals(scale, 1.f))
        device /= static_cast<double>(scale);
    return kel::core::saturatingToS32(std::floor(device + 0.5));
}

dimension2d<s32> WebRendererWxWidgets::getTextExtent(const stringw& text, const SFontStyle& style)
{
    const TextMeasureCache::Context context = measureContext();
    if (const dimension2d<s32>* known = measureCache.findExtent(style, context, text))
        return *known;
    const PangoTextLayout::Extent extent = textLayout.measure(
        text.c_str(), text.size(), descriptionOf(makeMeasuringFont(style)), false, shapingSinkFor(style));
    return measureCache.storeExtent(style, context, text,
                                    dimension2d<s32>(pangoToPageUnits(extent.width, kMeasuringZoom),
                                                     pangoToPageUnits(extent.height, kMeasuringZoom)));
}

void WebRendererWxWidgets::getCharacterWidths(const stringw& text, const SFontStyle& style, dynarray<s32>& widths)
{
    const TextMeasureCache::Context context = measureContext();
    if (measureCache.findWidths(style, context, text, widths))
        return;
    textLayout.measure(text.c_str(), text.size(), descriptionOf(makeMeasuringFont(style)), true, shapingSinkFor(style));
    measuredWidths(widths);
    measureCache.storeWidths(style, context, text, widths);
}

void WebRendererWxWidgets::measuredWidths(dynarray<s32>& widths) const
{
    const f32 s = kMeasuringZoom;
    widths.clear();
    widths.reallocate(static_cast<u32>(textLayout.advances().size()));
    long long running = 0;
    s32 previous = 0;
    for (long long advance : textLayout.advances()) {
        running += advance;
        const s32 position = std::max(previous, pangoToPageUnits(running, s));
        widths.pushBack(position - previous);
        previous = position;
    }
}

dimension2d<s32> WebRendererWxWidgets::measureText(const stringw& text, const SFontStyle& style, dynarray<s32>& widths)
{
    // A text measured before holds both in one entry: the context is taken and the
    // text hashed once.
    const TextMeasureCache::Context context = measureContext();
    dimension2d<s32> extent;
    if (measureCache.findExtentAndWidths(style, context, text, extent, widths))
        return extent;
    // Laying a text out is most of measuring it, and one layout gives the extent
    // and the widths alike: a page of new texts is laid out once per text, not twice.
    const PangoTextLayout::Extent measured = textLayout.measure(
        text.c_str(), text.size(), descriptionOf(makeMeasuringFont(style)), true, shapingSinkFor(style));
    measuredWidths(widths);
    measureCache.storeWidths(style, context, text, widths);
    return measureCache.storeExtent(style, context, text,
                                    dimension2d<s32>(pangoToPageUnits(measured.width, kMeasuringZoom),
                                                     pangoToPageUnits(measured.height, kMeasuringZoom)));
}

s32 WebRendererWxWidgets::getLineHeight(const SFontStyle& style)
{
    // One line of the font is the height of "H"; measured like any text, so it is cached.
    static const stringw sample(L"H");
    return getTextExtent(sample, style).height;
}

void WebRendererWxWidgets::drawText(const position2d<s32>& at, const SFontStyle& style, const stringw& text,
                                    bool /*flag*/, WebImage* /*target*/)
{
    if (!dc)
        return;
    position2d<s32> device = at;
    transformPoint(device);
    const wxFont font = makeFont(style);
    // On GTK every window and bitmap context draws through cairo.
    if (wxGraphicsContext* gc = dc->GetGraphicsContext())
        if (cairo_t* cairo = static_cast<cairo_t*>(gc->GetNativeContext())) {
            textLayout.draw(cairo, device.x, device.y, text.c_str(), text.size(), descriptionOf(font), style.color,
                            style.isUnderlined());
            return;
        }
    // Other contexts (a printer's) draw with the toolkit, which lays the text out itself.
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxColour colour = toWxColour(style.color);
    if (dc->GetTextForeground() != colour)
        dc->SetTextForeground(colour);
    applyFont(style);
    dc->DrawText(oneLine(text), device.x, device.y);
}
