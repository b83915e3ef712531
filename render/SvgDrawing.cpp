/*
 * Turns SVG bytes from memory or a file into a drawing object that can be rasterised repeatedly at
 * different scales. Both parse entries end in fromBytes, which has librsvg parse the bytes,
 * settles a natural size and keeps the bytes as the source; a failed step gives null, and the
 * caller owns a drawing that is returned. Rasterising lets librsvg paint through cairo into a
 * temporary premultiplied surface, then converts that row by row into tightly packed straight
 * RGBA. The natural size found at parse time is the viewport of every later render, so scale alone
 * decides how large the picture comes out.
 */
#include "render/SvgDrawing.h"

#include <cairo.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <limits>
#include <new>
#include "core/kelStringUtils.h"
#include "core/openRegularFile.h"

namespace kel {
namespace video {

namespace {

// Sizes past this are nonsense for a drawing and would not fit the int sizes images report.
constexpr f64 kMaxNaturalSize = 1.0e6;

// NaN fails every comparison here and infinity fails the upper bound, so both are refused along
// with zero and negative sizes.
bool usableSize(f64 w, f64 h)
{
    return w > 0.0 && h > 0.0 && w <= kMaxNaturalSize && h <= kMaxNaturalSize;
}

// Natural size in pixels: the width and height attributes, else the viewBox, else the
// extent of the ink (for a document that states neither).
bool naturalSize(RsvgHandle* handle, f64& w, f64& h)
{
    // This gives false when the size depends on a viewport, as with percentages, and the viewBox
    // is tried next.
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && usableSize(w, h))
        return true;

    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength lw, lh;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &lw, &hasHeight, &lh, &hasViewBox, &viewBox);
    if (hasViewBox && usableSize(viewBox.width, viewBox.height)) {
        w = viewBox.width;
        h = viewBox.height;
        return true;
    }

    // Measuring needs some viewport; this one only gives relative lengths something to resolve
    // against.
    RsvgRectangle viewport{0.0, 0.0, 100.0, 100.0};
    RsvgRectangle ink{}, logical{};
    GError* error = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &ink, &logical, &error)) {
        g_clear_error(&error);
        return false;
    }
    // The extent runs from the origin, not from the ink's left edge, because rendering is anchored
    // at (0, 0): ink at x = 10 and 30 wide needs a width of 40.
    w = ink.x + ink.width;
    h = ink.y + ink.height;
    return usableSize(w, h);
}

// Divides alpha back out, rounded to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 =
// 128. Alpha must not be 0. The clamp covers a channel larger than its alpha, which would not fit
// a byte.
inline u8 unpremultiply(u32 channel, u32 alpha)
{
    const u32 value = (channel * 255u + alpha / 2u) / alpha;
    return static_cast<u8>(value > 255u ? 255u : value);
}

} // namespace

bool readRegularFile(const char* utf8Path, std::size_t maxBytes, std::vector<u8>& out)
{
    out.clear();
    u64 size = 0;
    const int fd = os::openRegularFile(utf8Path, &size);
    if (fd < 0)
        return false;
    bool ok = size <= maxBytes;
    if (ok) {
        out.resize(static_cast<std::size_t>(size));
        std::size_t done = 0;
        // A read may deliver less than asked, so it repeats until the size found at opening is
        // reached. An interrupted read is retried; an error or an early end leaves done short, and
        // the whole read then counts as failed.
        while (done < out.size()) {
            const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        ok = done == out.size();
    }
    ::close(fd);
    if (!ok)
        out.clear();
    return ok;
}

SvgDrawing::~SvgDrawing()
{
    if (handle)
        g_object_unref(handle);
}

SvgDrawing* SvgDrawing::parseData(const void* data, std::size_t length)
{
    if (!data || length == 0 || length > kMaxSvgFileBytes)
        return nullptr;
    const u8* bytes = static_cast<const u8*>(data);
    return fromBytes(std::vector<u8>(bytes, bytes + length), nullptr);
}

SvgDrawing* SvgDrawing::parseFile(const char* utf8Path)
{
    // An empty file reads successfully, so emptiness has to be tested separately.
    std::vector<u8> bytes;
    if (!readRegularFile(utf8Path, kMaxSvgFileBytes, bytes) || bytes.empty())
        return nullptr;
    return fromBytes(std::move(bytes), utf8Path);
}

SvgDrawing* SvgDrawing::parseFile(const core::string<wchar_t>& path)
{
    return parseFile(core::wideToUTF8(path).c_str());
}

SvgDrawing* SvgDrawing::fromBytes(std::vector<u8>&& bytes, const char* basePath)
{
    // The stream borrows the buffer without copying or freeing it, so bytes must stay put until
    // parsing is over and the stream is released.
    GInputStream* stream = g_memory_input_stream_new_from_data(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
    // The base file lets the document reach images beside it; librsvg's default rules
    // still keep it from reading anything outside that folder.
    GFile* base = basePath ? g_file_new_for_path(basePath) : nullptr;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_clear_error(&error);
    if (base)
        g_object_unref(base);
    g_object_unref(stream);
    if (!handle)
        return nullptr;
    // Must come before naturalSize, since lengths in units such as mm or pt become pixels through
    // the dpi.
    rsvg_handle_set_dpi(handle, 96.0);

    f64 w = 0.0, h = 0.0;
    if (!naturalSize(handle, w, h)) {
        g_object_unref(handle);
        return nullptr;
    }
    SvgDrawing* drawing = new SvgDrawing;
    drawing->handle = handle;
    drawing->width = static_cast<f32>(w);
    drawing->height = static_cast<f32>(h);
    drawing->source = std::move(bytes);
    return drawing;
}

namespace {

// Room for the pixels, or false when the memory cannot be had: a picture that does not
// fit is not drawn, it does not end the program.
bool allocate(std::vector<u8>& out, std::size_t bytes)
{
    try {
        out.resize(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
}

} // namespace

bool SvgDrawing::rasterize(s32 rasterWidth, s32 rasterHeight, f32 scale, std::vector<u8>& out) const
{
    out.clear();
    // Widened to 64 bits before multiplying, as the product of two large s32 values would
    // overflow.
    if (rasterWidth <= 0 || rasterHeight <= 0
        || static_cast<u64>(rasterWidth) * static_cast<u64>(rasterHeight) > kMaxSvgRasterPixels)
        return false;
    // Written as a negated comparison so that NaN is refused too.
    if (!(scale > 0.f) || !std::isfinite(scale))
        return false;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rasterWidth, rasterHeight);
    // cairo reports failure through an error surface rather than null, and that one has to be
    // destroyed as well.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        // The viewport below stays in natural units and the scale maps it to pixels: a 100 x 50
        // drawing at scale 2 covers 200 x 100 pixels, and any raster beyond that stays
        // transparent.
        cairo_scale(cr, scale, scale);
        const RsvgRectangle viewport{0.0, 0.0, width, height};
        GError* error = nullptr;
        // A drawing that fails half way still shows what it drew, like a browser would.
        rsvg_handle_render_document(handle, cr, &viewport, &error);
        g_clear_error(&error);
        // A cairo context keeps its first error, so this one check covers all the drawing above.
        ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    if (ok) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        ok = data != nullptr && allocate(out, static_cast<std::size_t>(rasterWidth) * static_cast<std::size_t>(rasterHeight) * 4u);
        if (ok) {
            u8* dst = out.data();
            for (s32 y = 0; y < rasterHeight; ++y) {
                // Source rows are stride bytes apart, while dst runs on without gaps between rows.
                const u32* row = reinterpret_cast<const u32*>(data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride));
                for (s32 x = 0; x < rasterWidth; ++x, dst += 4) {
                    // cairo keeps premultiplied ARGB in native-endian words.
                    const u32 pixel = row[x];
                    const u32 a = pixel >> 24;
                    // Clear pixels must leave here, because unpremultiply divides by alpha.
                    if (a == 0) {
                        dst[0] = dst[1] = dst[2] = dst[3] = 0;
                        continue;
                    }
                    // At full alpha the premultiplied channels already equal the straight ones, so
                    // the divisions are skipped.
                    if (a == 255) {
                        dst[0] = static_cast<u8>(pixel >> 16);
                        dst[1] = static_cast<u8>(pixel >> 8);
                        dst[2] = static_cast<u8>(pixel);
                        dst[3] = 255;
                        continue;
                    }
                    dst[0] = unpremultiply((pixel >> 16) & 0xffu, a);
                    dst[1] = unpremultiply((pixel >> 8) & 0xffu, a);
                    dst[2] = unpremultiply(pixel & 0xffu, a);
                    dst[3] = static_cast<u8>(a);
                }
            }
        }
    }
    // The pixel data belongs to the surface, so it can go only after the copy.
    cairo_surface_destroy(surface);
    if (!ok)
        out.clear();
    return ok;
}

} // namespace video
} // namespace kel
