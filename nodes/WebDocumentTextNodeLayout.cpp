// The text node's flow: runs and inline nodes become blocks on lines, lines are
// aligned, and the caret, the text bounds and the character under a point are
// read from the blocks.
#include "nodes/WebDocumentTextNode.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include "document/WebHyperlinkData.h"
#include "nodes/WebTextSpan.h"
#include "render/WebRenderer.h"

using kel::s32;
using kel::s64;
using kel::u32;
using kel::core::position2d;
using kel::core::rect;
using kel::core::stringw;

namespace {

// Geometry sums are formed in 64 bits and saturated to the layout limit, so no
// text, however long or large, can overflow them.
s32 sumWidths(const s32* widths, u32 count)
{
    s64 sum = 0;
    for (u32 i = 0; i < count; ++i)
        sum += widths[i];
    return WebDocumentNode::saturateLayout(sum);
}

bool isSeparator(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n'; }

} // namespace

struct WebDocumentTextNode::FlowState {
    s32 x = 0;
    s32 y = 0;
    s32 lineHeight = 0;
    s32 charIndex = 0;
    s32 line = 0;
    s32 blocksOnLine = 0;
    u32 previousAlignment = UINT_MAX;
    bool breaks = true;
    bool wraps = true;
    s32 width = 0;
    // Blocks placed so far; the blocks of the last layout are reused in place.
    u32 placed = 0;
    // The character widths of a run cut into pieces; one list serves every run.
    kel::core::dynarray<s32> widths;

    void newLine(s32 height)
    {
        x = 0;
        y = saturatingSum(y, lineHeight);
        lineHeight = height;
        ++line;
        blocksOnLine = 0;
    }
    bool overflows(s32 w) const { return wraps && static_cast<s64>(x) + w > width; }
    void advance(s32 w, s32 h, s32 chars)
    {
        x = saturatingSum(x, w);
        ++blocksOnLine;
        if (h > lineHeight)
            lineHeight = h;
        charIndex += chars;
    }
};

void WebDocumentTextNode::layout(WebRenderer* renderer, s32* pass, WebDocumentNode* parent)
{
    const bool first = pass && *pass == 0;
    if (first) {
        layoutSelf(renderer, parent);
        layoutTextFlow(renderer);
        nodeLink = getHyperlink() != nullptr;
    }
    layoutChildren(renderer, pass);
    if (first)
        updateCaretGeometry();
}

void WebDocumentTextNode::layoutTextFlow(WebRenderer* renderer)
{
    FlowState state;
    state.breaks = allowsLineBreaks();
    state.wraps = wrapsAtNodeWidth();
    state.width = LayoutSize.width;
    for (WebHierarchicalElement* child : getChildren()) {
        if (child->isType(ETI_TEXT_SPAN)) {
            if (renderer)
                flowSpan(state, static_cast<WebTextSpan*>(child), renderer);
        } else if (child->isType(ETI_NODE) && static_cast<WebDocumentNode*>(child)->isFlowPositioned()) {
            flowInlineNode(state, static_cast<WebDocumentNode*>(child));
        }
    }
    if (state.placed < blocks.size())
        blocks.erase(state.placed, blocks.size() - state.placed);
    onTextLaidOut();
    alignLines();
}

void WebDocumentTextNode::flowInlineNode(FlowState& state, WebDocumentNode* child)
{
    const kel::core::dimension2d<s32> size = child->getLayoutSize();
    if (state.breaks && state.overflows(size.width))
        state.newLine(size.height);
    SUnbreakableTextBlock& block = nextBlock(state);
    block.element = child;
    if (!block.text.empty())
        block.text = stringw();
    block.widths.setUsed(0);
    block.position = position2d<s32>(state.x, state.y);
    block.size = size;
    block.firstChar = state.charIndex;
    block.line = state.line;
    state.advance(size.width, size.height, 1);
    child->setLayoutPosition(saturatingOffset(LayoutPosition, block.position.x, block.position.y));
}

WebDocumentTextNode::SUnbreakableTextBlock& WebDocumentTextNode::nextBlock(FlowState& state)
{
    if (state.placed == blocks.size())
        blocks.pushBack(SUnbreakableTextBlock());
    SUnbreakableTextBlock& block = blocks[state.placed++];
    block.element = nullptr;
    block.span = nullptr;
    block.hyperlink = false;
    block.wrapped = false;
    return block;
}

WebDocumentTextNode::SUnbreakableTextBlock&
WebDocumentTextNode::placeTextBlock(FlowState& state, WebTextSpan* span, bool link, const stringw& source, u32 start,
                                    u32 count, s32 width, s32 height, const s32* widths, u32 widthCount)
{
    SUnbreakableTextBlock& block = nextBlock(state);
    block.span = span;
    block.hyperlink = link;
    // The same piece as in the last layout keeps its copy.
    const bool same = block.text.size() == count &&
                      std::equal(source.c_str() + start, source.c_str() + start + count, block.text.c_str());
    if (!same)
        block.text = start == 0 && count == source.size() ? source
                                                          : source.subString(static_cast<s32>(start),
                                                                             static_cast<s32>(count));
    block.sourceStart = start;
    block.position = position2d<s32>(state.x, state.y);
    block.size = kel::core::dimension2d<s32>(width, height);
    block.widths.setUsed(widthCount);
    if (widthCount)
        std::memcpy(&block.widths[0], widths, widthCount * sizeof(s32));
    block.firstChar = state.charIndex;
    block.line = state.line;
    state.advance(width, height, static_cast<s32>(count));
    return block;
}

// The widths of a text holding line breaks, paragraph by paragraph, a line break
// 0 wide (as the renderer measures each stretch between line breaks alone), and
// the height of one line: the tallest paragraph's, or the font's line height when
// every paragraph is empty.
s32 WebDocumentTextNode::measureParagraphs(WebRenderer* renderer, const stringw& t, const SFontStyle& font,
                                           kel::core::dynarray<s32>& widths)
{
    s32 height = -1;
    kel::core::dynarray<s32> part;
    const u32 length = t.size();
    widths.setUsed(0);
    if (widths.allocatedSize() < length)
        widths.reallocate(length);
    u32 s = 0;
    while (s < length) {
        u32 e = s;
        while (e < length && t[e] != L'\n')
            ++e;
        if (e > s) {
            const stringw paragraph = t.subString(static_cast<s32>(s), static_cast<s32>(e - s));
            const s32 h = renderer->getTextExtent(paragraph, font).height;
            if (h > height)
                height = h;
            part.setUsed(0);
            renderer->getCharacterWidths(paragraph, font, part);
            for (u32 i = 0; i < e - s; ++i)
                widths.pushBack(i < part.size() ? part[i] : 0);
        }
        if (e < length)
            widths.pushBack(0);
        s = e + 1;
    }
    return height >= 0 ? height : renderer->getLineHeight(font);
}

void WebDocumentTextNode::flowSpan(FlowState& state, WebTextSpan* span, WebRenderer* renderer)
{
    const stringw& t = span->getText();
    const u32 alignment = span->getFont(false).getAlignment();
    if (state.blocksOnLine > 0 && alignment != state.previousAlignment)
        state.newLine(state.lineHeight);
    state.previousAlignment = alignment;

    const bool link = span->getHyperlink() != nullptr;
    const SFontStyle& font = span->getFont(true);
    s32 w = 0;
    s32 h = 0;
    kel::core::dynarray<s32>& widths = state.widths;
    widths.setUsed(0);
    const bool hasNewline = t.findFirst(L'\n') >= 0;
    if (t.empty()) {
        h = renderer->getLineHeight(font);
    } else if (state.breaks && hasNewline) {
        // Cut at its line breaks anyway: its width decides nothing, and each paragraph
        // is measured on its own, so an edit measures one paragraph again.
        h = measureParagraphs(renderer, t, font, widths);
    } else {
        const kel::core::dimension2d<s32> extent = renderer->getTextExtent(t, font);
        w = extent.width;
        h = extent.height;
        if (!(state.breaks && state.overflows(w))) {
            // The run stays whole: its widths go straight into its block, whose list
            // keeps its room from the last layout.
            SUnbreakableTextBlock& block = placeTextBlock(state, span, link, t, 0, t.size(), w, h, nullptr, 0);
            renderer->getCharacterWidths(t, font, block.widths);
            return;
        }
        renderer->getCharacterWidths(t, font, widths);
    }
    const u32 length = t.size();
    const u32 widthCount = widths.size();
    if (!(state.breaks && (state.overflows(w) || hasNewline))) {
        placeTextBlock(state, span, link, t, 0, length, w, h, widthCount ? &widths[0] : nullptr, widthCount);
        return;
    }

    // Cut into pieces after each blank, tab or line break.
    u32 s = 0;
    bool previousNewline = false;
    while (s < length) {
        u32 e = s;
        while (e < length && !isSeparator(t[e]))
            ++e;
        const bool newline = e < length && t[e] == L'\n';
        const u32 pieceEnd = e < length ? e + 1 : length;
        const u32 pieceWidths = s < widthCount ? (pieceEnd < widthCount ? pieceEnd : widthCount) - s : 0;
        const s32* pw = pieceWidths ? &widths[s] : nullptr;
        const s32 pieceWidth = sumWidths(pw, pieceWidths);
        const bool wrapHere = state.overflows(pieceWidth) && state.blocksOnLine > 0;
        if (wrapHere || previousNewline)
            state.newLine(h);
        placeTextBlock(state, span, link, t, s, pieceEnd - s, pieceWidth, h, pw, pieceWidths);
        if (wrapHere && !previousNewline)
            blocks.getLast().wrapped = true;
        s = pieceEnd;
        previousNewline = newline;
    }
    if (previousNewline)
        state.newLine(0);
}

u32 WebDocumentTextNode::getBlockAlignment(const SUnbreakableTextBlock& block) const
{
    if (!block.span)
        return SFontStyle::ALIGN_LEFT;
    return block.span->getFont(false).getAlignment();
}

void WebDocumentTextNode::alignLines()
{
    const s32 W = LayoutSize.width;
    const u32 count = blocks.size();
    u32 i = 0;
    while (i < count) {
        u32 e = i + 1;
        while (e < count && blocks[e].line == blocks[i].line)
            ++e;
        const s32 n = static_cast<s32>(e - i);
        const SUnbreakableTextBlock& last = blocks[e - 1];
        const s64 left = blocks[i].position.x;
        const s64 right = static_cast<s64>(last.position.x) + last.size.width;
        const s32 free = saturateLayout(W - (right - left));
        switch (getBlockAlignment(blocks[i])) {
        case SFontStyle::ALIGN_RIGHT:
            for (u32 k = i; k < e; ++k)
                blocks[k].position.x = saturatingSum(blocks[k].position.x, free);
            break;
        case SFontStyle::ALIGN_CENTRE:
            for (u32 k = i; k < e; ++k)
                blocks[k].position.x = saturatingSum(blocks[k].position.x, free / 2);
            break;
        case SFontStyle::ALIGN_JUSTIFY:
            // Only lines ended by wrapping inside a run; the share quirk keeps the
            // first gap wider, and the last block ends at the right edge.
            if (e < count && blocks[e].wrapped && n > 1) {
                const s32 share = static_cast<s32>(static_cast<double>(free) / n);
                const s32 rem = free - share * n;
                for (s32 k = 1; k < n; ++k)
                    blocks[i + k].position.x = saturateLayout(static_cast<s64>(blocks[i + k].position.x) +
                                                              static_cast<s64>(share) * (k + 1) + rem);
            }
            break;
        default:
            break;
        }
        if (n > 1) {
            s64 bottom = LLONG_MIN;
            for (u32 k = i; k < e; ++k)
                if (static_cast<s64>(blocks[k].position.y) + blocks[k].size.height > bottom)
                    bottom = static_cast<s64>(blocks[k].position.y) + blocks[k].size.height;
            for (u32 k = i; k < e; ++k)
                blocks[k].position.y = saturateLayout(bottom - blocks[k].size.height);
        }
        i = e;
    }
    const s32 v = getTextVerticalAlignment();
    const s32 th = getTextBlockHeight();
    if (v == 0 || th == 0)
        return;
    const s32 H = LayoutSize.height;
    const s64 shift = v == 1 ? (static_cast<s64>(H) - th) / 2 : (v == 2 ? static_cast<s64>(H) - th : 0);
    for (u32 k = 0; k < count; ++k)
        blocks[k].position.y = saturateLayout(blocks[k].position.y + shift);
}

s32 WebDocumentTextNode::getTextBlockHeight() const
{
    if (blocks.empty())
        return 0;
    s64 top = blocks[0].position.y;
    s64 bottom = static_cast<s64>(blocks[0].position.y) + blocks[0].size.height;
    for (u32 k = 1; k < blocks.size(); ++k) {
        if (blocks[k].position.y < top)
            top = blocks[k].position.y;
        if (static_cast<s64>(blocks[k].position.y) + blocks[k].size.height > bottom)
            bottom = static_cast<s64>(blocks[k].position.y) + blocks[k].size.height;
    }
    return saturateLayout(bottom - top);
}

// ---- caret ----

void WebDocumentTextNode::updateCaretGeometry()
{
    caretTop = position2d<s32>(1, 0);
    caretBottom = position2d<s32>(1, 14);
    caretLine = 0;
    s32 j = 0;
    bool placed = false;
    for (u32 k = 0; k < blocks.size(); ++k) {
        const SUnbreakableTextBlock& block = blocks[k];
        const s32 count = block.getCharCount();
        if (!placed && caret >= j && caret < j + count) {
            position2d<s32> p = block.position;
            const u32 before = static_cast<u32>(caret - j);
            const u32 bounded = before < block.widths.size() ? before : block.widths.size();
            p.x = saturateLayout(static_cast<s64>(p.x) + sumWidths(bounded ? &block.widths[0] : nullptr, bounded));
            caretTop = p;
            caretBottom = position2d<s32>(p.x, saturatingSum(p.y, block.size.height));
            caretLine = block.line;
            placed = true;
        }
        j += count;
    }
    if (!placed && caret == j)
        placeCaretAtEnd();
    textLength = j;
}

void WebDocumentTextNode::placeCaretAtEnd() { getEndCaretPosition(caretTop, caretBottom, caretLine); }

void WebDocumentTextNode::getEndCaretPosition(position2d<s32>& top, position2d<s32>& bottom, s32& line) const
{
    const s32 W = LayoutSize.width;
    const s32 H = LayoutSize.height;
    if (blocks.empty()) {
        double height = static_cast<double>(defaultFont.size) * 1.3;
        height = kel::core::clamp<double>(height, -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
        top = position2d<s32>(0, 0);
        bottom = position2d<s32>(0, static_cast<s32>(height));
        line = 0;
        const s32 v = getTextVerticalAlignment();
        s64 shift = 0;
        if (v == 1)
            shift = (static_cast<s64>(H) + top.y - bottom.y) / 2;
        else if (v == 2)
            shift = static_cast<s64>(H) - bottom.y;
        top.y = saturateLayout(top.y + shift);
        bottom.y = saturateLayout(bottom.y + shift);
        if (getDefaultAlignment() == SFontStyle::ALIGN_CENTRE)
            top.x = bottom.x = W / 2;
        return;
    }
    const SUnbreakableTextBlock& last = blocks.getLast();
    bottom = position2d<s32>(saturatingSum(last.position.x, last.size.width),
                             saturatingSum(last.position.y, last.size.height));
    top = position2d<s32>(bottom.x, saturateLayout(static_cast<s64>(bottom.y) - last.size.height));
    line = last.line;
    if (last.span && !last.text.empty() && last.text[last.text.size() - 1] == L'\n') {
        top.y = saturatingSum(top.y, last.size.height);
        bottom.y = saturatingSum(bottom.y, last.size.height);
        const u32 alignment = getBlockAlignment(last);
        const s32 x = alignment == SFontStyle::ALIGN_CENTRE ? W / 2
                                                            : (alignment == SFontStyle::ALIGN_RIGHT ? W - 1 : 0);
        top.x = bottom.x = x;
    }
}

namespace {

rect<s32> caretRectOnPage(const position2d<s32>& top, const position2d<s32>& bottom, const position2d<s32>& at)
{
    rect<s32> r(WebDocumentNode::saturatingOffset(top, at.x, at.y),
                WebDocumentNode::saturatingOffset(bottom, at.x, at.y));
    r.normalizeCorners();
    r.lowerRightCorner.x += 1;
    return r;
}

} // namespace

rect<s32> WebDocumentTextNode::getCaretRect() const { return caretRectOnPage(caretTop, caretBottom, LayoutPosition); }

rect<s32> WebDocumentTextNode::getTextBounds() const
{
    position2d<s32> top, bottom;
    s32 line = 0;
    getEndCaretPosition(top, bottom, line);
    rect<s32> bounds = caretRectOnPage(top, bottom, LayoutPosition);
    for (u32 k = 0; k < blocks.size(); ++k) {
        const SUnbreakableTextBlock& block = blocks[k];
        const s32 x = saturatingSum(block.position.x, LayoutPosition.x);
        const s32 y = saturatingSum(block.position.y, LayoutPosition.y);
        bounds.addInternalPoint(x, y);
        bounds.addInternalPoint(saturatingSum(x, block.size.width), saturatingSum(y, block.size.height));
    }
    if (textLength == 0 && bounds.getWidth() < emptyMinimumWidth) {
        if (defaultFont.getAlignment() == SFontStyle::ALIGN_CENTRE) {
            bounds.upperLeftCorner.x -= emptyMinimumWidth / 2;
            bounds.lowerRightCorner.x += emptyMinimumWidth / 2;
        } else {
            bounds.lowerRightCorner.x += emptyMinimumWidth;
        }
    }
    return bounds;
}

// ---- hit tests ----

bool WebDocumentTextNode::charIndexFromPoint(s32 x, s32 y, s32& index) const
{
    const s64 lx = static_cast<s64>(x) - LayoutPosition.x;
    const s64 ly = static_cast<s64>(y) - LayoutPosition.y;
    s32 c = 0;
    s32 candidate = -1;
    for (u32 k = 0; k < blocks.size(); ++k) {
        const SUnbreakableTextBlock& block = blocks[k];
        const s64 bx = block.position.x;
        const s64 by = block.position.y;
        if (lx >= bx && lx < bx + block.size.width && ly >= by && ly < by + block.size.height) {
            s32 under = 0;
            s64 edge = bx;
            const s32 count = block.getCharCount();
            for (u32 i = 0; i < block.widths.size() && static_cast<s32>(i) < count; ++i) {
                edge += block.widths[i];
                if (edge > lx)
                    break;
                ++under;
            }
            index = c + under;
            return true;
        }
        if (by <= ly)
            candidate = static_cast<s32>(k);
        c += block.getCharCount();
    }
    if (candidate < 0)
        return false;
    const SUnbreakableTextBlock& chosen = blocks[static_cast<u32>(candidate)];
    index = chosen.firstChar + chosen.getCharCount() - (static_cast<u32>(candidate) + 1 == blocks.size() ? 0 : 1);
    return true;
}

void WebDocumentTextNode::getSelectionRects(s32 lo, s32 hi, std::vector<rect<s32>>& out) const
{
    for (u32 k = 0; k < blocks.size(); ++k) {
        const SUnbreakableTextBlock& block = blocks[k];
        const s32 first = block.firstChar;
        const s32 end = first + block.getCharCount();
        const bool meets = (first >= lo && first < hi) || (end >= lo && end < hi) || (lo >= first && lo < end) ||
                           (hi >= first && hi < end);
        if (!meets)
            continue;
        if (!block.span) {
            out.push_back(rect<s32>(block.position.x, block.position.y,
                                    saturatingSum(block.position.x, block.size.width),
                                    saturatingSum(block.position.y, block.size.height)));
            continue;
        }
        // One rectangle for the contiguous selected characters of the block.
        const s32 from = lo > first ? lo : first;
        const s32 to = hi < end ? hi : end;
        if (from >= to)
            continue;
        s64 x1 = block.position.x;
        s64 x2 = x1;
        for (s32 i = first; i < to; ++i) {
            const u32 w = static_cast<u32>(i - first);
            const s32 width = w < block.widths.size() ? block.widths[w] : 0;
            if (i < from)
                x1 += width;
            x2 += width;
        }
        out.push_back(rect<s32>(saturateLayout(x1), block.position.y, saturateLayout(x2),
                                saturatingSum(block.position.y, block.size.height)));
    }
}

bool WebDocumentTextNode::isPointInSelection(s32 x, s32 y) const
{
    if (!hasSelection())
        return false;
    const s32 lo = selectionStart < selectionEnd ? selectionStart : selectionEnd;
    const s32 hi = selectionStart < selectionEnd ? selectionEnd : selectionStart;
    const position2d<s32> local(saturateLayout(static_cast<s64>(x) - LayoutPosition.x),
                                saturateLayout(static_cast<s64>(y) - LayoutPosition.y));
    std::vector<rect<s32>> selected;
    getSelectionRects(lo, hi, selected);
    for (const rect<s32>& r : selected)
        if (r.isPointInside(local))
            return true;
    return false;
}
