#pragma once
// The stand-in main window of an element browser tested on a frame of its
// own: it rebuilds the browser on every refresh, as the main window does
// while the browser's pane is shown.
#include "app/panes/wx/ElementBrowser.h"
#include "tests/editor/editor_test_support.h"

struct RebuildingHost : FakeEditorHost {
    void RefreshViews(RefreshFlags flags) override
    {
        FakeEditorHost::RefreshViews(flags);
        if (browser)
            browser->RefreshTree();
    }
    ElementBrowser* browser = nullptr;
};
