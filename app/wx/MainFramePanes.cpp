// The main window's panes: the windows, their places in the docking manager
// and the look of the captions. Nothing of the layout is stored: every start
// shows the layout built here.
#include "app/wx/MainFrame.h"

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/floatpane.h>
#include <wx/display.h>
#include <wx/tglbtn.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include "app/panes/floatingPanePlacement.h"
#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/ElementBrowser.h"
#include "app/panes/wx/PaneDockArt.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/panes/wx/paneWindows.h"
#include "app/update/wx/UpdateCheckWindow.h"
#include "app/wx/MainView.h"
#include "app/wx/mainFrameWindows.h"
#include "app/wx/urlOpening.h"
#include "core/kelWxString.h"
#include "editor/CommandIds.h"
#include "editor/wx/ToolSetPaletteManagerWindow.h"
#include "editor/wx/WebDocumentView.h"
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

kel::core::rect<kel::s32> toRect(const wxRect& box)
{
    return kel::core::rect<kel::s32>(box.x, box.y, box.x + box.width, box.y + box.height);
}

// Puts the floating browser beside the main window, below its toolbar and
// inside the screen's work area; nothing while it is hidden or docked.
void placeBesideMainWindow(MainFrame* frame, ElementBrowser* browser)
{
    wxAuiPaneInfo& pane = frame->GetDockingManager().GetPane(browser);
    if (!pane.IsOk() || !pane.IsFloating() || !pane.IsShown() || !pane.frame || !frame->GetMainView())
        return;
    const int display = wxDisplay::GetFromWindow(frame);
    const wxRect workArea = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxRect now = pane.frame->GetScreenRect();
    const kel::core::rect<kel::s32> placed =
        floatingPanePlacement::place(toRect(workArea), toRect(frame->GetScreenRect()),
                                     frame->GetMainView()->GetScreenPosition().y, {now.width, now.height});
    const wxRect target(placed.upperLeftCorner.x, placed.upperLeftCorner.y, placed.getWidth(), placed.getHeight());
    if (target == now)
        return;
    // The manager puts a floating frame where the pane says at every update.
    pane.FloatingPosition(target.GetPosition()).FloatingSize(target.GetSize());
    pane.frame->SetSize(target);
}

// The element browser floats. The toolkit would open it wherever the desktop
// puts a new window (without a window manager at the screen's top-left
// corner, over the menus): each time the View menu shows it, it is put
// beside the main window instead. When it closes, by that menu or by its own
// close button, the property window shows the selection anew.
void followElementBrowser(MainFrame* frame, ElementBrowser* browser)
{
    // After the command's handler and the manager's update.
    auto afterwards = [frame, browser] {
        frame->CallAfter([frame, browser] {
            if (frame->IsBeingDeleted())
                return;
            if (!frame->IsPaneHidden(browser))
                placeBesideMainWindow(frame, browser);
            else if (PropertyWindow* properties = frame->GetPropertyWindow())
                properties->RefreshProperties();
        });
    };
    frame->Bind(
        wxEVT_MENU,
        [afterwards](wxCommandEvent& event) {
            event.Skip();
            afterwards();
        },
        ID_VIEW_ELEMENT_BROWSER);
    frame->Bind(wxEVT_AUI_PANE_CLOSE, [afterwards, browser](wxAuiManagerEvent& event) {
        event.Skip();
        if (event.GetPane() && event.GetPane()->window == browser)
            afterwards();
    });
}

// The tab in front shows its toolbars as the selection sets them, and a
// shown element browser lists its page, however the tab came there: a click
// on the tab, or a page opened that was selected already (no selection
// change then reaches the views, and a new tab's toolbars would keep the
// state they were built in). The selection, the property window and the
// "Diagrams" pane follow the page in front, also when a tab closes.
void followTabInFront(MainFrame* frame, MainView* notebook, ElementBrowser* browser)
{
    frame->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [frame, notebook, browser](wxAuiNotebookEvent& event) {
        event.Skip();
        frame->FollowPageInFront();
        if (WebDocumentView* view = notebook->GetCurrentPageView()) {
            view->UpdateTextToolbar(false);
            view->UpdateLineToolbar();
        }
        if (!frame->IsPaneHidden(browser))
            browser->RefreshTree();
    });
    frame->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSED, [frame, browser](wxAuiNotebookEvent& event) {
        event.Skip();
        frame->FollowPageInFront();
        if (!frame->IsPaneHidden(browser))
            browser->RefreshTree();
    });
}

// With transparent dragging the docking manager dims a pane dragged out of
// its dock for as long as the drag lasts, and gives the floating frame its
// full strength back only when the frame itself saw the move start. A drag
// by the docked pane's caption moves the frame from the manager, in steps
// the frame does not count as a move, so the pane stayed dimmed, even while
// it was used. Once the button is up, every floating pane is drawn whole.
void showFloatingPanesWhole(MainFrame* frame)
{
    frame->GetDockingManager().Bind(wxEVT_LEFT_UP, [frame](wxMouseEvent& event) {
        event.Skip();
        // After the manager has ended the drag.
        frame->CallAfter([frame] {
            wxAuiPaneInfoArray& panes = frame->GetDockingManager().GetAllPanes();
            for (size_t i = 0; i < panes.GetCount(); ++i) {
                if (panes[i].IsFloating() && panes[i].frame)
                    panes[i].frame->SetTransparent(wxALPHA_OPAQUE);
            }
        });
    });
}

// A floating pane's window close, seen before anything else sees it: the
// property grid drops a typed text as the window it sits in closes, whatever
// the text, ahead of the docking manager's pane close, which could keep it.
// What is typed into the pane is entered first; a refused text is told and
// the window stays.
class FloatingPaneCloseFilter : public wxEventFilter {
public:
    explicit FloatingPaneCloseFilter(MainFrame& frame) : frame(frame) { wxEvtHandler::AddFilter(this); }
    ~FloatingPaneCloseFilter() override { wxEvtHandler::RemoveFilter(this); }
    FloatingPaneCloseFilter(const FloatingPaneCloseFilter&) = delete;
    FloatingPaneCloseFilter& operator=(const FloatingPaneCloseFilter&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_CLOSE_WINDOW || frame.IsBeingDeleted())
            return Event_Skip;
        auto& close = static_cast<wxCloseEvent&>(event);
        wxObject* closing = event.GetEventObject();
        if (!close.CanVeto() || !dynamic_cast<wxAuiFloatingFrame*>(closing))
            return Event_Skip;
        wxAuiPaneInfoArray& panes = frame.GetDockingManager().GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i) {
            if (static_cast<wxObject*>(panes[i].frame) == closing && !frame.EnterTypedValuesOfPane(panes[i].window)) {
                close.Veto();
                return Event_Processed;
            }
        }
        return Event_Skip;
    }

private:
    MainFrame& frame;
};

// What a control of the main window or of one of its floating panes is about
// to do (a tool or button of any toolbar, a choice from a list, a tab's close
// by its button or a middle click), seen before anything handles it: what is
// typed into the panes is entered first, as a click elsewhere enters it. A
// text a row refuses is told, and the action is not done: a notification
// (the tab's close) is vetoed, anything else is not passed on, and the tab
// toolbars, which show a tool pressed or a list's choice already, show the
// selection's format again. The panes' own controls and the windows a prompt
// opens are left alone. This holds back what can still be held back; the
// property window keeps what it is typed into whatever comes through.
class ActionsEnterTypedValuesFirst : public wxEventFilter {
public:
    explicit ActionsEnterTypedValuesFirst(MainFrame& frame) : frame(frame) { wxEvtHandler::AddFilter(this); }
    ~ActionsEnterTypedValuesFirst() override { wxEvtHandler::RemoveFilter(this); }
    ActionsEnterTypedValuesFirst(const ActionsEnterTypedValuesFirst&) = delete;
    ActionsEnterTypedValuesFirst& operator=(const ActionsEnterTypedValuesFirst&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_TOOL && type != wxEVT_BUTTON && type != wxEVT_TOGGLEBUTTON && type != wxEVT_COMBOBOX &&
            type != wxEVT_CHOICE && type != wxEVT_AUINOTEBOOK_PAGE_CLOSE)
            return Event_Skip;
        auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (!source || frame.IsBeingDeleted() || !IsOfMainWindow(source))
            return Event_Skip;
        // A tool's event is a menu command's too: only a toolbar's is a
        // click elsewhere here (a menu's item is the main window's to judge).
        if (type == wxEVT_TOOL && !dynamic_cast<wxToolBarBase*>(source) && !dynamic_cast<wxAuiToolBar*>(source))
            return Event_Skip;
        for (wxWindow* pane :
             {static_cast<wxWindow*>(frame.GetPropertyWindow()), static_cast<wxWindow*>(frame.GetDocumentExplorer())}) {
            if (pane && (pane == source || pane->IsDescendant(source)))
                return Event_Skip;
        }
        if (frame.EnterTypedValues())
            return Event_Skip;
        if (auto* notification = dynamic_cast<wxNotifyEvent*>(&event))
            notification->Veto();
        wxWeakRef<MainFrame> shown(&frame);
        frame.CallAfter([shown] {
            if (shown && shown->GetMainView())
                shown->GetMainView()->UpdateAllPages(true, false);
        });
        return Event_Processed;
    }

private:
    // The main window itself or a pane floating beside it; not a dialog.
    bool IsOfMainWindow(wxWindow* window) const
    {
        wxWindow* top = wxGetTopLevelParent(window);
        return top == &frame || (dynamic_cast<wxAuiFloatingFrame*>(top) && top->GetParent() == &frame);
    }

    MainFrame& frame;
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

bool MainFrame::Show(bool show)
{
    // The toolkit would hold the first show back until the window manager
    // reports its frame, and then lay the window out once at 2 x 1 pixels
    // before its real size: narrower than the menu bar's items, which GTK
    // reports as a negative size ("gtk_distribute_natural_allocation") at
    // every start. Shown at once, the window is laid out at its size.
    m_deferShow = false;
    return wxFrame::Show(show);
}

void MainFrame::CreatePanes()
{
    mainToolbar = createMainToolbar(this);
    updatePanel = createUpdatePanel(this);
    notebook = createPageNotebook(this);
    explorer = createDocumentExplorer(this, *this);
    propertyWindow = createPropertyWindow(this, *this);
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
    followElementBrowser(this, elementBrowser);
    floatingPaneCloseFilter = std::make_unique<FloatingPaneCloseFilter>(*this);
    actionsFilter = std::make_unique<ActionsEnterTypedValuesFirst>(*this);
    // A pane holding a typed text closes only once the text is entered: a
    // refused one is told, and the pane stays with the text in its field.
    // Hidden, it would keep the text where nobody sees it. (The event's
    // CanVeto answers true only once it is vetoed: not asked.)
    Bind(wxEVT_AUI_PANE_CLOSE, [this](wxAuiManagerEvent& event) {
        if (event.GetPane() && !EnterTypedValuesOfPane(event.GetPane()->window)) {
            event.Veto();
            return;
        }
        event.Skip();
    });
    followTabInFront(this, notebook, elementBrowser);
    showFloatingPanesWhole(this);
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
    // The art sets the caption colours from the system's, each caption's text
    // in a colour that reads on it.
    dockingManager.SetArtProvider(new PaneDockArt());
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
