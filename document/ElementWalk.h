#pragma once
// Depth-first pre-order walk over an element's subtree with an explicit
// stack, so documents of any depth cannot overflow the call stack.
#include <vector>
#include "document/WebHierarchicalElement.h"

// What a visit asks of the walk after an element.
enum class WalkStep { Descend, SkipChildren, Stop };

// visit(element) returns a WalkStep; the result is the element the walk
// stopped at, or null when it ran to the end. The tree must not change
// during the walk.
template <typename Visit>
WebHierarchicalElement* walkPreOrderSteps(WebHierarchicalElement* start, bool includeSelf, Visit&& visit)
{
    if (!start)
        return nullptr;
    if (includeSelf) {
        const WalkStep step = visit(start);
        if (step == WalkStep::Stop)
            return start;
        if (step == WalkStep::SkipChildren)
            return nullptr;
    }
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
        const WalkStep step = visit(element);
        if (step == WalkStep::Stop)
            return element;
        if (step == WalkStep::Descend && !element->getChildren().empty())
            stack.push_back(element->getChildren().begin());
    }
    return nullptr;
}

// visit(element) returns true to stop; the result is the element it stopped
// at, or null when the walk ran to the end.
template <typename Visit>
WebHierarchicalElement* walkPreOrder(WebHierarchicalElement* start, bool includeSelf, Visit&& visit)
{
    return walkPreOrderSteps(start, includeSelf, [&visit](WebHierarchicalElement* element) {
        return visit(element) ? WalkStep::Stop : WalkStep::Descend;
    });
}
