// The multi-polygon node's polygon list, attributes, layout and drawing.
#include "nodes/WebDocumentMultiPolyNode.h"

#include <cstdio>
#include <vector>

#include "core/AttributeOptions.h"
#include "core/IAttributes.h"
#include "document/UndoManager.h"
#include "nodes/polyGeometry.h"
#include "nodes/polyPointBytes.h"
#include "render/WebRenderer.h"
#include "texts/uiTexts.h"

using namespace kel;

namespace {

// Bytes of one stored point: x then y, each a little-endian IEEE-754 float.
constexpr u32 kBytesPerPoint = 8;

struct Key {
    char text[32];
    Key(const char* format, s32 index) { std::snprintf(text, sizeof text, format, static_cast<int>(index)); }
    operator const char*() const { return text; }
};

video::SColor opaque(video::SColor c)
{
    c.setAlpha(255);
    return c;
}

} // namespace

WebDocumentMultiPolyNode::WebDocumentMultiPolyNode(WebHierarchicalElement* parent, UndoManager* undo)
    : WebDocumentShapeNode(parent, undo, ETI_SHAPE)
{
}

WebDocumentMultiPolyNode::~WebDocumentMultiPolyNode() = default;

void WebDocumentMultiPolyNode::setPolygons(const core::dynarray<SPolyData>& list)
{
    polygons = list;
    for (u32 i = 0; i < polygons.size(); ++i)
        polygons[i].borderWidth = keepBorderWidthInRange(polygons[i].borderWidth);
}

void WebDocumentMultiPolyNode::setUseUserColors(s32 value, UndoManager* undo)
{
    if (value == useUserColors)
        return;
    if (undo)
        undo->recordIntChange(this, useUserColors, value, &useUserColors);
    useUserColors = value;
}

ElementTypeId WebDocumentMultiPolyNode::getType() const { return ETI_MULTI_POLY; }

bool WebDocumentMultiPolyNode::isType(ElementTypeId type) const
{
    return type == ETI_MULTI_POLY || WebDocumentShapeNode::isType(type);
}

// --- attributes ---

void WebDocumentMultiPolyNode::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    if (!out)
        return;
    if (isPersistentForm(options)) {
        if (!shapeName.empty())
            out->addStringW("ShapeName", shapeName.c_str());
        out->addInt("UseUserColors", useUserColors);
        out->addInt("PolygonCount", static_cast<s32>(polygons.size()));
        for (u32 i = 0; i < polygons.size(); ++i)
            writePolygon(out, static_cast<s32>(i), polygons[i]);
    }
    WebDocumentShapeNode::serializeAttributes(out, options);
}

void WebDocumentMultiPolyNode::writePolygon(io::IAttributes* out, s32 i, const SPolyData& polygon) const
{
    out->addColor(Key("p%d_clrfill", i), polygon.fillColor);
    out->addColor(Key("p%d_clrgrad", i), polygon.gradientColor);
    out->addColor(Key("p%d_clrbrd", i), polygon.borderColor);
    out->addBool(Key("p%d_usegrd", i), polygon.useGradient);
    out->addBool(Key("p%d_vertgrd", i), polygon.verticalGradient);
    out->addInt(Key("p%d_borderw", i), polygon.borderWidth);
    out->addInt(Key("p%d_polycount", i), static_cast<s32>(polygon.points.size()));
    const std::vector<u8> bytes = polyPointBytes::encode(polygon.points);
    out->addBinary(Key("p%d_polys", i), bytes.data(), static_cast<s32>(bytes.size()));
}

void WebDocumentMultiPolyNode::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    if (!in)
        return;
    if (isPersistentForm(options)) {
        if (in->existsAttribute("ShapeName"))
            shapeName = in->getStringW("ShapeName");
        if (in->existsAttribute("UseUserColors"))
            useUserColors = in->getInt("UseUserColors");
        s32 count = in->getInt("PolygonCount");
        // A polygon needs keys of its own, so a set cannot describe more polygons
        // than it holds attributes: a crafted count costs nothing.
        const s32 attributes = static_cast<s32>(in->getAttributeCount());
        if (count > attributes)
            count = attributes;
        polygons.clear();
        for (s32 i = 0; i < count; ++i) {
            // The polygons end where their keys end: a count beyond them would only
            // add empty polygons, each of which the next save writes out in full.
            if (!hasPolygonKeys(in, i))
                break;
            SPolyData polygon;
            readPolygon(in, i, polygon);
            polygons.pushBack(polygon);
        }
    }
    // The Properties pane's shape type names the palette shape: it changes
    // nothing, whatever it reads.
    const s32 keptType = ShapeType;
    WebDocumentShapeNode::deserializeAttributes(in, options);
    if (isPropertyWindowForm(options))
        ShapeType = keptType;
}

void WebDocumentMultiPolyNode::writeShapeTypeForProperties(io::IAttributes* out)
{
    const wchar_t* const name[] = {shapeName.empty() ? sWebShypeTypePaletteShape : shapeName.c_str(), nullptr};
    out->addEnum("ShapeType", 0, name);
}

bool WebDocumentMultiPolyNode::hasPolygonKeys(io::IAttributes* in, s32 i)
{
    static const char* const formats[] = {"p%d_clrfill", "p%d_clrgrad", "p%d_clrbrd",   "p%d_usegrd",
                                          "p%d_vertgrd", "p%d_borderw", "p%d_polycount", "p%d_polys"};
    for (const char* format : formats)
        if (in->existsAttribute(Key(format, i)))
            return true;
    return false;
}

void WebDocumentMultiPolyNode::readPolygon(io::IAttributes* in, s32 i, SPolyData& polygon) const
{
    polygon.fillColor = in->getColor(Key("p%d_clrfill", i));
    polygon.gradientColor = in->getColor(Key("p%d_clrgrad", i));
    polygon.borderColor = in->getColor(Key("p%d_clrbrd", i));
    polygon.useGradient = in->getBool(Key("p%d_usegrd", i));
    polygon.verticalGradient = in->getBool(Key("p%d_vertgrd", i));
    polygon.borderWidth = keepBorderWidthInRange(in->getInt(Key("p%d_borderw", i)));
    const s32 stated = in->getInt(Key("p%d_polycount", i));
    if (stated <= 0)
        return;
    // Only the bytes the stored value holds (two hex digits a byte) are read: a
    // larger stated count would only add points at (0, 0), and a huge one would
    // allocate without end.
    const Key data("p%d_polys", i);
    const u32 held = in->getString(data).size() / 2;
    const u32 wanted = static_cast<u32>(stated) * kBytesPerPoint;
    const u32 size = (static_cast<u32>(stated) <= held / kBytesPerPoint) ? wanted : held;
    if (size < kBytesPerPoint)
        return;
    std::vector<u8> bytes(size, 0);
    in->getBinary(data, bytes.data(), static_cast<s32>(size));
    polyPointBytes::decode(bytes.data(), size, stated, polygon.points);
}

WebHierarchicalElement* WebDocumentMultiPolyNode::clone()
{
    WebDocumentMultiPolyNode* copy = new WebDocumentMultiPolyNode(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalStateTo(copy);
    return copy;
}

void WebDocumentMultiPolyNode::copyInternalStateTo(WebHierarchicalElement* target)
{
    // The node's own state and the polygons: a copy does not take over the
    // text editing state.
    WebDocumentNode::copyInternalStateTo(target);
    WebDocumentMultiPolyNode* to = dynamic_cast<WebDocumentMultiPolyNode*>(target);
    if (to && to != this) {
        to->polygons = polygons;
        to->shapeName = shapeName;
    }
}

bool WebDocumentMultiPolyNode::keepsAspectRatio() const { return false; }

bool WebDocumentMultiPolyNode::clipsText() const { return false; }

void WebDocumentMultiPolyNode::draw(WebRenderer* renderer) { WebDocumentShapeNode::draw(renderer); }

// --- layout ---

void WebDocumentMultiPolyNode::layout(WebRenderer* renderer, s32* pass, WebDocumentNode* parent)
{
    // The text node's layout; the generated figures are not used here.
    WebDocumentTextNode::layout(renderer, pass, parent);
    if (!pass || *pass != 0)
        return;
    for (u32 i = 0; i < polygons.size(); ++i)
        polyGeometry::mapRelativePoints(polygons[i].points, LayoutPosition, LayoutSize, polygons[i].scaledPoints);
    // One polygon with at least one edge is the outline; anything else the rectangle.
    polyGeometry::buildOutline(polygons, LayoutPosition, LayoutSize, Outline);
}

// --- drawing ---

void WebDocumentMultiPolyNode::drawBackgroundAndBorder(WebRenderer* renderer)
{
    if (!renderer || !intersectsRect(renderer))
        return;
    if (UseShadow && BackgroundMode != BACKGROUND_NONE && renderer->supportsTransparency()) {
        for (u32 i = 0; i < polygons.size(); ++i)
            renderer->drawPolygon(polygons[i].scaledPoints, true, kShadowColor, 0, BorderColor, false, false,
                                  kShadowOffset, kShadowOffset, nullptr, false, nullptr);
    }
    for (u32 i = 0; i < polygons.size(); ++i)
        drawPolygonBody(renderer, polygons[i]);
}

void WebDocumentMultiPolyNode::drawPolygonBody(WebRenderer* renderer, const SPolyData& polygon)
{
    const bool user = useUserColors != 0;
    const video::SColor fill = user ? BackgroundColor : polygon.fillColor;
    const video::SColor gradient = user ? GradientBegin : polygon.gradientColor;
    const video::SColor border = user ? BorderColor : polygon.borderColor;
    const s32 borderWidth = user ? BorderWidth : polygon.borderWidth;
    const bool withGradient = user ? BackgroundMode == BACKGROUND_GRADIENT : polygon.useGradient;
    if (!withGradient) {
        // With user colours this fills even when the node's background is off or an image.
        renderer->drawPolygon(polygon.scaledPoints, true, opaque(fill), borderWidth, border, false, false, 0, 0,
                              nullptr, false, nullptr);
        return;
    }
    drawPolygonGradient(renderer, polygon, fill, gradient, border, borderWidth);
}

void WebDocumentMultiPolyNode::drawPolygonGradient(WebRenderer* renderer, const SPolyData& polygon,
                                                   video::SColor fill, video::SColor gradient,
                                                   video::SColor border, s32 borderWidth)
{
    // The node's own background draws the clipped gradient, so its fields take
    // the polygon's colours for the moment.
    const video::SColor savedBackground = BackgroundColor, savedBegin = GradientBegin;
    const s32 savedDirection = GradientDirection, savedMode = BackgroundMode;
    BackgroundColor = fill;
    GradientBegin = gradient;
    GradientDirection = polygon.verticalGradient ? 0 : 1;
    BackgroundMode = BACKGROUND_GRADIENT;
    if (!renderer->supportsGradientFill() && renderer->supportsClipping()) {
        // A polygon without area has nothing to clip to, and an empty clip would be no clip at all.
        if (polygon.scaledPoints.size() >= 3) {
            renderer->setClipPolygon(polygon.scaledPoints);
            drawBackground(renderer, nullptr, false);
            renderer->resetClip();
        }
        if (borderWidth > 0)
            renderer->drawPolygon(polygon.scaledPoints, false, border, borderWidth, border, false, false, 0, 0,
                                  nullptr, false, nullptr);
    } else {
        const video::SColor towards = opaque(gradient);
        renderer->drawPolygon(polygon.scaledPoints, true, opaque(fill), borderWidth, border, false, false, 0, 0,
                              &towards, polygon.verticalGradient, nullptr);
    }
    BackgroundColor = savedBackground;
    GradientBegin = savedBegin;
    GradientDirection = savedDirection;
    BackgroundMode = savedMode;
}
