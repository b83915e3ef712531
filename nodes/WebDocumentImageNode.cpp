#include "nodes/WebDocumentImageNode.h"

#include "core/IAttributes.h"
#include "document/WebSerializer.h"
#include "render/SFontStyle.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"
#include "texts/uiTexts.h"

using namespace kel;

namespace {
const char* const IMAGE_NAME_KEY = "ImageName";
const s32 DEFAULT_SIDE = 50;
} // namespace

WebDocumentImageNode::WebDocumentImageNode(WebHierarchicalElement* parent, UndoManager* undo)
    : WebDocumentNode(parent, undo)
{
    Size = core::dimension2d<s32>(DEFAULT_SIDE, DEFAULT_SIDE);
}

WebDocumentImageNode::~WebDocumentImageNode() = default;

ElementTypeId WebDocumentImageNode::getType() const { return ETI_IMAGE; }

bool WebDocumentImageNode::isType(ElementTypeId type) const
{
    return type == ETI_IMAGE || WebDocumentNode::isType(type);
}

void WebDocumentImageNode::setImage(WebImage* newImage)
{
    if (newImage == image.get())
        return;
    image = RefPtr<WebImage>::share(newImage);
    if (image)
        imageName = image->getName();
}

void WebDocumentImageNode::assignNameAndLookUp(const core::string<wchar_t>& name)
{
    imageName = name;
    WebRenderer* renderer = getCurrentRenderer();
    if (!renderer)
        return;
    // The node keeps the name it was given even when the image is found under
    // another (an embedded picture unpacked to this machine's data folder): the
    // document saves that name, never a path of the machine that opened it. A
    // failed lookup clears the image.
    image = RefPtr<WebImage>::share(renderer->getImage(name, true, false));
}

void WebDocumentImageNode::setImageName(const core::string<wchar_t>& name, UndoManager* undo)
{
    if (name == imageName)
        return;
    io::IAttributes* snapshot = nullptr;
    beginAttributeChange(snapshot, undo);
    assignNameAndLookUp(name);
    endAttributeChange(snapshot, undo);
}

void WebDocumentImageNode::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    if (out)
        out->addStringW(IMAGE_NAME_KEY, imageName.c_str());
    WebDocumentNode::serializeAttributes(out, options);
}

void WebDocumentImageNode::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    if (in) {
        // An absent key reads as the empty name.
        const core::string<wchar_t> name = in->getStringW(IMAGE_NAME_KEY);
        if (name != imageName)
            assignNameAndLookUp(name);
    }
    WebDocumentNode::deserializeAttributes(in, options);
}

WebHierarchicalElement* WebDocumentImageNode::clone()
{
    WebDocumentImageNode* copy = new WebDocumentImageNode(nullptr, nullptr);
    // Sharing the image and the name first, reading the attributes finds the
    // name unchanged and asks the renderer nothing; the copy keeps the image
    // even when the cache no longer has it.
    copy->image = image;
    copy->imageName = imageName;
    copyAttributesTo(copy);
    copyInternalStateTo(copy);
    return copy;
}

void WebDocumentImageNode::registerEmbeddedFiles(WebSerializer* serializer, u32 optionFlags)
{
    if (serializer)
        serializer->addEmbeddedImageNamed(imageName, image.get());
    WebDocumentNode::registerEmbeddedFiles(serializer, optionFlags);
}

void WebDocumentImageNode::draw(WebRenderer* renderer)
{
    if (!intersectsRect(renderer))
        return;
    drawBackground(renderer, nullptr, false);
    // A picture found undecodable after it was taken in shows as missing, as one refused at once.
    if (image && !image->isUnreadable()) {
        core::rect<s32> area = getLayoutRect();
        renderer->drawImageScaled(area, image.get(), nullptr, false);
    } else {
        drawMissingImageText(renderer);
    }
    // The border lies over the picture.
    drawBorder(renderer, nullptr);
    drawChildren(renderer);
}

void WebDocumentImageNode::drawMissingImageText(WebRenderer* renderer)
{
    // Centred in the rectangle and deliberately not clipped to it: a node
    // smaller than the text still tells what is wrong.
    const SFontStyle font;
    const core::string<wchar_t> text(sImageNotFoundInlineText);
    const core::dimension2d<s32> extent = renderer->getTextExtent(text, font);
    const core::rect<s32> area = getLayoutRect();
    core::position2d<s32> at(area.upperLeftCorner.x + (area.getWidth() - extent.width) / 2,
                             area.upperLeftCorner.y + (area.getHeight() - extent.height) / 2);
    renderer->drawText(at, font, text, false, nullptr);
}

bool WebDocumentImageNode::hasOwnContentArea() const { return false; }
bool WebDocumentImageNode::keepsAspectRatio() const { return true; }
