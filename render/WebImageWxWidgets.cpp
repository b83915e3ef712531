#include "render/WebImageWxWidgets.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <unistd.h>
#include <cerrno>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>
#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/log.h>
#include <webp/decode.h>
#include "core/kelStringUtils.h"
#include "core/openRegularFile.h"

using kel::s32;
using kel::u32;
using kel::u64;
using kel::core::dimension2d;

namespace {

// Sizes are asked of a stale entry after more than this many frames without a request.
constexpr s32 kStaleFrames = 10;
// How much of a file the header probe may read before it gives up on finding the size.
constexpr std::size_t kProbeBytes = 4u * 1024u * 1024u;
// A WebP file announces its size and kind in its first few dozen bytes.
constexpr std::size_t kWebPHeaderBytes = 4096;
// A WebP file holds its compressed pixels (never more than the raw ones) and metadata
// (colour profile, camera data, a thumbnail); a longer file is refused unread.
constexpr u64 kWebPMetadataBytes = 16u * 1024u * 1024u;

// Decoded pixels of every live image.
std::atomic<u64> heldPixels{0};

u64 pixelsOf(int width, int height)
{
    return width > 0 && height > 0 ? static_cast<u64>(width) * static_cast<u64>(height) : 0;
}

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

// Sequential reads from a file descriptor through a small buffer.
class FdReader {
public:
    explicit FdReader(int fd) : fd(fd) {}
    // The next byte, or -1 at the end or on an error.
    int next()
    {
        if (at == filled) {
            ssize_t got;
            do
                got = ::read(fd, buffer, sizeof buffer);
            while (got < 0 && errno == EINTR);
            if (got <= 0)
                return -1;
            filled = static_cast<std::size_t>(got);
            at = 0;
        }
        return buffer[at++];
    }
    bool skip(std::size_t count)
    {
        for (; count > 0; --count)
            if (next() < 0)
                return false;
        return true;
    }
    // A little-endian 16-bit value, or -1 at the end.
    long next16()
    {
        const int low = next();
        const int high = next();
        return low < 0 || high < 0 ? -1 : low | (high << 8);
    }

private:
    int fd;
    unsigned char buffer[64 * 1024];
    std::size_t filled = 0;
    std::size_t at = 0;
};


// The BMP loader sizes its first buffer from header fields before it announces the picture's
// size; a BMP whose header size is none of the known ones, whose pixels would start past
// the end of the file, or whose palette would be larger than the whole file (the loader
// multiplies that count in 32 bits and asks for gigabytes), is refused before the loader
// sees it.
bool bmpHeaderSane(int fd, off_t fileSize)
{
    unsigned char header[50];
    std::size_t got = 0;
    while (got < sizeof header) {
        const ssize_t n = ::read(fd, header + got, sizeof header - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got < 2 || header[0] != 'B' || header[1] != 'M')
        return true;
    if (got < 18)
        return false;
    auto le32 = [&header](int at) {
        return static_cast<u32>(header[at]) | static_cast<u32>(header[at + 1]) << 8 | static_cast<u32>(header[at + 2]) << 16
               | static_cast<u32>(header[at + 3]) << 24;
    };
    const u32 dataOffset = le32(10);
    const u32 headerSize = le32(14);
    const bool knownHeader = headerSize == 12 || headerSize == 16 || headerSize == 40 || headerSize == 52
                             || headerSize == 56 || headerSize == 64 || headerSize == 108 || headerSize == 124;
    if (!knownHeader || static_cast<u64>(dataOffset) > static_cast<u64>(fileSize))
        return false;
    // Headers of 40 bytes and more count the palette's colours; four bytes each.
    if (headerSize >= 40) {
        if (got < sizeof header)
            return false;
        return static_cast<u64>(le32(46)) * 4 <= static_cast<u64>(fileSize);
    }
    return true;
}

// The toolkit's GIF decoder makes every frame at the size its own descriptor states, which
// need not match the screen size the header announces; so the frames are checked too,
// together. False when they would pass the cap; a damaged file is left to the decoder.
bool gifFramesWithinCap(int fd, u64 maxPixels)
{
    FdReader in(fd);
    unsigned char signature[6];
    for (unsigned char& byte : signature) {
        const int value = in.next();
        if (value < 0)
            return true;
        byte = static_cast<unsigned char>(value);
    }
    if (std::memcmp(signature, "GIF8", 4) != 0)
        return true;
    const long screenWidth = in.next16();
    const long screenHeight = in.next16();
    const int packed = in.next();
    if (screenWidth < 0 || screenHeight < 0 || packed < 0 || !in.skip(2))
        return true;
    if (static_cast<u64>(screenWidth) * static_cast<u64>(screenHeight) > maxPixels)
        return false;
    if ((packed & 0x80) && !in.skip(3u << ((packed & 7) + 1)))
        return true;
    auto skipSubBlocks = [&in]() {
        for (;;) {
            const int size = in.next();
            if (size <= 0)
                return size == 0;
            if (!in.skip(static_cast<std::size_t>(size)))
                return false;
        }
    };
    u64 total = 0;
    for (;;) {
        const int block = in.next();
        if (block == 0x2c) {
            if (!in.skip(4))
                return true;
            const long width = in.next16();
            const long height = in.next16();
            const int framePacked = in.next();
            if (width < 0 || height < 0 || framePacked < 0)
                return true;
            total += static_cast<u64>(width) * static_cast<u64>(height);
            if (total > maxPixels)
                return false;
            if ((framePacked & 0x80) && !in.skip(3u << ((framePacked & 7) + 1)))
                return true;
            if (in.next() < 0 || !skipSubBlocks())
                return true;
        } else if (block == 0x21) {
            if (in.next() < 0 || !skipSubBlocks())
                return true;
        } else if (block == 0x3b || block < 0) {
            return true;
        }
        // Any other byte is passed over, as the decoder does.
    }
}

// Reads up to count bytes from fd into out; the number read, short only at the end or on
// an error.
std::size_t readUpTo(int fd, unsigned char* out, std::size_t count)
{
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, out + got, count - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// The desktop's image loaders know no WebP, so libwebp reads those files. A WebP file is a
// RIFF container whose form type is "WEBP".
bool isWebPFile(int fd)
{
    unsigned char header[12];
    const bool webp = readUpTo(fd, header, sizeof header) == sizeof header && std::memcmp(header, "RIFF", 4) == 0
                      && std::memcmp(header + 8, "WEBP", 4) == 0;
    return ::lseek(fd, 0, SEEK_SET) == 0 && webp;
}

// The size and kind a WebP file's headers announce, read from its first bytes only.
bool probeWebP(int fd, WebPBitstreamFeatures& features)
{
    std::vector<unsigned char> head(kWebPHeaderBytes);
    const std::size_t got = readUpTo(fd, head.data(), head.size());
    return ::lseek(fd, 0, SEEK_SET) == 0 && WebPGetFeatures(head.data(), got, &features) == VP8_STATUS_OK
           && features.width > 0 && features.height > 0;
}

// Decodes a still WebP picture into out. The headers are read first: a picture past the
// cap, an animation or a file longer than any picture within the cap needs is refused
// before the file is read whole or a pixel is allocated.
bool decodeWebP(int fd, u64 fileSize, u64 maxPixels, wxImage& out)
{
    WebPBitstreamFeatures features;
    if (!probeWebP(fd, features) || features.has_animation)
        return false;
    const u64 pixels = pixelsOf(features.width, features.height);
    if (pixels > maxPixels || fileSize > kWebPMetadataBytes + pixels * 4u || fileSize > SIZE_MAX)
        return false;
    std::vector<unsigned char> bytes;
    const bool alpha = features.has_alpha != 0;
    const u64 channels = alpha ? 4u : 3u;
    if (!WebImageWxWidgets::memoryAvailable(fileSize + pixels * channels))
        return false;
    bytes.resize(static_cast<std::size_t>(fileSize));
    if (readUpTo(fd, bytes.data(), bytes.size()) != bytes.size())
        return false;
    wxImage image;
    if (!WebImageWxWidgets::makeImage(features.width, features.height, alpha, false, image))
        return false;
    const int width = features.width;
    if (!alpha) {
        if (!WebPDecodeRGBInto(bytes.data(), bytes.size(), image.GetData(), static_cast<std::size_t>(pixels) * 3u,
                               width * 3))
            return false;
        out = image;
        return true;
    }
    std::unique_ptr<unsigned char[]> rgba(new (std::nothrow) unsigned char[static_cast<std::size_t>(pixels) * 4u]);
    if (!rgba || !WebPDecodeRGBAInto(bytes.data(), bytes.size(), rgba.get(), static_cast<std::size_t>(pixels) * 4u,
                                     width * 4))
        return false;
    unsigned char* rgb = image.GetData();
    unsigned char* alphaOut = image.GetAlpha();
    const unsigned char* src = rgba.get();
    for (u64 i = 0; i < pixels; ++i, src += 4) {
        *rgb++ = src[0];
        *rgb++ = src[1];
        *rgb++ = src[2];
        *alphaOut++ = src[3];
    }
    out = image;
    return true;
}

struct DecodeState {
    u64 maxPixels;
    bool refused = false;
};

// Refuses a picture over the cap as soon as its header is read, before anything is allocated.
void onDecodeSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data)
{
    DecodeState* state = static_cast<DecodeState*>(data);
    if (width <= 0 || height <= 0 || static_cast<u64>(width) * static_cast<u64>(height) > state->maxPixels) {
        state->refused = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

// Decodes the file with the desktop's image loaders, which recognise the format from the
// content, and copies the first picture into out (with its alpha channel when it has one).
bool decodeImage(int fd, u64 maxPixels, wxImage& out)
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    DecodeState state{maxPixels};
    g_signal_connect(loader, "size-prepared", G_CALLBACK(onDecodeSizePrepared), &state);
    std::vector<guchar> chunk(64 * 1024);
    GError* error = nullptr;
    bool ok = true;
    while (ok && !state.refused) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = gdk_pixbuf_loader_write(loader, chunk.data(), static_cast<gsize>(got), &error);
    }
    g_clear_error(&error);
    ok = gdk_pixbuf_loader_close(loader, &error) && ok && !state.refused;
    g_clear_error(&error);

    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    ok = pixbuf && gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB
         && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8;
    if (ok) {
        const int width = gdk_pixbuf_get_width(pixbuf);
        const int height = gdk_pixbuf_get_height(pixbuf);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf) && channels == 4;
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
        ok = width > 0 && height > 0 && channels >= 3 && pixels
             && static_cast<u64>(width) * static_cast<u64>(height) <= maxPixels;
        wxImage image;
        ok = ok && WebImageWxWidgets::makeImage(width, height, alpha, false, image);
        if (ok) {
            unsigned char* rgb = image.GetData();
            unsigned char* alphaOut = alpha ? image.GetAlpha() : nullptr;
            for (int y = 0; y < height; ++y) {
                const guchar* src = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
                for (int x = 0; x < width; ++x, src += channels) {
                    *rgb++ = src[0];
                    *rgb++ = src[1];
                    *rgb++ = src[2];
                    if (alpha)
                        *alphaOut++ = src[3];
                }
            }
            out = image;
        }
    }
    g_object_unref(loader);
    return ok;
}

} // namespace

WebImageWxWidgets::WebImageWxWidgets(const wxImage& sourceImage, const kel::core::string<wchar_t>& imageName,
                                     bool noBitmap, bool temporary)
    : WebImage(temporary), image(sourceImage)
{
    name = imageName;
    countPixels();
    if (!noBitmap)
        makeFullBitmap();
}

WebImageWxWidgets::~WebImageWxWidgets()
{
    heldPixels -= countedPixels;
    delete fullBitmap;
    delete graphicsBitmap;
    clearScaledBitmaps();
}

WebImageWxWidgets* WebImageWxWidgets::makePending(const kel::core::string<wchar_t>& imageName, s32 width, s32 height)
{
    WebImageWxWidgets* made = new WebImageWxWidgets(wxImage(), imageName, true, false);
    made->announcedSize = dimension2d<s32>(width, height);
    made->pending = true;
    return made;
}

void WebImageWxWidgets::markUnreadable()
{
    pending = false;
    unreadable = true;
}

s32 WebImageWxWidgets::getWidth() const
{
    if (pending || unreadable)
        return announcedSize.width;
    return image.IsOk() ? image.GetWidth() : 0;
}

s32 WebImageWxWidgets::getHeight() const
{
    if (pending || unreadable)
        return announcedSize.height;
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
        // The scaled pixels (with alpha) and the bitmap made from them are held together.
        const u64 need = pixelsOf(made.width, made.height) * (image.IsOk() && image.HasAlpha() ? 8u : 7u);
        wxImage scaled;
        if (image.IsOk() && made.width > 0 && made.height > 0 && memoryAvailable(need))
            scaled = image.Scale(made.width, made.height, wxIMAGE_QUALITY_BILINEAR);
        bitmap = scaled.IsOk() ? new wxBitmap(scaled) : new wxBitmap();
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
    pending = false;
    unreadable = false;
    countPixels();
    makeFullBitmap();
}

void WebImageWxWidgets::countPixels()
{
    heldPixels -= countedPixels;
    countedPixels = image.IsOk() ? pixelsOf(image.GetWidth(), image.GetHeight()) : 0;
    heldPixels += countedPixels;
}

bool WebImageWxWidgets::memoryAvailable(u64 bytes)
{
    if (bytes > static_cast<u64>(SIZE_MAX))
        return false;
    // Called through a volatile pointer so that the compiler cannot drop the trial.
    void* (*volatile allocateBlock)(std::size_t) = std::malloc;
    void* block = allocateBlock(static_cast<std::size_t>(bytes));
    std::free(block);
    return block != nullptr;
}

u64 WebImageWxWidgets::getHeldPixels()
{
    return heldPixels;
}

bool WebImageWxWidgets::makeImage(int width, int height, bool alpha, bool clear, wxImage& out)
{
    out = wxImage();
    if (width <= 0 || height <= 0)
        return false;
    wxImage made;
    // Create gives back false when the colour buffer cannot be allocated.
    if (!made.Create(width, height, clear) || !made.IsOk())
        return false;
    if (alpha) {
        // The toolkit would use a failed allocation unchecked; this one is checked, and
        // the image takes it over (and frees it).
        const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        unsigned char* channel = static_cast<unsigned char*>(std::malloc(bytes));
        if (!channel)
            return false;
        std::memset(channel, wxIMAGE_ALPHA_OPAQUE, bytes);
        made.SetAlpha(channel, false);
    }
    out = made;
    return true;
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

void WebImageWxWidgets::releaseBitmapsUsedBefore(s32 frame)
{
    u32 i = 0;
    while (i < scaledBitmaps.size()) {
        if (scaledBitmaps[i].lastUsedFrame < frame) {
            delete scaledBitmaps[i].bitmap;
            scaledBitmaps.erase(i);
        } else {
            ++i;
        }
    }
}

u64 WebImageWxWidgets::getScaledBitmapBytes() const
{
    u64 bytes = 0;
    for (u32 i = 0; i < scaledBitmaps.size(); ++i)
        bytes += bitmapBytes(cappedSize(scaledBitmaps[i].requestedSize));
    return bytes;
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
    // Without the memory for it the picture has no bitmap, which callers treat as missing.
    if (!memoryAvailable(pixelsOf(image.GetWidth(), image.GetHeight()) * 4u))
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
    u64 size = 0;
    const int fd = kel::os::openRegularFile(utf8Path, &size);
    if (fd < 0)
        return false;
    if (isWebPFile(fd)) {
        WebPBitstreamFeatures features;
        const bool found = probeWebP(fd, features);
        if (found) {
            width = features.width;
            height = features.height;
        }
        ::close(fd);
        return found;
    }
    const bool ok = bmpHeaderSane(fd, static_cast<off_t>(size)) && ::lseek(fd, 0, SEEK_SET) == 0
                    && probeImageSize(fd, width, height);
    ::close(fd);
    return ok;
}

bool WebImageWxWidgets::readImageFile(const char* utf8Path, wxImage& out, u64 maxPixels)
{
    out = wxImage();
    u64 size = 0;
    const int fd = kel::os::openRegularFile(utf8Path, &size);
    if (fd < 0)
        return false;
    if (isWebPFile(fd)) {
        const bool decoded = decodeWebP(fd, size, maxPixels, out);
        ::close(fd);
        return decoded;
    }
    const bool ok = bmpHeaderSane(fd, static_cast<off_t>(size)) && ::lseek(fd, 0, SEEK_SET) == 0
                    && gifFramesWithinCap(fd, maxPixels) && ::lseek(fd, 0, SEEK_SET) == 0
                    && decodeImage(fd, maxPixels, out);
    ::close(fd);
    return ok;
}

bool WebImageWxWidgets::readImageFile(const kel::core::string<wchar_t>& path, wxImage& out, u64 maxPixels)
{
    return readImageFile(kel::core::wideToUTF8(path).c_str(), out, maxPixels);
}
