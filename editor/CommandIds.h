#pragma once
// Command ids: fixed numbers shared by the menus, the toolbars, the context
// menus and the event tables of the editor and the main window. Ranges:
//   6000-6132  commands and controls of the main window's update-UI handler
//   6133-6137  timers and special windows
//   6139-6239  the component catalogue and the tool palette
// They live below the shell so the canvas and the palette can send them.
// The update panel gives 6000-6002 to its own buttons; its own event table
// handles them, so they never reach New, Open and Open Recent.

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

// Recent files: the entry at index i of the list carries ID_FILE_RECENT_FIRST + i.
constexpr int ID_FILE_RECENT_FIRST = 6023;
constexpr int ID_FILE_RECENT_LAST = 6032;

// The page notebook's window id.
constexpr int ID_PAGE_NOTEBOOK = 6134;

// Row n of the component catalogue carries ID_TOOL_FIRST + n; row 0 is the
// selection tool.
constexpr int ID_TOOL_FIRST = 6139;
constexpr int ID_TOOL_SELECT = ID_TOOL_FIRST;
constexpr int ID_TOOL_LAST = 6239;
