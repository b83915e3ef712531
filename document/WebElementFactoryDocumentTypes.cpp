// Creators of the document's own element classes.
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "document/WebFolder.h"
#include "document/WebHyperlinkData.h"
#include "document/WebLinkStyle.h"
#include "document/WebMindMap.h"
#include "document/WebStylePage.h"

namespace {

// The creation tag is ignored because T alone decides the class. Attaching to the parent happens
// in the element's base constructor, so a refusal there still returns an element, one without a
// parent.
template <typename T>
WebHierarchicalElement* createWithParent(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new T(parent, undo);
}

// A document is always a root: parent and undo manager do not apply.
WebHierarchicalElement* createDocument(ElementTypeId, WebHierarchicalElement*, UndoManager*)
{
    return new WebDocument();
}

} // namespace

// If this is the first use of the factory, the first registration below makes registry() run this
// function once more inside itself. The outer run then stores the same creators again, which
// changes nothing.
void registerDocumentElementTypes()
{
    registerElementType(ETI_DOCUMENT, &createDocument);
    registerElementType(ETI_FOLDER, &createWithParent<WebFolder>);
    registerElementType(ETI_PAGE, &createWithParent<Diagram>);
    registerElementType(ETI_MIND_MAP, &createWithParent<WebMindMap>);
    registerElementType(ETI_STYLE_PAGE, &createWithParent<WebStylePage>);
    registerElementType(ETI_LINK_STYLE, &createWithParent<WebLinkStyle>);
    registerElementType(ETI_HYPERLINK, &createWithParent<WebHyperlinkData>);
}
