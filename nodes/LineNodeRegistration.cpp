/*
 * Supplies the factory functions for lines and their waypoints: the line's hands the creation tag
 * on to the constructor, so one class can serve several tags, while the waypoint's ignores it.
 */
#include "nodes/LineNodeRegistration.h"

#include "document/WebElementFactory.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebLinePoint.h"

namespace {

WebHierarchicalElement* createLine(ElementTypeId creationTag, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new WebDocumentLineNode(parent, undo, creationTag);
}

WebHierarchicalElement* createLinePoint(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new WebLinePoint(parent, undo);
}

} // namespace

void registerLineNodeTypes()
{
    registerElementType(ETI_LINE, &createLine);
    registerElementType(ETI_LINE_POINT, &createLinePoint);
}
