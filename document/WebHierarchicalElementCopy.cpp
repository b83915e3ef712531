// Ids, names, attribute copies, clones and undo snapshots of elements.
#include <string>
#include <unordered_set>
#include <vector>
#include "core/IAttribute.h"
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
// Read for every element of a document.
constexpr kel::io::AttributeKey kIdKey("Id");
const int ID_TRIES = 10000;
const kel::s32 LOWEST_ID = 101;
const int NAME_NUMBER_LIMIT = 20000;
using AttributesRef = kel::RefPtr<kel::io::IAttributes>;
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
    if (root->nameIndex && !root->nameIndex->isCurrent())
        root->nameIndex.reset();
    if (!root->nameIndex)
        root->nameIndex = std::make_unique<ElementNameIndex>();
    ElementNameIndex* index = root->nameIndex.get();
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
    if (!in)
        return;
    if (const kel::io::IAttribute* a = in->findValue(kIdKey))
        changeId(a->getInt());
}

void WebHierarchicalElement::copyAttributesTo(WebHierarchicalElement* target)
{
    if (!target)
        return;
    const AttributesRef set = AttributesRef::adopt(kel::io::createAttributes());
    serializeAttributes(set.get(), nullptr);
    target->deserializeAttributes(set.get(), nullptr);
}

bool WebHierarchicalElement::copyChildrenTo(WebHierarchicalElement* target, UndoManager* undo, bool freshIds)
{
    if (!target)
        return false;
    bool allCopied = true;
    // Taken first: target may be this element or lie below it.
    std::vector<ElementRef> sources;
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (*it)
            sources.push_back(ElementRef::share(*it));
    }
    struct Copied {
        WebHierarchicalElement* source;
        ElementRef copy;
        std::size_t parentEntry;
    };
    for (const ElementRef& source : sources) {
        const ElementRef top = ElementRef::adopt(source->clone());
        if (!top)
            continue;
        // Clone the subtree in pre-order, then attach from the bottom up, so
        // every subtree is complete (and detached) before it is added to its
        // parent's copy, and nothing recurses. The entries hold the creation
        // references of the copies until the whole subtree is attached.
        std::vector<Copied> entries;
        entries.push_back({source.get(), top, 0});
        for (std::size_t k = 0; k < entries.size(); ++k) {
            WebHierarchicalElement* from = entries[k].source;
            for (auto it = from->children.begin(); it != from->children.end(); ++it) {
                if (!*it)
                    continue;
                if (WebHierarchicalElement* c = (*it)->clone())
                    entries.push_back({*it, ElementRef::adopt(c), k});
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
            for (std::size_t i = k; i <= last; ++i)
                entries[entries[i].parentEntry].copy->addChild(entries[i].copy.get(), undo);
        }
        // A copy that would lie too deep under target goes with its entries.
        if (!target->addChild(top.get(), undo)) {
            allCopied = false;
            continue;
        }
        // Ids are drawn after attaching, for the whole copied subtree, so none
        // can repeat an id already in target's tree.
        if (freshIds)
            top->assignFreshIdsRecursive(true, nullptr);
    }
    return allCopied;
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
    // The before image's reference, handed over by beginAttributeChange, ends here.
    const AttributesRef before = AttributesRef::adopt(snapshot);
    const AttributesRef after = AttributesRef::adopt(new kel::io::CSnapshotAttributes);
    serializeAttributes(after.get(), nullptr);
    if (before)
        undo->recordAttributeChange(this, before.get(), after.get());
}

bool WebHierarchicalElement::setHyperlinkElement(WebHierarchicalElement* hyperlink, UndoManager* undo)
{
    if (WebHierarchicalElement* old = getFirstChildWithExactType(ETI_HYPERLINK))
        old->removeFromParent(undo);
    if (!hyperlink)
        return true;
    const ElementRef copy = ElementRef::adopt(hyperlink->clone());
    if (!copy || !addChild(copy.get(), undo))
        return false;
    copy->assignUniqueId();
    return true;
}
