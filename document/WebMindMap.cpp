/*
 * Supplies a Diagram that reports ETI_MIND_MAP as its type and leaves attribute reading and
 * writing to the base class.
 */
#include "document/WebMindMap.h"


WebMindMap::WebMindMap(WebHierarchicalElement* parent, UndoManager* undo) : Diagram(parent, undo) {}

ElementTypeId WebMindMap::getType() const { return ETI_MIND_MAP; }

bool WebMindMap::isType(ElementTypeId type) const
{
    return type == ETI_MIND_MAP || Diagram::isType(type);
}

void WebMindMap::serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options)
{
    if (out)
        Diagram::serializeAttributes(out, options);
}

void WebMindMap::deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options)
{
    if (in)
        Diagram::deserializeAttributes(in, options);
}

WebHierarchicalElement* WebMindMap::clone()
{
    // The copy starts without parent or undo manager; copyInto then fills it in.
    WebMindMap* copy = new WebMindMap(nullptr, nullptr);
    copyInto(copy);
    return copy;
}
