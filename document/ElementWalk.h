#pragma once
// Depth-first pre-order walk over an element's subtree with an explicit
// stack, so documents of any depth cannot overflow the call stack.
#include <vector>
#include "document/WebHierarchicalElement.h"

// visit(element) returns true to stop; the result is the element it stopped
// at, or null when the walk ran to the end. The tree must not change during
// the walk.
template <typename Visit>
WebHierarchicalElement* walkPreOrder(WebHierarchicalElement* start, bool includeSelf, Visit&& visit)
{
    if (!start)
        return nullptr;
    if (includeSelf && visit(start))
        return start;
    using Iter = WebHierarchicalElement::ChildList::iterator;
    const Iter end = start->getChildren().end();
    if (start->getChildren().empty())
        return nullptr;
    std::vector<Iter> stack;
    stack.push_back(start->getChildren().begin());
    while (!stack.empty()) {
        if (stack.back() == end) {
            stack.pop_back();
            continue;
        }
        WebHierarchicalElement* element = *stack.back();
        ++stack.back();
        if (visit(element))
            return element;
        if (!element->getChildren().empty())
            stack.push_back(element->getChildren().begin());
    }
    return nullptr;
}
