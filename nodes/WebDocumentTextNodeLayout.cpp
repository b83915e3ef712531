// The text node's flow: runs and inline nodes become blocks on lines, lines are
// aligned, and the caret, the text bounds and the character under a point are
// read from the blocks.
#include "nodes/WebDocumentTextNode.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>
#include "document/WebHyperlinkData.h"
#include "nodes/WebTextSpan.h"
#include "nodes/paragraphStretches.h"
#include "render/WebRenderer.h"

using kel::s32;
using kel::s64;
using kel::u32;
using kel::u64;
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

// The first line break in text[from, length), or length: a long text is searched
// with the library's wide search, many units at a time.
u32 nextLineBreak(const wchar_t* text, u32 from, u32 length)
{
    const wchar_t* found = from < length ? std::wmemchr(text + from, L'\n', length - from) : nullptr;
    return found ? static_cast<u32>(found - text) : length;
}

// How many values two arrays have in common from their starts: compared a block at
// a time with the library's comparison, then one by one within the block that differs.
template <typename T>
u32 commonPrefix(const T* a, const T* b, u32 count)
{
    constexpr u32 kBlock = 1024;
    u32 at = 0;
    while (at + kBlock <= count && std::memcmp(a + at, b + at, kBlock * sizeof(T)) == 0)
        at += kBlock;
    while (at < count && a[at] == b[at])
        ++at;
    return at;
}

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
    // Runs flowed so far.
    u32 runs = 0;
    // Of the run being flowed: its text is as in the last flow before keptPrefix
    // and, moved by shift, from keptSuffix on.
    const WebTextSpan* keptSpan = nullptr;
    u32 keptPrefix = 0;
    u32 keptSuffix = 0;
    s32 shift = 0;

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

bool WebDocumentTextNode::lastFlowStillHolds(WebRenderer* renderer)
{
    if (!lastFlow.valid || !renderer || lastFlow.size != LayoutSize || lastFlow.breaks != allowsLineBreaks() ||
        lastFlow.wraps != wrapsAtNodeWidth() || lastFlow.verticalAlignment != getTextVerticalAlignment())
        return false;
    const u64 revision = renderer->getMeasureRevision();
    if (revision == 0)
        return false;
    u32 run = 0;
    for (WebHierarchicalElement* child : getChildren()) {
        if (child->isType(ETI_NODE) && static_cast<WebDocumentNode*>(child)->isFlowPositioned())
            return false;
        if (!child->isType(ETI_TEXT_SPAN))
            continue;
        if (run >= flowedRuns.size())
            return false;
        WebTextSpan* span = static_cast<WebTextSpan*>(child);
        const SFlowedRun& last = flowedRuns[run++];
        const stringw& text = span->getText();
        if (last.span != span || last.revision != revision || last.textSize() != text.size() ||
            last.link != (span->getHyperlink() != nullptr) || last.alignment != span->getFont(false).getAlignment() ||
            !last.sameFont(span->getFont(true)) || !last.sameText(text))
            return false;
    }
    return run == flowedRuns.size();
}

void WebDocumentTextNode::layoutTextFlow(WebRenderer* renderer)
{
    if (lastFlowStillHolds(renderer)) {
        LayoutSize = lastFlow.sizeAfter;
        return;
    }
    lastFlow.valid = false;
    const kel::core::dimension2d<s32> sizeBefore = LayoutSize;
    // Runs moved as the list grows would copy their fonts' names.
    flowedRuns.reserve(getChildren().size());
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
    flowedRuns.keep(state.runs);
    pointBlocksAtRuns();
    onTextLaidOut();
    alignLines();
    lastFlow.valid = true;
    lastFlow.size = sizeBefore;
    lastFlow.sizeAfter = LayoutSize;
    lastFlow.breaks = state.breaks;
    lastFlow.wraps = state.wraps;
    lastFlow.verticalAlignment = getTextVerticalAlignment();
}

void WebDocumentTextNode::flowInlineNode(FlowState& state, WebDocumentNode* child)
{
    const kel::core::dimension2d<s32> size = child->getLayoutSize();
    if (state.breaks && state.overflows(size.width))
        state.newLine(size.height);
    SUnbreakableTextBlock& block = nextBlock(state);
    block.element = child;
    block.text = SPiece<wchar_t>();
    block.widths = SPiece<s32>();
    block.position = position2d<s32>(state.x, state.y);
    block.size = size;
    block.firstChar = state.charIndex;
    block.line = state.line;
    state.advance(size.width, size.height, 1);
    child->setLayoutPosition(saturatingOffset(LayoutPosition, block.position.x, block.position.y));
}

// Room is made apart, so that making a block where there is room stays small enough
// to be inlined where every block is placed.
void WebDocumentTextNode::growBlocks()
{
    blocks.reallocate(blocks.size() * 2 + 1);
}

// These run for every block of every flow: inline, a page's first layout spends
// less on calling them than on what they do. A block made past those of the last
// layout starts out reset.
inline WebDocumentTextNode::SUnbreakableTextBlock& WebDocumentTextNode::appendBlock(u32& placed)
{
    if (blocks.size() == blocks.allocatedSize())
        growBlocks();
    ++placed;
    return blocks.emplaceBack();
}

inline WebDocumentTextNode::SUnbreakableTextBlock& WebDocumentTextNode::nextBlock(FlowState& state)
{
    if (state.placed == blocks.size())
        return appendBlock(state.placed);
    SUnbreakableTextBlock& block = blocks[state.placed++];
    block.element = nullptr;
    block.span = nullptr;
    block.hyperlink = false;
    block.wrapped = false;
    block.joined = false;
    return block;
}

void WebDocumentTextNode::reserveBlocks(const FlowState& state, const stringw& text, u32 cutCount)
{
    // Every piece holds a character at least, so a list with room for as many blocks
    // as characters needs no count.
    const u32 length = text.size();
    const u64 room = blocks.allocatedSize();
    if (room >= static_cast<u64>(state.placed) + length)
        return;
    // Counted without a branch, so that the compiler counts several units at a time.
    u32 separators = 0;
    const wchar_t* units = text.c_str();
    for (u32 i = 0; i < length; ++i) {
        const wchar_t c = units[i];
        separators += static_cast<u32>((c == L' ') | (c == L'\t') | (c == L'\n'));
    }
    const u64 pieces = static_cast<u64>(cutCount) + 1 + separators;
    const u64 needed = static_cast<u64>(state.placed) + pieces;
    if (needed <= room)
        return;
    // Grown at least twofold, as appending would, so runs after runs stay linear.
    const u64 grown = room * 2 + 1;
    blocks.reallocate(static_cast<u32>(needed > grown ? needed : grown));
}

inline WebDocumentTextNode::SUnbreakableTextBlock& WebDocumentTextNode::placeTextBlock(FlowState& state,
                                                                                       WebTextSpan* span, bool link,
                                                                                       u32 start, u32 count, s32 width,
                                                                                       s32 height, u32 widthCount)
{
    SUnbreakableTextBlock& block = nextBlock(state);
    block.span = span;
    block.hyperlink = link;
    // Counts only: the run's text and widths are its own once the flow has remembered it.
    block.text = SPiece<wchar_t>(nullptr, count);
    block.widths = SPiece<s32>(nullptr, widthCount);
    block.run = state.runs;
    block.sourceStart = start;
    block.position = position2d<s32>(state.x, state.y);
    block.size = kel::core::dimension2d<s32>(width, height);
    block.firstChar = state.charIndex;
    block.line = state.line;
    state.advance(width, height, static_cast<s32>(count));
    return block;
}

void WebDocumentTextNode::pointBlocksAtRuns()
{
    for (u32 k = 0; k < blocks.size(); ++k) {
        SUnbreakableTextBlock& block = blocks[k];
        if (!block.span)
            continue;
        const SFlowedRun& run = flowedRuns[block.run];
        block.text = SPiece<wchar_t>(run.textData() + block.sourceStart, block.text.size());
        const u32 widthCount = block.widths.size();
        block.widths = SPiece<s32>(widthCount ? run.widths.const_pointer() + block.sourceStart : nullptr, widthCount);
    }
}

// The widths of a text holding line breaks, paragraph by paragraph, a line break
// 0 wide (as the renderer measures each stretch between line breaks alone), and
// the height of one line: the tallest paragraph's, or the font's line height when
// every paragraph is empty. A paragraph too long to measure at once goes in
// stretches (paragraphStretches), each measured and cached on its own.
s32 WebDocumentTextNode::measureParagraphs(WebRenderer* renderer, const stringw& t, const SFontStyle& font,
                                           kel::core::dynarray<s32>& widths, kel::core::dynarray<u32>& cuts,
                                           std::vector<SMeasuredStretch>& stretches, const FlowState& state,
                                           const SFlowedRun* keptFrom)
{
    s32 height = -1;
    kel::core::dynarray<s32> part;
    const u32 length = t.size();
    widths.setUsed(0);
    cuts.setUsed(0);
    stretches.clear();
    if (widths.allocatedSize() < length)
        widths.reallocate(length);
    auto append = [&](const s32* values, u32 count) {
        const u32 at = widths.size();
        widths.setUsed(at + count);
        if (count)
            std::memcpy(&widths[at], values, count * sizeof(s32));
    };
    // The stretch of the last flow starting where this one starts, when everything
    // cutting it looks at (up to a stretch's length on) has not changed: its end,
    // widths and height are what cutting and measuring would give again.
    auto keptStretch = [&](u32 from) -> const SMeasuredStretch* {
        if (!keptFrom)
            return nullptr;
        const bool inPrefix = static_cast<u64>(from) + paragraphStretches::kMaxLength < state.keptPrefix;
        if (!inPrefix && from < state.keptSuffix)
            return nullptr;
        const s64 oldFrom = inPrefix ? from : static_cast<s64>(from) - state.shift;
        const auto& old = keptFrom->stretches;
        const auto it = std::lower_bound(old.begin(), old.end(), oldFrom,
                                         [](const SMeasuredStretch& a, s64 b) { return a.from < b; });
        if (it == old.end() || it->from != oldFrom)
            return nullptr;
        return &*it;
    };
    u32 s = 0;
    while (s < length) {
        const u32 e = nextLineBreak(t.c_str(), s, length);
        for (u32 from = s; from < e;) {
            u32 to = 0;
            s32 h = 0;
            if (const SMeasuredStretch* kept = keptStretch(from)) {
                const u32 oldFrom = kept->from;
                to = from + (kept->to - oldFrom);
                h = kept->height;
                append(keptFrom->widths.const_pointer() + oldFrom, to - from);
            } else {
                to = paragraphStretches::nextEnd(t.c_str(), from, e);
                const stringw piece =
                    from == 0 && to == length ? t : t.subString(static_cast<s32>(from), static_cast<s32>(to - from));
                h = renderer->getTextExtent(piece, font).height;
                part.setUsed(0);
                renderer->getCharacterWidths(piece, font, part);
                const u32 got = part.size() < to - from ? part.size() : to - from;
                append(got ? &part[0] : nullptr, got);
                for (u32 i = got; i < to - from; ++i)
                    widths.pushBack(0);
            }
            if (h > height)
                height = h;
            stretches.push_back(SMeasuredStretch{from, to, h});
            if (to < e)
                cuts.pushBack(to);
            from = to;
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
    kel::core::dynarray<s32>& widths = flowWidths;
    kel::core::dynarray<u32>& cuts = flowCuts;
    widths.setUsed(0);
    cuts.setUsed(0);
    const u32 length = t.size();
    const bool hasNewline = nextLineBreak(t.c_str(), 0, length) < length;
    compareWithLastFlow(state, span, t);
    const u64 revision = renderer->getMeasureRevision();
    std::vector<SMeasuredStretch>& stretches = flowStretches;
    stretches.clear();
    if (t.empty()) {
        h = renderer->getLineHeight(font);
    } else if ((state.breaks && hasNewline) || length > paragraphStretches::kMaxLength) {
        // Cut at its line breaks (its width decides nothing then) and long paragraphs
        // in stretches: an edit measures one stretch again, and where nothing changed,
        // the stretches of the last flow serve.
        const SFlowedRun* last = state.keptSpan ? &flowedRuns[state.runs] : nullptr;
        const bool reusable = last && revision != 0 && last->revision == revision && last->sameFont(font);
        h = measureParagraphs(renderer, t, font, widths, cuts, stretches, state, reusable ? last : nullptr);
        w = sumWidths(widths.size() ? &widths[0] : nullptr, widths.size());
    } else {
        const kel::core::dimension2d<s32> extent = renderer->measureText(t, font, widths);
        w = extent.width;
        h = extent.height;
    }
    const u32 widthCount = widths.size();
    const wchar_t* text = t.c_str();
    const s32* allWidths = widthCount ? widths.const_pointer() : nullptr;
    // Characters [from, to) as one block, pieceWidth wide.
    auto place = [&](u32 from, u32 to, s32 pieceWidth) {
        const u32 pieceWidths = from < widthCount ? (to < widthCount ? to : widthCount) - from : 0;
        placeTextBlock(state, span, link, from, to - from, pieceWidth, h, pieceWidths);
    };
    auto widthOf = [&](u32 from, u32 to) {
        const u32 pieceWidths = from < widthCount ? (to < widthCount ? to : widthCount) - from : 0;
        return sumWidths(pieceWidths ? allWidths + from : nullptr, pieceWidths);
    };
    if (!(state.breaks && (state.overflows(w) || hasNewline))) {
        // One line: one block, or when it is too long for one, its stretches and
        // paragraphs joined.
        u32 from = 0;
        u32 nextCut = 0;
        while (from < length) {
            u32 to = length;
            if (length > paragraphStretches::kMaxLength) {
                to = nextCut < cuts.size() ? cuts[nextCut] : length;
                for (u32 i = from; i < to; ++i)
                    if (text[i] == L'\n') {
                        to = i + 1;
                        break;
                    }
                if (nextCut < cuts.size() && to == cuts[nextCut])
                    ++nextCut;
            }
            place(from, to, to - from == length ? w : widthOf(from, to));
            blocks.getLast().joined = from > 0;
            from = to;
        }
        if (length == 0)
            place(0, 0, w);
        rememberFlowedRun(state, span, t, widths, revision, font, alignment, link);
        return;
    }

    // Cut into pieces after each blank, tab or line break, and where a word too long
    // for one stretch was cut (such pieces stay joined).
    reserveBlocks(state, t, cuts.size());
    u32 s = 0;
    u32 nextCut = 0;
    bool previousNewline = false;
    while (s < length) {
        while (nextCut < cuts.size() && cuts[nextCut] <= s)
            ++nextCut;
        const u32 cutAt = nextCut < cuts.size() ? cuts[nextCut] : length;
        u32 e = s;
        s32 pieceWidth = 0;
        if (cutAt <= widthCount) {
            // Every character has its width: the piece is summed as it is found.
            s64 sum = 0;
            while (e < cutAt && !isSeparator(text[e]))
                sum += allWidths[e++];
            if (e < cutAt)
                sum += allWidths[e];
            pieceWidth = saturateLayout(sum);
        } else {
            while (e < cutAt && !isSeparator(text[e]))
                ++e;
        }
        const bool newline = e < length && text[e] == L'\n';
        const u32 pieceEnd = e < cutAt ? e + 1 : cutAt;
        const bool joined = s > 0 && !isSeparator(text[s - 1]);
        if (cutAt > widthCount)
            pieceWidth = widthOf(s, pieceEnd);
        const bool wrapHere = !joined && state.overflows(pieceWidth) && state.blocksOnLine > 0;
        if (wrapHere || previousNewline)
            state.newLine(h);
        place(s, pieceEnd, pieceWidth);
        SUnbreakableTextBlock& placed = blocks[state.placed - 1];
        placed.joined = joined;
        if (wrapHere && !previousNewline)
            placed.wrapped = true;
        s = pieceEnd;
        previousNewline = newline;
    }
    if (previousNewline)
        state.newLine(0);
    rememberFlowedRun(state, span, t, widths, revision, font, alignment, link);
}

void WebDocumentTextNode::compareWithLastFlow(FlowState& state, const WebTextSpan* span, const stringw& t)
{
    state.keptSpan = nullptr;
    state.keptPrefix = state.keptSuffix = 0;
    state.shift = 0;
    if (state.runs >= flowedRuns.size() || flowedRuns[state.runs].span != span)
        return;
    const SFlowedRun& run = flowedRuns[state.runs];
    const wchar_t* last = run.textData();
    const u32 length = t.size();
    const u32 lastLength = run.textSize();
    const wchar_t* now = t.c_str();
    const u32 shorter = length < lastLength ? length : lastLength;
    const u32 prefix = commonPrefix(now, last, shorter);
    u32 suffix = 0;
    while (suffix < shorter - prefix && now[length - 1 - suffix] == last[lastLength - 1 - suffix])
        ++suffix;
    state.keptSpan = span;
    state.keptPrefix = prefix;
    state.keptSuffix = length - suffix;
    state.shift = static_cast<s32>(length) - static_cast<s32>(lastLength);
}

void WebDocumentTextNode::SFlowedRun::remember(const SFontStyle& runFont, const wchar_t* runText, std::size_t length)
{
    const stringw& name = runFont.fontName;
    const u32 needed = static_cast<u32>(length) + name.size();
    // Grown only, and without keeping what was there: all of it is written again.
    if (chars.allocatedSize() < needed) {
        chars.setUsed(0);
        chars.reallocate(needed);
    }
    chars.setUsed(needed);
    if (length)
        std::wmemcpy(chars.pointer(), runText, length);
    if (name.size())
        std::wmemcpy(chars.pointer() + length, name.c_str(), name.size());
    textLength = static_cast<u32>(length);
    fontSize = runFont.size;
    fontStyle = runFont.flags & SFontStyle::kFontStyleBits;
}

bool WebDocumentTextNode::SFlowedRun::sameText(const stringw& now) const
{
    return now.size() == textLength && (textLength == 0 || std::wmemcmp(textData(), now.c_str(), textLength) == 0);
}

bool WebDocumentTextNode::SFlowedRun::sameFont(const SFontStyle& now) const
{
    const stringw& name = now.fontName;
    return now.size == fontSize && (now.flags & SFontStyle::kFontStyleBits) == fontStyle &&
           chars.size() - textLength == name.size() &&
           (name.size() == 0 || std::wmemcmp(textData() + textLength, name.c_str(), name.size()) == 0);
}

void WebDocumentTextNode::rememberFlowedRun(FlowState& state, WebTextSpan* span, const stringw& t,
                                            kel::core::dynarray<s32>& widths, u64 revision, const SFontStyle& font,
                                            u32 alignment, bool link)
{
    // Runs are remembered in flow order, so a run not met before comes next.
    if (state.runs >= flowedRuns.size())
        flowedRuns.append();
    SFlowedRun& run = flowedRuns[state.runs++];
    run.span = span;
    run.remember(font, t.c_str(), t.size());
    // Exchanged, not copied: the widths are the run's now, and the scratch list
    // measures the next run into the room of this run's last widths.
    run.widths.swap(widths);
    run.revision = revision;
    run.alignment = alignment;
    run.link = link;
    run.stretches.swap(flowStretches);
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
    // The lines of one run share its alignment: asked once per run, not per line.
    const WebTextSpan* alignedSpan = nullptr;
    u32 alignment = SFontStyle::ALIGN_LEFT;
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
        if (blocks[i].span != alignedSpan) {
            alignedSpan = blocks[i].span;
            alignment = getBlockAlignment(blocks[i]);
        }
        switch (alignment) {
        case SFontStyle::ALIGN_RIGHT:
            for (u32 k = i; k < e; ++k)
                blocks[k].position.x = saturatingSum(blocks[k].position.x, free);
            break;
        case SFontStyle::ALIGN_CENTRE:
            for (u32 k = i; k < e; ++k)
                blocks[k].position.x = saturatingSum(blocks[k].position.x, free / 2);
            break;
        case SFontStyle::ALIGN_JUSTIFY: {
            // Only lines ended by wrapping inside a run; the share quirk keeps the
            // first gap wider, and the last block ends at the right edge. Joined
            // pieces move with the block they continue: they count as one.
            s32 units = 0;
            for (u32 k = i; k < e; ++k)
                units += blocks[k].joined && k > i ? 0 : 1;
            if (e < count && blocks[e].wrapped && units > 1) {
                const s32 share = static_cast<s32>(static_cast<double>(free) / units);
                const s32 rem = free - share * units;
                s32 unit = 0;
                for (u32 k = i + 1; k < e; ++k) {
                    if (!blocks[k].joined)
                        ++unit;
                    if (unit > 0)
                        blocks[k].position.x = saturateLayout(static_cast<s64>(blocks[k].position.x) +
                                                              static_cast<s64>(share) * (unit + 1) + rem);
                }
            }
            break;
        }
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
    if (v == 0)
        return;
    const s32 th = getTextBlockHeight();
    if (th == 0)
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
    // Each block knows the index of its first character (the flow counts them as it
    // places them): the text's length and the caret's block are read without
    // counting through the blocks after the caret's.
    textLength = blocks.empty() ? 0 : blocks.getLast().firstChar + blocks.getLast().getCharCount();
    for (u32 k = 0; k < blocks.size(); ++k) {
        const SUnbreakableTextBlock& block = blocks[k];
        const s32 j = block.firstChar;
        if (caret >= j && caret < j + block.getCharCount()) {
            position2d<s32> p = block.position;
            const u32 before = static_cast<u32>(caret - j);
            const u32 bounded = before < block.widths.size() ? before : block.widths.size();
            p.x = saturateLayout(static_cast<s64>(p.x) + sumWidths(bounded ? &block.widths[0] : nullptr, bounded));
            caretTop = p;
            caretBottom = position2d<s32>(p.x, saturatingSum(p.y, block.size.height));
            caretLine = block.line;
            return;
        }
    }
    if (caret == textLength)
        placeCaretAtEnd();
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

rect<s32> WebDocumentTextNode::getTextPressBounds() const
{
    rect<s32> bounds = getTextBounds();
    if (textLength != 0)
        return bounds;
    const rect<s32> node = getLayoutRect();
    const s32 insetX = node.getWidth() / 4, insetY = node.getHeight() / 4;
    bounds.addInternalRect(
        rect<s32>(saturatingSum(node.upperLeftCorner.x, insetX), saturatingSum(node.upperLeftCorner.y, insetY),
                  saturatingSum(node.lowerRightCorner.x, -insetX), saturatingSum(node.lowerRightCorner.y, -insetY)));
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
