// The main window's panes: the windows, their places in the docking manager
// and the look of the captions. Nothing of the layout is stored: every start
// shows the layout built here.
#include "app/wx/MainFrame.h"

#include <cairo.h>
#include <wx/aui/auibar.h>
#include <wx/aui/dockart.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include "app/wx/DocGraphExplorer.h"
#include "app/wx/MainView.h"
#include "app/wx/PropertyWindow.h"
#include "app/wx/UpdateCheckWindow.h"
#include "app/wx/paneWindows.h"
#include "app/wx/urlOpening.h"
#include "core/kelWxString.h"
#include "editor/CommandIds.h"
#include "editor/wx/ToolSetPaletteManagerWindow.h"
#include "texts/uiTexts.h"

namespace {

wxString text(const wchar_t* uiText)
{
    return toWxString(kel::core::stringw(uiText));
}

// A pane of the right or left side with caption, close button, movable and floatable.
wxAuiPaneInfo sidePane(const char* name, const wchar_t* caption)
{
    return wxAuiPaneInfo().Name(name).Caption(text(caption)).CloseButton(true).Movable(true).Floatable(true);
}

// The docking manager draws every caption, sash, border and pane button at each
// paint of the main window, and the main window has a paint whenever a window
// inside it repaints: the region to paint is then that window's area. A part
// wholly outside the region would only be clipped away, so it is not drawn.
// (The paint event's own region is the bounding box of all that changed, which
// spans the page and the side panes with their captions: the drawing context's
// clip is asked instead.)
class PaneDockArt : public wxAuiDefaultDockArt {
public:
    wxAuiDockArt* Clone() override { return new PaneDockArt(*this); }

    void DrawSash(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) override
    {
        if (IsToPaint(dc, rect))
            wxAuiDefaultDockArt::DrawSash(dc, window, orientation, rect);
    }
    void DrawBackground(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) override
    {
        if (IsToPaint(dc, rect))
            wxAuiDefaultDockArt::DrawBackground(dc, window, orientation, rect);
    }
    void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                     wxAuiPaneInfo& pane) override
    {
        if (IsToPaint(dc, rect))
            wxAuiDefaultDockArt::DrawCaption(dc, window, text, rect, pane);
    }
    void DrawGripper(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) override
    {
        if (IsToPaint(dc, rect))
            wxAuiDefaultDockArt::DrawGripper(dc, window, rect, pane);
    }
    void DrawBorder(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) override
    {
        if (IsToPaint(dc, rect))
            wxAuiDefaultDockArt::DrawBorder(dc, window, rect, pane);
    }
    void DrawPaneButton(wxDC& dc, wxWindow* window, int button, int buttonState, const wxRect& rect,
                        wxAuiPaneInfo& pane) override
    {
        if (IsToPaint(dc, rect))
            wxAuiDefaultDockArt::DrawPaneButton(dc, window, button, buttonState, rect, pane);
    }

private:
    // Whether rect meets one of the rectangles of the paint's clip. Without a
    // clip made of rectangles (no paint under way) everything is drawn.
    static bool IsToPaint(wxDC& dc, const wxRect& rect)
    {
        wxGraphicsContext* context = dc.GetGraphicsContext();
        cairo_t* cairo = context ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
        if (!cairo)
            return true;
        cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cairo);
        bool toPaint = clip->status != CAIRO_STATUS_SUCCESS;
        for (int i = 0; !toPaint && i < clip->num_rectangles; ++i) {
            const cairo_rectangle_t& part = clip->rectangles[i];
            toPaint = part.x < rect.x + rect.width && rect.x < part.x + part.width && part.y < rect.y + rect.height
                      && rect.y < part.y + part.height;
        }
        cairo_rectangle_list_destroy(clip);
        return toPaint;
    }
};

std::function<void(SUpdateCheckSetup&)>& updatePanelAdjuster()
{
    static std::function<void(SUpdateCheckSetup&)> adjust;
    return adjust;
}

} // namespace

UpdateCheckWindow* createUpdatePanel(MainFrame* frame)
{
    SUpdateCheckSetup setup;
    setup.url = updateCheckUrlFromPreferences();
    setup.showPane = [frame] { frame->ShowUpdatesPane(); };
    setup.hidePane = [frame] { frame->HideUpdatesPane(); };
    // The product page of the Help menu, never an address from the reply.
    setup.openWebsite = [frame] { openTrustedUrl(frame, kel::core::stringw(sAppProductWebsiteURL)); };
    if (updatePanelAdjuster())
        updatePanelAdjuster()(setup);
    return new UpdateCheckWindow(frame, std::move(setup));
}

void setUpdatePanelSetupForTesting(std::function<void(SUpdateCheckSetup&)> adjust)
{
    updatePanelAdjuster() = std::move(adjust);
}

MainView* createPageNotebook(MainFrame* frame)
{
    return new MainView(frame, ID_PAGE_NOTEBOOK);
}

DocGraphExplorer* createDocumentExplorer(MainFrame* frame)
{
    return new DocGraphExplorer(frame, false, false, true);
}

PropertyWindow* createPropertyWindow(MainFrame* frame)
{
    return new PropertyWindow(frame, frame->FromDIP(wxSize(220, 100)));
}

ToolSetPaletteManagerWindow* createToolsetHost(MainFrame* frame)
{
    return new ToolSetPaletteManagerWindow(frame);
}

DocGraphExplorer* createElementBrowser(MainFrame* frame)
{
    DocGraphExplorer* browser = new DocGraphExplorer(frame, true, true, false);
    browser->SetMode(3);
    browser->SetSyncSelection(true);
    browser->SetSize(frame->FromDIP(wxSize(300, 400)));
    return browser;
}

void MainFrame::CreatePanes()
{
    mainToolbar = createMainToolbar(this);
    updatePanel = createUpdatePanel(this);
    notebook = createPageNotebook(this);
    explorer = createDocumentExplorer(this);
    propertyWindow = createPropertyWindow(this);
    toolsetHost = createToolsetHost(this);
    toolPalette = toolsetHost->GetPalette();
    elementBrowser = createElementBrowser(this);

    dockingManager.AddPane(notebook, wxCENTER, text(sPaneMainView));
    dockingManager.AddPane(updatePanel, wxTOP, text(sUpdateWindowCaption));
    dockingManager.AddPane(elementBrowser, wxTOP, text(sPaneElementBrowser));
    dockingManager.AddPane(explorer, sidePane("docGraphExplorer", sDocGraphExplorer).Right());
    dockingManager.AddPane(propertyWindow, sidePane("docPropertyWindow", sPropertiesWindow).Right());
    dockingManager.GetPane(updatePanel).Hide();
    dockingManager.GetPane(elementBrowser).Float().Hide().Dockable(false);
    dockingManager.AddPane(mainToolbar, wxAuiPaneInfo()
                                            .Name("mtb")
                                            .ToolbarPane()
                                            .Top()
                                            .Row(1)
                                            .Position(1)
                                            .LeftDockable(false)
                                            .RightDockable(false)
                                            .Movable(false)
                                            .Floatable(false)
                                            .Dockable(false)
                                            .Gripper(false)
                                            .PaneBorder(false)
                                            .Resizable(true));
    dockingManager.AddPane(toolsetHost, sidePane("toolsetpalette", sToolsetWindow).Left());
}

void MainFrame::SetupDockArt()
{
    dockingManager.SetFlags(wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_ALLOW_ACTIVE_PANE | wxAUI_MGR_TRANSPARENT_DRAG |
                            wxAUI_MGR_TRANSPARENT_HINT);
    dockingManager.SetArtProvider(new PaneDockArt());
    wxAuiDockArt* art = dockingManager.GetArtProvider();
    art->SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, wxAUI_GRADIENT_VERTICAL);
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, wxSystemSettings::GetColour(wxSYS_COLOUR_MENUBAR));
    dockingManager.Update();
}

bool MainFrame::IsPaneHidden(wxWindow* window)
{
    return !dockingManager.GetPane(window).IsShown();
}

bool MainFrame::IsPaneActive(wxWindow* window)
{
    const wxAuiPaneInfo& pane = dockingManager.GetPane(window);
    return pane.IsShown() && pane.HasFlag(wxAuiPaneInfo::optionActive);
}

bool MainFrame::IsExplorerActive()
{
    return explorer && (IsPaneActive(explorer) || wxWindow::FindFocus() == explorer);
}

bool MainFrame::IsPropertyWindowShown()
{
    return propertyWindow && dockingManager.GetPane(propertyWindow).IsShown();
}

void MainFrame::ShowUpdatesPane()
{
    dockingManager.GetPane(updatePanel).Show();
    dockingManager.Update();
}

void MainFrame::HideUpdatesPane()
{
    dockingManager.GetPane(updatePanel).Hide();
    dockingManager.Update();
}
