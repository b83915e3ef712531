#include "render/curveFlattening.h"

#include <algorithm>
#include <cmath>

namespace kel::video {

namespace {
constexpr f64 kPi = 3.14159265358979323846;
// A curve is never cut into more pieces than this, however large it is drawn.
constexpr f64 kMostSegments = 4096;
} // namespace

u32 arcSegments(f64 radius, f64 angle, f64 tolerance)
{
    angle = std::fabs(angle);
    if (!(angle > 0) || !std::isfinite(angle))
        return 1;
    // A chord of angle a strays radius * (1 - cos(a / 2)) from its arc.
    const f64 step = radius > tolerance ? 2 * std::acos(1 - tolerance / radius) : kPi / 2;
    return static_cast<u32>(std::clamp(std::ceil(angle / step), 1.0, kMostSegments));
}

void appendEllipse(std::vector<DevicePoint>& out, f64 cx, f64 cy, f64 rx, f64 ry, f64 tolerance)
{
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // A multiple of four keeps the outline symmetric about both axes.
    u32 count = arcSegments(std::max(rx, ry), 2 * kPi, tolerance);
    count = std::max<u32>(8, (count + 3) / 4 * 4);
    const f64 step = 2 * kPi / count;
    for (u32 i = 0; i < count; ++i) {
        const f64 angle = step * i;
        out.push_back(DevicePoint{cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
    }
}

void appendQuadratic(std::vector<DevicePoint>& out, DevicePoint from, DevicePoint control, DevicePoint to,
                     f64 tolerance)
{
    // The chord of a parameter interval h strays at most |from - 2 control + to| h² / 4.
    const f64 bendX = from.x - 2 * control.x + to.x;
    const f64 bendY = from.y - 2 * control.y + to.y;
    const f64 bend = std::sqrt(bendX * bendX + bendY * bendY);
    f64 pieces = std::ceil(std::sqrt(bend / (4 * tolerance)));
    if (!std::isfinite(pieces))
        pieces = kMostSegments;
    const u32 count = static_cast<u32>(std::clamp(pieces, 1.0, kMostSegments));
    for (u32 i = 1; i < count; ++i) {
        const f64 t = static_cast<f64>(i) / count, u = 1 - t;
        out.push_back(DevicePoint{u * u * from.x + 2 * u * t * control.x + t * t * to.x,
                                  u * u * from.y + 2 * u * t * control.y + t * t * to.y});
    }
    out.push_back(to);
}

} // namespace kel::video
