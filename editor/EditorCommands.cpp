/*
 * Runs the editing commands that work on the selection of one page: stacking order, alignment,
 * equal sizes, images and tables. A command id is looked up in the command table, whose row calls
 * back into one of the methods here. Each method reads the selection, gives up with an empty
 * outcome when it does not fit, makes its changes and returns what the canvas and the other views
 * must bring up to date. Tree and geometry changes go through an UndoScope that closes before the
 * outcome is returned, while reloading an image stays outside the undo history. Table commands
 * finish by clearing selection and editing pointers to elements that left the tree.
 */
#include "editor/EditorCommands.h"

#include <vector>

#include "core/RefPtr.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "document/WebDocumentNode.h"
#include "editor/CommandIds.h"
#include "editor/CommandTable.h"
#include "editor/SelectionModel.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

namespace {

// The type test must come first, since the cast to WebDocumentNode is only valid after it.
bool isFreeVisualNode(WebHierarchicalElement* element)
{
    return element->isType(ETI_NODE) && static_cast<WebDocumentNode*>(element)->isNotFlowPositioned();
}

// The free visual nodes among the children before child.
kel::s32 countFreeNodesBefore(WebHierarchicalElement* parent, WebHierarchicalElement* child)
{
    // With children free, flowing, free and then child, the answer is 2. If child is not among
    // them, all free nodes are counted.
    kel::s32 count = 0;
    for (WebHierarchicalElement* sibling : parent->getChildren()) {
        if (sibling == child)
            break;
        if (isFreeVisualNode(sibling))
            ++count;
    }
    return count;
}

// Lines and table cells get their place from elsewhere: setting theirs does nothing.
bool hasOwnPlace(const WebDocumentNode* node)
{
    // Used by align and makeSameSize to skip such nodes while still treating the rest of the
    // selection.
    return node->hasPositionAndSize();
}

// The page laid out again, and the property window showing the values the
// command may have changed.
SEditOutcome relaidOut()
{
    SEditOutcome result;
    result.relayout = true;
    result.refresh = RefreshFlags::Properties;
    return result;
}

// A new place among the siblings: the trees list children in their order too.
SEditOutcome restacked()
{
    SEditOutcome result = relaidOut();
    result.refresh = result.refresh | RefreshFlags::Structure;
    return result;
}

} // namespace

// Keeps plain pointers and a reference and takes no ownership, so the page, the selection and the
// edited node must outlive this object. editedTextNode may be null when nothing is being edited.
EditorCommands::EditorCommands(WebHierarchicalElement* page, SelectionModel& selection,
                               WebDocumentNode* editedTextNode)
    : page(page), selection(selection), editedTextNode(editedTextNode)
{
}

bool EditorCommands::canAlignSelection() const
{
    // Needs a reference node and at least one entry in the selection list, the same two things
    // align and makeSameSize check for.
    return getSelectedNode(true, true) && selection.GetSelectedNodes().size() > 0;
}

// Uses the same sibling test as moveInStack: an only child has nothing to be stacked against. It
// does not look at the direction, so a move may still turn out to do nothing.
bool EditorCommands::canChangeZOrder() const
{
    WebDocumentNode* subject = getSelectedNode(true, true);
    WebHierarchicalElement* parent = subject ? subject->getParent() : nullptr;
    return parent && parent->getChildren().size() > 1;
}

bool EditorCommands::isTableCellSelected() const
{
    // The node may be null when nothing suitable is selected; that counts as no cell.
    WebDocumentNode* node = getSelectedNode(true, false);
    return node && node->isType(ETI_TABLE_CELL);
}

bool EditorCommands::isMindMapPage() const
{
    return page && page->isType(ETI_MIND_MAP);
}

bool EditorCommands::servesCommand(int id)
{
    // True also for a row without a canvasAction, for which run returns an empty outcome.
    return findCanvasCommand(id) != nullptr;
}

SEditOutcome EditorCommands::run(int id)
{
    // An unknown id and a row without an action both end in an empty outcome, which converts to
    // false and so tells the caller that nothing ran.
    const SCommandRow* row = findCanvasCommand(id);
    return row && row->canvasAction ? row->canvasAction(*this, id) : SEditOutcome();
}

// ---- Stacking order

SEditOutcome EditorCommands::moveToFront()
{
    return moveInStack(StackMove::ToFront);
}

SEditOutcome EditorCommands::moveToBack()
{
    return moveInStack(StackMove::ToBack);
}

SEditOutcome EditorCommands::moveForward()
{
    return moveInStack(StackMove::Forward);
}

SEditOutcome EditorCommands::moveBackward()
{
    return moveInStack(StackMove::Backward);
}

// The order of the children is the stacking order: index 0 is at the back, the last one in front.
// The subject is taken out and put in again at a target worked out beforehand. Moves that would
// change nothing return before the undo scope is opened, so they leave no step behind.
SEditOutcome EditorCommands::moveInStack(StackMove move)
{
    WebDocumentNode* subject = getSelectedNode(true, true);
    WebHierarchicalElement* parent = subject ? subject->getParent() : nullptr;
    if (!parent || parent->getChildren().size() < 2)
        return SEditOutcome();
    // Remembered before the removal, because it is the place to return to if the insertion is
    // refused.
    const kel::s32 index = parent->getChildIndex(subject);
    const kel::s32 last = static_cast<kel::s32>(parent->getChildren().size()) - 1;
    const bool atFront = index == last;
    const bool atBack = index == 0;

    // The index the subject goes to once it left its place; -1 appends.
    kel::s32 target = 0;
    switch (move) {
    case StackMove::ToFront:
        if (atFront)
            return SEditOutcome();
        target = -1;
        break;
    case StackMove::ToBack:
        if (atBack)
            return SEditOutcome();
        target = 0;
        break;
    case StackMove::Forward:
        if (atFront)
            return SEditOutcome();
        // Counts free nodes only, so one step passes one free node. With A, B, C, D all free and B
        // moved forward, one lies before it and the target is 2; once B is out, A, C, D becomes A,
        // C, B, D.
        target = countFreeNodesBefore(parent, subject) + 1;
        break;
    case StackMove::Backward: {
        if (atBack)
            return SEditOutcome();
        const kel::s32 before = countFreeNodesBefore(parent, subject);
        // Only siblings that are not free lie behind the subject, so there is nothing to step
        // past. Without this test the target would be -1, which means append, and the node would
        // jump to the front.
        if (before == 0)
            return SEditOutcome();
        // With A, B, C, D all free and C moved backward, two lie before it and the target is 1,
        // giving A, C, B, D.
        target = before - 1;
        break;
    }
    }

    // The parent's reference goes with the removal; ours keeps the node alive.
    const kel::RefPtr<WebDocumentNode> hold = kel::RefPtr<WebDocumentNode>::share(subject);
    {
        UndoScope scope;
        UndoManager* undo = scope.getUndoManager();
        // Taken out first because the target counts the siblings without the subject. Both steps
        // share one undo manager, so they are recorded in the same scope.
        subject->removeFromParent(undo);
        const bool placed = target < 0 ? parent->addChild(subject, undo) : parent->insertChild(subject, target, undo);
        // Never lose the node: back where it was (index 0 goes first, the
        // last index appends, as insertChild counts).
        if (!placed)
            parent->insertChild(subject, index, undo);
    }
    return restacked();
}

// ---- Alignment and same size

SEditOutcome EditorCommands::align(AlignEdge edge)
{
    WebDocumentNode* reference = getSelectedNode(false, true);
    const SelectionModel::NodeList& nodes = selection.GetSelectedNodes();
    if (!reference || nodes.size() == 0)
        return SEditOutcome();
    const kel::core::position2d<kel::s32> refAt = reference->getLayoutPosition();
    const kel::core::dimension2d<kel::s32> refSize = reference->getLayoutSize();
    {
        UndoScope scope;
        UndoManager* undo = scope.getUndoManager();
        for (kel::u32 i = 0; i < nodes.size(); ++i) {
            WebDocumentNode* node = nodes[i];
            if (!hasOwnPlace(node))
                continue;
            const kel::core::position2d<kel::s32> at = node->getLayoutPosition();
            const kel::core::dimension2d<kel::s32> size = node->getLayoutSize();
            // Layout positions are on the page while getPosition is relative to the parent, so
            // only the difference between two layout positions is added. With the reference at y
            // 100 and a node laid out at 140 but stored as 30, the new y is 30 + 100 - 140 = -10.
            // That works for nodes with different parents too.
            kel::s32 x = node->getPosition().x;
            kel::s32 y = node->getPosition().y;
            switch (edge) {
            case AlignEdge::Top:
                y += refAt.y - at.y;
                break;
            case AlignEdge::Bottom:
                // Compares the far edges, top plus height, so nodes of different heights end on
                // one line. The Right case does the same with the widths.
                y += refAt.y + refSize.height - at.y - size.height;
                break;
            case AlignEdge::Left:
                x += refAt.x - at.x;
                break;
            case AlignEdge::Right:
                x += refAt.x + refSize.width - at.x - size.width;
                break;
            }
            node->setPosition(x, y, undo);
        }
    }
    return relaidOut();
}

// Takes over the laid-out size of the reference, which is what the user sees. Positions are not
// written, so only the sizes change.
SEditOutcome EditorCommands::makeSameSize()
{
    WebDocumentNode* reference = getSelectedNode(false, true);
    const SelectionModel::NodeList& nodes = selection.GetSelectedNodes();
    if (!reference || nodes.size() == 0)
        return SEditOutcome();
    const kel::core::dimension2d<kel::s32> size = reference->getLayoutSize();
    {
        UndoScope scope;
        UndoManager* undo = scope.getUndoManager();
        for (kel::u32 i = 0; i < nodes.size(); ++i)
            if (hasOwnPlace(nodes[i]))
                nodes[i]->setSize(size.width, size.height, undo);
    }
    return relaidOut();
}

// ---- Images

namespace {

// Null for a missing node and for one that is not an image, so callers need to test only the
// result. A picture found here also proves that the node itself is not null.
WebImage* imageOf(WebDocumentNode* node)
{
    if (!node || !node->isType(ETI_IMAGE))
        return nullptr;
    return static_cast<WebDocumentImageNode*>(node)->getImage();
}

} // namespace

// Sets the node to the picture's own width and height, undoing earlier stretching. The node's
// position is not written.
SEditOutcome EditorCommands::restoreOriginalImageSize()
{
    WebDocumentNode* node = getSelectedNode(true, true);
    WebImage* image = imageOf(node);
    if (!image)
        return SEditOutcome();
    {
        UndoScope scope;
        node->setSize(image->getWidth(), image->getHeight(), scope.getUndoManager());
    }
    return relaidOut();
}

// Reloads through the current renderer and does nothing if there is none. The node keeps its size
// even when the picture on disk has other dimensions; restoreOriginalImageSize is the command for
// that.
SEditOutcome EditorCommands::reloadImageFromDisk()
{
    WebDocumentNode* node = getSelectedNode(true, true);
    WebImage* image = imageOf(node);
    WebRenderer* renderer = getCurrentRenderer();
    if (!image || !renderer)
        return SEditOutcome();
    renderer->reloadImage(image);
    // A picture the document put out is saved as reloaded, not as it was read.
    // No undo step takes a reload back, so the document is marked changed on
    // its own: the title shows it, and closing asks to save it.
    if (WebDocument* document = dynamic_cast<WebDocument*>(node->getRoot())) {
        document->takePictureFileAsItIs(image->getName());
        document->markChangedBeyondHistory();
    }
    SEditOutcome outcome = relaidOut();
    // The title must be refreshed because the document was marked as changed above.
    outcome.refresh = outcome.refresh | RefreshFlags::Title;
    return outcome;
}

// ---- Tables

namespace {

// Keeps the order of first appearance. The plain search is enough for a handful of selected cells,
// and cell must not be null.
void addCellOnce(std::vector<WebDocumentNodeTableCell*>& cells, WebDocumentNodeTableCell* cell)
{
    for (WebDocumentNodeTableCell* known : cells)
        if (known == cell)
            return;
    cells.push_back(cell);
}

} // namespace

// Collects the selected cells in selection order and adds the primary cell last, unless it is
// already in the list. Only direct children of the table count, so cells of a table nested inside
// it are left out. The result may hold fewer than two cells, which the caller tests.
std::vector<WebDocumentNodeTableCell*> EditorCommands::cellsToMerge(WebDocumentNodeTable* table,
                                                                    WebDocumentNodeTableCell* primaryCell) const
{
    std::vector<WebDocumentNodeTableCell*> cells;
    const SelectionModel::NodeList& nodes = selection.GetSelectedNodes();
    for (kel::u32 i = 0; i < nodes.size(); ++i)
        if (WebDocumentNodeTableCell* cell = WebDocumentNodeTableCell::fromElement(nodes[i]))
            if (cell->getParent() == table)
                addCellOnce(cells, cell);
    if (primaryCell && primaryCell->getParent() == table)
        addCellOnce(cells, primaryCell);
    return cells;
}

// Works from the selected cell or from the table itself. The changes run inside one undo scope;
// the selection is repaired after it has closed.
SEditOutcome EditorCommands::editTable(int id)
{
    SEditOutcome result;
    WebDocumentNode* target = getSelectedNode(true, false);
    if (!target || id < ID_TABLE_FIRST || id > ID_TABLE_LAST)
        return result;
    WebDocumentNodeTableCell* cell = nullptr;
    WebDocumentNodeTable* table = nullptr;
    // cell stays null when the table itself is selected, and the table's methods are then called
    // with that null. For a selected cell, the table is its ancestor of that type.
    if ((cell = WebDocumentNodeTableCell::fromElement(target))) {
        table = static_cast<WebDocumentNodeTable*>(cell->getAncestorOfType(ETI_TABLE));
    } else if (target->isType(ETI_TABLE)) {
        table = static_cast<WebDocumentNodeTable*>(target);
    }
    if (!table) {
        // Neither a table nor a cell is selected, so no data changes and a redraw is enough.
        result.redraw = true;
        return result;
    }

    // Removing the table from the page must not destroy it under our feet.
    const kel::RefPtr<WebDocumentNodeTable> hold = kel::RefPtr<WebDocumentNodeTable>::share(table);
    bool changed = false;
    WebDocumentNodeTableCell* merged = nullptr;
    {
        UndoScope scope;
        UndoManager* undo = scope.getUndoManager();
        switch (id) {
        case ID_TABLE_INSERT_ROW_ABOVE:
            changed = table->insertRowAbove(cell, undo);
            break;
        case ID_TABLE_INSERT_ROW_BELOW:
            changed = table->insertRowBelow(cell, undo);
            break;
        case ID_TABLE_INSERT_COLUMN_LEFT:
            changed = table->insertColumnLeft(cell, undo);
            break;
        case ID_TABLE_INSERT_COLUMN_RIGHT:
            changed = table->insertColumnRight(cell, undo);
            break;
        case ID_TABLE_DELETE_COLUMN:
            changed = table->deleteColumn(cell, undo);
            break;
        case ID_TABLE_DELETE_ROW:
            changed = table->deleteRow(cell, undo);
            break;
        case ID_TABLE_SPLIT_VERTICALLY:
            changed = table->splitCellIntoColumns(cell, undo);
            break;
        case ID_TABLE_SPLIT_HORIZONTALLY:
            changed = table->splitCellIntoRows(cell, undo);
            break;
        case ID_TABLE_MERGE_CELLS: {
            const std::vector<WebDocumentNodeTableCell*> cells = cellsToMerge(table, cell);
            // One cell merges with nothing; cells of other tables never join.
            if (cells.size() >= 2)
                merged = table->mergeCells(cells, undo);
            changed = merged != nullptr;
            break;
        }
        default: // ID_TABLE_DELETE_TABLE
            break;
        }
        // A table refused by its own commands (a crafted one) stays as it is,
        // even when it has no row.
        if (id == ID_TABLE_DELETE_TABLE || (changed && table->getRowCount() == 0))
            table->removeFromParent(undo);
    }

    result |= relaidOut();
    // The merged cell becomes the primary element before the cleanup below runs, so the cleanup
    // tests this cell and not one that the merge may have removed. Editing ends because the edited
    // text may belong to a cell that was merged.
    if (merged) {
        result.endEditing = true;
        selection.SetSelectedElement(merged, true);
        result.refresh = result.refresh | RefreshFlags::Selection;
    }
    // Runs for every command that got this far, as deleting rows, columns or the table can take
    // selected or edited elements out of the tree. The hold above keeps the table valid for this
    // call even after its removal.
    releaseRemovedElements(table, result);
    return result;
}

// An element counts as present when it shares the page's root; after its removal the walk to the
// top ends elsewhere. Null, or having no page, gives false.
bool EditorCommands::isInPageTree(WebHierarchicalElement* element) const
{
    return element && page && element->getRoot() == page->getRoot();
}

void EditorCommands::releaseRemovedElements(WebDocumentNodeTable* table, SEditOutcome& result)
{
    // Both answers are taken before the selection is altered, as the steps below depend on the
    // state the command left behind.
    const bool editedRemoved = editedTextNode && !isInPageTree(editedTextNode);
    WebHierarchicalElement* primary = selection.GetSelectedElement();
    const bool primaryRemoved = primary && !isInPageTree(primary);
    bool removed = editedRemoved || primaryRemoved;
    const SelectionModel::NodeList& nodes = selection.GetSelectedNodes();
    // Goes backwards so that a removal does not shift the entries still to be visited. The size is
    // tested again inside because nodes refers to the live list, which shrinks during the loop.
    for (kel::u32 i = nodes.size(); i-- > 0;) {
        if (i < nodes.size() && !isInPageTree(nodes[i])) {
            selection.RemoveSelectedNode(nodes[i]);
            removed = true;
        }
    }
    // With nothing removed, the outcome and the primary element stay as the command set them.
    if (!removed)
        return;
    if (editedRemoved)
        result.endEditing = true;
    // Falls back to the table while it is still in the page's tree, and to no selection once it
    // has gone too. If only entries of the list were removed, the primary element is kept.
    if (editedRemoved || primaryRemoved)
        selection.SetSelectedElement(isInPageTree(table) ? table : nullptr, true);
    result.refresh = result.refresh | RefreshFlags::Structure | RefreshFlags::Content | RefreshFlags::Selection;
}
