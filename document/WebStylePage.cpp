/*
 * Gives a Diagram the type ETI_STYLE_PAGE, while isType still accepts every type Diagram accepts.
 */
#include "document/WebStylePage.h"


WebStylePage::WebStylePage(WebHierarchicalElement* parent, UndoManager* undo) : Diagram(parent, undo) {}

ElementTypeId WebStylePage::getType() const { return ETI_STYLE_PAGE; }

bool WebStylePage::isType(ElementTypeId type) const
{
    return type == ETI_STYLE_PAGE || Diagram::isType(type);
}
