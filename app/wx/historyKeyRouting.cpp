#include "app/wx/historyKeyRouting.h"

#include <wx/event.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>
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

// A field without a modified flag of its own (a combo box, a spin control)
// last changed while it had the keyboard, and the text it then showed. It
// holds typed text while it shows that text still: a commit that writes
// its value back ("15" typed into the zoom box reads "15%") ends it.
struct STypedField {
    wxWeakRef<wxWindow> window;
    wxString text;
};

STypedField& typedField()
{
    static STypedField field;
    return field;
}

void onTextChanged(wxCommandEvent& event)
{
    event.Skip();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    auto* entry = dynamic_cast<wxTextEntry*>(window);
    if (!entry || dynamic_cast<wxTextCtrl*>(window) || wxWindow::FindFocus() != window)
        return;
    typedField().window = window;
    typedField().text = entry->GetValue();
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
    if (auto* text = dynamic_cast<const wxTextCtrl*>(focus))
        return text->IsEditable() && text->IsModified();
    auto* entry = dynamic_cast<const wxTextEntry*>(focus);
    const STypedField& typed = typedField();
    return entry && entry->IsEditable() && typed.window.get() == focus && entry->GetValue() == typed.text;
}

void routeHistoryKeys(wxWindow& frame)
{
    frame.Bind(wxEVT_CHAR_HOOK, [&frame](wxKeyEvent& event) { onCharHook(frame, event); });
    // Every text change of the frame's fields comes up to it.
    frame.Bind(wxEVT_TEXT, &onTextChanged);
}
