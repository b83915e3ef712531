#pragma once
// What the page canvas does for its tools that needs the window: edit mode,
// focus and pointer capture, the visible area. The canvas keeps one and hands
// it to every tool it makes.
#include "editor/CanvasTool.h"

class WebDocumentEditor;

class CanvasToolSite final : public ICanvasToolSite {
public:
    explicit CanvasToolSite(WebDocumentEditor& canvas) : canvas(canvas) {}

    WebDocumentTextNode* GetEditedTextNode() const override;
    void SetEditedTextNode(WebHierarchicalElement* node) override;
    void HoldPointer() override;
    kel::core::dimension2d<kel::s32> GetVisibleSize() const override;

private:
    WebDocumentEditor& canvas;
};
