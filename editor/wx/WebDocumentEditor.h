#pragma once
// The page canvas of one tab: the window in which a page is drawn and edited.
// It keeps the view transform (zoom and scroll, in a CanvasViewport), lays the
// page out and paints it through the current renderer at any zoom and scroll
// with the grid and outlines the host's view flags ask for, paints the editing
// overlays over it from its CanvasState, keeps its tab's scroll bars in step
// with the page, scrolls by itself while a drag nears an edge, zooms and
// scrolls with the mouse wheel, and runs the caret and auto-scroll timers.
//
// All of its state is in page units. The pointer's gestures are the canvas
// tools' (Select, line, insertion: window-free, in CanvasToolSet): the mouse
// handlers hand each event to its tool and apply the SEditOutcome it answers
// in ApplyOutcome, the one place where a gesture or command takes effect on
// the canvas and reaches the host's refresh entry point. Before a button's
// press reaches its tool, the host enters what is typed into its panes; a
// refused text leaves the press and its release undone. Painting reads the
// CanvasState the tools set and nothing else, so a test can set a state and
// look at it through PaintTo.
//
// The canvas holds one counted reference on its page and one on the text node
// in edit mode. It reads the selection and the view flags through the editor
// host (editorHost()), and its scroll bars through the tab that owns it;
// without a tab it neither paints nor scrolls.
#include <memory>
#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "core/RefPtr.h"
#include "editor/CanvasStaleRegion.h"
#include "editor/CanvasState.h"
#include "editor/CanvasViewport.h"
#include "editor/EditorCommands.h"
#include "editor/wx/CanvasPageSnapshot.h"
#include "editor/wx/CanvasToolSite.h"

class Diagram;
class InDocumentTextEditorCtrl;
class WebDocumentImageNode;
class WebDocumentNode;
class WebDocumentTextNode;
class WebDocumentView;
class WebHierarchicalElement;
class wxDC;
class wxMenu;

class WebDocumentEditor : public wxPanel {
public:
    // page: the page, mind-map page or page template shown (a reference is
    // taken; null is tolerated). view: the tab that owns the scroll bars.
    WebDocumentEditor(wxWindow* parent, WebHierarchicalElement* page, WebDocumentView* view,
                      wxWindowID id = wxID_ANY);
    ~WebDocumentEditor() override;
    WebDocumentEditor(const WebDocumentEditor&) = delete;
    WebDocumentEditor& operator=(const WebDocumentEditor&) = delete;

    // ---- Page and tab
    // The canvas starts over on another page (or none) as a new canvas
    // would: the reference on the old page is given back, and every gesture,
    // edit mode, highlight, menu, pending topic, zoom and scroll position of
    // it ends without touching it again (its document may be gone already).
    // Nothing is laid out here; the next paint does.
    void ShowPage(WebHierarchicalElement* page);
    WebHierarchicalElement* GetPageElement() const { return pageElement.get(); }
    // The page as a page; null when the element is none.
    Diagram* GetPage() const { return page; }
    WebDocumentView* GetView() const { return view; }
    // The page is a mind map ('midm').
    bool IsMindMapPage() const;

    // ---- View transform (page units <-> window pixels, truncated)
    float GetZoom() const { return viewport.getZoom(); }
    // Ignores values outside 0.00001..20; nothing is redrawn here.
    void SetZoom(float zoom) { viewport.setZoom(zoom); }
    void WindowToDocument(int& x, int& y) const;
    void DocumentToWindow(int& x, int& y) const;
    void WindowLengthToDocument(int& length) const;
    CanvasViewport& GetViewport() { return viewport; }
    const CanvasViewport& GetViewport() const { return viewport; }

    // ---- What the overlays show and the gestures set
    CanvasState& GetState() { return state; }
    const CanvasState& GetState() const { return state; }
    // The bitmap and pointer shape of a handle.
    const wxBitmap& GetHandleBitmap(EditorHandle handle) const { return handleBitmaps[handleIndex(handle)]; }
    const wxCursor& GetHandleCursor(EditorHandle handle) const { return handleCursors[handleIndex(handle)]; }
    const wxCursor& GetTextCursor() const { return textCursor; }
    const wxCursor& GetMoveCursor() const { return moveCursor; }
    const wxCursor& GetLinkCursor() const { return linkCursor; }

    // ---- Layout and repaint
    // Lays the page out again unless skipLayout, then repaints the whole
    // window. A canvas not on screen (a tab behind another) lays out when it
    // is painted next.
    void Redraw(bool skipLayout);
    // Lays the page out for the window's size and zoom (without a device
    // context), places the handles and updates the scroll bars. Nothing
    // without a page or renderer, or while the window has no size.
    void UpdateLayout();
    // Brings the tab's scroll bars in step with the page; with autoScroll
    // scrolls up to maxStep units towards a dragging pointer near an edge.
    // True when it scrolled.
    bool UpdateScrollbars(bool autoScroll, int maxStep);
    // Scrolls until the rectangle's centre is well inside the window (a new
    // mind-map topic), then repaints.
    void ScrollRectIntoView(const kel::core::rect<kel::s32>& pageRect);
    // The scroll position as the bars show it.
    void ReadScrollFromBars();
    // Paints the page and the overlays into dc, whose drawing area is size
    // pixels, at the bars' scroll position. With area, only what can show in
    // that window rectangle is drawn (the part being repainted). OnPaint does
    // nothing else; tests paint into a memory bitmap through it.
    void PaintTo(wxDC& dc, const wxSize& size, const wxRect* area = nullptr);
    // How many page layouts the canvas ran (the costly part of a refresh).
    int GetLayoutCount() const { return run.layoutCount; }
    // A picture of the page is kept for the repaints of the move or resize
    // that runs (the page does not change during one).
    bool HasPageSnapshot() const { return pageSnapshot.has(); }
    // The window rectangle last marked for repainting (the whole client area
    // for a full repaint).
    const wxRect& GetLastInvalidated() const { return run.lastInvalidated; }
    // Every repaint asked of the canvas, through Invalidate or the toolkit's
    // Refresh and RefreshRect from anywhere, also marks the shown frame as
    // out of date (see OnPaint).
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    // Whether the next paint may put the frame painted last back on the
    // window as it is: nothing asked for a repaint since, and the page, its
    // layout, the history, the selection and the view are what it was
    // painted for.
    bool CanReuseShownFrame() const;
    // What the canvas last put on the window (larger than it after a shrink).
    const wxBitmap& GetShownFrame() const { return shownFrame.pixels; }

    // ---- The selection as this canvas sees it
    // The primary selection when it is a node of this page; a page only with
    // allowPage; a table cell replaced by its table with compoundParent.
    WebDocumentNode* GetSelectedNode(bool allowPage, bool compoundParent) const;
    // Any tool but Select is current / a line tool is current.
    bool IsInsertToolActive() const;
    bool IsLineToolActive() const;
    // The drag states (see CanvasState).
    bool IsResizingByHandle() const { return state.isResizingByHandle(); }
    bool IsMovingSelection() const { return state.isMovingSelection(); }
    bool IsDraggingLineEnd() const { return state.isDraggingLineEnd(); }
    bool IsCreatingLine() const { return state.isCreatingLine(); }
    bool IsDraggingWaypoint() const { return state.isDraggingWaypoint(); }
    bool IsDraggingTableBorder() const { return state.isDraggingTableBorder(); }
    bool IsMouseSelectingText() const;
    bool IsRubberBandActive() const;
    // Places the 15 handles for the selection (see CanvasHandles).
    void UpdateHandles();
    // The pointer shape the current tool names for a page point.
    void UpdateCursor(int x, int y);
    // Takes the mouse unless the canvas holds it already, and remembers it.
    void CaptureMouseOnce();
    // Lets the mouse go when the canvas remembers taking it.
    void ReleaseMouseIfCaptured();
    // Ends any drag: the state's drag fields and the drag extent.
    void ResetDragState();

    // ---- Edit mode
    WebDocumentTextNode* GetEditedTextNode() const { return editedTextNode.get(); }
    // Makes a text node the node in edit mode; anything else (or null) ends
    // editing. One counted reference is held on the edited node.
    void SetEditedTextNode(WebHierarchicalElement* node);
    // What was typed into the in-place text control and is not in the node
    // yet (the control's change only asks for it), written into the node now:
    // a command that acts on the history or the node right after a key must
    // find the key's change there.
    void WriteTypedText() { SyncNativeText(); }
    // Handles placed again and edit mode taken from the selection: a table
    // cell is edited, another selection than the edited node ends editing.
    void RefreshTextEditState();
    // Creates, fills, styles and places the native text control, or removes
    // it (hidden at once, deleted once the event being handled is over).
    void UpdateNativeTextControl(bool updateText, bool updateStyle);
    // The native text control over the edited node, or null.
    InDocumentTextEditorCtrl* GetNativeTextControl() const { return nativeControl; }
    // Forward delete in the edited node (the Delete command asks first).
    // True when a node is edited and took the key.
    bool HandleDeleteInTextEdit();
    // Tab (a sub-topic) or Ctrl/Shift+Enter (a sibling) with a topic or
    // root selected arms the 50 ms topic timer; true when it did. The anchor
    // is taken now, so a click before the timer fires changes nothing.
    bool HandleTopicKey(int keyCode, bool control, bool shift);
    // Adds a topic under (asChild) or beside the anchor of the last topic key,
    // else the selected topic, else the page's root, in one undo step; the
    // new topic is selected and edited.
    void AddMindMapTopic(bool asChild);
    // A press on a marker: the add-topic marker adds a sub-topic, the
    // expand and collapse markers open and close the branch (one undo step).
    void ActivateMarker(EditorHandle handle);
    // A change of the native control's text, written back to the edited node.
    void OnNativeTextChanged(wxCommandEvent& event);

    // ---- File drop (WebDocumentEditorInsert.cpp)
    // What the window shows, in page units.
    kel::core::dimension2d<kel::s32> GetVisibleDocumentSize() const;
    // One dropped file at a window point; true when it became a picture.
    bool DropFileAt(int x, int y, const kel::core::stringw& path);
    // The node that would take files dragged to a window point lights up;
    // the canvas repaints when that node changes.
    void UpdateFileDropHighlight(int x, int y);
    void ClearFileDropHighlight();

    // ---- Commands on the selection (EditorCommands on this page and the
    // host's selection). The predicates answer without walking the page: the
    // main window asks them at every idle time.
    EditorCommands GetCommands() const;
    // A node selected (pages allowed, cells as their table) and more nodes besides.
    bool CanAlignSelection() const;
    // The selected node (pages allowed, cells as their table) has siblings.
    bool CanChangeZOrder() const;
    // The selection is a table cell of this page.
    bool IsTableCellSelected() const;
    // Runs the stacking, alignment, same-size, image or table command of id,
    // then lays out, ends editing and refreshes the other views as the command
    // asks. An id the commands do not serve changes nothing.
    void RunCommand(int id);
    // Brings the canvas and, through the host's refresh entry point, every
    // other view up to date after a gesture or command: the one place where
    // an outcome takes effect on the canvas.
    void ApplyOutcome(const SEditOutcome& outcome);
    // The canvas's own command ids (RunCommand); a menu bar or context menu id
    // it does not serve goes on up to the main window.
    void OnEditorCommand(wxCommandEvent& event);

    // ---- Context menu
    // A new right-click menu for the selection; the canvas keeps it, and the
    // menu it built before is deleted. Null (and none kept) without a selected
    // node on this page. Its commands come back to this window: the canvas
    // handles its own ids, the others travel up to the main window.
    wxMenu* BuildContextMenu();
    // The menu the canvas keeps, or null.
    wxMenu* GetContextMenu() const { return contextMenu.get(); }
    // Pops BuildContextMenu's menu up at the page point (x, y), the pointer's
    // after a right click; nothing without a menu. Returns once the menu is
    // closed and its command, if any, has run.
    void ShowContextMenu(int x, int y);

    // The canvas takes the keyboard focus itself, never handing it to a child
    // (the native text control) as a panel would.
    void SetFocus() override;

    // ---- Timers (their handlers below run them)
    wxTimer& GetCaretTimer() { return caretTimer; }
    wxTimer& GetAutoScrollTimer() { return autoScrollTimer; }
    wxTimer& GetAddTopicTimer() { return addTopicTimer; }

    // ---- Event handlers
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    // Ctrl or Shift zooms by 0.1 per step; otherwise the vertical bar moves 20
    // units per step. Every wheel event ends text editing.
    void OnMouseWheel(wxMouseEvent& event);
    // Wheel zoom steps wait for the events queued behind them and are applied
    // together: one zoom change and one relayout however many steps came.
    void QueueWheelZoom(kel::s32 direction);
    void ApplyQueuedWheelZoom();
    // Invalidates only the caret's rectangle while a node is edited.
    void OnCaretTimer(wxTimerEvent& event);
    // Scrolls while a handle, move, line or waypoint drag runs near an edge.
    void OnAutoScrollTimer(wxTimerEvent& event);
    void OnAddTopicTimer(wxTimerEvent& event);
    // The pointer's gestures run in the canvas tools (CanvasToolSet): these
    // hand each event to its tool in page units, keep the capture and apply
    // what the tool answers.
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    // Asked first by every button press: false when a value typed into a
    // pane was refused (the host told it), and the press is then ignored.
    bool EnterTypedValuesBeforeClick();
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnChar(wxKeyEvent& event);

private:
    void LoadHandles();
    // The state's handle records take the loaded bitmaps' sizes.
    void NoteHandleBitmaps();
    // What the canvas's tools work on.
    SCanvasToolContext ToolContext();
    void ApplyBars(const CanvasViewport::SUpdate& update);
    void Invalidate(const wxRect* rect, bool erase);

    kel::RefPtr<WebHierarchicalElement> pageElement;
    Diagram* page = nullptr; // the element as a page, or null
    WebDocumentView* view;
    kel::RefPtr<WebDocumentTextNode> editedTextNode;
    // In-place text editing and topic keys (WebDocumentEditorText.cpp).
    void RunCanvasKey(wxKeyEvent& event);
    // Lays out after a key in the edited node and repaints what it changed.
    void RedrawEditedText(const kel::core::rect<kel::s32>& before);
    void RetireNativeControl();
    // The control shows the edited node's text again after a change made
    // elsewhere (undo, redo, a toolbar); edit mode ends when the node left.
    void FollowEditedNode();
    // Writes the control's text into the edited node; the control's change
    // events only ask for it, so that the deletion and insertion of one key
    // over a selection reach the node as one change.
    void SyncNativeText();
    InDocumentTextEditorCtrl* nativeControl = nullptr;
    bool updatingNativeControl = false;
    // The button's press met a value refused in a pane (see OnLeftDown): the
    // click is left undone, its release with it.
    bool clickWithheld = false;
    CanvasState state;
    CanvasViewport viewport;
    WheelAccumulator wheel;
    wxBitmap handleBitmaps[kEditorHandleCount];
    wxBitmap smallMoveBitmap;
    wxCursor handleCursors[kEditorHandleCount];
    wxTimer caretTimer;
    wxTimer autoScrollTimer;
    wxTimer addTopicTimer;
    wxCursor textCursor;
    wxCursor moveCursor;
    wxCursor linkCursor;
    // What the canvas keeps about the page it shows besides its state, view
    // transform and edit mode. ShowPage starts it over by assigning a new
    // one, so whatever is added here starts over with the page too.
    struct SPageRun {
        // A new canvas has never laid its page out: its first paint does,
        // unless a size change or a refresh got there first.
        bool layoutPending = true;
        int layoutCount = 0;
        wxRect lastInvalidated;
        // The control's change events only ask for the text to be written
        // (see SyncNativeText).
        bool nativeSyncPending = false;
        // Wheel zoom steps not yet applied (out positive), and whether their
        // application is already asked for (see QueueWheelZoom).
        kel::s32 queuedZoomSteps = 0;
        bool zoomApplicationQueued = false;
        // What the armed topic timer adds (see HandleTopicKey).
        bool pendingTopicAsChild = true;
        kel::RefPtr<WebDocumentNode> pendingTopicAnchor;
    };
    SPageRun run;
    // The page as drawn at a move's or resize's first repaint (see PaintTo).
    CanvasPageSnapshot pageSnapshot;
    CanvasPageSnapshot::SView SnapshotView(const wxSize& size, kel::u32 renderFlags,
                                           const WebHierarchicalElement* selected) const;
    // The view as the next paint would draw it (see CanReuseShownFrame).
    CanvasPageSnapshot::SView CurrentView() const;
    // The window as the canvas last painted it, page and overlays: OnPaint
    // draws into it and copies it onto the window, so after each paint it
    // holds what the window shows.
    struct SShownFrame {
        wxBitmap pixels;
        // What the picture was last painted for; complete once a paint
        // covered every pixel of it.
        CanvasPageSnapshot::SView view;
        bool complete = false;
        // What repaints were asked for that no paint has begun to draw yet.
        CanvasStaleRegion outOfDate;
    };
    SShownFrame shownFrame;
    std::unique_ptr<wxMenu> contextMenu;
    CanvasToolSite toolSite{*this};

    wxDECLARE_CLASS(WebDocumentEditor);
    wxDECLARE_EVENT_TABLE();
};
