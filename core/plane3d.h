#pragma once
// Plane as a normal and a distance d, holding the points p with
// normal . p + d = 0; a value of attributes only.
#include "core/vector3d.h"

namespace kel {
namespace core {

template <class T>
class plane3d {
public:
    plane3d() : normal(0, 1, 0) { recalculateD(vector3d<T>(0, 0, 0)); }
    plane3d(const vector3d<T>& point, const vector3d<T>& nvector) : normal(nvector) { recalculateD(point); }
    // A point (first three) and a normal (last three), stored as given.
    plane3d(T px, T py, T pz, T nx, T ny, T nz) : normal(nx, ny, nz) { recalculateD(vector3d<T>(px, py, pz)); }
    plane3d(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c) { setPlane(a, b, c); }
    plane3d(const vector3d<T>& n, T distance) : normal(n), d(distance) {}

    // The normal is normalize((b - a) x (c - a)).
    void setPlane(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c)
    {
        normal = (b - a).crossProduct(c - a);
        normal.normalize();
        recalculateD(a);
    }

    void setPlane(const vector3d<T>& point, const vector3d<T>& nvector)
    {
        normal = nvector;
        recalculateD(point);
    }

    void recalculateD(const vector3d<T>& point) { d = -point.dotProduct(normal); }

    T getDistanceTo(const vector3d<T>& point) const { return point.dotProduct(normal) + d; }

    bool operator==(const plane3d& o) const { return core::equals(d, o.d) && normal == o.normal; }
    bool operator!=(const plane3d& o) const { return !(*this == o); }

    vector3d<T> normal;
    T d;
};

using plane3df = plane3d<f32>;

} // namespace core
} // namespace kel
