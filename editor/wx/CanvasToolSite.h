#pragma once
// What the page canvas does for its tools that needs the window: edit mode,
// focus and pointer capture, the visible area, the table prompt (a dialog
// over the canvas, through the user prompt) and the palette's shape. The canvas keeps one and hands
// it to every tool it makes.
#include "editor/CanvasTool.h"

class WebDocumentEditor;

class CanvasToolSite final : public ICanvasToolSite {
public:
    explicit CanvasToolSite(WebDocumentEditor& canvas) : canvas(canvas) {}

    WebDocumentTextNode* GetEditedTextNode() const override;
    void SetEditedTextNode(WebHierarchicalElement* node) override;
    void HoldPointer() override;
    void TakeKeyboard() override;
    void ActivateMarker(EditorHandle handle) override;
    kel::core::dimension2d<kel::s32> GetVisibleSize() const override;
    bool AskTableSize(kel::core::stringw& rows, kel::core::stringw& columns) override;
    bool GetPaletteShape(SPaletteShape& shape) override;

private:
    WebDocumentEditor& canvas;
};
