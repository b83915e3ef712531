#pragma once
// The resolution of image and PDF exports, chosen under File > "Export
// Resolution": 1 Normal, 2 Improved, 3 High, 4 Very High. One setting for the
// whole run, Normal at every start, never stored.
constexpr int kExportResolutionLowest = 1;
constexpr int kExportResolutionHighest = 4;

int getExportResolution();
// A value outside 1-4 is held to the nearer end.
void setExportResolution(int resolution);
