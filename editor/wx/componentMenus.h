#pragma once
// The menus the menu bar and the canvas's context menu share: Insert (the
// component catalogue, optionally with the page items and the text
// symbols), Align, Table and Insert Text Symbol. Each call builds a new, untitled
// menu and hands it to the caller, who owns it (appends it to a menu or pops
// it up). The commands, their handlers and their enabling belong to the main
// window and the canvas.
#include "core/kelString.h"

class wxMenu;

// Where an Insert menu is shown: the menu bar's also adds pages and text
// symbols, the canvas's context menu inserts components only.
enum class InsertMenuPlace { MenuBar, ContextMenu };

// The Insert menu: in the menu bar first "Add Diagram" and "Add Folder" and a
// separator; then the catalogue's 19 components (ids ID_TOOL_FIRST + 1 ...,
// never the Select tool) with 16-pixel icons; in the menu bar then a
// separator and the "Insert Text Symbol" submenu.
wxMenu* createInsertMenu(InsertMenuPlace place);

// Align top, bottom, left and right, a separator and Make Same Size.
wxMenu* createAlignMenu();

// The ten table commands in three groups: insert, delete, split and merge.
wxMenu* createTableEditMenu();

// The six text symbols, ids ID_INSERT_TEXT_SYMBOL_FIRST ... LAST.
wxMenu* createTextSymbolMenu();

// One text-symbol item without an icon, labelled with the symbol of the
// command id, two spaces and the name ("©  Copyright"). The label holds no
// TAB: the toolkit would read the name after one as a shortcut and drop it.
void appendTextSymbolMenuItem(wxMenu* menu, int commandId, const kel::core::stringw& name);
