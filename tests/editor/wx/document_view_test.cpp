// The document tab on the virtual display: its layout, the switch between the
// toolbar rows, the zoom boxes, the scroll handler, when a refresh lays the
// page out, the style presets, closing it with a colour popup open, and a tab
// starting over on another page.
#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "dialogs/ColorPickerButton.h"
#include "dialogs/DropDownColorPickerButton.h"
#include "dialogs/FloatColorSelectionTransientWindow.h"
#include "dialogs/FontIconComboBox.h"
#include "dialogs/IconComboBox.h"
#include "document/WebMindMap.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/editor/wx/tab_test_support.h"
#include "tests/support/ScopedNativeTextInput.h"

#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace {

using kel::video::SColor;

class DocumentViewTest : public TabFixture {
protected:
    // A zoom typed into a box and confirmed with Enter.
    void typeZoom(wxComboBox* box, const wxString& text)
    {
        box->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT_ENTER, ID_ZOOM_BOX);
        event.SetEventObject(box);
        event.SetString(text);
        box->GetEventHandler()->ProcessEvent(event);
    }
    // The selection-only refresh the host runs after a selection change.
    void selectionChanged() { view->UpdateZoomAndToolbars(true, true, false); }
};

TEST_F(DocumentViewTest, LaysOutToolbarsCanvasBarsAndCorner)
{
    addBox(1500, 1200, 20, 20, SColor(255, 0, 0, 255));
    openTab();
    // On the screen: the bars lie in windows of their own inside the tab.
    const wxRect canvasRect = canvas->GetScreenRect();
    EXPECT_LE(view->GetTextToolbar()->GetScreenRect().GetBottom(), canvasRect.GetTop());
    EXPECT_FALSE(view->GetLineToolbar()->IsShown());
    const wxRect vertical = view->GetVerticalScrollbar()->GetScreenRect();
    const wxRect horizontal = view->GetHorizontalScrollbar()->GetScreenRect();
    EXPECT_EQ(vertical.GetLeft(), canvasRect.GetRight() + 1);
    EXPECT_EQ(vertical.GetTop(), canvasRect.GetTop());
    EXPECT_EQ(vertical.GetHeight(), canvasRect.GetHeight());
    EXPECT_EQ(horizontal.GetTop(), canvasRect.GetBottom() + 1);
    EXPECT_EQ(horizontal.GetLeft(), canvasRect.GetLeft());
    EXPECT_EQ(horizontal.GetWidth(), canvasRect.GetWidth());
    EXPECT_TRUE(view->GetScrollCorner()->IsShown());
    EXPECT_EQ(view->GetScrollCorner()->GetScreenRect().GetLeft(), horizontal.GetRight() + 1);
    // Both zoom boxes start at 100 % with the choices 10 % to 200 %.
    for (wxComboBox* box : {view->GetTextZoomBox(), view->GetLineZoomBox()}) {
        EXPECT_EQ(box->GetId(), ID_ZOOM_BOX);
        EXPECT_EQ(box->GetValue(), "100%");
        ASSERT_EQ(box->GetCount(), 20u);
        EXPECT_EQ(box->GetString(0), "10%");
        EXPECT_EQ(box->GetString(19), "200%");
    }
}

TEST_F(DocumentViewTest, TheLineToolbarShowsWhileOnlyLinesAreSelected)
{
    WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
    WebDocumentLineNode* other = new WebDocumentLineNode(page, nullptr, ETI_LINE);
    WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
    for (WebHierarchicalElement* e : std::initializer_list<WebHierarchicalElement*>{line, other, text})
        e->drop();
    openTab();
    auto lineRow = [this] {
        EXPECT_NE(view->GetLineToolbar()->IsShown(), view->GetTextToolbar()->IsShown());
        return view->IsLineToolbarShown() && view->GetLineToolbar()->IsShown();
    };
    EXPECT_FALSE(lineRow()); // nothing selected
    host.selection.SetSelectedElement(line, true);
    selectionChanged();
    EXPECT_TRUE(lineRow());
    host.selection.AddSelectedNode(other);
    selectionChanged();
    EXPECT_TRUE(lineRow());
    host.selection.AddSelectedNode(text);
    selectionChanged();
    EXPECT_FALSE(lineRow());
    host.selection.RemoveSelectedNode(text);
    selectionChanged();
    EXPECT_TRUE(lineRow());
    host.selection.SetSelectedElement(page, true);
    selectionChanged();
    EXPECT_FALSE(lineRow());
    // A text node as the primary with lines beside it keeps the text row.
    host.selection.SetSelectedElement(text, true);
    host.selection.AddSelectedNode(line);
    selectionChanged();
    EXPECT_FALSE(lineRow());
}

// The line row is built the first time it is shown. Whatever reaches the tab
// before that touches no line control and builds nothing; the row built later
// shows the current zoom and the line, and stands where it would had it been
// built with the tab.
TEST_F(DocumentViewTest, TheLineRowIsBuiltWhenFirstShownWhateverCameBefore)
{
    WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
    line->setFrom(20, 40, nullptr, nullptr);
    line->setTo(300, 120, nullptr, nullptr);
    line->setArrowHead(2, nullptr);
    line->drop();
    WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
    text->drop();
    // A command of the line row reaching the tab; the line is selected
    // without a refresh, so the row stays unbuilt.
    auto send = [&](wxEventType type, int id) {
        return [&, type, id] {
            host.selection.SetSelectedElement(line, true);
            wxCommandEvent event(type, id);
            event.SetEventObject(view);
            event.SetInt(1);
            view->GetEventHandler()->ProcessEvent(event);
        };
    };
    const struct {
        const char* name;
        std::function<void()> arrive;
        const char* zoomShown;
        bool popup;
    } cases[] = {
        {"nothing", [] {}, "100%", false},
        {"a zoom refresh", [this] { zoomTo(0.5f); view->UpdateZoomAndToolbars(false, true, false); }, "50%", false},
        {"a text selected", [&] { host.selection.SetSelectedElement(text, true); selectionChanged(); }, "100%", false},
        {"the line refresh alone", [this] { view->UpdateLineToolbar(); }, "100%", false},
        {"a zoom typed in the text row", [this] { typeZoom(view->GetTextZoomBox(), "30"); }, "30%", false},
        // The popup is a child of the tab created before the row.
        {"the text colour popup", send(wxEVT_BUTTON, ID_TAB_TEXT_COLOR), "100%", true},
        {"a dash choice", send(wxEVT_COMBOBOX, ID_TAB_LINE_DASH), "100%", false},
        {"an end head choice", send(wxEVT_COMBOBOX, ID_TAB_LINE_END_HEAD), "100%", false},
        {"a start head choice", send(wxEVT_COMBOBOX, ID_TAB_LINE_START_HEAD), "100%", false},
        {"a head size choice", send(wxEVT_COMBOBOX, ID_TAB_LINE_HEAD_SIZE), "100%", false},
        {"a line colour click", send(wxEVT_BUTTON, ID_TAB_LINE_COLOR), "100%", false},
        {"a routing tool", send(wxEVT_MENU, ID_TAB_LINE_STYLE_POLYGONAL), "100%", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openTab();
        c.arrive();
        EXPECT_FALSE(view->HasLineToolbar());
        EXPECT_EQ(view->GetColorPopup() != nullptr, c.popup);
        if (view->GetColorPopup())
            view->GetColorPopup()->Dismiss();
        const int textRowTop = view->GetTextToolbar()->GetPosition().y;

        host.selection.SetSelectedElement(line, true);
        selectionChanged();
        ASSERT_TRUE(view->HasLineToolbar());
        wxToolBar* row = view->GetLineToolbar();
        EXPECT_TRUE(view->IsLineToolbarShown());
        EXPECT_TRUE(row->IsShown());
        EXPECT_FALSE(view->GetTextToolbar()->IsShown());
        EXPECT_EQ(view->GetLineZoomBox()->GetValue(), c.zoomShown);
        EXPECT_TRUE(view->GetLineZoomBox()->IsEnabled());
        EXPECT_EQ(view->GetEndHeadList()->GetSelection(), 2) << "the row shows the line";
        // Between the text row and the canvas, in the sizer and the tab order.
        EXPECT_EQ(row->GetPosition().y, textRowTop);
        EXPECT_LE(row->GetRect().GetBottom(), canvas->GetRect().GetTop());
        wxSizer* lineRow = view->GetSizer()->GetItem(static_cast<size_t>(1))->GetSizer();
        ASSERT_NE(lineRow, nullptr);
        EXPECT_EQ(lineRow->GetItem(static_cast<size_t>(0))->GetWindow(), row);
        EXPECT_EQ(view->GetTextToolbars().back()->GetNextSibling(), row);

        // Built once: the text row comes back, then the same line row.
        host.selection.SetSelectedElement(text, true);
        selectionChanged();
        EXPECT_FALSE(row->IsShown());
        EXPECT_TRUE(view->GetTextToolbar()->IsShown());
        host.selection.SetSelectedElement(line, true);
        selectionChanged();
        EXPECT_EQ(view->GetLineToolbar(), row);
        host.selection.Clear();
    }
    // A tab whose line row was never built closes cleanly.
    openTab();
    closeTab();
}

TEST_F(DocumentViewTest, TheZoomBoxTakesWholePercentsInBounds)
{
    openTab();
    const struct {
        const wchar_t* typed;
        float zoom; // from 1
        const wchar_t* shown; // in both boxes afterwards; null: the typed text stays
    } cases[] = {
        {L"150", 1.5f, L"150%"},  {L"150%", 1.5f, L"150%"}, {L"1.5", 1.f, nullptr},  {L"abc", 1.f, nullptr},
        {L"150x", 1.f, nullptr},  {L"0%", 1.f, L"100%"},    {L"-20%", 1.f, L"100%"}, {L"2000%", 20.f, L"2000%"},
        {L"2001%", 1.f, L"100%"}, {L"100", 1.f, L"100%"},   {L" 50", 0.5f, L"50%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.typed));
        zoomTo(1.f);
        view->UpdateZoomAndToolbars(false, true, false);
        const int layouts = canvas->GetLayoutCount();
        typeZoom(view->GetTextZoomBox(), c.typed);
        EXPECT_FLOAT_EQ(canvas->GetZoom(), c.zoom);
        // A new zoom lays the page out and shows as a percentage at once; a
        // text that is no number stays as typed.
        if (c.zoom != 1.f) {
            EXPECT_GT(canvas->GetLayoutCount(), layouts);
        }
        EXPECT_EQ(view->GetTextZoomBox()->GetValue(), wxString(c.shown ? c.shown : c.typed));
        if (c.shown) {
            EXPECT_EQ(view->GetLineZoomBox() ? view->GetLineZoomBox()->GetValue() : wxString(c.shown),
                      wxString(c.shown));
        }
    }
    view->UpdateZoomAndToolbars(false, true, false);
    EXPECT_EQ(view->GetTextZoomBox()->GetValue(), "50%");
    EXPECT_EQ(view->GetLineZoomBox()->GetValue(), "50%");

    // A choice from the list; with the line row shown its box is the one read.
    view->GetTextZoomBox()->SetSelection(14);
    wxCommandEvent choice(wxEVT_COMBOBOX, ID_ZOOM_BOX);
    choice.SetEventObject(view->GetTextZoomBox());
    view->GetTextZoomBox()->GetEventHandler()->ProcessEvent(choice);
    EXPECT_FLOAT_EQ(canvas->GetZoom(), 1.5f);
    WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
    line->drop();
    host.selection.SetSelectedElement(line, true);
    selectionChanged();
    ASSERT_TRUE(view->IsLineToolbarShown());
    view->GetTextZoomBox()->ChangeValue("70%");
    typeZoom(view->GetLineZoomBox(), "120%");
    EXPECT_FLOAT_EQ(canvas->GetZoom(), 1.2f);
}

TEST_F(DocumentViewTest, TheScrollHandlerTakesThePositionFromTheBars)
{
    addBox(1500, 1200, 20, 20, SColor(255, 0, 0, 255));
    openTab();
    // Before any repaint: the native text control is placed from this.
    scrollBarsTo(120, 70);
    EXPECT_EQ(canvas->GetViewport().getScroll(), kel::core::position2d<kel::s32>(120, 70));
}

TEST_F(DocumentViewTest, RefreshEditorLaysOutOnlyForAMindMapRootOrTopic)
{
    WebMindMap* map = document->createMindMap(nullptr);
    WebDocumentMindMapRoot* root = new WebDocumentMindMapRoot(map, nullptr);
    WebDocumentMindMapNode* topic = new WebDocumentMindMapNode(root, nullptr);
    WebDocumentTextNode* text = new WebDocumentTextNode(map, nullptr);
    for (WebHierarchicalElement* e : std::initializer_list<WebHierarchicalElement*>{root, topic, text})
        e->drop();
    openTab(map);
    const struct {
        WebHierarchicalElement* selected;
        int layouts;
    } cases[] = {{nullptr, 0}, {map, 0}, {text, 0}, {root, 1}, {topic, 1}, {page, 0}};
    for (const auto& c : cases) {
        host.selection.SetSelectedElement(c.selected, true);
        const int before = canvas->GetLayoutCount();
        view->RefreshEditor();
        EXPECT_EQ(canvas->GetLayoutCount() - before, c.layouts) << (&c - cases);
        EXPECT_EQ(canvas->GetLastInvalidated(), wxRect(canvas->GetClientSize()));
    }
}

TEST_F(DocumentViewTest, TheCanvasKeepsTheFocusItselfBesideAChildControl)
{
    openTab();
    frame->Raise();
    // A child that takes the focus, as the native text control does.
    wxTextCtrl* child = new wxTextCtrl(canvas, wxID_ANY, "text", wxPoint(10, 10));
    view->GetTextZoomBox()->SetFocus();
    dialog_test::pumpUntil([&] { return wxWindow::FindFocus() == view->GetTextZoomBox(); });
    canvas->SetFocus();
    dialog_test::pumpUntil([&] { return wxWindow::FindFocus() != view->GetTextZoomBox(); });
    EXPECT_EQ(wxWindow::FindFocus(), canvas);
    child->Destroy();
}

TEST_F(DocumentViewTest, StylePresetsAreFilledForThePageKind)
{
    openTab();
    EXPECT_EQ(view->GetStyleEntries().size(), 53u);
    openTab(document->createMindMap(nullptr));
    EXPECT_TRUE(canvas->IsMindMapPage());
    EXPECT_EQ(view->GetStyleEntries().size(), 57u);
}

TEST_F(DocumentViewTest, ClosingTheTabWithItsColourPopupOpenDeletesThePopup)
{
    openTab();
    bool firstGone = false, secondGone = false;
    auto open = [this](bool& gone) {
        FloatColorSelectionTransientWindow* popup =
            new FloatColorSelectionTransientWindow(view, 0x13, view, kel::video::SColorf(1.f, 0.f, 0.f, 1.f));
        popup->Bind(wxEVT_DESTROY, [&gone, popup](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == popup)
                gone = true;
            event.Skip();
        });
        popup->Position(view->GetScreenPosition(), wxSize(0, 0));
        popup->Popup();
        view->AdoptColorPopup(popup, 1);
        return popup;
    };
    open(firstGone);
    dialog_test::pump(20);
    // A second popup replaces the first.
    FloatColorSelectionTransientWindow* second = open(secondGone);
    dialog_test::pumpUntil([&] { return firstGone; });
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(view->GetColorPopup(), second);
    EXPECT_EQ(view->GetColorPopupTarget(), 1);
    ASSERT_TRUE(second->IsShown());
    // The tab goes while the popup is open: the popup goes with it, its
    // closing reaching the dying tab's empty slot.
    closeTab();
    EXPECT_TRUE(secondGone);
}

// ---- Starting over on another page

// What a user, the main window or a gesture can see of a tab, as text.
std::map<std::string, std::string> lookOf(WebDocumentView* tab)
{
    WebDocumentEditor* editor = tab->GetEditor();
    const CanvasState& state = editor->GetState();
    std::map<std::string, std::string> look;
    auto put = [&look](const char* key, const auto& value) {
        std::ostringstream text;
        text << value;
        look[key] = text.str();
    };
    auto bar = [](wxScrollBar* b) {
        return wxString::Format("%d %d/%d/%d shown %d", b->GetThumbPosition(), b->GetThumbSize(), b->GetRange(),
                                b->GetPageSize(), b->IsShown() ? 1 : 0);
    };
    put("zoom", editor->GetZoom());
    put("zoom box", tab->GetTextZoomBox()->GetValue());
    put("scroll", wxString::Format("%d,%d", editor->GetViewport().getScroll().x, editor->GetViewport().getScroll().y));
    put("horizontal bar", bar(tab->GetHorizontalScrollbar()));
    put("vertical bar", bar(tab->GetVerticalScrollbar()));
    put("corner", tab->GetScrollCorner()->IsShown());
    put("edited node", editor->GetEditedTextNode() != nullptr);
    put("text control", editor->GetNativeTextControl() != nullptr);
    put("button down", state.leftButtonDown);
    put("captured", state.mouseCaptured || editor->HasCapture());
    put("moving", state.isMovingOrResizing());
    put("dragging rects", state.draggingRects.size());
    put("drop target", state.dropTarget != nullptr || state.dropTargetHighlight.getWidth() != 0);
    int handles = 0;
    for (const SEditorHandle& h : state.handles)
        handles += h.visible ? 1 : 0;
    put("handles shown", handles);
    put("page snapshot", editor->HasPageSnapshot());
    put("context menu", editor->GetContextMenu() != nullptr);
    put("topic timer", editor->GetAddTopicTimer().IsRunning());
    put("colour popup", tab->GetColorPopup() != nullptr);
    put("line row built", tab->HasLineToolbar());
    put("line row shown", tab->IsLineToolbarShown());
    put("text row shown", tab->GetTextToolbar()->IsShown());
    put("font size", tab->GetFontSizeList()->GetValue());
    put("font face", tab->GetFontFaceList()->GetSelection());
    put("font controls enabled", tab->GetFontSizeList()->IsEnabled() && tab->GetFontFaceList()->IsEnabled());
    std::string tools;
    for (int id = ID_TAB_ALIGN_LEFT; id <= ID_TAB_UNDERLINE; ++id)
        tools += std::string(tab->GetTextToolbar()->GetToolState(id) ? "on" : "off") +
                 (tab->GetTextToolbar()->GetToolEnabled(id) ? "+ " : "- ");
    put("format tools", tools);
    put("text colour", tab->GetTextColorButton()->GetColour().GetAsString(wxC2S_HTML_SYNTAX));
    put("background colour", tab->GetBackgroundButton()->GetColour().GetAsString(wxC2S_HTML_SYNTAX));
    put("style", tab->GetStyleList()->GetSelection());
    put("styles", tab->GetStyleEntries().size());
    return look;
}

// A tab that showed one page and was then pointed at another looks and
// behaves like a tab built for that page, whatever was going on in it.
TEST_F(DocumentViewTest, ATabStartingOverOnAnotherPageIsLikeANewOne)
{
    ScopedNativeTextInput nativeInput(true);
    // The old page: large enough to scroll, with a styled text, a box and a line.
    addBox(1500, 1200, 20, 20, SColor(255, 0, 0, 255));
    WebDocumentShapeNode* box = addBox(40, 300, 160, 60, SColor(255, 0, 200, 0));
    auto* text = new WebDocumentTextNode(page, nullptr);
    text->setPosition(100, 80);
    text->setSize(200, 60);
    text->insertText(L"styled", 0, nullptr);
    text->drop();
    WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
    line->setFrom(20, 500, nullptr, nullptr);
    line->setTo(300, 520, nullptr, nullptr);
    line->drop();
    // The new page, of the same document, also too large for the window.
    Diagram* next = document->createPage(nullptr);
    addBox(60, 60, 120, 80, SColor(255, 0, 0, 200), next);
    addBox(1200, 900, 40, 40, SColor(255, 200, 0, 200), next);

    // A tab built for the new page, shown at the same size, the reference.
    wxFrame* freshFrame = new wxFrame(nullptr, wxID_ANY, "fresh", wxPoint(40, 40), wxSize(640, 480));
    WebDocumentView* fresh = new WebDocumentView(freshFrame, next);
    fresh->GetEditor()->GetCaretTimer().Stop();
    fresh->GetEditor()->GetAutoScrollTimer().Stop();
    freshFrame->Show();
    dialog_test::pumpUntil([&] { return fresh->GetEditor()->IsShownOnScreen(); });
    dialog_test::pump(20);

    // As the main window shows a page it opens: the page selected, the
    // selection-only refresh, then a paint.
    auto openAndPaint = [this, next](WebDocumentView* tab) {
        host.selection.SetSelectedElement(next, true);
        tab->UpdateZoomAndToolbars(true, true, false);
        WebDocumentEditor* editor = tab->GetEditor();
        const wxSize size = editor->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            editor->PaintTo(dc, size);
        }
        return bitmap.ConvertToImage();
    };
    const wxImage freshPixels = openAndPaint(fresh);
    const std::map<std::string, std::string> freshLook = lookOf(fresh);

    auto select = [this](WebHierarchicalElement* element) {
        host.selection.SetSelectedElement(element, true);
        view->UpdateZoomAndToolbars(true, true, false);
    };
    const struct {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"zoomed", [&] { typeZoom(view->GetTextZoomBox(), "150%"); }},
        {"scrolled", [&] { scrollBarsTo(300, 200); }},
        {"editing with the text control",
         [&] {
             select(text);
             canvas->SetEditedTextNode(text);
             ASSERT_NE(canvas->GetNativeTextControl(), nullptr);
         }},
        {"moving the selection",
         [&] {
             select(box);
             CanvasState& state = canvas->GetState();
             state.pressPoint = state.currentPoint = kel::core::position2d<kel::s32>(50, 310);
             state.leftButtonDown = true;
             canvas->CaptureMouseOnce();
             state.movingSelection = true;
             SDraggingRect dragged;
             dragged.node = box;
             dragged.start = dragged.current = box->getLayoutRect();
             state.draggingRects.pushBack(dragged);
             wxBitmap shot(canvas->GetClientSize().x, canvas->GetClientSize().y, 24);
             wxMemoryDC dc(shot);
             canvas->PaintTo(dc, canvas->GetClientSize());
             ASSERT_TRUE(canvas->HasPageSnapshot());
         }},
        {"a colour popup open",
         [&] {
             select(box);
             view->ShowColorPopup(view->GetBackgroundButton(), FormatCommands::kTargetBackground, nullptr);
             ASSERT_NE(view->GetColorPopup(), nullptr);
         }},
        {"the line row shown", [&] { select(line); }},
        {"styled text selected",
         [&] {
             select(text);
             STextAttributeChanges change;
             change.size = 22;
             change.bold = true;
             change.colour = SColor(255, 200, 20, 30);
             view->MakeFormatCommands().applyTextChange(change, true, false);
             view->UpdateTextToolbar(false);
         }},
        {"a context menu",
         [&] {
             select(box);
             ASSERT_NE(canvas->BuildContextMenu(), nullptr);
         }},
        {"a file dragged over a node",
         [&] {
             int x = 60, y = 320;
             canvas->DocumentToWindow(x, y);
             canvas->UpdateFileDropHighlight(x, y);
         }},
        {"a topic key waiting", [&] { canvas->GetAddTopicTimer().StartOnce(60000); }},
    };
    const int pageReferences = page->getReferenceCount();
    const int textReferences = text->getReferenceCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openTab(page);
        canvas->Redraw(false);
        c.leave();
        // The main window clears the selection before it replaces the document.
        host.selection.Clear();
        view->ShowPage(next);
        EXPECT_EQ(view->GetDocumentElement(), next);
        EXPECT_EQ(canvas->GetPageElement(), next);
        // The old page and the node edited on it are let go.
        EXPECT_EQ(page->getReferenceCount(), pageReferences);
        EXPECT_EQ(text->getReferenceCount(), textReferences);
        // The timers run as a new canvas's do, the page waits for its layout.
        EXPECT_TRUE(canvas->GetCaretTimer().IsRunning());
        EXPECT_TRUE(canvas->GetAutoScrollTimer().IsRunning());
        canvas->GetCaretTimer().Stop();
        canvas->GetAutoScrollTimer().Stop();
        EXPECT_EQ(canvas->GetLayoutCount(), 0);
        dialog_test::pump(20);
        const wxImage pixels = openAndPaint(view);
        EXPECT_EQ(canvas->GetLayoutCount(), fresh->GetEditor()->GetLayoutCount());
        EXPECT_EQ(lookOf(view), freshLook);
        ASSERT_EQ(pixels.GetSize(), freshPixels.GetSize());
        EXPECT_EQ(0, memcmp(pixels.GetData(), freshPixels.GetData(), 3u * pixels.GetWidth() * pixels.GetHeight()));
        host.selection.Clear();
    }
    freshFrame->Destroy();
    while (wxTopLevelWindows.Find(freshFrame))
        wxTheApp->ProcessIdle();
}

TEST_F(DocumentViewTest, OnlyAPageOfTheSameKindIsShownAsItIs)
{
    WebMindMap* map = document->createMindMap(nullptr);
    WebMindMap* otherMap = document->createMindMap(nullptr);
    Diagram* otherPage = document->createPage(nullptr);
    openTab(page);
    EXPECT_TRUE(view->CanShowAsIs(otherPage));
    EXPECT_TRUE(view->CanShowAsIs(nullptr));
    EXPECT_FALSE(view->CanShowAsIs(map));
    openTab(map);
    EXPECT_TRUE(view->CanShowAsIs(otherMap));
    EXPECT_FALSE(view->CanShowAsIs(otherPage));
    EXPECT_FALSE(view->CanShowAsIs(nullptr));
    // A mind-map tab keeps its topic controls and presets on the next map.
    view->ShowPage(otherMap);
    EXPECT_TRUE(canvas->IsMindMapPage());
    EXPECT_EQ(view->GetStyleEntries().size(), 57u);
    EXPECT_NE(view->GetTopicLineColorButton(), nullptr);
    EXPECT_NE(view->GetTextToolbar()->FindById(ID_TAB_ADD_TOPIC), nullptr);
}

} // namespace
