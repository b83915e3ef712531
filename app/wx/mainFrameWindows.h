#pragma once
// The main window's own windows beside its panes (app/panes/wx/paneWindows.h),
// each made by one function with the main window as parent: its toolbar, built
// with the menus from the command table (MainFrameMenus.cpp), its page
// notebook and the Updates panel, which it shows and hides
// (MainFramePanes.cpp).
#include <functional>

class MainFrame;
class MainView;
class UpdateCheckWindow;
struct SUpdateCheckSetup;
class wxAuiToolBar;

// The main toolbar of the pane "mtb".
wxAuiToolBar* createMainToolbar(MainFrame* frame);
// The page notebook of the centre pane, window id ID_PAGE_NOTEBOOK.
MainView* createPageNotebook(MainFrame* frame);
// The "Updates" panel: it asks the address of the "UpdateCheckEndpoint"
// preference, shows and hides its pane through the frame, and its web-site
// button opens the product page.
UpdateCheckWindow* createUpdatePanel(MainFrame* frame);
// Lets tests change the panel's setup before the next main window makes it (a
// server of their own, another today); an empty function restores the program's.
void setUpdatePanelSetupForTesting(std::function<void(SUpdateCheckSetup&)> adjust);
