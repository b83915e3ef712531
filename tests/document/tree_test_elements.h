#pragma once
// Element helpers for the tree and undo tests on top of the shared stand-in
// element: a line class that refers to two node ids, and naming helpers.
#include <string>
#include "core/IAttributes.h"
#include "core/kelMap.h"
#include "document/ElementTypeId.h"
#include "document/WebHierarchicalElement.h"
#include "tests/support/TestElement.h"

namespace treetest {

using ::baseTagOf;
using ::liveElements;
using ::TestElement;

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
        if (auto* node = idMap.find(id))
            id = node->getValue()->getId();
    }
};

// Ids of the children in list order, to compare orders at a glance.
inline std::wstring childNames(WebHierarchicalElement* parent)
{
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
