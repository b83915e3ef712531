// The canvas's part in reconnecting line ends, replacing pictures and taking
// dropped files: it converts the window points and hands the work to the
// window-free tools, which change the page.
#include "editor/wx/WebDocumentEditor.h"

#include "dialogs/UserPrompt.h"
#include "document/Diagram.h"
#include "document/UndoScope.h"
#include "editor/EditorHost.h"
#include "editor/InsertTool.h"
#include "editor/LineTool.h"
#include "editor/wx/DocEditorFileDropTarget.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"

using kel::s32;
using kel::core::dimension2d;
using kel::core::position2d;
using kel::core::stringw;

// ---- Lines

void WebDocumentEditor::FinishLineEndDrag()
{
    WebDocumentNode* selected = GetSelectedNode(false, false);
    if (!page || !selected || !selected->isType(ETI_LINE))
        return;
    // A press on the handle without a move leaves the end as it was.
    if (state.currentPoint == state.pressPoint)
        return;
    UndoScope scope;
    LineTool(ToolContext())
        .reconnect(static_cast<WebDocumentLineNode*>(selected), state.activeHandle == EditorHandle::LineStart,
                   state.currentPoint, scope.getUndoManager());
}

// ---- Insertion

dimension2d<s32> WebDocumentEditor::GetVisibleDocumentSize() const
{
    const wxSize client = GetClientSize();
    int width = client.x, height = client.y;
    WindowLengthToDocument(width);
    WindowLengthToDocument(height);
    return dimension2d<s32>(width, height);
}

void WebDocumentEditor::ReplaceImageOfSelection()
{
    WebDocumentNode* selected = GetSelectedNode(false, false);
    if (!selected || !selected->isType(ETI_IMAGE))
        return;
    auto* picture = static_cast<WebDocumentImageNode*>(selected);
    const stringw path = getUserPrompt().chooseFileToOpen(InsertTool::pictureChoice(picture->getImageName()));
    if (path.size() == 0)
        return;
    {
        UndoScope scope;
        // The node keeps its size; a file that cannot be read keeps the new
        // name and shows as missing, as a document naming it would.
        picture->setImageName(path, scope.getUndoManager());
    }
    editorHost().RefreshViews(RefreshFlags::Content);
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
    for (const wxString& file : files)
        editor->DropFileAt(x, y, stringw(file.wc_str()));
    return true;
}
