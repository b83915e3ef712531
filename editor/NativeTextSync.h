#pragma once
// Copies a change made in the native text control into the text node it lies
// over. The control shows the node's plain text (getText: inline nodes leave no
// character there); its new text is compared with the node's, and only the
// stretch between their common beginning and common end is deleted from the
// node and the new stretch inserted, so the runs' formatting and the inline
// nodes outside that stretch are kept. Control positions are turned into the
// node's character indices, where every inline node counts as one character.
//
// Typing at one place therefore touches one run, and the node's own typing
// merge (one undo step for typing within a second) applies as it does with
// the own caret. The cost is linear in the length of the two texts.
#include "core/kelString.h"
#include "core/kelTypes.h"

class UndoManager;
class WebDocumentTextNode;

// The changed stretch between two plain texts: in the old text, count
// characters from start are replaced by inserted.
struct SNativeTextChange {
    kel::s32 start = 0;
    kel::s32 count = 0;
    kel::core::stringw inserted;
    bool changed = false;
};

class NativeTextSync {
public:
    // The control's text as the node takes it: a vertical tab (which the
    // control may hand over for a line break) becomes a line feed.
    static kel::core::stringw normalise(const kel::core::stringw& controlText);
    // The common beginning and end of oldText and newText, and what lies
    // between them in newText.
    static SNativeTextChange diff(const kel::core::stringw& oldText, const kel::core::stringw& newText);
    // Makes the node's text equal to controlText (normalised first) by one
    // delete and one insert of the changed stretch, recorded with undo (the
    // caller's scope makes it one step). True when the node changed.
    static bool apply(WebDocumentTextNode* node, const kel::core::stringw& controlText, UndoManager* undo);
    // The node's plain text (its runs' text in order), read from the runs
    // themselves: the node's own getText stops at the length of its last
    // layout, which an undo may have outgrown.
    static kel::core::stringw plainText(WebDocumentTextNode* node);
    // The node's character index of a position in its plain text: the inline
    // nodes before that character are counted too. At the end of the plain
    // text, the end of the node's text.
    static kel::s32 nodeIndexOfPlainIndex(WebDocumentTextNode* node, kel::s32 plainIndex);
    // The reverse: the plain-text position of a node character index.
    static kel::s32 plainIndexOfNodeIndex(WebDocumentTextNode* node, kel::s32 nodeIndex);
};
