#include "editor/wx/InDocumentTextEditorCtrl.h"

#include "editor/wx/WebDocumentEditor.h"

wxBEGIN_EVENT_TABLE(InDocumentTextEditorCtrl, wxTextCtrl)
    EVT_MOUSEWHEEL(InDocumentTextEditorCtrl::OnMouseWheel)
    EVT_MOTION(InDocumentTextEditorCtrl::OnMouseMove)
    EVT_KEY_DOWN(InDocumentTextEditorCtrl::OnKeyDown)
    EVT_RIGHT_UP(InDocumentTextEditorCtrl::OnRightUp)
wxEND_EVENT_TABLE()

InDocumentTextEditorCtrl::InDocumentTextEditorCtrl(WebDocumentEditor* editor_, long style, wxWindowID id,
                                                   wxWindow* parent)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, "text"),
      editor(editor_)
{
}

void InDocumentTextEditorCtrl::OnMouseWheel(wxMouseEvent& event)
{
    // The canvas ends editing here, which removes this control: it is only
    // hidden now and deleted after this handler has returned.
    editor->OnMouseWheel(event);
}

void InDocumentTextEditorCtrl::OnMouseMove(wxMouseEvent& event)
{
    int x = event.GetX() + GetPosition().x;
    int y = event.GetY() + GetPosition().y;
    editor->WindowToDocument(x, y);
    editor->GetState().currentPoint = kel::core::position2d<kel::s32>(x, y);
    editor->UpdateCursor(x, y);
    event.Skip();
}

void InDocumentTextEditorCtrl::OnKeyDown(wxKeyEvent& event)
{
    if (editor->HandleTopicKey(event.GetKeyCode(), event.ControlDown(), event.ShiftDown()))
        return;
    event.Skip();
}

void InDocumentTextEditorCtrl::OnRightUp(wxMouseEvent& event)
{
    int x = event.GetX() + GetPosition().x;
    int y = event.GetY() + GetPosition().y;
    editor->WindowToDocument(x, y);
    editor->ShowContextMenu(x, y);
}
