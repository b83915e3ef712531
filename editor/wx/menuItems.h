#pragma once
// The one way items with icons are put into the program's menus: the menu
// bar, the Insert and Table menus, and the context menus of the canvas and of
// the explorer. Icons are the resource folder's, shown at 16 pixels and read
// once per run (render/resourceIconCache.h), so a context menu built at every
// right-click reads no file. A command's item is made from its row of the
// command table (editor/CommandTable.h).
#include "core/kelString.h"
#include "core/kelTypes.h"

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

// Which of a command's ids its item carries: the menu bar's, or the canvas's
// own (the canvas's context menu, whose event table keeps that id).
enum class CommandItemId : kel::u8 { MenuBar, Canvas };
// Whether the item shows the shortcut that follows the TAB of its label.
enum class CommandShortcut : kel::u8 { Shown, Cut };

// The item of the command holding id in the command table: its label, its
// 16-pixel icon, a check item when its row is one. Null (and nothing
// appended) for an id without a row.
wxMenuItem* appendCommandItem(wxMenu* menu, int id, CommandItemId itemId = CommandItemId::MenuBar,
                              CommandShortcut shortcut = CommandShortcut::Shown);
