#pragma once
// The one way items with icons are put into the program's menus: the menu
// bar, the Insert and Table menus, and the context menus of the canvas and of
// the explorer. Icons are the resource folder's, shown at 16 pixels and read
// once per run (render/resourceIconCache.h), so a context menu built at every
// right-click reads no file.
#include "core/kelString.h"

class wxMenu;
class wxMenuItem;

// Appends an item with the label (shortcut after a TAB, see menuLabels.h) and
// an empty help text: a check item when check is set, a normal one otherwise.
// With an icon name, the icon brought to 16 x 16 becomes the item's bitmap; a
// null name, or an icon that cannot be read, gives an item without one.
// Returns the item, which the menu owns.
wxMenuItem* appendMenuItemWithIcon(wxMenu* menu, int id, const kel::core::stringw& label, const char* icon,
                                   bool check = false);
wxMenuItem* appendMenuItemWithIcon(wxMenu* menu, int id, const wchar_t* label, const char* icon,
                                   bool check = false);
