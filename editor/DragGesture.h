#pragma once
// The mouse gestures of the Select tool on the page canvas, without the
// toolkit: a press picks a handle, a table border, a node to move, a
// waypoint of the selected line or a click that selects; moves with the
// button held resize or move the dragging rectangles (with the aspect kept on
// corners, the 10 x 10 minimum, snapping and the drop target), or run the
// rubber band; the release commits the gesture to the document in one undo
// step. A lost capture abandons the gesture and lets the button go.
//
// Every point is in page units. The state lives in the canvas's CanvasState,
// which the overlays paint from; the selection changes through the editor
// host. The canvas converts events, keeps the capture and does what the
// answers ask (refresh, redraw, activate a marker).
//
// Coordinates are worked out in 64 bits and held once within the range a
// node stores, so a drag to or past the limits never overflows.
#include "core/kelTypes.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "editor/CanvasSelection.h"
#include "editor/CanvasState.h"
#include "editor/EditorHost.h"

class Diagram;
class UndoManager;
class WebDocumentLineNode;
class WebDocumentNode;

class DragGesture {
public:
    using point = kel::core::position2d<kel::s32>;
    using area = kel::core::rect<kel::s32>;

    static constexpr kel::s32 kGrid = 10;
    static constexpr kel::s32 kMinSize = 10;

    DragGesture(CanvasState& state, Diagram* page, IEditorHost& host, CanvasSelection::EditCallback setEdited = {});

    // What the canvas does after a press.
    struct SPress {
        EditorHandle marker = EditorHandle::None; // a handle 9-14 was pressed: ActivateMarker
        bool textToolbarRefresh = false;          // the click placed a caret
        bool hit = false;                         // something was under the point
    };
    // A left press with the Select tool at p.
    SPress press(const point& p, bool shift, bool control);

    // A pointer move with the button held or not; rubberBandActive is the
    // canvas's IsRubberBandActive for the new point. True when the canvas
    // must repaint.
    bool move(const point& p, bool shift, bool rubberBandActive);

    // What a release finished.
    enum class Release { Nothing, Drag, RubberBand, TableBorder, Waypoint };
    // A left release. textSelecting: text is being mouse-selected in the
    // edited node (that case is the canvas's, between the rubber band and the
    // table border; Nothing is answered for it).
    Release release(bool rubberBandActive, bool textSelecting);

    // The capture went elsewhere: the gesture is dropped without a change and
    // the button counts as up.
    void captureLost();

    // ---- The steps, for the canvas and for tests
    void updateDrag(bool keepAspect);
    // A node the drop target's tree refuses (too deep there) stays where it
    // was; the rest of the selection still moves.
    void finishDrag();
    void finishTableBorderDrag();
    void finishWaypointDrag();
    void reset() { state.resetDrag(); }

    // The top-left corner moved onto the 10-unit grid, truncating towards
    // zero (so -15 gives -10); the size is kept.
    static void snapRectPositionToGrid(area& r);

private:
    void addDraggingRect(WebDocumentNode* node);
    void addSelectionOnPage();
    bool pressHandle(const point& p, SPress& out);
    bool pressTableBorder(const point& p);
    bool pressMove(const point& p, bool shift, bool control);
    void resizeRect(SDraggingRect& d, kel::s32 mode, bool aspect);
    void updateLineEndPreview();
    void updateDropTarget();

    CanvasState& state;
    Diagram* page;
    IEditorHost& host;
    CanvasSelection selection;
    CanvasSelection::EditCallback setEdited;
};
