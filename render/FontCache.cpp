/*
 * Keeps toolkit fonts in a small flat list that find scans in full and insert fills, both stamping
 * entries from one rising use clock; a pointer or reference handed out holds only until the next
 * insert or clear.
 */
#include "render/FontCache.h"

#include "core/kelMath.h"

using kel::f32;

const wxFont* FontCache::find(const SFontStyle& style, f32 zoom, bool pdf)
{
    // The most recent entry first: consecutive requests mostly repeat the last style.
    Entry* best = nullptr;
    for (Entry& entry : entries)
        if (entry.style == style && kel::core::equals(entry.zoom, zoom) && entry.pdf == pdf && (!best || entry.lastUse > best->lastUse))
            best = &entry;
    if (!best)
        return nullptr;
    best->lastUse = ++useClock;
    return &best->font;
}

const wxFont& FontCache::insert(const SFontStyle& style, f32 zoom, const wxFont& font, bool pdf)
{
    ++creations;
    Entry* slot = nullptr;
    if (entries.size() < kCapacity) {
        entries.push_back(Entry{style, zoom, pdf, font, 0});
        slot = &entries.back();
    } else {
        // When full, the entry with the smallest stamp is overwritten in place, so the next font
        // replaces the one unused longest.
        slot = &entries[0];
        for (Entry& entry : entries)
            if (entry.lastUse < slot->lastUse)
                slot = &entry;
        slot->style = style;
        slot->zoom = zoom;
        slot->pdf = pdf;
        slot->font = font;
    }
    slot->lastUse = ++useClock;
    return slot->font;
}

void FontCache::clear()
{
    entries.clear();
}
