#pragma once
// The pane host of a pane made on a frame of its own (a test's, a
// benchmark's): it records what the pane asks of the main window and does
// nothing else. The editor's host (FakeEditorHost) stands in for the rest.
#include <vector>

#include "app/panes/wx/IPaneHost.h"
#include "editor/EditOutcome.h"

class RecordingPaneHost : public IPaneHost {
public:
    // What BringPageTabToFront answers: the tab in front stayed the same.
    bool frontTabStays = false;

    // What was asked, in order.
    std::vector<WebHierarchicalElement*> pagesBroughtToFront;
    std::vector<SEditOutcome> outcomes;
    int allEditorsRefreshed = 0;

    bool BringPageTabToFront(WebHierarchicalElement* page) override
    {
        pagesBroughtToFront.push_back(page);
        return frontTabStays;
    }
    void ApplyOutcome(const SEditOutcome& outcome) override { outcomes.push_back(outcome); }
    void RefreshAllEditors() override { ++allEditorsRefreshed; }
};
