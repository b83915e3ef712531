/*
 * Answers whether a command's item is enabled or checked by looking its id up in kRules, a table
 * that pairs id ranges with small rule functions. getUpdateUiAnswer turns away ids outside the
 * overall range, calls the function of the first row holding the id, and enables what no row
 * holds. The functions read only the id and the state passed in and keep nothing between calls, so
 * equal questions get equal answers.
 */
#include "app/UpdateUiRules.h"

#include "editor/CommandIds.h"

namespace {

// One row: ids first to last answered by one rule; the first row holding an id answers.
struct SUpdateUiRule {
    // Both ends belong to the row; a row for a single id repeats it.
    int first;
    int last;
    // The id is passed on so that one function can serve several ids, as exportResolution and
    // paneShown do; the others ignore it.
    SUpdateUiAnswer (*answer)(int id, const SUpdateUiState& state);
};

UiSwitch switchOf(bool on)
{
    return on ? UiSwitch::On : UiSwitch::Off;
}

SUpdateUiAnswer enabledWhen(bool on)
{
    // check stays Leave, so a rule built on this never touches a check mark.
    SUpdateUiAnswer answer;
    answer.handled = true;
    answer.enable = switchOf(on);
    return answer;
}

// Checked or not; whether the item is enabled stays as it is.
SUpdateUiAnswer checkedWhen(bool on)
{
    SUpdateUiAnswer answer;
    answer.handled = true;
    answer.check = switchOf(on);
    return answer;
}

SUpdateUiAnswer exportResolution(int id, const SUpdateUiState& state)
{
    // Ids count up from resolution 1: with exportResolution 3, only ID_EXPORT_RESOLUTION_FIRST + 2
    // is checked.
    return checkedWhen(state.exportResolution == id - ID_EXPORT_RESOLUTION_FIRST + 1);
}

SUpdateUiAnswer undo(int, const SUpdateUiState& state)
{
    return enabledWhen(state.canUndo);
}

SUpdateUiAnswer redo(int, const SUpdateUiState& state)
{
    return enabledWhen(state.canRedo);
}

SUpdateUiAnswer textSymbols(int, const SUpdateUiState& state)
{
    return enabledWhen(state.hasEditor && state.editingText);
}

SUpdateUiAnswer paneShown(int id, const SUpdateUiState& state)
{
    switch (id) {
    case ID_VIEW_DOCUMENT_EXPLORER:
        return checkedWhen(state.explorerShown);
    case ID_VIEW_PROPERTIES:
        return checkedWhen(state.propertiesShown);
    case ID_VIEW_TOOLSET:
        return checkedWhen(state.toolsetShown);
    // Serves ID_VIEW_ELEMENT_BROWSER, which reaches this function through its own row.
    default:
        return checkedWhen(state.elementBrowserShown);
    }
}

SUpdateUiAnswer objectOutlines(int, const SUpdateUiState& state)
{
    return checkedWhen(state.viewFlags.showObjectOutlines);
}

SUpdateUiAnswer grid(int, const SUpdateUiState& state)
{
    return checkedWhen(state.viewFlags.showGrid);
}

SUpdateUiAnswer snapToGrid(int, const SUpdateUiState& state)
{
    return checkedWhen(state.viewFlags.snapToGrid);
}

SUpdateUiAnswer stackingOrder(int, const SUpdateUiState& state)
{
    // Without an editor the commands are disabled, whatever canChangeZOrder says; alignment and
    // tableCommands work alike.
    return enabledWhen(state.hasEditor && state.canChangeZOrder);
}

SUpdateUiAnswer alignment(int, const SUpdateUiState& state)
{
    return enabledWhen(state.hasEditor && state.canAlignSelection);
}

SUpdateUiAnswer tableCommands(int, const SUpdateUiState& state)
{
    return enabledWhen(state.hasEditor && state.tableCellSelected);
}

// The page tab keeps these controls up to date itself.
SUpdateUiAnswer leftToTheTab(int, const SUpdateUiState&)
{
    // handled stays false. Without these rows, ids within the overall range would reach the end of
    // getUpdateUiAnswer and be enabled on every pass.
    return SUpdateUiAnswer();
}

const SUpdateUiRule kRules[] = {
    {ID_EXPORT_RESOLUTION_FIRST, ID_EXPORT_RESOLUTION_LAST, exportResolution},
    {ID_EDIT_UNDO, ID_EDIT_UNDO, undo},
    {ID_EDIT_REDO, ID_EDIT_REDO, redo},
    {ID_TEXT_SYMBOL_RULE_FIRST, ID_INSERT_TEXT_SYMBOL_LAST, textSymbols},
    {ID_VIEW_DOCUMENT_EXPLORER, ID_VIEW_TOOLSET, paneShown},
    {ID_VIEW_ELEMENT_BROWSER, ID_VIEW_ELEMENT_BROWSER, paneShown},
    {ID_VIEW_OBJECT_OUTLINES, ID_VIEW_OBJECT_OUTLINES, objectOutlines},
    {ID_VIEW_GRID, ID_VIEW_GRID, grid},
    {ID_VIEW_SNAP_TO_GRID, ID_VIEW_SNAP_TO_GRID, snapToGrid},
    {ID_MOVE_FIRST, ID_MOVE_LAST, stackingOrder},
    {ID_ALIGN_FIRST, ID_ALIGN_LAST, alignment},
    {ID_TABLE_FIRST, ID_TABLE_LAST, tableCommands},
    // The tab's controls, except the line toolbar's dash, head and head-size
    // lists: every pass enables those, also right after the line toolbar's
    // own refresh disabled them.
    {ID_ZOOM_BOX, ID_TAB_RESERVED_6114, leftToTheTab},
    {ID_TAB_BACKGROUND_COLOR, ID_TAB_STYLE, leftToTheTab},
    {ID_TAB_LINE_COLOR, ID_TAB_LINE_COLOR, leftToTheTab},
    {ID_TAB_LINE_STYLE_DIRECT, ID_TAB_LINE_STYLE_ROUND_RECTANGULAR, leftToTheTab},
};

} // namespace

SUpdateUiAnswer getUpdateUiAnswer(int id, const SUpdateUiState& state)
{
    if (id < ID_UPDATE_UI_FIRST || id > ID_UPDATE_UI_LAST)
        return SUpdateUiAnswer();
    for (const SUpdateUiRule& rule : kRules)
        if (id >= rule.first && id <= rule.last)
            return rule.answer(id, state);
    return enabledWhen(true);
}
