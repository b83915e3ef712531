#pragma once
// A text node drawn as a figure: a rectangle, a rectangle with rounded corners,
// an ellipse, a regular polygon or a star, filled with an opaque colour or a
// gradient, outlined with the node's border and optionally casting a soft
// shadow, with its text centred both ways.
//
// Every first layout pass rebuilds the figure's outline, a closed polygon in
// page coordinates, which connector lines use to meet and attach to the figure.
// A shape type this build does not know (read from a newer file) has no
// figure: it draws only its text, and the outline queries answer the node's
// rectangle so that lines still attach somewhere sensible.
//
// The mind-map topic, the mind-map root and the multi-polygon node derive from
// this class.
#include "core/dynarray.h"
#include "core/position2d.h"
#include "nodes/WebDocumentTextNode.h"

class WebDocumentShapeNode : public WebDocumentTextNode {
public:
    enum EShapeType : kel::s32 {
        SHAPE_RECTANGLE = 0,
        SHAPE_ROUND_RECTANGLE = 1,
        SHAPE_ELLIPSE = 2,
        SHAPE_POLYGON = 3,
        SHAPE_STAR = 4
    };

    // Ranges kept when reading and setting.
    static constexpr kel::s32 kMinEdgeCount = 3, kMaxEdgeCount = 32;
    static constexpr kel::s32 kMinSpikes = 4, kMaxSpikes = 32;
    static constexpr kel::s32 kMinEdgeDepth = 5, kMaxEdgeDepth = 90;
    // The shadow: this colour, moved right and down by this offset.
    static const kel::video::SColor kShadowColor;
    static constexpr kel::s32 kShadowOffset = 5;

    // creationTag picks a preset: sha1 ellipse 130 x 130, sha3 rectangle
    // 120 x 50, sha4..sha8 polygons of 3, 7, 5, 6 and 4 corners, sha9 a star;
    // anything else a round rectangle 120 x 50 with radius 16.
    WebDocumentShapeNode(WebHierarchicalElement* parent, UndoManager* undo,
                         ElementTypeId creationTag = ETI_SHAPE);
    ~WebDocumentShapeNode() override;

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    // Only the keys of the current shape type are written, so switching the type
    // and back keeps the other types' values. Reading clamps the edge count,
    // spikes and edge depth to their ranges.
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    bool getAttributeRange(const char* name, kel::s32& lowest, kel::s32& highest) const override;
    WebHierarchicalElement* clone() override;

    // The text node's layout, then, in the first pass, the outline.
    void layout(WebRenderer* renderer, kel::s32* pass, WebDocumentNode* parent) override;
    void draw(WebRenderer* renderer) override;
    bool hasOwnContentArea() const override;
    bool intersectOutline(const kel::core::position2d<kel::s32>& from, const kel::core::position2d<kel::s32>& to,
                          kel::core::position2d<kel::s32>& out) override;
    kel::core::position2d<kel::f32> attachPointOnOutline(kel::f32 fraction) override;
    kel::f32 getClosestOutlinePoint(const kel::core::position2d<kel::s32>& point, kel::f32* distance,
                                    kel::core::position2d<kel::f32>* closest) override;
    // Appends the outline to out, as the base class appends its rectangle.
    void getOutline(kel::core::dynarray<kel::core::position2d<kel::f32>>& out) override;
    bool supportsBackground() const override;
    void drawBackgroundAndBorder(WebRenderer* renderer) override;
    kel::u32 getDefaultAlignment() const override;
    kel::s32 getTextVerticalAlignment() const override;

    // Rebuilds the outline from the layout rectangle; only in pass 0.
    virtual void buildOutline(WebRenderer* renderer, kel::s32 pass, WebDocumentNode* parent);

    // --- fields; each setter records its change when given an undo manager ---
    kel::s32 getShapeType() const { return ShapeType; }
    kel::s32 getBorderRadius() const { return BorderRadius; }
    kel::s32 getEdgeCount() const { return EdgeCount; }
    kel::s32 getSpikes() const { return Spikes; }
    kel::s32 getEdgeDepth() const { return EdgeDepth; }
    bool getUseShadow() const { return UseShadow; }
    void setShapeType(kel::s32 type, UndoManager* undo = nullptr);
    void setBorderRadius(kel::s32 radius, UndoManager* undo = nullptr);
    // The next three keep their values in range.
    void setEdgeCount(kel::s32 count, UndoManager* undo = nullptr);
    void setSpikes(kel::s32 spikes, UndoManager* undo = nullptr);
    void setEdgeDepth(kel::s32 percent, UndoManager* undo = nullptr);
    void setUseShadow(bool use, UndoManager* undo = nullptr);

    // The outline of the last first-pass layout, as built (possibly empty).
    const kel::core::dynarray<kel::core::position2d<kel::f32>>& getOutlinePolygon() const { return Outline; }

protected:
    // An outline with at least one edge; otherwise queries use the rectangle.
    bool hasUsableOutline() const { return Outline.size() >= 2; }
    // The "ShapeType" row of the Properties pane: the type among the shape
    // type labels.
    virtual void writeShapeTypeForProperties(kel::io::IAttributes* out);

    kel::s32 ShapeType = SHAPE_ROUND_RECTANGLE;
    kel::s32 BorderRadius = 15;
    kel::s32 EdgeCount = 3;
    kel::s32 Spikes = 7;
    kel::s32 EdgeDepth = 60;
    bool UseShadow = true;
    // Closed (first point repeated) in page coordinates; rebuilt, never saved.
    kel::core::dynarray<kel::core::position2d<kel::f32>> Outline;

private:
    // Everything the outline is made from. A layout that leaves them as they
    // were keeps the outline it has instead of making it again.
    struct OutlineInputs {
        kel::s32 shapeType, x, y, width, height, borderRadius, edgeCount, spikes, edgeDepth;
        bool operator==(const OutlineInputs& o) const;
    };
    OutlineInputs currentOutlineInputs() const;
    OutlineInputs outlineBuiltFrom{};
    bool outlineBuilt = false;

    void applyPreset(ElementTypeId creationTag);
    void buildRoundRectangle(kel::f32 x, kel::f32 y, kel::s32 w, kel::s32 h);
    // The radii of a rounded rectangle's corners for a w x h layout: the border
    // radius, at most half the side, at least 1.
    static void roundCornerRadii(kel::s32 radius, kel::s32 w, kel::s32 h, kel::f32& rx, kel::f32& ry);
    // The outline as the renderer is to draw it, moved by offset: a rounded rectangle
    // as such, any other figure as its polygon.
    void drawOutline(WebRenderer* renderer, bool filled, kel::video::SColor fill, kel::s32 borderWidth,
                     kel::video::SColor border, kel::s32 offset, const kel::video::SColor* gradientColor,
                     bool vertical);
    void buildEllipse(kel::f32 x, kel::f32 y, kel::s32 w, kel::s32 h);
    void buildPolygon(kel::f32 x, kel::f32 y, kel::s32 w, kel::s32 h);
    void buildStar(kel::f32 x, kel::f32 y, kel::s32 w, kel::s32 h);
    void drawShadow(WebRenderer* renderer);
    void drawThroughClip(WebRenderer* renderer);
    void drawNativeFill(WebRenderer* renderer);
};
