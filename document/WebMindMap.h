#pragma once
// A mind-map page: the mind-map root and its topics live on it.
#include "document/Diagram.h"

class WebMindMap : public Diagram {
public:
    WebMindMap(WebHierarchicalElement* parent, UndoManager* undo);

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
};
