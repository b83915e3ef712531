// Image files, made images, placeholders and the saving of the rendered bitmap.
#include "render/WebRendererWxWidgets.h"

#include <cwctype>
#include <vector>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include "core/atomicFileReplace.h"
#include "core/kelStringUtils.h"
#include "core/kelWxString.h"
#include "render/SvgDrawing.h"
#include "render/WebImageWxWidgets.h"
#include "render/WebImageWxWidgetsSVG.h"
#include "render/pngFileWriting.h"
#include "render/resourceBitmaps.h"
#ifdef __WXGTK3__
#include <cairo.h>
#endif

using kel::s32;
using kel::u32;
using kel::u64;

namespace {

// Resource names of the placeholder images and the size each is loaded at (0: as stored).
struct PlaceholderResource {
    const char* name;
    int size;
};
constexpr PlaceholderResource kPlaceholders[kPlaceholderImageCount] = {
    {"flashlogo", 0},   {"javalogo", 0},    {"comp_namedanchor", 16},
    {"quicktimelogo", 0}, {"youtubelogo", 0}, {"html5audioplaybutton", 0},
};

#ifdef __WXGTK3__
// The cairo image surface a bitmap pass draws into (opaque, the bitmap's size),
// flushed so its pixels can be read; null when it is not one.
cairo_surface_t* passSurface(wxMemoryDC* dc, const wxBitmap& bitmap)
{
    wxGraphicsContext* context = dc->GetGraphicsContext();
    cairo_t* cairo = context ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
    cairo_surface_t* target = cairo ? cairo_get_target(cairo) : nullptr;
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    cairo_surface_flush(target);
    if (cairo_image_surface_get_format(target) != CAIRO_FORMAT_RGB24 || !cairo_image_surface_get_data(target) ||
        cairo_image_surface_get_width(target) != bitmap.GetWidth() ||
        cairo_image_surface_get_height(target) != bitmap.GetHeight())
        return nullptr;
    return target;
}
#endif

// The image type of a file name's extension (any letter case), as the toolkit's image
// handlers know it; invalid for a name without one or with an unknown one.
wxBitmapType imageTypeForFileName(const wxString& fileName)
{
    const wxString name = fileName.AfterLast('/');
    if (name.Find('.') == wxNOT_FOUND)
        return wxBITMAP_TYPE_INVALID;
    const wxString extension = name.AfterLast('.').Lower();
    if (extension.empty())
        return wxBITMAP_TYPE_INVALID;
    const wxImageHandler* handler = wxImage::FindHandler(extension, wxBITMAP_TYPE_ANY);
    return handler ? handler->GetType() : wxBITMAP_TYPE_INVALID;
}

} // namespace

void WebRendererWxWidgets::loadPlaceholderImages()
{
    for (s32 i = 0; i < kPlaceholderImageCount; ++i) {
        const wxBitmap bitmap = loadResourceBitmap(kPlaceholders[i].name, kPlaceholders[i].size);
        if (bitmap.IsOk())
            placeholderImages[i] =
                kel::RefPtr<WebImage>::adopt(new WebImageWxWidgets(bitmap.ConvertToImage(), stringw(), false, false));
    }
}

void WebRendererWxWidgets::releasePlaceholderImages()
{
    for (kel::RefPtr<WebImage>& image : placeholderImages)
        image.reset();
}

WebImage* WebRendererWxWidgets::getPlaceholderImage(s32 index)
{
    if (index < 0 || index >= kPlaceholderImageCount)
        return nullptr;
    return placeholderImages[index].get();
}

WebImage* WebRendererWxWidgets::createImage(const stringw& name, s32 width, s32 height, bool noBitmap,
                                            bool unregistered, bool withAlpha, bool temporary)
{
    if (width <= 0 || height <= 0 || static_cast<u64>(width) * static_cast<u64>(height) > kMaxRasterImagePixels)
        return nullptr;
    wxImage image;
    if (!WebImageWxWidgets::makeImage(width, height, withAlpha, true, image))
        return nullptr;
    const bool registered = (noBitmap || unregistered) ? temporary : true;
    stringw imageName = name;
    if (registered)
        imageName.replace(L'\\', L'/');
    WebImageWxWidgets* created = new WebImageWxWidgets(image, imageName, noBitmap, temporary);
    if (registered) {
        created->grab();
        addImageToCache(created);
    }
    return created;
}

bool WebRendererWxWidgets::isSvgFileName(const stringw& name)
{
    const u32 length = name.size();
    if (length <= 4)
        return false;
    const wchar_t* tail = name.c_str() + length - 4;
    return tail[0] == L'.' && std::towlower(tail[1]) == L's' && std::towlower(tail[2]) == L'v' &&
           std::towlower(tail[3]) == L'g';
}

kel::video::SvgDrawing* WebRendererWxWidgets::parseSvgFile(const stringw& fileName)
{
    if (fileName.empty())
        return nullptr;
    return kel::video::SvgDrawing::parseFile(fileName);
}

WebImage* WebRendererWxWidgets::loadImage(const stringw& fileName, bool /*askToReduce*/)
{
    // Every picture read from a file by its name is read here, so this is where a name
    // that is not absolute stays off the disk.
    if (fileName.empty() || fileName[0] != L'/')
        return nullptr;
    if (isSvgFileName(fileName)) {
        kel::video::SvgDrawing* svg = parseSvgFile(fileName);
        if (!svg)
            return nullptr;
        return new WebImageWxWidgetsSVG(wxImage(), fileName, false, false, svg);
    }
    if (decodeQueue && backgroundDecoding)
        return loadPendingImage(fileName);
    wxImage image;
    if (!WebImageWxWidgets::readImageFile(fileName, image, decodeRoom(0)))
        return nullptr;
    WebImageWxWidgets* loaded = new WebImageWxWidgets(image, fileName, false, false);
    // Pixels without a bitmap to draw them are no use: a missing image shows instead.
    if (!loaded->getBitmap()) {
        loaded->drop();
        return nullptr;
    }
    return loaded;
}

WebImage* WebRendererWxWidgets::loadPendingImage(const stringw& fileName)
{
    const std::string path = kel::core::wideToUTF8(fileName).c_str();
    int width = 0, height = 0;
    // The header alone tells whether the picture fits the budget, so a picture that cannot
    // be shown is known while the document is still being read, as before.
    if (!WebImageWxWidgets::probeImageFile(path.c_str(), width, height) || width <= 0 || height <= 0)
        return nullptr;
    const u64 pixels = static_cast<u64>(width) * static_cast<u64>(height);
    const u64 room = decodeRoom(0);
    if (pixels > room)
        return nullptr;
    WebImageWxWidgets* image = WebImageWxWidgets::makePending(fileName, width, height);
    const u64 ticket = decodeQueue->add(path, room);
    pendingDecodes.emplace(ticket, SPendingDecode{kel::RefPtr<WebImageWxWidgets>::share(image), pixels});
    reservedPixels += pixels;
    return image;
}

void WebRendererWxWidgets::decodeInBackground(std::function<void()> wake)
{
    if (!decodeQueue)
        decodeQueue = std::make_unique<ImageDecodeQueue>([](const std::string& path, u64 maxPixels, wxImage& out) {
            return WebImageWxWidgets::readImageFile(path.c_str(), out, maxPixels);
        });
    decodeQueue->setWake(std::move(wake));
}

u32 WebRendererWxWidgets::deliverDecodedImages()
{
    if (!decodeQueue)
        return 0;
    u32 changed = 0;
    for (ImageDecodeQueue::SResult& result : decodeQueue->takeResults()) {
        const auto found = pendingDecodes.find(result.ticket);
        if (found == pendingDecodes.end())
            continue;
        const kel::RefPtr<WebImageWxWidgets> image = found->second.image;
        reservedPixels -= found->second.pixels;
        pendingDecodes.erase(found);
        // Nothing holds the picture any more: its document went (replaced by
        // another) while it decoded, and neither its pixels nor its failure
        // are the open document's news.
        if (image->getReferenceCount() == 1)
            continue;
        // Pixels without a bitmap to draw them are no use, as for a picture read at once.
        if (result.image)
            image->replaceImage(*result.image);
        result.image.reset();
        if (!image->getBitmap()) {
            image->replaceImage(wxImage());
            image->markUnreadable();
            unreadableNames.push_back(image->getName());
        }
        ++changed;
    }
    return changed;
}

void WebRendererWxWidgets::finishPendingDecodes()
{
    if (!decodeQueue || pendingDecodes.empty())
        return;
    decodeQueue->waitUntilIdle();
    deliverDecodedImages();
}

void WebRendererWxWidgets::waitForPendingDecodes()
{
    if (decodeQueue && !pendingDecodes.empty())
        decodeQueue->waitUntilIdle();
}

std::vector<WebRenderer::stringw> WebRendererWxWidgets::takeUnreadableImageNames()
{
    std::vector<stringw> taken;
    taken.swap(unreadableNames);
    return taken;
}

void WebRendererWxWidgets::clearImageCache()
{
    WebRenderer::clearImageCache();
    cancelUnheldDecodes();
    unreadableNames.clear();
}

void WebRendererWxWidgets::restoreImageCacheSetAside()
{
    // The pictures of the open document that were found unreadable meanwhile are
    // still its own: they stay to be told.
    WebRenderer::restoreImageCacheSetAside();
    cancelUnheldDecodes();
}

void WebRendererWxWidgets::dropImageCacheSetAside()
{
    const bool held = hasImageCacheSetAside();
    WebRenderer::dropImageCacheSetAside();
    if (!held)
        return;
    cancelUnheldDecodes();
    // Names found unreadable before the read are the old document's.
    unreadableNames.clear();
}

void WebRendererWxWidgets::cancelUnheldDecodes()
{
    // A picture nothing holds any more (its document is gone) is not decoded; one still
    // shown (a document kept after another failed to load) gets its pixels as before.
    for (auto pending = pendingDecodes.begin(); pending != pendingDecodes.end();) {
        if (pending->second.image->getReferenceCount() > 1) {
            ++pending;
            continue;
        }
        decodeQueue->cancel(pending->first);
        reservedPixels -= pending->second.pixels;
        pending = pendingDecodes.erase(pending);
    }
}

u64 WebRendererWxWidgets::decodeRoom(u64 replaced) const
{
    // Pictures still decoding have their pixels counted already.
    const u64 held = WebImageWxWidgets::getHeldPixels() + reservedPixels;
    const u64 others = held > replaced ? held - replaced : 0;
    const u64 room = others < decodedPixelBudget ? decodedPixelBudget - others : 0;
    return room < kMaxRasterImagePixels ? room : kMaxRasterImagePixels;
}

void WebRendererWxWidgets::reloadImage(WebImage* image)
{
    if (!image)
        return;
    if (image->isVector()) {
        WebImageWxWidgetsSVG* svgImage = dynamic_cast<WebImageWxWidgetsSVG*>(image);
        if (!svgImage)
            return;
        if (kel::video::SvgDrawing* svg = parseSvgFile(image->getName()))
            svgImage->replaceSvg(svg);
        return;
    }
    WebImageWxWidgets* raster = dynamic_cast<WebImageWxWidgets*>(image);
    // A picture still decoding is being read already.
    if (!raster || raster->isPending())
        return;
    wxImage fresh;
    // The pixels read replace the image's own, which leave room for them.
    const u64 own = static_cast<u64>(raster->getWidth()) * static_cast<u64>(raster->getHeight());
    if (WebImageWxWidgets::readImageFile(image->getName(), fresh, decodeRoom(own)))
        raster->replaceImage(fresh);
}

wxBitmap WebRendererWxWidgets::copyRenderBitmap() const
{
    if (!bitmapMode || !memoryDC || !renderBitmap)
        return wxBitmap();
    const int width = renderBitmap->GetWidth(), height = renderBitmap->GetHeight();
    wxBitmap copy(width, height, 24);
    if (!copy.IsOk())
        return copy;
    double scaleX = 1.0, scaleY = 1.0;
    memoryDC->GetUserScale(&scaleX, &scaleY);
    memoryDC->SetUserScale(1.0, 1.0);
    {
        wxMemoryDC target(copy);
        target.Blit(0, 0, width, height, memoryDC, 0, 0);
    }
    memoryDC->SetUserScale(scaleX, scaleY);
    return copy;
}

wxImage WebRendererWxWidgets::renderedImage() const
{
    if (!bitmapMode || !memoryDC || !renderBitmap)
        return wxImage();
#ifdef __WXGTK3__
    // The pixels become the image's in one pass, without the bitmap copies in between.
    if (cairo_surface_t* target = passSurface(memoryDC, *renderBitmap)) {
        const int width = cairo_image_surface_get_width(target);
        const int height = cairo_image_surface_get_height(target);
        const int stride = cairo_image_surface_get_stride(target);
        const unsigned char* pixels = cairo_image_surface_get_data(target);
        wxImage image(width, height, false);
        if (!image.IsOk())
            return image;
        unsigned char* out = image.GetData();
        for (int y = 0; y < height; ++y) {
            const u32* row = reinterpret_cast<const u32*>(pixels + static_cast<size_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                out[0] = static_cast<unsigned char>(row[x] >> 16);
                out[1] = static_cast<unsigned char>(row[x] >> 8);
                out[2] = static_cast<unsigned char>(row[x]);
                out += 3;
            }
        }
        return image;
    }
#endif
    return copyRenderBitmap().ConvertToImage();
}

bool WebRendererWxWidgets::appendRenderedRows(kel::video::PngFileWriter& writer, s32 firstRow, s32 rows)
{
    if (!bitmapMode || !memoryDC || !renderBitmap || renderBitmap->GetWidth() != writer.getWidth() || firstRow < 0 ||
        rows < 0 || rows > renderBitmap->GetHeight() - firstRow)
        return false;
#ifdef __WXGTK3__
    if (cairo_surface_t* target = passSurface(memoryDC, *renderBitmap)) {
        const int stride = cairo_image_surface_get_stride(target);
        return writer.writeRows(cairo_image_surface_get_data(target) + static_cast<size_t>(firstRow) * stride, rows,
                                stride);
    }
#endif
    // Elsewhere through an image, a row at a time in the writer's pixel layout.
    const wxImage image = renderedImage();
    if (!image.IsOk())
        return false;
    const int width = image.GetWidth();
    std::vector<u32> row(static_cast<size_t>(width));
    const unsigned char* in = image.GetData() + static_cast<size_t>(firstRow) * width * 3;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x, in += 3)
            row[static_cast<size_t>(x)] = (u32(in[0]) << 16) | (u32(in[1]) << 8) | u32(in[2]);
        if (!writer.writeRows(reinterpret_cast<const kel::u8*>(row.data()), 1, width * 4))
            return false;
    }
    return true;
}

bool WebRendererWxWidgets::saveRenderedBitmap(const stringw& fileName, int* error)
{
    if (error)
        *error = 0;
    if (!bitmapMode || !memoryDC || !renderBitmap)
        return false;
    wxLogNull quiet;
    if (fileName.empty()) {
        if (!wxTheClipboard->Open())
            return false;
        wxTheClipboard->Clear();
        const wxBitmap copy = copyRenderBitmap();
        const bool placed = copy.IsOk() && wxTheClipboard->SetData(new wxBitmapDataObject(copy));
        // Hand the bitmap to the desktop's clipboard keeper so it outlives the program.
        if (placed)
            wxTheClipboard->Flush();
        wxTheClipboard->Close();
        return placed;
    }
    const wxBitmapType type = imageTypeForFileName(toWxString(fileName));
    if (type == wxBITMAP_TYPE_INVALID)
        return false;
#ifdef __WXGTK3__
    // PNG, the usual export, goes to the file straight from the pixels drawn.
    if (type == wxBITMAP_TYPE_PNG)
        if (cairo_surface_t* target = passSurface(memoryDC, *renderBitmap))
            return kel::video::writePngFile(
                fileName.c_str(), cairo_image_surface_get_data(target), cairo_image_surface_get_width(target),
                cairo_image_surface_get_height(target), cairo_image_surface_get_stride(target), error);
#endif
    wxImage image = renderedImage();
    if (!image.IsOk())
        return false;
    image.SetOption(wxIMAGE_OPTION_QUALITY, wxT("92"));
    // Encoded in memory first and then put in place whole, so that a failed export
    // leaves an existing file as it was.
    wxMemoryOutputStream encoded;
    if (!image.SaveFile(encoded, type))
        return false;
    const wxStreamBuffer* buffer = encoded.GetOutputStreamBuffer();
    const size_t size = encoded.GetLength();
    if (!buffer || size == 0 || size > 0x7fffffffu)
        return false;
    return kel::io::atomicReplaceFile(fileName.c_str(), buffer->GetBufferStart(), static_cast<u32>(size), error);
}
