/*
 * Keeps the resolution in one file-local variable that only the setter writes, already clamped, so
 * callers of the getter need no range check.
 */
#include "app/export/exportResolution.h"

namespace {
int resolutionSetting = kExportResolutionLowest;
} // namespace

int getExportResolution()
{
    return resolutionSetting;
}

void setExportResolution(int resolution)
{
    if (resolution < kExportResolutionLowest)
        resolution = kExportResolutionLowest;
    if (resolution > kExportResolutionHighest)
        resolution = kExportResolutionHighest;
    resolutionSetting = resolution;
}
