// The named anchor drawn into bitmaps by both toolkit renderers: the shipped
// marker icon centred in the anchor's frame.
#include <gtest/gtest.h>

#include <wx/image.h>

#include "document/Diagram.h"
#include "nodes/WebDocumentNodeNamedAnchor.h"
#include "render/WebRendererWxWidgets.h"
#include "tests/support/GcPass.h"
#include "tests/support/TempFolder.h"

using namespace gcfixture;
using namespace kel;

namespace {

const char* const kResources = SKEMIO_SOURCE_DIR "/resources";

// Draws a 20 x 20 anchor at (10, 10) into a white 40 x 40 bitmap pass.
wxImage drawAnchor(WebRendererWxWidgets& renderer)
{
    Diagram* page = new Diagram(nullptr, nullptr);
    WebDocumentNodeNamedAnchor* anchor = new WebDocumentNodeNamedAnchor(page, nullptr);
    anchor->drop();
    anchor->setPosition(10, 10);
    page->layoutPage(&renderer);
    wxImage pixels;
    if (renderer.beginDrawToBitmap(40, 40, 0, 0, 0)) {
        renderer.clearToColor(kWhite, nullptr);
        anchor->draw(&renderer);
        if (wxBitmap* bitmap = renderer.getRenderBitmap())
            pixels = bitmap->ConvertToImage();
        renderer.endDraw();
    }
    page->drop();
    return pixels;
}

// The screen's anti-aliased renderer and the device-context one of exports and
// printing show the same icon in the same place.
TEST(NamedAnchorPixels, MarkerIconSitsCentredInTheFrameOnEveryRenderer)
{
    // The renderers load their placeholder images when they are made.
    ScopedEnv resources("SKEMIO_RESOURCES", kResources);
    wxImage icon;
    ASSERT_TRUE(icon.LoadFile(wxString::FromUTF8(kResources) + "/res/comp_namedanchor.bmp", wxBITMAP_TYPE_BMP));
    ASSERT_EQ(icon.GetWidth(), 16);

    WebRendererWxWidgetsGraphicsContext screen;
    WebRendererWxWidgets device;
    const struct {
        const char* name;
        WebRendererWxWidgets* renderer;
    } renderers[] = {{"graphics context", &screen}, {"device context", &device}};
    for (const auto& r : renderers) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(r.renderer->getPlaceholderImage(2), nullptr);
        const wxImage pixels = drawAnchor(*r.renderer);
        ASSERT_TRUE(pixels.IsOk());

        // Two pixels of frame all round: the icon's pixels at (12, 12), its
        // magenta key transparent over the white page.
        int marked = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const Rgb want{icon.GetRed(x, y), icon.GetGreen(x, y), icon.GetBlue(x, y)};
                if (want.r == 255 && want.g == 0 && want.b == 255) {
                    EXPECT_TRUE(isWhite(pixels, 12 + x, 12 + y)) << x << "," << y;
                } else {
                    ++marked;
                    EXPECT_TRUE(isNear(pixels, 12 + x, 12 + y, want, 40)) << x << "," << y;
                }
            }
        EXPECT_GT(marked, 20);
        // The frame: the node's default dark grey border, nothing outside it.
        EXPECT_TRUE(isNear(pixels, 20, 10, {64, 64, 64}, 40));
        EXPECT_TRUE(isNear(pixels, 10, 20, {64, 64, 64}, 40));
        EXPECT_TRUE(isWhite(pixels, 5, 20));
        EXPECT_TRUE(isWhite(pixels, 35, 20));
    }
}

} // namespace
