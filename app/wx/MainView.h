#pragma once
// The page notebook in the centre pane: one tab per open page element (a
// page, a mind-map page or a page template), each tab a WebDocumentView with
// the page's canvas, drawn flat in the system's button colours by
// OwnFlatTabArt. The main window opens, finds, renames and closes tabs through
// it, and hands its refreshes to every tab.
//
// The notebook owns its tabs; each tab holds a counted reference on its page,
// given back when the tab closes, whoever closes it (the user may at any time,
// so nobody keeps a tab pointer across events: ask GetCurrentPageView).
//
// A click on a tab first has what is typed into the panes entered (the
// editor host's EnterTypedValues); a refused text keeps the tab in front. A
// tab's close (its button, a middle click) is held back the same way by the
// main window's filter of control actions.
#include <wx/aui/auibook.h>
#include <wx/dnd.h>
#include "dialogs/RememberedLook.h"

class WebDocument;
class WebDocumentView;
class WebHierarchicalElement;

class MainView : public wxAuiNotebook, public wxFileDropTarget {
public:
    MainView(wxWindow* parent, wxWindowID id);

    // Asked once: see RememberedLook.
    wxVisualAttributes GetDefaultAttributes() const override;

    // The tab showing element (the same pointer); with create a new last tab
    // captioned with its name when there is none; with select that tab
    // becomes the selected one. Null when there is none and none was made.
    WebDocumentView* FindOrOpenPage(WebHierarchicalElement* element, bool create, bool select);
    // The view of the selected tab, or null.
    WebDocumentView* GetCurrentPageView() const;
    // The page element of the selected tab, or null.
    WebHierarchicalElement* GetCurrentPageElement() const;
    // The view of the tab at index, or null.
    WebDocumentView* GetPageView(size_t index) const;
    // Gives the keyboard focus to the canvas of a tab.
    void FocusEditor(WebDocumentView* view);

    void CloseAllPages();
    // Closes every tab but the selected one, which lets its page go and
    // waits empty as the spare tab: the next FindOrOpenPage that creates a
    // tab shows its page there instead when the tab can show it as it is
    // (see WebDocumentView::ShowPage), else closes it first. Building a tab
    // costs far more than starting one over, and the notebook keeps its tab
    // strip. For replacing the document; CloseSparePage closes a spare tab
    // nothing took.
    void CloseAllPagesKeepingSpare();
    void CloseSparePage();
    // Captions follow the page names (tabs of elements outside the document
    // keep theirs); tabs of pages no longer in the document close. A null
    // document changes nothing.
    void RefreshPageTitles(WebDocument* document);
    void ClosePagesOfRemovedElements(WebDocument* document);
    // Every tab: the handles and edit mode for a new selection only, or a new
    // layout and repaint; with updateTextControl the native in-place text
    // control is rebuilt.
    void UpdateAllPages(bool selectionOnly, bool updateTextControl);
    // Every tab repaints, laying out only where a mind-map topic is selected.
    void RefreshAllEditors();

    // Files dropped on the notebook itself are accepted and ignored; files
    // dropped on a page go to its canvas.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

    // What the notebook was asked, for the main window's refresh tests.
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

protected:
    // The toolkit's selection change, by a tab click or by the program. The
    // notebook then focuses the tab, which passes the focus on to its first
    // window, a holder of scroll bars that GTK cannot focus. The toolkit
    // counts that window as focused while GTK keeps the focus where it was: a
    // tree that had it takes no focus when clicked, and so never edits a
    // label on a second click. The tab's canvas is focused instead.
    int DoModifySelection(size_t n, bool events) override;

private:
    // Brings the tab at index to the front.
    void SelectPage(size_t index);
    // The index of the spare tab (the one without a page), or -1.
    int FindSparePage() const;

    SCalls calls;
    RememberedLook look;

    wxDECLARE_CLASS(MainView);
    wxDECLARE_EVENT_TABLE();
};
