// Drawing of the text node: background, selection, text blocks and the blinking caret.
#include "nodes/WebDocumentTextNode.h"

#include "core/kelTimer.h"
#include "nodes/NativeTextInput.h"
#include "document/WebHyperlinkData.h"
#include "nodes/WebTextSpan.h"
#include "render/WebRenderer.h"

using kel::s32;
using kel::s64;
using kel::u32;
using kel::core::position2d;
using kel::core::rect;

namespace {

const kel::video::SColor kSelectionColour(255, 127, 127, 127);
const kel::video::SColor kCaretColour(255, 0, 0, 0);
constexpr u32 kBlinkPeriod = 1000;
constexpr u32 kBlinkVisible = 500;

// Sums of node-relative and page coordinates, kept in range for crafted geometry.
s32 add(s64 a, s64 b, s64 c = 0)
{
    const s64 v = a + b + c;
    return static_cast<s32>(v > 2000000000 ? 2000000000 : (v < -2000000000 ? -2000000000 : v));
}

rect<s32> onPage(const rect<s32>& r, const position2d<s32>& at)
{
    return rect<s32>(add(r.upperLeftCorner.x, at.x), add(r.upperLeftCorner.y, at.y), add(r.lowerRightCorner.x, at.x),
                     add(r.lowerRightCorner.y, at.y));
}

} // namespace

void WebDocumentTextNode::draw(WebRenderer* renderer)
{
    if (!renderer || !intersectsRect(renderer) || !isVisible())
        return;
    drawBackgroundAndBorder(renderer);
    drawDecorations(renderer);
    const bool edited = renderer->getEditedTextNode() == this;
    // Text that lies within the box needs no clip: a clip set and reset for every
    // label is most of what a PDF page of many labels holds and costs to write.
    const bool clip = !edited && clipsText() && !textWithinBox(renderer);
    if (clip) {
        rect<s32> area = getLayoutRect();
        renderer->setClipRect(area);
    }
    if (!edited || !useNativeTextInput) {
        if (edited && hasSelection()) {
            const s32 lo = selectionStart < selectionEnd ? selectionStart : selectionEnd;
            const s32 hi = selectionStart < selectionEnd ? selectionEnd : selectionStart;
            drawSelection(renderer, lo, hi);
        }
        drawBlocks(renderer);
        if (edited)
            drawCaret(renderer);
    }
    if (clip)
        renderer->resetClip();
    drawChildren(renderer);
}

void WebDocumentTextNode::drawSelection(WebRenderer* renderer, s32 lo, s32 hi)
{
    std::vector<rect<s32>> selected;
    getSelectionRects(lo, hi, selected);
    for (const rect<s32>& r : selected) {
        rect<s32> area = onPage(r, LayoutPosition);
        renderer->drawRectangle(area, kSelectionColour, 0, kSelectionColour, false, false, false, nullptr);
    }
}

void WebDocumentTextNode::drawBlocks(WebRenderer* renderer)
{
    // Line by line: a line the view does not show is passed over whole, so a long
    // text costs one test per line, and drawing only what meets the view.
    u32 lineEnd = 0;
    renderer->beginTextPieces();
    for (u32 k = 0; k < blocks.size(); ++k) {
        if (k == lineEnd) {
            rect<s32> line = blockArea(k);
            for (lineEnd = k + 1; lineEnd < blocks.size() && blocks[lineEnd].line == blocks[k].line; ++lineEnd)
                line.addInternalRect(blockArea(lineEnd));
            if (!renderer->isRectVisible(line)) {
                k = lineEnd - 1;
                continue;
            }
        }
        const SUnbreakableTextBlock& block = blocks[k];
        if (!block.span)
            continue;
        const rect<s32> area(add(block.position.x, LayoutPosition.x), add(block.position.y, LayoutPosition.y),
                             add(block.position.x, LayoutPosition.x, block.size.width),
                             add(block.position.y, LayoutPosition.y, block.size.height));
        if (!renderer->isRectVisible(area))
            continue;
        const SDrawnPiece piece = drawnPieceOf(block);
        if (piece.length > 0)
            renderer->drawTextPiece(area.upperLeftCorner, piece.font, *piece.source, block.sourceStart, piece.length,
                                    block.memo);
    }
    renderer->endTextPieces();
}

WebDocumentTextNode::SDrawnPiece WebDocumentTextNode::drawnPieceOf(const SUnbreakableTextBlock& block) const
{
    // The renderer draws a line break as a new line: the break stays out of the call.
    // The piece is drawn as part of its run's text, as layout measured it, so painting
    // copies no text and the renderer can keep the piece's glyphs with the block.
    SDrawnPiece piece;
    if (!block.span)
        return piece;
    u32 length = block.text.size();
    while (length > 0 && block.text[length - 1] == L'\n')
        --length;
    piece.source = &block.span->getText();
    piece.font = block.span->getFont(block.hyperlink);
    if (nodeLink)
        piece.font.addFlags(SFontStyle::FLAG_UNDERLINE);
    piece.length = length;
    return piece;
}

rect<s32> WebDocumentTextNode::blockArea(u32 index) const
{
    const SUnbreakableTextBlock& block = blocks[index];
    return rect<s32>(add(block.position.x, LayoutPosition.x), add(block.position.y, LayoutPosition.y),
                     add(block.position.x, LayoutPosition.x, block.size.width),
                     add(block.position.y, LayoutPosition.y, block.size.height));
}

bool WebDocumentTextNode::textWithinBox(WebRenderer* renderer) const
{
    const rect<s32> box = getLayoutRect();
    for (u32 i = 0; i < blocks.size(); ++i) {
        const SUnbreakableTextBlock& block = blocks[i];
        if (!block.span)
            continue;
        const s64 left = block.position.x, top = block.position.y;
        if (left >= 0 && top >= 0 && left + block.size.width <= LayoutSize.width &&
            top + block.size.height <= LayoutSize.height)
            continue;
        // A line box reaches below its glyphs: two lines of digits overhang a box a
        // little lower than them and draw nothing outside it.
        const SDrawnPiece piece = drawnPieceOf(block);
        if (piece.length > 0 && !renderer->isTextPieceInkWithin(blockArea(i).upperLeftCorner, piece.font, *piece.source,
                                                                block.sourceStart, piece.length, block.memo, box))
            return false;
    }
    return true;
}

void WebDocumentTextNode::drawCaret(WebRenderer* renderer)
{
    const u32 elapsed = kel::os::Timer::getRealTime() - blinkStart;
    if (elapsed % kBlinkPeriod >= kBlinkVisible)
        return;
    position2d<s32> from(add(caretTop.x, LayoutPosition.x), add(caretTop.y, LayoutPosition.y));
    position2d<s32> to(add(caretBottom.x, LayoutPosition.x), add(caretBottom.y, LayoutPosition.y));
    renderer->drawLine(from, to, kCaretColour, 1, false, false);
}
