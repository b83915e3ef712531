// Gestures and keys on the canvas of the real main window end in its refresh
// entry point: afterwards the Properties pane shows what a pane built afresh
// for the same selection shows, never the values from before the gesture.
#include <gtest/gtest.h>
#include <wx/propgrid/propgrid.h>

#include <string>
#include <vector>

#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainFrame.h"
#include "app/wx/MainView.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/CanvasPage.h"

namespace {

using Rows = std::vector<std::string>;

class CanvasGesturePanesTest : public MainFrameFixture {
protected:
    CanvasGesturePanesTest()
    {
        page = frame->GetCurrentPage();
        box = canvastest::addBox(page, 100, 80, 160, 80);
        box->insertText(L"Box", 0, nullptr);
        frame->RefreshViews(RefreshFlags::Content);
        pump();
        canvas = frame->GetMainView()->GetCurrentPageView()->GetEditor();
    }

    // Every row of the Properties pane as "label = value", in order.
    Rows rows() const
    {
        Rows out;
        wxPropertyGrid* grid = frame->GetPropertyWindow()->GetGrid();
        for (wxPropertyGridIterator it = grid->GetIterator(); !it.AtEnd(); ++it)
            out.push_back(((*it)->GetLabel() + " = " + (*it)->GetValueAsString()).ToStdString());
        return out;
    }
    // The rows of a pane built afresh for the selection as it is now.
    Rows freshRows() const
    {
        frame->GetPropertyWindow()->RefreshProperties();
        return rows();
    }
    std::string row(const char* label) const
    {
        wxPGProperty* property = frame->GetPropertyWindow()->FindRow(label);
        return property ? property->GetValueAsString().ToStdString() : "<no row>";
    }
    wxPoint pixelOf(int x, int y) const { return canvastest::pixelOf(*canvas, x, y); }
    void click(const wxPoint& at)
    {
        sendMouse(canvas, wxEVT_LEFT_DOWN, at);
        sendMouse(canvas, wxEVT_LEFT_UP, at);
    }
    // The middle of the box's text, where a click selects and then edits.
    wxPoint onText() const
    {
        const kel::core::rect<kel::s32> text = box->getTextBounds();
        return pixelOf((text.upperLeftCorner.x + text.lowerRightCorner.x) / 2,
                       (text.upperLeftCorner.y + text.lowerRightCorner.y) / 2);
    }

    WebHierarchicalElement* page = nullptr;
    WebDocumentShapeNode* box = nullptr;
    WebDocumentEditor* canvas = nullptr;
};

TEST_F(CanvasGesturePanesTest, TypingInPlaceShowsTheNewTextInTheTextRow)
{
    click(onText());
    click(onText());
    ASSERT_EQ(canvas->GetEditedTextNode(), box);
    const std::string before = row("Text");
    sendKey(canvas, wxEVT_CHAR, WXK_END);
    for (const char c : std::string("ed"))
        sendKey(canvas, wxEVT_CHAR, c);
    EXPECT_EQ(row("Text"), "Boxed");
    EXPECT_NE(row("Text"), before);
    EXPECT_EQ(rows(), freshRows());

    sendKey(canvas, wxEVT_CHAR, WXK_BACK);
    EXPECT_EQ(row("Text"), "Boxe") << "a deletion too";
    EXPECT_EQ(rows(), freshRows());
}

TEST_F(CanvasGesturePanesTest, ArrowNudgesShowTheNewPosition)
{
    click(onText());
    ASSERT_EQ(frame->GetSelection().GetSelectedElement(), box);
    ASSERT_EQ(canvas->GetEditedTextNode(), nullptr);
    EXPECT_EQ(row("Position"), "100, 80");
    for (int i = 0; i < 3; ++i)
        sendKey(canvas, wxEVT_CHAR, WXK_RIGHT);
    EXPECT_EQ(box->getPosition(), (kel::core::position2d<kel::s32>(103, 80)));
    EXPECT_EQ(row("Position"), "103, 80");
    EXPECT_EQ(rows(), freshRows());
}

TEST_F(CanvasGesturePanesTest, DragsAndToolsShowWhatTheyLeft)
{
    // A drag by the box's margin, outside its text.
    const wxPoint from = pixelOf(104, 84), to = pixelOf(144, 104);
    sendMouse(canvas, wxEVT_LEFT_DOWN, from);
    sendMouse(canvas, wxEVT_MOTION, to);
    sendMouse(canvas, wxEVT_LEFT_UP, to);
    EXPECT_EQ(row("Position"), "140, 100");
    EXPECT_EQ(rows(), freshRows());

    // A shape put on the page with its tool is selected and shown.
    frame->SelectTool(makeElementTypeId("sha1"));
    ASSERT_EQ(frame->GetCurrentToolType(), makeElementTypeId("sha1"));
    click(pixelOf(400, 300));
    WebHierarchicalElement* made = frame->GetSelection().GetSelectedElement();
    ASSERT_NE(made, box);
    EXPECT_EQ(row("Position"), "400, 300");
    EXPECT_EQ(rows(), freshRows());

    // A line drawn from the box to the new shape.
    frame->SelectTool(ETI_LINE);
    sendMouse(canvas, wxEVT_LEFT_DOWN, pixelOf(200, 140));
    sendMouse(canvas, wxEVT_MOTION, pixelOf(300, 200));
    sendMouse(canvas, wxEVT_MOTION, pixelOf(420, 320));
    sendMouse(canvas, wxEVT_LEFT_UP, pixelOf(420, 320));
    WebHierarchicalElement* line = frame->GetSelection().GetSelectedElement();
    ASSERT_TRUE(line && line->isType(ETI_LINE));
    EXPECT_EQ(row("Type"), "Line");
    EXPECT_EQ(rows(), freshRows());
}

} // namespace
