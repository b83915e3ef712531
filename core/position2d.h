#pragma once
// 2D point: a vector2d under its own name, so points and vectors stay apart in
// overloads yet convert freely into each other.
#include "core/vector2d.h"

namespace kel {
namespace core {

template <class T>
class position2d : public vector2d<T> {
public:
    using vector2d<T>::vector2d;
    position2d() = default;
    position2d(const vector2d<T>& v) : vector2d<T>(v) {}
    template <class U, class = typename std::enable_if<!std::is_same<T, U>::value>::type>
    position2d(const position2d<U>& other) : vector2d<T>(static_cast<const vector2d<U>&>(other))
    {
    }
};

using position2di = position2d<s32>;
using position2df = position2d<f32>;

} // namespace core
} // namespace kel
