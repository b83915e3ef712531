#pragma once
// One editing command's undo step: open it around the command's changes and
// pass getUndoManager() to every setter. Nested scopes join the outer step;
// a step in which nothing was recorded is discarded when it ends.
#include "document/UndoManager.h"

class UndoScope {
public:
    UndoScope();
    ~UndoScope();
    UndoScope(const UndoScope&) = delete;
    UndoScope& operator=(const UndoScope&) = delete;

    // The process-wide manager, whether or not this scope began a step.
    UndoManager* getUndoManager() const { return UndoManager::getInstance(true); }
    // false while an undo or redo was being applied when the scope opened.
    bool hasBegun() const { return began; }

private:
    bool began = false;
};
