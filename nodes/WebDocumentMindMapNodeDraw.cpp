// Drawing a mind-map topic: its connector and stub, the shape with a
// highlighted border while selected or edited, an underline for topics
// without background, and the topic image.
#include "nodes/WebDocumentMindMapNode.h"

#include "render/WebRenderer.h"

using namespace kel;

// Uses only geometry and line style that layout has already stored, so a topic must be laid out
// before it is drawn. The connector and stub come first and the shape paints over them; the
// underline comes last.
void WebDocumentMindMapNode::draw(WebRenderer* renderer)
{
    if (!renderer || !isVisible())
        return;
    renderer->drawQuadraticCurve(connectorStart, connectorEnd, connectorControl, effectiveLineColor,
                                 effectiveLineWidth, false, false);
    if (childTopics) {
        core::position2d<s32> from = stubStart, to = branchPoint;
        renderer->drawLine(from, to, effectiveLineColor, effectiveLineWidth, false, false);
    }
    // A width of 0 is left out so that a borderless topic gains no border, and the upper bound
    // keeps the + 1 below from overflowing. A selected topic of width 1 is drawn with 2.
    const bool highlighted = !renderer->isDrawing() && BorderWidth != 0 && BorderWidth < 0x7fffffff &&
                             (renderer->getSelectedElement() == this || renderer->getEditedTextNode() == this);
    const s32 border = BorderWidth;
    if (highlighted)
        BorderWidth = border + 1;
    WebDocumentShapeNode::draw(renderer);
    // Layout reads this field too: left at 2 instead of 1, spacing() would return 4 instead of 3
    // and the branch would spread.
    BorderWidth = border;
    if (hasNoBackground()) {
        const core::rect<s32> r = getLayoutRect();
        // The bottom edge is also where computeConnector and computeBranchPoint attach the lines
        // of a topic without background, so underline, connector and stub meet.
        core::position2d<s32> from(r.upperLeftCorner.x, r.lowerRightCorner.y);
        core::position2d<s32> to = r.lowerRightCorner;
        renderer->drawLine(from, to, effectiveLineColor, effectiveLineWidth, false, false);
    }
}

void WebDocumentMindMapNode::drawDecorations(WebRenderer* renderer)
{
    if (!renderer || !image)
        return;
    core::rect<s32> area = getLayoutRect();
    // The image's height follows from its proportions and is not limited by the topic's height, so
    // a tall image would run out below without the clip.
    renderer->setClipRect(area);
    core::rect<s32> box = imageBox;
    renderer->drawImageScaled(box, image.get(), nullptr, false);
    renderer->resetClip();
}
