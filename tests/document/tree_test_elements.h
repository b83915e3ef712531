/*
 * Lets tests build element trees without the real element classes. TestElement stores its type tag
 * as data, and isType climbs from that tag through baseTagOf until it matches or reaches
 * ETI_UNKNOWN. Construction and destruction keep liveElements in step, so a test can compare
 * counts before and after. named settles ownership: with a parent the tree holds the element,
 * without one the caller must drop it. TestLine adds two node ids, which remapReferencedIds
 * rewrites from the map that assignFreshIdsRecursive fills.
 */
#pragma once
// Small element classes for the tree and undo tests: one class takes any type
// tag and answers the type test along the real class chain; a line class
// refers to two node ids.
#include <string>
#include "core/IAttributes.h"
#include "core/kelMap.h"
#include "document/ElementTypeId.h"
#include "document/WebHierarchicalElement.h"

namespace treetest {

// Tag of the base class of each element class ('unkn' for the direct ones).
inline ElementTypeId baseTagOf(ElementTypeId tag)
{
    switch (tag) {
    case ETI_PAGE:
    case ETI_IMAGE:
    case ETI_LINE:
    case ETI_NAMED_ANCHOR:
    case ETI_TABLE:
    case ETI_TEXT:
        return ETI_NODE;
    case ETI_MIND_MAP:
    case ETI_STYLE_PAGE:
        return ETI_PAGE;
    case ETI_SHAPE:
    case ETI_TABLE_CELL:
        return ETI_TEXT;
    case ETI_MIND_MAP_NODE:
    case ETI_MIND_MAP_ROOT:
    case ETI_MULTI_POLY:
        return ETI_SHAPE;
    // Tags without a case, ETI_NODE among them, end the chain here, and the loop in isType needs
    // that end to stop.
    default:
        return ETI_UNKNOWN;
    }
}

// Counts living test elements, so tests see what was freed.
inline int& liveElements()
{
    static int count = 0;
    return count;
}

class TestElement : public WebHierarchicalElement {
public:
    TestElement(ElementTypeId typeTag, WebHierarchicalElement* parent, UndoManager* undo = nullptr)
        : WebHierarchicalElement(parent, undo), tag(typeTag)
    {
        ++liveElements();
    }
    ~TestElement() override { --liveElements(); }

    ElementTypeId getType() const override { return tag; }
    bool isType(ElementTypeId wanted) const override
    {
        // ETI_MIND_MAP_ROOT, for example, goes to ETI_SHAPE, ETI_TEXT, ETI_NODE and ETI_UNKNOWN.
        // The match is tested first, so asking for ETI_UNKNOWN is true for every element.
        for (ElementTypeId t = tag;; t = baseTagOf(t)) {
            if (t == wanted)
                return true;
            if (t == ETI_UNKNOWN)
                return false;
        }
    }

    const wchar_t* getName() const override { return name.c_str(); }
    void setName(const wchar_t* newName) override
    {
        name = newName ? newName : L"";
        noteNameChange();
    }

    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override
    {
        WebHierarchicalElement::serializeAttributes(out, options);
        if (out)
            out->addInt("Value", value);
    }
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override
    {
        WebHierarchicalElement::deserializeAttributes(in, options);
        // A set without the entry leaves value as it is.
        if (in && in->existsAttribute("Value"))
            value = in->getInt("Value");
    }

    WebHierarchicalElement* clone() override
    {
        auto* copy = new TestElement(tag, nullptr);
        // The new element has drawn an id of its own; this overwrites it with the source's id. The
        // name is copied by the next call.
        copyAttributesTo(copy);
        copyInternalStateTo(copy);
        return copy;
    }
    void copyInternalStateTo(WebHierarchicalElement* target) override
    {
        static_cast<TestElement*>(target)->name = name;
    }
    bool acceptsDraggedLayoutChildren() const override { return acceptsLayoutChildren; }

    ElementTypeId tag;
    std::wstring name;
    kel::s32 value = 0;
    bool acceptsLayoutChildren = false;
};

class TestLine : public TestElement {
public:
    TestLine(WebHierarchicalElement* parent, kel::s32 from, kel::s32 to)
        : TestElement(ETI_LINE, parent), fromId(from), toId(to) {}

    bool getReferencedNodeIds(kel::s32& from, kel::s32& to) const override
    {
        from = fromId;
        to = toId;
        return true;
    }
    void remapReferencedIds(ElementIdMap& idMap) override
    {
        remapOne(idMap, fromId);
        remapOne(idMap, toId);
    }
    WebHierarchicalElement* clone() override
    {
        auto* copy = new TestLine(nullptr, fromId, toId);
        copyAttributesTo(copy);
        return copy;
    }

    kel::s32 fromId;
    kel::s32 toId;

private:
    static void remapOne(ElementIdMap& idMap, kel::s32& id)
    {
        if (id == -1)
            return;
        // An id without an entry, such as that of a node outside the copied group, stays
        // unchanged.
        if (auto* node = idMap.find(id))
            id = node->getValue()->getId();
    }
};

// Ids of the children in list order, to compare orders at a glance.
inline std::wstring childNames(WebHierarchicalElement* parent)
{
    // Names are joined without a separator, so S followed by T gives ST.
    std::wstring out;
    auto& list = parent->getChildren();
    for (auto it = list.begin(); it != list.end(); ++it)
        out += (*it)->getName();
    return out;
}

inline TestElement* named(ElementTypeId tag, WebHierarchicalElement* parent, const wchar_t* name)
{
    auto* e = new TestElement(tag, parent);
    e->setName(name);
    if (parent)
        e->drop();
    return e;
}

} // namespace treetest
