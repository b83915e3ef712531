// The mind-map topic's construction, attributes, image and setters.
#include "nodes/WebDocumentMindMapNode.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/AttributeOptions.h"
#include "core/IAttributes.h"
#include "document/UndoManager.h"
#include "document/WebSerializer.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

using namespace kel;

// Gives a mind-map topic its starting look, saves and loads its own attributes, copies it, holds
// its image and answers the editor's questions about it. Most behaviour turns on isSubNode(),
// which looks at the current parent each time, so the answers follow a topic that is moved. The
// attribute methods handle the topic's own keys and then pass to the shape base. Loading and
// copying go through holdImage(), which leaves the image name alone, while setImage() also
// renames. The setters change only the stored values; connectors and effective line style stay as
// the last layout left them.
const video::SColor WebDocumentMindMapNode::kDefaultLineColor(255, 100, 100, 100);

namespace {
// These keys are shared by saving and loading, and the width key also by getAttributeRange(). A
// key that is not found on loading leaves its member as it was, so renaming one silently drops
// that value from existing documents.
const char* const kExpandedKey = "Expanded";
const char* const kUseOverrideKey = "UseOverrideLineStyle";
const char* const kOverrideColorKey = "OverriddenConnectionLineColor";
const char* const kOverrideWidthKey = "OverriddenConnectionLineWidth";
const char* const kImageKey = "Image";
} // namespace

WebDocumentMindMapNode::WebDocumentMindMapNode(WebHierarchicalElement* parent, UndoManager* undo)
    : WebDocumentShapeNode(parent, undo, ETI_SHAPE)
{
    BackgroundMode = BACKGROUND_GRADIENT;
    BorderWidth = 1;
    BackgroundColor = video::SColor(255, 225, 225, 225);
    GradientBegin = video::SColor(255, 250, 250, 250);
    BorderColor = video::SColor(255, 89, 89, 89);
    // The font is a local copy, so the changes take effect only through setDefaultFont() below.
    SFontStyle font = getDefaultFont();
    font.color = video::SColor(255, 79, 79, 79);
    font.size = 10;
    setDefaultFont(font);
    emptyMinimumWidth = 5;
    // The element base has already put the topic under its parent.
    if (isSubNode()) {
        // Replaces the two colours set above. This choice is made once, at construction; clone()
        // passes no parent and so starts with the top-level look.
        BackgroundColor = video::SColor(255, 236, 236, 236);
        GradientBegin = video::SColor(255, 255, 255, 255);
        BorderRadius = 12;
    }
}

// Defined here because the header only forward declares WebImage, which the RefPtr member refers
// to.
WebDocumentMindMapNode::~WebDocumentMindMapNode() = default;

ElementTypeId WebDocumentMindMapNode::getType() const { return ETI_MIND_MAP_NODE; }

bool WebDocumentMindMapNode::isType(ElementTypeId type) const
{
    return type == ETI_MIND_MAP_NODE || WebDocumentShapeNode::isType(type);
}

bool WebDocumentMindMapNode::isSubNode() const
{
    const WebHierarchicalElement* up = getParent();
    // A topic without a parent counts as top-level. The parent's exact type is compared, so a
    // parent of any type other than the root makes this a sub-topic, even one that is not a topic.
    return up && up->getType() != ETI_MIND_MAP_ROOT;
}

WebDocumentMindMapNode* WebDocumentMindMapNode::getTopLevelTopic()
{
    WebDocumentMindMapNode* topic = this;
    // isSubNode() guarantees a parent, so it is used unchecked inside the loop. With root > A > B,
    // B steps up to A, whose parent is the root, and A is returned; called on A, the loop never
    // runs.
    while (topic->isSubNode()) {
        WebHierarchicalElement* up = topic->getParent();
        // Must come before the cast: a sub-topic's parent need not be a topic.
        if (!up->isType(ETI_MIND_MAP_NODE))
            return nullptr;
        topic = static_cast<WebDocumentMindMapNode*>(up);
    }
    return topic;
}

// --- attributes ---

void WebDocumentMindMapNode::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    if (out) {
        out->addBool(kExpandedKey, expanded);
        out->addBool(kUseOverrideKey, useOverrideLineStyle);
        // Colour and width are left out while the override is off, so values set earlier and then
        // switched off do not survive saving and loading.
        if (useOverrideLineStyle) {
            out->addColor(kOverrideColorKey, overriddenLineColor);
            out->addInt(kOverrideWidthKey, overriddenLineWidth);
        }
        out->addStringW(kImageKey, imageName.c_str());
    }
    WebDocumentShapeNode::serializeAttributes(out, options);
}

void WebDocumentMindMapNode::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    if (in) {
        if (in->existsAttribute(kExpandedKey))
            expanded = in->getBool(kExpandedKey);
        // Colour and width are read only when this key is present and true; otherwise the current
        // ones stay.
        if (in->existsAttribute(kUseOverrideKey)) {
            useOverrideLineStyle = in->getBool(kUseOverrideKey);
            if (useOverrideLineStyle && in->existsAttribute(kOverrideColorKey))
                overriddenLineColor = in->getColor(kOverrideColorKey);
            if (useOverrideLineStyle && in->existsAttribute(kOverrideWidthKey))
                overriddenLineWidth = std::min(in->getInt(kOverrideWidthKey), kMaxBorderWidth);
        }
        if (in->existsAttribute(kImageKey)) {
            const core::stringw name = in->getStringW(kImageKey);
            // Reading the same name again skips the renderer and keeps the image already held.
            if (name != imageName) {
                imageName = name;
                // An image that cannot be read leaves the topic without one;
                // the name stays as read (also when the image is found under
                // another name), so the document saves it unchanged.
                if (WebRenderer* renderer = getCurrentRenderer())
                    holdImage(renderer->getImage(name, true, false));
            }
        }
    }
    WebDocumentShapeNode::deserializeAttributes(in, options);
}

bool WebDocumentMindMapNode::getAttributeRange(const char* name, s32& lowest, s32& highest) const
{
    if (name && std::strcmp(name, kOverrideWidthKey) == 0) {
        // The lower end is open because 0 or less is a valid width that draws no line; the upper
        // end matches the limit applied by the setter and on loading.
        lowest = std::numeric_limits<s32>::min();
        highest = kMaxBorderWidth;
        return true;
    }
    return WebDocumentShapeNode::getAttributeRange(name, lowest, highest);
}

WebHierarchicalElement* WebDocumentMindMapNode::clone()
{
    WebDocumentMindMapNode* copy = new WebDocumentMindMapNode(nullptr, nullptr);
    // Holding the image and the name first, reading the attributes finds the
    // name unchanged and asks the renderer nothing.
    copy->holdImage(image.get());
    // Copied separately because holdImage() does not touch the name, and the name may differ from
    // the image's own.
    copy->imageName = imageName;
    copyAttributesTo(copy);
    copyInternalStateTo(copy);
    return copy;
}

void WebDocumentMindMapNode::copyInternalStateTo(WebHierarchicalElement* target)
{
    // Carries over the last layout's results, so the copy reports the same geometry before its own
    // first layout. The child list and layout stamps are left out: the list points at this topic's
    // children, not the copy's.
    WebDocumentShapeNode::copyInternalStateTo(target);
    // A target that is not a topic receives only the base state.
    WebDocumentMindMapNode* to = dynamic_cast<WebDocumentMindMapNode*>(target);
    if (!to)
        return;
    to->stubStart = stubStart;
    to->branchPoint = branchPoint;
    to->childTopics = childTopics;
    to->rightSide = rightSide;
    to->columnHeight = columnHeight;
    to->subtreeHeight = subtreeHeight;
    to->childTopicCount = childTopicCount;
    to->connectorStart = connectorStart;
    to->connectorEnd = connectorEnd;
    to->connectorControl = connectorControl;
    to->effectiveLineWidth = effectiveLineWidth;
    to->effectiveLineColor = effectiveLineColor;
    to->imageBox = imageBox;
    to->subtreeBounds = subtreeBounds;
}

void WebDocumentMindMapNode::registerEmbeddedFiles(WebSerializer* serializer, u32 optionFlags)
{
    // The name is passed even when no image is held.
    if (serializer)
        serializer->addEmbeddedImageNamed(imageName, image.get());
    WebDocumentShapeNode::registerEmbeddedFiles(serializer, optionFlags);
}

void WebDocumentMindMapNode::setImage(WebImage* newImage)
{
    holdImage(newImage);
    // Tests the member just replaced, so null clears the image but keeps the old name.
    if (image)
        imageName = image->getName();
}

void WebDocumentMindMapNode::holdImage(WebImage* newImage)
{
    if (newImage != image.get())
        image = kel::RefPtr<WebImage>::share(newImage);
}

// --- editor questions ---

bool WebDocumentMindMapNode::isResizable() const { return !isSubNode(); }

bool WebDocumentMindMapNode::isDirectlyClickable() const { return false; }

// A sub-topic with a background shows no frame, whether selected or not.
bool WebDocumentMindMapNode::showsEditorFrame(bool) const { return !isSubNode() || hasNoBackground(); }

bool WebDocumentMindMapNode::acceptsDraggedNode(WebDocumentNode* node)
{
    return node && (node->isType(ETI_MIND_MAP_NODE) || node->isType(ETI_MIND_MAP_ROOT));
}

bool WebDocumentMindMapNode::isReorderedByDragging() const { return isSubNode(); }

bool WebDocumentMindMapNode::allowsLineBreaks() const { return true; }

bool WebDocumentMindMapNode::wrapsAtNodeWidth() const { return !isSubNode(); }

// --- setters ---

void WebDocumentMindMapNode::setExpanded(bool expand, UndoManager* undo)
{
    // Returning early keeps a call that changes nothing out of the undo history.
    if (expand == expanded)
        return;
    // Recorded before the assignment, while the member still holds the old value that undo needs.
    if (undo)
        undo->recordBoolChange(this, expanded, expand, &expanded);
    expanded = expand;
}

void WebDocumentMindMapNode::setUseOverrideLineStyle(bool use, UndoManager* undo)
{
    if (use == useOverrideLineStyle)
        return;
    if (undo)
        undo->recordBoolChange(this, useOverrideLineStyle, use, &useOverrideLineStyle);
    // Switching the override off leaves its colour and width in place, so switching it on again
    // brings them back.
    useOverrideLineStyle = use;
}

void WebDocumentMindMapNode::setOverriddenLineColor(video::SColor color, UndoManager* undo)
{
    if (color == overriddenLineColor)
        return;
    // The colour is recorded as an integer change, like the width.
    if (undo)
        undo->recordIntChange(this, overriddenLineColor, color, &overriddenLineColor);
    overriddenLineColor = color;
}

void WebDocumentMindMapNode::setOverriddenLineWidth(s32 width, UndoManager* undo)
{
    // Limited before the comparison, so asking for kMaxBorderWidth + 5 on a topic already at
    // kMaxBorderWidth changes and records nothing. Negative widths pass through.
    width = std::min(width, kMaxBorderWidth);
    if (width == overriddenLineWidth)
        return;
    if (undo)
        undo->recordIntChange(this, overriddenLineWidth, width, &overriddenLineWidth);
    overriddenLineWidth = width;
}
