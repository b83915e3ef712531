#pragma once
// The rules of the main window's one update-UI handler, without a window:
// for a command id of 6000-6132 and the state of the program at that moment,
// whether its menu items and tools are enabled or disabled, checked or
// unchecked, or left as their own window keeps them. The handler gathers
// the state, asks here, and applies the answer.
//
// The rules are one table of id ranges (UpdateUiRules.cpp). An id of the
// range without a row of its own is enabled; an id outside the range is
// answered by nobody and stays as it is. A command that needs a rule of its
// own gets a row there.
//
// The editor's predicates are in the state because the handler runs at every
// idle time: they answer from the selection alone (EditorCommands).
#include "core/kelTypes.h"
#include "editor/EditorHost.h"

// What the rules read; the main window fills it for each question.
struct SUpdateUiState {
    bool canUndo = false;
    bool canRedo = false;
    // A page tab is open: its canvas is the current editor.
    bool hasEditor = false;
    // The current editor edits a text node in place.
    bool editingText = false;
    // The current editor's predicates (EditorCommands).
    bool canChangeZOrder = false;
    bool canAlignSelection = false;
    bool tableCellSelected = false;
    // The panes shown.
    bool explorerShown = false;
    bool propertiesShown = false;
    bool toolsetShown = false;
    bool elementBrowserShown = false;
    SViewFlags viewFlags;
    int exportResolution = 1;
};

// One switch of an item: left as it is, off or on.
enum class UiSwitch : kel::u8 { Leave, Off, On };

struct SUpdateUiAnswer {
    // The main window answers for the id; false lets the event go on unanswered.
    bool handled = false;
    UiSwitch enable = UiSwitch::Leave;
    UiSwitch check = UiSwitch::Leave;
};

// The answer for an id: the first row holding it, else enabled for the rest
// of 6000-6132, else unanswered.
SUpdateUiAnswer getUpdateUiAnswer(int id, const SUpdateUiState& state);
