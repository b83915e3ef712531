/*
 * One function template makes both factory functions; it drops the type id, so it suits node
 * classes whose constructor takes just the parent and the undo manager.
 */
#include "nodes/ImageAnchorNodeRegistration.h"

#include "document/WebElementFactory.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentNodeNamedAnchor.h"

namespace {

template <typename T>
WebHierarchicalElement* createNode(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new T(parent, undo);
}

} // namespace

void registerImageAndAnchorNodeTypes()
{
    registerElementType(ETI_IMAGE, &createNode<WebDocumentImageNode>);
    registerElementType(ETI_NAMED_ANCHOR, &createNode<WebDocumentNodeNamedAnchor>);
}
