#pragma once
// Base of every document element: the document root, folders, pages, link
// styles, hyperlinks, waypoints, text spans and every visual node.
//
// An element is reference counted (a new one holds one reference for its
// creator). It owns its children through an ordered list that holds one
// reference per child; the parent pointer is not counted. Every change of the
// tree and every attribute snapshot is reported to the undo manager passed in;
// a null manager records nothing (loading, temporary trees).
//
// Ids are unique within one tree. Each tree root keeps an index of the ids
// below it, kept on attach and detach, so new ids cost no walk of the tree.
//
// No element lies deeper than MAX_DEPTH: adding, inserting and moving refuse
// what would go beyond it, and the reader drops what lies beyond it, so every
// tree the program holds can also be saved and read back whole.
#include <memory>
#include <vector>
#include "core/AttributeOptions.h"
#include "core/IReferenceCounted.h"
#include "core/RefPtr.h"
#include "core/kelTypes.h"
#include "core/linkedlist.h"
#include "document/ElementTypeId.h"

namespace kel {
namespace io {
class IAttributes;
}
namespace core {
template <typename K, typename V>
class map;
}
} // namespace kel

class UndoManager;
class WebSerializer;
class WebHyperlinkData;
class ElementIdIndex;
class ElementNameIndex;
class SiblingNames;

class WebHierarchicalElement : public kel::IReferenceCounted {
public:
    using ChildList = kel::core::linkedlist<WebHierarchicalElement*>;
    // Old element id -> new element, filled when pasted elements get fresh ids.
    using ElementIdMap = kel::core::map<int, WebHierarchicalElement*>;

    // Appends the new element to parent (recorded when undo is given) and
    // gives it an id unique in the parent's tree. With a parent the count is 2:
    // the creator's reference and the parent list's.
    // When parent already lies at MAX_DEPTH the element stays parentless
    // (with a count of 1); creators that give their reference back check
    // getParent() first.
    WebHierarchicalElement(WebHierarchicalElement* parent, UndoManager* undo);
    // Releases the children; a subtree nobody else holds goes with it.
    ~WebHierarchicalElement() override;

    WebHierarchicalElement(const WebHierarchicalElement&) = delete;
    WebHierarchicalElement& operator=(const WebHierarchicalElement&) = delete;

    // Names (only named classes override).
    virtual const wchar_t* getName() const;
    virtual void setName(const wchar_t* name);
    // Every change of an element's name, wherever it is made, calls noteNameChange: the
    // index that finds default names trusts nothing older than the last change.
    static void noteNameChange();
    static kel::u64 nameChangeCount();
    virtual bool rename(const wchar_t* name, UndoManager* undo, bool requireUnique);
    // Whether an element beside this one has name already, so that rename
    // asked for a unique name refuses it: the question can be put before the
    // typed name is given up. Never for unnamed classes.
    virtual bool isNameTakenBeside(const wchar_t* name) const;

    kel::s32 getId() const { return elementId; }
    void setId(kel::s32 id);

    // Depth-first searches in pre-order (an element before its children);
    // includeSelf decides only whether the start element is a candidate.
    WebHierarchicalElement* findById(kel::s32 id, bool includeSelf);
    WebHierarchicalElement* findFirstOfType(ElementTypeId tag, bool includeSelf);
    void collectAllOfType(ElementTypeId tag, ChildList& out, bool includeSelf);
    // Appends every element of the subtree that passes the type test for
    // 'line' and starts or ends at nodeId. L is the caller's line class.
    template <typename L>
    void collectLinesAttachedTo(kel::s32 nodeId, kel::core::linkedlist<L*>& out, bool includeSelf)
    {
        ChildList found;
        collectLinesAttachedToElements(nodeId, found, includeSelf);
        for (auto it = found.begin(); it != found.end(); ++it)
            out.push_back(static_cast<L*>(*it));
    }
    void collectLinesAttachedToElements(kel::s32 nodeId, ChildList& out, bool includeSelf);
    kel::s32 countOfType(ElementTypeId tag, bool includeSelf);
    WebHierarchicalElement* findByName(ElementTypeId tag, const wchar_t* name, bool includeSelf);
    // true when element is this one or lies anywhere below it.
    bool containsElement(const WebHierarchicalElement* element) const;

    // Direct children only.
    void collectChildrenOfType(ElementTypeId tag, ChildList& out);
    WebHierarchicalElement* getFirstChildOfType(ElementTypeId tag);
    WebHierarchicalElement* getChildById(kel::s32 id);
    // Exact tag: 'page' does not find a mind map.
    WebHierarchicalElement* getFirstChildWithExactType(ElementTypeId tag);
    kel::s32 countChildrenOfType(ElementTypeId tag);
    bool hasChild(const WebHierarchicalElement* child) const;

    // Upward.
    WebHierarchicalElement* getAncestorOfType(ElementTypeId tag);
    // true when element is a proper ancestor; false for null and for itself.
    bool isDescendantOf(const WebHierarchicalElement* element) const;
    WebHierarchicalElement* getParent() const { return parent; }
    WebHierarchicalElement* getRoot();
    // This element (when includeSelf) or its nearest ancestor that passes the
    // type test for 'page' (pages, mind maps, page templates).
    WebHierarchicalElement* getPage(bool includeSelf);
    // Elements on the parent chain, this one included (a root has depth 1).
    kel::s32 getDepth() const;

    // The deepest depth an element may have. The recursive passes over a tree
    // (layout, drawing, hit tests, reading a file) use at most about 700 bytes
    // of stack per level in a sanitizer build and about 120 in a release
    // build: a chain this deep needs under 3 MB of the 8 MB main-thread stack.
    static const kel::s32 MAX_DEPTH = 4096;

    // Structure. Each returns whether the child is now in place; nothing
    // changes (and nothing is recorded) when it is refused:
    // - for null, for this element itself, and for an element this one lies
    //   below (the tree could not stay a tree);
    // - when the child's subtree would reach deeper than MAX_DEPTH here.
    bool addChild(WebHierarchicalElement* child, UndoManager* undo);
    // index 0, or greater than the count: front; equal to the count: append;
    // negative: after the first child. The count is taken after the child
    // left its old place, so moving within one parent counts the others.
    bool insertChild(WebHierarchicalElement* child, kel::s32 index, UndoManager* undo);
    bool removeChild(WebHierarchicalElement* child, UndoManager* undo);
    // Not recorded for undo.
    void removeAllChildren();
    bool removeFromParent(UndoManager* undo);
    // Null detaches. Nothing when newParent is already the parent (true).
    // Refused as addChild refuses, and then the element stays where it is.
    bool setParent(WebHierarchicalElement* newParent, UndoManager* undo);
    // Whether child could be added here: not null, not this element or one
    // above it, and its subtree fits below this element's depth.
    bool canTakeChild(const WebHierarchicalElement* child) const;

    ChildList& getChildren() { return children; }
    const ChildList& getChildren() const { return children; }
    // Position by pointer, -1 when not a direct child.
    kel::s32 getChildIndex(const WebHierarchicalElement* child) const;

    // Type tag and the type test up the class chain.
    virtual ElementTypeId getType() const { return ETI_UNKNOWN; }
    virtual bool isType(ElementTypeId tag) const { return tag == ETI_UNKNOWN; }

    // Attributes. The base writes and reads "Id" (not in the property-window
    // form). Derived classes call their base first.
    virtual void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options);
    virtual void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options);

    // Pages and folders append the first free number 1..20000 to a name a
    // sibling already has; other kinds keep their name.
    virtual void makeNameUnique() {}
    // The same against names gathered once for many newcomers under one
    // parent (pasting): the caller tells the set each name given.
    virtual void makeNameUniqueAmong(SiblingNames& siblings) { (void)siblings; }
    // A new parentless element of the same class without children, carrying
    // the same attributes (the id too) and internal state; null when the
    // class cannot be copied.
    virtual WebHierarchicalElement* clone() { return nullptr; }
    // Clones every child with its subtree into target. With freshIds every
    // copied element gets an id unique in target's tree. False when a copy
    // was refused (too deep for target); the other children are copied.
    bool copyChildrenTo(WebHierarchicalElement* target, UndoManager* undo, bool freshIds);
    virtual void registerEmbeddedFiles(WebSerializer* serializer, kel::u32 optionFlags);
    // Containment rules by the child's type.
    virtual bool canAcceptChild(const WebHierarchicalElement* child) const;
    // The most children of that type the reader gives this element: a stream may
    // state any number, and a class whose cost grows with them bounds them here.
    // The reader skips the rest and marks the stream damaged. No bound by default.
    virtual kel::u32 getReadChildLimit(ElementTypeId type) const;
    // Visual nodes whose AcceptsDraggedLayoutChildren flag is set take visual
    // children like a page does.
    virtual bool acceptsDraggedLayoutChildren() const { return false; }
    virtual void offsetForPaste() {}
    // In-memory form through a fresh attribute set: "Id" is copied as well.
    void copyAttributesTo(WebHierarchicalElement* target);
    virtual void copyInternalStateTo(WebHierarchicalElement* target);

    // Ids of the nodes a connector line starts and ends at (-1 for a free
    // end); false for every element that is not such a line.
    virtual bool getReferencedNodeIds(kel::s32& fromId, kel::s32& toId) const;
    // Replaces referenced node ids found in the map by the mapped element's id.
    virtual void remapReferencedIds(ElementIdMap& idMap);
    void remapReferencedIdsRecursive(ElementIdMap& idMap);

    // A random id of at least 101 that no element of this tree has; the id
    // stays when 10000 tries all fail.
    void assignUniqueId();
    // New unique ids for this element (when includeSelf) and every
    // descendant; idMap, when given, receives old id -> element.
    void assignFreshIdsRecursive(bool includeSelf, ElementIdMap* idMap);
    // Names this element "prefix n suffix" with the smallest n >= 2 that no
    // element of that type below the root has.
    void makeUniqueName(ElementTypeId tag, const wchar_t* prefix, const wchar_t* suffix);
    void makeUniqueNameOfOwnType(const wchar_t* prefix, const wchar_t* suffix);

    // Undo snapshots around a change of several attributes: begin takes the
    // before image, end the after image and records both. Without undo both
    // do nothing.
    void beginAttributeChange(kel::io::IAttributes*& snapshot, UndoManager* undo);
    void endAttributeChange(kel::io::IAttributes* snapshot, UndoManager* undo);

    // The link of a node or text span is its first child of exact type 'hype'.
    template <typename H = WebHyperlinkData>
    H* getHyperlink()
    {
        return static_cast<H*>(getFirstChildWithExactType(ETI_HYPERLINK));
    }
    // Replaces the link by a clone of hyperlink (the object itself is never
    // inserted); null removes it.
    // False when the clone could not be added (this element lies at MAX_DEPTH
    // or the class cannot be copied); the old link is gone either way.
    template <typename H>
    bool setHyperlink(H* hyperlink, UndoManager* undo)
    {
        return setHyperlinkElement(static_cast<WebHierarchicalElement*>(hyperlink), undo);
    }
    bool setHyperlink(decltype(nullptr), UndoManager* undo) { return setHyperlinkElement(nullptr, undo); }
    bool setHyperlinkElement(WebHierarchicalElement* hyperlink, UndoManager* undo);

private:
    friend class ElementIdIndex;

    // Whether adding child here would put an element below itself.
    bool wouldBeCycle(const WebHierarchicalElement* child) const;
    // Whether the subtree under top spans at most `levels` levels.
    static bool subtreeFits(const WebHierarchicalElement* top, kel::s32 levels);
    static void releaseDetached(std::vector<WebHierarchicalElement*>& pending);
    // Sets the id and keeps the index of the tree under root in step.
    void changeId(kel::s32 id) { changeIdIn(getRoot(), id); }
    void changeIdIn(WebHierarchicalElement* root, kel::s32 id);
    void assignUniqueIdIn(WebHierarchicalElement* root);
    // A random id of at least 101 free in the tree under root, or current
    // when every try fails.
    static kel::s32 drawUniqueId(WebHierarchicalElement* root, kel::s32 current);
    // Links child into the list (at the front, or after `after`, or at the
    // end when `after` is the end) and its subtree into this tree's index.
    void linkChild(WebHierarchicalElement* child, ChildList::iterator after, bool atFront);
    // Takes child's subtree out of this tree's id index; clears its parent.
    void unlinkChild(WebHierarchicalElement* child);
    // The index of the tree this element belongs to, built on first use.
    ElementIdIndex* getTreeIdIndex();
    // This root's index, built by one walk on first use.
    ElementIdIndex* getOwnIdIndex();
    // Whether some element of the tree under root carries id.
    static bool isIdTaken(WebHierarchicalElement* root, kel::s32 id);

    kel::s32 elementId = 0;
    WebHierarchicalElement* parent = nullptr;
    ChildList children;
    // Only a root keeps one, and only once a search asked for it.
    std::unique_ptr<ElementIdIndex> idIndex;
    // Only a root keeps one, and only once a default name was asked for.
    std::unique_ptr<ElementNameIndex> nameIndex;
};

// One owning reference of an element.
using ElementRef = kel::RefPtr<WebHierarchicalElement>;
