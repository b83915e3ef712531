#pragma once
// The line tools ("line" and "lin2" to "lin6") on the page canvas, without
// the toolkit: a press starts a connector, the pointer drags its end (the
// node under it lights up), the release makes the line in one undo step and
// selects it; the tool then goes back to Select unless Shift or control was
// held. The rules also serve the Select tool when it drags a selected line's
// end handle somewhere else.
//
// Each end that lies on a node is attached to it, so the line follows the
// node: near the outline (closer than kOutlineSnap) at that fraction of the
// perimeter; inside a picture at the relative point; otherwise to the node
// with the automatic attachment. Pages and lines never take an end. A short
// gesture (kDragThreshold or less) is a click and makes a free horizontal
// line of 2 x kClickHalfLength units. Bent styles get one bend; a line whose
// two ends lie on one node loops outside it through two waypoints. Lines on a
// mind-map page are dotted.
//
// All points are page units.
#include "core/kelTypes.h"
#include "core/position2d.h"
#include "document/ElementTypeId.h"
#include "editor/CanvasTool.h"

class UndoManager;
class WebDocumentLineNode;
class WebDocumentNode;
class WebHierarchicalElement;

class LineTool : public CanvasTool {
public:
    using point = kel::core::position2d<kel::s32>;
    using pointf = kel::core::position2d<kel::f32>;

    static constexpr kel::f32 kDragThreshold = 4.f;  // a gesture longer than this draws a line
    static constexpr kel::f32 kOutlineSnap = 5.f;    // an end nearer the outline sits on it
    static constexpr kel::s32 kClickHalfLength = 40; // a click line reaches this far each side
    static constexpr kel::s32 kClickBend = 20;       // a click line's waypoint, up and left
    static constexpr kel::f32 kLoopMinHalf = 20.f;   // a loop is at least twice this wide
    static constexpr kel::f32 kLoopEndGap = 40.f;    // a loop waypoint keeps this far from its end

    explicit LineTool(const SCanvasToolContext& context);

    // The tool tag draws lines: "line" or "lin2" to "lin6". The one list of
    // line tools: the canvas and the catalogue ask here.
    static bool isLineTool(ElementTypeId tool);

    // A press starts the line there (a second press while one is drawn moves
    // its start); a move drags its end; the release finishes it.
    SEditOutcome press(const SPointer& p) override;
    SEditOutcome move(const SPointer& p) override;
    SEditOutcome release(const SPointer& p) override;
    // The hand, as over every tool but Select.
    SCursorChoice cursor(const point& p) const override;

    // The line drawn from the state's line start to its end, of the host's
    // current tool, in one undo step; with resetTool the tool goes back to
    // Select. The drag ends and the page is laid out again. Nothing without a
    // page.
    SEditOutcome finishLineCreation(bool resetTool);

    // Makes the tool's element for a gesture from start to end in the
    // caller's undo step and selects it. Null without a page or when the factory makes nothing. A tag that
    // makes something else than a line is still selected, without ends.
    WebHierarchicalElement* finish(ElementTypeId tool, const point& start, const point& end, UndoManager* undo);

    // Connects the start (atStart) or the end of a line to what lies at p,
    // or leaves it free there. Every change is recorded, the automatic mode
    // explicitly.
    void reconnect(WebDocumentLineNode* line, bool atStart, const point& p, UndoManager* undo);

    // The node an end at p would attach to: the topmost visible,
    // hit-testable node there, never the page, never exclude; or null.
    WebDocumentNode* candidateAt(const point& p, const WebDocumentNode* exclude = nullptr) const;

    // The bend of a bent line drawn from start to end: the middle moved
    // min(length / 4, 300) / 4 to the left of the drawing direction (y down).
    static point bendWaypoint(const point& start, const point& end);
    // The two waypoints of a line from start to end on the same node, in the
    // order the line passes them (the one after the start first).
    static void loopWaypoints(WebDocumentNode* node, const point& start, const point& end, point& first, point& second);

private:
    // Attaches one end; a fresh line's plain fallback is not recorded and
    // keeps its default mode, a reconnection's is and sets the automatic mode.
    void attach(WebDocumentLineNode* line, bool atStart, const point& p, WebDocumentNode* node, UndoManager* undo,
                bool reconnecting);

    bool mindMap;
};
