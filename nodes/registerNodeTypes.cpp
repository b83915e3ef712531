// The node library's classes in the element factory.
#include "document/WebElementFactory.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentNodeNamedAnchor.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebLinePoint.h"
#include "nodes/WebTextSpan.h"

namespace {

// The tag parameter is unnamed because a class registered through here is fully determined by its
// type. T needs a constructor taking just the parent and the undo manager.
template <typename T>
WebHierarchicalElement* createNode(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new T(parent, undo);
}

// The preset tags (sha1..sha9, lin2..lin6) arrive as the creation tag.
template <typename T>
WebHierarchicalElement* createPresetNode(ElementTypeId tag, WebHierarchicalElement* parent, UndoManager* undo)
{
    // Same signature as createNode, so either fits the factory, but T must also accept the tag as
    // a third constructor argument. That is how one class can tell its presets apart.
    return new T(parent, undo, tag);
}

} // namespace

// Only function pointers are handed over here; a node is constructed when the factory calls one of
// them. Each tag is paired with one template instantiation.
void registerNodeTypes()
{
    registerElementType(ETI_TEXT, &createNode<WebDocumentTextNode>);
    registerElementType(ETI_TEXT_SPAN, &createNode<WebTextSpan>);
    registerElementType(ETI_IMAGE, &createNode<WebDocumentImageNode>);
    registerElementType(ETI_NAMED_ANCHOR, &createNode<WebDocumentNodeNamedAnchor>);
    // Lines and shapes go through createPresetNode because they need the creation tag.
    registerElementType(ETI_LINE, &createPresetNode<WebDocumentLineNode>);
    registerElementType(ETI_LINE_POINT, &createNode<WebLinePoint>);
    registerElementType(ETI_SHAPE, &createPresetNode<WebDocumentShapeNode>);
    registerElementType(ETI_MULTI_POLY, &createNode<WebDocumentMultiPolyNode>);
    registerElementType(ETI_TABLE, &createNode<WebDocumentNodeTable>);
    registerElementType(ETI_TABLE_CELL, &createNode<WebDocumentNodeTableCell>);
    registerElementType(ETI_MIND_MAP_NODE, &createNode<WebDocumentMindMapNode>);
    registerElementType(ETI_MIND_MAP_ROOT, &createNode<WebDocumentMindMapRoot>);
}
