#pragma once
// Curves as chains of straight segments, no farther from the true curve than a
// tolerance in pixels.
#include <vector>
#include "core/kelTypes.h"

namespace kel::video {

// How far flattened curves and round pen ends may stray from the true ones, in pixels:
// cairo's own default, so that both draw the same outlines.
constexpr f64 kFlatteningTolerance = 0.1;

struct DevicePoint {
    f64 x, y;
};

// The segments an arc of that radius needs to sweep angle (radians) within tolerance.
u32 arcSegments(f64 radius, f64 angle, f64 tolerance);

// The closed ellipse inside the box (cx - rx, cy - ry)-(cx + rx, cy + ry), starting at
// its rightmost point; points are appended, the start is not repeated at the end.
void appendEllipse(std::vector<DevicePoint>& out, f64 cx, f64 cy, f64 rx, f64 ry, f64 tolerance);

// The quadratic Bézier curve from from to to bent towards control; appends the points
// after from, the last one being to.
void appendQuadratic(std::vector<DevicePoint>& out, DevicePoint from, DevicePoint control, DevicePoint to,
                     f64 tolerance);

} // namespace kel::video
