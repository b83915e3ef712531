/*
 * Ties an undo step's begin and end to a scope's lifetime.
 */
#include "document/UndoScope.h"

UndoScope::UndoScope()
{
    if (UndoManager::isRecordingAllowed()) {
        UndoManager::getInstance(true)->beginStep();
        began = true;
    }
}

UndoScope::~UndoScope()
{
    if (!began)
        return;
    // A manager destroyed meanwhile is not created again here.
    if (UndoManager* manager = UndoManager::getInstance(false))
        manager->endStep();
}
