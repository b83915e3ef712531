// The shape node's construction, presets, attributes and outline queries.
#include "nodes/WebDocumentShapeNode.h"

#include <cstring>

#include "core/kelMath.h"
#include "core/AttributeOptions.h"
#include "core/IAttribute.h"
#include "core/IAttributes.h"
#include "document/UndoManager.h"
#include "texts/labelLists.h"

using namespace kel;
using PointF = core::position2d<f32>;

// Sets up a figure node, saves and reads its attributes, and answers where lines meet its outline.
// Construction applies a preset, which reading attributes or the setters can later replace. Each
// first-pass layout lets the text node settle its rectangle and then has the outline built from
// it. The queries read that stored outline, so after a setter they answer for the old figure until
// the next such layout. When the outline has fewer than two points they fall back to the text
// node's answers.
const video::SColor WebDocumentShapeNode::kShadowColor(20, 0, 0, 0);

namespace {

// Keys read for every element of this kind, hashed at compile time.
constexpr io::AttributeKey kShapeTypeKey("ShapeType");
// Reading looks values up through these keys while serializeAttributes writes string literals, so
// both spellings must stay identical or a saved value is no longer found.
constexpr io::AttributeKey kEdgeCountKey("EdgeCount");
constexpr io::AttributeKey kSpikesKey("Spikes");
constexpr io::AttributeKey kEdgeDepthKey("EdgeDepth");
constexpr io::AttributeKey kBorderRadiusKey("BorderRadius");
constexpr io::AttributeKey kUseShadowKey("UseShadow");

// One row of the preset table: the creation tag to match and the values applyPreset copies into
// the node.
struct Preset {
    ElementTypeId tag;
    s32 type;
    // Copied for every row, even an ellipse or rectangle, where it only matters once the node is
    // switched to a polygon.
    s32 edgeCount;
    s32 width, height;
};

// The presets with their own look; every other tag is the round rectangle.
const Preset kPresets[] = {
    {makeElementTypeId("sha1"), WebDocumentShapeNode::SHAPE_ELLIPSE, 3, 130, 130},
    {makeElementTypeId("sha3"), WebDocumentShapeNode::SHAPE_RECTANGLE, 3, 120, 50},
    {makeElementTypeId("sha4"), WebDocumentShapeNode::SHAPE_POLYGON, 3, 106, 88},
    {makeElementTypeId("sha5"), WebDocumentShapeNode::SHAPE_POLYGON, 7, 104, 104},
    {makeElementTypeId("sha6"), WebDocumentShapeNode::SHAPE_POLYGON, 5, 104, 104},
    {makeElementTypeId("sha7"), WebDocumentShapeNode::SHAPE_POLYGON, 6, 104, 104},
    {makeElementTypeId("sha8"), WebDocumentShapeNode::SHAPE_POLYGON, 4, 104, 104},
    {makeElementTypeId("sha9"), WebDocumentShapeNode::SHAPE_STAR, 7, 104, 104},
};

} // namespace

// The look set here comes after the text node's constructor, so it replaces whatever that left in
// these fields. The undo manager only goes to the base; the assignments here record nothing.
WebDocumentShapeNode::WebDocumentShapeNode(WebHierarchicalElement* parent, UndoManager* undo,
                                           ElementTypeId creationTag)
    : WebDocumentTextNode(parent, undo)
{
    BorderWidth = 1;
    BackgroundMode = BACKGROUND_COLOR;
    BackgroundColor = video::SColor(255, 255, 229, 184);
    GradientBegin = video::SColor(255, 254, 236, 165);
    BorderColor = video::SColor(255, 133, 133, 133);
    applyPreset(creationTag);
}

WebDocumentShapeNode::~WebDocumentShapeNode() = default;

// Takes the first row whose tag matches. Such a row leaves BorderRadius at its field default of
// 15, whereas the fallback sets 16.
void WebDocumentShapeNode::applyPreset(ElementTypeId creationTag)
{
    for (const Preset& preset : kPresets) {
        if (preset.tag != creationTag)
            continue;
        ShapeType = preset.type;
        EdgeCount = preset.edgeCount;
        Size = core::dimension2d<s32>(preset.width, preset.height);
        return;
    }
    ShapeType = SHAPE_ROUND_RECTANGLE;
    BorderRadius = 16;
    Size = core::dimension2d<s32>(120, 50);
}

ElementTypeId WebDocumentShapeNode::getType() const { return ETI_SHAPE; }

bool WebDocumentShapeNode::isType(ElementTypeId type) const
{
    return type == ETI_SHAPE || WebDocumentTextNode::isType(type);
}

// Writes the type first, then the keys that type uses, then the text node's attributes. A
// rectangle, an ellipse or an unknown type adds no keys of its own beyond the shadow flag.
void WebDocumentShapeNode::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    if (!out)
        return;
    // Ints everywhere but in the property window, so that a type without a label
    // survives clones and undo.
    if (isPropertyWindowForm(options))
        writeShapeTypeForProperties(out);
    else
        out->addInt("ShapeType", ShapeType);
    switch (ShapeType) {
    case SHAPE_POLYGON:
        out->addInt("EdgeCount", EdgeCount);
        break;
    case SHAPE_STAR:
        out->addInt("Spikes", Spikes);
        out->addInt("EdgeDepth", EdgeDepth);
        break;
    case SHAPE_ROUND_RECTANGLE:
        out->addInt("BorderRadius", BorderRadius);
        break;
    default:
        break;
    }
    out->addBool("UseShadow", UseShadow);
    WebDocumentTextNode::serializeAttributes(out, options);
}

// Virtual, so a derived node can present its type differently in the property window while the
// stored integer form stays the same.
void WebDocumentShapeNode::writeShapeTypeForProperties(io::IAttributes* out)
{
    out->addEnum("ShapeType", ShapeType, getShapeTypeLabels());
}

// The type has to be settled first, because it decides which other keys are looked at. Apart from
// the type, a key that is absent leaves its field unchanged.
void WebDocumentShapeNode::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    if (!in)
        return;
    // One lookup per key: found values only.
    const io::IAttribute* a = in->findValue(kShapeTypeKey);
    // A missing type means a plain rectangle, not the round rectangle that construction falls back
    // to.
    if (!a) {
        ShapeType = SHAPE_RECTANGLE;
    } else if (isPropertyWindowForm(options)) {
        // A label the list does not know leaves the type as it is.
        const s32 index = in->getEnumIndex("ShapeType", getShapeTypeLabels());
        if (index >= 0)
            ShapeType = index;
    } else {
        // Kept without a range check, so an unknown number is stored as it is and takes the
        // default branch of the switch below.
        ShapeType = a->getInt();
    }
    switch (ShapeType) {
    case SHAPE_POLYGON:
        // The pointer is reused for each lookup and tested in the same step. A polygon read with
        // 50 edges gets 32, and one read with 1 gets 3.
        if ((a = in->findValue(kEdgeCountKey)))
            EdgeCount = core::clamp<s32>(a->getInt(), kMinEdgeCount, kMaxEdgeCount);
        break;
    case SHAPE_STAR:
        if ((a = in->findValue(kSpikesKey)))
            Spikes = core::clamp<s32>(a->getInt(), kMinSpikes, kMaxSpikes);
        if ((a = in->findValue(kEdgeDepthKey)))
            EdgeDepth = core::clamp<s32>(a->getInt(), kMinEdgeDepth, kMaxEdgeDepth);
        break;
    case SHAPE_ROUND_RECTANGLE:
        // Not clamped, unlike the counts above: the usable radius depends on the node's size, so
        // it is limited when the corner radii are worked out.
        if ((a = in->findValue(kBorderRadiusKey)))
            BorderRadius = a->getInt();
        break;
    default:
        break;
    }
    if ((a = in->findValue(kUseShadowKey)))
        UseShadow = a->getBool();
    WebDocumentTextNode::deserializeAttributes(in, options);
}

// Answers for the three clamped attributes from the same constants the setters use. Other names,
// and a null name, go to the text node; BorderRadius is among them because no fixed range is kept
// for it.
bool WebDocumentShapeNode::getAttributeRange(const char* name, s32& lowest, s32& highest) const
{
    // As deserializeAttributes keeps them.
    const struct {
        const char* name;
        s32 lowest, highest;
    } ranges[] = {{"EdgeCount", kMinEdgeCount, kMaxEdgeCount},
                  {"Spikes", kMinSpikes, kMaxSpikes},
                  {"EdgeDepth", kMinEdgeDepth, kMaxEdgeDepth}};
    for (const auto& range : ranges) {
        if (name && std::strcmp(name, range.name) == 0) {
            lowest = range.lowest;
            highest = range.highest;
            return true;
        }
    }
    return WebDocumentTextNode::getAttributeRange(name, lowest, highest);
}

// The copy starts without parent or undo manager, so making it records no change through the
// constructor. The default preset is only a starting point for the two copy steps, and the caller
// receives the new node.
WebHierarchicalElement* WebDocumentShapeNode::clone()
{
    WebDocumentShapeNode* copy = new WebDocumentShapeNode(nullptr, nullptr, ETI_SHAPE);
    copyAttributesTo(copy);
    copyInternalStateTo(copy);
    return copy;
}

// The base layout must run first, since the outline is made from the rectangle it leaves. The pass
// number is forwarded unchecked because buildOutline itself acts only in pass 0; a null pass skips
// the outline.
void WebDocumentShapeNode::layout(WebRenderer* renderer, s32* pass, WebDocumentNode* parent)
{
    WebDocumentTextNode::layout(renderer, pass, parent);
    if (pass)
        buildOutline(renderer, *pass, parent);
}

void WebDocumentShapeNode::draw(WebRenderer* renderer) { WebDocumentTextNode::draw(renderer); }

bool WebDocumentShapeNode::hasOwnContentArea() const { return false; }

bool WebDocumentShapeNode::supportsBackground() const { return true; }

u32 WebDocumentShapeNode::getDefaultAlignment() const
{
    return SFontStyle::ALIGN_CENTRE;
}

s32 WebDocumentShapeNode::getTextVerticalAlignment() const { return 1; }

// --- outline queries: an outline without an edge answers the rectangle ---

bool WebDocumentShapeNode::intersectOutline(const core::position2d<s32>& from, const core::position2d<s32>& to,
                                            core::position2d<s32>& out)
{
    // One point has no edge to cross, so at least two are needed before the figure's own outline
    // is searched.
    if (!hasUsableOutline())
        return WebDocumentTextNode::intersectOutline(from, to, out);
    return findClosestOutlineIntersection(this, Outline, from, to, out);
}

PointF WebDocumentShapeNode::attachPointOnOutline(f32 fraction)
{
    if (!hasUsableOutline())
        return WebDocumentTextNode::attachPointOnOutline(fraction);
    return getPointAtOutlineFraction(fraction, this, Outline);
}

f32 WebDocumentShapeNode::getClosestOutlinePoint(const core::position2d<s32>& point, f32* distance, PointF* closest)
{
    if (!hasUsableOutline())
        return WebDocumentTextNode::getClosestOutlinePoint(point, distance, closest);
    // The address of the first point is taken here, so the check above is also what keeps an empty
    // outline from being indexed.
    return getClosestPointOnOutline(&Outline[0], Outline.size(), point, distance, closest);
}

// Adds to what the caller already has in out and never clears it. The closing point, a repeat of
// the first, is appended too.
void WebDocumentShapeNode::getOutline(core::dynarray<PointF>& out)
{
    if (!hasUsableOutline()) {
        WebDocumentTextNode::getOutline(out);
        return;
    }
    // Grows the array once for everything: with 4 points in out and 7 in the outline, room is made
    // for 11, so the loop below need not reallocate.
    if (out.allocatedSize() < out.size() + Outline.size())
        out.reallocate(out.size() + Outline.size());
    for (u32 i = 0; i < Outline.size(); ++i)
        out.pushBack(Outline[i]);
}

// --- setters ---

void WebDocumentShapeNode::setShapeType(s32 type, UndoManager* undo)
{
    // Recording comes before the assignment because the old value is read from the field itself.
    // The other setters depend on the same order.
    if (undo)
        undo->recordIntChange(this, ShapeType, type, &ShapeType);
    ShapeType = type;
}

// Takes any radius, even a negative one; the limits are applied when the corners are computed, so
// the stored number survives a resize.
void WebDocumentShapeNode::setBorderRadius(s32 radius, UndoManager* undo)
{
    if (undo)
        undo->recordIntChange(this, BorderRadius, radius, &BorderRadius);
    BorderRadius = radius;
}

void WebDocumentShapeNode::setEdgeCount(s32 count, UndoManager* undo)
{
    // Clamped before recording, so the undo step holds the value really stored: a request for 40
    // is recorded and kept as 32.
    count = core::clamp<s32>(count, kMinEdgeCount, kMaxEdgeCount);
    if (undo)
        undo->recordIntChange(this, EdgeCount, count, &EdgeCount);
    EdgeCount = count;
}

void WebDocumentShapeNode::setSpikes(s32 spikes, UndoManager* undo)
{
    spikes = core::clamp<s32>(spikes, kMinSpikes, kMaxSpikes);
    if (undo)
        undo->recordIntChange(this, Spikes, spikes, &Spikes);
    Spikes = spikes;
}

void WebDocumentShapeNode::setEdgeDepth(s32 percent, UndoManager* undo)
{
    // A request for 95 is kept as 90 and one for 0 as 5.
    percent = core::clamp<s32>(percent, kMinEdgeDepth, kMaxEdgeDepth);
    if (undo)
        undo->recordIntChange(this, EdgeDepth, percent, &EdgeDepth);
    EdgeDepth = percent;
}

// The shadow is not among the inputs the outline is built from, so switching it does not make the
// next layout rebuild the figure.
void WebDocumentShapeNode::setUseShadow(bool use, UndoManager* undo)
{
    if (undo)
        undo->recordBoolChange(this, UseShadow, use, &UseShadow);
    UseShadow = use;
}
