#pragma once
// The look of the main window's pane captions, sashes and borders: the
// docking manager's default art in the program's caption colours, with two
// promises.
//
// Every caption's text and buttons stay readable on their caption, in every
// state and theme: the captions take their colours from the system, the
// active one the window's and the menu bar's, the others the buttons'; and
// each text (with the buttons drawn in its colour) is the system's text
// colour, or black or white where the theme makes that colour too close to
// its caption (a light theme gives the active caption a white background, and
// its highlight text colour is white too). A theme change applies the same.
//
// A part the paint does not reach is not drawn: the docking manager draws
// every caption, sash, border and pane button at each paint of the main
// window, and the main window has a paint whenever a window inside it
// repaints, with the region to paint that window's area.
#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>
#include <wx/colour.h>

// The colours the captions are made from.
struct SCaptionTheme {
    // The gradient of a caption, top to bottom, and the text wanted on it.
    wxColour inactiveFrom, inactiveTo, inactiveText;
    wxColour activeFrom, activeTo, activeText;

    // From the system colours: the buttons' for inactive captions, the
    // window's and the menu bar's for the active one.
    static SCaptionTheme fromSystem();
};

class PaneDockArt : public wxAuiDefaultDockArt {
public:
    PaneDockArt();

    wxAuiDockArt* Clone() override { return new PaneDockArt(*this); }
    // The toolkit's colours, then the captions' again from the new theme.
    void UpdateColoursFromSystem() override;

    // Vertical caption gradients in the theme's colours, with text colours
    // that read on them; the pane buttons are drawn again in those.
    void ApplyTheme(const SCaptionTheme& theme);

    void DrawSash(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) override;
    void DrawBackground(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) override;
    void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                     wxAuiPaneInfo& pane) override;
    void DrawGripper(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) override;
    void DrawBorder(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) override;
    void DrawPaneButton(wxDC& dc, wxWindow* window, int button, int buttonState, const wxRect& rect,
                        wxAuiPaneInfo& pane) override;

private:
    // Whether rect meets one of the rectangles of the paint's clip. Without a
    // clip made of rectangles (no paint under way) everything is drawn.
    static bool IsToPaint(wxDC& dc, const wxRect& rect);
};
