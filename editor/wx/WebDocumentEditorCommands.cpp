// The canvas's commands on the selection and its right-click menu: the
// WebDocumentEditor members that run EditorCommands for this page and keep
// the context menu.
#include <wx/menu.h>

#include "document/Diagram.h"
#include "editor/EditorHost.h"
#include "editor/SelectionModel.h"
#include "editor/wx/EditorContextMenu.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/NativeTextInput.h"
#include "nodes/WebDocumentTextNode.h"

// ---- Commands on the selection

EditorCommands WebDocumentEditor::GetCommands() const
{
    // Built anew for each call, so a command works on the page, selection and edited node of that
    // moment; the last is null outside text editing.
    return EditorCommands(page, editorHost().GetSelection(), editedTextNode.get());
}

bool WebDocumentEditor::CanAlignSelection() const
{
    return GetCommands().canAlignSelection();
}

bool WebDocumentEditor::CanChangeZOrder() const
{
    return GetCommands().canChangeZOrder();
}

bool WebDocumentEditor::IsTableCellSelected() const
{
    return GetCommands().isTableCellSelected();
}

void WebDocumentEditor::RunCommand(int id)
{
    ApplyOutcome(GetCommands().run(id));
}

// Carries out what a command reports as changed. The order matters: this canvas settles first and
// the other views are told last.
void WebDocumentEditor::ApplyOutcome(const SEditOutcome& outcome)
{
    // Text still pending in the native control is written to its node here, before the steps below
    // read the document.
    if (outcome.endEditing)
        SetEditedTextNode(nullptr);
    if (outcome.handles)
        UpdateHandles();
    if (outcome.scrollRange)
        UpdateScrollbars(false, CanvasViewport::kAutoScrollStep);
    // Relayout wins over redraw: with both set this calls Redraw(false), and only a plain redraw
    // passes true.
    if (outcome.relayout || outcome.redraw)
        Redraw(!outcome.relayout);
    if ((outcome.textToolbar || outcome.toolbars) && view)
        view->UpdateTextToolbar(false);
    if (outcome.toolbars) {
        if (view)
            view->UpdateLineToolbar();
        // Restyles the control without reloading its text; with no edited node left, this retires
        // it.
        if (useNativeTextInput)
            UpdateNativeTextControl(false, true);
    }
    if (outcome.refresh != RefreshFlags::Nothing)
        editorHost().RefreshViews(outcome.refresh);
}

void WebDocumentEditor::OnEditorCommand(wxCommandEvent& event)
{
    if (!EditorCommands::servesCommand(event.GetId())) {
        // Without Skip, commands served by other handlers would stop here.
        event.Skip();
        return;
    }
    RunCommand(event.GetId());
}

// ---- Context menu

wxMenu* WebDocumentEditor::BuildContextMenu()
{
    // The menu shown before goes first, as it is no longer on screen.
    contextMenu.reset();
    contextMenu.reset(buildEditorContextMenu(makeEditorContextMenuState(GetCommands(), editedTextNode.get() != nullptr,
                                                                        editorHost().IsPropertyWindowShown())));
    // The member keeps ownership, so the pointer holds only until the next build.
    return contextMenu.get();
}

void WebDocumentEditor::ShowContextMenu(int x, int y)
{
    wxMenu* menu = BuildContextMenu();
    if (!menu)
        return;
    // Converts x and y in place, as PopupMenu expects window coordinates.
    DocumentToWindow(x, y);
    PopupMenu(menu, x, y);
}
