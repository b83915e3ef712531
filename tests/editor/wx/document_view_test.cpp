// The document tab on the virtual display: its layout, the switch between the
// toolbar rows, the zoom boxes, the scroll handler, when a refresh lays the
// page out, the style presets and closing it with a colour popup open.
#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "dialogs/FloatColorSelectionTransientWindow.h"
#include "dialogs/IconComboBox.h"
#include "document/WebMindMap.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/editor/wx/tab_test_support.h"

#include <functional>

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
    const wxRect canvasRect = canvas->GetRect();
    EXPECT_LE(view->GetTextToolbar()->GetRect().GetBottom(), canvasRect.GetTop());
    EXPECT_FALSE(view->GetLineToolbar()->IsShown());
    const wxRect vertical = view->GetVerticalScrollbar()->GetRect();
    const wxRect horizontal = view->GetHorizontalScrollbar()->GetRect();
    EXPECT_EQ(vertical.GetLeft(), canvasRect.GetRight() + 1);
    EXPECT_EQ(horizontal.GetTop(), canvasRect.GetBottom() + 1);
    EXPECT_TRUE(view->GetScrollCorner()->IsShown());
    EXPECT_EQ(view->GetScrollCorner()->GetRect().GetLeft(), horizontal.GetRight() + 1);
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
        {"a zoom typed in the text row", [this] { typeZoom(view->GetTextZoomBox(), "30%"); }, "100%", false},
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
        EXPECT_EQ(view->GetSizer()->GetItem(static_cast<size_t>(1))->GetWindow(), row);
        EXPECT_EQ(view->GetTextToolbar()->GetNextSibling(), row);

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
    } cases[] = {
        {L"150", 1.5f},  {L"150%", 1.5f}, {L"1.5", 1.f},   {L"abc", 1.f},      {L"150x", 1.f},
        {L"0%", 1.f},    {L"-20%", 1.f},  {L"2000%", 20.f}, {L"2001%", 1.f}, {L" 50", 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.typed));
        zoomTo(1.f);
        const int layouts = canvas->GetLayoutCount();
        typeZoom(view->GetTextZoomBox(), c.typed);
        EXPECT_FLOAT_EQ(canvas->GetZoom(), c.zoom);
        // A new zoom lays the page out; the typed text stays until a refresh rewrites it.
        if (c.zoom != 1.f) {
            EXPECT_GT(canvas->GetLayoutCount(), layouts);
        }
        EXPECT_EQ(view->GetTextZoomBox()->GetValue(), wxString(c.typed));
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

} // namespace
