#pragma once
// What the page canvas draws on top of the page, and the gesture state it is
// drawn from: the 15 editing handles, the rectangles of the nodes being moved
// or resized, the drop-target and node highlights, the line previews, the
// table-border guide and the pointer points of the gesture. Everything is in
// page units; the renderer maps it to the window when the overlays are painted.
//
// It is plain data. The gestures of the canvas set it, the painter and the
// scroll-bar model only read it, and tests set it directly to see what a
// state looks like on screen.
#include "core/SColor.h"
#include "core/dimension2d.h"
#include "core/dynarray.h"
#include "core/kelTypes.h"
#include "core/position2d.h"
#include "core/rect.h"

class WebDocumentNode;

// The editing handles and markers around the selection, by their index in the
// handle records. A handle is not a line part number: the two never mix.
enum class EditorHandle : kel::s32 {
    TopLeft = 0,
    TopRight = 1,
    BottomLeft = 2,
    BottomRight = 3,
    Top = 4,
    Bottom = 5,
    Left = 6,
    Right = 7,
    Move = 8,
    LineStart = 9,
    LineEnd = 10,
    AddSubTopic = 11,
    AddTopic = 12,
    Expand = 13,
    Collapse = 14,
    None = 15, // no handle is being dragged
};

constexpr kel::s32 kEditorHandleCount = 15;

constexpr kel::s32 handleIndex(EditorHandle handle)
{
    return static_cast<kel::s32>(handle);
}

// One handle record. The canvas keeps the pointer shape and the bitmap of each
// handle beside these records; the bitmap's size is copied here so that
// placement can work without the toolkit.
struct SEditorHandle {
    kel::core::rect<kel::s32> area;  // page units
    bool visible = false;
    bool hasBitmap = false;          // drawn as its bitmap, else as a white square
    kel::core::dimension2d<kel::s32> bitmapSize{0, 0}; // pixels
    // The move marker's half-size picture in pixels, used while zoomed far
    // out (a full-size marker dwarfs and crowds the node it moves); 0 x 0: none.
    kel::core::dimension2d<kel::s32> smallBitmapSize{0, 0};
    // Placed and drawn in its half-size picture.
    bool small = false;
};

// One node being moved or resized.
struct SDraggingRect {
    kel::core::rect<kel::s32> current; // where the node would go
    kel::core::rect<kel::s32> start;   // its layout rectangle when the gesture began
    WebDocumentNode* node = nullptr;   // no reference held
    bool isLine = false;
    // A mind-map topic reordered among its siblings: the marker line is drawn
    // instead of the rectangle.
    bool showsDropMarker = false;
    kel::core::position2d<kel::s32> dropMarkerStart{0, 0};
    kel::core::position2d<kel::s32> dropMarkerEnd{0, 0};
};

struct CanvasState {
    using point = kel::core::position2d<kel::s32>;
    using area = kel::core::rect<kel::s32>;

    CanvasState();

    // ---- Pointer
    point pressPoint{-1, -1};   // the last left-button press
    point currentPoint{-1, -1}; // the pointer, on every move
    bool leftButtonDown = false;
    bool mouseCaptured = false;

    // ---- Drawing a line with a line tool
    point lineStart{-1, -1};
    point lineEnd{-1, -1};
    bool creatingLine = false;

    // ---- Dragging a waypoint of the selected line
    kel::s32 waypointPart = -1;
    bool draggingWaypoint = false;

    // ---- Moving and resizing
    EditorHandle activeHandle = EditorHandle::None;
    bool movingSelection = false;
    kel::core::dynarray<SDraggingRect> draggingRects;

    // ---- Targets and previews
    area dropTargetHighlight;            // drawn while its width is not 0
    WebDocumentNode* dropTarget = nullptr; // no reference held
    point lineEndPreviewFrom{0, 0};
    point lineEndPreviewTo{0, 0};
    area nodeHighlight;                  // the node under a dragged line end

    // ---- Table borders
    point tableGuideMin{0, 0};
    point tableGuideMax{0, 0};
    bool draggingTableColumnBorder = false;
    bool draggingTableRowBorder = false;
    kel::s32 tableBorderIndex = -1;

    // ---- Handles, by EditorHandle index
    SEditorHandle handles[kEditorHandleCount];

    // ---- Colours
    kel::video::SColor selectionColor{255, 127, 127, 127}; // dotted outline of selected nodes
    kel::video::SColor guideColor{255, 64, 64, 64};        // ancestor outlines and every drag preview
    kel::video::SColor targetColor{255, 0, 0, 0};          // drop-target highlight

    SEditorHandle& handle(EditorHandle which) { return handles[handleIndex(which)]; }
    const SEditorHandle& handle(EditorHandle which) const { return handles[handleIndex(which)]; }
    void hideAllHandles();

    // ---- The drag states the gestures enter and leave
    bool isResizingByHandle() const { return activeHandle != EditorHandle::None; } // markers included
    bool isMovingSelection() const { return movingSelection; }
    bool isDraggingLineEnd() const
    {
        return activeHandle == EditorHandle::LineStart || activeHandle == EditorHandle::LineEnd;
    }
    bool isCreatingLine() const { return creatingLine; }
    bool isDraggingWaypoint() const { return draggingWaypoint; }
    bool isDraggingTableBorder() const { return draggingTableColumnBorder || draggingTableRowBorder; }
    // A handle drag or a move: the corner squares and handles are hidden then.
    bool isMovingOrResizing() const { return isResizingByHandle() || movingSelection; }
    // The rubber band's geometry: the button is held, no other drag runs, and
    // the pointer is more than 2 units from the press on both axes. (Text
    // being mouse-selected in the edited node is the canvas's to add.)
    bool isRubberBandGesture() const;

    // Ends a move, resize, line-end, table-border or waypoint drag: no
    // dragging rectangles, no highlights, no drop target, no active handle.
    // The button, the capture and the line points stay.
    void resetDrag();
};
