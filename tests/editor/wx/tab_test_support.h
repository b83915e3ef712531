#pragma once
// TabFixture: a page shown in a real document tab on the (virtual) display,
// painted as the program paints it, with helpers to paint the canvas into a
// bitmap, scroll, zoom, turn the wheel and run the canvas's timers. The
// editor's host is the fake one of editor_test_support.h.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "dialogs/NonFocusingScrollbar.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentShapeNode.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/CanvasPage.h"
#include "tests/support/WindowDriving.h"

// A document with one page, the fake host installed (its document set) and
// the graphics-context renderer current, as the program paints. openTab shows
// a page in a document tab filling a frame of its own, laid out. The canvas's
// timers are stopped there: tests run their handlers themselves (tick), so
// nothing scrolls or repaints behind a test's back.
class TabFixture : public ::testing::Test {
protected:
    TabFixture() : document(new WebDocument), page(document->createPage(nullptr))
    {
        previousRenderer = getCurrentRenderer();
        setCurrentRenderer(&renderer);
        host.document = document;
        host.currentPage = page;
    }
    ~TabFixture() override
    {
        closeTab();
        host.selection.Clear();
        document->drop();
        setCurrentRenderer(previousRenderer);
    }

    // Shows element (the page by default) in a tab and lays it out.
    void openTab(WebHierarchicalElement* element = nullptr, const wxSize& frameSize = wxSize(640, 480))
    {
        closeTab();
        frame = new wxFrame(nullptr, wxID_ANY, "tab", wxPoint(20, 20), frameSize);
        view = new WebDocumentView(frame, element ? element : page);
        canvas = view->GetEditor();
        canvas->GetCaretTimer().Stop();
        canvas->GetAutoScrollTimer().Stop();
        frame->Show();
        dialog_test::pumpUntil([this] { return canvas->IsShownOnScreen(); });
        dialog_test::pump(20);
        canvas->Redraw(false);
    }
    // Destroys the frame with the tab, as the toolkit does.
    void closeTab()
    {
        if (!frame)
            return;
        frame->Destroy();
        while (wxTopLevelWindows.Find(frame))
            wxTheApp->ProcessIdle();
        frame = nullptr;
        view = nullptr;
        canvas = nullptr;
    }

    // A rectangle shape without shadow on parent (the page by default), the
    // parent holding the only reference.
    WebDocumentShapeNode* addBox(int x, int y, int width, int height, kel::video::SColor fill,
                                 WebHierarchicalElement* parent = nullptr)
    {
        WebDocumentShapeNode* box = canvastest::addBox(parent ? parent : page, x, y, width, height);
        box->setUseShadow(false);
        box->setBackgroundColor(fill);
        return box;
    }

    // The canvas painted through PaintTo into a bitmap of its client size.
    wxImage paint()
    {
        const wxSize size = canvas->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            canvas->PaintTo(dc, size);
        }
        return bitmap.ConvertToImage();
    }
    // The bars' thumbs moved to these positions, as a user drags them: each
    // bar then sends its scroll event to the tab.
    void scrollBarsTo(int horizontal, int vertical)
    {
        for (wxScrollBar* bar : {static_cast<wxScrollBar*>(view->GetHorizontalScrollbar()),
                                 static_cast<wxScrollBar*>(view->GetVerticalScrollbar())}) {
            const bool isHorizontal = bar == view->GetHorizontalScrollbar();
            bar->SetThumbPosition(isHorizontal ? horizontal : vertical);
            wxScrollEvent event(wxEVT_SCROLL_THUMBRELEASE, bar->GetId(), bar->GetThumbPosition(),
                                isHorizontal ? wxHORIZONTAL : wxVERTICAL);
            event.SetEventObject(bar);
            bar->GetEventHandler()->ProcessEvent(event);
        }
    }
    // A zoom the way the zoom box sets it: the page laid out again.
    void zoomTo(float zoom)
    {
        canvas->SetZoom(zoom);
        view->UpdateZoomAndToolbars(false, true, false);
    }
    // The window pixel of a page point in the view last painted or laid out.
    wxPoint pixelOf(int x, int y) const { return canvastest::pixelOf(*canvas, x, y); }
    // One wheel event on the canvas, then what it left for after the queued
    // events (a zoom step is applied there); modifiers are wxMOD_ bits.
    bool wheel(int rotation, int modifiers = wxMOD_NONE, wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL)
    {
        const bool handled = wheelEvent(rotation, modifiers, axis);
        wxTheApp->ProcessPendingEvents();
        return handled;
    }
    // One wheel event alone, as when more input is still queued behind it.
    bool wheelEvent(int rotation, int modifiers = wxMOD_NONE, wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL)
    {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetEventObject(canvas);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = axis;
        event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
        return canvas->GetEventHandler()->ProcessEvent(event);
    }
    // One tick of a canvas timer, delivered as the toolkit delivers it.
    void tick(wxTimer& timer)
    {
        wxTimerEvent event(timer);
        canvas->GetEventHandler()->ProcessEvent(event);
    }

    FakeEditorHost host;
    WebRendererWxWidgetsGraphicsContext renderer;
    WebDocument* document;
    Diagram* page;
    wxFrame* frame = nullptr;
    WebDocumentView* view = nullptr;
    WebDocumentEditor* canvas = nullptr;

private:
    WebRenderer* previousRenderer = nullptr;
};
