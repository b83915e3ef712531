#pragma once
// The commands behind the canvas's context menu that the menu bar reaches as
// well: stacking order, alignment and equal size of the selected nodes, an
// image's pixel size and reloading, and the ten table edits. They work on
// one page and the main window's selection, without a window: the canvas
// runs them for its own ids, the main window (through the current tab's
// canvas) for the menu bar's, and tests run them directly.
//
// Every command that changes the document is one undo step (UndoScope, so a
// caller's open step takes it in); reloading an image records none, as it
// changes no stored value. A command whose subject is missing or of the
// wrong kind changes nothing and records nothing. What the caller does after
// a command (lay out, end text editing, refresh the other views) comes back
// in an SEditOutcome.
//
// The predicates answer from the selection and the subject's parent alone,
// never walking the page: the main window asks them at every idle time.
#include <vector>

#include "editor/EditOutcome.h"
#include "editor/SelectionModel.h"

class SelectionModel;
class WebDocumentNode;
class WebDocumentNodeTable;
class WebDocumentNodeTableCell;
class WebHierarchicalElement;

enum class AlignEdge { Top, Bottom, Left, Right };

class EditorCommands {
public:
    // page: the canvas's page (null makes every command do nothing);
    // selection: the main window's; editedTextNode: the node being edited in
    // place, or null.
    EditorCommands(WebHierarchicalElement* page, SelectionModel& selection,
                   WebDocumentNode* editedTextNode = nullptr);

    WebDocumentNode* getSelectedNode(bool allowPage, bool compoundParent) const
    {
        return selection.GetSelectedNodeOnPage(page, allowPage, compoundParent);
    }

    // ---- Predicates
    // A subject (pages allowed, cells as their table) and a non-empty multi-selection.
    bool canAlignSelection() const;
    // A subject whose parent has more than one child.
    bool canChangeZOrder() const;
    // The primary selection (pages allowed, cells kept) is a table cell.
    bool isTableCellSelected() const;
    // The page is a mind map.
    bool isMindMapPage() const;

    // ---- Commands by id: the canvas's own ids and the menu bar's, as the
    // command table's CurrentCanvas rows hold them.
    // Whether run() serves the id.
    static bool servesCommand(int commandId);
    // The command of the id; an id it does not serve changes nothing.
    SEditOutcome run(int commandId);

    // ---- Stacking order of the subject (pages allowed, cells as their table)
    // among its siblings; the last child is drawn in front.
    SEditOutcome moveToFront();
    SEditOutcome moveToBack();
    // One place forward or back, counting only the free visual siblings
    // before the subject while placing it by its index among all children:
    // siblings of other kinds before it (text spans, nodes in the text flow,
    // folders) shift it further back.
    SEditOutcome moveForward();
    SEditOutcome moveBackward();

    // ---- Every node of the multi-selection, other pages included, lines up
    // with the primary node (cells as their table) by their laid-out edges:
    // the stored position moves by the difference, so nodes in different
    // containers meet on the page. The primary node stays. Lines and table
    // cells have no position of their own and are left as they are.
    SEditOutcome align(AlignEdge edge);
    // Every node of the multi-selection gets the primary node's laid-out size
    // as its stored size.
    SEditOutcome makeSameSize();

    // ---- The subject is an image node with an image.
    // Its stored size becomes the picture's size in pixels.
    SEditOutcome restoreOriginalImageSize();
    // The current renderer reads the file again; a file gone or unreadable
    // keeps the picture shown. No undo step.
    SEditOutcome reloadImageFromDisk();

    // ---- Table commands (ID_TABLE_FIRST ... ID_TABLE_LAST) on the selected
    // cell's table, or on a selected table with no cell. A table left without
    // rows, or deleted whole, leaves the page in the same step. A selection or
    // an edited cell the command removed gives way to the table (or to
    // nothing when the table went), so no keystroke goes into a removed cell.
    SEditOutcome editTable(int commandId);

private:
    enum class StackMove { ToFront, ToBack, Forward, Backward };
    SEditOutcome moveInStack(StackMove move);
    // The selected cells of the table, the multi-selection's first, each once.
    std::vector<WebDocumentNodeTableCell*> cellsToMerge(WebDocumentNodeTable* table,
                                                        WebDocumentNodeTableCell* primaryCell) const;
    // After a table command: selection and editing no longer point at
    // removed elements.
    void releaseRemovedElements(WebDocumentNodeTable* table, SEditOutcome& result);
    // element lies in the page's tree (the page's document, or the page when it has none).
    bool isInPageTree(WebHierarchicalElement* element) const;

    WebHierarchicalElement* page;
    SelectionModel& selection;
    WebDocumentNode* editedTextNode;
};
