// Fonts and text of the device-context renderer.
//
// Documents lay out with one point being one pixel, so fonts are made by pixel size (the
// em size in device pixels). The toolkit offers no such size on GTK (its "pixel size" is
// a line height), so the font's Pango description gets an absolute size. Character widths
// come from Pango's clusters mapped back to characters: the toolkit reports them per
// cluster and across line breaks, which shifts every width after a combining mark or a
// line feed.
#include "render/WebRendererWxWidgets.h"

#include <pango/pangocairo.h>
#include <cmath>
#include <string>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include "core/kelMath.h"
#include "core/kelWxString.h"
#include "core/utfConvert.h"

using kel::f32;
using kel::s32;
using kel::u32;
using kel::core::dimension2d;
using kel::core::dynarray;
using kel::core::position2d;

namespace {

constexpr double kSizeFactor = 1.3;

bool isLineBreak(wxUniChar c)
{
    const wxUint32 v = c.GetValue();
    return v == L'\n' || v == L'\r' || v == 0x0B || v == 0x0C || v == 0x85 || v == 0x2028 || v == 0x2029;
}

// UTF-8 of a stretch with the byte offset where each character starts. Units without a
// legal form (and NUL, which would end the text for Pango) become U+FFFD, so offsets and
// characters stay in step.
void encodeStretch(const wxString& text, size_t begin, size_t end, std::string& utf8, std::vector<int>& charOfByte)
{
    utf8.clear();
    charOfByte.clear();
    for (size_t i = begin; i < end; ++i) {
        wxUint32 c = text[i].GetValue();
        if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = 0xFFFD;
        const kel::u32 unit = c;
        const kel::u32* source = &unit;
        kel::u8 bytes[4];
        kel::u8* written = bytes;
        kel::core::convertUTF32toUTF8(source, source + 1, written, bytes + 4, kel::core::EUTF_STRICT);
        const int n = static_cast<int>(written - bytes);
        utf8.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
            charOfByte.push_back(static_cast<int>(i - begin));
    }
}

// The whole text, embedded NULs included, so there is one extent per unit of it.
wxString wholeText(const kel::core::string<wchar_t>& text)
{
    return wxString(text.c_str(), static_cast<size_t>(text.size()));
}

int pangoPixels(long long units)
{
    return static_cast<int>((units + PANGO_SCALE / 2) / PANGO_SCALE);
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
    if (const wxFont* cached = fontCache.find(style, zoom, pdfMode))
        return *cached;
    const s32 pixels = computeFontPixelSize(style.size, zoom, pdfMode);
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
    return fontCache.insert(style, zoom, font, pdfMode);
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
    int previous = 0;
    for (size_t i = 0; i < extents.size(); ++i) {
        widths.pushBack(toPageUnits(extents[i] - previous, scale));
        previous = extents[i];
    }
}

void WebRendererWxWidgets::getPartialExtents(wxDC& on, const wxString& text, wxArrayInt& extents)
{
    extents.clear();
    const size_t length = text.length();
    if (length == 0)
        return;
    extents.reserve(length);

    cairo_t* cairo = nullptr;
    const wxNativeFontInfo* native = on.GetFont().IsOk() ? on.GetFont().GetNativeFontInfo() : nullptr;
    if (native && native->description)
        if (wxGraphicsContext* gc = on.GetGraphicsContext())
            cairo = static_cast<cairo_t*>(gc->GetNativeContext());

    PangoLayout* layout = cairo ? pango_cairo_create_layout(cairo) : nullptr;
    if (layout)
        pango_layout_set_font_description(layout, native->description);

    std::string utf8;
    std::vector<int> charOfByte;
    std::vector<long long> advance; // Pango units per character of the stretch
    long long runningUnits = 0;     // with Pango
    int runningPixels = 0;          // with the toolkit's measure
    size_t begin = 0;
    while (begin < length) {
        size_t end = begin;
        while (end < length && !isLineBreak(text[end]))
            ++end;
        if (end > begin) {
            if (layout) {
                encodeStretch(text, begin, end, utf8, charOfByte);
                pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
                advance.assign(end - begin, 0);
                PangoLayoutIter* iter = pango_layout_get_iter(layout);
                if (iter) {
                    do {
                        PangoRectangle logical{0, 0, 0, 0};
                        pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
                        const int index = pango_layout_iter_get_index(iter);
                        // A cluster's advance belongs to its first character; the others of
                        // the cluster (combining marks, ligature parts) add nothing.
                        if (index >= 0 && static_cast<size_t>(index) < charOfByte.size())
                            advance[static_cast<size_t>(charOfByte[static_cast<size_t>(index)])] += logical.width;
                    } while (pango_layout_iter_next_cluster(iter));
                    pango_layout_iter_free(iter);
                }
                for (long long units : advance) {
                    runningUnits += units;
                    extents.push_back(pangoPixels(runningUnits));
                }
                runningPixels = extents.back();
            } else {
                wxArrayInt part;
                on.GetPartialTextExtents(text.Mid(begin, end - begin), part);
                for (size_t i = 0; i < end - begin; ++i)
                    extents.push_back(runningPixels + (i < part.size() ? part[i] : (part.empty() ? 0 : part.back())));
                runningPixels = extents.back();
            }
        }
        if (end < length) {
            // The line break itself takes no room.
            extents.push_back(runningPixels);
            ++end;
        }
        begin = end;
    }
    if (layout)
        g_object_unref(layout);
}

dimension2d<s32> WebRendererWxWidgets::getTextExtent(const stringw& text, const SFontStyle& style)
{
    applyFont(style);
    wxCoord w = 0, h = 0;
    measuringDC()->GetTextExtent(toWxString(text), &w, &h);
    const f32 s = getEffectiveScale();
    return dimension2d<s32>(toPageUnits(w, s), toPageUnits(h, s));
}

void WebRendererWxWidgets::getCharacterWidths(const stringw& text, const SFontStyle& style, dynarray<s32>& widths)
{
    applyFont(style);
    wxArrayInt extents;
    getPartialExtents(*measuringDC(), wholeText(text), extents);
    widthsFromPartialExtents(extents, getEffectiveScale(), widths);
    // Callers index the widths by the text's units.
    while (widths.size() < text.size())
        widths.pushBack(0);
}

s32 WebRendererWxWidgets::getLineHeight(const SFontStyle& style)
{
    const wxFont font = makeFont(style);
    wxCoord w = 0, h = 0;
    measuringDC()->GetTextExtent(wxT("H"), &w, &h, nullptr, nullptr, &font);
    return toPageUnits(h, getEffectiveScale());
}

void WebRendererWxWidgets::drawText(position2d<s32>& at, const SFontStyle& style, const stringw& text, bool /*flag*/,
                                    WebImage* /*target*/)
{
    if (!dc)
        return;
    transformPoint(at);
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxColour colour = toWxColour(style.color);
    if (dc->GetTextForeground() != colour)
        dc->SetTextForeground(colour);
    applyFont(style);
    dc->DrawText(toWxString(text), at.x, at.y);
}
