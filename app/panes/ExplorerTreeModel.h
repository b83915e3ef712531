#pragma once
// What the document explorer and the element browser show, without the tree
// control: which elements a mode lists and in which order, each with its
// label, its icon and its parent item, plus what the user did to the tree
// that a rebuild keeps (collapsed elements, the element last selected).
//
// The model holds no references. Elements are identities: the collapsed set
// and the last selection are pruned at every rebuild to elements of the
// document being shown, so an element that left the document can never lend
// its state to a new element that happens to get its address. Items carry
// plain pointers that are valid until the document changes; callers check
// liveElement before they follow one.
//
// The walk uses its own stack, so any depth the document allows is listed.
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/kelString.h"
#include "core/kelTypes.h"

class WebDocument;
class WebHierarchicalElement;

class ExplorerTreeModel {
public:
    // The document root with its folders and pages.
    static constexpr int MODE_DOCUMENT = 0;
    // The current page with every node on it, table cells left out.
    static constexpr int MODE_PAGE_NODES = 3;

    // Image list positions; a catalogue row n has ICON_FIRST_CATALOGUE_ROW + n.
    static constexpr int ICON_DOCUMENT_ROOT = 0; // also every kind without an icon of its own
    static constexpr int ICON_PAGE = 1;
    static constexpr int ICON_FOLDER = 2;
    static constexpr int ICON_PAGE_TEMPLATE = 3;
    static constexpr int ICON_FIRST_CATALOGUE_ROW = 4;

    // One item of the tree, in pre-order: a parent always comes before its
    // children, and children follow the document's child order.
    struct SItem {
        WebHierarchicalElement* element = nullptr; // identity; no reference held
        int parent = -1;                           // index of the parent item, -1 for the root
        kel::core::stringw label;
        int icon = ICON_DOCUMENT_ROOT;
        // The element has children (listed or not): the item is collapsed or
        // expanded as recorded. The root item is expanded whatever its record.
        bool hasChildren = false;
        bool collapsed = false;
    };

    void setMode(int newMode) { mode = newMode; }
    int getMode() const { return mode; }

    // Lists the elements of the mode: from the document root (mode 0) or from
    // page (mode 3; null lists nothing). A null document lists nothing and
    // forgets the collapsed set and the last selection. Otherwise they are
    // first cut down to elements of this document.
    void rebuild(WebDocument* document, WebHierarchicalElement* page);
    const std::vector<SItem>& getItems() const { return items; }
    // Hands the items of the last rebuild over and keeps none.
    std::vector<SItem> takeItems()
    {
        selectedItem = -1;
        return std::move(items);
    }
    // The item of the last selected element in the last rebuild (in the
    // document mode, of the page in front while there is none), or -1.
    int getSelectedItem() const { return selectedItem; }
    // The item of an element (identity), or -1. Linear.
    int findItem(const WebHierarchicalElement* element) const;
    // The element of an item when it still belongs to document, else null
    // (also for an index out of range).
    WebHierarchicalElement* liveElement(WebDocument* document, int index) const;

    // What the user did; a rebuild keeps it.
    void setLastSelected(WebHierarchicalElement* element) { lastSelected = element; }
    WebHierarchicalElement* getLastSelected() const { return lastSelected; }
    void markCollapsed(const WebHierarchicalElement* element);
    void markExpanded(const WebHierarchicalElement* element);
    bool isCollapsed(const WebHierarchicalElement* element) const { return collapsed.count(element) != 0; }
    std::size_t getCollapsedCount() const { return collapsed.size(); }

    // ---- The rules, for any element
    // Whether mode lists the element (an element not listed hides its subtree).
    static bool isListed(int mode, const WebHierarchicalElement* element);
    // The item text: the document's file name or "Unsaved Document"; a
    // nameless node's type name with a text preview or its HTML id; else the
    // element's name.
    static kel::core::stringw makeLabel(WebHierarchicalElement* element);
    // The image list position of the element's kind; 0 for null.
    static int getIconIndex(const WebHierarchicalElement* element);
    // element lies in document (identities only; element may be stale).
    static bool isElementInDocument(WebDocument* document, const WebHierarchicalElement* element);

private:
    // Drops collapsed entries and the last selection that document does not hold.
    void pruneTo(WebDocument* document);
    int addItem(WebHierarchicalElement* element, int parent);

    int mode = MODE_DOCUMENT;
    std::vector<SItem> items;
    int selectedItem = -1;
    std::unordered_set<const WebHierarchicalElement*> collapsed;
    WebHierarchicalElement* lastSelected = nullptr;
    // What the last rebuild selects: the last selected element or its stand-in.
    const WebHierarchicalElement* highlighted = nullptr;
};
