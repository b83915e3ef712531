// The node library's classes in the element factory.
#include "document/WebElementFactory.h"
#include "nodes/ImageAnchorNodeRegistration.h"
#include "nodes/LineNodeRegistration.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"

namespace {

WebHierarchicalElement* createTextNode(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new WebDocumentTextNode(parent, undo);
}

WebHierarchicalElement* createTextSpan(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new WebTextSpan(parent, undo);
}

// The preset tags sha1..sha9 arrive here too, as the creation tag.
WebHierarchicalElement* createShapeNode(ElementTypeId tag, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new WebDocumentShapeNode(parent, undo, tag);
}

WebHierarchicalElement* createMultiPolyNode(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new WebDocumentMultiPolyNode(parent, undo);
}

WebHierarchicalElement* createMindMapNode(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new WebDocumentMindMapNode(parent, undo);
}

WebHierarchicalElement* createMindMapRoot(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new WebDocumentMindMapRoot(parent, undo);
}

} // namespace

void registerNodeTypes()
{
    registerElementType(ETI_TEXT, &createTextNode);
    registerElementType(ETI_TEXT_SPAN, &createTextSpan);
    registerImageAndAnchorNodeTypes();
    registerLineNodeTypes();
    registerElementType(ETI_SHAPE, &createShapeNode);
    registerElementType(ETI_MULTI_POLY, &createMultiPolyNode);
    registerElementType(ETI_MIND_MAP_NODE, &createMindMapNode);
    registerElementType(ETI_MIND_MAP_ROOT, &createMindMapRoot);
}
