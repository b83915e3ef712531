#pragma once
// What the panes need of the window that hosts them beyond the editor's host
// (editor/EditorHost.h, which gives them the document, the selection and
// RefreshViews), and no more: a page's tab brought to the front, an edit's
// outcome applied, and every page redrawn. The main window implements it and
// hands itself to the panes it makes; the panes know nothing else of it.
//
// The panes are the host's children and call it only while they handle the
// user's input, never while they are being destroyed.
struct SEditOutcome;
class WebHierarchicalElement;

class IPaneHost {
public:
    virtual ~IPaneHost() = default;

    // The page's tab brought to the front, opened when there is none, as a
    // tree's double click asks. Unlike IEditorHost::OpenPage, the selection
    // and the keyboard stay where they are. True when the tab in front is
    // the one that was in front before (the page's own already was); false
    // without a notebook.
    virtual bool BringPageTabToFront(WebHierarchicalElement* page) = 0;
    // The one place an edit made in a pane takes effect: the tab in front's
    // canvas takes the outcome's fields, RefreshViews its flags.
    virtual void ApplyOutcome(const SEditOutcome& outcome) = 0;
    // Every open tab repaints its page, and nothing else is refreshed (a
    // colour picked while the popup stays open).
    virtual void RefreshAllEditors() = 0;
};
