#pragma once
// The tool palette's host in the "Toolset" pane: the palette beside a scroll
// bar that never takes the focus.
// Until the palette is built this is an empty panel without a palette.
#include <wx/panel.h>

class ToolSetPalette;

class ToolSetPaletteManagerWindow : public wxPanel {
public:
    explicit ToolSetPaletteManagerWindow(wxWindow* parent)
        : wxPanel(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(150, 100)))
    {
    }

    // The palette inside, or null.
    ToolSetPalette* GetPalette() const { return nullptr; }
    // Re-measures the palette and updates the scroll bar.
    void UpdateScrollbar() {}
};
