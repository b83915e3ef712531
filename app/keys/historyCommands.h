#pragma once
// Undo and Redo of the Edit menu and the main toolbar, without a window: one
// step of the process-wide history, back or forth. The undo manager shows the
// step's page, restores its selection and updates the title through its host
// while it replays the step; what is left for the views comes back as the
// outcome, which the main window applies.
#include "editor/EditOutcome.h"

namespace historyCommands {

// The newest step undone. A step may have removed or brought back pages and
// changed any node, so every view is asked to show the document as it now
// is. Nothing (an empty outcome) without a step to undo: a shortcut can
// arrive before the update-UI pass has greyed the item.
SEditOutcome undo();
// The newest undone step done again; the same rules.
SEditOutcome redo();

} // namespace historyCommands
