/*
 * Draws the canvas's editing feedback in one pass, each helper painting over what the earlier ones
 * left. paintCanvasOverlays is the entry point and passes one renderer to helpers that read the
 * canvas state and, where they need the selection or bitmaps, the scene. Neither is changed here,
 * so geometry and drag flags must be up to date before the call. Some helpers test for themselves
 * whether they apply, while the entry point tests the flags for the line, rubber band, waypoint
 * and table border drags.
 */
#include "editor/CanvasOverlayPainter.h"

#include "document/Diagram.h"
#include "document/WebDocumentNode.h"
#include "editor/SelectionModel.h"
#include "nodes/WebDocumentLineNode.h"
#include "render/WebRenderer.h"

using kel::s32;
using kel::core::position2d;
using kel::core::rect;
using kel::video::SColor;

namespace {

const SColor kWhite(255, 255, 255, 255);
const SColor kBlack(255, 0, 0, 0);
// Handles and the selection's corner squares are 7 units square.
constexpr s32 kSquare = 7;

void square(WebRenderer& renderer, const rect<s32>& area)
{
    renderer.drawRectangle(area, kWhite, 1, kBlack, false, false, false, nullptr);
}

void squareAt(WebRenderer& renderer, s32 x, s32 y)
{
    square(renderer, rect<s32>(x, y, x + kSquare, y + kSquare));
}

// Either extent is enough, so a highlight around a perfectly flat or upright node, with one side
// zero, is still outlined; only a rectangle with both at zero counts as unset.
bool hasSize(const rect<s32>& r)
{
    return r.getWidth() != 0 || r.getHeight() != 0;
}

// The multi-selection: line ends get squares; other nodes a dotted outline and,
// unless a drag is running, four corner squares 2 units outside their corners.
void paintMultiSelection(WebRenderer& renderer, const CanvasState& state, const SOverlayScene& scene)
{
    if (!scene.selection)
        return;
    const bool busy = state.isMovingOrResizing();
    const SelectionModel::NodeList& nodes = scene.selection->GetSelectedNodes();
    for (kel::u32 i = 0; i < nodes.size(); ++i) {
        WebDocumentNode* node = nodes[i];
        // The selection may hold nodes of another page, whose coordinates mean nothing on this
        // one.
        if (!node || node->getPage(false) != scene.page)
            continue;
        if (node->isType(ETI_LINE)) {
            const WebDocumentLineNode* line = static_cast<const WebDocumentLineNode*>(node);
            // Minus 3 centres the 7-unit square on the end: an end at x = 100 gives 97 to 104.
            // Lines leave the loop before the busy test, so their squares stay during a drag.
            squareAt(renderer, line->getLayoutStart().x - 3, line->getLayoutStart().y - 3);
            squareAt(renderer, line->getLayoutEnd().x - 3, line->getLayoutEnd().y - 3);
            continue;
        }
        const rect<s32> r = node->getLayoutRect();
        renderer.drawRectangleOutline(r, state.selectionColor, 1, true, false);
        if (busy)
            continue;
        // The 9 is the square's 7 plus the gap of 2, and the 11 is that 9 plus 2 on the far side.
        // For a node from x = 100 to 200, the left square spans 91 to 98 and the right one starts
        // at 91 + 100 + 11 = 202.
        const s32 x = r.upperLeftCorner.x - 9, y = r.upperLeftCorner.y - 9;
        const s32 w = r.getWidth(), h = r.getHeight();
        squareAt(renderer, x, y);
        squareAt(renderer, x + w + 11, y);
        squareAt(renderer, x, y + h + 11);
        squareAt(renderer, x + w + 11, y + h + 11);
    }
}

// The primary node's own frame, then (outlines off, not a topic) the frames of
// the node and its ancestors up to the page in the guide colour.
void paintPrimaryFrames(WebRenderer& renderer, const CanvasState& state, const SOverlayScene& scene)
{
    WebDocumentNode* primary = scene.primaryNode;
    if (!primary)
        return;
    // The primary is kept out of the multi-selection list, so an empty list means it is the only
    // node selected.
    const bool alone = !scene.selection || scene.selection->GetSelectedNodes().size() == 0;
    if (primary->showsEditorFrame(alone))
        renderer.drawRectangleOutline(primary->getLayoutRect(), state.selectionColor, 1, true, false);
    if (scene.showObjectOutlines || primary->isType(ETI_MIND_MAP_NODE))
        return;
    // The walk starts at the primary itself, so its frame is drawn again in the guide colour over
    // the one above. It stops at the page, or at the root if the page is not among the ancestors.
    for (WebHierarchicalElement* e = primary; e && e != scene.page; e = e->getParent()) {
        // The cast below is valid only for elements that are nodes; others are stepped over, and
        // the walk goes on to their parents.
        if (!e->isType(ETI_NODE))
            continue;
        WebDocumentNode* node = static_cast<WebDocumentNode*>(e);
        if (node->showsEditorFrame(alone))
            renderer.drawRectangleOutline(node->getLayoutRect(), state.guideColor, 1, true, false);
    }
}

void paintHandles(WebRenderer& renderer, const CanvasState& state, const SOverlayScene& scene)
{
    if (state.isMovingOrResizing())
        return;
    // The index ties state.handles to scene.handleBitmaps, so both must use the same handle order.
    for (s32 i = 0; i < kEditorHandleCount; ++i) {
        const SEditorHandle& h = state.handles[i];
        if (!h.visible)
            continue;
        // Markers are opaque pictures: no mask.
        const wxBitmap* bitmap = h.small && scene.smallMoveBitmap ? scene.smallMoveBitmap : scene.handleBitmaps[i];
        // A bitmap is placed by its upper left corner alone, while the square fills the whole
        // area. A handle flagged as having a bitmap still appears as a square when the scene
        // supplies none.
        if (h.hasBitmap && bitmap)
            renderer.drawBitmap(h.area.upperLeftCorner, *bitmap, false);
        else
            square(renderer, h.area);
    }
}

void paintDragPreviews(WebRenderer& renderer, const CanvasState& state)
{
    for (kel::u32 i = 0; i < state.draggingRects.size(); ++i) {
        const SDraggingRect& d = state.draggingRects[i];
        if (d.isLine)
            continue;
        // A drop marker replaces the outline of the dragged node, so each entry shows one or the
        // other.
        if (d.showsDropMarker)
            renderer.drawLine(d.dropMarkerStart, d.dropMarkerEnd, state.guideColor, 1, false, false);
        else
            renderer.drawRectangleOutline(d.current, state.guideColor, 1, false, false);
    }
}

void paintNodeHighlight(WebRenderer& renderer, const CanvasState& state)
{
    if (hasSize(state.nodeHighlight))
        renderer.drawRectangleOutline(state.nodeHighlight, state.guideColor, 1, false, false);
}

// The guide starts as the diagonal of the allowed range, and the dragged axis is then collapsed to
// one clamped value. With a range of (50, 20) to (250, 120) and the pointer at x = 300, a column
// border gives the line (250, 20) to (250, 120).
void paintTableGuide(WebRenderer& renderer, const CanvasState& state)
{
    position2d<s32> from = state.tableGuideMin;
    position2d<s32> to = state.tableGuideMax;
    if (state.draggingTableColumnBorder) {
        const s32 x = kel::core::clamp(state.currentPoint.x, from.x, to.x);
        from.x = to.x = x;
    }
    if (state.draggingTableRowBorder) {
        const s32 y = kel::core::clamp(state.currentPoint.y, from.y, to.y);
        from.y = to.y = y;
    }
    renderer.drawLine(from, to, state.guideColor, 1, false, false);
}

} // namespace

void paintCanvasOverlays(WebRenderer& renderer, const CanvasState& state, const SOverlayScene& scene)
{
    if (state.dropTargetHighlight.getWidth() != 0)
        renderer.drawRectangleOutline(state.dropTargetHighlight, state.targetColor, 2, false, false);
    paintMultiSelection(renderer, state, scene);
    paintPrimaryFrames(renderer, state, scene);
    paintHandles(renderer, state, scene);
    paintDragPreviews(renderer, state);
    if (state.isDraggingLineEnd()) {
        paintNodeHighlight(renderer, state);
        renderer.drawLine(state.lineEndPreviewFrom, state.lineEndPreviewTo, state.guideColor, 1, false, false);
    }
    if (scene.rubberBand) {
        rect<s32> band(state.pressPoint, state.currentPoint);
        // A drag up or left puts the press point at the lower right: (80, 60) to (30, 20) becomes
        // (30, 20) to (80, 60).
        band.normalizeCorners();
        renderer.drawRectangleOutline(band, state.guideColor, 1, false, false);
    }
    if (state.creatingLine) {
        paintNodeHighlight(renderer, state);
        renderer.drawLine(state.lineStart, state.lineEnd, state.guideColor, 1, false, false);
    }
    // The type test guards the cast, since the primary can be any node of the page.
    if (state.draggingWaypoint && scene.primaryNode && scene.primaryNode->isType(ETI_LINE))
        static_cast<WebDocumentLineNode*>(scene.primaryNode)
            ->drawDragFeedback(&renderer, state.waypointPart, state.pressPoint.x, state.pressPoint.y,
                               state.currentPoint.x, state.currentPoint.y, state.guideColor);
    if (state.isDraggingTableBorder())
        paintTableGuide(renderer, state);
}
