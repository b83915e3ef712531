#pragma once
// Rotation value held by quaternion and matrix attributes.
#include "core/kelTypes.h"

namespace kel {
namespace core {

class quaternion {
public:
    quaternion() : X(0.0f), Y(0.0f), Z(0.0f), W(1.0f) {}
    quaternion(f32 x, f32 y, f32 z, f32 w) : X(x), Y(y), Z(z), W(w) {}

    bool operator==(const quaternion& other) const
    {
        return X == other.X && Y == other.Y && Z == other.Z && W == other.W;
    }
    bool operator!=(const quaternion& other) const { return !(*this == other); }

    f32 X;
    f32 Y;
    f32 Z;
    f32 W;
};

} // namespace core
} // namespace kel
