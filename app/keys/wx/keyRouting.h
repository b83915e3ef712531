#pragma once
// The keys with Ctrl wherever the keyboard focus is in the main window or in
// a window it owns, docked or floating (keyRoutes says where each goes).
//
// The toolkit hands a key pressed in one of the program's windows, in this
// order, to: the char hook of the window's frame, and then of the main
// window when that frame is a floating pane's; the focused control's key
// down and char, and its own key bindings (a GTK tree's, a field's); and,
// only when the control left the key, the GTK accelerator groups attached to
// the window, which hold the menu bar's shortcuts. Undo and Redo are caught
// as the char hook, ahead of the property grid and the trees, which would
// take Ctrl+Z and Ctrl+Y for themselves; they run as the menu's commands, on
// the main window, after the key's own event is over (they rebuild the
// panes, whose control may be the one the key came from). A field being
// typed into keeps both.
//
// A floating pane's frame is lent the menu bar's accelerator groups, so that
// the shortcuts come after its focused control as in the main window: a
// tree's own Delete first, Edit > Delete where the control lets the key go, a
// field's own clipboard keys, and nothing for a greyed item.
//
// Under a keyboard layout whose letters are not Latin, a key with Ctrl counts
// as the Latin letter it carries (shortcutLetters says which), in one order
// with every layout. Ctrl and the Z or Y key undo and redo as above. The menu
// bar's other shortcuts are GTK accelerators for the layout's own symbols as
// well (Ctrl+т for Ctrl+N), in a group of their own attached with the menu
// bar's, rebuilt when the layout changes: they too run their item only where
// the focused control left the key. GTK's own bindings match a key by the
// letter it gives in any group of the layout, so under us,ru switched to
// Russian the Element Browser's tree keeps Ctrl+N and a field Ctrl+C; under
// Russian alone they know no such key and leave it to the menus (File > New,
// Edit > Copy, which serves the field).
#include "core/kelTypes.h"

class wxWindow;

// Catches Undo and Redo for frame and the windows it owns, serves frame's
// menu bar's shortcuts under the layout's own symbols too, and lends them all
// to its floating panes.
void routeKeys(wxWindow& frame);

// True while focus is a text field holding typed text it has not committed:
// a property grid's editor with a typed value, a tree label or a toolbar
// field being edited (a text field or a combo box such as the tab's zoom
// box). The canvas's own text control commits as it is typed.
bool isTypingInField(const wxWindow* focus);

// The command of frame's menu bar whose shortcut a key press is, read as the
// routing reads it (a letter from a layout that is not Latin counts as the
// Latin letter the key carries); 0 when it is no letter shortcut of the
// menus. keysym and keycode: the key's symbol and hardware code (on GTK a key
// event's raw key code and raw flags); modifiers: wxMOD_CONTROL, wxMOD_SHIFT,
// wxMOD_ALT.
int menuCommandOfKey(wxWindow& frame, kel::u32 keysym, kel::u32 keycode, int modifiers);
