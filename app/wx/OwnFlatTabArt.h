#pragma once
// The look of the page notebook's tabs: flat tabs in the system's button
// colours with rounded top corners, the active one lighter and open towards
// its page, every caption in the normal system font. Colours are read from
// the system settings whenever a tab is drawn, so a theme change shows at the
// next repaint. Sizes, close buttons and the rest are the generic art's.
#include <wx/aui/tabart.h>

class OwnFlatTabArt : public wxAuiGenericTabArt {
public:
    // Tabs are measured in the normal system font from the start, as they
    // are drawn: the generic art measures in the bold one, and the first
    // paint of a tab row drew the active tab twice, once wider.
    OwnFlatTabArt();
    // A fresh art with the generic defaults: the notebook clones one for each
    // of its tab rows.
    wxAuiTabArt* Clone() override;
    void DrawBackground(wxDC& dc, wxWindow* window, const wxRect& rect) override;
    void DrawTab(wxDC& dc, wxWindow* window, const wxAuiNotebookPage& page, const wxRect& inRect,
                 int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect, int* xExtent) override;

    // The caption cut to fit maxWidth pixels in the device context's font,
    // ending in "..." when cut.
    static wxString ChopCaption(wxDC& dc, const wxString& caption, int maxWidth);
};
