#pragma once
// The one process-wide log of document changes. A step is everything one
// editing command changed; it is made of parts: a child added or removed, a
// before/after snapshot of an element's attributes, or the old and new value
// of one string, float, int or bool field. Undo applies the newest step's
// parts backwards with their old values, redo forwards with their new ones;
// neither runs a setter, so the command that calls them refreshes the views.
//
// Value parts (strings, floats, ints, bools) write straight into the field
// through its address; the part keeps the element alive, not the field. Record
// only fields that never move for the element's whole life: direct members of
// the element. A field inside a growable container (an array of points, a
// string buffer of a list entry) moves when the container grows, and undo
// would then write into freed memory.
#include <memory>
#include <type_traits>
#include <vector>
#include <cstring>
#include "core/RefPtr.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "document/CompactAttributeSnapshot.h"

namespace kel {
namespace io {
class IAttributes;
}
} // namespace kel

class WebHierarchicalElement;
class IUndoHost;

class UndoManager {
public:
    enum EPartKind : kel::s32 {
        PART_CHILD_ADDED = 1,
        PART_CHILD_REMOVED = 2,
        PART_ATTRIBUTE_SNAPSHOT = 3,
        PART_STRING = 4,
        PART_FLOAT = 5,
        PART_INT = 6,
        PART_BOOL = 7,
    };

    // Closed steps kept; older ones are dropped.
    static const kel::s32 MAX_STEPS = 50;

    // One recorded change. Holds a counted reference to the element and to
    // whatever else it needs (parent, both snapshot sets); gives them back
    // when it is destroyed. Move-only.
    class SUndoPartData {
    public:
        SUndoPartData(kel::s32 kind, WebHierarchicalElement* element);
        ~SUndoPartData();
        SUndoPartData(SUndoPartData&& other) noexcept = default;
        SUndoPartData& operator=(SUndoPartData&& other) noexcept = default;
        SUndoPartData(const SUndoPartData&) = delete;
        SUndoPartData& operator=(const SUndoPartData&) = delete;

        kel::s32 getKind() const { return kind; }
        WebHierarchicalElement* getElement() const { return element.get(); }
        // Kinds 1 and 2.
        WebHierarchicalElement* getParent() const { return parent.get(); }
        kel::s32 getIndex() const { return index; }
        // Kind 3. Snapshots are usually kept packed; these give a set owned by
        // the part (valid while it lives), or null when the part has none.
        kel::io::IAttributes* getBeforeAttributes() const;
        kel::io::IAttributes* getAfterAttributes() const;
        // Kind 4: the part's own copies, null when absent.
        const kel::core::stringw* getOldString() const { return oldString.get(); }
        const kel::core::stringw* getNewString() const { return newString.get(); }
        // Typing merges later keystrokes into an earlier part.
        void setNewString(const kel::core::stringw& value);
        // Kinds 5 to 7.
        kel::f32 getOldFloat() const { return oldValue.f; }
        kel::f32 getNewFloat() const { return newValue.f; }
        kel::s32 getOldInt() const { return oldValue.i; }
        kel::s32 getNewInt() const { return newValue.i; }
        bool getOldBool() const { return oldValue.b; }
        bool getNewBool() const { return newValue.b; }
        void setNewInt(kel::s32 value) { newValue.i = value; }
        // Kinds 4 to 7: the field written on undo and redo.
        void* getTargetField() const { return target; }

        // Writes the old (undo) or new (redo) value back into the model.
        void apply(bool redo);

    private:
        friend class UndoManager;
        using AttributesRef = kel::RefPtr<kel::io::IAttributes>;
        // The snapshot as a set of the caller's (unpacked when packed), or null.
        AttributesRef takeSnapshot(bool afterImage) const;

        union Value {
            kel::f32 f;
            kel::s32 i;
            bool b;
        };

        kel::s32 kind = 0;
        kel::s32 index = 0;
        kel::RefPtr<WebHierarchicalElement> element;
        kel::RefPtr<WebHierarchicalElement> parent;
        AttributesRef before;
        AttributesRef after;
        // The packed form replaces the two sets whenever they can be packed.
        CompactAttributeSnapshot packedBefore;
        CompactAttributeSnapshot packedAfter;
        // Sets unpacked for getBeforeAttributes / getAfterAttributes.
        mutable AttributesRef unpackedBefore;
        mutable AttributesRef unpackedAfter;
        std::unique_ptr<kel::core::stringw> oldString;
        std::unique_ptr<kel::core::stringw> newString;
        void* target = nullptr;
        Value oldValue{};
        Value newValue{};
    };

    // Everything one command changed, with the page and selection before and
    // after (plain pointers, never followed here: only handed to the host).
    class SUndoStep {
    public:
        int getPartCount() const { return static_cast<int>(parts.size()); }
        // No range check: callers stay below getPartCount().
        SUndoPartData& getPart(int index) { return parts[static_cast<std::size_t>(index)]; }
        const SUndoPartData& getPart(int index) const { return parts[static_cast<std::size_t>(index)]; }

        kel::u32 getCreationTime() const { return creationTime; }
        // Merging moves the time forward. The step's content changed with it,
        // so it also gets a new serial: a saved state is no longer current.
        void setCreationTime(kel::u32 time);
        // Never repeats within a run, unlike the step's address.
        kel::u64 getSerial() const { return serial; }
        // A sealed step takes no later change into itself: what was saved
        // stays one step of its own, which undo comes back to.
        bool isSealed() const { return sealed; }

        WebHierarchicalElement* getPageBefore() const { return pageBefore; }
        WebHierarchicalElement* getSelectedBefore() const { return selectedBefore; }
        WebHierarchicalElement* getPageAfter() const { return pageAfter; }
        WebHierarchicalElement* getSelectedAfter() const { return selectedAfter; }

    private:
        friend class UndoManager;
        std::vector<SUndoPartData> parts;
        WebHierarchicalElement* pageBefore = nullptr;
        WebHierarchicalElement* selectedBefore = nullptr;
        WebHierarchicalElement* pageAfter = nullptr;
        WebHierarchicalElement* selectedAfter = nullptr;
        kel::u32 creationTime = 0;
        kel::u64 serial = 0;
        bool sealed = false;
    };

    // The instance, created on first use when create is true.
    static UndoManager* getInstance(bool create = true);
    // Frees every step and forgets the instance.
    static void destroyInstance();
    // false while undo or redo is applying a step.
    static bool isRecordingAllowed();

    // The main window registers itself here while it exists.
    static void setHost(IUndoHost* host);
    static IUndoHost* getHost();

    // Milliseconds of the step clock (kel::os::Timer, which tests can replace).
    static kel::u32 now();

    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Frees every undo and redo step; nesting and applying stay as they are.
    void clear();
    bool canUndo() const { return !undoSteps.empty(); }
    bool canRedo() const { return !redoSteps.empty(); }
    bool hasHistory() const { return canUndo() || canRedo(); }
    kel::u32 getUndoStepCount() const { return static_cast<kel::u32>(undoSteps.size()); }
    kel::u32 getRedoStepCount() const { return static_cast<kel::u32>(redoSteps.size()); }
    kel::s32 getNesting() const { return nesting; }
    bool isApplying() const { return applying; }

    // The newest closed step: while a scope is open the one before the open
    // step. Null when there is none.
    SUndoStep* getLastClosedStep();
    // Serial of that step, 0 when there is none. The modified mark compares
    // this with the serial remembered at the last save.
    kel::u64 getLastClosedStepSerial();
    // Seals that step (a save): the next keystroke or property drag starts a
    // step of its own instead of merging into it.
    void sealLastClosedStep();

    // Called by UndoScope. An outermost begin opens a step and frees the redo
    // list; the matching end closes it (or discards it when empty).
    void beginStep();
    void endStep();

    // Recorders: nothing outside an open step. Each takes its own references;
    // snapshot sets are usually copied in packed form instead, so the caller
    // may change or drop them afterwards.
    void recordStructureChange(kel::s32 kind, WebHierarchicalElement* child, WebHierarchicalElement* parent, kel::s32 index);
    void recordAttributeChange(WebHierarchicalElement* element, kel::io::IAttributes* before, kel::io::IAttributes* after);
    // The same; kind must be PART_ATTRIBUTE_SNAPSHOT, other kinds are ignored.
    void recordAttributeChange(kel::s32 kind, WebHierarchicalElement* element, kel::io::IAttributes* before,
                               kel::io::IAttributes* after);
    // Skipped when the texts are equal; both are copied.
    void recordStringChange(WebHierarchicalElement* element, const kel::core::stringw& current,
                            const kel::core::stringw& newValue, kel::core::stringw* field);
    // Skipped when equal (a NaN is never equal).
    void recordFloatChange(WebHierarchicalElement* element, kel::f32* field, kel::f32 oldValue, kel::f32 newValue);
    void recordFloatChange(WebHierarchicalElement* element, kel::f32 oldValue, kel::f32 newValue, kel::f32* field)
    {
        recordFloatChange(element, field, oldValue, newValue);
    }
    // Ints, and any other 32-bit plain value kept as one (colours, enumerations).
    void recordIntChange(WebHierarchicalElement* element, kel::s32 oldValue, kel::s32 newValue, kel::s32* field);
    template <typename T>
    void recordIntChange(WebHierarchicalElement* element, T oldValue, T newValue, T* field)
    {
        static_assert(sizeof(T) == sizeof(kel::s32) && std::is_trivially_copyable<T>::value,
                      "an int part holds exactly 32 bits");
        kel::s32 oldBits;
        kel::s32 newBits;
        std::memcpy(&oldBits, &oldValue, sizeof oldBits);
        std::memcpy(&newBits, &newValue, sizeof newBits);
        recordIntChange(element, oldBits, newBits, reinterpret_cast<kel::s32*>(field));
    }
    void recordBoolChange(WebHierarchicalElement* element, bool oldValue, bool newValue, bool* field);

    void undo();
    void redo();

    // Folds the newest step into the one before when they are at most maxMs
    // apart and part for part change the same things: snapshots of the same
    // elements differing only in attributeName, or the same int fields. True
    // when merged. Called while the command's scope is still open.
    bool mergeLastAttributeSteps(const char* attributeName, kel::s32 maxMs);
    bool mergeLastIntSteps(kel::s32 maxMs);

private:
    UndoManager() = default;

    // Appends to the open step; false (and nothing taken) outside one.
    SUndoPartData* appendPart(kel::s32 kind, WebHierarchicalElement* element);
    // The float, int and bool recorders: skipped when equal or outside a step; else a
    // part of the kind holding both values in slot and the field's address.
    template <typename T>
    void recordValueChange(kel::s32 kind, WebHierarchicalElement* element, T* field, T oldValue, T newValue,
                           T SUndoPartData::Value::*slot);
    bool canRecord() const { return nesting >= 1 && !undoSteps.empty(); }
    void applyStep(SUndoStep& step, bool redo);
    void replayLastStep(std::vector<std::unique_ptr<SUndoStep>>& from, std::vector<std::unique_ptr<SUndoStep>>& to,
                        bool redo);
    static void freeSteps(std::vector<std::unique_ptr<SUndoStep>>& steps);
    // The two newest steps when they may be merged at all, else false.
    bool getMergePair(kel::s32 maxMs, SUndoStep*& previous, SUndoStep*& newest);

    kel::s32 nesting = 0;
    // The newest closed step's serial as the outermost scope began. A scope
    // whose own step stays empty may still have folded its change into that
    // step (typing, a property dragged): the title must hear of it then too.
    kel::u64 closedSerialAtBegin = 0;
    // Oldest first; while a scope is open the last one is the open step.
    std::vector<std::unique_ptr<SUndoStep>> undoSteps;
    // The last one is what redo applies next.
    std::vector<std::unique_ptr<SUndoStep>> redoSteps;
    bool applying = false;
};
