/*
 * Answers questions about a command id from one constant table of rows. The small builder
 * functions fill in the fields a kind of row has in common, and the table names only what differs.
 * A lookup scans the rows for the id, and the update-UI answer then calls the rule stored in the
 * row with the id and a snapshot of the window's state. Canvas rows also store the function that
 * runs the command, found under either the menu's id or the canvas's own. Nothing here changes
 * after start-up, so the functions can be called in any order.
 */
#include "editor/CommandTable.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/menuLabels.h"
#include "texts/uiTexts.h"

namespace {

// ---- Update-UI rules

UiSwitch switchOf(bool on)
{
    // Leave is never returned, so a rule that must not touch a switch has to leave that field at
    // its default.
    return on ? UiSwitch::On : UiSwitch::Off;
}

// The answer counts as handled even when on is false, because the main window then has to switch
// the item off. The check mark keeps its default of Leave.
SUpdateUiAnswer enabledWhen(bool on)
{
    SUpdateUiAnswer answer;
    answer.handled = true;
    answer.enable = switchOf(on);
    return answer;
}

// Checked or not; whether the item is enabled stays as it is.
SUpdateUiAnswer checkedWhen(bool on)
{
    // Since enable stays at Leave, a check item is neither enabled nor disabled by these answers.
    SUpdateUiAnswer answer;
    answer.handled = true;
    answer.check = switchOf(on);
    return answer;
}

// One rule serves the four resolution items and tells them apart by the id asked about. For 6018
// the sum is 6018 - 6016 + 1 = 3, so that item is checked while exportResolution is 3. The items
// act like radio buttons: at most one matches, and a value outside 1-4 checks none.
SUpdateUiAnswer exportResolution(int id, const SUpdateUiState& state)
{
    return checkedWhen(state.exportResolution == id - ID_EXPORT_RESOLUTION_FIRST + 1);
}

// Needs no hasEditor test of its own: canUndo starts as false and is the whole condition.
SUpdateUiAnswer undo(int, const SUpdateUiState& state)
{
    return enabledWhen(state.canUndo);
}

SUpdateUiAnswer redo(int, const SUpdateUiState& state)
{
    return enabledWhen(state.canRedo);
}

// A symbol goes into text being edited in place, so an open page alone is not enough to enable the
// items.
SUpdateUiAnswer textSymbols(int, const SUpdateUiState& state)
{
    return enabledWhen(state.hasEditor && state.editingText);
}

SUpdateUiAnswer explorerShown(int, const SUpdateUiState& state)
{
    return checkedWhen(state.explorerShown);
}

SUpdateUiAnswer propertiesShown(int, const SUpdateUiState& state)
{
    return checkedWhen(state.propertiesShown);
}

SUpdateUiAnswer toolsetShown(int, const SUpdateUiState& state)
{
    return checkedWhen(state.toolsetShown);
}

SUpdateUiAnswer elementBrowserShown(int, const SUpdateUiState& state)
{
    return checkedWhen(state.elementBrowserShown);
}

// This and the next two rules read the view flags, while the pane rules above read the separate
// shown fields of the state.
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

// Shared by the four stacking rows. Without an open page tab the items are off whatever the
// predicate holds.
SUpdateUiAnswer stackingOrder(int, const SUpdateUiState& state)
{
    return enabledWhen(state.hasEditor && state.canChangeZOrder);
}

// Make Same Size uses this rule too, so it is enabled under the same condition as the four edge
// alignments.
SUpdateUiAnswer alignment(int, const SUpdateUiState& state)
{
    return enabledWhen(state.hasEditor && state.canAlignSelection);
}

// One test covers all ten table commands. It does not look at the id, so inserting, deleting,
// splitting and merging are enabled and disabled together.
SUpdateUiAnswer tableCommands(int, const SUpdateUiState& state)
{
    return enabledWhen(state.hasEditor && state.tableCellSelected);
}

// The page tab keeps these controls up to date itself.
SUpdateUiAnswer leftToTheTab(int, const SUpdateUiState&)
{
    // The default answer has handled false, so the event goes on to the tab. This differs from a
    // null rule, for which getUpdateUiAnswer enables the control.
    return SUpdateUiAnswer();
}

// ---- Rows

using Label = const wchar_t* const*;

// A command of the main window's menus or toolbar.
constexpr SCommandRow command(int id, Label label, const char* icon = nullptr, const char* toolIcon = nullptr,
                              UpdateUiRule rule = nullptr)
{
    // The values follow the field order of SCommandRow, so a field added in the middle of the
    // struct shifts them in all the builders. Giving id twice makes a range of one, 0 means no
    // canvas id, and the omitted last field takes its default of false.
    return {id, id, 0, label, icon, toolIcon, CommandItem::Normal, CommandTarget::MainWindow, rule, nullptr};
}

// The rule comes before the tool icon and has no default, because a check item without a rule
// would never have its mark updated from the table.
constexpr SCommandRow checkCommand(int id, Label label, UpdateUiRule rule, const char* toolIcon = nullptr)
{
    return {id, id, 0, label, nullptr, toolIcon, CommandItem::Check, CommandTarget::MainWindow, rule, nullptr};
}

// Like ids whose items are made elsewhere (a recent file's item shows its path).
constexpr SCommandRow commandRange(int first, int last)
{
    // Both ends belong to the range: the recent files take 6023 to 6032, ten ids in one row. With
    // a null label, commandLabelWithoutShortcut gives an empty text for such a row.
    return {first,   last,   0, nullptr, nullptr, nullptr, CommandItem::Normal, CommandTarget::MainWindow,
            nullptr, nullptr};
}

// A command of the main window's that saves, exports, prints, closes or
// replaces the document: a typed value is entered first.
constexpr SCommandRow documentCommand(SCommandRow row)
{
    // The row is a copy, so this can wrap the result of any other builder, a single command or a
    // range, and change just the one flag.
    row.entersTypedValuesFirst = true;
    return row;
}

// A command of the current tab's canvas, under the menu bar's id and the canvas's own.
constexpr SCommandRow canvasCommand(int id, int canvasId, Label label, const char* icon, UpdateUiRule rule,
                                    CanvasAction action)
{
    // The two ids differ for the stacking moves (6062 in the menu bar, 6055 on the canvas) and are
    // equal for alignment, tables and images. The action has no default, since a CurrentCanvas row
    // is run through it.
    return {id, id, canvasId, label, icon, nullptr, CommandItem::Normal, CommandTarget::CurrentCanvas, rule, action};
}

// A tool or control of a page tab's toolbars; label is its tooltip.
constexpr SCommandRow tabControl(int id, Label label = nullptr, const char* icon = nullptr,
                                 const char* toolIcon = nullptr, UpdateUiRule rule = leftToTheTab)
{
    // Leaving out the rule hands the control to the tab. A row that passes nullptr in its place
    // gets the opposite: the main window enables the control at each update.
    return {id, id, 0, label, icon, toolIcon, CommandItem::Normal, CommandTarget::DocumentTab, rule, nullptr};
}

// Passes the id on, so one function can serve all the table rows. That works because the table
// commands have the same id in the menu bar and on the canvas. The stacking actions ignore their
// id, which may be either of two.
SEditOutcome tableEdit(EditorCommands& commands, int id)
{
    return commands.editTable(id);
}

// Lookups return the first row that holds an id, so no two rows may cover the same one. A command
// without a rule, such as Cut or Paste, is enabled whatever the state. An id of the update-UI
// range may also have no row at all, as 6088 does, and is then enabled too. A new command needs
// its row here to get a label, an icon or a rule.
const SCommandRow kCommands[] = {
    // ---- File
    documentCommand(command(ID_FILE_NEW, &sMenuFileNew, "file_new", "png_file_new")),
    documentCommand(command(ID_FILE_OPEN, &sMenuFileOpen, "png_file_open", "png_file_open")),
    command(ID_FILE_OPEN_RECENT, &sMenuFileOpenRecent),
    documentCommand(command(ID_FILE_SAVE, &sMenuFileSave, "file_save", "png_file_save")),
    documentCommand(command(ID_FILE_SAVE_AS, &sMenuFileSaveAs, "file_save")),
    documentCommand(command(ID_FILE_EXPORT_IMAGE, &sMenuFileSaveAsImage, "png_file_image_save", "png_file_image_save")),
    documentCommand(
        command(ID_EDIT_COPY_AS_IMAGE, &sMenuFileCopyAsImage, "png_file_image_copy", "png_file_image_copy")),
    documentCommand(command(ID_FILE_EXPORT_PDF, &sMenuFileSaveAsPDF, "png_file_pdf_save", "png_file_pdf_save")),
    documentCommand(command(ID_FILE_PRINT, &sMenuFilePrint, "png_file_print", "png_file_print")),
    documentCommand(command(ID_FILE_PRINT_PREVIEW, &sMenuFilePrintPreview)),
    command(ID_FILE_PRINT_SETUP, &sMenuFilePrintSetup),
    documentCommand(command(ID_FILE_QUIT, &sMenuFileQuit)),
    checkCommand(ID_EXPORT_RESOLUTION_NORMAL, &sMenuExportQualityNormal, exportResolution),
    checkCommand(ID_EXPORT_RESOLUTION_IMPROVED, &sMenuExportQualityHigh, exportResolution),
    checkCommand(ID_EXPORT_RESOLUTION_HIGH, &sMenuExportQualityVeryHigh, exportResolution),
    checkCommand(ID_EXPORT_RESOLUTION_VERY_HIGH, &sMenuExportQualityExtreme, exportResolution),
    documentCommand(commandRange(ID_FILE_RECENT_FIRST, ID_FILE_RECENT_LAST)),
    // ---- Edit
    command(ID_EDIT_UNDO, &sMenuEditUndo, "png_undo", "png_undo", undo),
    command(ID_EDIT_REDO, &sMenuEditRedo, "png_redo", "png_redo", redo),
    command(ID_EDIT_CUT, &sMenuEditCut, "edit_cut"),
    command(ID_EDIT_COPY, &sMenuEditCopy, "edit_copy"),
    command(ID_EDIT_PASTE, &sMenuEditPaste, "edit_paste"),
    command(ID_EDIT_DELETE, &sMenuEditDelete, "edit_delete"),
    command(ID_EDIT_SELECT_ALL, &sMenuEditSelectAll),
    // ---- Text symbols; no item carries the first id, which follows their rule.
    command(ID_TEXT_SYMBOL_RULE_FIRST, nullptr, nullptr, nullptr, textSymbols),
    command(ID_INSERT_EURO, &sMenuInsertSpecialSymbolEuro, nullptr, nullptr, textSymbols),
    command(ID_INSERT_YEN, &sMenuInsertSpecialSymbolYen, nullptr, nullptr, textSymbols),
    command(ID_INSERT_COPYRIGHT, &sMenuInsertSpecialSymbolCopy, nullptr, nullptr, textSymbols),
    command(ID_INSERT_TRADEMARK, &sMenuInsertSpecialSymbolTrade, nullptr, nullptr, textSymbols),
    command(ID_INSERT_REGISTERED, &sMenuInsertSpecialSymbolReg, nullptr, nullptr, textSymbols),
    command(ID_INSERT_BULLET, &sMenuInsertSpecialSymbolBullet, nullptr, nullptr, textSymbols),
    // ---- View: panes and view switches (Show Properties is a tool of a mind map's tab too)
    checkCommand(ID_VIEW_DOCUMENT_EXPLORER, &sMenuViewDocExplorer, explorerShown),
    checkCommand(ID_VIEW_PROPERTIES, &sMenuViewProperties, propertiesShown, "scene_settings"),
    checkCommand(ID_VIEW_TOOLSET, &sMenuViewToolset, toolsetShown),
    checkCommand(ID_VIEW_OBJECT_OUTLINES, &sMenuViewShowOutlines, objectOutlines),
    checkCommand(ID_VIEW_ELEMENT_BROWSER, &sMenuViewElementBrowser, elementBrowserShown),
    checkCommand(ID_VIEW_GRID, &sMenuViewShowGrid, grid),
    checkCommand(ID_VIEW_SNAP_TO_GRID, &sMenuViewSnapToGrid, snapToGrid),
    // ---- Stacking order, alignment and tables: the current tab's canvas
    canvasCommand(ID_MOVE_TO_FRONT, ID_EDITOR_MOVE_TO_FRONT, &sMenuViewMoveToFront, "move_tofront", stackingOrder,
                  [](EditorCommands& c, int) { return c.moveToFront(); }),
    canvasCommand(ID_MOVE_TO_BACK, ID_EDITOR_MOVE_TO_BACK, &sMenuViewMoveToBack, "move_toback", stackingOrder,
                  [](EditorCommands& c, int) { return c.moveToBack(); }),
    canvasCommand(ID_MOVE_FORWARD, ID_EDITOR_MOVE_FORWARD, &sMenuViewMoveForward, "move_forward", stackingOrder,
                  [](EditorCommands& c, int) { return c.moveForward(); }),
    canvasCommand(ID_MOVE_BACK, ID_EDITOR_MOVE_BACK, &sMenuViewMoveBack, "move_back", stackingOrder,
                  [](EditorCommands& c, int) { return c.moveBackward(); }),
    canvasCommand(ID_ALIGN_TOP, ID_ALIGN_TOP, &sMenuViewAlignTop, "aligntotop", alignment,
                  [](EditorCommands& c, int) { return c.align(AlignEdge::Top); }),
    canvasCommand(ID_ALIGN_BOTTOM, ID_ALIGN_BOTTOM, &sMenuViewAlignBottom, "aligntobottom", alignment,
                  [](EditorCommands& c, int) { return c.align(AlignEdge::Bottom); }),
    canvasCommand(ID_ALIGN_LEFT, ID_ALIGN_LEFT, &sMenuViewAlignLeft, "aligntoleft", alignment,
                  [](EditorCommands& c, int) { return c.align(AlignEdge::Left); }),
    canvasCommand(ID_ALIGN_RIGHT, ID_ALIGN_RIGHT, &sMenuViewAlignRight, "aligntoright", alignment,
                  [](EditorCommands& c, int) { return c.align(AlignEdge::Right); }),
    canvasCommand(ID_ALIGN_SAME_SIZE, ID_ALIGN_SAME_SIZE, &sMenuViewAlignMakeSameSize, "makesamesize", alignment,
                  [](EditorCommands& c, int) { return c.makeSameSize(); }),
    canvasCommand(ID_TABLE_INSERT_ROW_ABOVE, ID_TABLE_INSERT_ROW_ABOVE, &sTableEditInsertRowAbove,
                  "tableedit_insert_row_above", tableCommands, tableEdit),
    canvasCommand(ID_TABLE_INSERT_ROW_BELOW, ID_TABLE_INSERT_ROW_BELOW, &sTableEditInsertRowBelow,
                  "tableedit_insert_row_below", tableCommands, tableEdit),
    canvasCommand(ID_TABLE_INSERT_COLUMN_LEFT, ID_TABLE_INSERT_COLUMN_LEFT, &sTableEditInsertColumnLeft,
                  "tableedit_insert_column_left", tableCommands, tableEdit),
    canvasCommand(ID_TABLE_INSERT_COLUMN_RIGHT, ID_TABLE_INSERT_COLUMN_RIGHT, &sTableEditInsertColumnRight,
                  "tableedit_insert_column_right", tableCommands, tableEdit),
    canvasCommand(ID_TABLE_DELETE_COLUMN, ID_TABLE_DELETE_COLUMN, &sTableEditInsertDeleteColumn,
                  "tableedit_delete_column", tableCommands, tableEdit),
    canvasCommand(ID_TABLE_DELETE_ROW, ID_TABLE_DELETE_ROW, &sTableEditInsertDeleteRow, "tableedit_delete_row",
                  tableCommands, tableEdit),
    canvasCommand(ID_TABLE_DELETE_TABLE, ID_TABLE_DELETE_TABLE, &sTableEditDeleteAll, "edit_delete", tableCommands,
                  tableEdit),
    canvasCommand(ID_TABLE_SPLIT_VERTICALLY, ID_TABLE_SPLIT_VERTICALLY, &sTableEditSplitCellVertically, nullptr,
                  tableCommands, tableEdit),
    canvasCommand(ID_TABLE_SPLIT_HORIZONTALLY, ID_TABLE_SPLIT_HORIZONTALLY, &sTableEditSplitCellHorizontally, nullptr,
                  tableCommands, tableEdit),
    canvasCommand(ID_TABLE_MERGE_CELLS, ID_TABLE_MERGE_CELLS, &sTableEditMergeCells, nullptr, tableCommands, tableEdit),
    // ---- Help
    command(ID_HELP_ABOUT, &sMenuHelpAbout),
    command(ID_HELP_DOCUMENTATION, &sMenuHelpContent),
    command(ID_HELP_WEBSITE, &sMenuHelpWebsite),
    command(ID_HELP_SUPPORT, &sMenuHelpSupport),
    // ---- Pages and folders
    command(ID_ADD_PAGE, &sMenuEditAddPage, "htmlpageadd"),
    command(ID_ADD_FOLDER, &sMenuEditAddFolder, "folder"),
    // ---- The image commands of the canvas's context menu (no menu-bar id of their own)
    canvasCommand(ID_IMAGE_ORIGINAL_SIZE, ID_IMAGE_ORIGINAL_SIZE, &sEditResizeToOriginalSize, nullptr, nullptr,
                  [](EditorCommands& c, int) { return c.restoreOriginalImageSize(); }),
    canvasCommand(ID_IMAGE_RELOAD, ID_IMAGE_RELOAD, &sEditReloadImageFromDisk, nullptr, nullptr,
                  [](EditorCommands& c, int) { return c.reloadImageFromDisk(); }),
    command(ID_OPTIONS, &sMenuPublishOptions, "publish_settings", "png_publish_settings"),
    // ---- A page tab's toolbars. The line toolbar's dash, head and head-size
    // lists are enabled at every pass, also right after the line toolbar's own
    // refresh disabled them.
    tabControl(ID_ZOOM_BOX),
    tabControl(ID_TAB_ADD_TOPIC, &sMindMapCmdAddTopic, nullptr, "cmd_add_topic"),
    tabControl(ID_TAB_ALIGN_LEFT, &sTextFormatLeft, "text_align_left", "png_text_align_left"),
    tabControl(ID_TAB_ALIGN_RIGHT, &sTextFormatRight, "text_align_right", "png_text_align_right"),
    tabControl(ID_TAB_ALIGN_CENTER, &sTextFormatCenter, "text_align_center", "png_text_align_center"),
    tabControl(ID_TAB_ALIGN_JUSTIFY, &sTextFormatJustify, "text_align_justify", "png_text_align_justify"),
    tabControl(ID_TAB_BOLD, &sTextFormatBold, "text_bold", "png_text_bold"),
    tabControl(ID_TAB_ITALIC, &sTextFormatItalic, "text_italic", "png_text_italic"),
    tabControl(ID_TAB_UNDERLINE, &sTextFormatUnderline, "text_underline", "png_text_align_underline"),
    tabControl(ID_TAB_TEXT_COLOR, &sToolTipTextColor),
    tabControl(ID_TAB_FONT_SIZE),
    tabControl(ID_TAB_FONT_FACE),
    tabControl(ID_TAB_RESERVED_6114),
    tabControl(ID_TAB_BACKGROUND_COLOR, &sToolTipBackgroundColor, nullptr, "png_comp_shape_rhombus"),
    tabControl(ID_TAB_TOPIC_LINE_COLOR, &sToolTipLineColor, nullptr, "png_linestyle_1"),
    tabControl(ID_TAB_STYLE, &sLinkStyleSectionTitle),
    tabControl(ID_TAB_LINE_DASH, nullptr, nullptr, nullptr, nullptr),
    tabControl(ID_TAB_LINE_COLOR, &sWebBackgroundModeColor),
    tabControl(ID_TAB_LINE_END_HEAD, nullptr, nullptr, nullptr, nullptr),
    tabControl(ID_TAB_LINE_START_HEAD, nullptr, nullptr, nullptr, nullptr),
    tabControl(ID_TAB_LINE_STYLE_DIRECT, &sToolNameLineStyleDirect, nullptr, "png_comp_shape_line"),
    tabControl(ID_TAB_LINE_STYLE_POLYGONAL, &sToolNameLineStylePolygonal, nullptr, "png_comp_shape_line_polygonal"),
    tabControl(ID_TAB_LINE_STYLE_CURVED, &sToolNameLineStyleRoundCorners, nullptr, "png_comp_shape_line_roundcornered"),
    tabControl(ID_TAB_LINE_STYLE_HANDDRAWN, &sToolNameLineStyleRound, nullptr, "png_comp_shape_line_handdrawn"),
    tabControl(ID_TAB_LINE_STYLE_RECTANGULAR, &sToolNameLineStyleRectangular, nullptr,
               "png_comp_shape_line_rectangular"),
    tabControl(ID_TAB_LINE_STYLE_ROUND_RECTANGULAR, &sToolNameLineStyleRoundRectangular, nullptr,
               "png_comp_shape_line_rectangular_round"),
    tabControl(ID_TAB_LINE_HEAD_SIZE, nullptr, nullptr, nullptr, nullptr),
};

// For a row of one id, lastId equals id and this is a plain comparison. For the recent files, 6025
// lies between 6023 and 6032 and is held. The canvas's own id is not looked at.
bool holds(const SCommandRow& row, int id)
{
    return id >= row.id && id <= row.lastId;
}

} // namespace

// The rows last as long as the program, so callers may keep the pointer. No end marker closes the
// table; a loop over it must stop at getCommandTableSize.
const SCommandRow* getCommandTable()
{
    return kCommands;
}

std::size_t getCommandTableSize()
{
    // This works only where kCommands is visible as an array. On the pointer from getCommandTable
    // the same division would give a wrong count.
    return sizeof(kCommands) / sizeof(kCommands[0]);
}

// Does not match canvas ids: 6055 gives null, although the row of 6062 names it as its canvasId.
// Use findCanvasCommand for ids that may come from the context menu.
const SCommandRow* findCommand(int id)
{
    for (const SCommandRow& row : kCommands)
        if (holds(row, id))
            return &row;
    return nullptr;
}

bool commandEntersTypedValuesFirst(int id)
{
    const SCommandRow* row = findCommand(id);
    // The null test comes first because ids without a row are allowed here. Save (6003) and each
    // recent file give true, Print Setup (6013) gives false.
    return row && row->entersTypedValuesFirst;
}

bool commandEditsAFocusedField(int id)
{
    // This list stands apart from the table, so a new editing command has to be added here by
    // hand. Undo and Redo are not in it and give false even while a field has the keyboard.
    switch (id) {
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
    case ID_EDIT_DELETE:
    case ID_EDIT_SELECT_ALL:
        return true;
    default:
        return false;
    }
}

const SCommandRow* findCanvasCommand(int id)
{
    // The target is tested first because rows of other kinds carry canvasId 0, which an id of 0
    // would otherwise match. Both 6062 and 6055 lead to the Move to Front row, while 6000 gives
    // null, as its row belongs to the main window.
    for (const SCommandRow& row : kCommands)
        if (row.target == CommandTarget::CurrentCanvas && (holds(row, id) || row.canvasId == id))
            return &row;
    return nullptr;
}

kel::core::stringw commandLabelWithoutShortcut(const SCommandRow& row)
{
    // The label is read through the pointer at each call, so the result follows the current value
    // of the text variable. The null test must stay, since range rows and some tab controls have
    // no label.
    return row.label ? stripMenuAccelerator(*row.label) : kel::core::stringw();
}

SUpdateUiAnswer getUpdateUiAnswer(int id, const SUpdateUiState& state)
{
    // Ids beyond the range, such as the timers from 6133 and the tools from 6139, are returned
    // unhandled so that other handlers can take them.
    if (id < ID_UPDATE_UI_FIRST || id > ID_UPDATE_UI_LAST)
        return SUpdateUiAnswer();
    const SCommandRow* row = findCommand(id);
    // The rule receives the id asked about and not row->id, which lets one rule answer for several
    // ids.
    if (row && row->rule)
        return row->rule(id, state);
    // Reached by ids without a row and by rows with a null rule. It switches the item on rather
    // than leaving it, which is what enables the line toolbar's lists again after something else
    // has disabled them.
    return enabledWhen(true);
}
