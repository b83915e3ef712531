/*
 * Keeps the selection alive by counted references: whatever enters the primary slot or the list is
 * grabbed, and whatever leaves is dropped. The list and the per-node counts change together, and
 * references are given back last, because a drop may destroy the element.
 */
#include "editor/SelectionModel.h"

#include "document/WebDocumentNode.h"

SelectionModel::~SelectionModel()
{
    Clear();
}

bool SelectionModel::SetSelectedElement(WebHierarchicalElement* element, bool clearNodes)
{
    // Comes before the comparison, so the list is emptied even when the answer is false.
    if (clearNodes)
        ClearSelectedNodes();
    if (element == primary)
        return false;
    // Take the new reference before giving the old one back: the old element
    // may be the only holder of the new one.
    if (element)
        element->grab();
    WebHierarchicalElement* old = primary;
    // Replaced before the drop, so code run by the old element's destruction already sees the new
    // one.
    primary = element;
    if (old)
        old->drop();
    return true;
}

void SelectionModel::ClearSelectedNodes()
{
    // Emptied before the references go: a node destroyed here must not find
    // itself still listed.
    NodeList held(nodes);
    nodes.clear();
    counts.clear();
    for (kel::u32 i = 0; i < held.size(); ++i)
        held[i]->drop();
}

void SelectionModel::AddSelectedNode(WebDocumentNode* node)
{
    if (!node)
        return;
    node->grab();
    nodes.pushBack(node);
    // A node added twice has count 2 and two references; removing it once leaves 1, and it still
    // counts as selected.
    ++counts[node];
}

void SelectionModel::RemoveSelectedNode(WebDocumentNode* node)
{
    if (!node)
        return;
    const kel::s32 index = nodes.linearSearch(node);
    if (index < 0)
        return;
    nodes.erase(static_cast<kel::u32>(index));
    auto count = counts.find(node);
    if (--count->second == 0)
        counts.erase(count);
    // Last, since the node may not outlive it.
    node->drop();
}

bool SelectionModel::IsNodeSelected(const WebDocumentNode* node) const
{
    return node && counts.count(node) != 0;
}

WebDocumentNode* SelectionModel::GetFirstSelectedNode() const
{
    return nodes.empty() ? nullptr : nodes[0];
}

void SelectionModel::Clear()
{
    ClearSelectedNodes();
    SetSelectedElement(nullptr, false);
}

WebDocumentNode* SelectionModel::GetSelectedNodeOnPage(const WebHierarchicalElement* page, bool allowPage,
                                                       bool compoundParent) const
{
    if (!page || !primary || !primary->isType(ETI_NODE) || (!allowPage && primary->isType(ETI_PAGE)))
        return nullptr;
    if (primary->getPage(true) != page)
        return nullptr;
    WebDocumentNode* node = static_cast<WebDocumentNode*>(primary);
    // Without a proxy the node itself is the answer.
    if (compoundParent && node->redirectsSelection())
        if (WebDocumentNode* proxy = node->getSelectionProxy())
            node = proxy;
    return node;
}
