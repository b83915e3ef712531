// The text node's model: construction, attributes, copying and the character index.
#include "nodes/WebDocumentTextNode.h"

#include "core/IAttribute.h"
#include "core/IAttributes.h"
#include "core/kelTimer.h"
#include "document/WebHyperlinkData.h"
#include "nodes/WebTextSpan.h"

using kel::s32;
using kel::core::stringw;

WebDocumentTextNode::WebDocumentTextNode(WebHierarchicalElement* parent, UndoManager* undo)
    : WebDocumentNode(parent, undo)
{
    // The size is set directly, before any layout has run, so a new node has a usable box even
    // while it holds no runs.
    Size = kel::core::dimension2d<s32>(150, 40);
    BorderWidth = 0;
    blinkStart = kel::os::Timer::getRealTime();
}

WebDocumentTextNode::~WebDocumentTextNode() = default;

ElementTypeId WebDocumentTextNode::getType() const { return ETI_TEXT; }

bool WebDocumentTextNode::isType(ElementTypeId type) const
{
    // The base class is asked as well, so a test for one of its types also holds for a text node.
    return type == ETI_TEXT || WebDocumentNode::isType(type);
}

namespace {

// Keys read for every element of this kind, hashed at compile time.
constexpr kel::io::AttributeKey kTextKey("Text");

} // namespace

void WebDocumentTextNode::serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options)
{
    if (!out)
        return;
    if (isPropertyWindowForm(options))
        out->addStringW("Text", getText().c_str());
    WebDocumentNode::serializeAttributes(out, options);
}

void WebDocumentTextNode::deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options)
{
    if (!in)
        return;
    // Without a "Text" value the runs stay as they are; only the base attributes are read.
    if (const kel::io::IAttribute* a = in->findValue(kTextKey)) {
        const stringw text = a->getStringW();
        // Replacing the text deletes the runs along with their fonts and links, so an unchanged
        // text must not get that far.
        if (text != getText()) {
            UndoManager* undo = undoManagerOf(options);
            deleteAllText(undo);
            insertText(text, 0, undo);
        }
    }
    WebDocumentNode::deserializeAttributes(in, options);
}

WebHierarchicalElement* WebDocumentTextNode::clone()
{
    // The copy starts without parent, undo manager or runs.
    WebDocumentTextNode* copy = new WebDocumentTextNode(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalStateTo(copy);
    return copy;
}

// The laid-out blocks and flowed runs are left out on purpose: they point into this node's runs,
// and the copy's own layout makes its own. A target of another type receives only the base state.
void WebDocumentTextNode::copyInternalStateTo(WebHierarchicalElement* target)
{
    WebDocumentNode::copyInternalStateTo(target);
    WebDocumentTextNode* to = dynamic_cast<WebDocumentTextNode*>(target);
    if (!to)
        return;
    to->caret = caret;
    to->selectionStart = selectionStart;
    to->selectionEnd = selectionEnd;
    to->blinkStart = blinkStart;
    to->caretTop = caretTop;
    to->caretBottom = caretBottom;
    // This count describes the runs of the source, so it fits the copy only once the caller has
    // given it the same children.
    to->textLength = textLength;
    to->caretLine = caretLine;
    to->runCreated = runCreated;
}

WebTextAttributesChangeAccess* WebDocumentTextNode::getTextAttributesChangeAccess() { return this; }

// ---- simple state ----

bool WebDocumentTextNode::isMouseSelecting() const { return mouseSelecting; }

s32 WebDocumentTextNode::getCaretPosition() const { return caret; }

// The text length itself is a valid position, behind the last character: with 5 characters, 9
// becomes 5 and -3 becomes 0. The selection is not touched.
void WebDocumentTextNode::setCaretPosition(s32 index)
{
    if (index < 0)
        index = 0;
    if (index > textLength)
        index = textLength;
    caret = index;
}

// The ends may stand in either order; equal ends, such as the cleared -1 and -1, mean no
// selection.
bool WebDocumentTextNode::hasSelection() const { return selectionStart != selectionEnd; }

void WebDocumentTextNode::clearSelection()
{
    selectionStart = -1;
    selectionEnd = -1;
}

// Both ends are stored as given, neither ordered nor clamped, so readers should go through
// getClampedSelection or getSelectionOrCaretRange.
void WebDocumentTextNode::setSelection(s32 start, s32 end)
{
    selectionStart = start;
    selectionEnd = end;
}

void WebDocumentTextNode::restartCaretBlink() { blinkStart = kel::os::Timer::getRealTime(); }

// ---- hooks ----

bool WebDocumentTextNode::allowsLineBreaks() const { return true; }
bool WebDocumentTextNode::wrapsAtNodeWidth() const { return true; }
kel::u32 WebDocumentTextNode::getDefaultAlignment() const { return SFontStyle::ALIGN_LEFT; }
bool WebDocumentTextNode::supportsAlignment() const { return true; }
bool WebDocumentTextNode::clipsText() const { return true; }
void WebDocumentTextNode::onTextLaidOut() {}
void WebDocumentTextNode::drawDecorations(WebRenderer*) {}
s32 WebDocumentTextNode::getTextVerticalAlignment() const { return 0; }

// ---- characters ----

bool WebDocumentTextNode::isFlowNode(WebHierarchicalElement* child)
{
    // The type test comes first because the cast is valid only for a node.
    return child->isType(ETI_NODE) && static_cast<WebDocumentNode*>(child)->isFlowPositioned();
}

// textLength also counts inline nodes, so the string can be shorter than the range asked for.
stringw WebDocumentTextNode::getText() { return getTextRange(0, textLength); }

stringw WebDocumentTextNode::getTextRange(s32 start, s32 end)
{
    stringw out;
    // Index of the current child's first character.
    s32 c = 0;
    for (WebHierarchicalElement* child : getChildren()) {
        if (c >= end)
            break;
        if (child->isType(ETI_TEXT_SPAN)) {
            const stringw& t = static_cast<WebTextSpan*>(child)->getText();
            const s32 length = static_cast<s32>(t.size());
            // Cuts the range to this run, in offsets of its own text. For 3 to 8 over "Hello" and
            // "World", the first run gives 3 to 5, "lo", and the second 0 to 3, "Wor". A run
            // wholly before start gets from >= to and adds nothing. The sum is formed in 64 bits
            // so that it cannot wrap.
            const s32 from = start > c ? static_cast<s32>(static_cast<kel::s64>(start) - c) : 0;
            const s32 to = static_cast<kel::s64>(end) < static_cast<kel::s64>(c) + length
                               ? static_cast<s32>(static_cast<kel::s64>(end) - c)
                               : length;
            if (from < to)
                out += from == 0 && to == length ? t : t.subString(from, to - from);
            c += length;
        } else if (isFlowNode(child)) {
            ++c;
        }
    }
    return out;
}

// Without a selection the range is the one character at the caret. It is not clamped: at the end
// of a 5-character text it is 5 to 6, or 3 to 6 for styles, and for an empty text the style range
// starts at -2.
void WebDocumentTextNode::getSelectionOrCaretRange(s32& start, s32& end, bool forStyle) const
{
    start = caret;
    end = caret + 1;
    if (forStyle && caret >= textLength)
        start = caret - 2;
    if (hasSelection()) {
        start = selectionStart < selectionEnd ? selectionStart : selectionEnd;
        end = selectionStart < selectionEnd ? selectionEnd : selectionStart;
    }
}

void WebDocumentTextNode::getClampedSelection(s32& lo, s32& hi) const
{
    lo = selectionStart < selectionEnd ? selectionStart : selectionEnd;
    hi = selectionStart < selectionEnd ? selectionEnd : selectionStart;
    // lo is clamped first because hi is then held against it, which keeps lo <= hi. Ends 7 and 3
    // in a text of 5 give 3 and 5; the cleared -1 and -1 give the empty range 0 and 0.
    lo = lo < 0 ? 0 : (lo > textLength ? textLength : lo);
    hi = hi < lo ? lo : (hi > textLength ? textLength : hi);
}

stringw WebDocumentTextNode::getSelectedText() { return getSelectedTextRange(); }

// With nothing selected this returns the character at the caret, or an empty string at the end of
// the text or on an inline node.
stringw WebDocumentTextNode::getSelectedTextRange()
{
    s32 start = 0, end = 0;
    getSelectionOrCaretRange(start, end, false);
    return getTextRange(start, end);
}

WebHyperlinkData* WebDocumentTextNode::getHyperlinkAtCaret()
{
    s32 index = caret;
    // No run covers the index behind the last character in a removal lookup, so a caret at the end
    // reads the link of the character before it.
    if (index >= textLength && textLength > 0)
        index = textLength - 1;
    WebTextSpan* span = nullptr;
    WebDocumentNode* flowNode = nullptr;
    s32 offset = 0;
    findChildAtCharIndex(index, &span, &flowNode, &offset, false);
    return span ? span->getHyperlink() : nullptr;
}

void WebDocumentTextNode::findChildAtCharIndex(s32 index, WebTextSpan** span, WebDocumentNode** flowNode,
                                               s32* offset, bool forInsert)
{
    WebTextSpan* foundSpan = nullptr;
    WebDocumentNode* foundNode = nullptr;
    s32 foundOffset = 0;
    s32 c = 0;
    ChildList& list = getChildren();
    for (auto it = list.begin(); it != list.end(); ++it) {
        WebHierarchicalElement* child = *it;
        if (child->isType(ETI_TEXT_SPAN)) {
            const s32 length = static_cast<s32>(static_cast<WebTextSpan*>(child)->getText().size());
            // At the border of two runs the earlier one wins for insertion. With runs of 5 and 3
            // characters, index 5 gives the first run at offset 5 when inserting, and the second
            // at offset 0 otherwise.
            if (index >= c && (index < c + length || (forInsert && index == c + length))) {
                foundSpan = static_cast<WebTextSpan*>(child);
                foundOffset = index - c;
                break;
            }
            c += length;
        } else if (isFlowNode(child)) {
            if (!forInsert && index == c) {
                foundNode = static_cast<WebDocumentNode*>(child);
                break;
            }
            // A run ending at c would already have matched, so index == c gets here only when
            // nothing countable stands before the node.
            if (forInsert && index >= c && index <= c + 1) {
                foundNode = static_cast<WebDocumentNode*>(child);
                auto next = it;
                ++next;
                // Only the direct next sibling is considered; the offset stays 0, the start of
                // that run.
                if (index == c + 1 && next != list.end() && (*next)->isType(ETI_TEXT_SPAN))
                    foundSpan = static_cast<WebTextSpan*>(*next);
                break;
            }
            ++c;
        }
    }
    // Each output may be null when the caller has no use for it.
    if (span)
        *span = foundSpan;
    if (flowNode)
        *flowNode = foundNode;
    if (offset)
        *offset = foundOffset;
}
