#include "editor/wx/WebDocumentEditor.h"

#include <wx/dcbuffer.h>

#include "dialogs/NonFocusingScrollbar.h"
#include "document/Diagram.h"
#include "document/ElementTypeId.h"
#include "editor/CanvasOverlayPainter.h"
#include "editor/CommandIds.h"
#include "editor/EditorHost.h"
#include "editor/SelectionModel.h"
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

const ElementTypeId kLineTools[] = {ETI_LINE,
                                    makeElementTypeId("lin2"),
                                    makeElementTypeId("lin3"),
                                    makeElementTypeId("lin4"),
                                    makeElementTypeId("lin5"),
                                    makeElementTypeId("lin6")};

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
}

WebDocumentEditor::~WebDocumentEditor()
{
    caretTimer.Stop();
    autoScrollTimer.Stop();
    addTopicTimer.Stop();
}

void WebDocumentEditor::LoadHandles()
{
    for (s32 i = 0; i < kEditorHandleCount; ++i) {
        handleCursors[i] = wxCursor(kHandleLooks[i].cursor);
        SEditorHandle& h = state.handles[i];
        h.visible = false;
        if (!kHandleLooks[i].bitmap)
            continue;
        handleBitmaps[i] = loadResourceBitmap(kHandleLooks[i].bitmap, 0);
        h.hasBitmap = handleBitmaps[i].IsOk();
        if (h.hasBitmap)
            h.bitmapSize = dimension2d<s32>(handleBitmaps[i].GetWidth(), handleBitmaps[i].GetHeight());
    }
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
        lastInvalidated = *rect;
        RefreshRect(*rect, erase);
    } else {
        lastInvalidated = wxRect(GetClientSize());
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
            layoutPending = true;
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
    IEditorHost* host = getEditorHost();
    WebHierarchicalElement* selected = host ? host->GetSelection().GetSelectedElement() : nullptr;
    const position2d<s32> scroll = viewport.getScroll();
    if (!renderer->beginDraw(nullptr, toSize(client), GetZoom(), 1.f, scroll.x, scroll.y, page,
                             editedTextNode.get(), selected, 0))
        return;
    page->layoutPage(renderer);
    ++layoutCount;
    layoutPending = false;
    UpdateHandles();
    UpdateScrollbars(false, CanvasViewport::kAutoScrollStep);
    renderer->beginDraw(nullptr, toSize(client), GetZoom(), 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
}

CanvasViewport::SPageExtent WebDocumentEditor::PageExtent() const
{
    CanvasViewport::SPageExtent extent;
    extent.pageExtent = page->getPageExtent();
    extent.nodesBounds = page->getNodesBounds(0, 0, 0);
    extent.hasNodes = !page->getChildren().empty();
    return extent;
}

CanvasViewport::SDrag WebDocumentEditor::DragForBars() const
{
    CanvasViewport::SDrag drag;
    drag.lineDrag = IsLineToolActive() || IsCreatingLine() || IsDraggingLineEnd() || IsDraggingWaypoint();
    drag.active = (IsResizingByHandle() || IsMovingSelection() || drag.lineDrag) && state.leftButtonDown;
    drag.current = state.currentPoint;
    drag.rects = &state.draggingRects;
    return drag;
}

void WebDocumentEditor::ApplyBars(const CanvasViewport::SUpdate& update)
{
    const CanvasViewport::SBars& bars = viewport.getBars();
    auto apply = [](wxScrollBar* bar, const CanvasViewport::SBar& b, bool shown) {
        if (!bar)
            return;
        bar->Show(shown);
        bar->SetScrollbar(b.position, b.thumbSize, b.range, b.pageSize, true);
    };
    apply(view->GetHorizontalScrollbar(), bars.horizontal, bars.horizontalShown);
    apply(view->GetVerticalScrollbar(), bars.vertical, bars.verticalShown);
    if (wxWindow* corner = view->GetScrollCorner())
        corner->Show(bars.cornerShown);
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
    const CanvasViewport::SUpdate update =
        viewport.updateScrollbars(toSize(GetClientSize()), PageExtent(), DragForBars(), autoScroll, maxStep);
    ApplyBars(update);
    return update.scrolled;
}

void WebDocumentEditor::ScrollRectIntoView(const rect<s32>& pageRect)
{
    if (!page || !view)
        return;
    const CanvasViewport::SUpdate update =
        viewport.scrollRectIntoView(toSize(GetClientSize()), PageExtent(), DragForBars(), pageRect);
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
    if (layoutPending)
        UpdateLayout();
    ReadScrollFromBars();
    IEditorHost* host = getEditorHost();
    const SViewFlags flags = host ? host->GetViewFlags() : SViewFlags();
    WebHierarchicalElement* selected = host ? host->GetSelection().GetSelectedElement() : nullptr;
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
        page->draw(renderer);
    } else {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }

    SOverlayScene scene;
    scene.page = page;
    scene.selection = host ? &host->GetSelection() : nullptr;
    scene.primaryNode = GetSelectedNode(false, false);
    scene.showObjectOutlines = flags.showObjectOutlines;
    scene.rubberBand = IsRubberBandActive();
    for (s32 i = 0; i < kEditorHandleCount; ++i)
        scene.handleBitmaps[i] = handleBitmaps[i].IsOk() ? &handleBitmaps[i] : nullptr;
    paintCanvasOverlays(*renderer, state, scene);

    dc.SetUserScale(1.0, 1.0);
    renderer->beginDraw(nullptr, toSize(size), GetZoom(), 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
    if (area)
        dc.DestroyClippingRegion();
}

void WebDocumentEditor::OnPaint(wxPaintEvent&)
{
    // Always through a bitmap in memory, never straight onto the window: on
    // X11 the window's surface lives in the display server, where every
    // shape is a request of its own and the renderer's own pixel drawing
    // cannot reach. Drawn in memory and copied once, a full repaint of a busy
    // page costs a few milliseconds instead of tens.
    wxBufferedPaintDC dc(this);
    if (!view)
        return;
    const wxRect area = GetUpdateRegion().GetBox();
    PaintTo(dc, GetClientSize(), &area);
}

void WebDocumentEditor::OnSize(wxSizeEvent& event)
{
    Redraw(false);
    event.Skip();
}

// ---- Selection as the canvas sees it

WebDocumentNode* WebDocumentEditor::GetSelectedNode(bool allowPage, bool compoundParent) const
{
    IEditorHost* host = getEditorHost();
    if (!host || !page)
        return nullptr;
    WebHierarchicalElement* selected = host->GetSelection().GetSelectedElement();
    if (!selected || !selected->isType(ETI_NODE) || (!allowPage && selected->isType(ETI_PAGE)))
        return nullptr;
    if (selected->getPage(true) != page)
        return nullptr;
    WebDocumentNode* node = static_cast<WebDocumentNode*>(selected);
    if (compoundParent && node->redirectsSelection())
        if (WebDocumentNode* proxy = node->getSelectionProxy())
            node = proxy;
    return node;
}

bool WebDocumentEditor::IsInsertToolActive() const
{
    IEditorHost* host = getEditorHost();
    return host && host->GetCurrentToolType() != ETI_UNKNOWN;
}

bool WebDocumentEditor::IsLineToolActive() const
{
    IEditorHost* host = getEditorHost();
    if (!host)
        return false;
    const ElementTypeId tool = host->GetCurrentToolType();
    for (ElementTypeId line : kLineTools)
        if (tool == line)
            return true;
    return false;
}

bool WebDocumentEditor::IsMouseSelectingText() const
{
    return editedTextNode && editedTextNode->isMouseSelecting();
}

bool WebDocumentEditor::IsRubberBandActive() const
{
    if (!state.isRubberBandGesture())
        return false;
    // A drag inside the edited node's text selection moves text, not a band.
    if (IsMouseSelectingText())
        return !editedTextNode->isPointInSelection(state.currentPoint.x, state.currentPoint.y) &&
               !editedTextNode->isPointInSelection(state.pressPoint.x, state.pressPoint.y);
    return true;
}

void WebDocumentEditor::UpdateHandles() {}

void WebDocumentEditor::ResetDragState()
{
    state.resetDrag();
    viewport.resetDragExtent();
}

// ---- Edit mode

void WebDocumentEditor::SetEditedTextNode(WebHierarchicalElement* node)
{
    WebDocumentTextNode* next = node && node->isType(ETI_TEXT) ? static_cast<WebDocumentTextNode*>(node) : nullptr;
    if (next == editedTextNode.get())
        return;
    if (next)
        next->endMouseSelection();
    editedTextNode = kel::RefPtr<WebDocumentTextNode>::share(next);
    if (!useNativeTextInput)
        return;
    UpdateNativeTextControl(true, true);
    Redraw(true);
}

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

void WebDocumentEditor::UpdateNativeTextControl(bool, bool) {}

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
                SetZoom(GetZoom() - CanvasViewport::kWheelZoomStep * static_cast<float>(direction));
                view->UpdateZoomAndToolbars(false, true, false);
            } else if (wxScrollBar* bar = view->GetVerticalScrollbar()) {
                bar->SetThumbPosition(
                    CanvasViewport::wheelScrollPosition(bar->GetThumbPosition(), direction, bar->GetRange()));
                Redraw(true);
            }
        }
    }
    SetEditedTextNode(nullptr);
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

void WebDocumentEditor::OnAddTopicTimer(wxTimerEvent&) {}

// ---- Mouse and keys: the gestures and text input come with their issues.

void WebDocumentEditor::OnMouseMove(wxMouseEvent&) {}

void WebDocumentEditor::OnLeftDown(wxMouseEvent&)
{
    SetFocus();
}

void WebDocumentEditor::OnRightDown(wxMouseEvent&) {}

void WebDocumentEditor::OnLeftUp(wxMouseEvent&) {}

void WebDocumentEditor::OnRightUp(wxMouseEvent&) {}

void WebDocumentEditor::OnLeftDoubleClick(wxMouseEvent&) {}

void WebDocumentEditor::OnMouseCaptureLost(wxMouseCaptureLostEvent&) {}

void WebDocumentEditor::OnChar(wxKeyEvent& event)
{
    event.Skip();
}
