// A whole page drawn by the device-context renderer: page colour, node backgrounds and
// borders, and the editing grid only in the editor's pass.
#include <wx/dcmemory.h>
#include "document/Diagram.h"
#include "tests/support/BitmapPass.h"

using namespace dctest;
using kel::core::dimension2d;

namespace {

const SColor kPage(255, 250, 240, 200);
const SColor kFill(255, 200, 30, 30);

class DcPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = new Diagram(nullptr, nullptr);
        page->setBackgroundMode(1);
        page->setBackgroundColor(kPage);

        WebDocumentNode* box = new WebDocumentNode(page, nullptr);
        box->setPosition(20, 20);
        box->setSize(60, 40);
        box->setBackgroundMode(1);
        box->setBackgroundColor(kFill);
        box->setBorderWidth(2);
        box->setBorderColor(kBlack);
        box->drop();

        WebDocumentNode* shaded = new WebDocumentNode(page, nullptr);
        shaded->setPosition(100, 30);
        shaded->setSize(80, 80);
        shaded->setBackgroundMode(2);
        shaded->setGradientBeginColor(kBlue);
        shaded->setBackgroundColor(kGreen);
        shaded->setGradientDirection(0);
        shaded->setBorderWidth(0);
        shaded->drop();
    }
    void TearDown() override { page->drop(); }

    static Rgb at(const wxImage& image, int x, int y)
    {
        return Rgb{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    }

    Diagram* page = nullptr;
    WebRendererWxWidgets renderer;
};

TEST_F(DcPage, ExportPassDrawsBackgroundsWithoutGrid)
{
    ASSERT_TRUE(renderer.beginDrawToBitmap(200, 150, RENDER_FLAG_GRID, 0, 0));
    page->layoutPage(&renderer);
    page->draw(&renderer);
    const wxImage image = renderer.copyRenderBitmap().ConvertToImage();
    renderer.endDraw();

    EXPECT_EQ(at(image, 190, 140), rgbOf(kPage));
    EXPECT_EQ(at(image, 50, 40), rgbOf(kFill));
    EXPECT_EQ(at(image, 50, 20), rgbOf(kBlack)); // border
    const Rgb top = at(image, 140, 31), bottom = at(image, 140, 108);
    EXPECT_GT(top.b, 200);
    EXPECT_GT(bottom.g, 200);
    EXPECT_LT(bottom.b, 40);
    // No grid in an export: every pixel off the nodes is the page colour.
    int off = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool onNode = (x >= 18 && x <= 82 && y >= 18 && y <= 62) || (x >= 99 && x <= 181 && y >= 29 && y <= 111);
            if (!onNode && !(at(image, x, y) == rgbOf(kPage)))
                ++off;
        }
    EXPECT_EQ(off, 0);
}

TEST_F(DcPage, EditorPassDrawsTheGridUnderTheNodesAtZoomAndScroll)
{
    wxBitmap bitmap(300, 200, 24);
    wxMemoryDC dc(bitmap);
    ASSERT_TRUE(renderer.beginDraw(&dc, dimension2d<s32>(300, 200), 2.f, 1.f, 5, 5, page, nullptr, nullptr,
                                   RENDER_FLAG_GRID));
    EXPECT_FALSE(renderer.isDrawing());
    page->layoutPage(&renderer);
    page->draw(&renderer);
    renderer.beginDraw(nullptr, dimension2d<s32>(300, 200), 2.f, 1.f, 5, 5, nullptr, nullptr, nullptr, 0);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();

    // Page x = 50 is a major line: device (50 - 5) x 2 = 90; x = 60 a minor one at 110.
    const Rgb major = at(image, 90, 195), minor = at(image, 110, 195), plain = at(image, 100, 195);
    EXPECT_EQ(plain, rgbOf(kPage));
    EXPECT_FALSE(major == rgbOf(kPage));
    EXPECT_FALSE(minor == rgbOf(kPage));
    EXPECT_LT(major.r, minor.r); // majors are darker on a light page
    // Horizontal lines too: page y = 100 at device 190.
    EXPECT_FALSE(at(image, 250, 190) == rgbOf(kPage));
    // The box covers the grid: page (20, 20)-(80, 60) is device (30, 30)-(150, 110).
    EXPECT_EQ(at(image, 90, 70), rgbOf(kFill));
    EXPECT_EQ(at(image, 110, 50), rgbOf(kFill));
}

} // namespace
