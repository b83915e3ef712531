#pragma once
// Id -> element index of one tree, kept by the tree's root: an open-addressing
// hash table with linear probing. Ids may repeat (files and clones carry ids
// unchecked), so one id can have several entries, one per element.
#include <vector>
#include "document/WebHierarchicalElement.h"

class ElementIdIndex {
public:
    ElementIdIndex() : slots(INITIAL_SLOTS) {}

    void add(WebHierarchicalElement* element);
    void remove(WebHierarchicalElement* element);
    void addSubtree(WebHierarchicalElement* top);
    void removeSubtree(WebHierarchicalElement* top);
    bool contains(kel::s32 id) const;
    std::size_t size() const { return used; }

    // Calls visit(element) for every entry with this id.
    template <typename Visit>
    void forEach(kel::s32 id, Visit&& visit) const
    {
        for (std::size_t i = home(id); slots[i].element; i = next(i)) {
            if (slots[i].id == id)
                visit(slots[i].element);
        }
    }

private:
    struct Slot {
        kel::s32 id = 0;
        WebHierarchicalElement* element = nullptr; // null: empty
    };
    static const std::size_t INITIAL_SLOTS = 16;

    std::size_t home(kel::s32 id) const
    {
        // Fibonacci hashing spreads the random ids and the small ones alike.
        const kel::u64 mixed = static_cast<kel::u64>(static_cast<kel::u32>(id)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(mixed >> 32) & (slots.size() - 1);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (slots.size() - 1); }
    void insert(kel::s32 id, WebHierarchicalElement* element);
    void grow();

    std::vector<Slot> slots;
    std::size_t used = 0;
};
