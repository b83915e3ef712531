#pragma once
// Every command of the menus, the main toolbar, the canvas's context menu and
// a page tab's toolbars, once, as a row: its ids, its label, its icons, who
// runs it and the rule that enables and checks it. The menu bar, the context
// menu, the main toolbar, the tab's tools and the main window's one
// update-UI handler are built from the rows; where an item stands in a menu
// is the business of that menu's builder, which lists ids in order.
//
// Window-free: a label is the UI text's variable (so the translation loaded
// at start-up shows), its shortcut the text after a TAB; icons are resource
// names. The toolkit glue that makes menu items of rows is in
// editor/wx/menuItems.h.
//
// Ids: a row answers for its id, or for a range of like ids (recent files).
// A command the canvas's context menu offers under the canvas's own id (the
// four stacking moves) names that id too; the canvas's event table keeps
// those ids, the menu bar's reach the main window, and both run the same
// canvas action.
#include <cstddef>

#include "core/kelString.h"
#include "core/kelTypes.h"
#include "editor/EditOutcome.h"
#include "editor/EditorHost.h"

class EditorCommands;

// Who runs a command.
enum class CommandTarget : kel::u8 {
    MainWindow,    // a handler of the main window
    CurrentCanvas, // the canvas of the selected tab, through EditorCommands
    DocumentTab,   // a control of a page tab's toolbars, which keeps it up to date
};

// The kind of menu item a command makes.
enum class CommandItem : kel::u8 { Normal, Check };

// What the update-UI rules read; the main window fills it for each question.
// The editor's predicates are in it because the handler runs at every idle
// time: they answer from the selection alone (EditorCommands).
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

// A row's enable and check rule for one of its ids.
using UpdateUiRule = SUpdateUiAnswer (*)(int id, const SUpdateUiState& state);
// A canvas command on the canvas's page and the host's selection; id is the
// menu bar's or the canvas's own.
using CanvasAction = SEditOutcome (*)(EditorCommands& commands, int id);

struct SCommandRow {
    // The id of the menu bar, the main toolbar or the tab; with lastId above
    // it, every id of the range.
    int id;
    int lastId;
    // The canvas's own id for the command (its context menu), or 0.
    int canvasId;
    // The UI text (a shortcut after a TAB), or null for an item whose label
    // comes from elsewhere (a recent file's path) or a control without one.
    const wchar_t* const* label;
    // The 16-pixel icon of a menu item, or null.
    const char* icon;
    // The icon of a tool: 32 pixels on the main toolbar, the sharper source
    // of a tab's 16-pixel tool. Null for a command no toolbar shows.
    const char* toolIcon;
    CommandItem item;
    CommandTarget target;
    // Null: enabled (inside the update-UI range).
    UpdateUiRule rule;
    // The command itself, for CurrentCanvas rows.
    CanvasAction canvasAction;
    // It saves, exports, prints, closes or replaces the document: a value
    // typed into a pane and not yet entered is entered first, so that the
    // command acts on what the user sees.
    bool entersTypedValuesFirst = false;
};

// The rows, in id order.
const SCommandRow* getCommandTable();
std::size_t getCommandTableSize();

// The row holding a menu bar, toolbar or tab id, or null.
const SCommandRow* findCommand(int id);
// The row a canvas id (its context menu's, or the menu bar's) runs, or null.
// Only CurrentCanvas rows are found.
const SCommandRow* findCanvasCommand(int id);
// Whether the command of a menu bar or toolbar id enters a typed value first
// (its row's entersTypedValuesFirst); false for an id without a row.
bool commandEntersTypedValuesFirst(int id);
// Whether the command of a menu bar id is the focused text field's own when a
// field has the keyboard (Cut, Copy, Paste, Delete, Select All act on its text).
bool commandEditsAFocusedField(int id);
// The row's label without its shortcut; empty for a row without a label.
kel::core::stringw commandLabelWithoutShortcut(const SCommandRow& row);

// The update-UI answer for an id: its row's rule, else enabled for the rest
// of ID_UPDATE_UI_FIRST ... ID_UPDATE_UI_LAST, else unanswered.
SUpdateUiAnswer getUpdateUiAnswer(int id, const SUpdateUiState& state);
