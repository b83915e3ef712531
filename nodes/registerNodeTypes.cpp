// The node library's classes in the element factory.
#include "document/WebElementFactory.h"
#include "nodes/ImageAnchorNodeRegistration.h"
#include "nodes/LineNodeRegistration.h"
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

} // namespace

void registerNodeTypes()
{
    registerElementType(ETI_TEXT, &createTextNode);
    registerElementType(ETI_TEXT_SPAN, &createTextSpan);
    registerImageAndAnchorNodeTypes();
    registerLineNodeTypes();
}
