// The printout driven by the toolkit's own print preview, which calls it in the order a
// print job does, onto a bitmap instead of a printer.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/print.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include "document/Diagram.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "print/QuickPrint.h"

using kel::s32;
using kel::core::rect;

namespace {
class ColouredPage : public Diagram {
public:
    ColouredPage() : Diagram(nullptr, nullptr)
    {
        NodesBounds = rect<s32>(0, 0, 600, 800);
        NodesBoundsValid = true;
    }
    void draw(WebRenderer* renderer) override
    {
        ++draws;
        renderer->clearToColor(kel::video::SColor(255, 0, 128, 0), nullptr);
    }
    int draws = 0;
};
} // namespace

TEST(PrintPreview, ToolkitPreviewPrintsThePageInsideTheMargins)
{
    WebRendererWxWidgetsGraphicsContext renderer;
    setCurrentRenderer(&renderer);
    QuickPrint::forgetPageSetup();
    ColouredPage* page = new ColouredPage();
    QuickPrint* printout = new QuickPrint(page, 1, "Preview", 0, 30.f, 1.f);
    ASSERT_TRUE(printout->ShowPageSetup(false));
    wxPrintDialogData data(printout->GetPrintData());
    wxPrintPreview* preview = new wxPrintPreview(printout, nullptr, &data);
    ASSERT_TRUE(preview->IsOk());
    wxPreviewFrame* frame = new wxPreviewFrame(preview, nullptr, "Preview", wxPoint(100, 100), wxSize(600, 650));
    frame->Initialize();
    frame->Show();
    // Reached only when the preview never draws the page.
    wxStopWatch watch;
    while (page->draws == 0 && watch.Time() < 30000) {
        wxYield();
        wxMilliSleep(5);
    }
    EXPECT_EQ(printout->getPrintableWidth(), 534);
    EXPECT_EQ(printout->getPrintableHeight(), 699);

    // The preview shows the sheet: the page's green inside its white margins. Painted
    // here onto a bitmap the size of the preview's canvas, as the canvas paints itself.
    wxPreviewCanvas* canvas = preview->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    const wxSize size = canvas->GetVirtualSize();
    ASSERT_GT(size.x, 0);
    wxBitmap shot(size.x, size.y, 24);
    {
        wxMemoryDC memory(shot);
        memory.SetBackground(*wxBLACK_BRUSH);
        memory.Clear();
        EXPECT_TRUE(preview->PaintPage(canvas, memory));
    }
    const wxImage image = shot.ConvertToImage();
    int green = 0, white = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (r < 40 && g > 90 && g < 170 && b < 40)
                ++green;
            else if (r == 255 && g == 255 && b == 255)
                ++white;
        }
    EXPECT_GT(green, 1000) << "the printed page";
    EXPECT_GT(white, 100) << "the sheet's margins";
    // Closing (not destroying) lets the preview frame end its modality and free the preview.
    frame->Close(true);
    wxYield();
    EXPECT_GE(page->draws, 1);
    page->drop();
    setCurrentRenderer(nullptr);
}
