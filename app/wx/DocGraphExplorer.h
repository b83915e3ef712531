#pragma once
// The document explorer: the tree of the document's folders and pages (and,
// in its page mode, the element browser's tree of the current page's nodes).
//
// Until the explorer is built this is an empty panel with the explorer's
// calls; it counts the rebuilds it is asked for, which the main window's
// tests read.
#include <wx/panel.h>

class DocGraphExplorer : public wxPanel {
public:
    // browserOnly: the element browser; deleteKey: Delete removes the
    // selected element; editable: labels can be edited in place.
    DocGraphExplorer(wxWindow* parent, bool browserOnly, bool deleteKey, bool editable);

    // Rebuilds every item from the model.
    void RefreshTree() { ++refreshCount; }
    // 3: the nodes of the current page.
    void SetMode(int newMode) { mode = newMode; }
    int GetMode() const { return mode; }
    // The tree's selection is passed on to the main window.
    void SetSyncSelection(bool sync) { syncSelection = sync; }
    bool GetSyncSelection() const { return syncSelection; }

    bool IsBrowserOnly() const { return browserOnly; }
    bool IsDeleteKeyOn() const { return deleteKey; }
    bool IsEditable() const { return editable; }
    int GetRefreshCount() const { return refreshCount; }

private:
    bool browserOnly;
    bool deleteKey;
    bool editable;
    int mode = 0;
    bool syncSelection = false;
    int refreshCount = 0;
};
