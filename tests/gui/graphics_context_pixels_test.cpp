// Proves the toolkit runs under the test display: draw anti-aliased shapes into a
// bitmap through a graphics context and read the pixels back.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <memory>

TEST(GuiFixture, GraphicsContextDrawsIntoBitmapAndPixelsReadBack)
{
    wxBitmap bitmap(40, 30, 24);
    ASSERT_TRUE(bitmap.IsOk());
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        ASSERT_TRUE(gc);
        gc->SetPen(*wxTRANSPARENT_PEN);
        gc->SetBrush(wxBrush(wxColour(200, 0, 0)));
        gc->DrawRectangle(10, 5, 20, 10);
    }
    const wxImage image = bitmap.ConvertToImage();
    // Inside the rectangle: its colour; outside: the white background.
    EXPECT_EQ(image.GetRed(20, 10), 200);
    EXPECT_EQ(image.GetGreen(20, 10), 0);
    EXPECT_EQ(image.GetRed(2, 2), 255);
    EXPECT_EQ(image.GetGreen(2, 2), 255);
    EXPECT_EQ(image.GetBlue(35, 25), 255);
}
