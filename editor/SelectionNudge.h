#pragma once
// Moving the selected nodes by a step from the keyboard (the arrow keys
// outside text editing), without the toolkit. The primary node decides: a
// node placed in a text flow, or filled or docked into its parent, cannot be
// moved by position, and then nothing moves. Otherwise the primary node and
// the multi-selection move by the step, each node once, skipping lines (their
// ends follow what they are attached to), nodes of another page and nodes
// carried along by another moved node; a line that loops from a moved node
// back to it takes its waypoints along. One undo step in the caller's scope.
#include "core/dynarray.h"
#include "core/kelTypes.h"

class Diagram;
class UndoManager;
class WebDocumentNode;

// True when some node moved.
bool nudgeSelection(Diagram* page, WebDocumentNode* primary, const kel::core::dynarray<WebDocumentNode*>& nodes,
                    kel::s32 dx, kel::s32 dy, UndoManager* undo);
