// Shape-set files on arbitrary bytes: reading one never crashes, groups are
// numbered upward from 4 in the order read, every shape belongs to group 3 or
// to a group read before it, and its drawing's path starts with the folder.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "editor/ShapeSetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    ShapeSetReader reader;
    const kel::core::stringc folder("/no/such/folder/");
    reader.readText(reinterpret_cast<const char*>(data), static_cast<kel::u32>(size), folder);
    // A second file continues the numbering.
    reader.readText(reinterpret_cast<const char*>(data), static_cast<kel::u32>(size), folder);

    kel::s32 expected = ShapeSetReader::kFirstGroupNumber;
    for (const SShapeSetGroup& group : reader.getGroups())
        if (group.number != expected++)
            __builtin_trap();
    for (const SShapeSetShape& shape : reader.getShapes()) {
        if (shape.group != ShapeSetReader::kGroupBeforeAnyGroup &&
            (shape.group < ShapeSetReader::kFirstGroupNumber || shape.group >= expected))
            __builtin_trap();
        if (std::strncmp(shape.shapeFile.c_str(), folder.c_str(), folder.size()) != 0)
            __builtin_trap();
        // Nothing exists under that folder: no shape has an icon.
        if (!shape.iconFile.empty())
            __builtin_trap();
    }
    return 0;
}
