#pragma once
// Paints the page canvas's editing overlays over a page already drawn: the
// drop-target highlight, the outlines and corner squares of the selection,
// the outlines of the primary node's ancestors, the handles and markers, the
// outlines of nodes being dragged, the line previews, the rubber band and the
// table-border guide, in that order, each over the ones before.
//
// Everything comes from the canvas state and the selection, in page units,
// and goes through the renderer of the paint, which applies zoom and scroll.
// The overlays are never laid out: they only read what the last page layout
// left in the nodes.
#include "editor/CanvasState.h"

class Diagram;
class SelectionModel;
class WebDocumentNode;
class WebRenderer;
class wxBitmap;

// What besides the canvas state the overlays show.
struct SOverlayScene {
    Diagram* page = nullptr;                    // the canvas's page
    const SelectionModel* selection = nullptr;  // its multi-selection is outlined
    WebDocumentNode* primaryNode = nullptr;     // the primary selection when it is a node of this page
    bool showObjectOutlines = false;            // the view flag: ancestor outlines stay off then
    bool rubberBand = false;                    // the rubber band is being dragged
    // The bitmap each handle with one draws (null: drawn as a square).
    const wxBitmap* handleBitmaps[kEditorHandleCount] = {};
    // The move marker's half-size picture, for a marker placed small.
    const wxBitmap* smallMoveBitmap = nullptr;
};

void paintCanvasOverlays(WebRenderer& renderer, const CanvasState& state, const SOverlayScene& scene);
