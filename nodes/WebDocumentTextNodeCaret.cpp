// The caret and the selection of a text node: mouse presses, drags and double
// clicks, typing and the caret keys.
#include "nodes/WebDocumentTextNode.h"

#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "nodes/NativeTextInput.h"
#include "nodes/WebTextSpan.h"

using kel::s32;
using kel::u32;
using kel::core::stringw;

namespace {

// Turns mouse points and key commands into a caret index and a selection range over the node's
// characters. A press sets the caret and arms mouseSelecting, drags then move selectionEnd while
// the button is down, and the release disarms it. Caret keys change the index first and then
// extend or clear the selection, before the caret's geometry and blinking are refreshed. Typed and
// deleted characters go through insertCharacter and deleteText inside an UndoScope, with any
// selected text removed first.
s32 clampTo(s32 v, s32 low, s32 high) { return v < low ? low : (v > high ? high : v); }

} // namespace

// ---- mouse ----

bool WebDocumentTextNode::beginTextEditing(s32 x, s32 y)
{
    if (useNativeTextInput)
        return false;
    mouseSelecting = true;
    return setCaretFromPoint(x, y);
}

// Collapses the selection onto the new caret, which gives a following drag its fixed end. A point
// that maps to no character index leaves caret and selection as they were.
bool WebDocumentTextNode::setCaretFromPoint(s32 x, s32 y)
{
    if (useNativeTextInput)
        return false;
    s32 index = 0;
    if (!charIndexFromPoint(x, y, index))
        return false;
    caret = index;
    setSelection(caret, caret);
    updateCaretGeometry();
    restartCaretBlink();
    return true;
}

bool WebDocumentTextNode::placeCaretAt(s32 x, s32 y)
{
    if (useNativeTextInput)
        return false;
    // A point on selected text keeps the selection and the caret, and still counts as handled.
    if (hasSelection() && isPointInSelection(x, y))
        return true;
    return setCaretFromPoint(x, y);
}

bool WebDocumentTextNode::selectWordAt(s32 x, s32 y)
{
    if (useNativeTextInput)
        return false;
    // Disarmed so that moving the mouse after the double click does not change the selected word.
    mouseSelecting = false;
    if (!setCaretFromPoint(x, y))
        return false;
    const stringw t = getText();
    const s32 length = static_cast<s32>(t.size());
    auto endsWord = [&](s32 i) { return t[static_cast<u32>(i)] == L' ' || t[static_cast<u32>(i)] == L'\n'; };
    // Walks back to the blank or line break before the word, or to -1. In "one two" with the caret
    // at 5, i stops at 3 and j at 7, so 4 to 7 is selected.
    s32 i = (caret < length ? caret : length) - 1;
    while (i >= 0 && !endsWord(i))
        --i;
    s32 j = caret + 1;
    while (j < length && !endsWord(j))
        ++j;
    // With the caret at the end of the text, j starts one past the length.
    if (j > length)
        j = length;
    setSelection(i + 1, j);
    caret = j;
    updateCaretGeometry();
    restartCaretBlink();
    return true;
}

bool WebDocumentTextNode::dragSelectionTo(s32 x, s32 y, bool buttonDown)
{
    if (useNativeTextInput || !mouseSelecting || !buttonDown)
        return false;
    s32 index = 0;
    // An unchanged end returns false, so a true result means that the selection changed.
    if (!charIndexFromPoint(x, y, index) || index == selectionEnd)
        return false;
    if (selectionStart < 0)
        selectionStart = caret;
    selectionEnd = index;
    return true;
}

void WebDocumentTextNode::endMouseSelection()
{
    mouseSelecting = false;
    restartCaretBlink();
}

bool WebDocumentTextNode::endTextEditing()
{
    if (!useNativeTextInput)
        mouseSelecting = false;
    return false;
}

// ---- keyboard ----

bool WebDocumentTextNode::handleCharacter(wchar_t ch, bool ctrl, bool)
{
    if (ctrl && ch == L'a') {
        selectAll();
        return true;
    }
    bool changed = false;
    {
        UndoScope scope;
        UndoManager* undo = scope.getUndoManager();
        // The caret may lie outside the present text, and both the deletion and the insertion
        // below take it as an index.
        caret = clampTo(caret, 0, textLength);
        if (hasSelection()) {
            s32 lo = 0, hi = 0;
            getClampedSelection(lo, hi);
            changed = hi > lo && deleteText(lo, hi - lo, undo);
            caret = lo;
        }
        // insertCharacter moves the caret past the new character itself, so it must not be
        // advanced here.
        if (insertCharacter(ch, caret, undo)) {
            updateCaretGeometry();
            changed = true;
        }
    }
    if (changed)
        restartCaretBlink();
    setSelection(0, 0);
    return changed;
}

// Returns true only when the single character at start was deleted. A deleted selection is
// reported through deleted alone, because the caret is then already at its start and the backspace
// caller must not step it back again.
bool WebDocumentTextNode::deleteSelectedOr(s32 start, bool& deleted)
{
    UndoScope scope;
    UndoManager* undo = scope.getUndoManager();
    if (hasSelection()) {
        s32 lo = 0, hi = 0;
        getClampedSelection(lo, hi);
        deleted = hi > lo && deleteText(lo, hi - lo, undo);
        caret = lo;
        return false;
    }
    deleted = deleteText(start, 1, undo);
    return deleted;
}

bool WebDocumentTextNode::handleKeyCommand(s32 command, bool ctrl, bool shift)
{
    const s32 old = caret;
    bool moved = true;
    switch (command) {
    case KEY_LEFT:
        caret = old - 1 < 0 ? 0 : old - 1;
        break;
    case KEY_RIGHT:
        caret = old + 1 > textLength ? textLength : old + 1;
        break;
    case KEY_UP:
        moveCaretByLines(-1);
        break;
    case KEY_DOWN:
        moveCaretByLines(1);
        break;
    case KEY_DELETE:
    case KEY_BACKSPACE: {
        moved = false;
        const bool forward = command == KEY_DELETE;
        // Delete needs a character after the caret and backspace one before it; a selection can be
        // deleted even where neither exists.
        const bool possible = forward ? old < textLength : (old > 0 && textLength > 0);
        if (!possible && !hasSelection())
            break;
        bool deleted = false;
        if (deleteSelectedOr(forward ? old : old - 1, deleted) && !forward)
            caret = old - 1;
        clearSelection();
        if (deleted)
            restartCaretBlink();
        break;
    }
    case KEY_RETURN:
        // handleCharacter handles the selection, geometry and blinking itself, so the shared steps
        // for a moved caret are skipped.
        moved = false;
        if (allowsLineBreaks())
            handleCharacter(L'\n', false, false);
        break;
    case KEY_HOME: {
        if (ctrl) {
            caret = 0;
        } else {
            s32 s = -1, e = 0;
            getLineCharRange(caretLine, s, e);
            if (s >= 0)
                caret = s;
        }
        break;
    }
    case KEY_END: {
        if (ctrl) {
            caret = textLength;
        } else {
            s32 s = -1, e = 0;
            getLineCharRange(caretLine, s, e);
            // Before the line's last character (its blank or line break); a line of
            // only an empty run keeps the caret at its start.
            if (e > 0)
                caret = e == textLength ? e : (e - 1 > s ? e - 1 : (s > 0 ? s : 0));
        }
        break;
    }
    default:
        moved = false;
        break;
    }
    if (moved) {
        if (shift)
            extendSelection(old, caret);
        else
            clearSelection();
        updateCaretGeometry();
        restartCaretBlink();
    }
    return true;
}

// Moves whichever end of the selection the caret was on and keeps the other. Shift and left from 5
// gives 5 to 4; the next press swaps this to 4 to 5, finds the anchor 4 at the start and makes it
// 3 to 5.
void WebDocumentTextNode::extendSelection(s32 anchor, s32 newCaret)
{
    if (!hasSelection())
        setSelection(anchor, anchor);
    if (selectionStart > selectionEnd)
        setSelection(selectionEnd, selectionStart);
    if (anchor == selectionEnd || (anchor != selectionStart && newCaret >= anchor))
        selectionEnd = newCaret;
    else
        selectionStart = newCaret;
}

void WebDocumentTextNode::moveCaretByLines(s32 delta)
{
    const s32 target = caretLine + delta;
    if (target < 0)
        return;
    s32 s0 = -1, e0 = 0;
    getLineCharRange(caretLine, s0, e0);
    // The column is taken afresh from the caret on each move, so passing through a short line
    // shortens it for the lines after.
    const s32 column = s0 >= 0 && caret > s0 ? caret - s0 : 0;
    s32 s = -1, e = 0;
    getLineCharRange(target, s, e);
    if (s < 0)
        return;
    caretLine = target;
    // A line of only an empty run has e == s: the caret stays at its start.
    const s32 high = e - 1 > s ? e - 1 : s;
    // With column 2 and a target line of 10 to 12, wanted is 12 and high is 11, so the caret lands
    // on 11.
    const s32 wanted = s + column;
    caret = wanted < s ? s : (wanted > high ? high : wanted);
    if (caret < 0)
        caret = 0;
}

// Gives the line's range with end exclusive, from its first and last block in list order. A line
// without blocks gives -1 and 0, which callers test before using the range.
void WebDocumentTextNode::getLineCharRange(s32 line, s32& start, s32& end) const
{
    start = -1;
    end = 0;
    for (u32 k = 0; k < blocks.size(); ++k) {
        if (blocks[k].line != line)
            continue;
        if (start < 0)
            start = blocks[k].firstChar;
        end = blocks[k].firstChar + blocks[k].getCharCount();
    }
}
