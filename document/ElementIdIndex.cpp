#include "document/ElementIdIndex.h"
#include "document/ElementWalk.h"

void ElementIdIndex::remove(WebHierarchicalElement* element)
{
    auto range = ids.equal_range(element->elementId);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == element) {
            ids.erase(it);
            return;
        }
    }
}

void ElementIdIndex::addSubtree(WebHierarchicalElement* top)
{
    walkPreOrder(top, true, [this](WebHierarchicalElement* e) {
        add(e);
        return false;
    });
}

void ElementIdIndex::removeSubtree(WebHierarchicalElement* top)
{
    walkPreOrder(top, true, [this](WebHierarchicalElement* e) {
        remove(e);
        return false;
    });
}
