// The canvas's part in drawing lines, inserting components and taking dropped
// files: it converts the events, asks the dialogs through the user prompt and
// hands the answers to LineTool and NodeInsertion, which change the page.
#include "editor/wx/WebDocumentEditor.h"

#include "dialogs/UserInputDialog.h"
#include "dialogs/UserPrompt.h"
#include "document/Diagram.h"
#include "document/UndoScope.h"
#include "editor/EditorHost.h"
#include "editor/LineTool.h"
#include "editor/NodeInsertion.h"
#include "editor/wx/DocEditorFileDropTarget.h"
#include "editor/wx/ToolSetPalette.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "texts/uiTexts.h"

using kel::s32;
using kel::core::dimension2d;
using kel::core::rect;
using kel::core::stringw;

namespace {

// The file chooser of the picture tool and of the picture replacement.
SFileChoice imageFileChoice(const stringw& proposedName)
{
    SFileChoice choice;
    choice.message = sDocumentFileLoadDialogCaption;
    choice.defaultName = proposedName;
    choice.wildcard = sImageFileLoadDialogExtensions;
    return choice;
}

// The palette's selected shape-set shape in out, or null when no shape is
// selected or its drawing cannot be read.
const SPaletteShape* selectedPaletteShape(IEditorHost& host, SPaletteShape& out)
{
    ToolSetPalette* palette = host.GetToolSetPalette();
    if (!palette)
        return nullptr;
    out.polygons = palette->GetSelectedCustomShape(&out.width, &out.height, &out.keepColors);
    return out.polygons ? &out : nullptr;
}

} // namespace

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

void WebDocumentEditor::FitImageNodeToImage(WebDocumentImageNode* node)
{
    NodeInsertion(page, editorHost(), GetVisibleDocumentSize()).fitImageNode(node);
}

bool WebDocumentEditor::InsertObjectWithTool(ElementTypeId tool, int x, int y, bool resetTool)
{
    IEditorHost& host = editorHost();
    NodeInsertion insertion(page, host, GetVisibleDocumentSize());
    if (!insertion.findContainer(x, y))
        return false;
    ResetDragState();
    SInsertContent content;
    SPaletteShape shape;
    if (tool == ETI_IMAGE) {
        const stringw path = getUserPrompt().chooseFileToOpen(imageFileChoice(stringw()));
        // The picture tool is done with once its chooser closes, whatever follows.
        host.SelectTool(ETI_UNKNOWN);
        content.image = NodeInsertion::loadChosenImage(path);
        if (!content.image)
            return false;
    } else if (tool == ETI_TABLE) {
        UserInputDialog prompt(0, this, sTableDialogCreateTable, sTableDialogRows, L"3", sTableDialogColumns, L"3",
                               stringw(), stringw(), stringw(), stringw(), stringw(), false, stringw(), false);
        if (getUserPrompt().runModal(prompt) != wxID_OK) {
            host.SelectTool(ETI_UNKNOWN);
            return false;
        }
        NodeInsertion::readTableSize(prompt.GetValue(), prompt.GetValue2(), content.rows, content.columns);
    } else if (tool == ETI_MULTI_POLY) {
        content.shape = selectedPaletteShape(host, shape);
    }
    if (!insertion.insert(tool, x, y, resetTool, content))
        return false;
    Redraw(false);
    return true;
}

void WebDocumentEditor::ReplaceImageOfSelection()
{
    WebDocumentNode* selected = GetSelectedNode(false, false);
    if (!selected || !selected->isType(ETI_IMAGE))
        return;
    auto* picture = static_cast<WebDocumentImageNode*>(selected);
    const stringw path = getUserPrompt().chooseFileToOpen(imageFileChoice(picture->getImageName()));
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
    if (!page)
        return false;
    WindowToDocument(x, y);
    NodeInsertion insertion(page, editorHost(), GetVisibleDocumentSize());
    if (!insertion.findContainer(x, y))
        return false;
    ResetDragState();
    const bool inserted = insertion.dropFile(x, y, path);
    Redraw(!inserted);
    return inserted;
}

void WebDocumentEditor::UpdateFileDropHighlight(int x, int y)
{
    if (!page)
        return;
    WindowToDocument(x, y);
    WebDocumentNode* target = page->findNodeAt(x, y, nullptr, true, true, false);
    if (target == static_cast<WebDocumentNode*>(page))
        target = nullptr;
    if (target == state.dropTarget)
        return;
    state.dropTarget = target;
    state.dropTargetHighlight = target ? target->getLayoutRect() : rect<s32>();
    Redraw(true);
}

void WebDocumentEditor::ClearFileDropHighlight()
{
    if (!state.dropTarget && state.dropTargetHighlight.getWidth() == 0)
        return;
    state.dropTarget = nullptr;
    state.dropTargetHighlight = rect<s32>();
    Redraw(true);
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
