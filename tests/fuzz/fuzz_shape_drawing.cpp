// Shapes drawn straight into a cairo image surface from arbitrary geometry (what a
// document's coordinates, a zoom and a clip can add up to): no crash, no write outside
// the surface, whatever the points, widths, clip and transform.
#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "render/CairoImageDrawing.h"

using namespace kel;
using namespace kel::video;

namespace {
// Sets up a 64 by 48 cairo surface with a clip, a transform and a pen width taken from the input,
// then hands one list of points to the polygon, polyline, curve and ellipse calls in turn. Once
// the input is used up byte() returns 0, so number() gives 0 too and every later choice is still
// defined. Drawing happens only if attach accepts the context and the pen width, while the context
// and surface are released either way.
struct Input {
    const uint8_t* data;
    size_t size;
    uint8_t byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    f64 number()
    {
        // Raw floats reach NaN, infinities and extremes; small integers reach the pixels.
        const uint8_t kind = byte();
        if (kind & 1) {
            float value = 0;
            // Elements of a braced list are evaluated from left to right, so the four bytes keep
            // their input order.
            uint8_t bytes[4] = {byte(), byte(), byte(), byte()};
            std::memcpy(&value, bytes, sizeof value);
            return value;
        }
        // kind is even here, so kind >> 1 adds a fraction from 0 to 127/128. A kind of 128
        // followed by the byte 5 gives 5 + 64/128 = 5.5.
        return static_cast<int8_t>(byte()) + (kind >> 1) / 128.0;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in{data, size};
    const uint8_t flags = in.byte();
    cairo_surface_t* surface =
        cairo_image_surface_create((flags & 1) ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, 64, 48);
    cairo_t* context = cairo_create(surface);

    const int clips = in.byte() % 4;
    for (int i = 0; i < clips; ++i)
        cairo_rectangle(context, static_cast<int8_t>(in.byte()), static_cast<int8_t>(in.byte()), in.byte() % 80,
                        in.byte() % 60);
    // All rectangles are in one path, so the clip is their union. Clipping to an empty path would
    // hide the whole surface, hence the test.
    if (clips > 0)
        cairo_clip(context);
    const double scales[] = {1, 2, 0.5, 3.25, 1e-3, 1e6};
    // The clip is already fixed in surface pixels and does not move with this. Translating before
    // scaling keeps the offset itself unscaled.
    cairo_translate(context, static_cast<int8_t>(in.byte()), static_cast<int8_t>(in.byte()) / 4.0);
    const uint8_t scaling = in.byte();
    // With scaling 131 the index is 131 % 6 = 5 and the top bit is set, so x is scaled by 1e6 and
    // y by 1.
    const double scale = scales[scaling % 6];
    cairo_scale(context, scale, (scaling & 0x80) ? 1 : scale); // stretched ones go to cairo
    // Removes the translation and the scale, but not the clip.
    if (flags & 2)
        cairo_identity_matrix(context);

    CairoImageDrawing drawing;
    const f64 penWidth = in.number();
    if (drawing.attach(context, penWidth)) {
        const bool halfPixel = flags & 4;
        const SColor colours[] = {SColor(255, 10, 20, 30), SColor(90, 200, 10, 10), SColor(0, 1, 2, 3)};
        const SColor gradientFrom = colours[(flags >> 3) % 3];
        ShapeFill fill{colours[(flags >> 5) % 3]};
        if (flags & 0x80) {
            // fill only points at gradientFrom, which therefore has to outlive the drawing calls.
            fill.gradientFrom = &gradientFrom;
            fill.x1 = in.number();
            fill.y1 = in.number();
            fill.x2 = in.number();
            fill.y2 = in.number();
        }
        const ShapePen pen{colours[1], penWidth};
        std::vector<DevicePoint> points;
        const size_t count = in.byte() % 40;
        for (size_t i = 0; i < count && in.size > 0; ++i)
            points.push_back(DevicePoint{in.number(), in.number()});
        // The list may be empty, in which case the pointer may be null and the count is 0.
        drawing.drawPolygon(points.data(), static_cast<u32>(points.size()), &fill, &pen, halfPixel);
        drawing.drawPolyline(points.data(), static_cast<u32>(points.size()), pen, halfPixel);
        if (points.size() >= 3)
            drawing.drawQuadratic(points[0], points[1], points[2], pen, halfPixel);
        if (points.size() >= 2)
            drawing.drawEllipse(points[0].x, points[0].y, points[1].x, points[1].y, &fill, &pen, halfPixel);
    }
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    return 0;
}
