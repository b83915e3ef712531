#pragma once
// Where the editing handles and markers of the canvas sit around the
// selection, which of them lies under a point, and which pointer shape the
// canvas shows over a point. Window-free: the canvas hands in its page, the
// selection and its zoom, and turns the answered cursor kind into a toolkit
// cursor.
//
// Resize and line-end handles are 7 x 7 page units. Markers (move, add
// topic, expand, collapse) are drawn as their bitmaps at the bitmap's pixel
// size at every zoom, so their areas are the bitmap size divided by the zoom:
// what is hit is what is drawn. Handles are pulled back inside the page at
// its right and bottom bound only; nothing pulls them right or down.
#include "core/kelTypes.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "editor/CanvasState.h"
#include "editor/SelectionModel.h"

class Diagram;
class WebDocumentNode;

// The pointer shapes the canvas uses.
enum class CanvasCursor {
    Arrow,  // the standard arrow
    Hand,   // insertion tools, links and lines
    Text,   // the I-beam over editable text
    Move,   // the four-way sizing cursor over a node that can be moved
    SizeNS, // a table row border
    SizeWE, // a table column border
    Handle, // the cursor of the handle named beside it
};

struct SCursorChoice {
    CanvasCursor kind = CanvasCursor::Arrow;
    EditorHandle handle = EditorHandle::None; // for CanvasCursor::Handle
    bool operator==(const SCursorChoice& o) const { return kind == o.kind && handle == o.handle; }
};

// Which node under a point a search answers: the topmost visible node of
// that kind (children before their parent, later siblings before earlier
// ones), else the page itself; null without a page.
enum class NodeAtPoint {
    Any,        // any node: what a click selects
    Attachable, // one that can be hit (lines and pages cannot): where a line end attaches
    Container,  // one that takes dragged children: where a new node goes
};
WebDocumentNode* findCanvasNodeAt(Diagram* page, const kel::core::position2d<kel::s32>& p, NodeAtPoint kind);

class CanvasHandles {
public:
    using point = kel::core::position2d<kel::s32>;
    using area = kel::core::rect<kel::s32>;

    static constexpr kel::s32 kHandleSize = 7;
    // Below this zoom the move marker takes its half-size picture.
    static constexpr kel::f32 kSmallMarkerZoom = 0.5f;

    // Moves r left and up (never right or down, size kept) so that it ends
    // at the page's extent grown by its nodes' bounds. Nothing without a page.
    static void keepRectInsidePage(const Diagram* page, area& r);

    // Places and shows or hides all 15 handles for sel (the canvas's selected
    // node, a cell already replaced by its table), with multi the rest of the
    // selection. Layout must have run: the areas come from laid-out geometry.
    static void place(CanvasState& state, const Diagram* page, WebDocumentNode* sel,
                      const SelectionModel::NodeList& multi, kel::f32 zoom);

    // The first visible handle (index order 0 to 14) whose area holds the
    // point, borders included; None when there is none.
    static EditorHandle hitTest(const CanvasState& state, const point& p);

    // What the pointer looks like at p. editedOrSelecting: the caller's
    // IsMouseSelectingText; rubberBand: its IsRubberBandActive.
    struct SCursorInput {
        Diagram* page = nullptr;
        const SelectionModel* selection = nullptr;
        const CanvasState* state = nullptr;
        bool insertToolActive = false;
        bool rubberBandActive = false;
        bool mouseSelectingText = false;
    };
    static SCursorChoice chooseCursor(const SCursorInput& in, const point& p);
};
