#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "tests/editor/wx/tab_test_support.h"
#include "tests/support/GcPass.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FreshUndo.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/UndoContract.h"

namespace {

using gcfixture::isNear;
using gcfixture::Rgb;
using kel::video::SColor;

class CanvasGestureTest : public TabFixture {
protected:
    CanvasGestureTest()
    {
        host.viewFlags.showGrid = false;
        box = addBox(100, 80, 120, 60, SColor(255, 220, 40, 40));
        addBox(1500, 1200, 20, 20, SColor(255, 40, 40, 220)); // the page is larger than the window
    }

    void mouse(wxEventType type, const wxPoint& pixel, bool held, int modifiers = wxMOD_NONE)
    {
        mousetest::send(canvas, type, pixel, held, modifiers);
    }
    // Press at from, move with the button held in two steps, release at to.
    void dragPixels(const wxPoint& from, const wxPoint& to, int modifiers = wxMOD_NONE)
    {
        mousetest::drag(canvas, from, to, modifiers);
    }
    wxPoint handleCentre(EditorHandle h) { return canvastest::handleCentre(*canvas, h); }
    kel::core::position2d<kel::s32> documentOf(const wxPoint& pixel) const
    {
        int x = pixel.x, y = pixel.y;
        canvas->WindowToDocument(x, y);
        return {x, y};
    }
    std::tuple<int, int, int, int> boxRect() const
    {
        return {box->getPosition().x, box->getPosition().y, box->getSize().width, box->getSize().height};
    }

    FreshUndoManager fresh;
    WebDocumentShapeNode* box;
};

// The move marker and a resize handle dragged at several views; each drag is
// one undo step that undo takes back.
TEST_F(CanvasGestureTest, MarkerAndHandleDragsWorkAtEveryView)
{
    openTab();
    host.selection.SetSelectedElement(box, true);
    const struct {
        const char* name;
        float zoom;
        int scrollX, scrollY; // bar positions
    } views[] = {{"zoom 1", 1.f, 0, 0}, {"zoomed in", 2.f, 0, 0}, {"zoomed out", 0.5f, 0, 0},
                 {"scrolled", 1.f, 40, 30}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        zoomTo(v.zoom);
        scrollBarsTo(v.scrollX, v.scrollY);
        canvas->Redraw(false);
        const auto before = boxRect();

        const wxPoint marker = handleCentre(EditorHandle::Move);
        const wxPoint target = marker + wxPoint(40, 24);
        const auto travel = documentOf(target) - documentOf(marker);
        EXPECT_TRUE(keepsUndoContract(fresh.undo, [&] { return boxRect(); },
                                      [&](UndoManager*) { dragPixels(marker, target); }));
        EXPECT_EQ(boxRect(), std::make_tuple(std::get<0>(before) + travel.x, std::get<1>(before) + travel.y,
                                             120, 60));
        fresh.undo->undo();
        canvas->Redraw(false);

        const wxPoint corner = handleCentre(EditorHandle::BottomRight);
        const wxPoint pulled = corner + wxPoint(30, 20);
        const auto grow = documentOf(pulled) - documentOf(corner);
        EXPECT_TRUE(keepsUndoContract(fresh.undo, [&] { return boxRect(); },
                                      [&](UndoManager*) { dragPixels(corner, pulled); }));
        EXPECT_EQ(boxRect(), std::make_tuple(100, 80, 120 + grow.x, 60 + grow.y));
        fresh.undo->undo();
        canvas->Redraw(false);
        EXPECT_EQ(boxRect(), before);
    }
}

TEST_F(CanvasGestureTest, AClickSelectsAndAStillClickRecordsNothing)
{
    openTab();
    const wxPoint inside = pixelOf(160, 110);
    EXPECT_TRUE(keepsUndoContract(fresh.undo, [&] { return boxRect(); },
                                  [&](UndoManager*) { dragPixels(inside, inside); }, UndoStep::None));
    EXPECT_EQ(host.selection.GetSelectedElement(), box);
    canvas->Redraw(false);
    EXPECT_TRUE(canvas->GetState().handle(EditorHandle::BottomRight).visible) << "the handles frame the box";
    EXPECT_FALSE(canvas->HasCapture()) << "the release lets the mouse go";
}

TEST_F(CanvasGestureTest, ALostCaptureEndsTheDragWithoutAChange)
{
    openTab();
    host.selection.SetSelectedElement(box, true);
    canvas->Redraw(false);
    const auto before = boxRect();
    const kel::u32 steps = fresh.undo->getUndoStepCount();
    const wxPoint marker = handleCentre(EditorHandle::Move);
    mouse(wxEVT_LEFT_DOWN, marker, true);
    mouse(wxEVT_MOTION, marker + wxPoint(50, 50), true);
    EXPECT_TRUE(canvas->IsResizingByHandle());
    // As when another window takes the mouse: the toolkit lets the capture
    // go, then tells the canvas.
    if (canvas->HasCapture())
        canvas->ReleaseMouse();
    wxMouseCaptureLostEvent lost(canvas->GetId());
    lost.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(canvas->IsResizingByHandle());
    EXPECT_FALSE(canvas->GetState().leftButtonDown);
    // The pointer goes on without a button: nothing follows it.
    mouse(wxEVT_MOTION, marker + wxPoint(90, 90), false);
    mouse(wxEVT_LEFT_UP, marker + wxPoint(90, 90), false);
    EXPECT_EQ(boxRect(), before);
    EXPECT_EQ(fresh.undo->getUndoStepCount(), steps);
}

TEST_F(CanvasGestureTest, TheRubberBandSelectsWhatItTouches)
{
    WebDocumentShapeNode* second = addBox(300, 80, 60, 60, SColor(255, 40, 200, 40));
    openTab();
    host.refreshes.clear();
    dragPixels(pixelOf(90, 60), pixelOf(330, 100));
    EXPECT_EQ(host.selection.GetSelectedElement(), second) << "the nearest centre";
    ASSERT_EQ(host.selection.GetSelectedNodes().size(), 1u);
    EXPECT_EQ(host.selection.GetSelectedNodes()[0], box);
    ASSERT_FALSE(host.refreshes.empty());
    EXPECT_EQ(host.refreshes.back(), RefreshFlags::Selection);
}

// The other views (properties, element browser) are refreshed once at the
// release, not on every change of the nearest node; the canvas's own
// handles follow the band all along.
TEST_F(CanvasGestureTest, TheRubberBandRefreshesTheOtherViewsOnceAtTheRelease)
{
    WebDocumentShapeNode* second = addBox(300, 80, 60, 60, SColor(255, 40, 200, 40));
    openTab();
    mouse(wxEVT_LEFT_DOWN, pixelOf(90, 60), true);
    host.refreshes.clear(); // the press selected the page
    mouse(wxEVT_MOTION, pixelOf(200, 100), true);
    EXPECT_EQ(host.selection.GetSelectedElement(), box);
    mouse(wxEVT_MOTION, pixelOf(330, 100), true);
    EXPECT_EQ(host.selection.GetSelectedElement(), second);
    EXPECT_TRUE(host.refreshes.empty()) << "no refresh while the band moves";
    const SEditorHandle& corner = canvas->GetState().handle(EditorHandle::BottomRight);
    EXPECT_TRUE(corner.visible);
    EXPECT_EQ(corner.area, (kel::core::rect<kel::s32>(362, 142, 369, 149))) << "the handles frame the new primary";
    mouse(wxEVT_LEFT_UP, pixelOf(330, 100), false);
    EXPECT_EQ(host.refreshes, (std::vector<RefreshFlags>{RefreshFlags::Selection}));
}

// A right press with a line tool goes back to the Select tool. It takes the
// mouse only when the mouse is free, so a line being drawn keeps its one
// capture, which its release gives back. (The release of the right button
// opens the context menu, which has tests of its own.)
TEST_F(CanvasGestureTest, ARightPressWithALineToolReturnsToSelectAndTakesNoSecondCapture)
{
    openTab();
    host.currentTool = ETI_LINE;
    mouse(wxEVT_RIGHT_DOWN, pixelOf(600, 400), false);
    EXPECT_EQ(host.currentTool, ETI_UNKNOWN);
    EXPECT_TRUE(canvas->HasCapture());
    canvas->ReleaseMouseIfCaptured();

    host.currentTool = ETI_LINE;
    mouse(wxEVT_LEFT_DOWN, pixelOf(600, 400), true);
    ASSERT_TRUE(canvas->IsCreatingLine());
    ASSERT_TRUE(canvas->HasCapture());
    mouse(wxEVT_RIGHT_DOWN, pixelOf(620, 400), true);
    EXPECT_EQ(host.currentTool, ETI_UNKNOWN);
    mouse(wxEVT_LEFT_UP, pixelOf(640, 400), false);
    EXPECT_FALSE(canvas->IsCreatingLine());
    EXPECT_FALSE(canvas->HasCapture()) << "one release gives the one capture back";
}

// GTK sends a double click as press, release, double click, release. On the
// text of a shape it selects the shape, edits it and selects the word, and
// records nothing.
TEST_F(CanvasGestureTest, ADoubleClickOnAShapesTextEditsItWithTheWordSelected)
{
    box->insertText(L"Alpha Beta", 0, nullptr);
    openTab();
    const kel::core::rect<kel::s32> text = box->getTextBounds();
    ASSERT_GT(text.getWidth(), 20);
    const wxPoint onAlpha = pixelOf(text.upperLeftCorner.x + 4, (text.upperLeftCorner.y + text.lowerRightCorner.y) / 2);
    EXPECT_TRUE(keepsUndoContract(fresh.undo, [&] { return boxRect(); },
                                  [&](UndoManager*) {
                                      mouse(wxEVT_LEFT_DOWN, onAlpha, true);
                                      mouse(wxEVT_LEFT_UP, onAlpha, false);
                                      mouse(wxEVT_LEFT_DCLICK, onAlpha, true);
                                      mouse(wxEVT_LEFT_UP, onAlpha, false);
                                  },
                                  UndoStep::None));
    EXPECT_EQ(host.selection.GetSelectedElement(), box);
    EXPECT_EQ(canvas->GetEditedTextNode(), box);
    EXPECT_EQ(std::wstring(box->getSelectedText().c_str()), L"Alpha");
    EXPECT_FALSE(canvas->HasCapture());
    EXPECT_FALSE(canvas->IsMovingSelection());
}

// A second click edits a selected shape, with text or without: an empty one
// has no text to aim at and is edited from anywhere in its middle. Its first
// press there still moves it.
TEST_F(CanvasGestureTest, ASecondClickEditsASelectedShapeWithOrWithoutText)
{
    openTab();
    for (const wchar_t* text : {L"Alpha", L""}) {
        SCOPED_TRACE(::testing::Message() << "text \"" << wxString(text) << "\"");
        if (*text)
            box->insertText(text, 0, nullptr);
        else
            box->deleteText(0, box->getTextLength(), nullptr);
        host.selection.Clear();
        canvas->Redraw(false);
        canvas->UpdateLayout();
        const kel::core::rect<kel::s32> bounds = box->getTextBounds();
        // On the text, or off centre in an empty box.
        const wxPoint at = *text ? pixelOf((bounds.upperLeftCorner.x + bounds.lowerRightCorner.x) / 2,
                                           (bounds.upperLeftCorner.y + bounds.lowerRightCorner.y) / 2)
                                 : pixelOf(box->getPosition().x + 45, box->getPosition().y + 22);
        mouse(wxEVT_LEFT_DOWN, at, true);
        mouse(wxEVT_LEFT_UP, at, false);
        ASSERT_EQ(host.selection.GetSelectedElement(), box);
        EXPECT_EQ(canvas->GetEditedTextNode(), nullptr) << "the first click selects";
        mouse(wxEVT_LEFT_DOWN, at, true);
        mouse(wxEVT_LEFT_UP, at, false);
        EXPECT_EQ(canvas->GetEditedTextNode(), box) << "the second click edits";
        EXPECT_FALSE(canvas->IsMovingSelection());
        canvas->SetEditedTextNode(nullptr);
    }
    // Not selected yet, an empty box moves from its middle (off its caret).
    host.selection.Clear();
    canvas->Redraw(false);
    const auto before = boxRect();
    dragPixels(pixelOf(box->getPosition().x + 40, box->getPosition().y + 20),
               pixelOf(box->getPosition().x + 80, box->getPosition().y + 60));
    EXPECT_NE(boxRect(), before);
}

// Zoomed far out a node is smaller than the move marker drawn at its pixel
// size, which then dwarfs it and covers its neighbours: below half size the
// marker takes its half-size picture, still clear of the node, and grabbing
// it still moves the node.
TEST_F(CanvasGestureTest, TheMoveMarkerShrinksZoomedFarOutAndStillMovesTheNode)
{
    openTab();
    host.selection.SetSelectedElement(box, true);
    const wxBitmap& full = canvas->GetHandleBitmap(EditorHandle::Move);
    ASSERT_TRUE(full.IsOk());
    for (float zoom : {0.1f, 0.25f, 0.5f, 1.f}) {
        SCOPED_TRACE(::testing::Message() << "zoom " << zoom);
        zoomTo(zoom);
        canvas->Redraw(false);
        const SEditorHandle& marker = canvas->GetState().handle(EditorHandle::Move);
        ASSERT_TRUE(marker.visible);
        const bool small = zoom < 0.5f;
        EXPECT_EQ(marker.small, small);
        const wxRect drawn(pixelOf(marker.area.upperLeftCorner.x, marker.area.upperLeftCorner.y),
                           pixelOf(marker.area.lowerRightCorner.x, marker.area.lowerRightCorner.y));
        EXPECT_NEAR(drawn.width, small ? full.GetWidth() / 2 : full.GetWidth(), 1);
        EXPECT_NEAR(drawn.height, small ? full.GetHeight() / 2 : full.GetHeight(), 1);
        const wxRect node(
            pixelOf(box->getPosition().x, box->getPosition().y),
            pixelOf(box->getPosition().x + box->getSize().width, box->getPosition().y + box->getSize().height));
        EXPECT_FALSE(drawn.Intersects(node));
        // The picture painted is the one placed: marker blue inside its
        // place and none in the rows below it, where a full-size picture
        // would reach over the node.
        const wxImage image = paint();
        auto markerBlue = [&image](int x, int y) {
            return x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() &&
                   image.GetBlue(x, y) > image.GetRed(x, y) + 60;
        };
        bool painted = false;
        for (int y = std::max(drawn.y, 0); y <= drawn.GetBottom(); ++y)
            for (int x = drawn.x; x <= drawn.GetRight(); ++x)
                painted = painted || markerBlue(x, y);
        EXPECT_TRUE(painted);
        for (int y = drawn.GetBottom() + 2; y < drawn.GetBottom() + 8; ++y)
            EXPECT_FALSE(markerBlue(drawn.x + drawn.width / 2, y)) << "marker blue at row " << y;
    }
    zoomTo(0.1f);
    canvas->Redraw(false);
    const auto before = box->getPosition();
    dragPixels(handleCentre(EditorHandle::Move), handleCentre(EditorHandle::Move) + wxPoint(20, 10));
    EXPECT_NE(box->getPosition(), before) << "the small marker moves the node";
}

// While a move runs the page is painted from the picture taken at its first
// repaint: the same pixels as drawing it, until the page changes.
TEST_F(CanvasGestureTest, DuringAMoveThePageComesFromOnePictureUntilItChanges)
{
    openTab();
    host.selection.SetSelectedElement(box, true);
    canvas->Redraw(false);
    const wxPoint marker = handleCentre(EditorHandle::Move);
    mouse(wxEVT_LEFT_DOWN, marker, true);
    mouse(wxEVT_MOTION, marker + wxPoint(40, 30), true);
    ASSERT_TRUE(canvas->IsResizingByHandle());
    EXPECT_FALSE(canvas->HasPageSnapshot());
    const wxImage drawn = paint();
    EXPECT_TRUE(canvas->HasPageSnapshot());
    mouse(wxEVT_MOTION, marker + wxPoint(90, 70), true);
    const wxImage moved = paint();
    EXPECT_FALSE(moved.IsSameAs(drawn)) << "the preview follows the pointer";
    mouse(wxEVT_MOTION, marker + wxPoint(40, 30), true);
    const wxImage copied = paint();
    ASSERT_EQ(copied.GetSize(), drawn.GetSize());
    int differing = 0;
    for (int y = 0; y < drawn.GetHeight(); ++y)
        for (int x = 0; x < drawn.GetWidth(); ++x)
            differing += dialog_test::pixel(copied, x, y) == dialog_test::pixel(drawn, x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0) << "the picture shows the page as drawing it does";

    // A change laid out in the middle of the drag (an undo, say) is shown.
    const wxPoint inBox = pixelOf(110, 130);
    ASSERT_TRUE(isNear(copied, inBox.x, inBox.y, Rgb{220, 40, 40}, 3));
    box->setBackgroundColor(SColor(255, 40, 200, 40));
    canvas->Redraw(false);
    EXPECT_TRUE(isNear(paint(), inBox.x, inBox.y, Rgb{40, 200, 40}, 3));
    // So is a command that only asks for a repaint (a colour, say).
    {
        UndoScope scope;
        box->setBackgroundColor(SColor(255, 40, 40, 220), scope.getUndoManager());
    }
    canvas->Redraw(true);
    EXPECT_TRUE(isNear(paint(), inBox.x, inBox.y, Rgb{40, 40, 220}, 3));
    EXPECT_TRUE(canvas->HasPageSnapshot());

    mouse(wxEVT_LEFT_UP, marker + wxPoint(40, 30), false);
    paint();
    EXPECT_FALSE(canvas->HasPageSnapshot()) << "the picture goes with the gesture";
}

} // namespace
