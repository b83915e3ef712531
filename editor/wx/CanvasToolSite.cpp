#include "editor/wx/CanvasToolSite.h"

#include "dialogs/UserInputDialog.h"
#include "dialogs/UserPrompt.h"
#include "editor/EditorHost.h"
#include "editor/InsertTool.h"
#include "editor/wx/ToolSetPalette.h"
#include "editor/wx/WebDocumentEditor.h"
#include "texts/uiTexts.h"

using kel::core::stringw;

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
    TakeKeyboard();
    canvas.CaptureMouseOnce();
}

void CanvasToolSite::TakeKeyboard()
{
    canvas.SetFocus();
}

void CanvasToolSite::ActivateMarker(EditorHandle handle)
{
    canvas.ActivateMarker(handle);
}

kel::core::dimension2d<kel::s32> CanvasToolSite::GetVisibleSize() const
{
    return canvas.GetVisibleDocumentSize();
}

bool CanvasToolSite::AskTableSize(stringw& rows, stringw& columns)
{
    UserInputDialog prompt(0, &canvas, sTableDialogCreateTable, sTableDialogRows, L"3", sTableDialogColumns, L"3",
                           stringw(), stringw(), stringw(), stringw(), stringw(), false, stringw(), false);
    if (getUserPrompt().runModal(prompt) != wxID_OK)
        return false;
    rows = prompt.GetValue();
    columns = prompt.GetValue2();
    return true;
}

bool CanvasToolSite::GetPaletteShape(SPaletteShape& shape)
{
    ToolSetPalette* palette = editorHost().GetToolSetPalette();
    if (!palette)
        return false;
    shape.polygons = palette->GetSelectedCustomShape(&shape.width, &shape.height, &shape.keepColors);
    shape.name = palette->GetSelectedShapeLabel();
    return shape.polygons != nullptr;
}
