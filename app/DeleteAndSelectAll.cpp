/*
 * Both actions work on the host's selection and return an outcome naming what to refresh; an empty
 * one means nothing was done. Deletion asks canDelete first, takes references to the selected
 * nodes, then removes them and the primary element through one undo manager. Selecting walks the
 * direct children of the canvas page, unless a text is being edited, which then selects its own
 * content.
 */
#include "app/DeleteAndSelectAll.h"

#include <vector>

#include "document/UndoScope.h"
#include "document/WebDocumentNode.h"
#include "editor/EditorHost.h"
#include "editor/SelectionModel.h"
#include "nodes/WebDocumentTextNode.h"

bool DeleteAndSelectAll::canDelete(IEditorHost& host, const SEditFocus& focus)
{
    // With text in edit mode the key belongs to the text: deleting the node
    // being edited because its text had nothing left to delete would lose it.
    if (!host.GetDocument() || focus.editedTextNode)
        return false;
    const WebHierarchicalElement* primary = host.GetSelection().GetSelectedElement();
    if (!primary || primary->isType(ETI_DOCUMENT) || primary->isType(ETI_TABLE_CELL))
        return false;
    return !primary->isType(ETI_PAGE) || focus.explorerActive;
}

SEditOutcome DeleteAndSelectAll::deleteSelection(IEditorHost& host, const SEditFocus& focus)
{
    if (!canDelete(host, focus))
        return SEditOutcome();
    SelectionModel& selection = host.GetSelection();
    // Held here while the selection lets go of them and the tree removes them.
    std::vector<ElementRef> nodes;
    const SelectionModel::NodeList& listed = selection.GetSelectedNodes();
    nodes.reserve(listed.size());
    for (kel::u32 i = 0; i < listed.size(); ++i)
        nodes.push_back(ElementRef::share(listed[i]));
    // canDelete has ruled out a null primary, so it is removed below without another check.
    const ElementRef primary = ElementRef::share(selection.GetSelectedElement());
    {
        UndoScope scope;
        UndoManager* undo = scope.getUndoManager();
        // Runs over the copied references, so the loop does not depend on the selection's own list
        // while the tree changes.
        for (const ElementRef& node : nodes)
            node->removeFromParent(undo);
        selection.ClearSelectedNodes();
        primary->removeFromParent(undo);
        host.SetSelectedElement(nullptr, true, false);
    }
    return refreshOutcome(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
}

SEditOutcome DeleteAndSelectAll::selectAll(IEditorHost& host, const SEditFocus& focus)
{
    // Checked before the edited text: without a canvas page, even text in edit mode is left alone.
    WebHierarchicalElement* page = focus.canvasPage;
    if (!page)
        return SEditOutcome();
    if (focus.editedTextNode) {
        focus.editedTextNode->selectAll();
        return refreshOutcome(RefreshFlags::Structure | RefreshFlags::Content);
    }
    bool first = true;
    for (WebHierarchicalElement* child : page->getChildren()) {
        WebDocumentNode* node = dynamic_cast<WebDocumentNode*>(child);
        if (!node)
            continue;
        // With a child that is no node followed by nodes A and B, A becomes primary and B is
        // added.
        if (first)
            host.SetSelectedElement(node, true, false);
        else
            host.GetSelection().AddSelectedNode(node);
        first = false;
        if (!node->isType(ETI_MIND_MAP_ROOT))
            continue;
        WebHierarchicalElement::ChildList topics;
        node->collectAllOfType(ETI_MIND_MAP_NODE, topics, false);
        for (WebHierarchicalElement* topic : topics)
            if (WebDocumentNode* topicNode = dynamic_cast<WebDocumentNode*>(topic))
                host.GetSelection().AddSelectedNode(topicNode);
    }
    // A page without nodes keeps its earlier selection, yet the refresh is still asked for.
    return refreshOutcome(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
}
