// The node library's classes in the element factory.
#include "document/WebElementFactory.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"

namespace {

WebHierarchicalElement* createTextNode(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new WebDocumentTextNode(parent, undo);
}

WebHierarchicalElement* createTextSpan(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new WebTextSpan(parent, undo);
}

WebHierarchicalElement* createTable(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new WebDocumentNodeTable(parent, undo);
}

WebHierarchicalElement* createTableCell(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new WebDocumentNodeTableCell(parent, undo);
}

} // namespace

void registerNodeTypes()
{
    registerElementType(ETI_TEXT, &createTextNode);
    registerElementType(ETI_TEXT_SPAN, &createTextSpan);
    registerElementType(ETI_TABLE, &createTable);
    registerElementType(ETI_TABLE_CELL, &createTableCell);
}
