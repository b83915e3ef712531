#pragma once
// Test doubles and fixtures of the editor's tests.
//
// FakeEditorHost: a stand-in for the main window, so the canvas, the tab, the
// toolbars and the palette are tested without the shell. While it lives it is
// the installed editor host. It holds a real SelectionModel, answers from its
// public fields and records what it was asked: refreshes, opened pages,
// links, tool commands, colour requests and delete commands. Later editor
// tests add fields here as the host interface grows.
//
// TabFixture: a page shown in a real document tab on the (virtual) display,
// painted as the program paints it, with helpers to paint the canvas into a
// bitmap, scroll, zoom, turn the wheel and run the canvas's timers.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <string>
#include <vector>

#include "dialogs/NonFocusingScrollbar.h"
#include "document/Diagram.h"
#include "document/ElementTypeId.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "editor/EditorHost.h"
#include "editor/SelectionModel.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentShapeNode.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/WindowDriving.h"

class FakeEditorHost : public IEditorHost {
public:
    FakeEditorHost() : previous(getEditorHost()) { setEditorHost(this); }
    ~FakeEditorHost() override
    {
        selection.Clear();
        setEditorHost(previous);
    }
    FakeEditorHost(const FakeEditorHost&) = delete;
    FakeEditorHost& operator=(const FakeEditorHost&) = delete;

    // One colour request of PickColorNearWindow.
    struct ColorRequest {
        wxWindow* parent;
        kel::video::SColor initial;
        wxWindow* anchor;
    };

    // Answers; the test sets them. Nothing here is owned.
    WebDocument* document = nullptr;
    WebHierarchicalElement* currentPage = nullptr;
    SelectionModel selection;
    ElementTypeId currentTool = ETI_UNKNOWN;
    SViewFlags viewFlags;
    bool propertyWindowShown = true;
    ToolSetPalette* palette = nullptr;
    WebDocumentView* pageView = nullptr; // what OpenPage answers
    // The colour the next requests pick with OK; without one they are cancelled.
    bool colorPicked = false;
    kel::video::SColor pickedColor{0xFF000000};

    // What was asked.
    std::vector<RefreshFlags> refreshes;
    std::vector<WebHierarchicalElement*> openedPages;
    std::vector<std::wstring> links;
    std::vector<int> toolCommands;
    std::vector<ColorRequest> colorRequests;
    int deleteCommands = 0;

    // IEditorHost
    WebDocument* GetDocument() override { return document; }
    WebHierarchicalElement* GetCurrentPage() override { return currentPage; }
    SelectionModel& GetSelection() override { return selection; }
    bool SetSelectedElement(WebHierarchicalElement* element, bool clearNodes, bool refresh) override
    {
        const bool changed = selection.SetSelectedElement(element, clearNodes);
        if (changed && refresh)
            RefreshViews(RefreshFlags::Selection);
        return changed;
    }
    ElementTypeId GetCurrentToolType() override { return currentTool; }
    void SelectTool(ElementTypeId tag) override { currentTool = tag; }
    void OnToolSelected(int commandId) override
    {
        toolCommands.push_back(commandId);
        if (commandId == ID_TOOL_SELECT)
            currentTool = ETI_UNKNOWN;
    }
    const SViewFlags& GetViewFlags() override { return viewFlags; }
    void RefreshViews(RefreshFlags flags) override { refreshes.push_back(flags); }
    WebDocumentView* OpenPage(WebHierarchicalElement* element, bool) override
    {
        openedPages.push_back(element);
        return pageView;
    }
    bool IsPropertyWindowShown() override { return propertyWindowShown; }
    ToolSetPalette* GetToolSetPalette() override { return palette; }
    kel::video::SColor PickColorNearWindow(wxWindow* parent, kel::video::SColor initial, wxWindow* anchor,
                                           bool* changed) override
    {
        colorRequests.push_back({parent, initial, anchor});
        if (!colorPicked)
            return initial;
        if (changed)
            *changed = true;
        return kel::video::SColor(0xFF000000 | (pickedColor.color & 0x00FFFFFF));
    }
    void OpenDocumentLink(const kel::core::stringw& url) override { links.push_back(url.c_str()); }
    void RunDeleteCommand() override { ++deleteCommands; }

private:
    IEditorHost* previous;
};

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
        WebDocumentShapeNode* box = new WebDocumentShapeNode(parent ? parent : page, nullptr, makeElementTypeId("sha3"));
        box->setPosition(x, y);
        box->setSize(width, height);
        box->setUseShadow(false);
        box->setBackgroundColor(fill);
        box->drop();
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
    wxPoint pixelOf(int x, int y) const
    {
        canvas->DocumentToWindow(x, y);
        return wxPoint(x, y);
    }
    // One wheel event on the canvas; modifiers are wxMOD_ bits.
    bool wheel(int rotation, int modifiers = wxMOD_NONE, wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL)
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
