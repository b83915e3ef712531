// Editing the text of a text node: inserting and deleting characters in the
// runs, with undo records, and merging quick typing into one undo step.
#include "nodes/WebDocumentTextNode.h"

#include <algorithm>
#include <string>
#include <vector>
#include "core/kelTimer.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebHyperlinkData.h"
#include "nodes/WebTextSpan.h"

using kel::s32;
using kel::u32;
using kel::core::stringw;

namespace {

// Typing into the same run within this time joins the last undo step.
constexpr u32 kTypingMergeMilliseconds = 1000;

// Whether the last closed step is a lone change of this run's text that is recent
// enough to take the next keystroke as well.
UndoManager::SUndoPartData* mergeableTyping(UndoManager* undo, WebTextSpan* span, u32 now)
{
    // A step of several parts, such as one that also changed another run, is not extended, since
    // the new keystroke belongs to one part.
    UndoManager::SUndoStep* last = undo->getLastClosedStep();
    if (!last || last->isSealed() || last->getPartCount() != 1)
        return nullptr;
    UndoManager::SUndoPartData& part = last->getPart(0);
    if (part.getKind() != UndoManager::PART_STRING || part.getElement() != span)
        return nullptr;
    if (!part.getOldString() || !part.getNewString())
        return nullptr;
    const kel::core::stringw& recorded = *part.getNewString();
    const kel::core::stringw& current = span->getText();
    // If the run was changed since the step was recorded, extending the step would mix that change
    // into the typing. The sizes are compared first so that std::equal stays within both texts.
    if (recorded.size() != current.size() ||
        !std::equal(recorded.c_str(), recorded.c_str() + recorded.size(), current.c_str()))
        return nullptr;
    // The unsigned difference stays right when the timer wraps: from 4294967290 to 5 is 11
    // milliseconds.
    if (now - last->getCreationTime() >= kTypingMergeMilliseconds)
        return nullptr;
    return &part;
}

// The text with insert placed at offset, built with one copy of each part: runs
// may be long, and this runs per keystroke.
stringw spliced(const stringw& text, s32 offset, const stringw& insert)
{
    std::vector<wchar_t> units;
    // An offset outside the text is moved to its nearest end, which keeps the copies below in
    // bounds. "abcd" with "XY" at 2 becomes "abXYcd".
    const u32 at = offset < 0 ? 0 : (static_cast<u32>(offset) > text.size() ? text.size() : static_cast<u32>(offset));
    units.resize(static_cast<size_t>(text.size()) + insert.size());
    std::copy(text.c_str(), text.c_str() + at, units.data());
    std::copy(insert.c_str(), insert.c_str() + insert.size(), units.data() + at);
    std::copy(text.c_str() + at, text.c_str() + text.size(), units.data() + at + insert.size());
    return stringw(units.data(), static_cast<u32>(units.size()));
}

// Works by the stored size and not by a terminator, so characters after a NUL are kept: "a", NUL,
// "b" becomes "ab".
stringw withoutNul(const stringw& text)
{
    if (std::find(text.c_str(), text.c_str() + text.size(), L'\0') == text.c_str() + text.size())
        return text;
    std::wstring kept;
    for (u32 i = 0; i < text.size(); ++i)
        if (text[i] != L'\0')
            kept += text[i];
    return stringw(kept.c_str(), static_cast<u32>(kept.size()));
}

// Characters as the runs and inline nodes hold them now: the counted length
// waits for the next layout after some changes.
s32 storedLength(WebDocumentTextNode& node)
{
    // Each run adds its size and each flow node one, so a run of 5 and a flow node make 6. Other
    // children add nothing.
    s32 length = 0;
    for (WebHierarchicalElement* child : node.getChildren())
        if (child->isType(ETI_TEXT_SPAN))
            length += static_cast<s32>(static_cast<WebTextSpan*>(child)->getText().size());
        else if (WebDocumentTextNode::isFlowNode(child))
            ++length;
    return length;
}

} // namespace

// Puts the text into the run found at index, creating a run if there is none to take it. The caret
// is left alone; callers advance it after a true result.
bool WebDocumentTextNode::insertText(const stringw& typed, s32 index, UndoManager* undo)
{
    // A NUL unit cannot be kept: attribute sets (undo snapshots, files, the clipboard)
    // end text there. It is left out; text made only of it inserts nothing.
    const stringw text = withoutNul(typed);
    if (text.empty() && !typed.empty())
        return false;
    WebTextSpan* span = nullptr;
    WebDocumentNode* flowNode = nullptr;
    s32 offset = 0;
    findChildAtCharIndex(index, &span, &flowNode, &offset, true);
    if (!span) {
        if (flowNode) {
            WebTextSpan* run = new WebTextSpan(nullptr, nullptr);
            run->setFont(defaultFont, nullptr);
            // The new run goes before the flow node, or after it when index is the end of the
            // text. For a lone flow node, index 0 puts the run in front and index 1 behind.
            const s32 at = getChildIndex(flowNode) + (index == textLength ? 1 : 0);
            insertChild(run, at, undo);
            run->assignUniqueId();
            run->drop();
            runCreated = true;
        } else if (!getFirstChildOfType(ETI_TEXT_SPAN)) {
            WebTextSpan* run = new WebTextSpan(this, undo);
            SFontStyle font = defaultFont;
            // The default alignment applies until this node has created its first run; after that
            // defaultFont is used as it stands.
            if (!runCreated)
                font.setAlignment(static_cast<int>(getDefaultAlignment()));
            run->setFont(font, nullptr);
            run->drop();
            runCreated = true;
        }
        // The search is repeated so that span and offset refer to the run just created.
        findChildAtCharIndex(index, &span, &flowNode, &offset, true);
        if (!span)
            return false;
    }
    const stringw& old = span->getText();
    const stringw changed = spliced(old, offset, text);
    textLength += static_cast<s32>(text.size());
    if (undo) {
        const u32 now = kel::os::Timer::getRealTime();
        if (UndoManager::SUndoPartData* part = mergeableTyping(undo, span, now)) {
            // The part keeps its old text, so one undo takes back the whole burst of typing.
            // Renewing the creation time measures the merge window from the latest keystroke.
            part->setNewString(changed);
            undo->getLastClosedStep()->setCreationTime(now);
        } else {
            undo->recordStringChange(span, old, changed, span->getTextField());
        }
    }
    // Must come after the recording, because old refers to the run's own text and would read the
    // new text from here on.
    span->setText(changed);
    return true;
}

bool WebDocumentTextNode::insertCharacter(wchar_t ch, s32 index, UndoManager* undo)
{
    if (!insertText(stringw(&ch, 1), index, undo))
        return false;
    // A caret at or behind the insertion point moves along with the text that follows it; one
    // before it stays.
    if (caret >= index)
        ++caret;
    return true;
}

// Moves the source's runs and flow nodes to the end of this node, after a line break if this node
// already has text. Other children stay in the source.
void WebDocumentTextNode::appendTextOf(WebDocumentTextNode& source, UndoManager* undo)
{
    if (&source == this || storedLength(source) == 0)
        return;
    // Collected before anything moves, because removal changes the child list being walked. The
    // references keep each element alive between its removal and its insertion.
    std::vector<ElementRef> moved;
    for (WebHierarchicalElement* child : source.getChildren())
        if (child->isType(ETI_TEXT_SPAN) || isFlowNode(child))
            moved.push_back(ElementRef::share(child));
    // Counted from the children, as textLength may be behind. With 5 characters here and source
    // runs of 3 and 4, end goes from 5 to 6 after the break, then to 9 and 13.
    s32 end = storedLength(*this);
    if (end > 0) {
        // A run of its own rather than typed into the last one: typing into
        // that run just before would take the break into the typing's step.
        const kel::RefPtr<WebTextSpan> lineBreak = kel::RefPtr<WebTextSpan>::adopt(new WebTextSpan(nullptr, nullptr));
        WebTextSpan* last = nullptr;
        findChildAtCharIndex(end, &last, nullptr, nullptr, true);
        lineBreak->setFont(last ? last->getFont(false) : defaultFont, nullptr);
        lineBreak->setText(L"\n");
        end += insertElementAtCharIndex(lineBreak.get(), end, undo);
    }
    for (const ElementRef& child : moved) {
        child->removeFromParent(undo);
        end += insertElementAtCharIndex(child.get(), end, undo);
    }
}

// Deletes run by run at a fixed start, since the text behind each deleted piece slides down to it.
// Deleting 4 from 1 in runs "abc" and "def" leaves "a" and then "f". False means that the text
// ended first; what was deleted by then stays deleted.
bool WebDocumentTextNode::deleteText(s32 start, s32 count, UndoManager* undo)
{
    s32 remaining = count;
    while (remaining > 0) {
        WebTextSpan* span = nullptr;
        WebDocumentNode* flowNode = nullptr;
        s32 offset = 0;
        findChildAtCharIndex(start, &span, &flowNode, &offset, false);
        if (!span) {
            if (!flowNode)
                break;
            // A flow node takes up one character index, so it uses up one of the count.
            flowNode->removeFromParent(undo);
            --remaining;
            continue;
        }
        const stringw& t = span->getText();
        const s32 length = static_cast<s32>(t.size());
        // A run that keeps some characters is rewritten; one covered from its first character to
        // its last is removed below. An empty run is removed too, at no cost to the count, so the
        // loop moves on.
        if (offset > 0 || remaining < length) {
            const s32 k = length - offset < remaining ? length - offset : remaining;
            if (k <= 0)
                break;
            stringw changed = t.subString(0, offset);
            changed += t.subString(offset + k, length - offset - k);
            // Recorded before setText because t refers to the run's own text.
            if (undo)
                undo->recordStringChange(span, t, changed, span->getTextField());
            span->setText(changed);
            remaining -= k;
        } else {
            remaining -= length;
            // Keeps the removed run's font, so that text typed after the last run is gone is
            // created with it.
            defaultFont = span->getFont(false);
            span->removeFromParent(undo);
        }
    }
    return remaining <= 0;
}

void WebDocumentTextNode::deleteAllText(UndoManager* undo) { deleteText(0, textLength, undo); }

// Opens no undo scope of its own; the deletion is recorded in the manager the caller passes.
void WebDocumentTextNode::deleteSelection(UndoManager* undo)
{
    if (!hasSelection())
        return;
    s32 lo = 0, hi = 0;
    getClampedSelection(lo, hi);
    deleteText(lo, hi - lo, undo);
    caret = lo;
    clearSelection();
}

bool WebDocumentTextNode::insertTextAtCaret(const stringw& text)
{
    UndoScope scope;
    UndoManager* undo = scope.getUndoManager();
    bool changed = false;
    if (hasSelection()) {
        deleteSelection(undo);
        changed = true;
    }
    // Stripped here as well as in insertText, because the caret must advance by the characters
    // really inserted.
    const stringw kept = withoutNul(text);
    if (insertText(kept, caret, undo)) {
        caret += static_cast<s32>(kept.size());
        changed = true;
    }
    if (changed)
        restartCaretBlink();
    return changed;
}

// Inserts a run or node at a character index, splitting the run there if the index falls inside
// it, and returns how many characters it adds. Callers inserting several elements add this to
// their index.
s32 WebDocumentTextNode::insertElementAtCharIndex(WebHierarchicalElement* element, s32 index, UndoManager* undo)
{
    if (!element)
        return 0;
    const bool isRun = element->isType(ETI_TEXT_SPAN);
    const s32 count = isRun ? static_cast<s32>(static_cast<WebTextSpan*>(element)->getText().size()) : 1;
    WebTextSpan* span = nullptr;
    WebDocumentNode* flowNode = nullptr;
    s32 offset = 0;
    findChildAtCharIndex(index, &span, &flowNode, &offset, true);
    if (span) {
        const s32 at = getChildIndex(span);
        const stringw& t = span->getText();
        const stringw left = t.subString(0, offset);
        const stringw right = t.subString(offset, static_cast<s32>(t.size()) - offset);
        if (!left.empty() && !right.empty()) {
            // The tail keeps the font but not the link.
            WebTextSpan* tail = static_cast<WebTextSpan*>(span->clone());
            tail->setText(right);
            // The tail goes in first and the element then takes the same place, pushing the tail
            // back. A run "abcdef" split at 2 ends as "ab", the element, "cdef".
            insertChild(tail, at + 1, undo);
            tail->assignUniqueId();
            tail->drop();
            if (undo)
                undo->recordStringChange(span, t, left, span->getTextField());
            span->setText(left);
            insertChild(element, at + 1, undo);
        } else if (!left.empty()) {
            insertChild(element, at + 1, undo);
        } else {
            // At the start of a run, or beside an empty one, the element goes in front and the run
            // needs no split.
            insertChild(element, at, undo);
        }
    } else if (flowNode) {
        insertChild(element, getChildIndex(flowNode) + 1, undo);
    } else {
        addChild(element, undo);
    }
    if (isRun)
        element->assignUniqueId();
    textLength += count;
    return count;
}

void WebDocumentTextNode::removeNonFlowChildNodes(UndoManager* undo)
{
    // Gathered first so that removing children does not disturb the walk over the list. Flow nodes
    // are left out because they count as characters of the text.
    std::vector<WebHierarchicalElement*> doomed;
    for (WebHierarchicalElement* child : getChildren())
        if (child->isType(ETI_NODE) && !static_cast<WebDocumentNode*>(child)->isFlowPositioned())
            doomed.push_back(child);
    for (WebHierarchicalElement* child : doomed)
        child->removeFromParent(undo);
}

// Covers the counted text and leaves the caret where it is; an empty text gives 0 to 0.
void WebDocumentTextNode::selectAll() { setSelection(0, textLength); }
