#pragma once
// The shaping of stretches of text by font and pixel size, kept from measuring for
// drawing: a page lays its texts out (measuring them) before it draws them, so drawing
// finds every measured stretch here and shapes nothing. Beside each shaping an entry
// keeps what drawing made of the whole stretch.
//
// The entries share a memory budget; past it the least recently used go, down to three
// quarters of it. What the drawing pass in progress and the one before it used stays,
// however much that is, and the budget stretches to five quarters of it: a page lays its
// texts out in one pass and draws them in the next (an export), so a page of more texts
// than the budget holds still finds every one it measured, instead of dropping each
// stretch just before it is drawn. Holders of a shaping keep it alive on their own, so
// an evicted entry costs a lookup, never a dangling reference.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>
#include "core/IReferenceCounted.h"
#include "core/RefPtr.h"
#include "core/kelTypes.h"
#include "render/ShapedText.h"

class ShapedTextCache {
public:
    // 16 MiB: a page of 5,000 nodes keeps well under half of it; one of 25,000
    // different labels needs some 22 MB, which the passes drawing it stretch it to.
    static constexpr std::size_t kDefaultBudget = std::size_t(16) << 20;

    // What shaping depends on besides the text: the face name as the style gives it, the
    // bold and italic bits and the pixel size.
    struct FontKey {
        const wchar_t* name = L"";
        std::size_t nameLength = 0;
        kel::u32 styleBits = 0;
        kel::s32 pixels = 0;
    };
    struct Entry {
        kel::RefPtr<ShapedText> shaped;
        kel::RefPtr<kel::IReferenceCounted> drawn; // what drawing keeps of the whole stretch
        // What drawing keeps of parts of the stretch (its words), shared by every block
        // of text that draws the same part: pages repeat their texts.
        std::vector<kel::RefPtr<kel::IReferenceCounted>> parts;
    };

    // The entry of the stretch in the font, or null. Valid until the next store.
    Entry* find(const FontKey& font, const wchar_t* text, std::size_t length);
    // Keeps a shaping of its own text in the font, in place of one kept before.
    Entry& store(const FontKey& font, kel::RefPtr<ShapedText> shaped);

    // A drawing pass begins: from now on, what only the pass before the last used
    // counts against the budget again.
    void beginPass();

    void setBudget(std::size_t bytes);
    std::size_t getBudget() const { return budget; }
    // The budget, stretched to what the last two passes use.
    std::size_t getLimit() const;
    std::size_t getMemoryBytes() const { return bytes; }
    std::size_t size() const { return slots.size(); }
    void clear();

private:
    struct Slot {
        std::wstring font;
        kel::u32 styleBits = 0;
        kel::s32 pixels = 0;
        Entry entry;
        kel::u64 lastUse = 0;
        kel::u64 pass = 0; // the last pass that used it
        std::size_t bytes = 0;
    };
    static std::size_t hashOf(const FontKey& font, const wchar_t* text, std::size_t length);
    static bool matches(const Slot& slot, const FontKey& font, const wchar_t* text, std::size_t length);
    // Counts the slot as used by the pass in progress.
    void touch(Slot& slot);
    // Takes the slot's bytes out of the count of the pass that used it last.
    void forget(const Slot& slot);
    bool recent(const Slot& slot) const { return slot.pass + 1 >= pass; }
    void evict();

    // By hash; a different stretch with the same hash takes the place over.
    std::unordered_map<std::size_t, Slot> slots;
    std::size_t budget = kDefaultBudget;
    std::size_t bytes = 0;
    kel::u64 useClock = 0;
    kel::u64 pass = 1;
    std::size_t passBytes = 0;     // of the entries the pass in progress used
    std::size_t lastPassBytes = 0; // of those the pass before used and this one not yet
};
