/*
 * Grows a box around a set of points and tests points against it. Call reset with the first point,
 * then addInternalPoint for each of the others.
 */
#pragma once
// Axis-aligned box of a minimum and a maximum edge; a value of attributes only.
#include "core/kelMath.h"
#include "core/vector3d.h"

namespace kel {
namespace core {

template <class T>
class aabbox3d {
public:
    // Not an empty box: it spans -1 to 1 on each axis, and points added without a reset only
    // enlarge that cube.
    aabbox3d() : minEdge(-1, -1, -1), maxEdge(1, 1, 1) {}
    // The corners are stored unsorted; if minimum exceeds maximum on any axis, isPointInside is
    // false for every point.
    aabbox3d(const vector3d<T>& minimum, const vector3d<T>& maximum) : minEdge(minimum), maxEdge(maximum) {}
    aabbox3d(T minX, T minY, T minZ, T maxX, T maxY, T maxZ) : minEdge(minX, minY, minZ), maxEdge(maxX, maxY, maxZ)
    {
    }

    bool operator==(const aabbox3d& o) const { return minEdge == o.minEdge && maxEdge == o.maxEdge; }
    bool operator!=(const aabbox3d& o) const { return !(*this == o); }

    void reset(const vector3d<T>& point)
    {
        minEdge = point;
        maxEdge = point;
    }

    void addInternalPoint(const vector3d<T>& p)
    {
        maxEdge.set(maxOf(maxEdge.x, p.x), maxOf(maxEdge.y, p.y), maxOf(maxEdge.z, p.z));
        minEdge.set(minOf(minEdge.x, p.x), minOf(minEdge.y, p.y), minOf(minEdge.z, p.z));
    }

    bool isPointInside(const vector3d<T>& p) const
    {
        // Faces count as inside, so a box just reset to (2, 3, 4) contains that point.
        return p.x >= minEdge.x && p.x <= maxEdge.x && p.y >= minEdge.y && p.y <= maxEdge.y &&
               p.z >= minEdge.z && p.z <= maxEdge.z;
    }

    vector3d<T> getCenter() const { return (minEdge + maxEdge) / static_cast<T>(2); }
    // Full edge lengths, not half: -1 to 1 gives 2.
    vector3d<T> getExtent() const { return maxEdge - minEdge; }

    vector3d<T> minEdge;
    vector3d<T> maxEdge;
};

using aabbox3df = aabbox3d<f32>;

} // namespace core
} // namespace kel
