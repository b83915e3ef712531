#pragma once
// A page template. Its clone is a plain page, which is how new pages are
// made from a template.
#include "document/Diagram.h"

class WebStylePage : public Diagram {
public:
    WebStylePage(WebHierarchicalElement* parent, UndoManager* undo);

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
};
