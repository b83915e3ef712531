#pragma once
// The windows of the panes, each made by one function with the main window as
// parent. Where and how each is docked is the main window's
// (MainFramePanes.cpp), as are its own windows beside them: the toolbar, the
// page notebook and the Updates panel (app/wx/mainFrameWindows.h).
class DocGraphExplorer;
class ElementBrowser;
class IPaneHost;
class PropertyWindow;
class ToolSetPaletteManagerWindow;
class wxWindow;

// The document explorer of the "Diagrams" pane: editable labels.
DocGraphExplorer* createDocumentExplorer(wxWindow* parent, IPaneHost& host);
// The property window of the "Properties" pane, 220 x 100.
PropertyWindow* createPropertyWindow(wxWindow* parent, IPaneHost& host);
// The tool palette's host of the "Toolset" pane.
ToolSetPaletteManagerWindow* createToolsetHost(wxWindow* parent);
// The element browser of the floating "Element Browser" pane: the current
// page's nodes, its selection passed on to the main window, Delete removes,
// 300 x 400.
ElementBrowser* createElementBrowser(wxWindow* parent);
