/*
 * Encodes a picture held in memory back to file bytes. An SVG hands over its stored source; a
 * raster image goes through the wxWidgets handler found by the extension of its name, with PNG as
 * the second try.
 */
#include "document/EmbeddedImageContent.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "core/kelStringUtils.h"
#include "render/WebImageWxWidgets.h"
#include "render/WebImageWxWidgetsSVG.h"

namespace embedded_images {

namespace {

wxBitmapType typeForName(const kel::core::string<wchar_t>& name)
{
    kel::core::string<wchar_t> extension;
    kel::core::getFileNameOfPath(name, false, &extension);
    if (!extension.empty()) {
        // The built-in handlers keep lower-case extensions and are matched exactly, so a name
        // ending in .JPG is looked up as jpg.
        if (wxImageHandler* handler = wxImage::FindHandler(wxString(extension.c_str()).Lower(), wxBITMAP_TYPE_ANY))
            return handler->GetType();
    }
    return wxBITMAP_TYPE_PNG;
}

bool saveToMemory(const wxImage& image, wxBitmapType type, std::vector<kel::u8>& out)
{
    out.clear();
    wxMemoryOutputStream stream;
    if (!image.SaveFile(stream, type))
        return false;
    const wxFileOffset length = stream.GetLength();
    if (length <= 0)
        return false;
    out.resize(static_cast<std::size_t>(length));
    stream.CopyTo(out.data(), out.size());
    return true;
}

} // namespace

bool encodeImage(WebImage* image, std::vector<kel::u8>& out)
{
    out.clear();
    if (!image)
        return false;
    if (auto* svg = dynamic_cast<WebImageWxWidgetsSVG*>(image)) {
        if (!svg->getSvg())
            return false;
        out = svg->getSvg()->getSource();
        return !out.empty();
    }
    auto* raster = dynamic_cast<WebImageWxWidgets*>(image);
    if (!raster || !raster->getWxImage().IsOk())
        return false;
    // SaveFile works only through a registered handler; wxImage owns the one added, and the check
    // keeps later calls from adding another.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxLogNull quiet;
    if (saveToMemory(raster->getWxImage(), typeForName(image->getName()), out))
        return true;
    // Some handlers can read a format but not write it; such an image becomes PNG bytes, whatever
    // its name says.
    return saveToMemory(raster->getWxImage(), wxBITMAP_TYPE_PNG, out);
}

} // namespace embedded_images
