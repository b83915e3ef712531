/*
 * Colours the docking captions from a theme and skips drawing that the current paint would clip
 * away. The constructor and each update from the system read a fresh SCaptionTheme and hand it to
 * ApplyTheme, which fills the base class's colour members before the button bitmaps are made from
 * them. The Draw overrides ask IsToPaint about their rectangle first and leave the drawing itself
 * to wxAuiDefaultDockArt.
 */
#include "app/panes/wx/PaneDockArt.h"

#include <cairo.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include "app/panes/colourContrast.h"

namespace {

// The colour's own alpha is dropped: contrast is judged on opaque colours.
kel::video::SColor toColor(const wxColour& colour)
{
    return kel::video::SColor(255, colour.Red(), colour.Green(), colour.Blue());
}

wxColour readableTextOn(const wxColour& wanted, const wxColour& from, const wxColour& to)
{
    const kel::video::SColor text = colourContrast::readableTextOn(toColor(wanted), toColor(from), toColor(to));
    return wxColour(text.getRed(), text.getGreen(), text.getBlue());
}

} // namespace

SCaptionTheme SCaptionTheme::fromSystem()
{
    auto system = [](wxSystemColour index) { return wxSystemSettings::GetColour(index); };
    SCaptionTheme theme;
    theme.inactiveFrom = system(wxSYS_COLOUR_BTNHIGHLIGHT);
    theme.inactiveTo = system(wxSYS_COLOUR_BTNFACE);
    theme.inactiveText = system(wxSYS_COLOUR_BTNTEXT);
    theme.activeFrom = system(wxSYS_COLOUR_WINDOW);
    theme.activeTo = system(wxSYS_COLOUR_MENUBAR);
    theme.activeText = system(wxSYS_COLOUR_WINDOWTEXT);
    return theme;
}

PaneDockArt::PaneDockArt()
{
    ApplyTheme(SCaptionTheme::fromSystem());
}

void PaneDockArt::UpdateColoursFromSystem()
{
    // The base goes first because it sets caption colours of its own; called after ApplyTheme it
    // would overwrite the theme's.
    wxAuiDefaultDockArt::UpdateColoursFromSystem();
    ApplyTheme(SCaptionTheme::fromSystem());
}

void PaneDockArt::ApplyTheme(const SCaptionTheme& theme)
{
    m_gradientType = wxAUI_GRADIENT_VERTICAL;
    m_inactiveCaptionColour = theme.inactiveFrom;
    m_inactiveCaptionGradientColour = theme.inactiveTo;
    // Both ends of the gradient are passed, since the text lies across the blend and not on one
    // flat colour.
    m_inactiveCaptionTextColour = readableTextOn(theme.inactiveText, theme.inactiveFrom, theme.inactiveTo);
    m_activeCaptionColour = theme.activeFrom;
    m_activeCaptionGradientColour = theme.activeTo;
    m_activeCaptionTextColour = readableTextOn(theme.activeText, theme.activeFrom, theme.activeTo);
    // The close buttons are bitmaps in the text colours.
    InitBitmaps();
}

void PaneDockArt::DrawSash(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect)
{
    if (IsToPaint(dc, rect))
        wxAuiDefaultDockArt::DrawSash(dc, window, orientation, rect);
}

void PaneDockArt::DrawBackground(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect)
{
    if (IsToPaint(dc, rect))
        wxAuiDefaultDockArt::DrawBackground(dc, window, orientation, rect);
}

void PaneDockArt::DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect, wxAuiPaneInfo& pane)
{
    if (IsToPaint(dc, rect))
        wxAuiDefaultDockArt::DrawCaption(dc, window, text, rect, pane);
}

void PaneDockArt::DrawGripper(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane)
{
    if (IsToPaint(dc, rect))
        wxAuiDefaultDockArt::DrawGripper(dc, window, rect, pane);
}

void PaneDockArt::DrawBorder(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane)
{
    if (IsToPaint(dc, rect))
        wxAuiDefaultDockArt::DrawBorder(dc, window, rect, pane);
}

void PaneDockArt::DrawPaneButton(wxDC& dc, wxWindow* window, int button, int buttonState, const wxRect& rect,
                                 wxAuiPaneInfo& pane)
{
    if (IsToPaint(dc, rect))
        wxAuiDefaultDockArt::DrawPaneButton(dc, window, button, buttonState, rect, pane);
}

bool PaneDockArt::IsToPaint(wxDC& dc, const wxRect& rect)
{
    // (The paint event's own region is the bounding box of all that changed,
    // which spans the page and the side panes with their captions: the
    // drawing context's clip is asked instead.)
    wxGraphicsContext* context = dc.GetGraphicsContext();
    cairo_t* cairo = context ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
    // Without a cairo context there is no clip to ask, so the part is drawn.
    if (!cairo)
        return true;
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cairo);
    // Cairo reports a failure status when the clip cannot be given as rectangles; drawing too much
    // is then preferred to leaving a gap. A successful but empty list leaves this false, and
    // nothing is drawn.
    bool toPaint = clip->status != CAIRO_STATUS_SUCCESS;
    for (int i = 0; !toPaint && i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& part = clip->rectangles[i];
        // The comparisons are strict, so touching edges do not count: a rect at x 10 of width 20
        // ends at 30, and a clip part starting at 30 fails 30 < 30.
        toPaint = part.x < rect.x + rect.width && rect.x < part.x + part.width && part.y < rect.y + rect.height &&
                  rect.y < part.y + part.height;
    }
    // The list is the caller's to free, after a failure status too, so the loop ends through its
    // condition and not by an early return.
    cairo_rectangle_list_destroy(clip);
    return toPaint;
}
