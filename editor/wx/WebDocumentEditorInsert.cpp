// The canvas's part in taking files dragged over it and dropped on it: it
// converts the window points and hands the work to the insertion tool.
#include "editor/wx/WebDocumentEditor.h"

#include <vector>

#include "dialogs/HeldPrompts.h"
#include "editor/InsertTool.h"
#include "editor/inputRefusals.h"
#include "editor/wx/DocEditorFileDropTarget.h"

using kel::s32;
using kel::core::dimension2d;
using kel::core::position2d;
using kel::core::stringw;

// ---- What the window shows

dimension2d<s32> WebDocumentEditor::GetVisibleDocumentSize() const
{
    const wxSize client = GetClientSize();
    int width = client.x, height = client.y;
    WindowLengthToDocument(width);
    WindowLengthToDocument(height);
    return dimension2d<s32>(width, height);
}

// ---- Files dropped on the canvas

bool WebDocumentEditor::DropFileAt(int x, int y, const stringw& path)
{
    const SEditOutcome outcome =
        InsertTool(ToolContext()).dropFileAt(viewport.windowToDocument(position2d<s32>(x, y)), path);
    ApplyOutcome(outcome);
    return outcome.relayout;
}

void WebDocumentEditor::UpdateFileDropHighlight(int x, int y)
{
    ApplyOutcome(InsertTool(ToolContext()).showTargetAt(viewport.windowToDocument(position2d<s32>(x, y))));
}

void WebDocumentEditor::ClearFileDropHighlight()
{
    ApplyOutcome(InsertTool(ToolContext()).clearTarget());
}

wxDragResult DocEditorFileDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult)
{
    editor->UpdateFileDropHighlight(x, y);
    return wxDragCopy;
}

void DocEditorFileDropTarget::OnLeave()
{
    editor->ClearFileDropHighlight();
}

bool DocEditorFileDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files)
{
    std::vector<stringw> refused;
    for (const wxString& file : files)
        if (!editor->DropFileAt(x, y, stringw(file.wc_str())))
            refused.push_back(stringw(file.wc_str()));
    // Said once for the whole drop, after it: the desktop's drag ends first.
    if (!refused.empty())
        editor->CallAfter(
            [refused] { getHeldPrompts().whenFree([refused] { inputRefusals::tellRefusedDrops(refused); }); });
    return true;
}
