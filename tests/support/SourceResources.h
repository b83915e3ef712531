#pragma once
// Test programs read the source tree's resources (translations, icons, shape sets), whether
// ctest starts them or someone runs one by hand. SKEMIO_RESOURCES, when set, still names
// another folder.
#include <cstdlib>

inline void useSourceResourcesUnlessSet()
{
    const char* chosen = std::getenv("SKEMIO_RESOURCES");
    if (!chosen || !*chosen)
        setenv("SKEMIO_RESOURCES", SKEMIO_SOURCE_DIR "/resources", 1);
}
