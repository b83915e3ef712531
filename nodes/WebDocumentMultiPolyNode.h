#pragma once
// A shape node whose body is a list of coloured polygons from a palette shape
// file instead of a generated figure. The polygons keep their points relative
// to the node's box, so they stretch with the node; every first layout pass
// maps them to page coordinates. Text, shadow flag and line attachment are the
// shape node's: the outline is the single polygon when there is exactly one
// (with at least one edge), else the node's rectangle.
//
// The polygons and "UseUserColors" travel only in the persistent form (files
// and the clipboard); the property window shows none of them, and clone copies
// the polygons as internal state. Counts read from a file are bounded by the
// data actually present, and points that are not finite read as 0.
//
// The node keeps the name of the palette shape it was made from ("Decision"),
// saved as "ShapeName" when it has one. The Properties pane shows that name as
// its shape type (the shape node's own type draws nothing here), or, for a
// node without a name, sWebShypeTypePaletteShape; the row changes nothing.
#include "core/dynarray.h"
#include "core/kelString.h"
#include "nodes/SPolyData.h"
#include "nodes/WebDocumentShapeNode.h"

class WebDocumentMultiPolyNode : public WebDocumentShapeNode {
public:
    WebDocumentMultiPolyNode(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentMultiPolyNode() override;

    // A copy of the list, border widths held to [0, kMaxBorderWidth]; not recorded for undo.
    void setPolygons(const kel::core::dynarray<SPolyData>& list);
    const kel::core::dynarray<SPolyData>& getPolygons() const { return polygons; }
    // With user colours on, every polygon is drawn in the node's own background,
    // gradient and border instead of its stored colours.
    void setUseUserColors(kel::s32 value, UndoManager* undo);
    kel::s32 getUseUserColors() const { return useUserColors; }
    // The palette shape's name; not recorded for undo (set as the node is made).
    void setShapeName(const kel::core::stringw& name) { shapeName = name; }
    const kel::core::stringw& getShapeName() const { return shapeName; }

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    void copyInternalStateTo(WebHierarchicalElement* target) override;
    void layout(WebRenderer* renderer, kel::s32* pass, WebDocumentNode* parent) override;
    void draw(WebRenderer* renderer) override;
    bool keepsAspectRatio() const override;
    void drawBackgroundAndBorder(WebRenderer* renderer) override;
    bool clipsText() const override;

protected:
    void writeShapeTypeForProperties(kel::io::IAttributes* out) override;

private:
    // Whether the set holds any of polygon index's keys.
    static bool hasPolygonKeys(kel::io::IAttributes* in, kel::s32 index);
    void readPolygon(kel::io::IAttributes* in, kel::s32 index, SPolyData& polygon) const;
    void writePolygon(kel::io::IAttributes* out, kel::s32 index, const SPolyData& polygon) const;
    void drawPolygonBody(WebRenderer* renderer, const SPolyData& polygon);
    void drawPolygonGradient(WebRenderer* renderer, const SPolyData& polygon, kel::video::SColor fill,
                             kel::video::SColor gradient, kel::video::SColor border, kel::s32 borderWidth);

    kel::s32 useUserColors = 0;
    kel::core::dynarray<SPolyData> polygons;
    kel::core::stringw shapeName;
};
