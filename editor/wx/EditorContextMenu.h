#pragma once
// The content of the page canvas's right-click menu, built from plain
// inputs so it is tested without a canvas: the canvas gathers the state,
// asks for the menu, keeps it and pops it up. Items the canvas does not
// handle itself (clipboard, view switches, text symbols, Insert) travel up
// the window chain to the main window.
//
// Check marks and enabling come from the main window's update-UI handler
// when the menu opens.
class EditorCommands;
class WebDocumentNode;
class wxMenu;

struct SEditorContextMenuState {
    // The node the menu is about: the selection with pages allowed and cells
    // as their table (EditorCommands::getSelectedNode(true, true)). Without
    // one there is no menu.
    WebDocumentNode* subject = nullptr;
    bool mindMapPage = false;
    bool canAlignSelection = false;
    // A text node is being edited in place: the text symbols are offered.
    bool editingText = false;
    // The "Properties" pane is shown; mind maps offer to show it when it is not.
    bool propertyWindowShown = true;
};

// The state from the canvas's commands and the two facts only the canvas
// and the main window know.
SEditorContextMenuState makeEditorContextMenuState(const EditorCommands& commands, bool editingText,
                                                   bool propertyWindowShown);

// A new menu the caller owns, in this order: Cut, Copy, Paste, Delete; for an
// image its two commands; for a node not in a text flow its four stacking
// commands; Align when the selection can be aligned; Insert; Table for a
// table; the text symbols while editing; the view switches (no outlines on
// mind maps); "Show Properties" on a mind map whose pane is hidden. Null
// without a subject.
wxMenu* buildEditorContextMenu(const SEditorContextMenuState& state);
