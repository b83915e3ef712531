// Formatting the selected or the whole text of a text node.
#include "nodes/WebDocumentTextNode.h"

#include <vector>
#include "core/kelStringUtils.h"
#include "document/UndoManager.h"
#include "document/WebHyperlinkData.h"
#include "nodes/WebTextSpan.h"

using kel::s32;
using kel::u32;
using kel::core::stringw;

// A start before the text shortens the count by as much as it is moved, so the end stays put:
// start -2 with count 5 becomes 0 with count 3. Only the lower end is clipped here; the upper one
// is left to subString. splitRun relies on this when the range begins before the run.
stringw WebDocumentTextNode::clippedSubstring(const stringw& text, s32 start, s32 count)
{
    if (start < 0) {
        count += start;
        start = 0;
    }
    if (count <= 0)
        return stringw();
    return text.subString(start, count);
}

// Each value counts only with its flag, so one call can change the weight and leave face, size and
// colour as they were.
void WebDocumentTextNode::applyFontChanges(SFontStyle& font, const char* fontName, bool setFontName, s32 size,
                                           bool setSize, bool bold, bool setBold, bool italic, bool setItalic,
                                           bool underline, bool setUnderline, s32 alignment, bool setAlignment,
                                           kel::video::SColor colour, bool setColour) const
{
    if (setFontName && fontName) {
        // Names come as UTF-8 (the toolkit's font list); what decodes before a bad byte counts.
        const stringw name = kel::core::UTF8ToWide(kel::core::stringc(fontName));
        // A name that decodes to nothing keeps the present face.
        if (!name.empty())
            font.fontName = name;
    }
    // A size of 0 or less is ignored even with its flag set.
    if (setSize && size > 0)
        font.size = size;
    if (setBold)
        font.setBold(bold);
    if (setItalic)
        font.setItalic(italic);
    if (setUnderline)
        font.setUnderline(underline);
    if (setAlignment)
        font.setAlignment(alignment);
    if (setColour)
        font.color = colour;
}

void WebDocumentTextNode::applyFontChanges(SFontStyle& font, const STextAttributeChanges& changes) const
{
    // An absent value travels with a false flag, so the fallbacks given here are never written to
    // the font.
    applyFontChanges(font, changes.fontName ? changes.fontName->c_str() : nullptr, changes.fontName.has_value(),
                     changes.size.value_or(0), changes.size.has_value(), changes.bold.value_or(false),
                     changes.bold.has_value(), changes.italic.value_or(false), changes.italic.has_value(),
                     changes.underline.value_or(false), changes.underline.has_value(), changes.alignment.value_or(0),
                     changes.alignment.has_value(), changes.colour.value_or(kel::video::SColor(0u)),
                     changes.colour.has_value());
}

namespace {

// The children at the start, each held while the pass removes and inserts.
std::vector<WebHierarchicalElement*> heldChildren(WebHierarchicalElement* parent)
{
    // A separate list is needed because splitting and joining runs change the very child list
    // being walked. Whoever takes it must hand it to release, or the references leak.
    std::vector<WebHierarchicalElement*> held;
    for (WebHierarchicalElement* child : parent->getChildren()) {
        child->grab();
        held.push_back(child);
    }
    return held;
}

void release(std::vector<WebHierarchicalElement*>& held)
{
    for (WebHierarchicalElement* child : held)
        child->drop();
    held.clear();
}

} // namespace

// Walks the children with c as the text index of the current one. A run wholly inside the range is
// changed in place, one partly inside is split, and equal neighbours are joined at the end.
void WebDocumentTextNode::changeTextAttributes(UndoManager* undo, bool wholeText, const char* fontName,
                                               bool setFontName, s32 size, bool setSize, bool bold, bool setBold,
                                               bool italic, bool setItalic, bool underline, bool setUnderline,
                                               s32 alignment, bool setAlignment, kel::video::SColor colour,
                                               bool setColour, WebHyperlinkData* hyperlink, bool setHyperlink)
{
    s32 start = 0, end = textLength;
    if (!wholeText)
        getSelectionOrCaretRange(start, end, false);
    // Both ends are brought into 0..textLength, with end never before start: 12..15 in a text of
    // 10 becomes the empty range 10..10.
    start = start < 0 ? 0 : (start > textLength ? textLength : start);
    end = end < start ? start : (end > textLength ? textLength : end);
    // Clearing the flag here also keeps the alignment of the default font below.
    if (!supportsAlignment())
        setAlignment = false;
    // The font is taken by value, so the run's own font stays as it was until setFont.
    auto changed = [&](SFontStyle font) {
        applyFontChanges(font, fontName, setFontName, size, setSize, bold, setBold, italic, setItalic, underline,
                         setUnderline, alignment, setAlignment, colour, setColour);
        return font;
    };

    std::vector<WebHierarchicalElement*> held = heldChildren(this);
    s32 c = 0;
    for (WebHierarchicalElement* child : held) {
        // An inline node takes one place in the text index, as in the layout, and has no font to
        // change.
        if (isFlowNode(child)) {
            ++c;
            continue;
        }
        if (!child->isType(ETI_TEXT_SPAN) || child->getParent() != this)
            continue;
        WebTextSpan* run = static_cast<WebTextSpan*>(child);
        const s32 length = static_cast<s32>(run->getText().size());
        const bool touched = (c >= start && c < end) || (c + length >= start && c + length < end) ||
                             (start >= c && start < c + length) || (end >= c && end < c + length);
        // The range is passed relative to the run: for a run at 4..10 and a range of 6..8,
        // splitRun gets 2 and 4. An empty range gives an empty middle, so no character takes the
        // changed font.
        if (touched && (c < start || end < c + length))
            splitRun(run, start - c, end - c, changed(run->getFont(false)), hyperlink, setHyperlink, undo);
        else if (touched) {
            run->setFont(changed(run->getFont(false)), undo);
            if (setHyperlink)
                run->setHyperlink(hyperlink, undo);
        }
        // The length was read before any split, and the parts together hold the same characters,
        // so the index stays right for the next child.
        c += length;
    }
    release(held);
    mergeEqualRuns(undo);

    // The default font takes every change but the face name.
    if (wholeText)
        applyFontChanges(defaultFont, fontName, false, size, setSize, bold, setBold, italic, setItalic, underline,
                         setUnderline, alignment, setAlignment, colour, setColour);
}

void WebDocumentTextNode::splitRun(WebTextSpan* run, s32 from, s32 to, const SFontStyle& changedFont,
                                   WebHyperlinkData* hyperlink, bool setHyperlink, UndoManager* undo)
{
    // Read before the removal, since the parts go in where the run stood.
    const s32 index = getChildIndex(run);
    WebHyperlinkData* own = run->getHyperlink();
    // Held because the outer parts still need the link after the run has left the tree.
    if (own)
        own->grab();
    // The run's font and text are read after this, which works because the caller still holds a
    // reference to it.
    run->removeFromParent(undo);
    const SFontStyle old = run->getFont(false);
    const stringw& t = run->getText();
    const s32 length = static_cast<s32>(t.size());
    // "abcdef" with 2 and 4 gives "ab", "cd" and "ef". With from at -3 the first part is empty and
    // the middle starts at 0.
    const stringw parts[3] = {from > 0 ? t.subString(0, from) : stringw(), clippedSubstring(t, from, to - from),
                              to < length ? t.subString(to, length - to) : stringw()};
    s32 at = index;
    for (int k = 0; k < 3; ++k) {
        // No empty runs are made, and at moves on only for parts inserted.
        if (parts[k].empty())
            continue;
        WebTextSpan* part = new WebTextSpan(nullptr, nullptr);
        part->setText(parts[k]);
        // No undo is passed for the part's own font: the insertion below is what gets recorded.
        part->setFont(k == 1 ? changedFont : old, nullptr);
        insertChild(part, at++, undo);
        part->assignUniqueId();
        // Linked after insertion, so the link's copy takes an id unique in this tree.
        WebHyperlinkData* link = k == 1 && setHyperlink ? hyperlink : own;
        if (link)
            part->setHyperlink(link, nullptr);
        part->drop();
    }
    if (own)
        own->drop();
}

void WebDocumentTextNode::mergeEqualRuns(UndoManager* undo)
{
    // One pass: a run joins the run before it when they look the same; a node
    // between them keeps them apart. Each group is joined with one text change.
    std::vector<WebHierarchicalElement*> held = heldChildren(this);
    WebTextSpan* previous = nullptr;
    std::vector<WebTextSpan*> joined;
    // Appends the texts of the joined runs to previous, then removes those runs: "ab", "cd", "ef"
    // in one style leave a single run "abcdef".
    auto joinGroup = [&]() {
        if (!previous || joined.empty())
            return;
        stringw text = previous->getText();
        u32 total = text.size() + 1;
        for (WebTextSpan* run : joined)
            total += run->getText().size();
        text.reserve(total);
        for (WebTextSpan* run : joined)
            text += run->getText();
        // Recorded before setText, while the run still has its old text.
        if (undo)
            undo->recordStringChange(previous, previous->getText(), text, previous->getTextField());
        previous->setText(text);
        for (WebTextSpan* run : joined)
            run->removeFromParent(undo);
        joined.clear();
    };
    for (WebHierarchicalElement* child : held) {
        // The open group must be joined before previous is forgotten.
        if (child->isType(ETI_NODE)) {
            joinGroup();
            previous = nullptr;
        } else if (child->isType(ETI_TEXT_SPAN)) {
            WebTextSpan* run = static_cast<WebTextSpan*>(child);
            // Compared with the first run of the group, which stands for the style of them all.
            if (previous && run->hasSameStyle(previous)) {
                joined.push_back(run);
            } else {
                joinGroup();
                previous = run;
            }
        }
    }
    // The last group has no later child to close it.
    joinGroup();
    release(held);
}

// Reads the blocks of the last layout. Flags add up over the blocks met, while face, size and
// colour come from the last one.
void WebDocumentTextNode::getSelectionFont(SFontStyle& out)
{
    s32 start = 0, end = 0;
    getSelectionOrCaretRange(start, end, true);
    bool met = false;
    for (u32 k = 0; k < blocks.size(); ++k) {
        const SUnbreakableTextBlock& block = blocks[k];
        if (!block.span)
            continue;
        const s32 first = block.firstChar;
        const s32 last = first + block.getCharCount();
        // For a block at 4..8, a range of 0..4 or 8..10 does not meet it. With both ends at 8 it
        // does, and so does a following block at 8..12.
        const bool meets = (start >= first && start < last) || (end > first && end <= last) ||
                           (start <= first && end >= last);
        if (!meets)
            continue;
        const SFontStyle& font = block.span->getFont(false);
        out.addFlags(font.flags);
        out.fontName = font.fontName;
        out.size = font.size;
        out.color = font.color;
        met = true;
    }
    if (!met)
        out.setAlignment(static_cast<int>(getDefaultAlignment()));
}

void WebDocumentTextNode::getFirstSpanFont(SFontStyle& out) const
{
    // Stays the choice when no block belongs to a run.
    const SFontStyle* font = &defaultFont;
    for (u32 k = 0; k < blocks.size(); ++k)
        if (blocks[k].span) {
            font = &blocks[k].span->getFont(false);
            break;
        }
    // Flags are added to those out already has; the other fields are overwritten.
    out.addFlags(font->flags);
    out.fontName = font->fontName;
    out.size = font->size;
    out.color = font->color;
}
