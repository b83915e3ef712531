#pragma once
// The page canvas's file drop target: files dragged over the canvas light up
// the node that would take them, and dropped files go to the canvas one by
// one, all at the drop point. The toolkit owns it once the canvas installs it.
#include <wx/dnd.h>

class WebDocumentEditor;

class DocEditorFileDropTarget : public wxFileDropTarget {
public:
    explicit DocEditorFileDropTarget(WebDocumentEditor* editor) : editor(editor) {}

    // Highlights the container under the window point; always offers a copy.
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult defaultResult) override;
    // The drag left the canvas or was cancelled: the highlight goes.
    void OnLeave() override;
    // Every file in list order at the window point; true.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    WebDocumentEditor* editor;
};
