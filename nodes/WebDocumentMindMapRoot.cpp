// The mind-map root: construction, attributes, the placement of its map in
// the first layout pass, and the colours of coloured branches.
#include "nodes/WebDocumentMindMapRoot.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/AttributeOptions.h"
#include "core/IAttributes.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "render/WebRenderer.h"

using namespace kel;

namespace {
const char* const kLineColorKey = "DefaultLineColor";
const char* const kLineWidthKey = "DefaultLineWidth";
const char* const kNewNodeStyleKey = "StyleTemplateForNewNode";
const char* const kSubNodeStyleKey = "StyleTemplateForSubNode";
} // namespace

WebDocumentMindMapRoot::WebDocumentMindMapRoot(WebHierarchicalElement* parent, UndoManager* undo)
    : WebDocumentShapeNode(parent, undo, ETI_SHAPE)
{
    BorderWidth = 1;
    BackgroundMode = BACKGROUND_COLOR;
    BackgroundColor = video::SColor(255, 229, 210, 238);
    GradientBegin = video::SColor(255, 255, 254, 211);
    BorderColor = video::SColor(255, 160, 106, 185);
    // This is a local copy, so the changes take effect only through setDefaultFont at the end.
    SFontStyle font = getDefaultFont();
    font.color = video::SColor(255, 46, 46, 46);
    font.setBold(true);
    font.size = 12;
    setDefaultFont(font);
}

WebDocumentMindMapRoot::~WebDocumentMindMapRoot() = default;

ElementTypeId WebDocumentMindMapRoot::getType() const { return ETI_MIND_MAP_ROOT; }

// Also true for the types the shape answers to, whereas getType names the root alone; code that
// must tell a root from other shapes has to ask for ETI_MIND_MAP_ROOT.
bool WebDocumentMindMapRoot::isType(ElementTypeId type) const
{
    return type == ETI_MIND_MAP_ROOT || WebDocumentShapeNode::isType(type);
}

void WebDocumentMindMapRoot::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    WebDocumentShapeNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addColor(kLineColorKey, defaultLineColor);
    out->addInt(kLineWidthKey, defaultLineWidth);
    if (isPersistentForm(options)) {
        out->addInt(kNewNodeStyleKey, styleTemplateForNewNode);
        out->addInt(kSubNodeStyleKey, styleTemplateForSubNode);
    }
}

void WebDocumentMindMapRoot::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    WebDocumentShapeNode::deserializeAttributes(in, options);
    if (!in)
        return;
    // A missing key leaves its field as it was, so reading a form without the style indices does
    // not reset them.
    if (in->existsAttribute(kLineColorKey))
        defaultLineColor = in->getColor(kLineColorKey);
    // Limited from above only; zero and negative widths pass through unchanged.
    if (in->existsAttribute(kLineWidthKey))
        defaultLineWidth = std::min(in->getInt(kLineWidthKey), kMaxBorderWidth);
    if (in->existsAttribute(kNewNodeStyleKey))
        styleTemplateForNewNode = in->getInt(kNewNodeStyleKey);
    if (in->existsAttribute(kSubNodeStyleKey))
        styleTemplateForSubNode = in->getInt(kSubNodeStyleKey);
}

bool WebDocumentMindMapRoot::getAttributeRange(const char* name, s32& lowest, s32& highest) const
{
    if (name && std::strcmp(name, kLineWidthKey) == 0) {
        // Matches the clamp in deserializeAttributes and setDefaultLineWidth, which has no lower
        // limit; the three must change together.
        lowest = std::numeric_limits<s32>::min();
        highest = kMaxBorderWidth;
        return true;
    }
    return WebDocumentShapeNode::getAttributeRange(name, lowest, highest);
}

// Attributes alone would not carry coloredBranches, which is never serialized, so the internal
// state is copied as a second step.
WebHierarchicalElement* WebDocumentMindMapRoot::clone()
{
    WebDocumentMindMapRoot* copy = new WebDocumentMindMapRoot(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalStateTo(copy);
    return copy;
}

void WebDocumentMindMapRoot::copyInternalStateTo(WebHierarchicalElement* target)
{
    WebDocumentShapeNode::copyInternalStateTo(target);
    // A target that is not a mind-map root receives only the shape's part of the state.
    if (WebDocumentMindMapRoot* to = dynamic_cast<WebDocumentMindMapRoot*>(target)) {
        to->mapBounds = mapBounds;
        to->coloredBranches = coloredBranches;
    }
}

void WebDocumentMindMapRoot::layout(WebRenderer* renderer, s32* pass, WebDocumentNode* parent)
{
    // The stamp has to advance before the topics run their pass, since computeExtents stores it
    // with each child list. A topic hidden in this pass keeps an older stamp, which tells
    // currentChildTopics to rebuild its list. Advanced afterwards, it would make every list look
    // stale.
    if (pass && *pass == 0)
        WebDocumentMindMapNode::beginMapLayout();
    // Every topic of the map measures its text and sums its extents here.
    WebDocumentShapeNode::layout(renderer, pass, parent);
    // Placement needs the sizes and subtree heights the base call has just produced, so it follows
    // that call and happens in pass 0 only. By pass 1 the topics are in place.
    if (!pass || *pass != 0)
        return;
    mapBounds = getLayoutRect();
    for (WebHierarchicalElement* child : getChildren()) {
        if (!child->isType(ETI_MIND_MAP_NODE))
            continue;
        WebDocumentMindMapNode* topic = static_cast<WebDocumentMindMapNode*>(child);
        // For a topic that is not a sub-node, 0 and true have no effect: the side comes from
        // comparing its centre with the root's, and its children's column starts from its branch
        // point. Passing false for hidden makes each top-level topic visible again.
        topic->layoutSubtree(0, true, renderer, *pass, this, false);
        // Read only after the call above, which gathers the subtree bounds anew from the final
        // positions.
        mapBounds.addInternalRect(topic->getSubtreeBounds());
    }
}

bool WebDocumentMindMapRoot::intersectsRect(WebRenderer* renderer)
{
    if (!renderer)
        return false;
    core::rect<s32> area = mapBounds;
    return renderer->isRectVisible(area);
}

// --- setters ---

void WebDocumentMindMapRoot::setDefaultLineColor(video::SColor color, UndoManager* undo)
{
    // Recorded before the assignment, while the field still holds the old value.
    if (undo)
        undo->recordIntChange(this, defaultLineColor, color, &defaultLineColor);
    defaultLineColor = color;
}

void WebDocumentMindMapRoot::setDefaultLineWidth(s32 width, UndoManager* undo)
{
    // Clamped before recording, so that the undo step holds the width that is really stored.
    width = std::min(width, kMaxBorderWidth);
    if (undo)
        undo->recordIntChange(this, defaultLineWidth, width, &defaultLineWidth);
    defaultLineWidth = width;
}

void WebDocumentMindMapRoot::setStyleTemplateForNewNode(s32 index, UndoManager* undo)
{
    if (undo)
        undo->recordIntChange(this, styleTemplateForNewNode, index, &styleTemplateForNewNode);
    styleTemplateForNewNode = index;
}

void WebDocumentMindMapRoot::setStyleTemplateForSubNode(s32 index, UndoManager* undo)
{
    if (undo)
        undo->recordIntChange(this, styleTemplateForSubNode, index, &styleTemplateForSubNode);
    styleTemplateForSubNode = index;
}

void WebDocumentMindMapRoot::setColoredBranches(bool colored, UndoManager* undo)
{
    if (undo)
        undo->recordBoolChange(this, coloredBranches, colored, &coloredBranches);
    coloredBranches = colored;
}

// --- branch colours ---

namespace {

// Distinct, fairly dark tones that read well on a white page.
const video::SColor kBranchColors[] = {
    video::SColor(255, 214, 69, 65),  video::SColor(255, 61, 133, 198), video::SColor(255, 106, 168, 79),
    video::SColor(255, 230, 145, 56), video::SColor(255, 142, 89, 178), video::SColor(255, 38, 166, 154),
    video::SColor(255, 194, 84, 140), video::SColor(255, 120, 110, 90),
};
constexpr s32 kBranchColorCount = static_cast<s32>(sizeof(kBranchColors) / sizeof(kBranchColors[0]));

// Counts direct children of the roots only, so sub-topics do not advance the colour; all roots on
// the page share one count.
s32 countTopLevelTopics(Diagram* page)
{
    if (!page)
        return 0;
    WebHierarchicalElement::ChildList roots;
    page->collectAllOfType(ETI_MIND_MAP_ROOT, roots, false);
    s32 count = 0;
    for (WebHierarchicalElement* root : roots)
        for (WebHierarchicalElement* child : root->getChildren())
            if (child->isType(ETI_MIND_MAP_NODE))
                ++count;
    return count;
}

} // namespace

video::SColor getBranchLineColor(Diagram* page, s32 index)
{
    // Indices start at 0, so the present count is the index of the next branch: with three
    // top-level topics the new one gets index 3, the fourth colour.
    if (index == -1)
        index = countTopLevelTopics(page);
    // Other negative indices fall back to the first colour; their remainder could be negative and
    // would point before the array.
    if (index < 0)
        index = 0;
    // With eight colours, index 8 gives the first again and index 9 the second.
    return kBranchColors[index % kBranchColorCount];
}
