/*
 * Carries an edit made in a plain text control over to a text node as one replaced stretch, so
 * untouched spans keep their formatting. Two index spaces are in play: plain indices count only
 * the characters of text spans, while node indices also count one for each inline node. apply
 * compares the texts in plain indices and converts to node indices before deleting and inserting.
 */
#include "editor/NativeTextSync.h"

#include "document/ElementTypeId.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"

using kel::s32;
using kel::core::stringw;

namespace {

bool isInlineNode(WebHierarchicalElement* child)
{
    return child->isType(ETI_NODE) && static_cast<WebDocumentNode*>(child)->isFlowPositioned();
}

} // namespace

stringw NativeTextSync::normalise(const stringw& controlText)
{
    stringw text = controlText;
    // One character replaces one character, so positions in the control's text stay valid.
    text.replace(L'\v', L'\n');
    return text;
}

SNativeTextChange NativeTextSync::diff(const stringw& oldText, const stringw& newText)
{
    SNativeTextChange change;
    const s32 oldLength = static_cast<s32>(oldText.size());
    const s32 newLength = static_cast<s32>(newText.size());
    s32 prefix = 0;
    while (prefix < oldLength && prefix < newLength && oldText[prefix] == newText[prefix])
        ++prefix;
    s32 suffix = 0;
    // The bounds stop the suffix from overlapping the prefix when characters repeat: "aa" to "aaa"
    // has a prefix of 2 and no suffix, giving an insertion of "a" at 2.
    while (suffix < oldLength - prefix && suffix < newLength - prefix &&
           oldText[oldLength - 1 - suffix] == newText[newLength - 1 - suffix])
        ++suffix;
    change.start = prefix;
    change.count = oldLength - prefix - suffix;
    change.inserted = newText.subString(prefix, newLength - prefix - suffix);
    change.changed = change.count > 0 || !change.inserted.empty();
    return change;
}

stringw NativeTextSync::plainText(WebDocumentTextNode* node)
{
    stringw text;
    if (!node)
        return text;
    for (WebHierarchicalElement* child : node->getChildren())
        if (child->isType(ETI_TEXT_SPAN))
            text += static_cast<WebTextSpan*>(child)->getText();
    return text;
}

// With the runs "ab" and "cd" around one inline node, plain index 1 gives 1 and plain index 2, the
// "c", gives 3. An index at or past the end gives the node's full length, here 5.
s32 NativeTextSync::nodeIndexOfPlainIndex(WebDocumentTextNode* node, s32 plainIndex)
{
    s32 plain = 0, index = 0;
    for (WebHierarchicalElement* child : node->getChildren()) {
        if (child->isType(ETI_TEXT_SPAN)) {
            const s32 length = static_cast<s32>(static_cast<WebTextSpan*>(child)->getText().size());
            if (plainIndex < plain + length)
                return index + (plainIndex - plain);
            plain += length;
            index += length;
        } else if (isInlineNode(child)) {
            ++index;
        }
    }
    return index;
}

// The reverse mapping loses the inline nodes: in "ab", inline node, "cd", node indices 2 and 3
// both give plain index 2. Indices past the end give the plain length.
s32 NativeTextSync::plainIndexOfNodeIndex(WebDocumentTextNode* node, s32 nodeIndex)
{
    s32 plain = 0, index = 0;
    for (WebHierarchicalElement* child : node->getChildren()) {
        if (index >= nodeIndex)
            break;
        if (child->isType(ETI_TEXT_SPAN)) {
            const s32 length = static_cast<s32>(static_cast<WebTextSpan*>(child)->getText().size());
            const s32 take = nodeIndex - index < length ? nodeIndex - index : length;
            plain += take;
            index += take;
        } else if (isInlineNode(child)) {
            ++index;
        }
    }
    return plain;
}

bool NativeTextSync::apply(WebDocumentTextNode* node, const stringw& controlText, UndoManager* undo)
{
    if (!node)
        return false;
    const SNativeTextChange change = diff(plainText(node), normalise(controlText));
    if (!change.changed)
        return false;
    bool changed = false;
    if (change.count > 0) {
        // The inline nodes before the first deleted character stay; those
        // between the deleted characters go with them.
        const s32 start = nodeIndexOfPlainIndex(node, change.start);
        // The end is one past the last deleted character, not the index of the next one. Deleting
        // "b" before an inline node must end at 2; the next character's index, 3, would take the
        // node too.
        const s32 end = nodeIndexOfPlainIndex(node, change.start + change.count - 1) + 1;
        node->deleteText(start, end - start, undo);
        changed = true;
    }
    if (!change.inserted.empty()) {
        // New text goes at the end of the run before it, in front of any
        // inline node there: the run carries on its formatting, and a run
        // always takes the text (after an inline node there may be none).
        const s32 at = change.start > 0 ? nodeIndexOfPlainIndex(node, change.start - 1) + 1 : 0;
        // insertText stands first so that it runs even when the deletion has already set the flag.
        changed = node->insertText(change.inserted, at, undo) || changed;
    }
    return changed;
}
