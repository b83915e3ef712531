// The renderers only read the rectangles and points handed to them: after a visibility
// question or a drawing call at a zoom and scroll offset that move every coordinate,
// the caller still holds its page units, ready for the next call.
#include <functional>
#include <memory>
#include <wx/bitmap.h>
#include "tests/support/BitmapPass.h"
#include "render/SFontStyle.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"

using namespace dctest;
using kel::f32;

namespace {

// The default values serve as both input and expectation: a call works on one copy and the result
// is compared with a fresh one. The fractions are all .5, which a float holds exactly, so
// comparing with == is sound.
struct Geometry {
    rect<s32> box{15, 25, 40, 50};
    position2d<s32> from{15, 25};
    position2d<s32> to{40, 50};
    position2d<f32> fromF{15.5f, 25.5f};
    position2d<f32> toF{40.5f, 50.5f};
    position2d<f32> controlF{30.5f, 20.5f};
};

bool operator==(const Geometry& a, const Geometry& b)
{
    return a.box == b.box && a.from == b.from && a.to == b.to && a.fromF == b.fromF && a.toF == b.toF
        && a.controlF == b.controlF;
}

TEST(RendererArguments, CallsLeaveTheCallersRectanglesAndPointsAsTheyWere)
{
    // Created with one reference, which the test keeps through both passes and drops at the end.
    WebImageWxWidgets* image = new WebImageWxWidgets(wxImage(8, 8), L"eight.png", false, false);
    const wxBitmap bitmap(8, 8, 24);
    const SFontStyle style;
    const SColor grey(255, 128, 128, 128);
    const WebRenderer::stringw text(L"Text");

    // Pairs a drawing call with the name printed on failure, so that one loop can put every entry
    // through the same check. The lambdas capture the test's locals by reference, which works
    // because the table does not outlive them.
    struct Call {
        const char* name;
        std::function<void(WebRenderer&, Geometry&)> run;
    };
    const Call calls[] = {
        {"isRectVisible", [](WebRenderer& r, Geometry& g) { r.isRectVisible(g.box); }},
        {"setClipRect",
         [](WebRenderer& r, Geometry& g) {
             // The clip is taken back at once, so that it does not cut off the calls further down
             // the table.
             r.setClipRect(g.box);
             r.resetClip();
         }},
        {"drawRectangle",
         [&](WebRenderer& r, Geometry& g) { r.drawRectangle(g.box, grey, 1, kBlack, false, false, false, nullptr); }},
        {"drawRectangleOutline",
         [&](WebRenderer& r, Geometry& g) { r.drawRectangleOutline(g.box, grey, 1, false, false); }},
        {"drawBitmap", [&](WebRenderer& r, Geometry& g) { r.drawBitmap(g.from, bitmap, false); }},
        {"drawLine", [&](WebRenderer& r, Geometry& g) { r.drawLine(g.from, g.to, grey, 2, false, false); }},
        {"drawLineF", [&](WebRenderer& r, Geometry& g) { r.drawLineF(g.fromF, g.toF, grey, 2, false, false); }},
        {"drawQuadraticCurve",
         [&](WebRenderer& r, Geometry& g) { r.drawQuadraticCurve(g.fromF, g.toF, g.controlF, grey, 2, false, false); }},
        {"drawImage", [&](WebRenderer& r, Geometry& g) { r.drawImage(g.from, image); }},
        {"drawImageScaled", [&](WebRenderer& r, Geometry& g) { r.drawImageScaled(g.box, image, nullptr, false); }},
        {"drawGradientRect", [&](WebRenderer& r, Geometry& g) { r.drawGradientRect(g.box, grey, kBlack, true); }},
        {"drawNativeControl", [](WebRenderer& r, Geometry& g) { r.drawNativeControl(g.box, ENCK_CHECKBOX); }},
        {"drawEllipse",
         [&](WebRenderer& r, Geometry& g) {
             r.drawEllipse(g.box, true, grey, 1, kBlack, false, false, nullptr, false);
         }},
        {"drawEllipse with a gradient",
         [&](WebRenderer& r, Geometry& g) { r.drawEllipse(g.box, true, grey, 1, kBlack, false, false, &kRed, true); }},
        {"drawText", [&](WebRenderer& r, Geometry& g) { r.drawText(g.from, style, text, false, nullptr); }},
        {"drawTextPiece",
         [&](WebRenderer& r, Geometry& g) {
             // The memo is new for each run, so the second renderer does not start from what the
             // first one left in it.
             STextPieceMemo memo;
             r.drawTextPiece(g.from, style, text, 1, 2, memo);
         }},
    };

    // Both renderers are driven through the same base type, so a call added to the table is
    // checked on each of them.
    std::unique_ptr<WebRendererWxWidgets> renderers[]
        = {std::make_unique<WebRendererWxWidgets>(), std::make_unique<WebRendererWxWidgetsGraphicsContext>()};
    const char* const names[] = {"device-context renderer", "anti-aliased renderer"};
    for (int i = 0; i < 2; ++i) {
        WebRendererWxWidgets& renderer = *renderers[i];
        // Every transform moves the coordinates: scroll (7, 9), zoom 2.
        ASSERT_TRUE(renderer.beginDrawToBitmap(120, 120, 0, 7, 9));
        // beginDrawToBitmap is given no zoom, so it is set here. With zoom 1 and scroll (0, 0) a
        // call could write its converted coordinates back without the test noticing, since they
        // would equal the page units.
        renderer.setZoom(2.f);
        for (const Call& call : calls) {
            // A new copy for each call: a change made by one call can neither spoil the check of
            // the next nor be cancelled out by it.
            Geometry geometry;
            call.run(renderer, geometry);
            // A failed EXPECT lets the loop go on, so one run names every call that changes its
            // arguments.
            EXPECT_TRUE(geometry == Geometry()) << names[i] << ", " << call.name;
        }
        renderer.endDraw();
    }
    // Dropped after both passes have ended, when no drawing call uses the image any more.
    image->drop();
}

} // namespace
