// Scaled images: raster images through one graphics bitmap made per image and scaled by
// the context, vector images rasterised at the drawn size through the device context.
#include <array>
#include <cairo.h>
#include <cstdlib>
#include <fstream>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include "tests/support/GcPass.h"
#include <wx/dcgraph.h>
#include "render/WebImageWxWidgets.h"
#include "tests/support/TempFolder.h"

using namespace gcfixture;
using kel::core::position2d;
using kel::core::rect;

namespace {
using GcImages = GcPass;

// 20 x 20 pixels in four squares: red, green / blue, black. Big enough that the
// middle of each square keeps its colour through the context's smoothing.
wxImage quadrants()
{
    // wxRect takes x, y, width and height, while the rect<kel::s32> used for drawing takes two
    // corners.
    wxImage image(20, 20);
    image.SetRGB(wxRect(0, 0, 10, 10), 255, 0, 0);
    image.SetRGB(wxRect(10, 0, 10, 10), 0, 255, 0);
    image.SetRGB(wxRect(0, 10, 10, 10), 0, 0, 255);
    image.SetRGB(wxRect(10, 10, 10, 10), 0, 0, 0);
    return image;
}

// Takes over the caller's reference and drops it at the end of the scope, also when an ASSERT
// leaves the test early. Null is allowed, since a load is wrapped before its result is checked. A
// copy would drop the image twice.
struct ImageRef {
    explicit ImageRef(WebImage* image) : image(image) {}
    ~ImageRef()
    {
        if (image)
            image->drop();
    }
    WebImage* image;
};
} // namespace

TEST_F(GcImages, RasterImageIsScaledThroughOneGraphicsBitmap)
{
    ImageRef ref(new WebImageWxWidgets(quadrants(), L"quadrants.png", false, false));
    auto* image = static_cast<WebImageWxWidgets*>(ref.image);
    // The bitmap is made by the first drawing that needs it, not by loading the image.
    EXPECT_EQ(image->getGraphicsBitmap(), nullptr);

    begin(100, 60);
    // Corners, so 40 x 40: the 20 x 20 image is drawn at twice its size.
    rect<kel::s32> r(10, 10, 50, 50);
    renderer.drawImageScaled(r, image, nullptr, false);
    EXPECT_EQ(r, rect<kel::s32>(10, 10, 50, 50)) << "the caller's rectangle is left as it was";
    wxGraphicsBitmap* made = image->getGraphicsBitmap();
    ASSERT_NE(made, nullptr);
    // Drawing stamps the image with the renderer's frame counter; compared here while the pass is
    // still open.
    EXPECT_EQ(image->getLastUsedFrame(), renderer.getFrameCounter());

    // Another place and another size, 20 x 20, to show that the bitmap doesn't depend on the size
    // drawn.
    rect<kel::s32> again(60, 10, 80, 30);
    renderer.drawImageScaled(again, image, nullptr, false);
    EXPECT_EQ(image->getGraphicsBitmap(), made) << "made once and reused";
    EXPECT_EQ(image->getScaledBitmapCount(), 0u) << "no sized bitmaps for raster images";
    const wxImage pixels = finish();

    // Quadrants of 20 x 20 device pixels; the middle of each keeps its colour.
    EXPECT_TRUE(isNear(pixels, 18, 18, {255, 0, 0}, 40));
    EXPECT_TRUE(isNear(pixels, 42, 18, {0, 255, 0}, 40));
    EXPECT_TRUE(isNear(pixels, 18, 42, {0, 0, 255}, 40));
    EXPECT_TRUE(isNear(pixels, 42, 42, {0, 0, 0}, 40));
    EXPECT_TRUE(isWhite(pixels, 5, 5));
    // This point is the centre of the second drawing, where the four squares meet and smoothing
    // may mix them, so it only has to be something other than white.
    EXPECT_FALSE(isWhite(pixels, 70, 20)) << "second drawing";
}

TEST_F(GcImages, DrawImageAtAnotherZoomGoesThroughTheGraphicsBitmap)
{
    ImageRef ref(new WebImageWxWidgets(quadrants(), L"q.png", false, false));
    auto* image = static_cast<WebImageWxWidgets*>(ref.image);
    // Zoom 2 means that even a drawing at the image's own size has to be scaled.
    begin(100, 60, 2.f);
    position2d<kel::s32> at(5, 5);
    renderer.drawImage(at, image);
    EXPECT_NE(image->getGraphicsBitmap(), nullptr);
    const wxImage pixels = finish();
    // 20 x 20 pixels at zoom 2: (10, 10)-(50, 50).
    EXPECT_TRUE(isNear(pixels, 18, 18, {255, 0, 0}, 40));
    EXPECT_TRUE(isNear(pixels, 42, 42, {0, 0, 0}, 40));
    // Five pixels past the expected corner at (50, 50), so a picture scaled too far would show.
    EXPECT_TRUE(isWhite(pixels, 55, 55));
}

TEST_F(GcImages, NothingForEmptyImagesRectanglesOrImagesOutOfView)
{
    // A default-constructed wxImage holds no pixels, which stands for a file that could not be
    // read.
    ImageRef empty(new WebImageWxWidgets(wxImage(), L"broken.png", false, false));
    ImageRef good(new WebImageWxWidgets(quadrants(), L"q.png", false, false));
    begin(100, 60);
    rect<kel::s32> r(10, 10, 50, 50);
    renderer.drawImageScaled(r, empty.image, nullptr, false);
    EXPECT_EQ(static_cast<WebImageWxWidgets*>(empty.image)->getGraphicsBitmap(), nullptr);
    // Top and bottom are both 10, so the height is zero.
    rect<kel::s32> flat(10, 10, 50, 10);
    renderer.drawImageScaled(flat, good.image, nullptr, false);
    // Lies wholly outside the 100 x 60 view. It must be turned away before the bitmap is made,
    // which the check on the good image below proves for this and the flat rectangle.
    rect<kel::s32> away(500, 500, 540, 540);
    renderer.drawImageScaled(away, good.image, nullptr, false);
    rect<kel::s32> none(10, 10, 50, 50);
    renderer.drawImageScaled(none, nullptr, nullptr, false);
    EXPECT_EQ(static_cast<WebImageWxWidgets*>(good.image)->getGraphicsBitmap(), nullptr)
        << "no bitmap made for an image that is not drawn";
    EXPECT_EQ(countNonWhite(finish()), 0);
}

TEST_F(GcImages, ReplacedPixelsMakeANewGraphicsBitmap)
{
    ImageRef ref(new WebImageWxWidgets(quadrants(), L"q.png", false, false));
    auto* image = static_cast<WebImageWxWidgets*>(ref.image);
    begin(60, 60);
    rect<kel::s32> r(0, 0, 40, 40);
    renderer.drawImageScaled(r, image, nullptr, false);
    finish();
    ASSERT_NE(image->getGraphicsBitmap(), nullptr);

    wxImage green(20, 20);
    green.SetRGB(wxRect(0, 0, 20, 20), 0, 200, 0);
    // Has to throw away the bitmap made from the old pixels, since drawing reuses whatever bitmap
    // the image already holds.
    image->replaceImage(green);
    EXPECT_EQ(image->getGraphicsBitmap(), nullptr);
    begin(60, 60);
    rect<kel::s32> again(0, 0, 40, 40);
    renderer.drawImageScaled(again, image, nullptr, false);
    EXPECT_NE(image->getGraphicsBitmap(), nullptr);
    // (5, 5) lay in the red square of the old image, so a stale bitmap would fail here.
    EXPECT_TRUE(isNear(finish(), 5, 5, {0, 200, 0}, 30));
}

TEST_F(GcImages, VectorImageIsRasterisedAtTheDrawnSize)
{
    TempFolder folder;
    const std::string path = folder.file("box.svg");
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before loadImage opens it.
    std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
                           "<rect x='0' y='0' width='100' height='50' fill='#0000ff'/></svg>";
    WebImage* loaded = renderer.loadImage(WebRenderer::stringw(path.c_str()), false);
    ASSERT_NE(loaded, nullptr);
    ImageRef ref(loaded);
    ASSERT_TRUE(loaded->isVector());
    auto* image = static_cast<WebImageWxWidgets*>(loaded);

    begin(220, 120);
    // 200 x 100, twice the size the SVG states.
    rect<kel::s32> r(10, 10, 210, 110);
    renderer.drawImageScaled(r, image, nullptr, false);
    EXPECT_EQ(r, rect<kel::s32>(10, 10, 210, 110)) << "vector images leave the caller's rectangle alone";
    EXPECT_EQ(image->getGraphicsBitmap(), nullptr);
    // ASSERT rather than EXPECT, because entry 0 is read next.
    ASSERT_GE(image->getScaledBitmapCount(), 1u);
    // The cached bitmap is filed under the drawn size, not the SVG's own 100 x 50, so enlarging
    // doesn't blur it.
    EXPECT_EQ(image->getScaledBitmapEntry(0).requestedSize, kel::core::dimension2d<kel::s32>(200, 100));
    const wxImage pixels = finish();
    EXPECT_TRUE(isNear(pixels, 100, 60, {0, 0, 255}, 10));
    EXPECT_TRUE(isWhite(pixels, 5, 60));
}

TEST_F(GcImages, ScaledVectorImageLeavesNoScaleBehindForTheGraphicsContext)
{
    // The device context stretches the SVG with its user scale, which on GTK 3 is the
    // shared cairo matrix; shapes drawn afterwards must land where they belong.
    TempFolder folder;
    const std::string path = folder.file("dot.svg");
    std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                           "<rect width='10' height='10' fill='#00ff00'/></svg>";
    ImageRef ref(renderer.loadImage(WebRenderer::stringw(path.c_str()), false));
    ASSERT_NE(ref.image, nullptr);
    begin(100, 60);
    // Stretches the 10 x 10 SVG by three.
    rect<kel::s32> r(0, 0, 30, 30);
    renderer.drawImageScaled(r, ref.image, nullptr, false);
    // With a scale of three left behind, this square would start at x = 180, outside the view, and
    // (65, 45) would stay white.
    renderer.drawPolygon(points({{60.f, 40.f}, {70.f, 40.f}, {70.f, 50.f}, {60.f, 50.f}}), true, kRed, 0, kBlack,
                         false, false, 0, 0, nullptr, false, nullptr);
    const wxImage pixels = finish();
    EXPECT_TRUE(isNear(pixels, 15, 15, {0, 255, 0}, 10));
    EXPECT_TRUE(isNear(pixels, 65, 45, {255, 0, 0}, 0));
    EXPECT_TRUE(isWhite(pixels, 95, 55)) << "not drawn at a scaled position";
}

TEST(GcImagesExternal, ScaledImagesUseTheGraphicsContextEvenOnACallersDeviceContext)
{
    WebRendererWxWidgetsGraphicsContext renderer;
    // Declared after the renderer, so the image is dropped before the renderer is destroyed.
    ImageRef ref(new WebImageWxWidgets(quadrants(), L"q.png", false, false));
    auto* image = static_cast<WebImageWxWidgets*>(ref.image);
    wxBitmap bitmap(100, 60, 24);
    {
        // The inner block ends the device context before the bitmap is read, which takes the
        // bitmap out of it again. endDraw comes before that, while the context still exists.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        renderer.beginDrawToDC(&dc, 1.f, 100, 60, false, 0);
        rect<kel::s32> r(10, 10, 50, 50);
        renderer.drawImageScaled(r, image, nullptr, false);
        renderer.endDraw();
    }
    EXPECT_NE(image->getGraphicsBitmap(), nullptr);
    const wxImage pixels = bitmap.ConvertToImage();
    EXPECT_TRUE(isNear(pixels, 18, 18, {255, 0, 0}, 40));
    EXPECT_TRUE(isNear(pixels, 42, 42, {0, 0, 0}, 40));
}

// A PDF page's device context is a graphics device context on a cairo context, none of
// the kinds the renderer makes its graphics context from: pictures reach it all the same,
// scaled (an image node) and at their own size (a background's tiles).
TEST(GcImagesExternal, PicturesReachAGraphicsDeviceContextOnACairoContext)
{
    WebRendererWxWidgetsGraphicsContext renderer;
    ImageRef ref(new WebImageWxWidgets(quadrants(), L"q.png", false, false));
    // This format stores four bytes per pixel, with the fourth unused.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 60);
    cairo_t* cairo = cairo_create(surface);
    // A new image surface starts out black here, so it is painted white for untouched pixels to be
    // told apart from the black square.
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    {
        // wxGCDC takes ownership of the graphics context made here. The block destroys both before
        // the surface is read; the cairo context itself stays with the test until the end.
        wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairo));
        ASSERT_TRUE(renderer.beginDrawToDC(&dc, 1.f, 100, 60, false, 0));
        rect<kel::s32> r(10, 10, 50, 50);
        renderer.drawImageScaled(r, ref.image, nullptr, false);
        // Drawn unscaled it covers (60, 20) to (80, 40), so (64, 24) falls in the red square and
        // (75, 35) in the black one.
        position2d<kel::s32> at(60, 20);
        renderer.drawImage(at, ref.image);
        renderer.endDraw();
    }
    // Cairo may still hold back drawing; it must be flushed before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows are found by the stride in bytes, which cairo chooses and which need not be width times
    // four.
    const int stride = cairo_image_surface_get_stride(surface);
    // Each pixel is a 32-bit number in the machine's byte order; on a little-endian machine the
    // bytes run blue, green, red, hence the reversed indices.
    auto rgb = [&](int x, int y) {
        const unsigned char* p = data + y * stride + x * 4;
        return std::array<int, 3>{p[2], p[1], p[0]};
    };
    // Allows 40 per channel, as the other raster checks do, for the smoothing.
    auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 40)
                return false;
        return true;
    };
    EXPECT_TRUE(near(rgb(18, 18), {255, 0, 0})) << "scaled: red quarter";
    EXPECT_TRUE(near(rgb(42, 42), {0, 0, 0})) << "scaled: black quarter";
    EXPECT_TRUE(near(rgb(64, 24), {255, 0, 0})) << "own size: red quarter";
    EXPECT_TRUE(near(rgb(75, 35), {0, 0, 0})) << "own size: black quarter";
    EXPECT_TRUE(near(rgb(90, 50), {255, 255, 255}));
    // Only after the last check: the pixel data belongs to the surface and goes away with it.
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}
