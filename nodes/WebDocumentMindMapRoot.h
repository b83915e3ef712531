#pragma once
// The central topic of a mind map: a shape with text to which the top-level
// topics are attached.
//
// The root carries the map-wide connection line that topics inherit unless
// they override it, the style-palette indices the editor gives to newly added
// topics (kept only in files and on the clipboard, so a copy made inside the
// program starts without them), and whether new top-level branches get lines
// of their own colour. In the first layout pass it places every branch of its
// map and keeps the bounds of the whole map, by which it is culled.
#include "core/SColor.h"
#include "core/rect.h"
#include "nodes/WebDocumentShapeNode.h"

class Diagram;

class WebDocumentMindMapRoot : public WebDocumentShapeNode {
public:
    WebDocumentMindMapRoot(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentMindMapRoot() override;

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    // The shape's attributes, "DefaultLineColor" and "DefaultLineWidth"; the
    // two style indices only in the persistent form. The indices are not
    // clamped (the editor checks them when it uses them); the line width is
    // held to at most kMaxBorderWidth, here and in its setter.
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    bool getAttributeRange(const char* name, kel::s32& lowest, kel::s32& highest) const override;
    // The copy starts with both style indices at -1.
    WebHierarchicalElement* clone() override;
    void copyInternalStateTo(WebHierarchicalElement* target) override;
    void layout(WebRenderer* renderer, kel::s32* pass, WebDocumentNode* parent) override;
    // Visible while any part of the map is in view.
    bool intersectsRect(WebRenderer* renderer) override;

    kel::video::SColor getDefaultLineColor() const { return defaultLineColor; }
    kel::s32 getDefaultLineWidth() const { return defaultLineWidth; }
    // Palette indices for new top-level topics and new sub-topics; -1 for none.
    kel::s32 getStyleTemplateForNewNode() const { return styleTemplateForNewNode; }
    kel::s32 getStyleTemplateForSubNode() const { return styleTemplateForSubNode; }
    // New top-level branches take the next colour of getBranchLineColor.
    // Off unless switched on; not stored.
    bool getColoredBranches() const { return coloredBranches; }
    // The root's layout rectangle grown by the subtree bounds of every
    // top-level topic, as of the last first pass.
    const kel::core::rect<kel::s32>& getMapBounds() const { return mapBounds; }

    // Each records itself when given an undo manager.
    void setDefaultLineColor(kel::video::SColor color, UndoManager* undo);
    void setDefaultLineWidth(kel::s32 width, UndoManager* undo);
    void setStyleTemplateForNewNode(kel::s32 index, UndoManager* undo);
    void setStyleTemplateForSubNode(kel::s32 index, UndoManager* undo);
    void setColoredBranches(bool colored, UndoManager* undo);

private:
    kel::s32 defaultLineWidth = 1;
    kel::video::SColor defaultLineColor{255, 100, 100, 100};
    kel::s32 styleTemplateForNewNode = -1;
    kel::s32 styleTemplateForSubNode = -1;
    kel::core::rect<kel::s32> mapBounds{0, 0, 0, 0};
    bool coloredBranches = false;
};

// The line colour of a mind-map branch: branch number index of a fixed list of
// distinct colours, repeating. Index -1 gives the colour of the next top-level
// branch of the page, numbered by the top-level topics its roots hold now.
// Null page with -1: the first colour.
kel::video::SColor getBranchLineColor(Diagram* page, kel::s32 index);
