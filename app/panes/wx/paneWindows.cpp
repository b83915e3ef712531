/*
 * Constructs each pane window as a child of the given parent, which destroys it under wxWidgets'
 * ownership rules; callers must not delete the returned pointer.
 */
#include "app/panes/wx/paneWindows.h"

#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/ElementBrowser.h"
#include "app/panes/wx/PropertyWindow.h"
#include "editor/wx/ToolSetPaletteManagerWindow.h"

DocGraphExplorer* createDocumentExplorer(wxWindow* parent, IPaneHost& host)
{
    return new DocGraphExplorer(parent, host, false, false, true);
}

PropertyWindow* createPropertyWindow(wxWindow* parent, IPaneHost& host)
{
    return new PropertyWindow(parent, host, parent->FromDIP(wxSize(220, 100)));
}

ToolSetPaletteManagerWindow* createToolsetHost(wxWindow* parent)
{
    return new ToolSetPaletteManagerWindow(parent);
}

ElementBrowser* createElementBrowser(wxWindow* parent)
{
    ElementBrowser* browser = new ElementBrowser(parent);
    // Scaled by the parent's DPI: where wxWidgets uses physical pixels, 150 % gives 450 x 600.
    browser->SetSize(parent->FromDIP(wxSize(300, 400)));
    return browser;
}
