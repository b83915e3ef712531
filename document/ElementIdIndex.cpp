/*
 * Hashes each element by its elementId into a table whose size stays a power of two, so positions
 * wrap by masking. add grows the table before insert probes, which guarantees the empty slot that
 * ends each probe loop. remove starts from the element's current elementId, so the id must stay
 * the same from add to remove.
 */
#include "document/ElementIdIndex.h"
#include "document/ElementWalk.h"

void ElementIdIndex::insert(kel::s32 id, WebHierarchicalElement* element)
{
    std::size_t i = home(id);
    while (slots[i].element)
        i = next(i);
    slots[i].id = id;
    slots[i].element = element;
    ++used;
}

void ElementIdIndex::grow()
{
    std::vector<Slot> old(slots.size() * 2);
    old.swap(slots);
    used = 0;
    // Homes depend on the table size, so the entries are inserted afresh rather than copied
    // across.
    for (const Slot& s : old) {
        if (s.element)
            insert(s.id, s.element);
    }
}

void ElementIdIndex::add(WebHierarchicalElement* element)
{
    // At most half full, so probe runs stay short.
    if ((used + 1) * 2 > slots.size())
        grow();
    insert(element->elementId, element);
}

void ElementIdIndex::remove(WebHierarchicalElement* element)
{
    std::size_t i = home(element->elementId);
    while (slots[i].element && slots[i].element != element)
        i = next(i);
    if (!slots[i].element)
        return;
    // Backward-shift deletion: pull later entries of the run into the hole
    // unless that would move them before their home slot.
    std::size_t j = i;
    for (;;) {
        j = next(j);
        if (!slots[j].element)
            break;
        const std::size_t k = home(slots[j].id);
        // The entry at j stays when its home k lies cyclically in (i, j]. In 16 slots with i = 14
        // and j = 1, homes 15, 0 and 1 stay, while 13 moves into the hole.
        const bool between = (i <= j) ? (i < k && k <= j) : (i < k || k <= j);
        if (between)
            continue;
        slots[i] = slots[j];
        i = j;
    }
    slots[i] = Slot();
    --used;
}

bool ElementIdIndex::contains(kel::s32 id) const
{
    for (std::size_t i = home(id); slots[i].element; i = next(i)) {
        if (slots[i].id == id)
            return true;
    }
    return false;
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
