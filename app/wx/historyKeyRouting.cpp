#include "app/wx/historyKeyRouting.h"

#include <wx/event.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include "app/historyKeys.h"
#include "editor/CommandIds.h"
#include "editor/wx/InDocumentTextEditorCtrl.h"

namespace {

historyKeys::SKeyPress keyPressOf(const wxKeyEvent& event)
{
    historyKeys::SKeyPress key;
    key.keyCode = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    key.control = (modifiers & wxMOD_CONTROL) != 0;
    key.shift = (modifiers & wxMOD_SHIFT) != 0;
    key.alt = (modifiers & wxMOD_ALT) != 0;
    key.meta = (modifiers & wxMOD_META) != 0;
    return key;
}

// The Edit menu's command, once the key's event is over.
void runCommandAfter(wxWindow& frame, int id)
{
    frame.CallAfter([&frame, id] {
        if (frame.IsBeingDeleted())
            return;
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(&frame);
        frame.GetEventHandler()->ProcessEvent(command);
    });
}

// A field's own undo or redo, where it has one.
void undoInField(wxWindow* focus, bool redo)
{
    auto* entry = dynamic_cast<wxTextEntry*>(focus);
    if (!entry)
        return;
    if (redo ? entry->CanRedo() : entry->CanUndo())
        redo ? entry->Redo() : entry->Undo();
}

void onCharHook(wxWindow& frame, wxKeyEvent& event)
{
    using historyKeys::KeyRoute;
    wxWindow* focus = wxWindow::FindFocus();
    switch (historyKeys::routeOf(keyPressOf(event), isTypingInField(focus))) {
    case KeyRoute::PASS_ON:
        event.Skip();
        return;
    case KeyRoute::DOCUMENT_UNDO:
        runCommandAfter(frame, ID_EDIT_UNDO);
        return;
    case KeyRoute::DOCUMENT_REDO:
        runCommandAfter(frame, ID_EDIT_REDO);
        return;
    case KeyRoute::FIELD_UNDO:
        undoInField(focus, false);
        return;
    case KeyRoute::FIELD_REDO:
        undoInField(focus, true);
        return;
    }
}

} // namespace

bool isTypingInField(const wxWindow* focus)
{
    if (!focus || dynamic_cast<const InDocumentTextEditorCtrl*>(focus))
        return false;
    // The grid knows whether its editor holds a typed value; its text
    // control alone would not tell a value set by the grid from a typed one.
    for (const wxWindow* window = focus; window; window = window->GetParent()) {
        if (auto* grid = dynamic_cast<const wxPropertyGrid*>(window))
            return grid->IsEditorsValueModified();
        if (window->IsTopLevel())
            break;
    }
    auto* text = dynamic_cast<const wxTextCtrl*>(focus);
    return text && text->IsEditable() && text->IsModified();
}

void routeHistoryKeys(wxWindow& frame)
{
    frame.Bind(wxEVT_CHAR_HOOK, [&frame](wxKeyEvent& event) { onCharHook(frame, event); });
}
