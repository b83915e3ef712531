/*
 * Builds the icon vector from four fixed names and then the catalogue's icon names, through one
 * loader that substitutes a blank for a failed load.
 */
#include "app/panes/wx/explorerIcons.h"

#include <algorithm>

#include <wx/image.h>

#include "editor/ComponentCatalogue.h"
#include "render/resourceBitmaps.h"

namespace explorerIcons {

namespace {

wxBitmap icon(const char* name)
{
    wxBitmap bitmap = loadResourceBitmap(name, kIconSize);
    if (!bitmap.IsOk()) {
        wxImage blank(kIconSize, kIconSize);
        // A new wxImage is black, so alpha 0 on all 16 x 16 = 256 pixels makes it invisible.
        blank.InitAlpha();
        std::fill_n(blank.GetAlpha(), kIconSize * kIconSize, static_cast<unsigned char>(0));
        bitmap = wxBitmap(blank);
    }
    return scaleBitmapToSize(bitmap, kIconSize, false);
}

} // namespace

std::vector<wxBitmap> load()
{
    std::vector<wxBitmap> icons;
    for (const char* name : {"documentroot", "htmlpage", "folder", "htmlpagestyle"})
        icons.push_back(icon(name));
    const SToolbarPaletteEntry* rows = getComponentCatalogue();
    // The table carries no length: the first null label or zero typeTag ends it.
    for (int row = 0; rows[row].label && rows[row].typeTag != 0; ++row)
        icons.push_back(icon(rows[row].icon));
    return icons;
}

} // namespace explorerIcons
