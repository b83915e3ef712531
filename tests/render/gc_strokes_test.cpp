// Lines, polylines and curves through the graphics context: anti-aliased, pen widths
// scaled with the drawing, dotted winning over dashed, and the fallback.
#include <cairo.h>
#include <algorithm>
#include <cmath>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include "tests/support/GcPass.h"
#include <wx/dcgraph.h>

using namespace gcfixture;
using kel::core::position2d;

namespace {
// Rows of column x darker than mid-grey.
int darkRowsAt(const wxImage& image, int x)
{
    int rows = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        if (at(image, x, y).r < 128)
            ++rows;
    return rows;
}

bool hasPartialCoverage(const wxImage& image)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int r = at(image, x, y).r;
            if (r > 20 && r < 235)
                return true;
        }
    return false;
}

using GcStrokes = GcPass;

// What a recording surface holds, replayed onto white pixels of the given size, as
// a PDF viewer would show the page.
cairo_surface_t* replayOnWhite(cairo_surface_t* recording, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* replay = cairo_create(surface);
    cairo_set_source_rgb(replay, 1, 1, 1);
    cairo_paint(replay);
    cairo_set_source_surface(replay, recording, 0, 0);
    cairo_paint(replay);
    cairo_destroy(replay);
    cairo_surface_flush(surface);
    return surface;
}

} // namespace

TEST_F(GcStrokes, SlantedLineIsAntiAliased)
{
    begin(60, 40);
    position2d<kel::f32> from(2.f, 3.f);
    position2d<kel::f32> to(55.f, 31.f);
    renderer.drawLineF(from, to, kBlack, 1, false, false);
    const wxImage image = finish();
    EXPECT_TRUE(hasPartialCoverage(image)) << "edges of a slanted line blend into the background";
    EXPECT_GT(countNonWhite(image), 40);
}

TEST_F(GcStrokes, PenWidthIsScaledAndTruncated)
{
    // Width 3 at scale 1.5 is a 4-pixel pen: a horizontal line at device y 30 covers
    // rows 28 to 31.
    begin(80, 60, 1.5f);
    position2d<kel::f32> from(2.f, 20.f);
    position2d<kel::f32> to(50.f, 20.f);
    renderer.drawLineF(from, to, kBlack, 3, false, false);
    wxImage image = finish();
    EXPECT_EQ(darkRowsAt(image, 40), 4);

    // Width 0 draws nothing at all.
    begin(80, 60);
    renderer.drawLineF(from, to, kBlack, 0, false, false);
    image = finish();
    EXPECT_EQ(countNonWhite(image), 0);

    // Width 1 at scale 0.5 hands a pen width of 0 to the toolkit: a hairline still shows.
    begin(80, 60, 0.5f);
    position2d<kel::f32> a(4.f, 40.f);
    position2d<kel::f32> b(120.f, 40.f);
    renderer.drawLineF(a, b, kBlack, 1, false, false);
    image = finish();
    int touchedRows = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        if (!isWhite(image, 30, y))
            ++touchedRows;
    EXPECT_GE(touchedRows, 1);
    EXPECT_LE(touchedRows, 2);
}

TEST_F(GcStrokes, IntegerLineGoesThroughTheGraphicsContext)
{
    begin(60, 40);
    position2d<kel::s32> from(2, 3);
    position2d<kel::s32> to(55, 31);
    renderer.drawLine(from, to, kBlack, 1, false, false);
    EXPECT_TRUE(hasPartialCoverage(finish()));
}

TEST_F(GcStrokes, DottedWinsOverDashed)
{
    auto drawRow = [this](bool dotted, bool dashed) {
        begin(200, 20);
        position2d<kel::f32> from(0.f, 10.f);
        position2d<kel::f32> to(200.f, 10.f);
        renderer.drawLineF(from, to, kBlack, 2, dotted, dashed);
        const wxImage image = finish();
        std::vector<int> row;
        for (int x = 0; x < 200; ++x)
            row.push_back(at(image, x, 10).r);
        return row;
    };
    const std::vector<int> both = drawRow(true, true);
    const std::vector<int> dotted = drawRow(true, false);
    const std::vector<int> dashed = drawRow(false, true);
    const std::vector<int> solid = drawRow(false, false);
    EXPECT_EQ(both, dotted);
    EXPECT_NE(both, dashed);
    EXPECT_NE(dashed, solid);
    EXPECT_NE(dotted, solid);
}

TEST_F(GcStrokes, PolylineIsOneOpenLine)
{
    const position2d<kel::f32> corner[3] = {{10.f, 10.f}, {80.f, 10.f}, {80.f, 50.f}};

    begin(100, 60);
    renderer.drawPolyline(corner, 1, kBlack, 2, false, false);
    renderer.drawPolyline(nullptr, 3, kBlack, 2, false, false);
    renderer.drawPolyline(corner, 3, kBlack, 0, false, false);
    EXPECT_EQ(countNonWhite(finish()), 0) << "one point, no points or width 0 draw nothing";

    begin(100, 60);
    renderer.drawPolyline(corner, 3, kBlack, 2, false, false);
    const wxImage image = finish();
    EXPECT_LT(at(image, 45, 10).r, 100) << "first segment";
    EXPECT_LT(at(image, 80, 30).r, 100) << "second segment";
    EXPECT_TRUE(isWhite(image, 45, 30)) << "no closing edge from the last point back to the first";
    EXPECT_TRUE(isWhite(image, 65, 20)) << "not filled";
}

TEST_F(GcStrokes, PolylineReusesItsPointStorageAcrossCalls)
{
    // Different point counts on the same renderer draw each their own line.
    const position2d<kel::f32> longLine[4] = {{5.f, 5.f}, {30.f, 5.f}, {55.f, 5.f}, {90.f, 5.f}};
    const position2d<kel::f32> shortLine[2] = {{5.f, 40.f}, {20.f, 40.f}};
    begin(100, 60);
    renderer.drawPolyline(longLine, 4, kBlack, 2, false, false);
    renderer.drawPolyline(shortLine, 2, kBlack, 2, false, false);
    const wxImage image = finish();
    EXPECT_LT(at(image, 80, 5).r, 100);
    EXPECT_LT(at(image, 12, 40).r, 100);
    EXPECT_TRUE(isWhite(image, 60, 40)) << "the short line does not pick up points of the long one";
}

TEST_F(GcStrokes, QuadraticCurveBendsTowardsItsControlPoint)
{
    begin(100, 60);
    position2d<kel::f32> start(10.f, 50.f);
    position2d<kel::f32> end(90.f, 50.f);
    position2d<kel::f32> control(50.f, 10.f);
    renderer.drawQuadraticCurve(start, end, control, kBlack, 2, false, false);
    const wxImage image = finish();
    // The curve's middle is halfway between the chord and the control point.
    EXPECT_LT(at(image, 50, 30).r, 160);
    EXPECT_TRUE(isWhite(image, 50, 50)) << "not a straight line";
    EXPECT_TRUE(isWhite(image, 50, 12)) << "not through the control point";
}

TEST_F(GcStrokes, ScrollAndZoomPlaceStrokesAtFractionalPositions)
{
    // Page (20, 15)-(40, 15) at zoom 2 and scroll (10, 5) lands at device (20, 20)-(60, 20).
    begin(80, 40, 2.f, 10, 5);
    position2d<kel::f32> from(20.f, 15.f);
    position2d<kel::f32> to(40.f, 15.f);
    renderer.drawLineF(from, to, kBlack, 1, false, false);
    const wxImage image = finish();
    EXPECT_LT(at(image, 40, 19).r + at(image, 40, 20).r, 300);
    EXPECT_TRUE(isWhite(image, 10, 20));
    EXPECT_TRUE(isWhite(image, 70, 20));
}

// A caller's device context of a kind the renderer does not make its own graphics
// context for (a PDF page's: a graphics device context on a cairo context) is drawn on
// through a graphics context on the same cairo context, as the canvas is: curves and
// lines keep their fractions instead of being rounded to whole units leg by leg.
TEST(GcCallersContext, GeometryGoesThroughAGraphicsContextOnItsCairoContext)
{
    WebRendererWxWidgetsGraphicsContext renderer;
    // Drawn on a recording surface, a vector surface as a PDF page is, then replayed onto
    // white pixels to look at.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cairo = cairo_create(recording);
    {
        wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairo));
        ASSERT_TRUE(renderer.beginDrawToDC(&dc, 1.f, 100, 60, false, 0));
        EXPECT_NE(renderer.getGraphicsContext(), nullptr);
        EXPECT_FALSE(renderer.usesDcFallback());
        EXPECT_TRUE(renderer.supportsGradientFill());
        EXPECT_TRUE(renderer.supportsTransparency());

        position2d<kel::f32> start(10.f, 50.f);
        position2d<kel::f32> end(90.f, 50.f);
        position2d<kel::f32> control(50.f, 10.f);
        renderer.drawQuadraticCurve(start, end, control, kBlack, 2, false, false);
        position2d<kel::f32> from(10.f, 20.25f);
        position2d<kel::f32> to(80.f, 20.25f);
        renderer.drawLineF(from, to, kBlack, 1, false, false);
        // A node's right border: the column left of its edge, as the canvas fills it.
        position2d<kel::s32> top(90, 5);
        position2d<kel::s32> bottom(90, 15);
        renderer.drawLine(top, bottom, kBlack, 1, false, false);
        renderer.endDraw();
    }
    cairo_surface_t* surface = replayOnWhite(recording, 100, 60);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto red = [&](int x, int y) { return static_cast<int>(data[y * stride + x * 4 + 2]); };
    // The curve's apex lies at (50, 30), midway between the ends and the control point.
    EXPECT_LT(red(50, 30) + red(50, 29) + red(50, 31), 400) << "the curve";
    EXPECT_EQ(red(50, 45), 255) << "not a straight line";
    // A one-unit pen at y 20.25 moved half a unit, as odd pens are: rows 20 and 21 share
    // its ink, where a line rounded to whole units would fill one row.
    for (int row : {20, 21}) {
        EXPECT_GT(red(40, row), 20) << row;
        EXPECT_LT(red(40, row), 235) << row;
    }
    EXPECT_LT(red(90, 10), 40) << "the border's column";
    EXPECT_GT(red(89, 10), 215);
    EXPECT_GT(red(91, 10), 215);
    cairo_destroy(cairo);
    cairo_surface_destroy(recording);
    cairo_surface_destroy(surface);
}

// A PDF page maps page units to points at whatever scale fits the page: there too a
// node's right border covers the unit left of the node's edge, as on the canvas.
TEST(GcCallersContext, ABorderCoversTheNodesOuterUnitAtAnyScale)
{
    for (const double scale : {1.0, 1.5, 2.0}) {
        WebRendererWxWidgetsGraphicsContext renderer;
        cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* cairo = cairo_create(recording);
        cairo_scale(cairo, scale, scale);
        {
            wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairo));
            ASSERT_TRUE(renderer.beginDrawToDC(&dc, 1.f, 100, 60, false, 0));
            // The right edge of a node ending at x 40: from (39, 10) down to (39, 30).
            position2d<kel::s32> top(39, 10);
            position2d<kel::s32> bottom(39, 30);
            renderer.drawLine(top, bottom, kBlack, 1, false, false);
            renderer.endDraw();
        }
        cairo_surface_t* surface = replayOnWhite(recording, 200, 120);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // The most ink of the pixels whose centres lie between two page x along the row
        // through the middle of the edge.
        auto inkIn = [&](double from, double to) {
            int ink = 0;
            const int y = static_cast<int>(20 * scale);
            for (int x = 0; x < 200; ++x)
                if (x + 0.5 >= from * scale && x + 0.5 <= to * scale)
                    ink = std::max(ink, 255 - static_cast<int>(data[y * stride + x * 4 + 2]));
            return ink;
        };
        EXPECT_GT(inkIn(39.1, 39.9), 200) << "scale " << scale << ": the node's last unit";
        EXPECT_LT(inkIn(40.4, 41.5), 40) << "scale " << scale << ": beyond the node's edge";
        EXPECT_LT(inkIn(37.5, 38.6), 40) << "scale " << scale << ": inside the node";
        cairo_destroy(cairo);
        cairo_surface_destroy(recording);
        cairo_surface_destroy(surface);
    }
}

// In PDF mode (fonts without the screen's size factor) the geometry still goes through
// the device context, rounded to whole units.
TEST(GcFallback, PdfModeDrawsThroughTheDeviceContext)
{
    WebRendererWxWidgetsGraphicsContext renderer;
    wxBitmap bitmap(100, 60, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    renderer.beginDrawToDC(&dc, 1.f, 100, 60, true, 0);
    EXPECT_TRUE(renderer.usesDcFallback());
    EXPECT_FALSE(renderer.supportsGradientFill());
    EXPECT_FALSE(renderer.supportsTransparency());
    position2d<kel::f32> from(10.4f, 20.4f);
    position2d<kel::f32> to(80.4f, 20.4f);
    renderer.drawLineF(from, to, kBlack, 1, false, false);
    renderer.endDraw();
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_LT(at(image, 40, 20).r, 100);
    EXPECT_TRUE(isWhite(image, 40, 21));
}

TEST(GcFallback, PassWithoutDeviceContextHasNoGraphicsContext)
{
    WebRendererWxWidgetsGraphicsContext renderer;
    ASSERT_TRUE(renderer.beginDrawToBitmap(20, 20, 0, 0, 0));
    EXPECT_NE(renderer.getGraphicsContext(), nullptr);
    EXPECT_TRUE(renderer.supportsGradientFill());
    EXPECT_TRUE(renderer.supportsTransparency());
    EXPECT_FALSE(renderer.supportsClipping());
    renderer.endDraw();

    EXPECT_TRUE(renderer.beginDraw(nullptr, {0, 0}, 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(renderer.getGraphicsContext(), nullptr);
    EXPECT_TRUE(renderer.usesDcFallback());
    EXPECT_FALSE(renderer.supportsGradientFill());
    EXPECT_TRUE(renderer.supportsTransparency());
}

TEST(GcFallback, RefusedBeginDrawKeepsThePassInProgress)
{
    WebRendererWxWidgetsGraphicsContext renderer;
    ASSERT_TRUE(renderer.beginDrawToBitmap(60, 40, 0, 0, 0));
    renderer.clearToColor(kWhite, nullptr);
    wxGraphicsContext* context = renderer.getGraphicsContext();
    ASSERT_NE(context, nullptr);

    wxBitmap other(10, 10, 24);
    wxMemoryDC otherDC(other);
    EXPECT_FALSE(renderer.beginDraw(&otherDC, {10, 10}, 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(renderer.getGraphicsContext(), context) << "the export keeps drawing anti-aliased";

    position2d<kel::f32> from(2.f, 3.f);
    position2d<kel::f32> to(55.f, 31.f);
    renderer.drawLineF(from, to, kBlack, 1, false, false);
    const wxBitmap copy(*renderer.getRenderBitmap());
    renderer.endDraw();
    EXPECT_EQ(renderer.getGraphicsContext(), nullptr) << "released with the pass's device context";
    EXPECT_TRUE(hasPartialCoverage(copy.ConvertToImage()));
}

TEST_F(GcStrokes, OddPensLandOnPixelCentresAsTheToolkitPlacesThem)
{
    // The toolkit moves what an odd-width pen draws by half a pixel: a 1-pixel line at
    // y 20 fills row 20 alone, a 2-pixel one rows 19 and 20.
    for (int width : {1, 2, 3}) {
        begin(60, 40);
        position2d<kel::f32> from(5.f, 20.f);
        position2d<kel::f32> to(50.f, 20.f);
        renderer.drawLineF(from, to, kBlack, width, false, false);
        const wxImage image = finish();
        const int firstRow = 20 - width / 2;
        for (int y = 15; y < 26; ++y) {
            const bool inside = y >= firstRow && y < firstRow + width;
            EXPECT_EQ(at(image, 30, y).r, inside ? 0 : 255) << "width " << width << " row " << y;
        }
    }
}

namespace {
// Counts the rectangles it is asked about.
class AskedRenderer : public WebRendererWxWidgetsGraphicsContext {
public:
    bool isRectVisible(const kel::core::rect<kel::s32>& r) override
    {
        ++asked;
        return WebRendererWxWidgetsGraphicsContext::isRectVisible(r);
    }
    int asked = 0;
};

// A route of 1000 points zigzagging down 2000 units: the first 100 in view.
std::vector<position2d<kel::f32>> longRoute()
{
    std::vector<position2d<kel::f32>> route;
    for (int i = 0; i < 1000; ++i)
        route.push_back(position2d<kel::f32>(i % 2 ? 180.f : 10.f, i * 2.f));
    return route;
}
} // namespace

// On pixels a long route goes in pieces that share their end points, and a piece the
// view does not show is not stroked; on a caller's context (a PDF page) it is one path.
TEST(GcLongRoutes, OnPixelsInPiecesOutOfViewSkippedOnAPageOnePath)
{
    const std::vector<position2d<kel::f32>> route = longRoute();
    AskedRenderer pixels;
    ASSERT_TRUE(pixels.beginDrawToBitmap(200, 100, 0, 0, 0));
    pixels.clearToColor(kel::video::SColor(255, 255, 255, 255), nullptr);
    pixels.drawPolyline(route.data(), static_cast<kel::s32>(route.size()), kBlack, 1, false, false);
    const wxImage image = pixels.copyRenderBitmap().ConvertToImage();
    pixels.endDraw();
    // 999 segments in pieces of 255.
    EXPECT_EQ(pixels.asked, 4);
    EXPECT_LT(at(image, 95, 50).r + at(image, 96, 50).r + at(image, 95, 51).r + at(image, 96, 51).r, 4 * 255)
        << "the piece in view is drawn";

    AskedRenderer page;
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cairo = cairo_create(recording);
    {
        wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairo));
        ASSERT_TRUE(page.beginDrawToDC(&dc, 1.f, 200, 2000, false, 0));
        page.drawPolyline(route.data(), static_cast<kel::s32>(route.size()), kBlack, 1, false, false);
        page.endDraw();
    }
    EXPECT_EQ(page.asked, 0) << "one path, whatever the view";
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_recording_surface_ink_extents(recording, &x1, &y1, &x2, &y2);
    EXPECT_GT(y2, 1900.0) << "drawn to its end";
    cairo_destroy(cairo);
    cairo_surface_destroy(recording);
}
