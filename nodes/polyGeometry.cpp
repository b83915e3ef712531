/*
 * Converts box-relative polygon points to page coordinates and picks the outline for a drawing. A
 * single usable polygon goes through the same mapping as any point list; every other case yields a
 * closed rectangle of five points.
 */
#include "nodes/polyGeometry.h"
#include <cfloat>
#include <cmath>

using kel::f32;
using kel::s32;
using kel::u32;
using kel::core::dimension2d;
using kel::core::position2d;

namespace polyGeometry {

namespace {

// A relative value far outside the box would overflow the page coordinate.
f32 finite(f32 value)
{
    // NaN needs its own test because it fails both comparisons below; it can arise from an
    // infinite relative value times a zero width.
    if (std::isnan(value))
        return 0.f;
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return value;
}

} // namespace

void mapRelativePoints(const PointList& relative, const position2d<s32>& position, const dimension2d<s32>& size, PointList& out)
{
    // Sized in place: a layout that runs again reuses the storage of the last one.
    out.setUsed(relative.size());
    const f32 x = static_cast<f32>(position.x), y = static_cast<f32>(position.y);
    const f32 w = static_cast<f32>(size.width), h = static_cast<f32>(size.height);
    // With the box at (100, 50) and size 200 x 80, the point (0.5, 0.25) becomes (200, 70).
    for (u32 i = 0; i < relative.size(); ++i)
        out[i] = position2d<f32>(finite(x + relative[i].x * w), finite(y + relative[i].y * h));
}

void buildOutline(const kel::core::dynarray<SPolyData>& polygons, const position2d<s32>& position, const dimension2d<s32>& size,
                  PointList& out)
{
    if (polygons.size() == 1 && polygons[0].points.size() >= 2) {
        mapRelativePoints(polygons[0].points, position, size, out);
        return;
    }
    const f32 x = static_cast<f32>(position.x), y = static_cast<f32>(position.y);
    const f32 w = static_cast<f32>(size.width), h = static_cast<f32>(size.height);
    // A box at (10, 20) of size 30 x 40 gives (10, 20), (40, 20), (40, 60), (10, 60) and (10, 20)
    // again.
    out.setUsed(5);
    out[0] = position2d<f32>(x, y);
    out[1] = position2d<f32>(x + w, y);
    out[2] = position2d<f32>(x + w, y + h);
    out[3] = position2d<f32>(x, y + h);
    out[4] = out[0];
}

} // namespace polyGeometry
