#pragma once
// Which key presses are the document's Undo and Redo, decided without the
// toolkit. Ctrl+Z undoes and Ctrl+Y redoes the document's steps wherever the
// keyboard focus is in the main window or in a window it owns, docked or
// floating: the panes' own controls (the property grid, the trees) would
// otherwise take the key for themselves, and a floating pane has no menu
// whose shortcut could catch it.
//
// A text field the user is typing into keeps both keys while its value is
// not committed yet: they are the field's own then, and never reach the
// document's history, whose newest step the typed value is not. Once the
// value is committed it is a step like any other, and Ctrl+Z undoes it.
// Every other key keeps its meaning where the focus is (Delete in a field
// deletes characters, not nodes).
#include "core/kelTypes.h"

namespace historyKeys {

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

enum class KeyRoute {
    // Not Undo or Redo: the key goes on to the focused window.
    PASS_ON,
    // One step of the document's history back, or forth again.
    DOCUMENT_UNDO,
    DOCUMENT_REDO,
    // Undo or Redo pressed in a field being typed into: the field's own
    // undo, if it has one, and nothing of the document's.
    FIELD_UNDO,
    FIELD_REDO,
};

// What key means. typingInField: the focus is a text field holding typed
// text it has not committed yet.
KeyRoute routeOf(const SKeyPress& key, bool typingInField);

} // namespace historyKeys
