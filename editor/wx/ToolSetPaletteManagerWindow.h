#pragma once
// The tool palette's host in the "Toolset" pane: the palette beside a scroll
// bar that never takes the focus. The palette does not scroll by itself; this
// window keeps the bar in step with the palette's content height and moves
// the palette by bar and wheel. The bar shows only while the content is
// taller than the palette; its range follows a size event late, as the
// measuring runs before the sizer lays the children out. The wheel acts as on
// the page: vertical axis only, small touchpad turns added up to whole notches.
#include <wx/panel.h>

#include "dialogs/ToplevelPaintFreeze.h"
#include "editor/CanvasViewport.h"

class NonFocusingScrollbar;
class ToolSetPalette;

class ToolSetPaletteManagerWindow : public FollowsToplevelFreeze<wxPanel> {
public:
    explicit ToolSetPaletteManagerWindow(wxWindow* parent);

    ToolSetPalette* GetPalette() const { return palette; }
    NonFocusingScrollbar* GetScrollbar() const { return scrollbar; }

    // Re-measures the palette, shows and sets the bar (page size 0) or hides
    // it, and repaints the palette.
    void UpdateScrollbar();

    // The pixels one wheel notch scrolls, before conversion for the display.
    static constexpr int kWheelStep = 40;

    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnMouseWheel(wxMouseEvent& event);

private:
    NonFocusingScrollbar* scrollbar = nullptr;
    ToolSetPalette* palette = nullptr;
    WheelAccumulator wheel;

    wxDECLARE_EVENT_TABLE();
};
