#pragma once
// One waypoint of a connector line: a point in page coordinates that the line
// bends through. It lives only as a child of a line, in order from the line's
// start to its end, and is neither laid out nor drawn by itself.
#include "core/position2d.h"
#include "document/WebHierarchicalElement.h"

class UndoManager;

class WebLinePoint : public WebHierarchicalElement {
public:
    WebLinePoint(WebHierarchicalElement* parent, UndoManager* undo);

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    // "Pos" first, then the element's own keys. A missing "Pos" reads as (0, 0).
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    WebHierarchicalElement* clone() override;

    const kel::core::position2d<kel::s32>& getPos() const { return Pos; }
    // With an undo manager, x and y are recorded as two int changes.
    void setPos(const kel::core::position2d<kel::s32>& pos, UndoManager* undo);

private:
    kel::core::position2d<kel::s32> Pos{0, 0};
};
