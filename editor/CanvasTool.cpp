/*
 * Cancels a gesture by clearing the shared drag state, then the button, which resetDrag leaves
 * alone.
 */
#include "editor/CanvasTool.h"

#include "editor/CanvasState.h"

SEditOutcome CanvasTool::cancel()
{
    state.resetDrag();
    state.leftButtonDown = false;
    SEditOutcome outcome;
    outcome.redraw = true;
    return outcome;
}
