// The page canvas painted through the window's own paint event, its buffer
// and the copy onto the window, read back from the window at several views.
// This program runs alone on a display of its own: a window read back must
// not be covered by another test's window.
#include <gtest/gtest.h>

#include "tests/editor/wx/tab_test_support.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/GcPass.h"

namespace {

using gcfixture::at;
using gcfixture::isNear;
using gcfixture::isWhite;
using gcfixture::Rgb;
using kel::video::SColor;

class CanvasOnScreenTest : public TabFixture {
protected:
    CanvasOnScreenTest()
    {
        host.viewFlags.showGrid = false;
        addBox(100, 80, 120, 60, SColor(255, 220, 40, 40));
        // Far away, so the page is larger than the window and the bars show.
        addBox(1500, 1200, 20, 20, SColor(255, 40, 40, 220));
    }

    bool redAt(const wxImage& image, const wxPoint& p) const { return isNear(image, p.x, p.y, Rgb{220, 40, 40}, 3); }
};

TEST_F(CanvasOnScreenTest, TheWindowShowsThePageAfterFullAndPartialRepaints)
{
    // The real paint path: the toolkit's paint event, the buffer, the copy to
    // the window; read back from the window.
    openTab();
    // Waits for the paint itself: on a busy machine the toolkit may paint at
    // its next frame rather than inside Update.
    int paints = 0;
    canvas->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    auto repaint = [this, &paints](const wxRect* area) {
        const int before = paints;
        if (area)
            canvas->RefreshRect(*area, false);
        else
            canvas->Refresh(false);
        canvas->Update();
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return paints > before; }));
        dialog_test::pump(20);
    };
    const struct {
        float zoom;
        int barX, barY;
    } views[] = {{1.f, 0, 0}, {2.f, 90, 70}, {0.5f, 60, 40}};
    for (const auto& v : views) {
        SCOPED_TRACE(testing::Message() << "zoom " << v.zoom << " at " << v.barX << "," << v.barY);
        zoomTo(v.zoom);
        scrollBarsTo(v.barX, v.barY);
        repaint(nullptr);
        const wxImage full = pixelsOf(canvas);
        const wxPoint middle = pixelOf(160, 110), left = pixelOf(90, 110);
        if (!redAt(full, middle) && isNear(full, left.x, left.y, Rgb{0, 0, 0}, 0))
            GTEST_SKIP() << "the screen cannot be read back on this display";
        EXPECT_TRUE(redAt(full, middle));
        EXPECT_TRUE(redAt(full, pixelOf(104, 84)));
        EXPECT_TRUE(redAt(full, pixelOf(216, 136)));
        EXPECT_TRUE(isWhite(full, left.x, left.y));
        // A small area repainted (the caret's) changes nothing on screen,
        // inside it or around it.
        const wxRect area(middle.x - 30, middle.y - 4, 60, 8);
        repaint(&area);
        const wxImage partial = pixelsOf(canvas);
        int differing = 0;
        for (int y = 0; y < full.GetHeight(); ++y)
            for (int x = 0; x < full.GetWidth(); ++x) {
                const Rgb a = at(full, x, y), b = at(partial, x, y);
                differing += a.r == b.r && a.g == b.g && a.b == b.b ? 0 : 1;
            }
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
