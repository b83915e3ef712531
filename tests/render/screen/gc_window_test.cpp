// Drawing onto a window: the editor's passes begin with the window's device context and
// end with a pass without one; shapes and text on the window are smooth.
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <functional>
#include "tests/support/GcPass.h"

using namespace gcfixture;

namespace {
// Runs one complete renderer pass per paint event and notes what the renderer reported in the
// middle of it, because that state is gone once the pass has ended. The renderer is held by
// reference and must outlive the frame.
class CanvasFrame : public wxFrame {
public:
    explicit CanvasFrame(WebRendererWxWidgetsGraphicsContext& renderer)
        : wxFrame(nullptr, wxID_ANY, "canvas", wxPoint(40, 40), wxSize(220, 160)), renderer(renderer)
    {
        panel = new wxPanel(this, wxID_ANY);
        // With this style the system does not erase the background first, so the handler has to
        // cover the whole panel itself, which clearToColor does.
        panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
        panel->Bind(wxEVT_PAINT, &CanvasFrame::OnPaint, this);
    }

    wxPanel* panel;
    // Raised as the last step of OnPaint, so a value above 0 means that a whole pass, detaching
    // included, has finished. A refused beginDraw leaves it unchanged.
    int paints = 0;
    bool hadGraphicsContext = false;
    bool gradientsDuringPaint = false;

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(panel);
        const wxSize size = panel->GetClientSize();
        if (!renderer.beginDraw(&dc, {size.x, size.y}, 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0))
            return;
        hadGraphicsContext = renderer.getGraphicsContext() != nullptr;
        gradientsDuringPaint = renderer.supportsGradientFill();
        renderer.clearToColor(kWhite, nullptr);
        renderer.drawPolygon(points({{10.f, 10.f}, {60.f, 10.f}, {60.f, 60.f}, {10.f, 60.f}}), true, kRed, 0, kBlack,
                             false, false, 0, 0, &kBlue, true, nullptr);
        SFontStyle style;
        style.fontName = L"DejaVu Sans";
        style.size = 10;
        kel::core::position2d<kel::s32> at(8, 64);
        renderer.drawText(at, style, kel::core::stringw(L"Ste p 3"), false, nullptr);
        // Passing no device context makes the renderer let go of its graphics context. This has to
        // happen while dc is still alive, since dc ends with this handler.
        renderer.beginDraw(nullptr, {size.x, size.y}, 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
        ++paints;
    }

    WebRendererWxWidgetsGraphicsContext& renderer;
};

void settle(wxWindow* window, const std::function<bool()>& done)
{
    // Reached only when the window is never painted.
    wxStopWatch watch;
    // Each round forces a repaint and lets pending window events through. Running out of time is
    // not reported, so the caller must check its condition again.
    while (!done() && watch.Time() < 30000) {
        window->Refresh();
        window->Update();
        wxYield();
        wxMilliSleep(5);
    }
}
} // namespace

TEST(GcWindow, PaintPassDrawsThroughAGraphicsContextAndDetachesAfterwards)
{
    WebRendererWxWidgetsGraphicsContext renderer;
    CanvasFrame* frame = new CanvasFrame(renderer);
    frame->Show();
    frame->Raise();
    settle(frame->panel, [&] { return frame->paints > 0; });
    ASSERT_GT(frame->paints, 0) << "the window was never painted";
    EXPECT_TRUE(frame->hadGraphicsContext);
    EXPECT_TRUE(frame->gradientsDuringPaint);
    EXPECT_EQ(renderer.getGraphicsContext(), nullptr) << "released by the pass without a device context";
    EXPECT_FALSE(renderer.supportsGradientFill());

    // Read the window back from the screen: blue at the top of the square, red at its foot.
    const wxPoint origin = frame->panel->ClientToScreen(wxPoint(0, 0));
    wxBitmap shot(80, 80, 24);
    {
        // The inner block ends the memory DC, which releases the bitmap before it is converted to
        // an image.
        wxMemoryDC memory(shot);
        wxScreenDC screen;
        memory.Blit(0, 0, 80, 80, &screen, origin.x, origin.y);
    }
    const wxImage image = shot.ConvertToImage();
    // The panel is cleared to white, so (5, 5) cannot be black in a real capture. Black there and
    // inside the square means the copy came back empty.
    if (isNear(image, 35, 35, {0, 0, 0}, 0) && isNear(image, 5, 5, {0, 0, 0}, 0)) {
        frame->Destroy();
        GTEST_SKIP() << "the screen cannot be read back on this display";
    }
    EXPECT_GT(at(image, 35, 12).b, 180);
    EXPECT_GT(at(image, 35, 58).r, 180);
    EXPECT_TRUE(isWhite(image, 70, 70));
    // Text on the window is smooth: most pixels on its glyphs' edges are partly covered.
    int edges = 0, shaded = 0;
    // The scan starts below the square, whose foot is at 60, and stops one pixel inside the 80 x
    // 80 shot so that the neighbour lookups stay within it.
    for (int y = 63; y < 79; ++y)
        for (int x = 1; x < 79; ++x) {
            auto ink = [&](int px, int py) { return 255 - at(image, px, py).r; };
            // An edge pixel has ink itself and at least one of its four neighbours has none.
            if (ink(x, y) == 0 || (ink(x - 1, y) && ink(x + 1, y) && ink(x, y - 1) && ink(x, y + 1)))
                continue;
            ++edges;
            shaded += ink(x, y) < 250;
        }
    EXPECT_GT(edges, 20);
    // More than half must be partly covered: of 60 edge pixels, at least 31.
    EXPECT_GT(shaded * 2, edges);
    frame->Destroy();
    // Destroy defers a frame's deletion, and this gives the event loop a turn while the renderer
    // still exists.
    wxYield();
}
