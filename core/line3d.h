/*
 * Holds a 3D segment as two public end points and derives length and direction from them on each
 * call, so the ends can be reassigned at any time.
 */
#pragma once
// 3D segment from start to end; a value of attributes only.
#include "core/vector3d.h"

namespace kel {
namespace core {

template <class T>
class line3d {
public:
    line3d() : start(0, 0, 0), end(1, 1, 1) {}
    line3d(T xa, T ya, T za, T xb, T yb, T zb) : start(xa, ya, za), end(xb, yb, zb) {}
    line3d(const vector3d<T>& s, const vector3d<T>& e) : start(s), end(e) {}

    void setLine(const vector3d<T>& s, const vector3d<T>& e)
    {
        start = s;
        end = e;
    }

    // Swapped ends still compare equal, so two equal segments may return opposite vectors from
    // getVector().
    bool operator==(const line3d& o) const
    {
        return (start == o.start && end == o.end) || (end == o.start && start == o.end);
    }
    bool operator!=(const line3d& o) const { return !(*this == o); }

    T getLength() const { return start.getDistanceFrom(end); }
    vector3d<T> getMiddle() const { return (start + end) * static_cast<T>(0.5); }
    vector3d<T> getVector() const { return end - start; }

    vector3d<T> start;
    vector3d<T> end;
};

using line3df = line3d<f32>;
using line3di = line3d<s32>;

} // namespace core
} // namespace kel
