#pragma once
// The coverage of shapes drawn again elsewhere on the page. Pages repeat their shapes:
// the same box with the same shadow, border and arrow head hundreds of times, at places
// a whole number of pixels apart (at zoom 1, and wherever a zoom puts them on the same
// fraction of a pixel). Their coverage is then the same, only moved, so the cache keeps
// what the sweep handed the painter for the last few shapes, keyed by the outline
// relative to the top left pixel of the rasterizer's limits, and a repeat is painted
// from that without outlining, scan conversion or sweep.
//
// Page coordinates are floats, so the same shape placed elsewhere differs in the last
// bits of its points: outlines match within kTolerance of a pixel. An edge moved by that
// changes the share of any pixel it covers by less than a thousandth, so a pixel painted
// from the cache is within one level of its own scan conversion.
#include <vector>
#include "core/kelTypes.h"
#include "render/curveFlattening.h"

namespace kel::video {

// One thing the sweep handed a writer: a pixel, a run, or the end of a row; or, in
// kept steps only, Pixels: pixels side by side of one coverage, each blended as a Pixel.
struct CoverageStep {
    enum Kind : u8 { Pixel, Run, EndRow, Pixels };
    s32 x, y, length;
    u8 coverage;
    Kind kind;
};

class ShapeCoverageCache {
public:
    static constexpr f64 kTolerance = 1.0 / 1024;
    static constexpr u32 kEntries = 16;

    // What a shape's coverage depends on besides its outline: the fill rule, the pen
    // (width 0 for a fill) and the size of the limits it was swept in.
    struct Form {
        s32 rule = 0;
        f64 penWidth = 0;
        bool closed = true;
        s32 width = 0, height = 0;
        bool operator==(const Form& o) const
        {
            return rule == o.rule && penWidth == o.penWidth && closed == o.closed && width == o.width &&
                   height == o.height;
        }
    };

    // A shape's steps, in pixels relative to the top left of its limits.
    struct Entry {
        Form form;
        std::vector<DevicePoint> outline; // relative, as the key
        std::vector<CoverageStep> steps;
        bool painted = false;
        s32 sweptTop = 0, sweptBottom = 0; // rows, relative, bottom exclusive
        u64 lastUse = 0;
    };

    // The entry of a shape of this form whose outline (points in pixels, the limits'
    // top left at originX, originY) matches, or null.
    const Entry* find(const Form& form, const DevicePoint* points, u32 count, s32 originX, s32 originY);
    // The entry to record a new shape in: the one used longest ago, emptied and keyed.
    Entry& store(const Form& form, const DevicePoint* points, u32 count, s32 originX, s32 originY);

private:
    static bool matches(const Entry& entry, const DevicePoint* points, u32 count, s32 originX, s32 originY);

    std::vector<Entry> entries;
    u64 uses = 0;
};

} // namespace kel::video
