/*
 * Turns a press, drag and release on the canvas into a connector, and moves the ends of existing
 * lines. The gesture lives in the shared canvas state: press stores the start, move updates the
 * end and the highlight, and release takes the final position before finishLineCreation opens the
 * undo step and calls finish. finish looks up the nodes under both ends, creates the element, ties
 * each end through attach and adds any waypoints. reconnect uses the same candidateAt and attach
 * but reads nothing from the drag state.
 */
#include "editor/LineTool.h"

#include <algorithm>
#include <cmath>

#include "document/Diagram.h"
#include "document/UndoScope.h"
#include "document/WebElementFactory.h"
#include "editor/CanvasHandles.h"
#include "editor/CanvasState.h"
#include "editor/EditorHost.h"
#include "nodes/WebDocumentLineNode.h"

using kel::f32;
using kel::s32;

namespace {

using pointf = LineTool::pointf;

pointf toFloat(const LineTool::point& p)
{
    return pointf(static_cast<f32>(p.x), static_cast<f32>(p.y));
}

LineTool::point truncated(const pointf& p)
{
    // Casting a float outside the s32 range directly would be undefined, hence the saturating
    // conversion.
    return LineTool::point(kel::core::saturatingToS32(p.x), kel::core::saturatingToS32(p.y));
}

f32 lengthOf(const pointf& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// v at unit length; a vector too short to have a direction stays as it is.
pointf unit(const pointf& v)
{
    const f32 length = lengthOf(v);
    // The test is on the square, so vectors up to about 0.001 long come back unchanged and nothing
    // is divided by zero.
    return length * length > 1e-6f ? pointf(v.x / length, v.y / length) : v;
}

// What is left when the outline has no length: the sentinel distance stays.
constexpr f32 kNoOutline = 9999999.f;

} // namespace

// Whether the page is a mind map is read once here; without a page the flag is false.
LineTool::LineTool(const SCanvasToolContext& context) : CanvasTool(context), mindMap(page && page->isType(ETI_MIND_MAP))
{
}

SEditOutcome LineTool::press(const SPointer& p)
{
    state.pressPoint = state.currentPoint = p.at;
    state.leftButtonDown = true;
    state.lineStart = p.at;
    // Only the first press sets the end and holds the pointer. With the end equal to the start, a
    // release at the same point measures as a click.
    if (!state.creatingLine) {
        state.creatingLine = true;
        state.nodeHighlight = kel::core::rect<s32>();
        state.lineEnd = p.at;
        site.HoldPointer();
    }
    return SEditOutcome();
}

SEditOutcome LineTool::move(const SPointer& p)
{
    state.currentPoint = p.at;
    // An unchanged end asks for no repaint, which also makes the extra call from release harmless.
    if (!state.creatingLine || state.lineEnd == p.at)
        return SEditOutcome();
    state.lineEnd = p.at;
    WebDocumentNode* under = findCanvasNodeAt(page, p.at, NodeAtPoint::Attachable);
    state.nodeHighlight = under && under != page ? under->getLayoutRect() : kel::core::rect<s32>();
    SEditOutcome outcome;
    outcome.redraw = true;
    return outcome;
}

SEditOutcome LineTool::release(const SPointer& p)
{
    // The line ends where the button goes up, though the toolkit may not have
    // handed over every move before it.
    move(p);
    // The outcome of move is dropped because finishing asks for a new layout anyway. Shift or
    // control at the moment of release keeps the line tool current.
    const SEditOutcome outcome = finishLineCreation(!p.modified());
    state.leftButtonDown = false;
    return outcome;
}

SCursorChoice LineTool::cursor(const point&) const
{
    return SCursorChoice{CanvasCursor::Hand, EditorHandle::None};
}

SEditOutcome LineTool::finishLineCreation(bool resetTool)
{
    if (!page)
        return SEditOutcome();
    {
        // The inner block ends the undo step before the tool changes and the drag is reset. The
        // state must be reset last, since finish receives references to its start and end points.
        UndoScope scope;
        finish(host.GetCurrentToolType(), state.lineStart, state.lineEnd, scope.getUndoManager());
    }
    if (resetTool)
        host.SelectTool(ETI_UNKNOWN);
    state.resetDrag();
    SEditOutcome outcome;
    outcome.relayout = true;
    return outcome;
}

bool LineTool::isLineTool(ElementTypeId tool)
{
    // Preset tags resolve to their base type, so a styled line tag passes just as the plain one
    // does.
    return getPresetBaseType(tool) == ETI_LINE;
}

WebDocumentNode* LineTool::candidateAt(const point& p, const WebDocumentNode* exclude) const
{
    WebDocumentNode* node = findCanvasNodeAt(page, p, NodeAtPoint::Attachable);
    // If the hit is one of the excluded kinds the answer is null; no search for another node
    // beneath it follows.
    if (!node || node == static_cast<WebDocumentNode*>(page) || node == exclude || node->isType(ETI_LINE))
        return nullptr;
    return node;
}

void LineTool::attach(WebDocumentLineNode* line, bool atStart, const point& p, WebDocumentNode* node, UndoManager* undo,
                      bool reconnecting)
{
    // Sets the position and node of whichever end is being attached. The undo manager is a
    // parameter because one path below places the end unrecorded.
    auto place = [&](WebDocumentNode* to, UndoManager* u) {
        if (atStart)
            line->setFrom(p.x, p.y, to, u);
        else
            line->setTo(p.x, p.y, to, u);
    };
    if (node) {
        // Starting from the sentinel means a node whose outline has no length fails the snap test
        // and falls through to the later cases.
        f32 distance = kNoOutline;
        const f32 fraction = node->getClosestOutlinePoint(p, &distance, nullptr);
        if (distance < kOutlineSnap) {
            place(node, undo);
            if (atStart)
                line->setFromAttachOnBorder(undo, fraction);
            else
                line->setToAttachOnBorder(undo, fraction);
            return;
        }
        const kel::core::rect<s32> r = node->getLayoutRect();
        // A point inside such a node is kept as fractions of its layout rectangle: with the corner
        // at (100, 100) and a size of 200 x 100, the point (150, 125) gives 0.25 and 0.25. The
        // size checks prevent a division by zero.
        if (node->keepsAspectRatio() && node->containsPoint(p.x, p.y) && r.getWidth() > 0 && r.getHeight() > 0) {
            const f32 fx = static_cast<f32>(p.x - r.upperLeftCorner.x) / static_cast<f32>(r.getWidth());
            const f32 fy = static_cast<f32>(p.y - r.upperLeftCorner.y) / static_cast<f32>(r.getHeight());
            place(node, undo);
            if (atStart)
                line->setFromAttachRelative(undo, fx, fy);
            else
                line->setToAttachRelative(undo, fx, fy);
            return;
        }
    }
    if (!reconnecting) {
        // A new line is undone as a whole: its default mode is automatic already.
        place(node, nullptr);
        return;
    }
    // An existing end may carry a border or relative attachment, so the automatic mode is set
    // explicitly and recorded for undo.
    place(node, undo);
    if (atStart)
        line->setFromAttachAutomatic(undo);
    else
        line->setToAttachAutomatic(undo);
}

LineTool::point LineTool::bendWaypoint(const point& start, const point& end)
{
    const pointf s = toFloat(start), e = toFloat(end);
    const pointf along(e.x - s.x, e.y - s.y);
    const f32 length = lengthOf(along);
    const pointf middle((s.x + e.x) * 0.5f, (s.y + e.y) * 0.5f);
    // Coinciding ends have no direction to bend away from, so the middle itself is the answer.
    if (length <= 0.f)
        return truncated(middle);
    const pointf u = unit(along);
    // From (0, 0) to (160, 0) the offset is 40 / 4 = 10 and the bend lands at (80, -10). From a
    // length of 1200 on the offset stays at 75.
    const f32 k = std::min(length / 4.f, 300.f) / 4.f;
    return truncated(pointf(middle.x + k * u.y, middle.y - k * u.x));
}

// For a start at (80, 90) and an end at (120, 90) near the bottom edge y = 100, the middle (100,
// 90) mirrors to (100, 110), and the waypoints become (80, 110) and (120, 110).
void LineTool::loopWaypoints(WebDocumentNode* node, const point& start, const point& end, point& first, point& second)
{
    const pointf s = toFloat(start), e = toFloat(end);
    const pointf middle((s.x + e.x) * 0.5f, (s.y + e.y) * 0.5f);
    f32 distance = kNoOutline;
    pointf nearest;
    node->getClosestOutlinePoint(truncated(middle), &distance, &nearest);
    // Comparing floats for equality works here because the sentinel is either untouched or
    // replaced.
    if (distance == kNoOutline) {
        // An outline without length (a node of no size) has no nearest
        // point: the loop goes round the node's middle instead.
        const kel::core::rect<s32> r = node->getLayoutRect();
        nearest = pointf((static_cast<f32>(r.upperLeftCorner.x) + static_cast<f32>(r.lowerRightCorner.x)) * 0.5f,
                         (static_cast<f32>(r.upperLeftCorner.y) + static_cast<f32>(r.lowerRightCorner.y)) * 0.5f);
    }
    // The middle of the ends mirrored beyond the outline.
    const pointf beyond(2.f * nearest.x - middle.x, 2.f * nearest.y - middle.y);
    // Points from the middle towards the start, so adding it to the mirrored point gives the
    // waypoint on the start's side.
    pointf half((s.x - e.x) * 0.5f, (s.y - e.y) * 0.5f);
    const f32 halfLength = lengthOf(half);
    // Ends 10 apart have a half of 5, which is stretched to 20 so the loop does not collapse into
    // a narrow spike. A half of almost no length has no direction to stretch along.
    if (halfLength < kLoopMinHalf && halfLength * halfLength > 1e-6f)
        half = pointf(half.x * kLoopMinHalf / halfLength, half.y * kLoopMinHalf / halfLength);
    pointf a(beyond.x - half.x, beyond.y - half.y);
    pointf b(beyond.x + half.x, beyond.y + half.y);
    const pointf fromStart(a.x - s.x, a.y - s.y);
    if (lengthOf(fromStart) < kLoopEndGap) {
        const pointf u = unit(fromStart);
        a = pointf(s.x + kLoopEndGap * u.x, s.y + kLoopEndGap * u.y);
    }
    const pointf fromEnd(b.x - e.x, b.y - e.y);
    if (lengthOf(fromEnd) < kLoopEndGap) {
        const pointf u = unit(fromEnd);
        b = pointf(e.x + kLoopEndGap * u.x, e.y + kLoopEndGap * u.y);
    }
    // a is the one nearer the end: the line runs start, b, a, end.
    first = truncated(b);
    second = truncated(a);
}

WebHierarchicalElement* LineTool::finish(ElementTypeId tool, const point& start, const point& end, UndoManager* undo)
{
    if (!page)
        return nullptr;
    const pointf along(static_cast<f32>(end.x - start.x), static_cast<f32>(end.y - start.y));
    // The comparison is strict: a gesture of exactly 4 units is still a click, and a click never
    // looks for nodes. A lookup after creation could hit the new line itself, which candidateAt
    // rejects.
    const bool dragged = lengthOf(along) > kDragThreshold;
    // The ends' nodes are found before the line exists.
    WebDocumentNode* fromNode = dragged ? candidateAt(start) : nullptr;
    WebDocumentNode* toNode = dragged ? candidateAt(end) : nullptr;
    // Lines belong to the page, whatever lies under their ends.
    WebHierarchicalElement* element = createElement(tool, page, undo);
    if (!element)
        return nullptr;
    // A tag can produce something other than a line; the cast and all line setup depend on this
    // check.
    if (element->isType(ETI_LINE)) {
        auto* line = static_cast<WebDocumentLineNode*>(element);
        if (dragged) {
            attach(line, true, start, fromNode, undo, false);
            attach(line, false, end, toNode, undo, false);
            const s32 style = line->getLineStyleRaw();
            // Both ends on one node would otherwise give a line straight across it, so the loop
            // takes precedence over the bend of the line's style.
            if (fromNode && fromNode == toNode) {
                point first, second;
                loopWaypoints(fromNode, start, end, first, second);
                // Each waypoint goes in first: the later one is added first.
                line->addWaypoint(second.x, second.y, nullptr);
                line->addWaypoint(first.x, first.y, nullptr);
            } else if (style == WebDocumentLineNode::LINE_HAND_DRAWN ||
                       style == WebDocumentLineNode::LINE_ROUND_CORNERS || tool == makeElementTypeId("lin6")) {
                const point bend = bendWaypoint(start, end);
                line->addWaypoint(bend.x, bend.y, nullptr);
            }
        } else {
            // A click at (100, 100) gives ends at (60, 100) and (140, 100); every line tool but
            // the plain one also gets a waypoint at (80, 80).
            line->setFrom(start.x - kClickHalfLength, start.y, nullptr, undo);
            line->setTo(start.x + kClickHalfLength, start.y, nullptr, undo);
            if (tool != ETI_LINE)
                line->addWaypoint(start.x - kClickBend, start.y - kClickBend, nullptr);
        }
        if (mindMap)
            line->setDrawMode(WebDocumentLineNode::DRAW_DOTTED, nullptr);
    }
    host.SetSelectedElement(element, true, true);
    // Gives up the reference held since creation. The page keeps the element alive, so callers
    // must not drop the returned pointer.
    element->drop();
    return element;
}

void LineTool::reconnect(WebDocumentLineNode* line, bool atStart, const point& p, UndoManager* undo)
{
    if (!line)
        return;
    // The line is excluded from its own lookup so that an end cannot attach to the line it belongs
    // to.
    attach(line, atStart, p, candidateAt(p, line), undo, true);
}
