#pragma once
// The keys with Ctrl wherever the keyboard focus is in the main window or in
// a window it owns, docked or floating (historyKeys says where each goes).
// The keys are caught as the toolkit's char hook, which every key press of
// those windows reaches before the focused control handles it: the property
// grid and the trees would take Ctrl+Z and Ctrl+Y for themselves, and a
// floating pane's own frame has no menu bar whose shortcuts could catch the
// others. Undo, Redo and the menu items then run as the menus' commands, on
// the main window, after the key's own event is over (they rebuild the
// panes, whose control may be the one the key came from). A greyed item does
// nothing, and its key goes on to the focused window. A field keeps its own
// keys; every other key goes on to the focused window untouched. A menu
// shortcut without Ctrl or Alt (Delete) typed in a floating pane runs its
// item once the focused control has let the key go, as in the main window.
//
// Under a keyboard layout whose letters are not Latin, a key with Ctrl counts
// as the Latin letter it carries (shortcutLetters says which): Ctrl and the Z
// key undo under a Russian layout too, and the menu bar's other shortcuts
// (Cut, Copy, Paste, Save...) run their item, greyed ones excepted, as the
// toolkit runs them for a Latin key.
#include "core/kelTypes.h"

class wxWindow;

// Catches the history keys, the menu bar's shortcuts typed in a floating pane
// and those typed under a layout that is not Latin, for frame and the windows
// it owns.
void routeHistoryKeys(wxWindow& frame);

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
