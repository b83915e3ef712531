#pragma once
// Shapes put on a page for the canvas's window tests, and where page points
// and handles lie in the canvas's window at its zoom and scroll.
#include <wx/gdicmn.h>

#include "editor/wx/WebDocumentEditor.h"
#include "nodes/WebDocumentShapeNode.h"

namespace canvastest {

// A rectangle shape of width x height at (x, y) on parent, which holds the
// only reference.
inline WebDocumentShapeNode* addBox(WebHierarchicalElement* parent, int x, int y, int width = 120, int height = 60)
{
    auto* box = new WebDocumentShapeNode(parent, nullptr, makeElementTypeId("sha3"));
    box->setPosition(x, y);
    box->setSize(width, height);
    box->drop();
    return box;
}

// The window pixel of a page point.
inline wxPoint pixelOf(const WebDocumentEditor& canvas, int x, int y)
{
    canvas.DocumentToWindow(x, y);
    return wxPoint(x, y);
}

// The window pixel of a handle's centre, where a user presses it.
inline wxPoint handleCentre(const WebDocumentEditor& canvas, EditorHandle handle)
{
    const kel::core::rect<kel::s32>& a = canvas.GetState().handle(handle).area;
    return pixelOf(canvas, (a.upperLeftCorner.x + a.lowerRightCorner.x) / 2,
                   (a.upperLeftCorner.y + a.lowerRightCorner.y) / 2);
}

} // namespace canvastest
