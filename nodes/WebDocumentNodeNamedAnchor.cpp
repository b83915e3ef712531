#include "nodes/WebDocumentNodeNamedAnchor.h"

#include "core/IAttributes.h"
#include "document/ElementReadingScope.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

using namespace kel;

namespace {
const char* const NAME_KEY = "Name";
const s32 SIDE = 20;
// The renderer's placeholder image of the anchor marker.
const s32 MARKER_PLACEHOLDER = 2;
} // namespace

WebDocumentNodeNamedAnchor::WebDocumentNodeNamedAnchor(WebHierarchicalElement* parent, UndoManager* undo)
    : WebDocumentNode(parent, undo)
{
    Size = core::dimension2d<s32>(SIDE, SIDE);
    // While the reader builds the anchor its stored name follows at once;
    // naming it here would cost a walk of the whole tree per loaded anchor.
    if (ElementReadingScope::isActive())
        nameAwaitsStream = true;
    else
        makeDefaultName();
}

WebDocumentNodeNamedAnchor::~WebDocumentNodeNamedAnchor() = default;

void WebDocumentNodeNamedAnchor::makeDefaultName()
{
    makeUniqueName(ETI_NAMED_ANCHOR, getElementTypeName(ETI_NAMED_ANCHOR), L"");
}

const wchar_t* WebDocumentNodeNamedAnchor::getName() const { return name.c_str(); }

void WebDocumentNodeNamedAnchor::setName(const wchar_t* newName)
{
    name = newName ? newName : L"";
    // Default names of anchors are counted by the tree's name index.
    noteNameChange();
}

ElementTypeId WebDocumentNodeNamedAnchor::getType() const { return ETI_NAMED_ANCHOR; }

bool WebDocumentNodeNamedAnchor::isType(ElementTypeId type) const
{
    return type == ETI_NAMED_ANCHOR || WebDocumentNode::isType(type);
}

void WebDocumentNodeNamedAnchor::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    if (out)
        out->addStringW(NAME_KEY, name.c_str());
    WebDocumentNode::serializeAttributes(out, options);
}

void WebDocumentNodeNamedAnchor::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    if (in && in->existsAttribute(NAME_KEY)) {
        name = in->getStringW(NAME_KEY);
        noteNameChange();
    } else if (nameAwaitsStream)
        // A stream without a stored name: the name construction would have given.
        makeDefaultName();
    nameAwaitsStream = false;
    WebDocumentNode::deserializeAttributes(in, options);
}

WebHierarchicalElement* WebDocumentNodeNamedAnchor::clone()
{
    WebDocumentNodeNamedAnchor* copy = new WebDocumentNodeNamedAnchor(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalStateTo(copy);
    return copy;
}

void WebDocumentNodeNamedAnchor::draw(WebRenderer* renderer)
{
    if (!intersectsRect(renderer))
        return;
    // No background of its own: the frame is the node's default border.
    drawBackgroundAndBorder(renderer);
    if (WebImage* marker = renderer->getPlaceholderImage(MARKER_PLACEHOLDER)) {
        const core::rect<s32> area = getLayoutRect();
        core::position2d<s32> at(area.upperLeftCorner.x + (area.getWidth() - marker->getWidth()) / 2,
                                 area.upperLeftCorner.y + (area.getHeight() - marker->getHeight()) / 2);
        renderer->drawImage(at, marker);
    }
    drawChildren(renderer);
}

bool WebDocumentNodeNamedAnchor::hasOwnContentArea() const { return false; }
bool WebDocumentNodeNamedAnchor::supportsBackground() const { return false; }
