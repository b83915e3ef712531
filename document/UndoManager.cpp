#include "document/UndoManager.h"
#include <cassert>
#include <cstring>
#include "core/IAttributes.h"
#include "core/kelTimer.h"
#include "document/CSnapshotAttributes.h"
#include "document/CompactAttributeSnapshot.h"
#include "document/IUndoHost.h"
#include "document/WebHierarchicalElement.h"

namespace {
UndoManager* instance = nullptr;
IUndoHost* host = nullptr;
// Process-wide, so a new instance never repeats a serial of an old one.
kel::u64 lastSerial = 0;

// A snapshot set that was only written to hands over its log; any other set
// is packed from what it holds.
bool packSnapshot(kel::io::IAttributes* set, CompactAttributeSnapshot& into)
{
    if (auto* snapshot = dynamic_cast<kel::io::CSnapshotAttributes*>(set)) {
        std::vector<kel::u8> log;
        if (snapshot->copyLog(log)) {
            into.adopt(std::move(log));
            return true;
        }
    }
    return into.pack(set);
}
} // namespace

// ---- parts ----------------------------------------------------------------

UndoManager::SUndoPartData::SUndoPartData(kel::s32 partKind, WebHierarchicalElement* partElement)
    : kind(partKind), element(kel::RefPtr<WebHierarchicalElement>::share(partElement))
{
}

// Out of line, where the element class is complete.
UndoManager::SUndoPartData::~SUndoPartData() = default;

UndoManager::SUndoPartData::AttributesRef UndoManager::SUndoPartData::takeSnapshot(bool afterImage) const
{
    const AttributesRef& set = afterImage ? after : before;
    if (set)
        return set;
    const CompactAttributeSnapshot& packed = afterImage ? packedAfter : packedBefore;
    return AttributesRef::adopt(packed.isPacked() ? packed.unpack() : nullptr);
}

kel::io::IAttributes* UndoManager::SUndoPartData::getBeforeAttributes() const
{
    if (before || !packedBefore.isPacked())
        return before.get();
    if (!unpackedBefore)
        unpackedBefore = AttributesRef::adopt(packedBefore.unpack());
    return unpackedBefore.get();
}

kel::io::IAttributes* UndoManager::SUndoPartData::getAfterAttributes() const
{
    if (after || !packedAfter.isPacked())
        return after.get();
    if (!unpackedAfter)
        unpackedAfter = AttributesRef::adopt(packedAfter.unpack());
    return unpackedAfter.get();
}

void UndoManager::SUndoPartData::setNewString(const kel::core::stringw& value)
{
    newString.reset(new kel::core::stringw(value));
}

void UndoManager::SUndoPartData::apply(bool redo)
{
    // Child operations and the attribute reader run without a manager:
    // applying records nothing. Every recorded insertion fitted the tree when
    // it was made; one that is refused now (the tree was changed past the
    // manager in between, deeper than the tree allows) leaves the element out
    // of the tree, held by this part, rather than put it too deep.
    switch (kind) {
    case PART_CHILD_ADDED:
        if (redo)
            parent->insertChild(element.get(), index, nullptr);
        else
            parent->removeChild(element.get(), nullptr);
        break;
    case PART_CHILD_REMOVED:
        if (redo)
            parent->removeChild(element.get(), nullptr);
        else
            parent->insertChild(element.get(), index, nullptr);
        break;
    case PART_ATTRIBUTE_SNAPSHOT: {
        const AttributesRef set = takeSnapshot(redo);
        element->deserializeAttributes(set.get(), nullptr);
        break;
    }
    case PART_STRING: {
        const kel::core::stringw* value = redo ? newString.get() : oldString.get();
        // The field may be a name (renames record it so).
        if (value) {
            *static_cast<kel::core::stringw*>(target) = *value;
            WebHierarchicalElement::noteNameChange();
        }
        break;
    }
    case PART_FLOAT:
        *static_cast<kel::f32*>(target) = redo ? newValue.f : oldValue.f;
        break;
    case PART_INT: {
        // The field may be any 32-bit plain type (u32, a colour, an enumeration).
        const kel::s32 value = redo ? newValue.i : oldValue.i;
        std::memcpy(target, &value, sizeof value);
        break;
    }
    case PART_BOOL:
        *static_cast<bool*>(target) = redo ? newValue.b : oldValue.b;
        break;
    default:
        break;
    }
}

void UndoManager::SUndoStep::setCreationTime(kel::u32 time)
{
    creationTime = time;
    serial = ++lastSerial;
}

// ---- instance -------------------------------------------------------------

UndoManager* UndoManager::getInstance(bool create)
{
    if (!instance && create)
        instance = new UndoManager;
    return instance;
}

void UndoManager::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

bool UndoManager::isRecordingAllowed()
{
    return !getInstance(true)->applying;
}

void UndoManager::setHost(IUndoHost* newHost)
{
    host = newHost;
}

IUndoHost* UndoManager::getHost()
{
    return host;
}

kel::u32 UndoManager::now()
{
    return kel::os::Timer::getRealTime();
}

UndoManager::~UndoManager()
{
    clear();
}

void UndoManager::freeSteps(std::vector<std::unique_ptr<SUndoStep>>& steps)
{
    // Oldest first, as the steps were made.
    for (auto& step : steps)
        step.reset();
    steps.clear();
}

void UndoManager::clear()
{
    freeSteps(undoSteps);
    freeSteps(redoSteps);
}

UndoManager::SUndoStep* UndoManager::getLastClosedStep()
{
    if (nesting > 0)
        return undoSteps.size() >= 2 ? undoSteps[undoSteps.size() - 2].get() : nullptr;
    return undoSteps.empty() ? nullptr : undoSteps.back().get();
}

kel::u64 UndoManager::getLastClosedStepSerial()
{
    SUndoStep* step = getLastClosedStep();
    return step ? step->serial : 0;
}

void UndoManager::sealLastClosedStep()
{
    if (SUndoStep* step = getLastClosedStep())
        step->sealed = true;
}

// ---- steps ----------------------------------------------------------------

void UndoManager::beginStep()
{
    if (applying)
        return;
    ++nesting;
    if (nesting > 1)
        return;
    // The step about to open is not in the list yet: the newest one is closed.
    closedSerialAtBegin = undoSteps.empty() ? 0 : undoSteps.back()->serial;
    std::unique_ptr<SUndoStep> step(new SUndoStep);
    step->setCreationTime(now());
    undoSteps.push_back(std::move(step));
    // A new command ends the redo history, whether or not it records anything.
    freeSteps(redoSteps);
    if (host) {
        undoSteps.back()->pageBefore = host->GetCurrentPage();
        undoSteps.back()->selectedBefore = host->GetSelectedElement();
        host->UpdateTitleOnly();
    }
}

void UndoManager::endStep()
{
    if (applying)
        return;
    if (nesting <= 0) {
        // A caller ended a scope it never began. Staying at 0 keeps undo alive.
        assert(!"UndoManager::endStep without a matching beginStep");
        nesting = 0;
        return;
    }
    --nesting;
    if (nesting != 0)
        return;
    if (undoSteps.empty())
        return;
    if (undoSteps.back()->parts.empty()) {
        undoSteps.pop_back();
        // Nothing new to undo, but a change folded into the step before is
        // a change all the same: the saved state is left.
        if (host && getLastClosedStepSerial() != closedSerialAtBegin)
            host->UpdateTitleOnly();
        return;
    }
    if (redoSteps.empty() && undoSteps.size() > static_cast<std::size_t>(MAX_STEPS)) {
        const std::size_t excess = undoSteps.size() - static_cast<std::size_t>(MAX_STEPS);
        for (std::size_t i = 0; i < excess; ++i)
            undoSteps[i].reset();
        undoSteps.erase(undoSteps.begin(), undoSteps.begin() + static_cast<std::ptrdiff_t>(excess));
    }
    if (host && !undoSteps.empty()) {
        undoSteps.back()->pageAfter = host->GetCurrentPage();
        undoSteps.back()->selectedAfter = host->GetSelectedElement();
        host->UpdateTitleOnly();
    }
}

// ---- recorders ------------------------------------------------------------

UndoManager::SUndoPartData* UndoManager::appendPart(kel::s32 kind, WebHierarchicalElement* element)
{
    if (!canRecord())
        return nullptr;
    std::vector<SUndoPartData>& parts = undoSteps.back()->parts;
    parts.emplace_back(kind, element);
    return &parts.back();
}

void UndoManager::recordStructureChange(kel::s32 kind, WebHierarchicalElement* child, WebHierarchicalElement* parent,
                                        kel::s32 index)
{
    if (!child || !parent || (kind != PART_CHILD_ADDED && kind != PART_CHILD_REMOVED))
        return;
    SUndoPartData* part = appendPart(kind, child);
    if (!part)
        return;
    part->parent = kel::RefPtr<WebHierarchicalElement>::share(parent);
    part->index = index;
}

void UndoManager::recordAttributeChange(WebHierarchicalElement* element, kel::io::IAttributes* before,
                                        kel::io::IAttributes* after)
{
    if (!element)
        return;
    SUndoPartData* part = appendPart(PART_ATTRIBUTE_SNAPSHOT, element);
    if (!part)
        return;
    // A large selection records thousands of snapshots in one step: keep
    // them packed when every value can be packed exactly.
    if (before && after && packSnapshot(before, part->packedBefore) && packSnapshot(after, part->packedAfter))
        return;
    part->packedBefore = CompactAttributeSnapshot();
    part->packedAfter = CompactAttributeSnapshot();
    part->before = SUndoPartData::AttributesRef::share(before);
    part->after = SUndoPartData::AttributesRef::share(after);
}

void UndoManager::recordAttributeChange(kel::s32 kind, WebHierarchicalElement* element, kel::io::IAttributes* before,
                                        kel::io::IAttributes* after)
{
    if (kind == PART_ATTRIBUTE_SNAPSHOT)
        recordAttributeChange(element, before, after);
}

void UndoManager::recordStringChange(WebHierarchicalElement* element, const kel::core::stringw& current,
                                     const kel::core::stringw& newValue, kel::core::stringw* field)
{
    if (!element || !field || current == newValue)
        return;
    SUndoPartData* part = appendPart(PART_STRING, element);
    if (!part)
        return;
    part->oldString.reset(new kel::core::stringw(current));
    part->newString.reset(new kel::core::stringw(newValue));
    part->target = field;
}

template <typename T>
void UndoManager::recordValueChange(kel::s32 kind, WebHierarchicalElement* element, T* field, T oldValue,
                                    T newValue, T SUndoPartData::Value::*slot)
{
    if (!element || !field || oldValue == newValue)
        return;
    SUndoPartData* part = appendPart(kind, element);
    if (!part)
        return;
    part->oldValue.*slot = oldValue;
    part->newValue.*slot = newValue;
    part->target = field;
}

void UndoManager::recordFloatChange(WebHierarchicalElement* element, kel::f32* field, kel::f32 oldValue,
                                    kel::f32 newValue)
{
    recordValueChange(PART_FLOAT, element, field, oldValue, newValue, &SUndoPartData::Value::f);
}

void UndoManager::recordIntChange(WebHierarchicalElement* element, kel::s32 oldValue, kel::s32 newValue,
                                  kel::s32* field)
{
    recordValueChange(PART_INT, element, field, oldValue, newValue, &SUndoPartData::Value::i);
}

void UndoManager::recordBoolChange(WebHierarchicalElement* element, bool oldValue, bool newValue, bool* field)
{
    recordValueChange(PART_BOOL, element, field, oldValue, newValue, &SUndoPartData::Value::b);
}

// ---- undo and redo --------------------------------------------------------

void UndoManager::applyStep(SUndoStep& step, bool redo)
{
    const int count = step.getPartCount();
    if (redo) {
        for (int i = 0; i < count; ++i)
            step.getPart(i).apply(true);
    } else {
        for (int i = count - 1; i >= 0; --i)
            step.getPart(i).apply(false);
    }
}

void UndoManager::undo()
{
    replayLastStep(undoSteps, redoSteps, false);
}

void UndoManager::redo()
{
    replayLastStep(redoSteps, undoSteps, true);
}

// Takes the newest step of one list, applies it in the given direction, shows
// the page and selection it left behind and moves it onto the other list.
void UndoManager::replayLastStep(std::vector<std::unique_ptr<SUndoStep>>& from,
                                 std::vector<std::unique_ptr<SUndoStep>>& to, bool redo)
{
    if (from.empty() || applying)
        return;
    applying = true;
    std::unique_ptr<SUndoStep> step = std::move(from.back());
    from.pop_back();
    applyStep(*step, redo);
    if (host) {
        host->ShowPageIfInDocument(redo ? step->pageAfter : step->pageBefore);
        host->RestoreSelectedElement(redo ? step->selectedAfter : step->selectedBefore);
    }
    to.push_back(std::move(step));
    applying = false;
    if (host)
        host->UpdateTitleOnly();
}

// ---- merging --------------------------------------------------------------

bool UndoManager::getMergePair(kel::s32 maxMs, SUndoStep*& previous, SUndoStep*& newest)
{
    if (undoSteps.size() < 2)
        return false;
    newest = undoSteps.back().get();
    previous = undoSteps[undoSteps.size() - 2].get();
    if (previous->sealed || newest->parts.size() != previous->parts.size())
        return false;
    const kel::s32 apart = static_cast<kel::s32>(newest->creationTime - previous->creationTime);
    return apart <= maxMs;
}

namespace {
bool sameNames(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}
} // namespace

namespace {
// Two after images agree on every attribute of the same name but the one being picked.
bool afterImagesAlike(kel::io::IAttributes* newAfter, kel::io::IAttributes* oldAfter, const char* attributeName)
{
    if (!newAfter || !oldAfter || newAfter->getAttributeCount() != oldAfter->getAttributeCount())
        return false;
    const kel::s32 count = static_cast<kel::s32>(newAfter->getAttributeCount());
    for (kel::s32 j = 0; j < count; ++j) {
        const char* newName = newAfter->getAttributeName(j);
        const char* oldName = oldAfter->getAttributeName(j);
        // Only attributes of the same name are compared, and never the one being picked.
        if (!sameNames(newName, oldName) || sameNames(newName, attributeName))
            continue;
        if (newAfter->getIntAt(j) != oldAfter->getIntAt(j))
            return false;
        if (!(newAfter->getStringAt(j) == oldAfter->getStringAt(j)))
            return false;
    }
    return true;
}
} // namespace

bool UndoManager::mergeLastAttributeSteps(const char* attributeName, kel::s32 maxMs)
{
    SUndoStep* previous = nullptr;
    SUndoStep* newest = nullptr;
    if (!getMergePair(maxMs, previous, newest))
        return false;
    for (int i = 0; i < newest->getPartCount(); ++i) {
        const SUndoPartData& n = newest->getPart(i);
        const SUndoPartData& p = previous->getPart(i);
        if (n.kind != PART_ATTRIBUTE_SNAPSHOT || p.kind != PART_ATTRIBUTE_SNAPSHOT || n.element != p.element)
            return false;
        // Unpacked for the comparison only: a cached copy on the part would stay in the
        // history at full size, which is what packing the images avoids.
        const bool alike = afterImagesAlike(n.takeSnapshot(true).get(), p.takeSnapshot(true).get(), attributeName);
        if (!alike)
            return false;
    }
    for (int i = 0; i < newest->getPartCount(); ++i) {
        SUndoPartData& n = newest->getPart(i);
        SUndoPartData& p = previous->getPart(i);
        // The previous part keeps its before image and takes the newest after image.
        p.unpackedAfter.reset();
        p.after = std::move(n.after);
        p.packedAfter = std::move(n.packedAfter);
        n.unpackedAfter.reset();
    }
    previous->setCreationTime(newest->creationTime);
    newest->parts.clear();
    return true;
}

bool UndoManager::mergeLastIntSteps(kel::s32 maxMs)
{
    SUndoStep* previous = nullptr;
    SUndoStep* newest = nullptr;
    if (!getMergePair(maxMs, previous, newest))
        return false;
    for (int i = 0; i < newest->getPartCount(); ++i) {
        const SUndoPartData& n = newest->getPart(i);
        const SUndoPartData& p = previous->getPart(i);
        if (n.kind != PART_INT || p.kind != PART_INT || n.element != p.element || !n.target || n.target != p.target)
            return false;
    }
    for (int i = 0; i < newest->getPartCount(); ++i)
        previous->getPart(i).newValue.i = newest->getPart(i).newValue.i;
    previous->setCreationTime(newest->creationTime);
    newest->parts.clear();
    return true;
}
