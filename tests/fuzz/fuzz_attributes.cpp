// Attribute values given arbitrary text (what files and the property window
// hand them): no crash, no read past the text, and the invariants that
// callers rely on hold afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/CAttributes.h"
#include "core/CNumbersAttribute.h"

using namespace kel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    std::vector<wchar_t> wide(data, data + size);
    wide.push_back(L'\0');

    io::IAttributes* set = io::createAttributes();
    const wchar_t* literals[] = {L"left", L"center", L"right", nullptr};
    set->addInt("int", 1);
    set->addFloat("float", 1.0f);
    set->addString("string", "x");
    set->addStringW("stringw", L"x");
    set->addBool("bool", true);
    set->addEnum("enum", 1, literals);
    set->addColor("color", video::SColor(0xFF102030u));
    set->addColorf("colorf", video::SColorf());
    set->addVector3d("vector3d", core::vector3d<f32>());
    set->addPosition("position", core::position2d<s32>());
    set->addRect("rect", core::rect<s32>());
    set->addMatrix("matrix", core::matrix4());
    set->addQuaternion("quaternion", core::quaternion());
    set->addTriangle("triangle", core::triangle3d<f32>());
    set->addBinary("binary", data, static_cast<s32>(size > 64 ? 64 : size));

    const u32 count = set->getAttributeCount();
    for (u32 i = 0; i < count; ++i) {
        const s32 at = static_cast<s32>(i);
        const s32 type = set->getAttributeTypeAt(at);
        set->setStringAt(at, text.data());
        set->setStringWAt(at, wide.data());
        // Every representation reads without fault.
        set->getIntAt(at);
        set->getFloatAt(at);
        set->getStringAt(at);
        set->getStringWAt(at);
        set->getBoolAt(at);
        set->getColorAt(at);
        set->getPositionAt(at);
        set->getRectAt(at);
        set->getMatrixAt(at);
        set->getQuaternionAt(at);
        u8 bytes[16];
        set->getBinaryAt(at, bytes, sizeof(bytes));
        if (set->getAttributeTypeAt(at) != type)
            std::abort();
    }
    // Number lists keep their length whatever text they are given.
    if (set->getStringW("position").size() == 0 || set->getStringW("color").size() != 8)
        std::abort();
    // A name made of the input finds what was added under it.
    set->setInt(text.data(), 7);
    if (set->findAttribute(text.data()) < 0)
        std::abort();
    set->drop();
    return 0;
}
