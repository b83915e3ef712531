#pragma once
// The Select tool on the page canvas, without the toolkit. A press picks, in
// this order, a handle (resize, move, line end or mind-map marker), a border
// of the selected table, a node to move (pressed outside its text, without
// Shift or control: a selected node drags the whole selection), or makes a
// click that selects (Ctrl or Shift toggles the node, a link is followed, a
// second click on the selected node edits its text) and may pick a part of
// the selected line to drag. Moves with the button held resize or move the
// dragging rectangles (with the aspect kept on corners, the 10 x 10 minimum,
// snapping and the drop target), drag the text selection, or run the rubber
// band; the release, taken as the drag's last move (the moves before it may
// not all have come), commits the gesture to the document in one undo step.
// A right click selects what it is on unless that is selected already; a
// double click places the caret and selects a word of the edited text, or
// offers another picture for a selected picture.
//
// The selection rules keep every node once: the multi-selection never lists
// a node twice nor lists the primary element beside itself, so a command over
// the selection never acts on a node twice.
//
// Coordinates are worked out in 64 bits and held once within the range a
// node stores, so a drag to or past the limits never overflows.
#include "core/kelTypes.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "editor/CanvasTool.h"

class WebDocumentLineNode;
class WebDocumentNode;
struct SDraggingRect;

// What a click on a node does to its text: a left click starts editing on
// the selected node, a right or double click only places the caret.
enum class ClickText { Edit, Caret };

class SelectTool : public CanvasTool {
public:
    using area = kel::core::rect<kel::s32>;

    static constexpr kel::s32 kGrid = 10;
    static constexpr kel::s32 kMinSize = 10;

    explicit SelectTool(const SCanvasToolContext& context);

    // The canvas holds the pointer from the press to the release.
    SEditOutcome press(const SPointer& p) override;
    SEditOutcome move(const SPointer& p) override;
    SEditOutcome release(const SPointer& p) override;
    SCursorChoice cursor(const point& p) const override;

    // A right click, before the canvas shows its context menu.
    SEditOutcome contextClick(const SPointer& p);
    // A double click.
    SEditOutcome doubleClick(const SPointer& p);

    // ---- The selection rules
    // What a click did.
    struct SSelectResult {
        bool hit = false;                // a node or the page was under the point
        bool openedLink = false;         // a link was followed instead of selecting
        bool textToolbarRefresh = false; // the node took the caret: refresh the text toolbar
    };
    // Selects at the point; Shift or control toggles the node.
    SSelectResult selectAt(const SPointer& p, ClickText text);
    // The rubber band from press to current: the visible nodes it touches,
    // the one whose centre lies nearest to current made primary, the others
    // in collection order. Nothing changes when the band touches nothing.
    // The host is not asked to refresh its views: the canvas repaints itself
    // while the band moves, and the release refreshes the rest once.
    // True when the primary element changed.
    bool updateRubberBandSelection(const point& press, const point& current);
    // The rubber band runs: its geometry holds (CanvasState), and while text
    // is mouse-selected in the edited node neither the press nor the pointer
    // lies in that node's text selection.
    static bool isRubberBandActive(const CanvasState& state, const WebDocumentTextNode* edited);

    // ---- The steps of a gesture, for tests
    void updateDrag(bool keepAspect);
    // A node the drop target's tree refuses (too deep there) stays where it
    // was; the rest of the selection still moves.
    void finishDrag();
    void finishTableBorderDrag();
    void finishWaypointDrag();
    // The selected line's dragged end connects to what lies under the pointer
    // (a press on the handle without a move leaves it as it was).
    void finishLineEndDrag();

    // The top-left corner moved onto the 10-unit grid, truncating towards
    // zero (so -15 gives -10); the size is kept.
    static void snapRectPositionToGrid(area& r);

private:
    bool rubberBandActive() const { return isRubberBandActive(state, site.GetEditedTextNode()); }
    void addDraggingRect(WebDocumentNode* node);
    void addSelectionOnPage();
    bool pressHandle(const point& p);
    bool pressTableBorder(const point& p);
    bool pressMove(const SPointer& p);
    void pressLinePart(const point& p);
    void resizeRect(SDraggingRect& d, kel::s32 mode, bool aspect);
    void updateLineEndPreview();
    void updateDropTarget();
    void toggle(WebDocumentNode* p);
    bool followLink(WebDocumentNode* p, const point& at);
    SEditOutcome replaceImageOfSelection();
};
