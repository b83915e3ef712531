/*
 * Looks up recorded shapes by form and relative outline, and hands out entries to record new ones
 * in. Both find and store stamp the entry they return from the counter uses, so the smallest stamp
 * marks the entry to replace once kEntries are held. What they return holds only until the next
 * store, which may move the vector's entries or overwrite that one.
 */
#include "render/ShapeCoverageCache.h"

#include <cmath>

namespace kel::video {

bool ShapeCoverageCache::matches(const Entry& entry, const DevicePoint* points, u32 count, s32 originX, s32 originY)
{
    if (entry.outline.size() != count)
        return false;
    const f64 x0 = originX, y0 = originY;
    for (u32 i = 0; i < count; ++i) {
        // Written so that a point that is not a number never matches.
        if (!(std::fabs(points[i].x - x0 - entry.outline[i].x) <= kTolerance) ||
            !(std::fabs(points[i].y - y0 - entry.outline[i].y) <= kTolerance))
            return false;
    }
    return true;
}

const ShapeCoverageCache::Entry* ShapeCoverageCache::find(const Form& form, const DevicePoint* points, u32 count,
                                                          s32 originX, s32 originY)
{
    for (Entry& entry : entries)
        if (entry.form == form && matches(entry, points, count, originX, originY)) {
            entry.lastUse = ++uses;
            return &entry;
        }
    return nullptr;
}

ShapeCoverageCache::Entry& ShapeCoverageCache::store(const Form& form, const DevicePoint* points, u32 count,
                                                     s32 originX, s32 originY)
{
    Entry* entry = nullptr;
    if (entries.size() < kEntries) {
        entry = &entries.emplace_back();
    } else {
        entry = &entries[0];
        for (Entry& candidate : entries)
            if (candidate.lastUse < entry->lastUse)
                entry = &candidate;
    }
    entry->form = form;
    entry->outline.resize(count);
    // Must be relative as in matches: x 105.25 with origin 100 is kept as 5.25, and so fits 305.25
    // with origin 300.
    for (u32 i = 0; i < count; ++i)
        entry->outline[i] = DevicePoint{points[i].x - originX, points[i].y - originY};
    entry->steps.clear();
    entry->painted = false;
    entry->sweptTop = entry->sweptBottom = 0;
    entry->lastUse = ++uses;
    return *entry;
}

} // namespace kel::video
