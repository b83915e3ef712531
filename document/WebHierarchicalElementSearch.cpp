// Searches over an element's subtree and its direct children.
#include <cwchar>
#include "document/ElementIdIndex.h"
#include "document/ElementWalk.h"
#include "document/WebHierarchicalElement.h"

// Asks the tree-wide id index for hits and keeps those inside this subtree. If id 150 occurs once
// here and once in another branch, the single hit that passes is returned at once; if it occurs
// twice here, the walk picks the first in pre-order. Returns null when nothing matches.
WebHierarchicalElement* WebHierarchicalElement::findById(kel::s32 id, bool includeSelf)
{
    WebHierarchicalElement* root = getRoot();
    // A root without children is the whole tree, so this element is that root and comparing its
    // own id settles the search without the index.
    if (root->children.empty())
        return (includeSelf && elementId == id) ? this : nullptr;
    // The tree's index names the candidates; only a repeated id inside this
    // subtree needs the walk that decides which one comes first.
    WebHierarchicalElement* found = nullptr;
    int matches = 0;
    getTreeIdIndex()->forEach(id, [this, includeSelf, &found, &matches](WebHierarchicalElement* e) {
        // The index covers the whole tree, so hits outside this subtree must be dropped; for this
        // element itself includeSelf alone decides.
        if (e == this ? includeSelf : e->isDescendantOf(this)) {
            found = e;
            ++matches;
        }
    });
    if (matches <= 1)
        return found;
    return walkPreOrder(this, includeSelf, [id](WebHierarchicalElement* e) { return e->elementId == id; });
}

WebHierarchicalElement* WebHierarchicalElement::findFirstOfType(ElementTypeId tag, bool includeSelf)
{
    return walkPreOrder(this, includeSelf, [tag](WebHierarchicalElement* e) { return e->isType(tag); });
}

// Appends to out in walk order without clearing it, so several calls can gather their results in
// one list.
void WebHierarchicalElement::collectAllOfType(ElementTypeId tag, ChildList& out, bool includeSelf)
{
    walkPreOrder(this, includeSelf, [tag, &out](WebHierarchicalElement* e) {
        if (e->isType(tag))
            out.push_back(e);
        return false;
    });
}

void WebHierarchicalElement::collectLinesAttachedToElements(kel::s32 nodeId, ChildList& out, bool includeSelf)
{
    walkPreOrder(this, includeSelf, [nodeId, &out](WebHierarchicalElement* e) {
        // Both ends start at -1, so an end left unwritten cannot match a drawn id, which is 101 or
        // more.
        kel::s32 fromId = -1;
        kel::s32 toId = -1;
        // Both ends share one test, so a line that starts and ends on the node is added once.
        if (e->isType(ETI_LINE) && e->getReferencedNodeIds(fromId, toId) && (fromId == nodeId || toId == nodeId))
            out.push_back(e);
        return false;
    });
}

kel::s32 WebHierarchicalElement::countOfType(ElementTypeId tag, bool includeSelf)
{
    kel::s32 count = 0;
    walkPreOrder(this, includeSelf, [tag, &count](WebHierarchicalElement* e) {
        if (e->isType(tag))
            ++count;
        return false;
    });
    return count;
}

WebHierarchicalElement* WebHierarchicalElement::findByName(ElementTypeId tag, const wchar_t* name, bool includeSelf)
{
    // A null name counts as empty on both sides: searching for null finds elements without a name,
    // and wcscmp never receives a null pointer.
    const wchar_t* wanted = name ? name : L"";
    return walkPreOrder(this, includeSelf, [tag, wanted](WebHierarchicalElement* e) {
        if (!e->isType(tag))
            return false;
        const wchar_t* own = e->getName();
        return std::wcscmp(own ? own : L"", wanted) == 0;
    });
}

bool WebHierarchicalElement::containsElement(const WebHierarchicalElement* element) const
{
    if (!element)
        return false;
    // Compares identities only: the pointer may be stale and is never followed.
    auto* self = const_cast<WebHierarchicalElement*>(this);
    return walkPreOrder(self, true, [element](WebHierarchicalElement* e) { return e == element; }) != nullptr;
}

void WebHierarchicalElement::collectChildrenOfType(ElementTypeId tag, ChildList& out)
{
    for (auto it = children.begin(); it != children.end(); ++it) {
        if ((*it)->isType(tag))
            out.push_back(*it);
    }
}

WebHierarchicalElement* WebHierarchicalElement::getFirstChildOfType(ElementTypeId tag)
{
    for (auto it = children.begin(); it != children.end(); ++it) {
        if ((*it)->isType(tag))
            return *it;
    }
    return nullptr;
}

// Reads the child list rather than the id index, so with a repeated id the first child in list
// order wins.
WebHierarchicalElement* WebHierarchicalElement::getChildById(kel::s32 id)
{
    for (auto it = children.begin(); it != children.end(); ++it) {
        if ((*it)->elementId == id)
            return *it;
    }
    return nullptr;
}

// Compares getType itself, so a child that passes isType for this tag but reports another type is
// skipped. setHyperlinkElement finds the link to replace this way.
WebHierarchicalElement* WebHierarchicalElement::getFirstChildWithExactType(ElementTypeId tag)
{
    for (auto it = children.begin(); it != children.end(); ++it) {
        if ((*it)->getType() == tag)
            return *it;
    }
    return nullptr;
}

kel::s32 WebHierarchicalElement::countChildrenOfType(ElementTypeId tag)
{
    kel::s32 count = 0;
    for (auto it = children.begin(); it != children.end(); ++it) {
        if ((*it)->isType(tag))
            ++count;
    }
    return count;
}
