#pragma once
// The keys with Ctrl wherever the keyboard focus is in the main window or in
// a window it owns, docked or floating (keyRoutes says where each goes).
//
// The toolkit hands a key pressed in one of the program's windows, in this
// order, to: the char hook of the window's frame, and then of the main
// window when that frame is a floating pane's; the accelerator table of the
// frame; the focused control's key down and char; and, only when the control
// left the key, the menu bar's shortcuts, which GTK keeps for the window that
// holds the menu bar. Undo and Redo are caught as the char hook, ahead of the
// property grid and the trees, which would take Ctrl+Z and Ctrl+Y for
// themselves; they run as the menu's commands, on the main window, after the
// key's own event is over (they rebuild the panes, whose control may be the
// one the key came from). A field being typed into keeps both.
//
// A floating pane's frame is lent the menu bar's shortcuts as GTK keeps them,
// so that they come after its focused control as in the main window: a
// tree's own Delete first, Edit > Delete where the control lets the key go, a
// field's own clipboard keys, and nothing for a greyed item.
//
// Under a keyboard layout whose letters are not Latin, a key with Ctrl counts
// as the Latin letter it carries (shortcutLetters says which): Ctrl and the Z
// key undo under a Russian layout too, and the menu bar's other shortcuts
// (Cut, Copy, Paste, Save...) run their item, greyed ones excepted, as the
// toolkit runs them for a Latin key.
#include "core/kelTypes.h"

class wxWindow;

// Catches Undo and Redo and the menu bar's shortcuts typed under a layout
// that is not Latin, for frame and the windows it owns, and lends frame's
// menu bar's shortcuts to its floating panes.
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
