#pragma once
// The rule that ties the selection to the page in front (the page of the tab
// in front, while it belongs to the open document):
//   - nothing selected is that page selected, as at start;
//   - as long as a page stays in front, whatever the user chose stays
//     selected (a node on it, the page itself, another page or a folder chosen
//     in the "Diagrams" pane);
//   - when another page comes to the front, only that page or a node on it
//     stays selected: anything else gives way to the page (with no page in
//     front left, the selection empties).
// The main window keeps the rule at every refresh, before any view is brought
// up to date, and every host of the editor (a test's too) keeps it the same
// way, so a command sees the selection the program has.
//
// Window-free; pages are identities (the page last followed is never
// dereferenced), the selection holds its own references.
class SelectionModel;
class WebDocument;
class WebHierarchicalElement;

class PageInFront {
public:
    // What one follow did.
    struct SFollowed {
        // Another page (or none) is in front than at the last follow: the
        // panes that show the page in front highlight it now.
        bool pageChanged = false;
        // The selection gave way to the page in front: whatever shows the
        // selection's values is rebuilt.
        bool selectionChanged = false;
        // The page of a node that gave way (a page behind): only that page's
        // canvas drew it selected. Null otherwise.
        WebHierarchicalElement* pageLeft = nullptr;
    };

    // The page a tab shows when it belongs to document, else null. The way up
    // costs the page's depth, never the document's size.
    static WebHierarchicalElement* ofDocument(WebDocument* document, WebHierarchicalElement* page);
    // What selecting element selects: null is the page in front (nothing
    // without one).
    static WebHierarchicalElement* toSelect(WebHierarchicalElement* element, WebHierarchicalElement* page)
    {
        return element ? element : page;
    }

    // Keeps the rule for page, the page in front now (null for none).
    SFollowed follow(SelectionModel& selection, WebHierarchicalElement* page);
    // The page of the last follow; identity only.
    const WebHierarchicalElement* getFollowed() const { return followed; }
    // The document is let go: its pages are never followed again, so a page
    // of the next one that gets the address of one of them is new.
    void forget() { followed = nullptr; }

private:
    WebHierarchicalElement* followed = nullptr;
};
