#include "render/WebImageWxWidgets.h"

#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <algorithm>
#include <cmath>
#include <wx/bitmap.h>
#include <wx/file.h>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include "core/kelStringUtils.h"

using kel::s32;
using kel::u32;
using kel::u64;
using kel::core::dimension2d;

namespace {

// Sizes are asked of a stale entry after more than this many frames without a request.
constexpr s32 kStaleFrames = 10;
// How much of a file the header probe may read before it gives up on finding the size.
constexpr std::size_t kProbeBytes = 4u * 1024u * 1024u;
// A file the probe does not recognise is decoded only when it is this small, and checked after.
constexpr off_t kUnprobedFileBytes = 1024 * 1024;

u64 bitmapBytes(const dimension2d<s32>& size)
{
    if (size.width <= 0 || size.height <= 0)
        return 0;
    return static_cast<u64>(size.width) * static_cast<u64>(size.height) * 4u;
}

struct ProbeResult {
    int width = -1;
    int height = -1;
};

// The header announces the size; asking the loader for an empty result makes it stop
// there, before it allocates (or scales) the full picture.
void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data)
{
    ProbeResult* result = static_cast<ProbeResult*>(data);
    result->width = width;
    result->height = height;
    gdk_pixbuf_loader_set_size(loader, 0, 0);
}

// Reads from fd until the image header tells its size; false when the format is unknown
// to the probe or the file ends first.
bool probeImageSize(int fd, int& width, int& height)
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    ProbeResult result;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(onSizePrepared), &result);
    std::vector<guchar> chunk(64 * 1024);
    std::size_t total = 0;
    GError* error = nullptr;
    while (result.width < 0 && total < kProbeBytes) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += static_cast<std::size_t>(got);
        if (!gdk_pixbuf_loader_write(loader, chunk.data(), static_cast<gsize>(got), &error))
            break;
    }
    g_clear_error(&error);
    gdk_pixbuf_loader_close(loader, &error);
    g_clear_error(&error);
    g_object_unref(loader);
    width = result.width;
    height = result.height;
    return result.width >= 0 && result.height >= 0;
}

bool withinPixelCap(u64 width, u64 height)
{
    return width * height <= kMaxRasterImagePixels;
}

} // namespace

WebImageWxWidgets::WebImageWxWidgets(const wxImage& sourceImage, const kel::core::string<wchar_t>& imageName,
                                     bool noBitmap, bool temporary)
    : WebImage(temporary), image(sourceImage)
{
    name = imageName;
    if (!noBitmap)
        makeFullBitmap();
}

WebImageWxWidgets::~WebImageWxWidgets()
{
    delete fullBitmap;
    delete graphicsBitmap;
    clearScaledBitmaps();
}

s32 WebImageWxWidgets::getWidth() const
{
    return image.IsOk() ? image.GetWidth() : 0;
}

s32 WebImageWxWidgets::getHeight() const
{
    return image.IsOk() ? image.GetHeight() : 0;
}

bool WebImageWxWidgets::saveToFile(const kel::core::string<wchar_t>& fileName)
{
    if (!image.IsOk() || fileName.size() == 0)
        return false;
    // A missing handler or an unwritable place is a plain false here, not a message box.
    wxLogNull quiet;
    return image.SaveFile(wxString(fileName.c_str()));
}

wxBitmap* WebImageWxWidgets::getBitmap()
{
    return fullBitmap;
}

wxBitmap* WebImageWxWidgets::getScaledBitmap(const dimension2d<s32>& size, s32 frame)
{
    // Raster images are normally drawn scaled through their graphics bitmap; this answer
    // serves anyone who asks all the same.
    if (fullBitmap && size.width == image.GetWidth() && size.height == image.GetHeight())
        return fullBitmap;
    wxBitmap* bitmap = findScaledBitmap(size, frame);
    if (!bitmap) {
        const dimension2d<s32> made = cappedSize(size);
        if (image.IsOk() && made.width > 0 && made.height > 0)
            bitmap = new wxBitmap(image.Scale(made.width, made.height, wxIMAGE_QUALITY_BILINEAR));
        else
            bitmap = new wxBitmap();
        addScaledBitmap(size, bitmap, frame);
    }
    // A size of 0 is cached like any other but gives nothing to draw.
    return bitmap->IsOk() ? bitmap : nullptr;
}

void WebImageWxWidgets::setGraphicsBitmap(wxGraphicsBitmap* bitmap)
{
    if (bitmap == graphicsBitmap)
        return;
    delete graphicsBitmap;
    graphicsBitmap = bitmap;
}

void WebImageWxWidgets::clearScaledBitmaps()
{
    for (u32 i = 0; i < scaledBitmaps.size(); ++i)
        delete scaledBitmaps[i].bitmap;
    scaledBitmaps.clear();
}

void WebImageWxWidgets::replaceImage(const wxImage& newImage)
{
    clearScaledBitmaps();
    delete fullBitmap;
    fullBitmap = nullptr;
    delete graphicsBitmap;
    graphicsBitmap = nullptr;
    image = newImage;
    makeFullBitmap();
}

void WebImageWxWidgets::releaseStaleBitmaps(s32 frame, bool all)
{
    u32 i = 0;
    while (i < scaledBitmaps.size()) {
        // 64-bit so that frame numbers near the int limits cannot wrap.
        if (all || static_cast<kel::s64>(frame) > static_cast<kel::s64>(scaledBitmaps[i].lastUsedFrame) + kStaleFrames) {
            delete scaledBitmaps[i].bitmap;
            scaledBitmaps.erase(i);
        } else {
            ++i;
        }
    }
}

wxBitmap* WebImageWxWidgets::findScaledBitmap(const dimension2d<s32>& size, s32 frame)
{
    for (u32 i = 0; i < scaledBitmaps.size(); ++i) {
        SChangedBitmap& entry = scaledBitmaps[i];
        if (entry.requestedSize.width == size.width && entry.requestedSize.height == size.height) {
            entry.lastUsedFrame = frame;
            return entry.bitmap;
        }
    }
    return nullptr;
}

wxBitmap* WebImageWxWidgets::addScaledBitmap(const dimension2d<s32>& size, wxBitmap* bitmap, s32 frame)
{
    u64 bytes = bitmapBytes(cappedSize(size));
    for (u32 i = 0; i < scaledBitmaps.size(); ++i)
        bytes += bitmapBytes(cappedSize(scaledBitmaps[i].requestedSize));
    // Make room by dropping the least recently asked sizes, never one asked for in this
    // frame: its bitmap may still be on its way to the screen.
    while (scaledBitmaps.size() + 1 > kMaxScaledBitmaps || bytes > kMaxScaledBitmapBytes) {
        s32 oldest = -1;
        for (u32 i = 0; i < scaledBitmaps.size(); ++i) {
            if (scaledBitmaps[i].lastUsedFrame < frame
                && (oldest < 0 || scaledBitmaps[i].lastUsedFrame < scaledBitmaps[static_cast<u32>(oldest)].lastUsedFrame))
                oldest = static_cast<s32>(i);
        }
        if (oldest < 0)
            break;
        bytes -= bitmapBytes(cappedSize(scaledBitmaps[static_cast<u32>(oldest)].requestedSize));
        delete scaledBitmaps[static_cast<u32>(oldest)].bitmap;
        scaledBitmaps.erase(static_cast<u32>(oldest));
    }
    scaledBitmaps.pushBack(SChangedBitmap{size, bitmap, frame});
    return bitmap;
}

dimension2d<s32> WebImageWxWidgets::cappedSize(const dimension2d<s32>& size)
{
    if (size.width <= 0 || size.height <= 0)
        return size;
    const double width = size.width;
    const double height = size.height;
    // The largest factor that keeps both the pixel count and each side under the caps.
    double factor = std::sqrt(static_cast<double>(kMaxScaledBitmapPixels) / (width * height));
    factor = std::min(factor, static_cast<double>(kMaxScaledBitmapSide) / width);
    factor = std::min(factor, static_cast<double>(kMaxScaledBitmapSide) / height);
    if (factor >= 1.0)
        return size;
    const s32 cappedWidth = std::max(1, static_cast<s32>(width * factor));
    const s32 cappedHeight = std::max(1, static_cast<s32>(height * factor));
    return dimension2d<s32>(cappedWidth, cappedHeight);
}

void WebImageWxWidgets::makeFullBitmap()
{
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return;
    fullBitmap = new wxBitmap(image, wxBITMAP_SCREEN_DEPTH, 1.0);
    if (!fullBitmap->IsOk()) {
        delete fullBitmap;
        fullBitmap = nullptr;
    }
}

bool WebImageWxWidgets::probeImageFile(const char* utf8Path, int& width, int& height)
{
    width = height = -1;
    if (!utf8Path || !*utf8Path)
        return false;
    const int fd = ::open(utf8Path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info;
    const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && probeImageSize(fd, width, height);
    ::close(fd);
    return ok;
}

bool WebImageWxWidgets::readImageFile(const char* utf8Path, wxImage& out)
{
    out = wxImage();
    if (!utf8Path || !*utf8Path)
        return false;
    const int fd = ::open(utf8Path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    int width = 0, height = 0;
    const bool probed = probeImageSize(fd, width, height);
    if (probed ? !withinPixelCap(static_cast<u64>(width), static_cast<u64>(height)) : info.st_size > kUnprobedFileBytes) {
        ::close(fd);
        return false;
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return false;
    }

    wxLogNull quiet;
    wxFile file(fd); // owns fd from here on
    wxFileInputStream stream(file);
    wxImage decoded;
    if (!stream.IsOk() || !decoded.LoadFile(stream, wxBITMAP_TYPE_ANY, -1) || !decoded.IsOk())
        return false;
    if (!withinPixelCap(static_cast<u64>(decoded.GetWidth()), static_cast<u64>(decoded.GetHeight())))
        return false;
    out = decoded;
    return true;
}

bool WebImageWxWidgets::readImageFile(const kel::core::string<wchar_t>& path, wxImage& out)
{
    return readImageFile(kel::core::wideToUTF8(path).c_str(), out);
}
