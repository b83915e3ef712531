#pragma once
// A page: the root of one drawing. Fills the renderer's view, lays out its
// whole subtree, records the extent of everything on it and draws the grid.
#include "document/WebDocumentNode.h"

class Diagram : public WebDocumentNode {
public:
    Diagram(WebHierarchicalElement* parent, UndoManager* undo);
    ~Diagram() override;

    const wchar_t* getName() const override;
    void setName(const wchar_t* name) override;
    bool rename(const wchar_t* name, UndoManager* undo, bool requireUnique) override;
    bool isNameTakenBeside(const wchar_t* name) const override;
    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    void makeNameUnique() override;
    void makeNameUniqueAmong(SiblingNames& siblings) override;
    WebHierarchicalElement* clone() override;
    void draw(WebRenderer* renderer) override;
    bool hasPositionAndSize() const override;
    bool isHitTestable() const override;
    bool usesPlaceholderOutline() const override;
    kel::core::rect<kel::s32> getBackgroundArea() const override;

    virtual void layoutPage(WebRenderer* renderer);

    bool isNameUnique(const wchar_t* name, bool excludeSelf) const;
    kel::video::SColor getLinkColor() const { return LinkColor; }
    kel::s32 getLinkFontFlags() const { return LinkFontFlags; }
    kel::core::rect<kel::s32> getPageExtent() const { return PageExtent; }
    kel::core::rect<kel::s32> getNodesBounds(kel::s32 minWidth, kel::s32 minHeight, kel::s32 margin) const;
    bool hasValidNodesBounds() const { return NodesBoundsValid; }
    void drawGrid(WebRenderer* renderer);
    kel::core::string<wchar_t> getHtmlFileName(bool lowerCase, bool appendHtml) const;
    kel::core::string<wchar_t> getHtmlFilePath(bool appendHtml) const;

protected:
    // Copies of a page are made by the subclasses through this.
    void copyInto(Diagram* target);
    // Widens the page extent by a rectangle, and the nodes' bounds too when it is a node's.
    void addToPageBounds(const kel::core::rect<kel::s32>& r, bool node);

    kel::core::string<wchar_t> Name;
    kel::video::SColor LinkColor{255, 0, 0, 0};
    kel::s32 LinkFontFlags = 4;
    kel::core::rect<kel::s32> PageExtent{0, 0, 0, 0};
    kel::core::rect<kel::s32> NodesBounds{0, 0, 0, 0};
    bool NodesBoundsValid = false;
};
