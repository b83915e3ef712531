#pragma once
// Type numbers of attribute values. Document files store these numbers, so
// they never change; 9, 22 and 24 are unused on purpose.
#include "core/kelTypes.h"

namespace kel {
namespace io {

enum E_ATTRIBUTE_TYPE : s32 {
    EAT_INT = 0,
    EAT_FLOAT = 1,
    EAT_STRING = 2,
    EAT_BOOL = 3,
    EAT_ENUM = 4,
    EAT_COLOR = 5,
    EAT_COLORF = 6,
    EAT_VECTOR3D = 7,
    EAT_POSITION2D = 8,
    EAT_RECT = 10,
    EAT_MATRIX = 11,
    EAT_QUATERNION = 12,
    EAT_BBOX = 13,
    EAT_PLANE = 14,
    EAT_TRIANGLE3D = 15,
    EAT_LINE2D = 16,
    EAT_LINE3D = 17,
    EAT_STRINGWARRAY = 18,
    EAT_FLOATARRAY = 19,
    EAT_INTARRAY = 20,
    EAT_BINARY = 21,
    EAT_USER_POINTER = 23,
    // What an attribute set reports for a name or position it does not hold.
    EAT_UNKNOWN = 25
};

// Type name shown for a type number; "unknown" for numbers no value reports.
const wchar_t* getAttributeTypeName(s32 type);

} // namespace io
} // namespace kel
