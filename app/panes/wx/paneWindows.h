#pragma once
// The windows of the main window's panes, each made by one function with
// the main window as parent. The pane layout itself is MainFrame's
// (MainFramePanes.cpp).
#include <functional>

class DocGraphExplorer;
class ElementBrowser;
class MainFrame;
class MainView;
class PropertyWindow;
class ToolSetPaletteManagerWindow;
class UpdateCheckWindow;
struct SUpdateCheckSetup;
class wxAuiToolBar;

// The main toolbar of the pane "mtb".
wxAuiToolBar* createMainToolbar(MainFrame* frame);
// The "Updates" panel: it asks the address of the "UpdateCheckEndpoint"
// preference, shows and hides its pane through the frame, and its web-site
// button opens the product page.
UpdateCheckWindow* createUpdatePanel(MainFrame* frame);
// Lets tests change the panel's setup before the next main window makes it (a
// server of their own, another today); an empty function restores the program's.
void setUpdatePanelSetupForTesting(std::function<void(SUpdateCheckSetup&)> adjust);
// The page notebook of the centre pane, window id ID_PAGE_NOTEBOOK.
MainView* createPageNotebook(MainFrame* frame);
// The document explorer of the "Diagrams" pane: editable labels.
DocGraphExplorer* createDocumentExplorer(MainFrame* frame);
// The property window of the "Properties" pane, 220 x 100.
PropertyWindow* createPropertyWindow(MainFrame* frame);
// The tool palette's host of the "Toolset" pane.
ToolSetPaletteManagerWindow* createToolsetHost(MainFrame* frame);
// The element browser of the floating "Element Browser" pane: the current
// page's nodes, its selection passed on to the main window, Delete removes,
// 300 x 400.
ElementBrowser* createElementBrowser(MainFrame* frame);
