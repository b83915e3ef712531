/*
 * Turns presses, moves and releases of the left button into changes of selection, geometry and
 * parentage on one page. A press tries a handle, then a table border, then a node to move, then a
 * plain selecting click, and the first that takes the point decides what the later moves mean.
 * Moves write only to the shared CanvasState and the rubber-band selection; nodes keep their
 * geometry until the release. The release reads the last rectangles and drop target back from that
 * state, writes them through an UndoScope and resets the state, so press, move and release must
 * come in that order.
 */
#include "editor/DragGesture.h"

#include <unordered_set>
#include <vector>

#include "document/Diagram.h"
#include "document/ElementTypeId.h"
#include "document/UndoScope.h"
#include "editor/CanvasHandles.h"
#include "editor/SelectionModel.h"
#include "editor/SelfLoopLines.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentTextNode.h"

using kel::s32;
using kel::s64;

namespace {

// Far beyond anything a node stores, yet a width or a sum of two stays an int.
constexpr s64 kDragLimit = s64(1) << 29;

// Needs low <= high, with both inside the s32 range, or the final cast would lose bits. The three
// helpers below differ only in their limits.
s32 held(s64 v, s64 low, s64 high)
{
    return static_cast<s32>(v < low ? low : (v > high ? high : v));
}

// For rectangles still being dragged: the wide limit lets them leave the storable range, and only
// the release cuts them down to it.
s32 dragCoord(s64 v)
{
    return held(v, -kDragLimit, kDragLimit);
}

// For values about to be written to a node or a line end. Parent offsets and deltas must be
// applied first, since the limit is meant for the stored number.
s32 storedPosition(s64 v)
{
    return held(v, -WebDocumentNode::kMaxStoredCoordinate, WebDocumentNode::kMaxStoredCoordinate);
}

// A negative extent becomes 0, so a node is never given a negative size from here.
s32 storedSize(s64 v)
{
    return held(v, 0, WebDocumentNode::kMaxStoredCoordinate);
}

// The walk starts at the parent, so a node that is itself in the set does not count as its own
// descendant. finishDrag relies on that: its set holds every dragged node.
bool isDescendantOfAny(const WebHierarchicalElement* node,
                       const std::unordered_set<const WebHierarchicalElement*>& dragged)
{
    for (const WebHierarchicalElement* p = node->getParent(); p; p = p->getParent())
        if (dragged.count(p))
            return true;
    return false;
}

} // namespace

// The callback is copied into selection before it is moved into the member, because members are
// built in the order they are declared and selection comes before setEdited. Swapping the two
// declarations would hand selection an emptied callback.
DragGesture::DragGesture(CanvasState& state, Diagram* page, IEditorHost& host, CanvasSelection::EditCallback setEdited)
    : state(state), page(page), host(host), selection(page, host, setEdited), setEdited(std::move(setEdited))
{
}

void DragGesture::snapRectPositionToGrid(area& r)
{
    // The size is read before the corner changes, as it is worked out from both corners. A
    // rectangle from x 27 to 77 becomes 20 to 70, still 50 wide.
    const s32 w = r.getWidth(), h = r.getHeight();
    r.upperLeftCorner.x = kGrid * (r.upperLeftCorner.x / kGrid);
    r.upperLeftCorner.y = kGrid * (r.upperLeftCorner.y / kGrid);
    r.lowerRightCorner.x = r.upperLeftCorner.x + w;
    r.lowerRightCorner.y = r.upperLeftCorner.y + h;
}

// ---- Press

void DragGesture::addDraggingRect(WebDocumentNode* node)
{
    if (!node)
        return;
    SDraggingRect d;
    // Both copies begin as the laid-out rectangle: start stays fixed for the whole gesture,
    // current is rewritten on each move.
    d.current = d.start = node->getLayoutRect();
    d.node = node;
    d.isLine = node->isType(ETI_LINE);
    state.draggingRects.pushBack(d);
}

// Adds the selected nodes of this page behind the rectangles already there. The set is seeded with
// those first, so a pressed node that is also selected gets no second rectangle and is not moved
// twice. The page itself is left out, and so are nodes whose page is another one.
void DragGesture::addSelectionOnPage()
{
    std::unordered_set<const WebDocumentNode*> added;
    for (kel::u32 i = 0; i < state.draggingRects.size(); ++i)
        added.insert(state.draggingRects[i].node);
    const SelectionModel::NodeList& nodes = host.GetSelection().GetSelectedNodes();
    for (kel::u32 i = 0; i < nodes.size(); ++i) {
        WebDocumentNode* n = nodes[i];
        if (n && n != static_cast<WebDocumentNode*>(page) && n->getPage(true) == page && added.insert(n).second)
            addDraggingRect(n);
    }
}

// Answers false without touching the state when no handle is under the point, so that press can
// try the next kind. When one is hit, in-place editing ends before the drag state is set up.
bool DragGesture::pressHandle(const point& p, SPress& out)
{
    const EditorHandle h = CanvasHandles::hitTest(state, p);
    if (h == EditorHandle::None)
        return false;
    out.hit = true;
    if (setEdited)
        setEdited(nullptr);
    state.resetDrag();
    state.activeHandle = h;
    WebDocumentNode* sel = host.GetSelection().GetSelectedNodeOnPage(page, false, true);
    // Handle numbers up to Right resize, and only the primary node gets a rectangle. Move takes
    // the whole selection along, with the primary first, because updateDropTarget looks at
    // rectangle 0. Other handles get no rectangle and are reported to the canvas through marker.
    if (handleIndex(h) <= handleIndex(EditorHandle::Right)) {
        addDraggingRect(sel);
    } else if (h == EditorHandle::Move) {
        addDraggingRect(sel);
        addSelectionOnPage();
    } else {
        out.marker = h;
    }
    return true;
}

// Asks the selected node itself whether the point lies on one of its inner borders. The limits it
// gives back become the ends of the guide, and the index is kept until finishTableBorderDrag
// passes it to dragResizeBorder.
bool DragGesture::pressTableBorder(const point& p)
{
    WebDocumentNode* node = host.GetSelection().GetSelectedNodeOnPage(page, false, true);
    if (!node)
        return false;
    s32 kind = 0, index = -1;
    bool column = false, row = false;
    area limits;
    if (!node->hitTestResizeBorder(p.x, p.y, &kind, &column, &row, &limits, &index))
        return false;
    if (setEdited)
        setEdited(nullptr);
    host.SetSelectedElement(node, true, true);
    // The reset comes before the new fields are filled in, so they belong to this gesture alone.
    state.resetDrag();
    state.draggingTableColumnBorder = column;
    state.draggingTableRowBorder = row;
    state.tableGuideMin = limits.upperLeftCorner;
    state.tableGuideMax = limits.lowerRightCorner;
    state.tableBorderIndex = index;
    return true;
}

// Starts a move of the node under the point, unless Shift or Control is held; those presses are
// left to selectAt. Lines, pages and nodes that redirect their selection are also left to it.
bool DragGesture::pressMove(const point& pt, bool shift, bool control)
{
    if (shift || control)
        return false;
    WebDocumentNode* p = findCanvasNodeAt(page, pt.x, pt.y, false, true, false);
    if (!p || p->redirectsSelection() || p->isType(ETI_LINE) || p->isType(ETI_PAGE))
        return false;
    // A text node's own text is for selecting and editing: only its margin moves it.
    if (p->isType(ETI_TEXT) && static_cast<WebDocumentTextNode*>(p)->getTextBounds().isPointInside(pt))
        return false;
    if (setEdited)
        setEdited(nullptr);
    SelectionModel& model = host.GetSelection();
    // Pressing a selected node drags the whole selection; pressing another
    // drags that node alone.
    std::vector<WebDocumentNode*> kept;
    // A copy is needed because ClearSelectedNodes below empties the list being read.
    for (kel::u32 i = 0; i < model.GetSelectedNodes().size(); ++i)
        kept.push_back(model.GetSelectedNodes()[i]);
    WebDocumentNode* prim = model.GetSelectedNodeOnPage(page, false, true);
    // An unselected node drops the old selection, so nothing else is carried along.
    if (p != prim && !model.IsNodeSelected(p)) {
        kept.clear();
        prim = nullptr;
    }
    // The old primary may be missing from the list and would be lost when p takes its place. With
    // A primary and B in the list, pressing B keeps B and A: B becomes primary and A goes back
    // into the list.
    if (prim && !model.IsNodeSelected(prim))
        kept.push_back(prim);
    host.SetSelectedElement(p, true, true);
    model.ClearSelectedNodes();
    for (WebDocumentNode* n : kept)
        if (n != p && !model.IsNodeSelected(n))
            model.AddSelectedNode(n);
    state.resetDrag();
    state.movingSelection = true;
    addDraggingRect(p);
    addSelectionOnPage();
    // The drop marker belongs to a node dragged alone, matching finishDrag, which calls dropAt
    // only when there is a single rectangle.
    if (state.draggingRects.size() == 1 && p->isReorderedByDragging())
        state.draggingRects[0].showsDropMarker = true;
    return true;
}

// Both points are set before any of the steps below, so a release without a move in between sees
// no distance travelled.
DragGesture::SPress DragGesture::press(const point& p, bool shift, bool control)
{
    SPress out;
    state.leftButtonDown = true;
    state.pressPoint = p;
    state.currentPoint = p;
    if (pressHandle(p, out) || pressTableBorder(p))
        return out;
    if (pressMove(p, shift, control)) {
        out.hit = true;
        return out;
    }
    const CanvasSelection::SSelectResult r = selection.selectAt(p.x, p.y, false, shift || control);
    out.hit = r.hit;
    out.textToolbarRefresh = r.textToolbarRefresh;
    // Only a plain click that hit something may go on to grab a waypoint; with Shift or Control
    // the click just changes the selection.
    if (!r.hit || shift || control)
        return out;
    SelectionModel& model = host.GetSelection();
    WebDocumentNode* primary = model.GetSelectedNodeOnPage(page, false, false);
    // The line must be the only thing selected. hitTestPart answers -1 when the point is on no
    // part that can be dragged, and then the click remains a selection.
    if (model.GetSelectedNodes().size() == 0 && primary && primary->isType(ETI_LINE)) {
        state.waypointPart = static_cast<WebDocumentLineNode*>(primary)->hitTestPart(p.x, p.y);
        state.draggingWaypoint = state.waypointPart != -1;
    }
    return out;
}

// ---- Moves

bool DragGesture::move(const point& p, bool shift, bool rubberBandActive)
{
    // Stored before anything else, because updateDrag and the previews read the pointer from the
    // state and not from a parameter.
    state.currentPoint = p;
    if (state.isMovingOrResizing()) {
        updateDrag(shift);
        return true;
    }
    // Nothing is computed for these two: the new current point is enough for the repaint, and the
    // node changes on release.
    if (state.isDraggingTableBorder() || state.isDraggingWaypoint())
        return true;
    if (!rubberBandActive)
        return false;
    selection.updateRubberBand(state.pressPoint, state.currentPoint);
    return true;
}

// Previews only the segment next to the dragged end: from the pointer to the point after the
// start, or from the point before the end to the pointer. The line itself is not changed.
void DragGesture::updateLineEndPreview()
{
    WebDocumentNode* sel = host.GetSelection().GetSelectedNodeOnPage(page, false, false);
    if (!sel || !sel->isType(ETI_LINE))
        return;
    auto* line = static_cast<WebDocumentLineNode*>(sel);
    const point& p = state.currentPoint;
    if (state.activeHandle == EditorHandle::LineStart) {
        state.lineEndPreviewFrom = p;
        state.lineEndPreviewTo = line->getPointAfterStart();
    } else {
        state.lineEndPreviewFrom = line->getPointBeforeEnd();
        state.lineEndPreviewTo = p;
    }
    WebDocumentNode* under = findCanvasNodeAt(page, p.x, p.y, false, true, true);
    // An empty rectangle means no highlight, which is the case over bare page.
    state.nodeHighlight = under && under != static_cast<WebDocumentNode*>(page) ? under->getLayoutRect() : area();
}

// Works out one rectangle for the present pointer. The modes are 0 to 3 for the corners top left,
// top right, bottom left and bottom right, 4 top, 5 bottom, 6 left, 7 right and 8 for a move.
void DragGesture::resizeRect(SDraggingRect& d, s32 mode, bool aspect)
{
    const s64 dx = static_cast<s64>(state.currentPoint.x) - state.pressPoint.x;
    const s64 dy = static_cast<s64>(state.currentPoint.y) - state.pressPoint.y;
    const bool corner = mode <= 3;
    // Free resizing and moving start from the rectangle at the press plus the whole distance since
    // then, so clamping or snapping on one move does not add up over the next. The aspect branch
    // sets the dragged edge straight to the pointer and needs no such distance.
    const area& from = aspect && corner ? d.current : d.start;
    s64 x1 = from.upperLeftCorner.x, y1 = from.upperLeftCorner.y;
    s64 x2 = from.lowerRightCorner.x, y2 = from.lowerRightCorner.y;
    if (aspect && corner) {
        // The dragged x follows the pointer; the height follows the width.
        const double ratio = static_cast<double>(d.start.getHeight()) / d.start.getWidth();
        const bool left = mode == 0 || mode == 2;
        (left ? x1 : x2) = state.currentPoint.x;
        if (x2 - x1 < kMinSize)
            x2 = x1 + kMinSize;
        // Starting at 0, 0 with 100 x 50, mode 3 and the pointer at x 200: the ratio is 0.5, the
        // width 200 and so the height 100. The top corners move y1 and the bottom ones y2, so the
        // opposite edge stays. The start width must not be 0, which updateDrag checks.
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
            // The upper bound is reduced by the size, so the far edge stays within the limit too.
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
            // The dragged edge gives way and the opposite one stays put. Dragging the left edge of
            // 100 to 150 by 45 would give 145, only 5 wide, so x1 goes back to 140.
            if ((left || right) && x2 - x1 < kMinSize)
                (left ? x1 = x2 - kMinSize : x2 = x1 + kMinSize);
            if ((top || bottom) && y2 - y1 < kMinSize)
                (top ? y1 = y2 - kMinSize : y2 = y1 + kMinSize);
        }
    }
    d.current = area(dragCoord(x1), dragCoord(y1), dragCoord(x2), dragCoord(y2));
    if (mode != 8)
        return;
    // Snapping is for moves only. Since the next move begins at d.start again, the node is not
    // stuck to a grid line: from x 12, an offset of 5 gives 17 and snaps to 10, an offset of 9
    // gives 21 and snaps to 20.
    if (host.GetViewFlags().snapToGrid)
        snapRectPositionToGrid(d.current);
    // The slot is looked up with the pointer, the same point finishDrag hands to dropAt, so the
    // marker agrees with the drop.
    if (d.showsDropMarker && d.node)
        d.node->findDropSlot(state.currentPoint.x, state.currentPoint.y, &d.dropMarkerStart, &d.dropMarkerEnd);
}

// Finds the node that would become the new parent. The upper-left corner of the first rectangle
// decides for the whole selection, not the pointer. The old target is cleared first, so each early
// return leaves no target behind.
void DragGesture::updateDropTarget()
{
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
    WebDocumentNode* candidate = page->findNodeAt(corner.x, corner.y, node, true, true, false);
    // A node may not be dropped on itself or on something inside it, as the tree would then
    // contain a cycle.
    if (!candidate || candidate == node || node->containsElement(candidate) || !node->acceptsDraggedNode(candidate))
        return;
    // A direct child of the page over bare page has nothing to change. A nested node there does
    // get the page as its target, which is how it leaves its old parent.
    if (candidate == static_cast<WebDocumentNode*>(page) && node->getParent() == page)
        return;
    state.dropTarget = candidate;
    state.dropTargetHighlight = candidate->getLayoutRect();
}

void DragGesture::updateDrag(bool keepAspect)
{
    if (!state.isMovingOrResizing())
        return;
    if (state.isDraggingLineEnd()) {
        updateLineEndPreview();
        return;
    }
    if (state.draggingRects.size() == 0)
        return;
    // pressMove sets only the movingSelection flag and no handle, so the flag is tested first and
    // stands for the same mode as the Move handle.
    const s32 mode = state.movingSelection ? 8 : handleIndex(state.activeHandle);
    if (mode > 8)
        return; // the markers drag nothing
    for (kel::u32 i = 0; i < state.draggingRects.size(); ++i) {
        SDraggingRect& d = state.draggingRects[i];
        // The ratio divides by the start width, and a zero height would give a ratio of 0; either
        // way the resize runs free instead.
        const bool aspect = keepAspect && d.start.getWidth() != 0 && d.start.getHeight() != 0;
        resizeRect(d, mode, aspect);
    }
    if (mode == 8)
        updateDropTarget();
}

// ---- Release

void DragGesture::finishDrag()
{
    if (!state.isMovingOrResizing() || !page) {
        state.resetDrag();
        return;
    }
    if (state.isDraggingLineEnd() || state.draggingRects.size() == 0) {
        state.resetDrag();
        return;
    }
    const bool isMove = state.movingSelection || state.activeHandle == EditorHandle::Move;
    // Holds all dragged nodes before the first one is written, so a child selected together with
    // its ancestor is recognised whatever their order in the list.
    std::unordered_set<const WebHierarchicalElement*> dragged;
    for (kel::u32 i = 0; i < state.draggingRects.size(); ++i)
        dragged.insert(state.draggingRects[i].node);
    // Lines that connect a node to itself: one walk of the page per gesture,
    // not one per dragged node. Resizes move no waypoints.
    const SelfLoopLines selfLoops(isMove ? page : nullptr, dragged);
    {
        UndoScope scope;
        UndoManager* undo = scope.getUndoManager();
        const bool alone = state.draggingRects.size() == 1;
        for (kel::u32 i = 0; i < state.draggingRects.size(); ++i) {
            SDraggingRect& d = state.draggingRects[i];
            WebDocumentNode* node = d.node;
            // Gone from the page during the gesture, or carried by an ancestor.
            if (!node || node->getPage(true) != page || isDescendantOfAny(node, dragged))
                continue;
            // A corner in page coordinates; the parent's position is taken off below, because
            // nodes store theirs relative to the parent.
            s64 a = d.current.upperLeftCorner.x, b = d.current.upperLeftCorner.y;
            WebDocumentNode* target = state.dropTarget;
            bool placed = false;
            // The target was picked for the first rectangle only, and the tree may have changed
            // since, so each node is checked against it again here.
            if (target && !d.isLine && page->containsElement(target) && node->acceptsDraggedNode(target) &&
                !node->containsElement(target)) {
                // The tree may refuse (too deep there): then the node stays
                // where it was, rather than landing at the drop point under
                // its old parent, which the user did not ask for.
                if (!node->setParent(target, undo))
                    continue;
                // Dropped at 130, 90 on a target laid out at 100, 50, the node stores 30, 40. The
                // placed flag keeps the same offset from being subtracted a second time below.
                a -= target->getLayoutPosition().x;
                b -= target->getLayoutPosition().y;
                placed = true;
            } else if (alone && isMove && node->isReorderedByDragging()) {
                node->dropAt(state.currentPoint.x, state.currentPoint.y, undo);
                placed = true; // a topic keeps page coordinates
            }
            // Read only now, because setParent or dropAt may have changed it.
            WebHierarchicalElement* parent = node->getParent();
            const bool nodeParent = parent && parent->isType(ETI_NODE);
            if (!placed && nodeParent) {
                a -= static_cast<WebDocumentNode*>(parent)->getLayoutPosition().x;
                b -= static_cast<WebDocumentNode*>(parent)->getLayoutPosition().y;
            }
            if (isMove) {
                // Taken from the rectangles, not from the pointer, so waypoints travel exactly as
                // far as the snapped and limited box.
                const point delta(d.current.upperLeftCorner.x - d.start.upperLeftCorner.x,
                                  d.current.upperLeftCorner.y - d.start.upperLeftCorner.y);
                if (d.isLine) {
                    auto* line = static_cast<WebDocumentLineNode*>(node);
                    line->moveAllWaypoints(delta.x, delta.y, undo);
                    // A free end goes with the line; an attached one follows its node.
                    if (delta.x != 0 || delta.y != 0) {
                        if (line->getFromId() == -1)
                            line->setFrom(storedPosition(s64(line->getFromCoords().x) + delta.x),
                                          storedPosition(s64(line->getFromCoords().y) + delta.y), nullptr, undo);
                        if (line->getToId() == -1)
                            line->setTo(storedPosition(s64(line->getToCoords().x) + delta.x),
                                        storedPosition(s64(line->getToCoords().y) + delta.y), nullptr, undo);
                    }
                } else if (nodeParent) {
                    // A loop from the node to itself would otherwise keep its bends at the old
                    // place while both of its ends move away.
                    selfLoops.moveWaypoints(node->getId(), delta.x, delta.y, undo);
                }
            }
            node->setPosition(storedPosition(a), storedPosition(b), undo);
            node->setSize(storedSize(d.current.getWidth()), storedSize(d.current.getHeight()), undo);
        }
    }
    // Must stay after the loop, which works on references into draggingRects.
    state.resetDrag();
}

void DragGesture::finishTableBorderDrag()
{
    if (!state.isDraggingTableBorder())
        return;
    // A press and release on the same spot resizes nothing and opens no undo scope.
    if (state.currentPoint != state.pressPoint) {
        if (WebDocumentNode* node = host.GetSelection().GetSelectedNodeOnPage(page, true, true)) {
            UndoScope scope;
            node->dragResizeBorder(state.currentPoint.x, state.currentPoint.y, state.tableBorderIndex,
                                   scope.getUndoManager());
        }
    }
    state.resetDrag();
}

// The line is looked up again at the release and gets both the press point and the end point. If
// the selection is no longer a line, the drag is dropped and only the state is reset.
void DragGesture::finishWaypointDrag()
{
    if (!state.isDraggingWaypoint())
        return;
    WebDocumentNode* sel = host.GetSelection().GetSelectedNodeOnPage(page, false, false);
    if (sel && sel->isType(ETI_LINE)) {
        UndoScope scope;
        static_cast<WebDocumentLineNode*>(sel)->applyDrag(scope.getUndoManager(), state.waypointPart,
                                                           state.pressPoint.x, state.pressPoint.y,
                                                           state.currentPoint.x, state.currentPoint.y);
    }
    state.resetDrag();
}

// The order of the tests is the rule here: a move or resize wins over the rubber band, that over
// text selection, and that over a border or waypoint drag. For the rubber band and for text
// selection nothing is committed here; the answer leaves the rest to the canvas. The button counts
// as up in every case.
DragGesture::Release DragGesture::release(bool rubberBandActive, bool textSelecting)
{
    Release r = Release::Nothing;
    if (state.isMovingOrResizing()) {
        finishDrag();
        r = Release::Drag;
    } else if (rubberBandActive) {
        r = Release::RubberBand;
    } else if (textSelecting) {
        r = Release::Nothing;
    } else if (state.isDraggingTableBorder()) {
        finishTableBorderDrag();
        r = Release::TableBorder;
    } else if (state.isDraggingWaypoint()) {
        finishWaypointDrag();
        r = Release::Waypoint;
    }
    state.leftButtonDown = false;
    return r;
}

// The dragged geometry is held only in the state until the release, so resetting is enough and no
// node needs to be put back. A selection made by the press stays.
void DragGesture::captureLost()
{
    state.resetDrag();
    state.leftButtonDown = false;
}
