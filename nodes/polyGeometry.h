#pragma once
// Where the polygons of a multi-polygon drawing land on the page, and the
// outline that connector lines attach to. Polygon points are relative to the
// node's box, (0, 0) its upper-left and (1, 1) its lower-right corner, and
// stretch with it. Results are always finite, so they convert safely.
#include "core/dimension2d.h"
#include "core/dynarray.h"
#include "core/kelTypes.h"
#include "core/position2d.h"
#include "nodes/SPolyData.h"

namespace polyGeometry {

using PointList = kel::core::dynarray<kel::core::position2d<kel::f32>>;

// Each relative point (x, y) becomes (X + x * W, Y + y * H) for the box at
// position (X, Y) with size W x H; out is replaced.
void mapRelativePoints(const PointList& relative, const kel::core::position2d<kel::s32>& position,
                       const kel::core::dimension2d<kel::s32>& size, PointList& out);

// The outline of a drawing in that box: its single polygon mapped, when it has
// exactly one polygon with at least two points; otherwise (no polygon, several,
// or one too small to attach to) the box's rectangle, closed, starting at the
// upper-left corner and running clockwise. out is replaced.
void buildOutline(const kel::core::dynarray<SPolyData>& polygons, const kel::core::position2d<kel::s32>& position,
                  const kel::core::dimension2d<kel::s32>& size, PointList& out);

} // namespace polyGeometry
