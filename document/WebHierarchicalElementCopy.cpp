// Ids, names, attribute copies, clones and undo snapshots of elements.
#include <string>
#include <unordered_set>
#include <vector>
#include "core/IAttributes.h"
#include "core/kelRandomizer.h"
#include "core/kelMap.h"
#include "document/CSnapshotAttributes.h"
#include "document/ElementNameIndex.h"
#include "document/ElementWalk.h"
#include "document/UndoManager.h"
#include "document/WebHierarchicalElement.h"

namespace {
const char* const ID_KEY = "Id";
const int ID_TRIES = 10000;
const kel::s32 LOWEST_ID = 101;
const int NAME_NUMBER_LIMIT = 20000;
} // namespace

void WebHierarchicalElement::assignUniqueId()
{
    assignUniqueIdIn(getRoot());
}

void WebHierarchicalElement::assignUniqueIdIn(WebHierarchicalElement* root)
{
    changeIdIn(root, drawUniqueId(root, elementId));
}

kel::s32 WebHierarchicalElement::drawUniqueId(WebHierarchicalElement* root, kel::s32 current)
{
    for (int attempt = 0; attempt < ID_TRIES; ++attempt) {
        const kel::s32 candidate = kel::os::Randomizer::rand();
        if (candidate >= LOWEST_ID && !isIdTaken(root, candidate))
            return candidate;
    }
    return current;
}

void WebHierarchicalElement::assignFreshIdsRecursive(bool includeSelf, ElementIdMap* idMap)
{
    // Collect first: a new id must not disturb the walk.
    std::vector<WebHierarchicalElement*> elements;
    walkPreOrder(this, includeSelf, [&elements](WebHierarchicalElement* e) {
        elements.push_back(e);
        return false;
    });
    WebHierarchicalElement* root = getRoot();
    for (WebHierarchicalElement* e : elements) {
        const kel::s32 oldId = e->elementId;
        e->assignUniqueIdIn(root);
        if (idMap)
            idMap->set(oldId, e);
    }
}

void WebHierarchicalElement::remapReferencedIdsRecursive(ElementIdMap& idMap)
{
    walkPreOrder(this, true, [&idMap](WebHierarchicalElement* e) {
        e->remapReferencedIds(idMap);
        return false;
    });
}

void WebHierarchicalElement::makeUniqueName(ElementTypeId tag, const wchar_t* prefix, const wchar_t* suffix)
{
    if (!prefix || !suffix)
        return;
    // The root's index of names answers without a walk of the tree.
    WebHierarchicalElement* root = getRoot();
    if (root->nameIndex && !root->nameIndex->isCurrent()) {
        delete root->nameIndex;
        root->nameIndex = nullptr;
    }
    if (!root->nameIndex)
        root->nameIndex = new ElementNameIndex;
    ElementNameIndex* index = root->nameIndex;
    const int n = index->firstFreeNumber(root, tag, prefix, suffix, NAME_NUMBER_LIMIT);
    if (n < 0)
        return;
    // The root itself never counts.
    if (root != this)
        index->forget(this);
    setName(ElementNameIndex::numberedName(prefix, n, suffix).c_str());
    if (root != this)
        index->remember(this);
    // The index read the name before and after: it saw this change itself.
    index->markCurrent();
}

void WebHierarchicalElement::makeUniqueNameOfOwnType(const wchar_t* prefix, const wchar_t* suffix)
{
    makeUniqueName(getType(), prefix, suffix);
}

void WebHierarchicalElement::serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options)
{
    if (!out || isPropertyWindowForm(options))
        return;
    out->addInt(ID_KEY, elementId);
}

void WebHierarchicalElement::deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions*)
{
    if (in && in->existsAttribute(ID_KEY))
        changeId(in->getInt(ID_KEY));
}

void WebHierarchicalElement::copyAttributesTo(WebHierarchicalElement* target)
{
    if (!target)
        return;
    kel::io::IAttributes* set = kel::io::createAttributes();
    serializeAttributes(set, nullptr);
    target->deserializeAttributes(set, nullptr);
    set->drop();
}

void WebHierarchicalElement::copyChildrenTo(WebHierarchicalElement* target, UndoManager* undo, bool freshIds)
{
    if (!target)
        return;
    // Taken first: target may be this element or lie below it.
    std::vector<WebHierarchicalElement*> sources;
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (*it) {
            (*it)->grab();
            sources.push_back(*it);
        }
    }
    struct Copied {
        WebHierarchicalElement* source;
        WebHierarchicalElement* copy;
        std::size_t parentEntry;
    };
    for (WebHierarchicalElement* source : sources) {
        WebHierarchicalElement* top = source->clone();
        if (!top) {
            source->drop();
            continue;
        }
        // Clone the subtree in pre-order, then attach from the bottom up, so
        // every subtree is complete (and detached) before it is added to its
        // parent's copy, and nothing recurses.
        std::vector<Copied> entries{{source, top, 0}};
        for (std::size_t k = 0; k < entries.size(); ++k) {
            WebHierarchicalElement* from = entries[k].source;
            for (auto it = from->children.begin(); it != from->children.end(); ++it) {
                if (!*it)
                    continue;
                if (WebHierarchicalElement* c = (*it)->clone())
                    entries.push_back({*it, c, k});
            }
        }
        // entries is breadth-first: children of one source are adjacent and in
        // list order, and every child comes after its parent.
        for (std::size_t k = entries.size(); k-- > 1;) {
            // Attach a run of siblings in list order when reaching its first one.
            if (entries[k - 1].parentEntry == entries[k].parentEntry && k - 1 >= 1)
                continue;
            std::size_t last = k;
            while (last + 1 < entries.size() && entries[last + 1].parentEntry == entries[k].parentEntry)
                ++last;
            for (std::size_t i = k; i <= last; ++i) {
                entries[entries[i].parentEntry].copy->addChild(entries[i].copy, undo);
                entries[i].copy->drop();
            }
        }
        target->addChild(top, undo);
        // Ids are drawn after attaching, for the whole copied subtree, so none
        // can repeat an id already in target's tree.
        if (freshIds)
            top->assignFreshIdsRecursive(true, nullptr);
        top->drop();
        source->drop();
    }
}

void WebHierarchicalElement::beginAttributeChange(kel::io::IAttributes*& snapshot, UndoManager* undo)
{
    if (!undo)
        return;
    // A snapshot set keeps only a compact log of what is written to it.
    snapshot = new kel::io::CSnapshotAttributes;
    serializeAttributes(snapshot, nullptr);
}

void WebHierarchicalElement::endAttributeChange(kel::io::IAttributes* snapshot, UndoManager* undo)
{
    if (!undo)
        return;
    kel::io::IAttributes* after = new kel::io::CSnapshotAttributes;
    serializeAttributes(after, nullptr);
    if (snapshot)
        undo->recordAttributeChange(this, snapshot, after);
    after->drop();
    if (snapshot)
        snapshot->drop();
}

void WebHierarchicalElement::setHyperlinkElement(WebHierarchicalElement* hyperlink, UndoManager* undo)
{
    if (WebHierarchicalElement* old = getFirstChildWithExactType(ETI_HYPERLINK))
        old->removeFromParent(undo);
    if (!hyperlink)
        return;
    WebHierarchicalElement* copy = hyperlink->clone();
    if (!copy)
        return;
    addChild(copy, undo);
    copy->assignUniqueId();
    copy->drop();
}
