#include "editor/wx/WebDocumentEditor.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "dialogs/NonFocusingScrollbar.h"
#include "document/Diagram.h"
#include "document/ElementTypeId.h"
#include "document/UndoManager.h"
#include "editor/CanvasHandles.h"
#include "editor/CanvasOverlayPainter.h"
#include "editor/CommandIds.h"
#include "editor/EditorHost.h"
#include "editor/CanvasToolSet.h"
#include "editor/SelectionModel.h"
#include "editor/wx/DocEditorFileDropTarget.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/NativeTextInput.h"
#include "nodes/WebDocumentTextNode.h"
#include "render/WebRendererWxWidgets.h"
#include "render/resourceBitmaps.h"

using kel::s32;
using kel::core::dimension2d;
using kel::core::position2d;
using kel::core::rect;

namespace {

// The pointer shape and bitmap of each handle, in handle order.
struct SHandleLook {
    wxStockCursor cursor;
    const char* bitmap; // resource name, or null for a plain square
};
const SHandleLook kHandleLooks[kEditorHandleCount] = {
    {wxCURSOR_SIZENWSE, nullptr},             // top-left corner
    {wxCURSOR_SIZENESW, nullptr},             // top-right corner
    {wxCURSOR_SIZENESW, nullptr},             // bottom-left corner
    {wxCURSOR_SIZENWSE, nullptr},             // bottom-right corner
    {wxCURSOR_SIZENS, nullptr},               // top edge
    {wxCURSOR_SIZENS, nullptr},               // bottom edge
    {wxCURSOR_SIZEWE, nullptr},               // left edge
    {wxCURSOR_SIZEWE, nullptr},               // right edge
    {wxCURSOR_SIZING, "marker_move"},         // move marker
    {wxCURSOR_SIZING, nullptr},               // line start
    {wxCURSOR_SIZING, nullptr},               // line end
    {wxCURSOR_HAND, "marker_addsubtopic"},    // add-sub-topic marker
    {wxCURSOR_HAND, "marker_addtopic"},       // add-topic marker
    {wxCURSOR_HAND, "png_marker_expand"},     // expand marker
    {wxCURSOR_HAND, "png_marker_collapse"},   // collapse marker
};

constexpr int kCaretInterval = 500;      // ms
constexpr int kAutoScrollInterval = 150; // ms

dimension2d<s32> toSize(const wxSize& size)
{
    return dimension2d<s32>(size.x, size.y);
}

CanvasViewport::SPageExtent extentOf(const Diagram& page)
{
    CanvasViewport::SPageExtent extent;
    extent.pageExtent = page.getPageExtent();
    extent.nodesBounds = page.getNodesBounds(0, 0, 0);
    extent.hasNodes = !page.getChildren().empty();
    return extent;
}

// What the scroll bars keep in view of a drag; lineToolActive: the host's
// current tool draws lines.
CanvasViewport::SDrag dragForBars(const CanvasState& state, bool lineToolActive)
{
    CanvasViewport::SDrag drag;
    drag.lineDrag = lineToolActive || state.isCreatingLine() || state.isDraggingLineEnd() || state.isDraggingWaypoint();
    drag.active = (state.isResizingByHandle() || state.isMovingSelection() || drag.lineDrag) && state.leftButtonDown;
    drag.current = state.currentPoint;
    drag.rects = &state.draggingRects;
    return drag;
}

// The event's point in page units, with its modifiers.
SPointer pointerOf(const CanvasViewport& viewport, const wxMouseEvent& event)
{
    SPointer p;
    p.at = viewport.windowToDocument(position2d<s32>(event.GetX(), event.GetY()));
    p.shift = event.ShiftDown();
    p.control = event.ControlDown();
    return p;
}

} // namespace

wxIMPLEMENT_CLASS(WebDocumentEditor, wxPanel);

wxBEGIN_EVENT_TABLE(WebDocumentEditor, wxPanel)
    EVT_PAINT(WebDocumentEditor::OnPaint)
    EVT_SIZE(WebDocumentEditor::OnSize)
    EVT_MOTION(WebDocumentEditor::OnMouseMove)
    EVT_LEFT_DOWN(WebDocumentEditor::OnLeftDown)
    EVT_RIGHT_DOWN(WebDocumentEditor::OnRightDown)
    EVT_LEFT_UP(WebDocumentEditor::OnLeftUp)
    EVT_RIGHT_UP(WebDocumentEditor::OnRightUp)
    EVT_MOUSEWHEEL(WebDocumentEditor::OnMouseWheel)
    EVT_LEFT_DCLICK(WebDocumentEditor::OnLeftDoubleClick)
    EVT_MOUSE_CAPTURE_LOST(WebDocumentEditor::OnMouseCaptureLost)
    EVT_CHAR(WebDocumentEditor::OnChar)
    EVT_TIMER(ID_TIMER_AUTO_SCROLL, WebDocumentEditor::OnAutoScrollTimer)
    EVT_TIMER(ID_TIMER_CARET, WebDocumentEditor::OnCaretTimer)
    EVT_TIMER(ID_TIMER_ADD_TOPIC, WebDocumentEditor::OnAddTopicTimer)
    EVT_MENU_RANGE(ID_EDITOR_MOVE_FIRST, ID_EDITOR_MOVE_LAST, WebDocumentEditor::OnEditorCommand)
    EVT_MENU_RANGE(ID_ALIGN_FIRST, ID_ALIGN_LAST, WebDocumentEditor::OnEditorCommand)
    EVT_MENU_RANGE(ID_TABLE_FIRST, ID_TABLE_LAST, WebDocumentEditor::OnEditorCommand)
    EVT_MENU_RANGE(ID_IMAGE_ORIGINAL_SIZE, ID_IMAGE_RELOAD, WebDocumentEditor::OnEditorCommand)
    EVT_TEXT(ID_EDITOR_TEXT_CONTROL, WebDocumentEditor::OnNativeTextChanged)
wxEND_EVENT_TABLE()

WebDocumentEditor::WebDocumentEditor(wxWindow* parent, WebHierarchicalElement* pageElement_, WebDocumentView* view_,
                                     wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_STATIC | wxWANTS_CHARS, "panel"),
      pageElement(kel::RefPtr<WebHierarchicalElement>::share(pageElement_)), view(view_),
      caretTimer(this, ID_TIMER_CARET), autoScrollTimer(this, ID_TIMER_AUTO_SCROLL),
      addTopicTimer(this, ID_TIMER_ADD_TOPIC), textCursor(wxCURSOR_IBEAM), moveCursor(wxCURSOR_SIZING),
      linkCursor(wxCURSOR_HAND)
{
    if (pageElement_ && pageElement_->isType(ETI_PAGE))
        page = static_cast<Diagram*>(pageElement_);
    // Every pixel is painted here; the toolkit never erases first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    LoadHandles();
    caretTimer.Start(kCaretInterval);
    autoScrollTimer.Start(kAutoScrollInterval);
    SetDropTarget(new DocEditorFileDropTarget(this));
}

WebDocumentEditor::~WebDocumentEditor()
{
    // A tab closed in the middle of a drag must not leave the capture behind.
    if (HasCapture())
        ReleaseMouse();
    caretTimer.Stop();
    autoScrollTimer.Stop();
    addTopicTimer.Stop();
}

void WebDocumentEditor::LoadHandles()
{
    for (s32 i = 0; i < kEditorHandleCount; ++i) {
        handleCursors[i] = wxCursor(kHandleLooks[i].cursor);
        state.handles[i].visible = false;
        if (kHandleLooks[i].bitmap)
            handleBitmaps[i] = loadResourceBitmap(kHandleLooks[i].bitmap, 0);
    }
    const wxBitmap& move = handleBitmaps[handleIndex(EditorHandle::Move)];
    if (move.IsOk() && move.GetWidth() >= 2 && move.GetHeight() >= 2)
        smallMoveBitmap =
            wxBitmap(move.ConvertToImage().Scale(move.GetWidth() / 2, move.GetHeight() / 2, wxIMAGE_QUALITY_HIGH));
    NoteHandleBitmaps();
}

void WebDocumentEditor::NoteHandleBitmaps()
{
    for (s32 i = 0; i < kEditorHandleCount; ++i) {
        SEditorHandle& h = state.handles[i];
        h.hasBitmap = handleBitmaps[i].IsOk();
        if (h.hasBitmap)
            h.bitmapSize = dimension2d<s32>(handleBitmaps[i].GetWidth(), handleBitmaps[i].GetHeight());
    }
    SEditorHandle& move = state.handle(EditorHandle::Move);
    move.smallBitmapSize = smallMoveBitmap.IsOk()
                               ? dimension2d<s32>(smallMoveBitmap.GetWidth(), smallMoveBitmap.GetHeight())
                               : dimension2d<s32>(0, 0);
}

void WebDocumentEditor::ShowPage(WebHierarchicalElement* next)
{
    // The gesture and edit mode of the old page end first, writing nothing
    // into it: a change typed but not yet written belongs to a document that
    // is being replaced.
    ReleaseMouseIfCaptured();
    if (HasCapture())
        ReleaseMouse();
    addTopicTimer.Stop();
    run.nativeSyncPending = false;
    RetireNativeControl();
    editedTextNode = kel::RefPtr<WebDocumentTextNode>();
    contextMenu.reset();
    pageElement = kel::RefPtr<WebHierarchicalElement>();
    page = nullptr;

    // Fresh objects rather than fields set one by one: whatever they gain
    // later starts over with the page as well.
    state = CanvasState();
    NoteHandleBitmaps();
    viewport = CanvasViewport();
    wheel = WheelAccumulator();
    pageSnapshot = CanvasPageSnapshot();
    shownFrame.complete = false;
    // The bars and the corner filler as the toolkit creates them, which is
    // what the new view transform records. Laid out without a page: the
    // size changes this brings lay nothing out.
    CanvasViewport::SUpdate shown;
    shown.visibilityChanged = true;
    if (view)
        ApplyBars(shown);

    pageElement = kel::RefPtr<WebHierarchicalElement>::share(next);
    page = next && next->isType(ETI_PAGE) ? static_cast<Diagram*>(next) : nullptr;
    run = SPageRun();
    // The timers start over as a new canvas starts them.
    caretTimer.Start(kCaretInterval);
    autoScrollTimer.Start(kAutoScrollInterval);
    SetCursor(wxNullCursor);
    Refresh(false);
}

bool WebDocumentEditor::IsMindMapPage() const
{
    return pageElement && pageElement->isType(ETI_MIND_MAP);
}

// ---- View transform

void WebDocumentEditor::WindowToDocument(int& x, int& y) const
{
    const position2d<s32> p = viewport.windowToDocument(position2d<s32>(x, y));
    x = p.x;
    y = p.y;
}

void WebDocumentEditor::DocumentToWindow(int& x, int& y) const
{
    const position2d<s32> p = viewport.documentToWindow(position2d<s32>(x, y));
    x = p.x;
    y = p.y;
}

void WebDocumentEditor::WindowLengthToDocument(int& length) const
{
    length = viewport.windowLengthToDocument(length);
}

// ---- Layout and repaint

void WebDocumentEditor::Invalidate(const wxRect* rect, bool erase)
{
    if (rect) {
        run.lastInvalidated = *rect;
        RefreshRect(*rect, erase);
    } else {
        run.lastInvalidated = wxRect(GetClientSize());
        Refresh(erase);
    }
}

void WebDocumentEditor::Redraw(bool skipLayout)
{
    if (!skipLayout) {
        // A tab behind another is laid out when it shows: only the visible
        // one pays for a change at once.
        if (IsShownOnScreen())
            UpdateLayout();
        else
            run.layoutPending = true;
    }
    Invalidate(nullptr, false);
}

void WebDocumentEditor::UpdateLayout()
{
    const wxSize client = GetClientSize();
    WebRenderer* renderer = getCurrentRenderer();
    if (!page || !renderer || client.x <= 0 || client.y <= 0)
        return;
    // No device context: GTK draws on a window only inside its paint event.
    // Without one the renderer measures text on a context of its own.
    WebHierarchicalElement* selected = editorHost().GetSelection().GetSelectedElement();
    const position2d<s32> scroll = viewport.getScroll();
    if (!renderer->beginDraw(nullptr, toSize(client), GetZoom(), 1.f, scroll.x, scroll.y, page,
                             editedTextNode.get(), selected, 0))
        return;
    page->layoutPage(renderer);
    ++run.layoutCount;
    run.layoutPending = false;
    UpdateHandles();
    UpdateScrollbars(false, CanvasViewport::kAutoScrollStep);
    renderer->beginDraw(nullptr, toSize(client), GetZoom(), 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
    FollowEditedNode();
}

void WebDocumentEditor::ApplyBars(const CanvasViewport::SUpdate& update)
{
    const CanvasViewport::SBars& bars = viewport.getBars();
    view->ShowScrollbars(bars.horizontalShown, bars.verticalShown, bars.cornerShown);
    auto apply = [](wxScrollBar* bar, const CanvasViewport::SBar& b) {
        if (bar)
            bar->SetScrollbar(b.position, b.thumbSize, b.range, b.pageSize, true);
    };
    apply(view->GetHorizontalScrollbar(), bars.horizontal);
    apply(view->GetVerticalScrollbar(), bars.vertical);
    if (update.visibilityChanged) {
        // Twice: the first pass may change a bar's room, which the second settles.
        view->Layout();
        view->Layout();
    }
}

bool WebDocumentEditor::UpdateScrollbars(bool autoScroll, int maxStep)
{
    if (!page || !view)
        return false;
    const CanvasViewport::SUpdate update = viewport.updateScrollbars(
        toSize(GetClientSize()), extentOf(*page), dragForBars(state, IsLineToolActive()), autoScroll, maxStep);
    ApplyBars(update);
    return update.scrolled;
}

void WebDocumentEditor::ScrollRectIntoView(const rect<s32>& pageRect)
{
    if (!page || !view)
        return;
    const CanvasViewport::SUpdate update = viewport.scrollRectIntoView(
        toSize(GetClientSize()), extentOf(*page), dragForBars(state, IsLineToolActive()), pageRect);
    ApplyBars(update);
    ReadScrollFromBars();
    Invalidate(nullptr, true);
    UpdateNativeTextControl(false, false);
}

void WebDocumentEditor::ReadScrollFromBars()
{
    if (!view || !view->GetHorizontalScrollbar() || !view->GetVerticalScrollbar())
        return;
    viewport.takeScrollFromBars(view->GetHorizontalScrollbar()->GetThumbPosition(),
                                view->GetVerticalScrollbar()->GetThumbPosition());
}

void WebDocumentEditor::PaintTo(wxDC& dc, const wxSize& size, const wxRect* area)
{
    if (!view)
        return;
    WebRenderer* renderer = getCurrentRenderer();
    if (!renderer)
        return;
    if (run.layoutPending)
        UpdateLayout();
    ReadScrollFromBars();
    IEditorHost& host = editorHost();
    const SViewFlags flags = host.GetViewFlags();
    WebHierarchicalElement* selected = host.GetSelection().GetSelectedElement();
    const position2d<s32> scroll = viewport.getScroll();
    if (!renderer->beginDraw(&dc, toSize(size), GetZoom(), 1.f, scroll.x, scroll.y, page, editedTextNode.get(),
                             selected, static_cast<s32>(flags.renderFlags()))) {
        // An export or print pass holds the renderer: the page colour only.
        const kel::video::SColor c = page ? page->getBackgroundColor() : kel::video::SColor(255, 255, 255, 255);
        dc.SetBackground(wxBrush(wxColour(c.getRed(), c.getGreen(), c.getBlue())));
        dc.Clear();
        return;
    }
    if (area) {
        if (WebRendererWxWidgets* device = dynamic_cast<WebRendererWxWidgets*>(renderer))
            device->setCullArea(rect<s32>(area->x, area->y, area->x + area->width, area->y + area->height));
        // The paint buffer is not clipped like the window: without this the
        // page's background and grid would fill the whole buffer for a
        // caret's few pixels.
        dc.SetClippingRegion(*area);
    }
    if (page) {
        // During a move, resize or line-end drag only the overlays change:
        // the page comes from the picture taken at the gesture's first full
        // repaint. (A marker press drags nothing and may change the page.)
        const bool dragging =
            state.leftButtonDown && (state.draggingRects.size() > 0 || state.isDraggingLineEnd());
        const CanvasPageSnapshot::SView shot = SnapshotView(size, flags.renderFlags(), selected);
        if (!dragging)
            pageSnapshot.forget();
        if (!dragging || !pageSnapshot.paint(dc, shot)) {
            page->draw(renderer);
            if (dragging && (!area || area->Contains(wxRect(size))))
                pageSnapshot.take(dc, shot);
        }
    } else {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }

    SOverlayScene scene;
    scene.page = page;
    scene.selection = &host.GetSelection();
    scene.primaryNode = GetSelectedNode(false, false);
    scene.showObjectOutlines = flags.showObjectOutlines;
    scene.rubberBand = IsRubberBandActive();
    for (s32 i = 0; i < kEditorHandleCount; ++i)
        scene.handleBitmaps[i] = handleBitmaps[i].IsOk() ? &handleBitmaps[i] : nullptr;
    scene.smallMoveBitmap = smallMoveBitmap.IsOk() ? &smallMoveBitmap : nullptr;
    paintCanvasOverlays(*renderer, state, scene);

    dc.SetUserScale(1.0, 1.0);
    renderer->beginDraw(nullptr, toSize(size), GetZoom(), 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
    if (area)
        dc.DestroyClippingRegion();
}

CanvasPageSnapshot::SView WebDocumentEditor::SnapshotView(const wxSize& size, kel::u32 renderFlags,
                                                          const WebHierarchicalElement* selected) const
{
    CanvasPageSnapshot::SView view;
    view.size = size;
    view.zoom = GetZoom();
    view.scroll = viewport.getScroll();
    view.renderFlags = renderFlags;
    view.layoutCount = run.layoutCount;
    if (UndoManager* undo = UndoManager::getInstance(false)) {
        view.historySerial = undo->getLastClosedStepSerial();
        view.undoSteps = undo->getUndoStepCount();
        view.redoSteps = undo->getRedoStepCount();
    }
    view.page = page;
    view.selected = selected;
    view.edited = editedTextNode.get();
    return view;
}

CanvasPageSnapshot::SView WebDocumentEditor::CurrentView() const
{
    IEditorHost& host = editorHost();
    return SnapshotView(GetClientSize(), host.GetViewFlags().renderFlags(), host.GetSelection().GetSelectedElement());
}

namespace {

CanvasStaleRegion::area canvasStaleAreaOf(const wxRect& rect)
{
    return CanvasStaleRegion::area(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
}

} // namespace

void WebDocumentEditor::Refresh(bool eraseBackground, const wxRect* rect)
{
    if (rect)
        shownFrame.outOfDate.ask(canvasStaleAreaOf(*rect));
    else
        shownFrame.outOfDate.askWhole();
    wxPanel::Refresh(eraseBackground, rect);
}

bool WebDocumentEditor::CanReuseShownFrame() const
{
    return view && shownFrame.complete && shownFrame.outOfDate.upToDate() &&
           !run.layoutPending && shownFrame.pixels.IsOk() && shownFrame.view == CurrentView();
}

void WebDocumentEditor::OnPaint(wxPaintEvent&)
{
    // Always through a bitmap in memory, never straight onto the window: on
    // X11 the window's surface lives in the display server, where every
    // shape is a request of its own and the renderer's own pixel drawing
    // cannot reach. Drawn in memory and copied once, a full repaint of a busy
    // page costs a few milliseconds instead of tens.
    //
    // The bitmap is the canvas's own and outlives the paint. A paint that no
    // Refresh asked for (the tab brought to the front again, the window
    // uncovered) with nothing changed since only copies it back: switching
    // to a tab of thousands of nodes does not draw them all again.
    const wxSize client = GetClientSize();
    if (!view || client.x <= 0 || client.y <= 0) {
        wxPaintDC dc(this);
        return;
    }
    const bool reuse = CanReuseShownFrame();
    const wxRect area = GetUpdateRegion().GetBox();
    // What this paint covers is drawn now; a repaint asked from here on, and
    // what it leaves out, is for a later paint.
    shownFrame.outOfDate.painted(canvasStaleAreaOf(area), CanvasStaleRegion::size(client.x, client.y));
    // Kept when the window shrinks: the bars come and go with the page.
    const wxSize kept = shownFrame.pixels.IsOk() ? shownFrame.pixels.GetLogicalSize() : wxSize();
    if (kept.x < client.x || kept.y < client.y) {
        shownFrame.pixels = wxBitmap();
        shownFrame.pixels.CreateWithDIPSize(client, GetContentScaleFactor());
    }
    // A picture of another size has nothing in the right place.
    if (shownFrame.view.size != client)
        shownFrame.complete = false;
    wxBufferedPaintDC dc(this, shownFrame.pixels);
    if (reuse)
        return;
    PaintTo(dc, client, &area);
    // Outside the area the picture keeps what the window keeps.
    shownFrame.complete = shownFrame.complete || area.Contains(wxRect(client));
    shownFrame.view = CurrentView();
}

void WebDocumentEditor::OnSize(wxSizeEvent& event)
{
    Redraw(false);
    event.Skip();
}

// ---- Selection as the canvas sees it

WebDocumentNode* WebDocumentEditor::GetSelectedNode(bool allowPage, bool compoundParent) const
{
    return editorHost().GetSelection().GetSelectedNodeOnPage(page, allowPage, compoundParent);
}

bool WebDocumentEditor::IsInsertToolActive() const
{
    return editorHost().GetCurrentToolType() != ETI_UNKNOWN;
}

bool WebDocumentEditor::IsLineToolActive() const
{
    return LineTool::isLineTool(editorHost().GetCurrentToolType());
}

bool WebDocumentEditor::IsMouseSelectingText() const
{
    return editedTextNode && editedTextNode->isMouseSelecting();
}

bool WebDocumentEditor::IsRubberBandActive() const
{
    return SelectTool::isRubberBandActive(state, editedTextNode.get());
}

void WebDocumentEditor::UpdateHandles()
{
    CanvasHandles::place(state, page, GetSelectedNode(false, true), editorHost().GetSelection().GetSelectedNodes(),
                         GetZoom());
}

void WebDocumentEditor::UpdateCursor(int x, int y)
{
    const SCursorChoice choice = CanvasToolSet(ToolContext()).current().cursor(position2d<s32>(x, y));
    switch (choice.kind) {
    case CanvasCursor::Arrow: SetCursor(*wxSTANDARD_CURSOR); break;
    case CanvasCursor::Hand: SetCursor(linkCursor); break;
    case CanvasCursor::Text: SetCursor(textCursor); break;
    case CanvasCursor::Move: SetCursor(moveCursor); break;
    case CanvasCursor::SizeNS: SetCursor(wxCursor(wxCURSOR_SIZENS)); break;
    case CanvasCursor::SizeWE: SetCursor(wxCursor(wxCURSOR_SIZEWE)); break;
    case CanvasCursor::Handle: SetCursor(handleCursors[handleIndex(choice.handle)]); break;
    }
}

void WebDocumentEditor::CaptureMouseOnce()
{
    // The right button takes the capture only when it is free: a second
    // capture would need a second release.
    if (state.mouseCaptured || HasCapture())
        return;
    CaptureMouse();
    state.mouseCaptured = true;
}

void WebDocumentEditor::ReleaseMouseIfCaptured()
{
    if (!state.mouseCaptured)
        return;
    state.mouseCaptured = false;
    if (HasCapture())
        ReleaseMouse();
}

SCanvasToolContext WebDocumentEditor::ToolContext()
{
    return SCanvasToolContext{state, page, editorHost(), toolSite};
}

void WebDocumentEditor::ResetDragState()
{
    state.resetDrag();
    viewport.resetDragExtent();
}

// ---- Edit mode

void WebDocumentEditor::RefreshTextEditState()
{
    UpdateHandles();
    WebDocumentNode* selected = GetSelectedNode(true, false);
    if (selected && selected->isDirectlyClickable())
        SetEditedTextNode(selected);
    else if (selected != static_cast<WebDocumentNode*>(editedTextNode.get()))
        SetEditedTextNode(nullptr);
    Redraw(true);
}

void WebDocumentEditor::SetFocus()
{
    wxWindow::SetFocus();
}

// ---- Wheel and timers

void WebDocumentEditor::OnMouseWheel(wxMouseEvent& event)
{
    if (!view)
        return;
    // GTK sends the horizontal axis of a touchpad as events of their own;
    // the canvas takes the vertical one only.
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL) {
        const s32 step = wheel.add(event.GetWheelRotation(), event.GetWheelDelta());
        if (step != 0) {
            // A turn away from the user zooms in, or scrolls up.
            const s32 direction = step > 0 ? -1 : 1;
            if (event.ControlDown() || event.ShiftDown()) {
                QueueWheelZoom(direction);
            } else if (wxScrollBar* bar = view->GetVerticalScrollbar()) {
                bar->SetThumbPosition(
                    CanvasViewport::wheelScrollPosition(bar->GetThumbPosition(), direction, bar->GetRange()));
                Redraw(true);
            }
        }
    }
    SetEditedTextNode(nullptr);
}

void WebDocumentEditor::QueueWheelZoom(s32 direction)
{
    run.queuedZoomSteps += direction;
    if (run.zoomApplicationQueued)
        return;
    // Laying out a big page at a new zoom takes longer than the wheel takes to
    // send its next step: applied one by one, the steps queue up and the
    // window stops answering. Asked for after the queued events, the steps
    // that came meanwhile are applied at once.
    run.zoomApplicationQueued = true;
    CallAfter(&WebDocumentEditor::ApplyQueuedWheelZoom);
}

void WebDocumentEditor::ApplyQueuedWheelZoom()
{
    const s32 steps = run.queuedZoomSteps;
    run.queuedZoomSteps = 0;
    run.zoomApplicationQueued = false;
    if (!view || steps == 0)
        return;
    // Step by step, so that the zoom stops at the last step within bounds as
    // it does when the steps come one at a time.
    const s32 direction = steps > 0 ? 1 : -1;
    for (s32 i = 0; i != steps; i += direction)
        SetZoom(GetZoom() - CanvasViewport::kWheelZoomStep * static_cast<float>(direction));
    view->UpdateZoomAndToolbars(false, true, false);
}

void WebDocumentEditor::OnCaretTimer(wxTimerEvent&)
{
    if (!editedTextNode)
        return;
    // The caret blinks by the clock when the node draws; the timer only makes
    // sure its few pixels are repainted.
    const rect<s32> r = viewport.caretWindowRect(editedTextNode->getCaretRect());
    const wxRect area(r.upperLeftCorner.x, r.upperLeftCorner.y, r.getWidth(), r.getHeight());
    Invalidate(&area, false);
}

void WebDocumentEditor::OnAutoScrollTimer(wxTimerEvent&)
{
    if (!(IsResizingByHandle() || IsMovingSelection() || IsLineToolActive() || IsCreatingLine() ||
          IsDraggingLineEnd() || IsDraggingWaypoint()))
        return;
    if (UpdateScrollbars(true, CanvasViewport::kAutoScrollStep))
        Redraw(true);
}

// ---- Mouse: each event goes to the tool it belongs to, whose outcome the
// canvas applies.

void WebDocumentEditor::OnMouseMove(wxMouseEvent& event)
{
    const SPointer p = pointerOf(viewport, event);
    state.currentPoint = p.at;
    UpdateCursor(p.at.x, p.at.y);
    ApplyOutcome(CanvasToolSet(ToolContext()).current().move(p));
}

bool WebDocumentEditor::EnterTypedValuesBeforeClick()
{
    // A value typed into a pane and not yet entered is entered on its element
    // before the click can change the selection; a refused one keeps its
    // field and the keyboard, and the click is not made.
    clickWithheld = !editorHost().EnterTypedValues();
    return !clickWithheld;
}

void WebDocumentEditor::OnLeftDown(wxMouseEvent& event)
{
    if (!EnterTypedValuesBeforeClick())
        return;
    ApplyOutcome(CanvasToolSet(ToolContext()).current().press(pointerOf(viewport, event)));
}

void WebDocumentEditor::OnLeftUp(wxMouseEvent& event)
{
    ReleaseMouseIfCaptured();
    if (clickWithheld) {
        clickWithheld = false;
        return;
    }
    // The scroll range no longer keeps what the gesture dragged.
    viewport.resetDragExtent();
    ApplyOutcome(CanvasToolSet(ToolContext()).releasing().release(pointerOf(viewport, event)));
}

void WebDocumentEditor::OnRightDown(wxMouseEvent&)
{
    if (!EnterTypedValuesBeforeClick())
        return;
    CaptureMouseOnce();
    editorHost().SelectTool(ETI_UNKNOWN);
}

void WebDocumentEditor::OnRightUp(wxMouseEvent& event)
{
    ReleaseMouseIfCaptured();
    if (clickWithheld) {
        clickWithheld = false;
        return;
    }
    const SPointer p = pointerOf(viewport, event);
    ApplyOutcome(CanvasToolSet(ToolContext()).select().contextClick(p));
    ShowContextMenu(p.at.x, p.at.y);
}

void WebDocumentEditor::OnLeftDoubleClick(wxMouseEvent& event)
{
    if (!EnterTypedValuesBeforeClick())
        return;
    ApplyOutcome(CanvasToolSet(ToolContext()).select().doubleClick(pointerOf(viewport, event)));
}

void WebDocumentEditor::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // The gesture ends with the capture: no drag may follow a pointer whose
    // button is no longer known to be held.
    state.mouseCaptured = false;
    viewport.resetDragExtent();
    ApplyOutcome(CanvasToolSet(ToolContext()).current().cancel());
}
