/*
 * Looks an icon up by name and size in one map and loads and scales it on the first request. A
 * toolkit module empties the map at shutdown.
 */
#include "render/resourceIconCache.h"

#include <map>
#include <string>
#include <utility>
#include <wx/module.h>

#include "render/resourceBitmaps.h"

namespace {

using IconKey = std::pair<std::string, int>;
using IconMap = std::map<IconKey, wxBitmap>;

IconMap& icons()
{
    static IconMap map;
    return map;
}

// Empties the cache while the toolkit still runs: its bitmaps must not outlive
// the display they were made for.
class ResourceIconCacheModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override { icons().clear(); }

private:
    wxDECLARE_DYNAMIC_CLASS(ResourceIconCacheModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(ResourceIconCacheModule, wxModule);

} // namespace

wxBitmap getResourceIcon(const char* name, int size)
{
    if (!name || !*name)
        return wxBitmap();
    // Negative sizes share the key of size 0, as both mean the stored size.
    if (size < 0)
        size = 0;
    IconKey key(name, size);
    IconMap& map = icons();
    const auto found = map.find(key);
    if (found != map.end())
        return found->second;
    wxBitmap bitmap = loadResourceBitmap(name, 0);
    // This overload writes the scaled bitmap back into its argument, so its return value is not
    // needed.
    if (size > 0)
        scaleBitmapToSize(bitmap, size, false);
    // An invalid bitmap is stored as well, which is how a missing file is remembered.
    map.emplace(std::move(key), bitmap);
    return bitmap;
}

void clearResourceIconCache()
{
    icons().clear();
}

std::size_t getResourceIconCacheSize()
{
    return icons().size();
}
