#pragma once
// The page notebook in the centre pane: one tab per open page, each tab the
// page's document view with its editor.
//
// Until the notebook is built this is an empty panel with the notebook's
// calls: it opens no tab (so no page is current and no page is selected by
// opening it) and counts what it is asked, which the main window's tests
// read.
#include <wx/panel.h>

class WebDocument;
class WebDocumentView;
class WebHierarchicalElement;

class MainView : public wxPanel {
public:
    MainView(wxWindow* parent, wxWindowID id);

    // The tab showing element; with create a new tab when there is none;
    // with select that tab becomes the selected one.
    WebDocumentView* FindOrOpenPage(WebHierarchicalElement* element, bool create, bool select);
    // The view of the selected tab, or null.
    WebDocumentView* GetCurrentPageView() const { return nullptr; }
    // The page element of the selected tab, or null.
    WebHierarchicalElement* GetCurrentPageElement() const { return nullptr; }
    // Gives the keyboard focus to the editor of a tab.
    void FocusEditor(WebDocumentView* view);

    void CloseAllPages();
    // Tab captions follow the page names; tabs of pages that left the
    // document close. A null document changes nothing.
    void RefreshPageTitles(WebDocument* document);
    void ClosePagesOfRemovedElements(WebDocument* document);
    // Every tab: the editor's handles and text editing for a new selection
    // only, or a new layout and redraw; with updateTextControl the native
    // in-place text control is rebuilt.
    void UpdateAllPages(bool selectionOnly, bool updateTextControl);
    void RefreshAllEditors();

    // What the placeholder was asked.
    struct SCalls {
        int findOrOpen = 0;
        int closeAll = 0;
        int refreshTitles = 0;
        int closeRemoved = 0;
        int updateAll = 0;
        int updateSelectionOnly = 0;
        int updateTextControl = 0;
        int refreshEditors = 0;
    };
    const SCalls& GetCalls() const { return calls; }

private:
    SCalls calls;
};
