// The page canvas on the virtual display: the page painted through PaintTo at
// several scrolls and zooms (pixels read back), the overlays drawn from the
// canvas state, the wheel, the scroll bars and the timers (handlers run with
// a timer event, the clock a fake one).
#include <gtest/gtest.h>
#include <wx/app.h>

#include "editor/CanvasHandles.h"
#include "editor/CanvasState.h"
#include "tests/editor/wx/tab_test_support.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GcPass.h"

namespace {

using gcfixture::at;
using gcfixture::isNear;
using gcfixture::isWhite;
using gcfixture::Rgb;
using kel::video::SColor;

const SColor kRed(255, 220, 40, 40);
const Rgb kRedRgb{220, 40, 40};
const Rgb kGuide{64, 64, 64};
const Rgb kSelection{127, 127, 127};

class CanvasTest : public TabFixture {
protected:
    CanvasTest()
    {
        host.viewFlags.showGrid = false;
        box = addBox(100, 80, 120, 60, kRed);
        // Far away, so the page is larger than the window and the bars show.
        far = addBox(1500, 1200, 20, 20, SColor(255, 40, 40, 220));
    }

    bool redAt(const wxImage& image, const wxPoint& p) const { return isNear(image, p.x, p.y, kRedRgb, 3); }
    // How many pixels of a row run from x1 to x2 are near colour.
    static int countNear(const wxImage& image, int y, int x1, int x2, Rgb colour)
    {
        int count = 0;
        for (int x = x1; x <= x2; ++x)
            count += isNear(image, x, y, colour, 2) ? 1 : 0;
        return count;
    }

    WebDocumentShapeNode* box;
    WebDocumentShapeNode* far;
};

TEST_F(CanvasTest, PaintsThePageAtEveryScrollAndZoom)
{
    openTab();
    ASSERT_TRUE(view->GetHorizontalScrollbar()->IsShown());
    ASSERT_TRUE(view->GetVerticalScrollbar()->IsShown());
    const struct {
        float zoom;
        int barX, barY; // thumb positions: the page point at the top-left corner
    } views[] = {{1.f, 0, 0}, {1.f, 60, 40}, {2.f, 0, 0}, {2.f, 90, 70}, {0.5f, 0, 0}, {0.5f, 60, 40}};
    for (const auto& v : views) {
        SCOPED_TRACE(testing::Message() << "zoom " << v.zoom << " at " << v.barX << "," << v.barY);
        zoomTo(v.zoom);
        scrollBarsTo(v.barX, v.barY);
        const wxImage image = paint();
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(canvas->GetViewport().getScroll(), kel::core::position2d<kel::s32>(v.barX, v.barY));
        // The box's middle and a point inside each of its corners.
        EXPECT_TRUE(redAt(image, pixelOf(160, 110)));
        EXPECT_TRUE(redAt(image, pixelOf(104, 84)));
        EXPECT_TRUE(redAt(image, pixelOf(216, 136)));
        // Beside it, the page.
        const wxPoint left = pixelOf(90, 110), below = pixelOf(160, 150);
        EXPECT_TRUE(isWhite(image, left.x, left.y));
        EXPECT_TRUE(isWhite(image, below.x, below.y));
    }
}

TEST_F(CanvasTest, TheGridFollowsTheViewFlagAndTheScroll)
{
    host.viewFlags.showGrid = true;
    openTab();
    wxImage image = paint();
    // Every 10 units a light line, every 50 a darker one.
    EXPECT_TRUE(isNear(image, 50, 35, Rgb{215, 215, 215}, 2));
    EXPECT_TRUE(isNear(image, 60, 35, Rgb{235, 235, 235}, 2));
    EXPECT_TRUE(isWhite(image, 55, 35));
    scrollBarsTo(5, 0);
    image = paint();
    EXPECT_TRUE(isNear(image, 45, 35, Rgb{215, 215, 215}, 2));
    EXPECT_TRUE(isWhite(image, 50, 35));
    host.viewFlags.showGrid = false;
    image = paint();
    EXPECT_TRUE(isWhite(image, 45, 35));
}

TEST_F(CanvasTest, ThePrimarySelectionIsFramedInGreyAsTheOutlinesFlagSays)
{
    openTab();
    host.selection.SetSelectedElement(box, true);
    // The box's top edge: its own frame in grey 127 is drawn over by the
    // guide's grey 64, both dotted over the box's border.
    wxImage image = paint();
    EXPECT_GT(countNear(image, 80, 100, 220, kGuide), 20);
    EXPECT_EQ(countNear(image, 80, 100, 220, kSelection), 0);
    // With object outlines on, only the grey-127 frame.
    host.viewFlags.showObjectOutlines = true;
    image = paint();
    EXPECT_GT(countNear(image, 80, 100, 220, kSelection), 20);
    EXPECT_EQ(countNear(image, 80, 100, 220, kGuide), 0);
}

TEST_F(CanvasTest, HandlesAreWhiteSquaresAndMarkersTheirOwnPictures)
{
    openTab();
    host.selection.SetSelectedElement(box, true);
    CanvasState& state = canvas->GetState();
    for (float zoom : {1.f, 2.f}) {
        SCOPED_TRACE(zoom);
        zoomTo(zoom);
        const wxImage image = paint();
        // The square at the box's top-left corner: black border, white
        // inside, 7 units at the zoom.
        ASSERT_TRUE(state.handle(EditorHandle::TopLeft).visible);
        EXPECT_EQ(state.handle(EditorHandle::TopLeft).area, kel::core::rect<kel::s32>(91, 71, 98, 78));
        const wxPoint corner = pixelOf(91, 71), inside = pixelOf(94, 74);
        EXPECT_TRUE(isNear(image, corner.x, corner.y, Rgb{0, 0, 0}, 2));
        EXPECT_TRUE(isWhite(image, inside.x, inside.y));
        // The move marker above the corner: its pixels unscaled and unmasked.
        const SEditorHandle& marker = state.handle(EditorHandle::Move);
        ASSERT_TRUE(marker.visible && marker.hasBitmap);
        const wxImage picture = canvas->GetHandleBitmap(EditorHandle::Move).ConvertToImage();
        EXPECT_EQ(marker.area.lowerRightCorner.y, 78);
        const wxPoint origin = pixelOf(marker.area.upperLeftCorner.x, marker.area.upperLeftCorner.y);
        int same = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                same += isNear(image, origin.x + x, origin.y + y, at(picture, x, y), 2) ? 1 : 0;
        EXPECT_EQ(same, picture.GetWidth() * picture.GetHeight());
    }
}

// Zoomed out to a half, a 7-unit square is only three or four pixels: too few
// for its white inside, but it must still show where a press hits it. The
// move marker keeps its picture's size, so it covers twice the units.
TEST_F(CanvasTest, AtHalfZoomTheHandlesShowWhereAPressHitsThem)
{
    openTab();
    host.selection.SetSelectedElement(box, true);
    zoomTo(0.5f);
    const wxImage image = paint();
    const CanvasState& state = canvas->GetState();
    auto hitAt = [&](int px, int py) {
        canvas->WindowToDocument(px, py);
        return CanvasHandles::hitTest(state, {px, py});
    };
    for (EditorHandle h : {EditorHandle::TopLeft, EditorHandle::TopRight, EditorHandle::BottomRight,
                           EditorHandle::Left, EditorHandle::Right, EditorHandle::Bottom}) {
        SCOPED_TRACE(handleIndex(h));
        const auto& a = state.handle(h).area;
        ASSERT_TRUE(state.handle(h).visible);
        ASSERT_EQ(a.getWidth(), 7);
        const wxPoint from = pixelOf(a.upperLeftCorner.x, a.upperLeftCorner.y);
        int dark = 0;
        for (int y = from.y - 2; y <= from.y + 5; ++y)
            for (int x = from.x - 2; x <= from.x + 5; ++x)
                if (isNear(image, x, y, Rgb{0, 0, 0}, 40)) {
                    ++dark;
                    EXPECT_EQ(hitAt(x, y), h) << "a dark pixel at " << x << "," << y << " is not the handle";
                }
        EXPECT_GE(dark, 6) << "the square shows";
    }
    const SEditorHandle& marker = state.handle(EditorHandle::Move);
    ASSERT_TRUE(marker.visible && marker.hasBitmap);
    const wxImage picture = canvas->GetHandleBitmap(EditorHandle::Move).ConvertToImage();
    EXPECT_EQ(marker.area.getWidth(), picture.GetWidth() * 2);
    const wxPoint origin = pixelOf(marker.area.upperLeftCorner.x, marker.area.upperLeftCorner.y);
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(picture.GetWidth() - 1, picture.GetHeight() - 1),
                             wxPoint(picture.GetWidth() / 2, picture.GetHeight() / 2)}) {
        EXPECT_TRUE(isNear(image, origin.x + p.x, origin.y + p.y, at(picture, p.x, p.y), 2));
        EXPECT_EQ(hitAt(origin.x + p.x, origin.y + p.y), EditorHandle::Move) << p.x << "," << p.y;
    }
}

TEST_F(CanvasTest, DuringAMoveTheCornerSquaresAndHandlesHideAndPreviewsShow)
{
    openTab();
    WebDocumentShapeNode* second = addBox(300, 80, 60, 60, kRed);
    canvas->Redraw(false);
    host.selection.SetSelectedElement(box, true);
    host.selection.AddSelectedNode(second);
    CanvasState& state = canvas->GetState();
    state.handle(EditorHandle::BottomRight) = SEditorHandle{{222, 142, 229, 149}, true, false, {0, 0}};

    // At rest: the second box's corner squares (2 units outside its corners)
    // and the handle.
    wxImage image = paint();
    EXPECT_TRUE(isNear(image, 291, 71, Rgb{0, 0, 0}, 2)); // top-left square's corner
    EXPECT_TRUE(isWhite(image, 294, 74));
    EXPECT_TRUE(isNear(image, 222, 142, Rgb{0, 0, 0}, 2));
    EXPECT_TRUE(isWhite(image, 225, 145));

    // Moving both 50 units down: previews in grey 64 where they would go.
    state.movingSelection = true;
    for (WebDocumentShapeNode* node : {box, second}) {
        SDraggingRect d;
        d.node = node;
        d.start = node->getLayoutRect();
        d.current = d.start + kel::core::position2d<kel::s32>(0, 50);
        state.draggingRects.pushBack(d);
    }
    image = paint();
    EXPECT_FALSE(isNear(image, 291, 71, Rgb{0, 0, 0}, 40)); // no corner square
    EXPECT_TRUE(isWhite(image, 222, 142)); // no handle: the page beside the box
    EXPECT_GT(countNear(image, 80, 300, 360, kSelection), 20); // the dotted frame stays
    EXPECT_GT(countNear(image, 130, 100, 220, kGuide), 100);   // the first preview's top edge
    EXPECT_GT(countNear(image, 189, 300, 360, kGuide), 50);    // the second's bottom edge (its last row)

    canvas->ResetDragState();
    EXPECT_EQ(state.draggingRects.size(), 0u);
    EXPECT_FALSE(canvas->IsMovingSelection());
}

TEST_F(CanvasTest, TheWheelZoomsWithCtrlOrShiftScrollsOtherwiseAndEndsEditing)
{
    openTab();
    WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
    text->drop();
    canvas->Redraw(false);
    const struct {
        int modifiers;
        int rotation;
        float zoom;     // after the event, from 1
        int thumbMove;  // of the vertical bar, from 100
        const wchar_t* zoomText;
    } cases[] = {
        {wxMOD_CONTROL, 120, 1.1f, 0, L"110%"}, {wxMOD_SHIFT, 120, 1.1f, 0, L"110%"},
        {wxMOD_CONTROL, -120, 0.9f, 0, L"90%"}, {wxMOD_NONE, -120, 1.f, 20, L"100%"},
        {wxMOD_NONE, 120, 1.f, -20, L"100%"},   {wxMOD_NONE, 40, 1.f, 0, L"100%"}, // a third of a step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modifiers << " " << c.rotation);
        zoomTo(1.f);
        scrollBarsTo(0, 100);
        canvas->SetEditedTextNode(text);
        ASSERT_EQ(canvas->GetEditedTextNode(), text);
        wheel(c.rotation, c.modifiers);
        EXPECT_FLOAT_EQ(canvas->GetZoom(), c.zoom);
        EXPECT_EQ(view->GetVerticalScrollbar()->GetThumbPosition(), 100 + c.thumbMove);
        EXPECT_EQ(view->GetHorizontalScrollbar()->GetThumbPosition(), 0);
        EXPECT_EQ(view->GetTextZoomBox()->GetValue(), wxString(c.zoomText));
        EXPECT_EQ(canvas->GetEditedTextNode(), nullptr);
        wheel(-c.rotation, c.modifiers); // the partial step starts over
    }
    // The horizontal axis neither scrolls nor zooms, but ends editing too.
    zoomTo(1.f);
    scrollBarsTo(0, 100);
    canvas->SetEditedTextNode(text);
    wheel(120, wxMOD_NONE, wxMOUSE_WHEEL_HORIZONTAL);
    wheel(120, wxMOD_CONTROL, wxMOUSE_WHEEL_HORIZONTAL);
    EXPECT_FLOAT_EQ(canvas->GetZoom(), 1.f);
    EXPECT_EQ(view->GetVerticalScrollbar()->GetThumbPosition(), 100);
    EXPECT_EQ(view->GetHorizontalScrollbar()->GetThumbPosition(), 0);
    EXPECT_EQ(canvas->GetEditedTextNode(), nullptr);
}

TEST_F(CanvasTest, TheWheelZoomStopsJustBelowATenth)
{
    openTab();
    for (int i = 0; i < 20; ++i)
        wheel(-120, wxMOD_CONTROL);
    EXPECT_GT(canvas->GetZoom(), 0.09f);
    EXPECT_LT(canvas->GetZoom(), 0.11f);
    EXPECT_EQ(view->GetTextZoomBox()->GetValue(), "10%");
}

TEST_F(CanvasTest, WheelZoomStepsQueuedTogetherGiveOneZoomChangeAndOneRelayout)
{
    openTab();
    const int layouts = canvas->GetLayoutCount();
    const wxPoint oldBoxPixel = pixelOf(200, 130);
    // Five steps out reach the canvas before it gets round to any of them: each is
    // answered at once, and a repaint meanwhile still shows the page as it was.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(wheelEvent(-120, wxMOD_CONTROL));
    EXPECT_EQ(canvas->GetLayoutCount(), layouts);
    EXPECT_FLOAT_EQ(canvas->GetZoom(), 1.f);
    EXPECT_TRUE(redAt(paint(), oldBoxPixel));

    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(canvas->GetLayoutCount(), layouts + 1);
    EXPECT_NEAR(canvas->GetZoom(), 0.5f, 1e-5f);
    EXPECT_EQ(view->GetTextZoomBox()->GetValue(), "50%");
    const wxImage zoomedOut = paint();
    EXPECT_TRUE(redAt(zoomedOut, pixelOf(200, 130)));
    EXPECT_FALSE(redAt(zoomedOut, oldBoxPixel));

    // Steps in and out that cancel change nothing and lay nothing out.
    for (const int rotation : {120, 120, -120, -120})
        wheelEvent(rotation, wxMOD_CONTROL);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(canvas->GetLayoutCount(), layouts + 1);
    EXPECT_NEAR(canvas->GetZoom(), 0.5f, 1e-5f);
}

TEST_F(CanvasTest, AMarkerPressScrollsWithoutDraggingRectangles)
{
    openTab();
    CanvasState& state = canvas->GetState();
    state.activeHandle = EditorHandle::AddTopic;
    state.leftButtonDown = true;
    state.currentPoint = kel::core::position2d<kel::s32>(3000, 40);
    ASSERT_EQ(state.draggingRects.size(), 0u);
    EXPECT_TRUE(canvas->UpdateScrollbars(true, 100));
    EXPECT_EQ(canvas->GetViewport().getScroll().x, 100);
    // The range reaches the pointer, and stays there until the gesture ends.
    EXPECT_EQ(view->GetHorizontalScrollbar()->GetRange(), 3000);
    state.currentPoint = kel::core::position2d<kel::s32>(300, 40);
    canvas->UpdateScrollbars(true, 100);
    EXPECT_EQ(view->GetHorizontalScrollbar()->GetRange(), 3000);
    canvas->ResetDragState();
    state.leftButtonDown = false;
    canvas->UpdateScrollbars(false, 100);
    EXPECT_EQ(view->GetHorizontalScrollbar()->GetRange(), 1520 + 20); // the far box and the margin
}

TEST_F(CanvasTest, AnEmptyPageShowsNoBars)
{
    box->removeFromParent(nullptr);
    far->removeFromParent(nullptr);
    openTab();
    EXPECT_FALSE(view->GetHorizontalScrollbar()->IsShown());
    EXPECT_FALSE(view->GetVerticalScrollbar()->IsShown());
    EXPECT_FALSE(view->GetScrollCorner()->IsShown());
    EXPECT_EQ(canvas->GetViewport().getScroll(), kel::core::position2d<kel::s32>(0, 0));
    paint();
    EXPECT_EQ(canvas->GetViewport().getScroll(), kel::core::position2d<kel::s32>(0, 0));
}

TEST_F(CanvasTest, TheAutoScrollTimerScrollsOnlyWhileADragRuns)
{
    openTab();
    scrollBarsTo(200, 100);
    CanvasState& state = canvas->GetState();
    state.leftButtonDown = true;
    // The pointer 5 units from the left edge.
    state.currentPoint = kel::core::position2d<kel::s32>(205, 300);
    tick(canvas->GetAutoScrollTimer());
    EXPECT_EQ(view->GetHorizontalScrollbar()->GetThumbPosition(), 200); // no drag yet

    state.movingSelection = true;
    SDraggingRect d;
    d.node = box;
    d.current = d.start = box->getLayoutRect();
    state.draggingRects.pushBack(d);
    tick(canvas->GetAutoScrollTimer());
    EXPECT_EQ(view->GetHorizontalScrollbar()->GetThumbPosition(), 195);
    EXPECT_EQ(canvas->GetLastInvalidated(), wxRect(canvas->GetClientSize()));
    paint();
    EXPECT_EQ(canvas->GetViewport().getScroll().x, 195);
}

TEST_F(CanvasTest, TheCaretTimerRepaintsOnlyTheCaretAndTheClockBlinksIt)
{
    FakeClock::install(100000);
    WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
    text->setPosition(400, 300);
    text->drop();
    openTab();
    const wxRect before = canvas->GetLastInvalidated();
    tick(canvas->GetCaretTimer());
    EXPECT_EQ(canvas->GetLastInvalidated(), before); // nothing edited

    for (float zoom : {1.f, 2.f}) {
        SCOPED_TRACE(zoom);
        zoomTo(zoom);
        scrollBarsTo(350, 250);
        canvas->SetEditedTextNode(text); // restarts the blink at the fake clock's time
        canvas->SetEditedTextNode(nullptr);
        canvas->SetEditedTextNode(text);
        tick(canvas->GetCaretTimer());
        const kel::core::rect<kel::s32> caret = text->getCaretRect();
        const wxPoint corner = pixelOf(caret.upperLeftCorner.x - 1, caret.upperLeftCorner.y - 1);
        const wxRect invalidated = canvas->GetLastInvalidated();
        EXPECT_EQ(invalidated.GetTopLeft(), corner);
        EXPECT_EQ(invalidated.width, static_cast<int>((caret.getWidth() + 2) * zoom));
        EXPECT_EQ(invalidated.height, static_cast<int>((caret.getHeight() + 2) * zoom));

        // Shown for the first half second, hidden for the next.
        auto caretPixels = [&] {
            const wxImage image = paint();
            int dark = 0;
            for (int y = invalidated.y; y < invalidated.GetBottom(); ++y)
                for (int x = invalidated.x; x < invalidated.GetRight(); ++x)
                    dark += isNear(image, x, y, Rgb{0, 0, 0}, 60) ? 1 : 0;
            return dark;
        };
        EXPECT_GT(caretPixels(), 0);
        FakeClock::advance(600);
        EXPECT_EQ(caretPixels(), 0);
        FakeClock::advance(400);
    }
    canvas->SetEditedTextNode(nullptr);
    FakeClock::uninstall();
}

TEST_F(CanvasTest, TheCanvasHoldsOneReferenceOnItsPageAndItsEditedNode)
{
    WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
    const kel::s32 pageCount = page->getReferenceCount();
    openTab();
    // The tab and the canvas each hold the page.
    EXPECT_EQ(page->getReferenceCount(), pageCount + 2);
    const kel::s32 textCount = text->getReferenceCount();
    canvas->SetEditedTextNode(text);
    canvas->SetEditedTextNode(text);
    EXPECT_EQ(text->getReferenceCount(), textCount + 1);
    canvas->SetEditedTextNode(box); // a shape is a text node too
    EXPECT_EQ(text->getReferenceCount(), textCount);
    canvas->SetEditedTextNode(page); // a page is not: editing ends
    EXPECT_EQ(canvas->GetEditedTextNode(), nullptr);
    canvas->SetEditedTextNode(text);
    closeTab();
    EXPECT_EQ(page->getReferenceCount(), pageCount);
    EXPECT_EQ(text->getReferenceCount(), textCount);
    text->drop();
}

} // namespace
