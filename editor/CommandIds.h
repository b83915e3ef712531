#pragma once
// Command ids: fixed numbers shared by the menus, the toolbars, the context
// menus and the event tables of the editor and the main window. Ranges:
//   6000-6132  commands and controls of the main window's update-UI handler
//   6133-6137  timers and special windows
//   6139-6239  the component catalogue and the tool palette
// They live below the shell so the canvas, the tab and the palette can send
// them. This is the one place the numbers are written: code names them.
//
// Smaller windows reuse numbers of this range for their own controls (the
// update panel's buttons are 6000-6002 and its timer 6003); their own event
// tables take those events, so they never reach New, Open and Open Recent.
#include "texts/specialSymbols.h"

// Windows with their own event tables that reuse numbers of the range.
constexpr int ID_PROPERTY_REBUILD_TIMER = 6000; // the property window's deferred rebuild
constexpr int ID_UPDATE_PANEL_CLOSE = 6000;
constexpr int ID_UPDATE_PANEL_WEBSITE = 6001;
constexpr int ID_UPDATE_PANEL_REMIND_LATER = 6002;
constexpr int ID_UPDATE_PANEL_TIMER = 6003;

// ---- File menu
constexpr int ID_FILE_NEW = 6000;
constexpr int ID_FILE_OPEN = 6001;
constexpr int ID_FILE_OPEN_RECENT = 6002; // the item holding the recent-files submenu
constexpr int ID_FILE_SAVE = 6003;
constexpr int ID_FILE_SAVE_AS = 6004;
constexpr int ID_FILE_EXPORT_IMAGE = 6006;
constexpr int ID_EDIT_COPY_AS_IMAGE = 6007;
constexpr int ID_FILE_EXPORT_PDF = 6008;
constexpr int ID_FILE_PRINT = 6011;
constexpr int ID_FILE_PRINT_PREVIEW = 6012;
constexpr int ID_FILE_PRINT_SETUP = 6013;
constexpr int ID_FILE_QUIT = 6015;

// "Export Resolution": resolution n (1-4) is ID_EXPORT_RESOLUTION_FIRST + n - 1.
constexpr int ID_EXPORT_RESOLUTION_NORMAL = 6016;
constexpr int ID_EXPORT_RESOLUTION_IMPROVED = 6017;
constexpr int ID_EXPORT_RESOLUTION_HIGH = 6018;
constexpr int ID_EXPORT_RESOLUTION_VERY_HIGH = 6019;
constexpr int ID_EXPORT_RESOLUTION_FIRST = ID_EXPORT_RESOLUTION_NORMAL;
constexpr int ID_EXPORT_RESOLUTION_LAST = ID_EXPORT_RESOLUTION_VERY_HIGH;

// Recent files: the entry at index i of the list carries ID_FILE_RECENT_FIRST + i.
constexpr int ID_FILE_RECENT_FIRST = 6023;
constexpr int ID_FILE_RECENT_LAST = 6032;

// ---- Edit menu
constexpr int ID_EDIT_UNDO = 6033;
constexpr int ID_EDIT_REDO = 6034;
constexpr int ID_EDIT_CUT = 6036;
constexpr int ID_EDIT_COPY = 6037;
constexpr int ID_EDIT_PASTE = 6038;
constexpr int ID_EDIT_DELETE = 6039;
constexpr int ID_EDIT_SELECT_ALL = 6041;

// ---- Text symbols ("Insert Text Symbol"), numbered by the text table's list.
// No item carries 6044; the update-UI rule of the symbols starts there.
constexpr int ID_TEXT_SYMBOL_RULE_FIRST = 6044;
constexpr int ID_INSERT_TEXT_SYMBOL_FIRST = static_cast<int>(kFirstTextSymbolCommand);
constexpr int ID_INSERT_TEXT_SYMBOL_LAST = static_cast<int>(kLastTextSymbolCommand);
constexpr int ID_INSERT_EURO = ID_INSERT_TEXT_SYMBOL_FIRST;
constexpr int ID_INSERT_YEN = ID_INSERT_TEXT_SYMBOL_FIRST + 1;
constexpr int ID_INSERT_COPYRIGHT = ID_INSERT_TEXT_SYMBOL_FIRST + 2;
constexpr int ID_INSERT_TRADEMARK = ID_INSERT_TEXT_SYMBOL_FIRST + 3;
constexpr int ID_INSERT_REGISTERED = ID_INSERT_TEXT_SYMBOL_FIRST + 4;
constexpr int ID_INSERT_BULLET = ID_INSERT_TEXT_SYMBOL_FIRST + 5;
static_assert(ID_INSERT_BULLET == ID_INSERT_TEXT_SYMBOL_LAST, "six text symbols");

// ---- View menu (check items)
constexpr int ID_VIEW_DOCUMENT_EXPLORER = 6051;
constexpr int ID_VIEW_PROPERTIES = 6052;
constexpr int ID_VIEW_TOOLSET = 6053;
constexpr int ID_VIEW_OBJECT_OUTLINES = 6054;
constexpr int ID_VIEW_ELEMENT_BROWSER = 6059;
constexpr int ID_VIEW_GRID = 6060;
constexpr int ID_VIEW_SNAP_TO_GRID = 6061;

// ---- Stacking order. The canvas's context menu has ids of its own, which
// its event table keeps; the Edit menu's reach the main window, which runs
// the same commands on the current tab's canvas (editor/CommandTable.h).
constexpr int ID_EDITOR_MOVE_TO_FRONT = 6055;
constexpr int ID_EDITOR_MOVE_TO_BACK = 6056;
constexpr int ID_EDITOR_MOVE_FORWARD = 6057;
constexpr int ID_EDITOR_MOVE_BACK = 6058;
constexpr int ID_EDITOR_MOVE_FIRST = ID_EDITOR_MOVE_TO_FRONT;
constexpr int ID_EDITOR_MOVE_LAST = ID_EDITOR_MOVE_BACK;
constexpr int ID_MOVE_TO_FRONT = 6062;
constexpr int ID_MOVE_TO_BACK = 6063;
constexpr int ID_MOVE_FORWARD = 6064;
constexpr int ID_MOVE_BACK = 6065;
constexpr int ID_MOVE_FIRST = ID_MOVE_TO_FRONT;
constexpr int ID_MOVE_LAST = ID_MOVE_BACK;

// ---- Alignment and same size (the same ids in the menu bar and the canvas)
constexpr int ID_ALIGN_TOP = 6066;
constexpr int ID_ALIGN_BOTTOM = 6067;
constexpr int ID_ALIGN_LEFT = 6068;
constexpr int ID_ALIGN_RIGHT = 6069;
constexpr int ID_ALIGN_SAME_SIZE = 6070;
constexpr int ID_ALIGN_FIRST = ID_ALIGN_TOP;
constexpr int ID_ALIGN_LAST = ID_ALIGN_SAME_SIZE;

// ---- Table commands (the same ids in the menu bar and the canvas)
constexpr int ID_TABLE_INSERT_ROW_ABOVE = 6071;
constexpr int ID_TABLE_INSERT_ROW_BELOW = 6072;
constexpr int ID_TABLE_INSERT_COLUMN_LEFT = 6073;
constexpr int ID_TABLE_INSERT_COLUMN_RIGHT = 6074;
constexpr int ID_TABLE_DELETE_COLUMN = 6075;
constexpr int ID_TABLE_DELETE_ROW = 6076;
constexpr int ID_TABLE_DELETE_TABLE = 6077;
constexpr int ID_TABLE_SPLIT_VERTICALLY = 6078;
constexpr int ID_TABLE_SPLIT_HORIZONTALLY = 6079;
constexpr int ID_TABLE_MERGE_CELLS = 6080;
constexpr int ID_TABLE_FIRST = ID_TABLE_INSERT_ROW_ABOVE;
constexpr int ID_TABLE_LAST = ID_TABLE_MERGE_CELLS;

// The canvas's native in-place text control (a window id).
constexpr int ID_EDITOR_TEXT_CONTROL = 6081;

// ---- Help menu
constexpr int ID_HELP_ABOUT = 6082;
constexpr int ID_HELP_DOCUMENTATION = 6083;
constexpr int ID_HELP_WEBSITE = 6084;
constexpr int ID_HELP_SUPPORT = 6086;

// ---- Pages and folders (Insert menu, explorer context menu)
constexpr int ID_EXPLORER_OPEN_PAGE = 6088;
constexpr int ID_ADD_PAGE = 6089;
constexpr int ID_ADD_FOLDER = 6091;

// ---- Image commands of the canvas's context menu
constexpr int ID_IMAGE_ORIGINAL_SIZE = 6092;
constexpr int ID_IMAGE_RELOAD = 6093;

constexpr int ID_OPTIONS = 6096;

// ---- Controls of a page tab's two toolbars (their own handlers keep them
// up to date; both zoom boxes share one id).
constexpr int ID_ZOOM_BOX = 6102;
constexpr int ID_TAB_ADD_TOPIC = 6103;
constexpr int ID_TAB_ALIGN_LEFT = 6104;
constexpr int ID_TAB_ALIGN_RIGHT = 6105;
constexpr int ID_TAB_ALIGN_CENTER = 6106;
constexpr int ID_TAB_ALIGN_JUSTIFY = 6107;
constexpr int ID_TAB_BOLD = 6108;
constexpr int ID_TAB_ITALIC = 6109;
constexpr int ID_TAB_UNDERLINE = 6110;
constexpr int ID_TAB_TEXT_COLOR = 6111;
constexpr int ID_TAB_FONT_SIZE = 6112;
constexpr int ID_TAB_FONT_FACE = 6113;
constexpr int ID_TAB_RESERVED_6114 = 6114; // no control; left to the tab like its neighbours
constexpr int ID_TAB_BACKGROUND_COLOR = 6118;
constexpr int ID_TAB_TOPIC_LINE_COLOR = 6119;
constexpr int ID_TAB_STYLE = 6120;
constexpr int ID_TAB_LINE_DASH = 6121;
constexpr int ID_TAB_LINE_COLOR = 6122;
constexpr int ID_TAB_LINE_END_HEAD = 6123;
constexpr int ID_TAB_LINE_START_HEAD = 6124;
constexpr int ID_TAB_LINE_STYLE_DIRECT = 6125;
constexpr int ID_TAB_LINE_STYLE_POLYGONAL = 6126;
constexpr int ID_TAB_LINE_STYLE_CURVED = 6127;
constexpr int ID_TAB_LINE_STYLE_HANDDRAWN = 6128;
constexpr int ID_TAB_LINE_STYLE_RECTANGULAR = 6129;
constexpr int ID_TAB_LINE_STYLE_ROUND_RECTANGULAR = 6130;
constexpr int ID_TAB_LINE_HEAD_SIZE = 6131;

// Every id the main window's update-UI handler is asked about.
constexpr int ID_UPDATE_UI_FIRST = 6000;
constexpr int ID_UPDATE_UI_LAST = 6132;

// ---- Timers and special windows
constexpr int ID_SPLASH_TIMER = 6133;
// The page notebook's window id.
constexpr int ID_PAGE_NOTEBOOK = 6134;
constexpr int ID_TIMER_CARET = 6135;
constexpr int ID_TIMER_AUTO_SCROLL = 6136;
constexpr int ID_TIMER_ADD_TOPIC = 6137;

// ---- Component catalogue and tool palette. Row n of the catalogue carries
// ID_TOOL_FIRST + n (row 0 the selection tool, rows 1-19 the components);
// every shape of the palette's shape sets carries ID_TOOL_SHAPE.
constexpr int ID_TOOL_FIRST = 6139;
constexpr int ID_TOOL_SELECT = ID_TOOL_FIRST;
constexpr int ID_TOOL_SHAPE = 6159;
constexpr int ID_TOOL_LAST = 6239;
