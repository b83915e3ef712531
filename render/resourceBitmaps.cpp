/*
 * Loads named bitmaps and makes resized, grey and mirrored versions of them. Resizing goes through
 * wxImage, with a mask turned into alpha first, and the result becomes a new wxBitmap. An invalid
 * bitmap is handed back as it came, so callers can chain these calls and test only the last
 * result.
 */
#include "render/resourceBitmaps.h"

#include <cstring>
#include <string>
#include <wx/image.h>
#include <wx/log.h>
#include "core/osFolders.h"

namespace {

bool isPngName(const char* name)
{
    return std::strstr(name, "png_") != nullptr;
}

// A masked bitmap carries its transparency as alpha before it is resampled, so the key
// colour does not bleed into the edges.
wxImage imageForRescale(const wxBitmap& bitmap)
{
    wxImage image = bitmap.ConvertToImage();
    if (image.HasMask() && !image.HasAlpha())
        image.InitAlpha();
    return image;
}

} // namespace

wxBitmap loadResourceBitmap(const char* name, int size)
{
    if (!name || !*name)
        return wxBitmap();
    const bool png = isPngName(name);
    const std::string fileName = std::string(name) + (png ? ".png" : ".bmp");
    char path[kel::os::MAX_PATH_BUFFER];
    if (!kel::os::getBundleResourcePath(path, "res", fileName.c_str()))
        return wxBitmap();

    // While this object lives the toolkit logs nothing, so a missing file shows up only as an
    // invalid bitmap.
    wxLogNull quiet;
    wxBitmap bitmap(wxString::FromUTF8(path), wxBITMAP_TYPE_ANY);
    if (png || !bitmap.IsOk())
        return bitmap;
    // The bitmap takes ownership of the mask.
    bitmap.SetMask(new wxMask(bitmap, wxColour(255, 0, 255)));
    if (size > 0)
        return scaleBitmapToSize(bitmap, size, false);
    return bitmap;
}

wxBitmap scaleBitmapToSize(wxBitmap& bitmap, int size, bool fast)
{
    // Only the width is compared, so a bitmap of the right width keeps its height even when it is
    // not square.
    if (!bitmap.IsOk() || bitmap.GetWidth() == size || size <= 0)
        return bitmap;
    wxImage image = imageForRescale(bitmap);
    image.Rescale(size, size, fast ? wxIMAGE_QUALITY_NORMAL : wxIMAGE_QUALITY_HIGH);
    bitmap = wxBitmap(image);
    return bitmap;
}

wxBitmap scaleBitmapToSize(int size, const wxBitmap& bitmap, bool fast)
{
    // The copy shares its pixels with the argument, but the other overload assigns a new bitmap to
    // its parameter, which here is only this local one.
    wxBitmap copy = bitmap;
    return scaleBitmapToSize(copy, size, fast);
}

wxBitmap loadIconForSize(const char* name16, const char* name32, int size)
{
    wxBitmap bitmap = loadResourceBitmap(size > 16 ? name32 : name16, 0);
    if (!bitmap.IsOk() || bitmap.GetWidth() == size || bitmap.GetWidth() <= 0 || size <= 0)
        return bitmap;
    wxImage image = imageForRescale(bitmap);
    if (!image.HasAlpha())
        image.InitAlpha();
    // From a 32-pixel icon, 24 gives 0.75 and bicubic, 48 gives 1.5 and bilinear, 64 gives 2.0 and
    // nearest, which keeps doubled pixels crisp.
    const double ratio = static_cast<double>(size) / bitmap.GetWidth();
    wxImageResizeQuality quality = wxIMAGE_QUALITY_NEAREST;
    if (ratio <= 1.0)
        quality = wxIMAGE_QUALITY_BICUBIC;
    else if (ratio < 1.99)
        quality = wxIMAGE_QUALITY_BILINEAR;
    image.Rescale(size, size, quality);
    return wxBitmap(image);
}

wxBitmap makeGreyscaleBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return bitmap;
    return wxBitmap(bitmap.ConvertToImage().ConvertToGreyscale());
}

wxBitmap makeFlippedBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return bitmap;
    return wxBitmap(bitmap.ConvertToImage().Mirror(true));
}
