// Editing the text of a text node: inserting and deleting characters in the
// runs, with undo records, and merging quick typing into one undo step.
#include "nodes/WebDocumentTextNode.h"

#include "core/kelTimer.h"
#include "document/UndoManager.h"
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
    UndoManager::SUndoStep* last = undo->getLastClosedStep();
    if (!last || last->getPartCount() != 1)
        return nullptr;
    UndoManager::SUndoPartData& part = last->getPart(0);
    if (part.getKind() != UndoManager::PART_STRING || part.getElement() != span)
        return nullptr;
    if (!part.getOldString() || !part.getNewString() || *part.getNewString() != span->getText())
        return nullptr;
    if (now - last->getCreationTime() >= kTypingMergeMilliseconds)
        return nullptr;
    return &part;
}

} // namespace

bool WebDocumentTextNode::insertText(const stringw& text, s32 index, UndoManager* undo)
{
    WebTextSpan* span = nullptr;
    WebDocumentNode* flowNode = nullptr;
    s32 offset = 0;
    findChildAtCharIndex(index, &span, &flowNode, &offset, true);
    if (!span) {
        if (flowNode) {
            WebTextSpan* run = new WebTextSpan(nullptr, nullptr);
            run->setFont(defaultFont, nullptr);
            const s32 at = getChildIndex(flowNode) + (index == textLength ? 1 : 0);
            insertChild(run, at, undo);
            run->assignUniqueId();
            run->drop();
            runCreated = true;
        } else if (!getFirstChildOfType(ETI_TEXT_SPAN)) {
            WebTextSpan* run = new WebTextSpan(this, undo);
            SFontStyle font = defaultFont;
            if (!runCreated)
                font.setAlignment(static_cast<int>(getDefaultAlignment()));
            run->setFont(font, nullptr);
            run->drop();
            runCreated = true;
        }
        findChildAtCharIndex(index, &span, &flowNode, &offset, true);
        if (!span)
            return false;
    }
    const stringw& old = span->getText();
    stringw changed = old.subString(0, offset);
    changed += text;
    changed += old.subString(offset, static_cast<s32>(old.size()) - offset);
    textLength += static_cast<s32>(text.size());
    if (undo) {
        const u32 now = kel::os::Timer::getRealTime();
        if (UndoManager::SUndoPartData* part = mergeableTyping(undo, span, now)) {
            part->setNewString(changed);
            undo->getLastClosedStep()->setCreationTime(now);
        } else {
            undo->recordStringChange(span, old, changed, span->getTextField());
        }
    }
    span->setText(changed);
    return true;
}

bool WebDocumentTextNode::insertCharacter(wchar_t ch, s32 index, UndoManager* undo)
{
    const wchar_t text[2] = {ch, 0};
    return insertText(stringw(text), index, undo);
}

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
            flowNode->removeFromParent(undo);
            --remaining;
            continue;
        }
        const stringw& t = span->getText();
        const s32 length = static_cast<s32>(t.size());
        if (offset > 0 || remaining < length) {
            const s32 k = length - offset < remaining ? length - offset : remaining;
            if (k <= 0)
                break;
            stringw changed = t.subString(0, offset);
            changed += t.subString(offset + k, length - offset - k);
            if (undo)
                undo->recordStringChange(span, t, changed, span->getTextField());
            span->setText(changed);
            remaining -= k;
        } else {
            remaining -= length;
            defaultFont = span->getFont(false);
            span->removeFromParent(undo);
        }
    }
    return remaining <= 0;
}

void WebDocumentTextNode::deleteAllText(UndoManager* undo) { deleteText(0, textLength, undo); }

// ---- not built yet: each answers "nothing changed" ----

bool WebDocumentTextNode::handleCharacter(wchar_t, bool, bool) { return false; }
bool WebDocumentTextNode::handleKeyCommand(s32, bool, bool) { return true; }
void WebDocumentTextNode::endMouseSelection() {}
bool WebDocumentTextNode::selectWordAt(s32, s32) { return false; }
bool WebDocumentTextNode::dragSelectionTo(s32, s32, bool) { return false; }
bool WebDocumentTextNode::beginTextEditing(s32, s32) { return false; }
bool WebDocumentTextNode::endTextEditing() { return false; }
bool WebDocumentTextNode::placeCaretAt(s32, s32) { return false; }
void WebDocumentTextNode::deleteSelection(UndoManager*) {}
bool WebDocumentTextNode::insertTextAtCaret(const stringw&) { return false; }
s32 WebDocumentTextNode::insertElementAtCharIndex(WebHierarchicalElement*, s32, UndoManager*) { return 0; }
void WebDocumentTextNode::removeNonFlowChildNodes(UndoManager*) {}
void WebDocumentTextNode::selectAll() { setSelection(0, textLength); }
bool WebDocumentTextNode::setCaretFromPoint(s32, s32) { return false; }
void WebDocumentTextNode::extendSelection(s32, s32) {}
void WebDocumentTextNode::moveCaretByLines(s32) {}
void WebDocumentTextNode::getLineCharRange(s32, s32& start, s32& end) const
{
    start = -1;
    end = 0;
}
