#pragma once
// What is selected in the open document: the primary element (any element:
// a node, a page, a folder, the document itself, or nothing) and the
// multi-selection, the further nodes selected beside it, in the order they
// were added. A selection of several nodes is the primary element plus the
// multi-selection; as a rule the primary node is not in the list, except
// after the canvas's toggle-click that deselects the primary node.
//
// Every entry holds one counted reference, so an element removed from the
// document stays valid until it leaves the selection. Asking whether a node
// is in the multi-selection costs the same however long it is: a count per
// node is kept beside the list.
//
// The main window owns one and answers the selection calls of every other
// window through it; the method names are those the windows call on the
// main window.
#include <unordered_map>
#include "core/dynarray.h"

class WebDocumentNode;
class WebHierarchicalElement;

class SelectionModel {
public:
    using NodeList = kel::core::dynarray<WebDocumentNode*>;

    SelectionModel() = default;
    ~SelectionModel();
    SelectionModel(const SelectionModel&) = delete;
    SelectionModel& operator=(const SelectionModel&) = delete;

    // The primary element or null; no reference is added for the caller.
    WebHierarchicalElement* GetSelectedElement() const { return primary; }
    // Empties the multi-selection first when clearNodes, even when the
    // primary element stays. False when the element already is the primary
    // one (nothing else happens); otherwise it replaces the primary element
    // and answers true. Refreshing the views is the caller's business.
    bool SetSelectedElement(WebHierarchicalElement* element, bool clearNodes);

    void ClearSelectedNodes();
    // Appends the node; null is ignored. No duplicate test: callers add only
    // nodes not yet selected, and a node added twice is listed twice.
    void AddSelectedNode(WebDocumentNode* node);
    // Removes the first entry of the node; null and absent nodes are ignored.
    void RemoveSelectedNode(WebDocumentNode* node);
    // Whether the node is in the multi-selection (the primary element is not
    // consulted).
    bool IsNodeSelected(const WebDocumentNode* node) const;
    // The first node of the multi-selection, or null.
    WebDocumentNode* GetFirstSelectedNode() const;
    // The multi-selection itself, for reading; change it through the calls above.
    const NodeList& GetSelectedNodes() const { return nodes; }

    // No primary element and no nodes.
    void Clear();

    // The primary element as a canvas showing page sees it: a node on that
    // page, or null; the page itself only with allowPage; with
    // compoundParent a node that hands its selection to another (a table
    // cell) is replaced by that one (its table). Costs the node's depth,
    // never the page's size. Every canvas, command and toolbar asks this one.
    WebDocumentNode* GetSelectedNodeOnPage(const WebHierarchicalElement* page, bool allowPage,
                                           bool compoundParent) const;

private:
    WebHierarchicalElement* primary = nullptr;
    NodeList nodes;
    std::unordered_map<const WebDocumentNode*, kel::u32> counts;
};
