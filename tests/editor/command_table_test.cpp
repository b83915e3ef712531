// The command table: every command once, each id finding its row, and the update-UI rules
// of its rows: an id and the program's state give enabled, checked, or left alone.
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <string>

#include "editor/CommandIds.h"
#include "editor/CommandTable.h"
#include "editor/EditorCommands.h"
#include "texts/uiTexts.h"

namespace {

// Expected answer: '+' on, '-' off, '.' left alone; 'x' not answered at all.
struct Expect {
    char enable;
    char check;
};

char symbolOf(UiSwitch value)
{
    return value == UiSwitch::On ? '+' : value == UiSwitch::Off ? '-' : '.';
}

std::string shown(const SUpdateUiAnswer& answer)
{
    if (!answer.handled)
        return "x";
    return std::string{symbolOf(answer.enable), symbolOf(answer.check)};
}

std::string expected(Expect e)
{
    return e.enable == 'x' ? "x" : std::string{e.enable, e.check};
}

// A page tab whose selection allows every editor command.
SUpdateUiState everythingPossible()
{
    SUpdateUiState state;
    state.hasEditor = true;
    state.canChangeZOrder = true;
    state.canAlignSelection = true;
    state.tableCellSelected = true;
    return state;
}

TEST(UpdateUiRules, OneTableOfIdsAndStates)
{
    struct Case {
        const char* name;
        std::function<void(SUpdateUiState&)> set;
        int first;
        int last;
        Expect answer;
    };
    auto none = [](SUpdateUiState&) {};
    auto noTab = [](SUpdateUiState& s) { s = everythingPossible(), s.hasEditor = false, s.editingText = true; };
    auto tab = [](SUpdateUiState& s) { s = everythingPossible(); };
    auto editing = [](SUpdateUiState& s) { s = everythingPossible(), s.editingText = true; };
    const Case cases[] = {
        // Undo and Redo follow the history: empty, after an edit, after an undo.
        {"empty history: undo", none, ID_EDIT_UNDO, ID_EDIT_UNDO, {'-', '.'}},
        {"empty history: redo", none, ID_EDIT_REDO, ID_EDIT_REDO, {'-', '.'}},
        {"after an edit: undo", [](SUpdateUiState& s) { s.canUndo = true; }, ID_EDIT_UNDO, ID_EDIT_UNDO, {'+', '.'}},
        {"after an edit: redo", [](SUpdateUiState& s) { s.canUndo = true; }, ID_EDIT_REDO, ID_EDIT_REDO, {'-', '.'}},
        {"after an undo: undo", [](SUpdateUiState& s) { s.canUndo = s.canRedo = true; }, ID_EDIT_UNDO,
         ID_EDIT_UNDO, {'+', '.'}},
        {"after an undo: redo", [](SUpdateUiState& s) { s.canUndo = s.canRedo = true; }, ID_EDIT_REDO,
         ID_EDIT_REDO, {'+', '.'}},
        // Without a tab Move, Align, Table and the symbols are off, whatever else holds.
        {"no tab: move", noTab, ID_MOVE_FIRST, ID_MOVE_LAST, {'-', '.'}},
        {"no tab: align", noTab, ID_ALIGN_FIRST, ID_ALIGN_LAST, {'-', '.'}},
        {"no tab: table", noTab, ID_TABLE_FIRST, ID_TABLE_LAST, {'-', '.'}},
        {"no tab: symbols", noTab, ID_TEXT_SYMBOL_RULE_FIRST, ID_INSERT_TEXT_SYMBOL_LAST, {'-', '.'}},
        // A tab without editing turns only the symbols off.
        {"tab: move", tab, ID_MOVE_FIRST, ID_MOVE_LAST, {'+', '.'}},
        {"tab: align", tab, ID_ALIGN_FIRST, ID_ALIGN_LAST, {'+', '.'}},
        {"tab: table", tab, ID_TABLE_FIRST, ID_TABLE_LAST, {'+', '.'}},
        {"tab: symbols", tab, ID_TEXT_SYMBOL_RULE_FIRST, ID_INSERT_TEXT_SYMBOL_LAST, {'-', '.'}},
        {"editing: symbols", editing, ID_TEXT_SYMBOL_RULE_FIRST, ID_INSERT_TEXT_SYMBOL_LAST, {'+', '.'}},
        // Each editor predicate switches its own group.
        {"one node: move", [](SUpdateUiState& s) { s.hasEditor = s.canChangeZOrder = true; }, ID_MOVE_FIRST,
         ID_MOVE_LAST, {'+', '.'}},
        {"one node: align", [](SUpdateUiState& s) { s.hasEditor = s.canChangeZOrder = true; }, ID_ALIGN_FIRST,
         ID_ALIGN_LAST, {'-', '.'}},
        {"one node: table", [](SUpdateUiState& s) { s.hasEditor = s.canChangeZOrder = true; }, ID_TABLE_FIRST,
         ID_TABLE_LAST, {'-', '.'}},
        // Panes and view switches are checked, their enabling left alone.
        {"properties shown", [](SUpdateUiState& s) { s.propertiesShown = true; }, ID_VIEW_PROPERTIES,
         ID_VIEW_PROPERTIES, {'.', '+'}},
        {"properties closed", none, ID_VIEW_PROPERTIES, ID_VIEW_PROPERTIES, {'.', '-'}},
        {"explorer", [](SUpdateUiState& s) { s.explorerShown = true; }, ID_VIEW_DOCUMENT_EXPLORER,
         ID_VIEW_DOCUMENT_EXPLORER, {'.', '+'}},
        {"toolset", [](SUpdateUiState& s) { s.toolsetShown = true; }, ID_VIEW_TOOLSET, ID_VIEW_TOOLSET, {'.', '+'}},
        {"element browser", [](SUpdateUiState& s) { s.elementBrowserShown = true; }, ID_VIEW_ELEMENT_BROWSER,
         ID_VIEW_ELEMENT_BROWSER, {'.', '+'}},
        {"element browser hidden", [](SUpdateUiState& s) { s.explorerShown = s.propertiesShown = true; },
         ID_VIEW_ELEMENT_BROWSER, ID_VIEW_ELEMENT_BROWSER, {'.', '-'}},
        {"start: outlines", none, ID_VIEW_OBJECT_OUTLINES, ID_VIEW_OBJECT_OUTLINES, {'.', '-'}},
        {"start: grid", none, ID_VIEW_GRID, ID_VIEW_GRID, {'.', '+'}},
        {"start: snap", none, ID_VIEW_SNAP_TO_GRID, ID_VIEW_SNAP_TO_GRID, {'.', '-'}},
        {"outlines on", [](SUpdateUiState& s) { s.viewFlags.showObjectOutlines = true; }, ID_VIEW_OBJECT_OUTLINES,
         ID_VIEW_OBJECT_OUTLINES, {'.', '+'}},
        {"snap on", [](SUpdateUiState& s) { s.viewFlags.snapToGrid = true; }, ID_VIEW_SNAP_TO_GRID,
         ID_VIEW_SNAP_TO_GRID, {'.', '+'}},
        // "High" is checked alone.
        {"high: normal", [](SUpdateUiState& s) { s.exportResolution = 3; }, ID_EXPORT_RESOLUTION_NORMAL,
         ID_EXPORT_RESOLUTION_IMPROVED, {'.', '-'}},
        {"high: high", [](SUpdateUiState& s) { s.exportResolution = 3; }, ID_EXPORT_RESOLUTION_HIGH,
         ID_EXPORT_RESOLUTION_HIGH, {'.', '+'}},
        {"high: very high", [](SUpdateUiState& s) { s.exportResolution = 3; }, ID_EXPORT_RESOLUTION_VERY_HIGH,
         ID_EXPORT_RESOLUTION_VERY_HIGH, {'.', '-'}},
        {"start: normal", none, ID_EXPORT_RESOLUTION_NORMAL, ID_EXPORT_RESOLUTION_NORMAL, {'.', '+'}},
        // Never disabled: the document commands, clipboard, export, print, recent files, help.
        {"file and edit", none, ID_FILE_NEW, ID_FILE_QUIT, {'+', '.'}},
        {"recent files", none, ID_FILE_RECENT_FIRST, ID_FILE_RECENT_LAST, {'+', '.'}},
        {"clipboard", none, ID_EDIT_CUT, ID_EDIT_SELECT_ALL, {'+', '.'}},
        {"help, pages, images, options", none, ID_EDITOR_TEXT_CONTROL, ID_OPTIONS, {'+', '.'}},
        // The tab's controls are the tab's, except the line toolbar's lists and head size.
        {"tab controls", editing, ID_ZOOM_BOX, ID_TAB_RESERVED_6114, {'x', 'x'}},
        {"tab colours and style", editing, ID_TAB_BACKGROUND_COLOR, ID_TAB_STYLE, {'x', 'x'}},
        {"line colour", editing, ID_TAB_LINE_COLOR, ID_TAB_LINE_COLOR, {'x', 'x'}},
        {"line styles", editing, ID_TAB_LINE_STYLE_DIRECT, ID_TAB_LINE_STYLE_ROUND_RECTANGULAR, {'x', 'x'}},
        {"dash list", none, ID_TAB_LINE_DASH, ID_TAB_LINE_DASH, {'+', '.'}},
        {"head lists", none, ID_TAB_LINE_END_HEAD, ID_TAB_LINE_START_HEAD, {'+', '.'}},
        {"head size", none, ID_TAB_LINE_HEAD_SIZE, ID_TAB_LINE_HEAD_SIZE, {'+', '.'}},
        {"last id of the range", none, ID_UPDATE_UI_LAST, ID_UPDATE_UI_LAST, {'+', '.'}},
        // Outside the range nobody answers.
        {"timers and notebook", none, ID_SPLASH_TIMER, ID_TIMER_ADD_TOPIC, {'x', 'x'}},
        {"catalogue", none, ID_TOOL_FIRST, ID_TOOL_LAST, {'x', 'x'}},
        {"below the range", none, ID_UPDATE_UI_FIRST - 1, ID_UPDATE_UI_FIRST - 1, {'x', 'x'}},
    };
    for (const Case& c : cases) {
        SUpdateUiState state;
        c.set(state);
        for (int id = c.first; id <= c.last; ++id) {
            EXPECT_EQ(shown(getUpdateUiAnswer(id, state)), expected(c.answer)) << c.name << ", id " << id;
        }
    }
}

// Each row once, in id order: every id of a row finds that row, a canvas id finds its
// command, and each label is a text of the UI text table (so a translation shows).
TEST(CommandTable, EveryIdFindsItsRowAndEveryLabelIsATranslatedText)
{
    std::set<const wchar_t* const*> texts;
    for (kel::u32 i = 0; i < kUiTextCount; ++i)
        texts.insert(getUiTextTable()[i].text);

    const SCommandRow* rows = getCommandTable();
    int previousLast = 0;
    for (std::size_t i = 0; i < getCommandTableSize(); ++i) {
        const SCommandRow& row = rows[i];
        SCOPED_TRACE(row.id);
        EXPECT_GT(row.id, previousLast) << "in id order, no id twice";
        EXPECT_LE(row.id, row.lastId);
        previousLast = row.lastId;
        for (int id = row.id; id <= row.lastId; ++id)
            EXPECT_EQ(findCommand(id), &row);
        if (row.label) {
            EXPECT_EQ(texts.count(row.label), 1u) << "a UI text";
            EXPECT_FALSE(commandLabelWithoutShortcut(row).empty());
        }
        // Canvas commands alone carry a canvas id and an action, and run under both ids.
        const bool canvas = row.target == CommandTarget::CurrentCanvas;
        EXPECT_EQ(row.canvasAction != nullptr, canvas);
        EXPECT_EQ(row.canvasId != 0, canvas);
        EXPECT_EQ(findCanvasCommand(row.id), canvas ? &row : nullptr);
        EXPECT_EQ(EditorCommands::servesCommand(row.id), canvas);
        if (canvas) {
            EXPECT_EQ(findCanvasCommand(row.canvasId), &row);
            EXPECT_TRUE(EditorCommands::servesCommand(row.canvasId));
        }
    }
    // The canvas's own stacking ids have no row of the menu bar: the update-UI pass enables them.
    for (int id = ID_EDITOR_MOVE_FIRST; id <= ID_EDITOR_MOVE_LAST; ++id) {
        EXPECT_EQ(findCommand(id), nullptr) << id;
        ASSERT_NE(findCanvasCommand(id), nullptr) << id;
        EXPECT_EQ(findCanvasCommand(id)->id, ID_MOVE_FIRST + (id - ID_EDITOR_MOVE_FIRST)) << id;
    }
    for (int id : {ID_FILE_NEW - 1, ID_TOOL_FIRST, ID_TIMER_CARET, ID_EDITOR_TEXT_CONTROL}) {
        EXPECT_EQ(findCommand(id), nullptr) << id;
        EXPECT_EQ(findCanvasCommand(id), nullptr) << id;
    }
    EXPECT_EQ(findCanvasCommand(ID_EDIT_COPY), nullptr) << "the main window's";
}

TEST(CommandTable, LabelsKeepTheirShortcutsAfterTheTab)
{
    EXPECT_EQ(std::wstring(*findCommand(ID_FILE_NEW)->label), L"New\tCtrl+N");
    EXPECT_EQ(std::wstring(commandLabelWithoutShortcut(*findCommand(ID_FILE_NEW)).c_str()), L"New");
    EXPECT_EQ(std::wstring(commandLabelWithoutShortcut(*findCommand(ID_FILE_OPEN)).c_str()), L"Open...");
    EXPECT_EQ(std::wstring(commandLabelWithoutShortcut(*findCommand(ID_EDIT_DELETE)).c_str()), L"Delete");
    EXPECT_TRUE(commandLabelWithoutShortcut(*findCommand(ID_FILE_RECENT_FIRST)).empty()) << "a path, set elsewhere";
    EXPECT_EQ(findCommand(ID_VIEW_GRID)->item, CommandItem::Check);
    EXPECT_EQ(findCommand(ID_TAB_BOLD)->target, CommandTarget::DocumentTab);
    EXPECT_EQ(findCommand(ID_OPTIONS)->target, CommandTarget::MainWindow);
}

} // namespace
