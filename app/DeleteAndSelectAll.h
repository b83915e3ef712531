#pragma once
// The document half of Delete and Select All, without a window: which
// selection Delete removes and how, and what Select All selects. The main
// window deals with a focused text field, combo box or text being edited
// first, then calls these with the focus it found.
//
// Delete removes the multi-selected nodes and the primary element in one undo
// step. It refuses the document itself, a table cell (a cell is removed with
// its row or column, never alone) and a page unless the explorer is active,
// so a page selected while working on the canvas is never deleted by a key
// meant for a node. With a text node in edit mode it removes nothing: the
// text deletes forward itself.
#include "app/paste/ClipboardTransfer.h"
#include "editor/EditOutcome.h"

class IEditorHost;

class DeleteAndSelectAll {
public:
    // Whether Delete would remove the selection.
    static bool canDelete(IEditorHost& host, const SEditFocus& focus);
    // Removes the selection as above and clears it; the outcome asks for
    // every view. Empty (nothing happens) when the rules refuse.
    static SEditOutcome deleteSelection(IEditorHost& host, const SEditFocus& focus);
    // With a text node in edit mode, all of its text; else every node of the
    // canvas's page, the first one primary, and every topic of each mind map
    // with them. Empty without a canvas.
    static SEditOutcome selectAll(IEditorHost& host, const SEditFocus& focus);
};
