/*
 * Keeps recent paths in memory between load and save, with add moving a path to the front.
 */
#include "app/RecentFilesList.h"

#include "texts/preferences.h"

void RecentFilesList::load()
{
    entries.clear();
    loadRecentFiles(entries);
    changed = false;
}

void RecentFilesList::save() const
{
    saveRecentFiles(entries);
}

void RecentFilesList::add(const kel::core::stringw& path)
{
    changed = true;
    // Runs backwards, so erasing an entry shifts only those already compared.
    for (kel::u32 i = entries.size(); i-- > 0;) {
        if (entries[i] == path)
            entries.erase(i);
    }
    entries.insert(path, 0);
    if (entries.size() > kMaxAfterAddition)
        entries.erase(kMaxAfterAddition, entries.size() - kMaxAfterAddition);
}
