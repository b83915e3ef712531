#include "app/export/PageCopy.h"

#include "core/kelMap.h"
#include "document/WebDocument.h"

WebHierarchicalElement* copyPageInto(WebDocument& document, WebHierarchicalElement* page,
                                     WebHierarchicalElement* parent, UndoManager* undo)
{
    if (!page || !document.containsElement(page))
        return nullptr;
    WebHierarchicalElement* copy = page->clone();
    if (!copy)
        return nullptr;
    // The nodes are copied while the copy is outside the tree (nothing to
    // record); a copy that does not fit whole is not placed.
    bool placed = page->copyChildrenTo(copy, nullptr, false);
    if (placed)
        placed = copy->setParent(parent ? parent : &document, undo);
    if (placed) {
        WebHierarchicalElement::ElementIdMap idMap;
        copy->assignFreshIdsRecursive(true, &idMap);
        copy->makeNameUnique();
        copy->remapReferencedIdsRecursive(idMap);
    }
    // The tree holds the copy now, or nobody does.
    copy->drop();
    return placed ? copy : nullptr;
}
