// The Select tool's drags: the dragging rectangles follow the pointer, and
// the release writes them (or a table border, a waypoint, a line end) to the
// document in one undo step.
#include <unordered_set>

#include "document/Diagram.h"
#include "document/ElementTypeId.h"
#include "document/UndoScope.h"
#include "editor/CanvasHandles.h"
#include "editor/CanvasState.h"
#include "editor/EditorHost.h"
#include "editor/LineTool.h"
#include "editor/SelectTool.h"
#include "editor/SelectionModel.h"
#include "editor/SelfLoopLines.h"
#include "nodes/WebDocumentLineNode.h"

using kel::s32;
using kel::s64;

namespace {

// Far beyond anything a node stores, yet a width or a sum of two stays an int.
constexpr s64 kDragLimit = s64(1) << 29;

// Callers pass s64 sums and bounds that themselves fit an s32, so the cast cannot lose anything.
s32 held(s64 v, s64 low, s64 high)
{
    return static_cast<s32>(v < low ? low : (v > high ? high : v));
}

// Bounds a coordinate while the drag runs. At the limits of -2^29 and 2^29 a rectangle is at most
// 2^30 wide, which still fits an s32.
s32 dragCoord(s64 v)
{
    return held(v, -kDragLimit, kDragLimit);
}

// Used only when writing to the document. A node's stored range is narrower than what a drag may
// show, so the release clamps again.
s32 storedPosition(s64 v)
{
    return held(v, -WebDocumentNode::kMaxStoredCoordinate, WebDocumentNode::kMaxStoredCoordinate);
}

// Sizes stop at 0 where positions may go negative.
s32 storedSize(s64 v)
{
    return held(v, 0, WebDocumentNode::kMaxStoredCoordinate);
}

// Starts at the parent, so a node in the set does not count as its own ancestor. The cost is the
// node's depth, whatever the number of dragged nodes.
bool isDescendantOfAny(const WebHierarchicalElement* node,
                       const std::unordered_set<const WebHierarchicalElement*>& dragged)
{
    for (const WebHierarchicalElement* p = node->getParent(); p; p = p->getParent())
        if (dragged.count(p))
            return true;
    return false;
}

} // namespace

// Moves the rectangle to a multiple of kGrid and keeps its size. The division truncates toward
// zero, so positive coordinates move left and up, negative ones right and down.
void SelectTool::snapRectPositionToGrid(area& r)
{
    // Read before the corner changes, since the lower right corner is rebuilt from them.
    const s32 w = r.getWidth(), h = r.getHeight();
    r.upperLeftCorner.x = kGrid * (r.upperLeftCorner.x / kGrid);
    r.upperLeftCorner.y = kGrid * (r.upperLeftCorner.y / kGrid);
    r.lowerRightCorner.x = r.upperLeftCorner.x + w;
    r.lowerRightCorner.y = r.upperLeftCorner.y + h;
}

// ---- Moves

void SelectTool::updateLineEndPreview()
{
    // Without a selected line on this page the previous preview stays as it is; nothing here
    // touches the document.
    WebDocumentNode* sel = host.GetSelection().GetSelectedNodeOnPage(page, false, false);
    if (!sel || !sel->isType(ETI_LINE))
        return;
    auto* line = static_cast<WebDocumentLineNode*>(sel);
    const point& p = state.currentPoint;
    // The preview is the one segment next to the dragged end: the pointer on one side, the
    // neighbouring point of the line on the other.
    if (state.activeHandle == EditorHandle::LineStart) {
        state.lineEndPreviewFrom = p;
        state.lineEndPreviewTo = line->getPointAfterStart();
    } else {
        state.lineEndPreviewFrom = line->getPointBeforeEnd();
        state.lineEndPreviewTo = p;
    }
    // Highlights the node under the pointer that the end could attach to. Over the page itself, or
    // over nothing, an empty area replaces the last highlight.
    WebDocumentNode* under = findCanvasNodeAt(page, p, NodeAtPoint::Attachable);
    state.nodeHighlight = under && under != static_cast<WebDocumentNode*>(page) ? under->getLayoutRect() : area();
}

// Computes d.current from the pointer. The modes are 0 to 3 for the corners (top left, top right,
// bottom left, bottom right), 4 top, 5 bottom, 6 left, 7 right and 8 for a move. With aspect, the
// caller must have made sure that the starting width is not zero, because the ratio divides by it.
void SelectTool::resizeRect(SDraggingRect& d, s32 mode, bool aspect)
{
    // Widened before subtracting, so two far apart points cannot overflow.
    const s64 dx = static_cast<s64>(state.currentPoint.x) - state.pressPoint.x;
    const s64 dy = static_cast<s64>(state.currentPoint.y) - state.pressPoint.y;
    const bool corner = mode <= 3;
    // Free resizes and moves start again from d.start with the total pointer offset each time, so
    // clamping and snapping never add up over a gesture. The aspect branch sets its x straight
    // from the pointer instead.
    const area& from = aspect && corner ? d.current : d.start;
    s64 x1 = from.upperLeftCorner.x, y1 = from.upperLeftCorner.y;
    s64 x2 = from.lowerRightCorner.x, y2 = from.lowerRightCorner.y;
    // Edge handles do not come here even with aspect set; they resize one side freely.
    if (aspect && corner) {
        // The dragged x follows the pointer; the height follows the width.
        const double ratio = static_cast<double>(d.start.getHeight()) / d.start.getWidth();
        const bool left = mode == 0 || mode == 2;
        (left ? x1 : x2) = state.currentPoint.x;
        if (x2 - x1 < kMinSize)
            x2 = x1 + kMinSize;
        // The ratio comes from the starting rectangle, so rounding does not drift. For example, a
        // 200 by 100 start has ratio 0.5, and a width dragged to 300 gives a height of 150. Top
        // handles keep the bottom edge and move y1, bottom handles keep the top edge and move y2.
        const double grown = ratio * static_cast<double>(x2 - x1);
        if (mode <= 1)
            y1 = kel::core::saturatingCast<s64>(static_cast<double>(y2) - grown);
        else
            y2 = kel::core::saturatingCast<s64>(static_cast<double>(y1) + grown);
    } else {
        const bool left = mode == 0 || mode == 2 || mode == 6;
        const bool right = mode == 1 || mode == 3 || mode == 7;
        const bool top = mode == 0 || mode == 1 || mode == 4;
        const bool bottom = mode == 2 || mode == 3 || mode == 5;
        if (mode == 8) {
            // The whole rectangle moves, so the limit holds its corner and
            // never squeezes its size.
            const s64 w = x2 - x1, h = y2 - y1;
            // Only the upper left corner is clamped, with the size taken off the upper bound. With
            // a width of 100 the corner stops at kDragLimit - 100, so the right edge ends exactly
            // on the limit.
            x1 = held(x1 + dx, -kDragLimit, kDragLimit - w);
            y1 = held(y1 + dy, -kDragLimit, kDragLimit - h);
            x2 = x1 + w;
            y2 = y1 + h;
        } else {
            if (left)
                x1 += dx;
            if (right)
                x2 += dx;
            if (top)
                y1 += dy;
            if (bottom)
                y2 += dy;
            // When the rectangle gets too narrow the dragged side gives way and the opposite one
            // stays, so pulling the left edge past the right one leaves x1 at x2 - kMinSize.
            if ((left || right) && x2 - x1 < kMinSize)
                (left ? x1 = x2 - kMinSize : x2 = x1 + kMinSize);
            if ((top || bottom) && y2 - y1 < kMinSize)
                (top ? y1 = y2 - kMinSize : y2 = y1 + kMinSize);
        }
    }
    d.current = area(dragCoord(x1), dragCoord(y1), dragCoord(x2), dragCoord(y2));
    if (mode != 8)
        return;
    // Only moves snap. This follows the clamp, so the snapped corner is what the drop target
    // search and the release see.
    if (host.GetViewFlags().snapToGrid)
        snapRectPositionToGrid(d.current);
    // The marker is found from the pointer, not from the rectangle's corner, just as dropAt gets
    // the pointer on release.
    if (d.showsDropMarker && d.node)
        d.node->findDropSlot(state.currentPoint.x, state.currentPoint.y, &d.dropMarkerStart, &d.dropMarkerEnd);
}

// Chooses the node that would become the parent if the button were released now. The first
// rectangle decides for the whole selection; finishDrag asks again for each node.
void SelectTool::updateDropTarget()
{
    // Cleared before any early return, otherwise finishDrag could use a target the pointer has
    // already left.
    state.dropTargetHighlight = area();
    state.dropTarget = nullptr;
    if (!page || state.draggingRects.size() == 0)
        return;
    const SDraggingRect& first = state.draggingRects[0];
    WebDocumentNode* node = first.node;
    // Lines stay children of the page.
    if (!node || node->isType(ETI_LINE))
        return;
    const point& corner = first.current.upperLeftCorner;
    // The search uses the rectangle's upper left corner, which may lie well away from the pointer.
    WebDocumentNode* candidate = page->findNodeAt(corner.x, corner.y, node, true, true, false);
    // A node cannot go into itself or into something it contains, as that would make a loop in the
    // tree.
    if (!candidate || candidate == node || node->containsElement(candidate) || !node->acceptsDraggedNode(candidate))
        return;
    // A direct child of the page that is dropped on the page keeps its parent. A nested node over
    // the page does get the page as its target, which is how it leaves its old parent.
    if (candidate == static_cast<WebDocumentNode*>(page) && node->getParent() == page)
        return;
    state.dropTarget = candidate;
    state.dropTargetHighlight = candidate->getLayoutRect();
}

// Runs for each pointer move and changes only the drag state; the finish methods write the
// document.
void SelectTool::updateDrag(bool keepAspect)
{
    if (!state.isMovingOrResizing())
        return;
    // Tested before the rectangles, because a line end drag does not depend on them.
    if (state.isDraggingLineEnd()) {
        updateLineEndPreview();
        return;
    }
    if (state.draggingRects.size() == 0)
        return;
    // A moving selection counts as mode 8 whatever handle is active.
    const s32 mode = state.movingSelection ? 8 : handleIndex(state.activeHandle);
    if (mode > 8)
        return; // the markers drag nothing
    for (kel::u32 i = 0; i < state.draggingRects.size(); ++i) {
        SDraggingRect& d = state.draggingRects[i];
        // Decided per rectangle: one with no width or no height has no usable ratio and is resized
        // freely.
        const bool aspect = keepAspect && d.start.getWidth() != 0 && d.start.getHeight() != 0;
        resizeRect(d, mode, aspect);
    }
    if (mode == 8)
        updateDropTarget();
}

// ---- Release

void SelectTool::finishDrag()
{
    if (!state.isMovingOrResizing() || !page) {
        state.resetDrag();
        return;
    }
    // A line end is written by finishLineEndDrag; here its drag is only ended.
    if (state.isDraggingLineEnd() || state.draggingRects.size() == 0) {
        state.resetDrag();
        return;
    }
    const bool isMove = state.movingSelection || state.activeHandle == EditorHandle::Move;
    // Holds all dragged elements before the first one is written, so that the ancestor test and
    // the self-loop index do not depend on the order of the rectangles.
    std::unordered_set<const WebHierarchicalElement*> dragged;
    for (kel::u32 i = 0; i < state.draggingRects.size(); ++i)
        dragged.insert(state.draggingRects[i].node);
    // Lines that connect a node to itself: one walk of the page per gesture,
    // not one per dragged node. Resizes move no waypoints.
    const SelfLoopLines selfLoops(isMove ? page : nullptr, dragged);
    {
        // All writes below share this scope's undo manager. The block closes the scope before the
        // drag state is reset.
        UndoScope scope;
        UndoManager* undo = scope.getUndoManager();
        const bool alone = state.draggingRects.size() == 1;
        for (kel::u32 i = 0; i < state.draggingRects.size(); ++i) {
            SDraggingRect& d = state.draggingRects[i];
            WebDocumentNode* node = d.node;
            // Gone from the page during the gesture, or carried by an ancestor.
            if (!node || node->getPage(true) != page || isDescendantOfAny(node, dragged))
                continue;
            // Page coordinates until one of the branches below takes off the parent's position,
            // which must happen at most once.
            s64 a = d.current.upperLeftCorner.x, b = d.current.upperLeftCorner.y;
            WebDocumentNode* target = state.dropTarget;
            bool placed = false;
            // The target was chosen for the first rectangle at the last pointer move, so it is
            // tested again for this node, beginning with whether the page still contains it.
            if (target && !d.isLine && page->containsElement(target) && node->acceptsDraggedNode(target) &&
                !node->containsElement(target)) {
                // The tree may refuse (too deep there): then the node stays
                // where it was, rather than landing at the drop point under
                // its old parent, which the user did not ask for.
                if (!node->setParent(target, undo))
                    continue;
                // A rectangle at 340, 220 dropped into a node at 300, 200 is stored as 40, 20.
                a -= target->getLayoutPosition().x;
                b -= target->getLayoutPosition().y;
                // Reordering by dropAt is for a single dragged node; in a larger selection such
                // nodes just get a position.
                placed = true;
            } else if (alone && isMove && node->isReorderedByDragging()) {
                node->dropAt(state.currentPoint.x, state.currentPoint.y, undo);
                placed = true; // a topic keeps page coordinates
            }
            // Read after setParent, so this is the new parent when the node was dropped into one.
            WebHierarchicalElement* parent = node->getParent();
            const bool nodeParent = parent && parent->isType(ETI_NODE);
            // No new parent was set, so the position is made relative to the present one.
            if (!placed && nodeParent) {
                a -= static_cast<WebDocumentNode*>(parent)->getLayoutPosition().x;
                b -= static_cast<WebDocumentNode*>(parent)->getLayoutPosition().y;
            }
            if (isMove) {
                // Taken from the rectangles rather than the pointer, so snapping is included: a
                // corner going from 100, 50 to 120, 40 gives 20, -10.
                const point delta(d.current.upperLeftCorner.x - d.start.upperLeftCorner.x,
                                  d.current.upperLeftCorner.y - d.start.upperLeftCorner.y);
                if (d.isLine) {
                    auto* line = static_cast<WebDocumentLineNode*>(node);
                    line->moveAllWaypoints(delta.x, delta.y, undo);
                    // A free end goes with the line; an attached one follows its node.
                    if (delta.x != 0 || delta.y != 0) {
                        // An id of -1 marks an end that is attached to no node. The sum is made in
                        // s64 and then clamped, so it cannot overflow.
                        if (line->getFromId() == -1)
                            line->setFrom(storedPosition(s64(line->getFromCoords().x) + delta.x),
                                          storedPosition(s64(line->getFromCoords().y) + delta.y), nullptr, undo);
                        if (line->getToId() == -1)
                            line->setTo(storedPosition(s64(line->getToCoords().x) + delta.x),
                                        storedPosition(s64(line->getToCoords().y) + delta.y), nullptr, undo);
                    }
                } else if (nodeParent) {
                    selfLoops.moveWaypoints(node->getId(), delta.x, delta.y, undo);
                }
            }
            // Both are written for resizes too, since pulling a left or top side changes the
            // position as well as the size.
            node->setPosition(storedPosition(a), storedPosition(b), undo);
            node->setSize(storedSize(d.current.getWidth()), storedSize(d.current.getHeight()), undo);
        }
    }
    state.resetDrag();
}

void SelectTool::finishTableBorderDrag()
{
    if (!state.isDraggingTableBorder())
        return;
    // A press without movement resets the drag but opens no undo scope.
    if (state.currentPoint != state.pressPoint) {
        // With compoundParent set, a selected table cell stands for its table, and the border is
        // moved there.
        if (WebDocumentNode* node = host.GetSelection().GetSelectedNodeOnPage(page, true, true)) {
            UndoScope scope;
            node->dragResizeBorder(state.currentPoint.x, state.currentPoint.y, state.tableBorderIndex,
                                   scope.getUndoManager());
        }
    }
    state.resetDrag();
}

void SelectTool::finishWaypointDrag()
{
    if (!state.isDraggingWaypoint())
        return;
    WebDocumentNode* sel = host.GetSelection().GetSelectedNodeOnPage(page, false, false);
    if (sel && sel->isType(ETI_LINE)) {
        UndoScope scope;
        // The line gets both the press and the release point, and waypointPart tells it which part
        // was grabbed.
        static_cast<WebDocumentLineNode*>(sel)->applyDrag(scope.getUndoManager(), state.waypointPart,
                                                          state.pressPoint.x, state.pressPoint.y, state.currentPoint.x,
                                                          state.currentPoint.y);
    }
    state.resetDrag();
}

// Unlike the other finish methods this one does not reset the drag. It reads activeHandle to tell
// the two ends apart, so it has to run before the state is reset.
void SelectTool::finishLineEndDrag()
{
    WebDocumentNode* selected = host.GetSelection().GetSelectedNodeOnPage(page, false, false);
    // Releasing where the button went down leaves the line's connection as it was.
    if (!page || !selected || !selected->isType(ETI_LINE) || state.currentPoint == state.pressPoint)
        return;
    UndoScope scope;
    LineTool(SCanvasToolContext{state, page, host, site})
        .reconnect(static_cast<WebDocumentLineNode*>(selected), state.activeHandle == EditorHandle::LineStart,
                   state.currentPoint, scope.getUndoManager());
}
