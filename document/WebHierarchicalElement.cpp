// Construction, destruction and the structural operations of the element tree.
#include "document/WebHierarchicalElement.h"
#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>
#include "document/ElementIdIndex.h"
#include "document/ElementNameIndex.h"
#include "document/UndoManager.h"

// Gives back one reference of every element in pending (each already out of
// its parent's list). An element about to be destroyed hands its children
// to pending first, so a deep subtree is freed by this loop instead of by
// nested destructors.
void WebHierarchicalElement::releaseDetached(std::vector<WebHierarchicalElement*>& pending)
{
    while (!pending.empty()) {
        WebHierarchicalElement* element = pending.back();
        pending.pop_back();
        // A count of 1 means the drop below destroys the element. One that is also held elsewhere
        // survives and keeps its children.
        if (element->getReferenceCount() == 1 && !element->children.empty()) {
            // A dying element is a root: its indexes go with it.
            element->idIndex.reset();
            element->nameIndex.reset();
            for (auto it = element->children.begin(); it != element->children.end(); ++it) {
                (*it)->parent = nullptr;
                pending.push_back(*it);
            }
            // Clears the pointers without dropping them: the list's references have passed to
            // pending, which gives them back later. The destructor then finds no children and does
            // not recurse.
            element->children.clear();
        }
        element->drop();
    }
}

WebHierarchicalElement::WebHierarchicalElement(WebHierarchicalElement* parentElement, UndoManager* undo)
{
    // The id is drawn against the parent's tree before this element joins
    // it, which gives the same id and spares the index an entry for id 0.
    if (parentElement) {
        // elementId is still 0 here, so 0 is what remains if no free id can be drawn.
        elementId = drawUniqueId(parentElement->getRoot(), elementId);
        parentElement->addChild(this, undo);
    } else {
        // An element without a parent is its own root, so its id only has to be unique in its own
        // tree.
        assignUniqueIdIn(this);
    }
}

WebHierarchicalElement::~WebHierarchicalElement()
{
    idIndex.reset();
    nameIndex.reset();
    removeAllChildren();
}

const wchar_t* WebHierarchicalElement::getName() const
{
    return L"";
}

void WebHierarchicalElement::setName(const wchar_t*) {}

namespace {
// One counter for all trees: a rename in one document also makes name lookups in the others count
// as out of date.
kel::u64 nameChanges = 0;
} // namespace

void WebHierarchicalElement::noteNameChange()
{
    ++nameChanges;
}

kel::u64 WebHierarchicalElement::nameChangeCount()
{
    return nameChanges;
}

// Classes without names refuse every rename.
bool WebHierarchicalElement::rename(const wchar_t*, UndoManager*, bool)
{
    return false;
}

bool WebHierarchicalElement::isNameTakenBeside(const wchar_t*) const
{
    return false;
}

void WebHierarchicalElement::setId(kel::s32 id)
{
    changeId(id);
}

// root must be the root of this element's tree. The index is handed only the element, so the
// removal has to come while elementId still holds the old id, and the addition after the new one
// is set.
void WebHierarchicalElement::changeIdIn(WebHierarchicalElement* root, kel::s32 id)
{
    if (id == elementId)
        return;
    if (root->idIndex)
        root->idIndex->remove(this);
    elementId = id;
    if (root->idIndex)
        root->idIndex->add(this);
}

ElementIdIndex* WebHierarchicalElement::getTreeIdIndex()
{
    return getRoot()->getOwnIdIndex();
}

// Meant for a root. The first call walks the whole tree; after that linkChild, unlinkChild and
// changeIdIn keep the index in step, so code that changes the tree or an id must go through them.
ElementIdIndex* WebHierarchicalElement::getOwnIdIndex()
{
    if (!idIndex) {
        idIndex = std::make_unique<ElementIdIndex>();
        idIndex->addSubtree(this);
    }
    return idIndex.get();
}

bool WebHierarchicalElement::isIdTaken(WebHierarchicalElement* root, kel::s32 id)
{
    // A root without children is compared directly, which spares building an index for a single
    // element.
    if (root->children.empty())
        return root->elementId == id;
    return root->getOwnIdIndex()->contains(id);
}

// Expects a child without a parent and takes over one reference the caller has already grabbed. It
// checks nothing itself: canTakeChild must have passed before.
void WebHierarchicalElement::linkChild(WebHierarchicalElement* child, ChildList::iterator after, bool atFront)
{
    if (atFront)
        children.push_front(child);
    else if (after == children.end())
        children.push_back(child);
    else
        children.insert_after(after, child);
    child->parent = this;
    // The child's subtree joins this tree: its own indexes are no longer a root's.
    child->idIndex.reset();
    child->nameIndex.reset();
    WebHierarchicalElement* root = getRoot();
    if (root->idIndex)
        root->idIndex->addSubtree(child);
    if (root->nameIndex)
        root->nameIndex->addSubtree(child);
}

// Only updates the indexes and the parent pointer. The caller still has to erase the list entry
// and give back the reference the list held.
void WebHierarchicalElement::unlinkChild(WebHierarchicalElement* child)
{
    // Found before the parent pointer is cleared, so the subtree leaves the indexes of the tree it
    // was in.
    WebHierarchicalElement* root = getRoot();
    if (root->idIndex)
        root->idIndex->removeSubtree(child);
    if (root->nameIndex)
        root->nameIndex->removeSubtree(child);
    child->parent = nullptr;
}

bool WebHierarchicalElement::addChild(WebHierarchicalElement* child, UndoManager* undo)
{
    if (!canTakeChild(child))
        return false;
    // The old parent's list may hold the only reference; without this one, removeFromParent could
    // destroy the child before it is linked here.
    child->grab();
    child->removeFromParent(undo);
    // The count is taken after the child left its old place. Moving the first of three children to
    // the end records index 2, the number of children then before it.
    if (undo)
        undo->recordStructureChange(UndoManager::PART_CHILD_ADDED, child, this, static_cast<kel::s32>(children.size()));
    // The reference taken above becomes the list's.
    linkChild(child, children.end(), false);
    return true;
}

bool WebHierarchicalElement::insertChild(WebHierarchicalElement* child, kel::s32 index, UndoManager* undo)
{
    if (!canTakeChild(child))
        return false;
    child->grab();
    child->removeFromParent(undo);
    const kel::s32 count = static_cast<kel::s32>(children.size());
    // position is the number of children that will stand before the new one. With A, B, C and
    // index 2 the loop below steps once, from A to B, and the result is A, B, child, C. Index 5
    // leaves position at 0, the front, and -1 gives 1, right after A. In an empty list every index
    // ends at the front.
    kel::s32 position = 0;
    if (index > 0 && count >= index)
        position = index;
    else if (index < 0 && count >= 1)
        position = 1;
    if (position == 0) {
        linkChild(child, children.end(), true);
    } else {
        ChildList::iterator after = children.begin();
        for (kel::s32 i = 1; i < position; ++i)
            ++after;
        linkChild(child, after, false);
    }
    // Redo inserts again with the index asked for, which gives the same place.
    if (undo)
        undo->recordStructureChange(UndoManager::PART_CHILD_ADDED, child, this, index);
    return true;
}

bool WebHierarchicalElement::removeChild(WebHierarchicalElement* child, UndoManager* undo)
{
    if (!child)
        return false;
    kel::s32 position = 0;
    ChildList::iterator it = children.begin();
    for (; it != children.end(); ++it, ++position) {
        if (*it == child)
            break;
    }
    if (it == children.end())
        return false;
    // Recorded before unlinking, while the list's reference still keeps the child alive and
    // position is its place among the siblings.
    if (undo)
        undo->recordStructureChange(UndoManager::PART_CHILD_REMOVED, child, this, position);
    unlinkChild(child);
    children.erase(it);
    // The list's reference is given back through releaseDetached rather than by a plain drop, so a
    // deep subtree does not recurse. Unless someone else holds the child, it is gone when this
    // returns.
    std::vector<WebHierarchicalElement*> pending{child};
    releaseDetached(pending);
    return true;
}

void WebHierarchicalElement::removeAllChildren()
{
    if (children.empty())
        return;
    // Looked up once, before the parent pointers are cleared. Below a root, each child's subtree
    // is taken out of the root's indexes one by one, since the rest of that tree still uses them.
    WebHierarchicalElement* root = getRoot();
    if (root == this) {
        // Only this element stays in the tree: cheaper to rebuild on demand.
        idIndex.reset();
        nameIndex.reset();
    }
    std::vector<WebHierarchicalElement*> pending;
    pending.reserve(children.size());
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (root->idIndex)
            root->idIndex->removeSubtree(*it);
        if (root->nameIndex)
            root->nameIndex->removeSubtree(*it);
        (*it)->parent = nullptr;
        pending.push_back(*it);
    }
    // Emptied before any child is released, so a destructor that runs during the release does not
    // find half-removed children here.
    children.clear();
    // Release in list order: pending is worked from its back.
    std::vector<WebHierarchicalElement*> reversed(pending.rbegin(), pending.rend());
    releaseDetached(reversed);
}

// The parent's list may hold the last reference, so this element can be destroyed by the call. A
// caller that goes on using it needs a reference of its own, as addChild and setParent take.
bool WebHierarchicalElement::removeFromParent(UndoManager* undo)
{
    if (!parent)
        return false;
    return parent->removeChild(this, undo);
}

bool WebHierarchicalElement::setParent(WebHierarchicalElement* newParent, UndoManager* undo)
{
    if (parent == newParent)
        return true;
    // Checked before leaving the old parent, so a refusal leaves everything as it was.
    if (newParent && !newParent->canTakeChild(this))
        return false;
    // Keeps this element alive between leaving the old parent and joining the new one.
    const ElementRef self = ElementRef::share(this);
    removeFromParent(undo);
    // The element has no parent by now, so addChild finds nothing to remove and the move is
    // recorded as one removal and one addition.
    return !newParent || newParent->addChild(this, undo);
}

// The levels left are MAX_DEPTH minus this element's depth. At depth 4095 one level is left, so
// only a child without children fits; at 4096 nothing does.
bool WebHierarchicalElement::canTakeChild(const WebHierarchicalElement* child) const
{
    if (!child || child == this || wouldBeCycle(child))
        return false;
    // Leaving its old place does not change this element's depth: this
    // element does not lie in the child's subtree.
    return subtreeFits(child, MAX_DEPTH - getDepth());
}

bool WebHierarchicalElement::subtreeFits(const WebHierarchicalElement* top, kel::s32 levels)
{
    if (levels < 1)
        return false;
    // A new element has no children: no walk.
    if (top->children.empty())
        return true;
    // Uses its own stack instead of recursion, so the depth of the subtree being tested costs no
    // call stack. top counts as level 1.
    std::vector<std::pair<const WebHierarchicalElement*, kel::s32>> pending{{top, 1}};
    while (!pending.empty()) {
        const WebHierarchicalElement* element = pending.back().first;
        const kel::s32 level = pending.back().second;
        pending.pop_back();
        if (element->children.empty())
            continue;
        // This element has children, and they would lie one level deeper. With levels 2, a child
        // of top at level 2 that has children of its own is refused.
        if (level >= levels)
            return false;
        for (auto it = element->children.begin(); it != element->children.end(); ++it)
            pending.emplace_back(*it, level + 1);
    }
    return true;
}

kel::s32 WebHierarchicalElement::getChildIndex(const WebHierarchicalElement* child) const
{
    kel::s32 position = 0;
    for (auto it = children.begin(); it != children.end(); ++it, ++position) {
        if (*it == child)
            return position;
    }
    return -1;
}

bool WebHierarchicalElement::hasChild(const WebHierarchicalElement* child) const
{
    return getChildIndex(child) >= 0;
}

bool WebHierarchicalElement::wouldBeCycle(const WebHierarchicalElement* child) const
{
    // A leaf is nobody's ancestor: new elements skip the walk up.
    return !child->children.empty() && isDescendantOf(child);
}

bool WebHierarchicalElement::isDescendantOf(const WebHierarchicalElement* element) const
{
    if (!element)
        return false;
    for (const WebHierarchicalElement* p = parent; p; p = p->parent) {
        if (p == element)
            return true;
    }
    return false;
}

WebHierarchicalElement* WebHierarchicalElement::getRoot()
{
    WebHierarchicalElement* e = this;
    while (e->parent)
        e = e->parent;
    return e;
}

WebHierarchicalElement* WebHierarchicalElement::getPage(bool includeSelf)
{
    WebHierarchicalElement* e = includeSelf ? this : parent;
    for (; e; e = e->parent) {
        if (e->isType(ETI_PAGE))
            return e;
    }
    return nullptr;
}

WebHierarchicalElement* WebHierarchicalElement::getAncestorOfType(ElementTypeId tag)
{
    for (WebHierarchicalElement* e = parent; e; e = e->parent) {
        if (e->isType(tag))
            return e;
    }
    return nullptr;
}

// Counted anew on each call, so moving a subtree leaves no stored depths to correct.
kel::s32 WebHierarchicalElement::getDepth() const
{
    kel::s32 depth = 1;
    for (const WebHierarchicalElement* p = parent; p; p = p->parent)
        ++depth;
    return depth;
}

// Matches the child by its exact tag but tests this element with isType, so classes derived from a
// page or folder accept what their base accepts. addChild and insertChild do not ask this; callers
// that want the rule must call it themselves.
bool WebHierarchicalElement::canAcceptChild(const WebHierarchicalElement* child) const
{
    if (!child)
        return false;
    switch (child->getType()) {
    case ETI_NODE:
    case ETI_TEXT:
    case ETI_SHAPE:
    case ETI_IMAGE:
    case ETI_LINE:
    case ETI_TABLE:
    case ETI_NAMED_ANCHOR:
    case ETI_MULTI_POLY:
    case ETI_MIND_MAP_ROOT:
        // A page takes visual elements in any case, a node only when its class allows dragged
        // children.
        return isType(ETI_PAGE) || (isType(ETI_NODE) && acceptsDraggedLayoutChildren());
    case ETI_FOLDER:
    case ETI_PAGE:
    case ETI_MIND_MAP:
    case ETI_STYLE_PAGE:
        return isType(ETI_DOCUMENT) || isType(ETI_FOLDER);
    case ETI_MIND_MAP_NODE:
        return isType(ETI_MIND_MAP_NODE) || isType(ETI_MIND_MAP_ROOT);
    case ETI_HYPERLINK:
        return isType(ETI_TEXT_SPAN) || isType(ETI_NODE);
    case ETI_TEXT_SPAN:
        return isType(ETI_TEXT);
    case ETI_LINE_POINT:
        return isType(ETI_LINE);
    // Types not listed, such as documents, link styles and table cells, are refused by this base
    // rule.
    default:
        return false;
    }
}

void WebHierarchicalElement::registerEmbeddedFiles(WebSerializer*, kel::u32) {}

kel::u32 WebHierarchicalElement::getReadChildLimit(ElementTypeId) const { return UINT32_MAX; }

void WebHierarchicalElement::copyInternalStateTo(WebHierarchicalElement*) {}

// Both ids are set to -1 even though the result is false, so the caller's variables are never left
// unset.
bool WebHierarchicalElement::getReferencedNodeIds(kel::s32& fromId, kel::s32& toId) const
{
    fromId = -1;
    toId = -1;
    return false;
}

void WebHierarchicalElement::remapReferencedIds(ElementIdMap&) {}
