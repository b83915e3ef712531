/*
 * Replays one step through the undo manager, then tells the caller what its views must refresh.
 */
#include "app/keys/historyCommands.h"

#include "document/UndoManager.h"

namespace historyCommands {

namespace {

SEditOutcome afterStep()
{
    // The replayed step is not examined here, so even a change to one node asks for all three.
    return refreshOutcome(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
}

} // namespace

SEditOutcome undo()
{
    UndoManager* manager = UndoManager::getInstance(false);
    if (!manager || !manager->canUndo())
        return SEditOutcome();
    manager->undo();
    return afterStep();
}

SEditOutcome redo()
{
    UndoManager* manager = UndoManager::getInstance(false);
    if (!manager || !manager->canRedo())
        return SEditOutcome();
    manager->redo();
    return afterStep();
}

} // namespace historyCommands
