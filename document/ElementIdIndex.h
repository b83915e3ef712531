#pragma once
// Id -> element index of one tree, kept by the tree's root. Ids may repeat
// (files and clones carry ids unchecked), so one id can map to several elements.
#include <unordered_map>
#include "document/WebHierarchicalElement.h"

class ElementIdIndex {
public:
    void add(WebHierarchicalElement* element) { ids.emplace(element->elementId, element); }
    void remove(WebHierarchicalElement* element);
    void addSubtree(WebHierarchicalElement* top);
    void removeSubtree(WebHierarchicalElement* top);
    bool contains(kel::s32 id) const { return ids.find(id) != ids.end(); }

    using Map = std::unordered_multimap<kel::s32, WebHierarchicalElement*>;
    std::pair<Map::const_iterator, Map::const_iterator> find(kel::s32 id) const { return ids.equal_range(id); }
    std::size_t size() const { return ids.size(); }

private:
    Map ids;
};
