#pragma once
// The borderless text control the page canvas lays over a text node while
// native text input is on: the toolkit's own editing (input methods, dead
// keys, its clipboard) on the node's text, at the canvas's zoom, in the node's
// font, colour, alignment and background. The canvas creates, fills, places
// and removes it and copies each change of its text into the node; the
// control hands its wheel, pointer motion, topic keys and context-menu clicks
// to the canvas.
#include <wx/textctrl.h>

class WebDocumentEditor;

class InDocumentTextEditorCtrl : public wxTextCtrl {
public:
    // editor: the canvas (its parent), which outlives the control.
    InDocumentTextEditorCtrl(WebDocumentEditor* editor, long style, wxWindowID id, wxWindow* parent);

    WebDocumentEditor* GetEditor() const { return editor; }

    // The canvas's wheel handler (it scrolls or zooms and ends editing).
    void OnMouseWheel(wxMouseEvent& event);
    // The pointer position and shape of the canvas follow the pointer here.
    void OnMouseMove(wxMouseEvent& event);
    // Tab and Ctrl/Shift+Enter add a topic when the canvas takes them.
    void OnKeyDown(wxKeyEvent& event);
    // The canvas's context menu.
    void OnRightUp(wxMouseEvent& event);

private:
    WebDocumentEditor* editor;

    wxDECLARE_EVENT_TABLE();
};
