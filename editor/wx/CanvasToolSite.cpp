#include "editor/wx/CanvasToolSite.h"

#include "editor/wx/WebDocumentEditor.h"

WebDocumentTextNode* CanvasToolSite::GetEditedTextNode() const
{
    return canvas.GetEditedTextNode();
}

void CanvasToolSite::SetEditedTextNode(WebHierarchicalElement* node)
{
    canvas.SetEditedTextNode(node);
}

void CanvasToolSite::HoldPointer()
{
    canvas.SetFocus();
    canvas.CaptureMouseOnce();
}

kel::core::dimension2d<kel::s32> CanvasToolSite::GetVisibleSize() const
{
    return canvas.GetVisibleDocumentSize();
}
