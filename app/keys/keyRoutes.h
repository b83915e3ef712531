#pragma once
// Where a key press goes, decided without the toolkit: the document's Undo
// and Redo, a text field's own undo, or on to the focused window.
//
// Ctrl+Z undoes and Ctrl+Y redoes the document's steps wherever the keyboard
// focus is in the main window or in a window it owns, docked or floating:
// the panes' own controls (the property grid, the trees) would otherwise
// take the key for themselves before the menu bar's shortcut sees it.
//
// A text field the user is typing into keeps both keys while its value is
// not committed yet: they are the field's own then, and never reach the
// document's history, whose newest step the typed value is not. Once the
// value is committed it is a step like any other, and Ctrl+Z undoes it. A
// text field (or a combo box's text) keeps its clipboard and select-all keys
// (Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+A) whenever it has the focus, docked or
// floating, as it sees them before the menu bar.
//
// The menu bar's other shortcuts serve the main window and its floating panes
// alike, and in one order whatever the keyboard layout: the focused control
// sees a key first, and the menu bar's item whose shortcut it is runs only
// when the control left the key unhandled (a tree deletes its row with
// Delete; where it has no Delete of its own, Edit > Delete runs). The toolkit
// matches them itself, after the control (the routing lends a floating
// pane's frame the menu bar's shortcuts, and matches them also to the
// symbols a layout that is not Latin puts on their letters' keys), so they
// pass on from here.
#include <vector>

#include "core/kelTypes.h"

namespace keyRoutes {

// A key press as the toolkit reports it before any window handles it.
struct SKeyPress {
    // The toolkit's key code: a letter key gives its upper-case letter;
    // GTK's control codes 1 to 26 (Ctrl with a letter) and lower-case
    // letters are read as that letter too.
    kel::s32 keyCode = 0;
    bool control = false;
    bool shift = false;
    bool alt = false;
    // The Super or Windows key.
    bool meta = false;
};

// Where the key was pressed.
struct SKeyPlace {
    // The focus is a text field (or a combo box's text) holding typed text
    // it has not committed yet.
    bool typingInField = false;
};

enum class KeyRoute {
    // The key goes on to the focused window, and to the menu bar's
    // shortcuts where the window leaves it.
    PASS_ON,
    // One step of the document's history back, or forth again.
    DOCUMENT_UNDO,
    DOCUMENT_REDO,
    // Undo or Redo pressed in a field being typed into: the field's own
    // undo, if it has one, and nothing of the document's.
    FIELD_UNDO,
    FIELD_REDO,
};

// What key means where it was pressed.
KeyRoute routeOf(const SKeyPress& key, const SKeyPlace& place);

// A menu item's command and the key of its shortcut.
struct SMenuShortcut {
    int command = 0;
    SKeyPress key;
};

// The command of the first shortcut that key is, however the toolkit spells
// a letter; 0 when it is none of them.
int commandOfShortcut(const SKeyPress& key, const std::vector<SMenuShortcut>& shortcuts);

} // namespace keyRoutes
