#pragma once
// The recent-files list: paths newest first, without duplicates after any
// addition. It starts with what the settings hold (at most six entries);
// every addition moves the path to the front and trims the list to five. The
// main window shows it as the "Open Recent File" submenu and stores it when
// it closes, and only when it changed.
#include "core/dynarray.h"
#include "core/kelString.h"

class RecentFilesList {
public:
    // Entries kept after an addition.
    static constexpr kel::u32 kMaxAfterAddition = 5;

    // Replaces the entries by the stored list; the list counts as unchanged.
    void load();
    // Stores the entries.
    void save() const;

    // Removes every entry equal to path (exact, letter case counts), puts it
    // first, keeps the first five and marks the list changed.
    void add(const kel::core::stringw& path);

    kel::u32 size() const { return entries.size(); }
    const kel::core::stringw& get(kel::u32 index) const { return entries[index]; }
    const kel::core::dynarray<kel::core::stringw>& getEntries() const { return entries; }
    // Whether an addition happened since the list was loaded.
    bool isChanged() const { return changed; }

private:
    kel::core::dynarray<kel::core::stringw> entries;
    bool changed = false;
};
