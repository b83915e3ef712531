/*
 * Starts, tests and ends the canvas's drag state, held in flags and rectangles that the gestures
 * share.
 */
#include "editor/CanvasState.h"

#include <cstdlib>

CanvasState::CanvasState()
{
    hideAllHandles();
}

void CanvasState::hideAllHandles()
{
    for (SEditorHandle& h : handles)
        h.visible = false;
}

bool CanvasState::isRubberBandGesture() const
{
    if (!leftButtonDown || creatingLine || draggingWaypoint || isResizingByHandle() || movingSelection ||
        isDraggingTableBorder())
        return false;
    // Both axes, strictly more than 2 units: a click that wobbles stays a click.
    const kel::s64 dx = static_cast<kel::s64>(currentPoint.x) - pressPoint.x;
    const kel::s64 dy = static_cast<kel::s64>(currentPoint.y) - pressPoint.y;
    // Press at 10,10 and pointer at 13,12 gives 3 and 2, so no band yet. The 64-bit differences
    // cannot overflow.
    return std::llabs(dx) > 2 && std::llabs(dy) > 2;
}

void CanvasState::resetDrag()
{
    draggingRects.clear();
    // Collapsing onto its own corner gives the highlight zero width, which is what stops it being
    // drawn.
    dropTargetHighlight = area(dropTargetHighlight.upperLeftCorner, dropTargetHighlight.upperLeftCorner);
    nodeHighlight = area(nodeHighlight.upperLeftCorner, nodeHighlight.upperLeftCorner);
    dropTarget = nullptr;
    activeHandle = EditorHandle::None;
    movingSelection = false;
    creatingLine = false;
    draggingWaypoint = false;
    draggingTableColumnBorder = false;
    draggingTableRowBorder = false;
}
