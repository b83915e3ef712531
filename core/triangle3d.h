#pragma once
// Triangle of three points; a value of attributes only.
#include "core/plane3d.h"
#include "core/vector3d.h"

namespace kel {
namespace core {

template <class T>
class triangle3d {
public:
    triangle3d() = default;
    triangle3d(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c) : pointA(a), pointB(b), pointC(c) {}

    void set(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c)
    {
        pointA = a;
        pointB = b;
        pointC = c;
    }

    bool operator==(const triangle3d& o) const { return pointA == o.pointA && pointB == o.pointB && pointC == o.pointC; }
    bool operator!=(const triangle3d& o) const { return !(*this == o); }

    // Not normalised: (b - a) x (c - a).
    vector3d<T> getNormal() const { return (pointB - pointA).crossProduct(pointC - pointA); }

    plane3d<T> getPlane() const { return plane3d<T>(pointA, pointB, pointC); }

    vector3d<T> pointA;
    vector3d<T> pointB;
    vector3d<T> pointC;
};

using triangle3df = triangle3d<f32>;

} // namespace core
} // namespace kel
