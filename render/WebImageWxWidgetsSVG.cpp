/*
 * Turns a parsed SVG drawing into toolkit bitmaps, one for each size asked for. A renderer stores
 * size and frame with setRenderSize, getBitmap hands them to getScaledBitmap, and that looks in
 * the base class's cache before it rasterises and enters the result. Saving writes the drawing's
 * source text, not pixels. The image owns the drawing, and the cached bitmaps are valid only for
 * that drawing.
 */
#include "render/WebImageWxWidgetsSVG.h"

#include <cstdio>
#include <vector>
#include <wx/bitmap.h>
#include <wx/rawbmp.h>

using kel::s32;
using kel::u32;
using kel::core::dimension2d;

namespace {

// The adapter refuses drawings above a million pixels, so this only guards the cast.
s32 truncatedSize(kel::f32 value)
{
    // Zero, negative and NaN sizes fail the comparison and give 0.
    return value > 0.f ? kel::core::saturatingToS32(value) : 0;
}

bool hasSvgExtension(const kel::core::string<wchar_t>& fileName)
{
    const u32 length = fileName.size();
    if (length < 4)
        return false;
    // Or-ing 0x20 folds ASCII capitals: 'S' (0x53) becomes 's' (0x73), so ".SVG" passes too.
    const wchar_t* end = fileName.c_str() + length - 4;
    return end[0] == L'.' && (end[1] | 0x20) == L's' && (end[2] | 0x20) == L'v' && (end[3] | 0x20) == L'g';
}

} // namespace

WebImageWxWidgetsSVG::WebImageWxWidgetsSVG(const wxImage& image, const kel::core::string<wchar_t>& imageName,
                                           bool noBitmap, bool temporary, kel::video::SvgDrawing* drawing)
    : WebImageWxWidgets(image, imageName, noBitmap, temporary), svg(drawing)
{
}

WebImageWxWidgetsSVG::~WebImageWxWidgetsSVG()
{
    delete svg;
}

s32 WebImageWxWidgetsSVG::getWidth() const
{
    return svg ? truncatedSize(svg->getWidth()) : 0;
}

s32 WebImageWxWidgetsSVG::getHeight() const
{
    return svg ? truncatedSize(svg->getHeight()) : 0;
}

bool WebImageWxWidgetsSVG::saveToFile(const kel::core::string<wchar_t>& fileName)
{
    // The SVG text is what a document must carry when the file it came from is gone.
    if (!svg || !hasSvgExtension(fileName))
        return false;
    const wxString path(fileName.c_str());
    FILE* file = std::fopen(path.utf8_str(), "wb");
    if (!file)
        return false;
    const std::vector<kel::u8>& source = svg->getSource();
    bool ok = std::fwrite(source.data(), 1, source.size(), file) == source.size();
    // fclose stands first so that the file is closed even after a short write; it can also fail
    // itself when buffered bytes cannot be written out.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        std::remove(path.utf8_str());
    return ok;
}

wxBitmap* WebImageWxWidgetsSVG::getBitmap()
{
    return getScaledBitmap(renderSize, renderFrame);
}

wxBitmap* WebImageWxWidgetsSVG::getScaledBitmap(const dimension2d<s32>& size, s32 frame)
{
    wxBitmap* bitmap = findScaledBitmap(size, frame);
    // A failed rasterisation is cached as well, as an invalid bitmap, so it is not tried again
    // while the entry lives. The entry is filed under the requested size, not the capped one.
    if (!bitmap)
        bitmap = addScaledBitmap(size, rasterize(size), frame);
    return bitmap->IsOk() ? bitmap : nullptr;
}

void WebImageWxWidgetsSVG::setRenderSize(s32 width, s32 height, s32 frame)
{
    renderSize = dimension2d<s32>(width, height);
    renderFrame = frame;
}

void WebImageWxWidgetsSVG::replaceSvg(kel::video::SvgDrawing* drawing)
{
    // Without this test the same drawing would be deleted and then kept.
    if (drawing == svg)
        return;
    delete svg;
    svg = drawing;
    clearScaledBitmaps();
}

wxBitmap* WebImageWxWidgetsSVG::rasterize(const dimension2d<s32>& size)
{
    const dimension2d<s32> made = cappedSize(size);
    // Failure gives an invalid bitmap, never null, because getScaledBitmap calls IsOk on what the
    // cache returns.
    if (!svg || made.width <= 0 || made.height <= 0)
        return new wxBitmap();
    // The drawing surface, its straight-alpha copy and the bitmap live at once.
    if (!memoryAvailable(static_cast<kel::u64>(made.width) * static_cast<kel::u64>(made.height) * 12u))
        return new wxBitmap();
    ++rasterizations;

    // Anchored top-left at the smaller of the two scales; the spare strip stays clear.
    const kel::f32 sx = static_cast<kel::f32>(made.width) / svg->getWidth();
    const kel::f32 sy = static_cast<kel::f32>(made.height) / svg->getHeight();
    std::vector<kel::u8> rgba;
    // A 100 by 50 drawing made at 300 by 100 has scales 3 and 2; with 2 it fills 200 by 100, and
    // 100 columns on the right stay clear.
    if (!svg->rasterize(made.width, made.height, sx < sy ? sx : sy, rgba))
        return new wxBitmap();

    wxBitmap* bitmap = new wxBitmap(made.width, made.height, 32);
    if (!bitmap->IsOk())
        return bitmap;
    wxAlphaPixelData pixels(*bitmap);
    if (!pixels)
        return bitmap;
    const kel::u8* src = rgba.data();
    wxAlphaPixelData::Iterator row(pixels);
    for (s32 y = 0; y < made.height; ++y) {
        wxAlphaPixelData::Iterator p = row;
        for (s32 x = 0; x < made.width; ++x, ++p, src += 4) {
#if defined(__WXGTK__)
            // GTK keeps bitmaps as pixbufs, which hold straight alpha.
            p.Red() = src[0];
            p.Green() = src[1];
            p.Blue() = src[2];
#else
            // The other ports expect colour premultiplied by alpha.
            p.Red() = static_cast<kel::u8>(src[0] * src[3] / 255);
            // Green 200 at alpha 128 is stored as 200 * 128 / 255 = 100, the fraction cut off.
            p.Green() = static_cast<kel::u8>(src[1] * src[3] / 255);
            p.Blue() = static_cast<kel::u8>(src[2] * src[3] / 255);
#endif
            p.Alpha() = src[3];
        }
        // The bitmap's rows are stepped by its own stride, while src just runs on, as rgba has no
        // gaps between rows.
        row.OffsetY(pixels, 1);
    }
    return bitmap;
}
