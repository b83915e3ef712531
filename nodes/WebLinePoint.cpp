/*
 * Stores one waypoint position and carries it through saving, loading, cloning and undo. Saving
 * and loading handle the position here and then hand the same attributes to the base class, which
 * runs even when they are null.
 */
#include "nodes/WebLinePoint.h"

#include "core/IAttributes.h"
#include "document/UndoManager.h"
#include "document/WebDocumentNode.h"

using namespace kel;

WebLinePoint::WebLinePoint(WebHierarchicalElement* parent, UndoManager* undo) : WebHierarchicalElement(parent, undo)
{
}

ElementTypeId WebLinePoint::getType() const { return ETI_LINE_POINT; }

bool WebLinePoint::isType(ElementTypeId type) const
{
    return type == ETI_LINE_POINT || WebHierarchicalElement::isType(type);
}

void WebLinePoint::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    if (out)
        out->addPosition("Pos", Pos);
    WebHierarchicalElement::serializeAttributes(out, options);
}

void WebLinePoint::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    // Null attributes leave Pos as it was; otherwise both coordinates pass through the range limit
    // before they are stored.
    if (in) {
        // Kept in the range of stored node geometry, so routing sums stay small.
        const core::position2d<s32> p = in->getPosition("Pos");
        Pos = core::position2d<s32>(
            WebDocumentNode::keepInStoredRange(p.x, -WebDocumentNode::kMaxStoredCoordinate),
            WebDocumentNode::keepInStoredRange(p.y, -WebDocumentNode::kMaxStoredCoordinate));
    }
    WebHierarchicalElement::deserializeAttributes(in, options);
}

WebHierarchicalElement* WebLinePoint::clone()
{
    WebLinePoint* copy = new WebLinePoint(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalStateTo(copy);
    return copy;
}

void WebLinePoint::setPos(const core::position2d<s32>& pos, UndoManager* undo)
{
    if (undo) {
        // Both records must come before the assignment: they take the old value from Pos, the new
        // one from pos, and the address of the member that changes.
        undo->recordIntChange(this, Pos.x, pos.x, &Pos.x);
        undo->recordIntChange(this, Pos.y, pos.y, &Pos.y);
    }
    Pos = pos;
}
