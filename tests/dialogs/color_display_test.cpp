// The picker's displays drawn into bitmaps and pressed with real mouse input: the field's
// gradient and cross-hair, the hue strip and its marker, swatch hover outlines, the
// cached bitmaps, and displays of zero size.
#include <gtest/gtest.h>
#include <wx/sizer.h>
#include "core/SColor.h"
#include "tests/support/WindowDriving.h"
#include "dialogs/ColorDisplayRect.h"
#include "dialogs/colorModel.h"

using dialog_test::colourNear;
using dialog_test::drawToImage;
using dialog_test::pixel;
using dialog_test::ShownFrame;
using kel::video::SColor;
using kel::video::SColorf;

namespace {
ColorDisplayRect* makeDisplay(wxWindow* parent, ColorDisplayRect::EKind kind, const wxSize& size)
{
    auto* display = new ColorDisplayRect(parent, wxID_ANY, kind, wxPoint(10, 10), size);
    dialog_test::pump(20);
    return display;
}

void sendMouse(wxWindow* window, wxEventType type, const wxPoint& at = wxPoint(0, 0))
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}
} // namespace

TEST(ColorDisplay, FieldShowsSaturationAcrossAndLightnessDown)
{
    ShownFrame frame;
    ColorDisplayRect* field = makeDisplay(frame.get(), ColorDisplayRect::KIND_FIELD, wxSize(150, 150));
    field->SetHue(0.0f);
    const wxImage image = drawToImage(*field);
    EXPECT_EQ(pixel(image, 0, 0), *wxBLACK);
    EXPECT_EQ(pixel(image, 149, 0), *wxBLACK);
    EXPECT_EQ(pixel(image, 0, 75), wxColour(127, 127, 127));
    EXPECT_EQ(pixel(image, 120, 75), ColorDisplayRect::GetFieldColourAt(0.0f, 120.0f / 150, 0.5f));
    // Lightness 149/150 at the bottom row: near white whatever the saturation.
    EXPECT_GE(pixel(image, 140, 149).Blue(), 250);
    // The bitmap is made once for the hue, not once per paint.
    EXPECT_EQ(field->GetBitmapBuildCount(), 1);
    drawToImage(*field);
    EXPECT_EQ(field->GetBitmapBuildCount(), 1);
}

TEST(ColorDisplay, HueStripRunsFromRedAndCarriesABlackMarker)
{
    ShownFrame frame;
    ColorDisplayRect* strip = makeDisplay(frame.get(), ColorDisplayRect::KIND_HUE_STRIP, wxSize(20, 150));
    strip->SetHue(0.5f);
    const wxImage image = drawToImage(*strip);
    EXPECT_EQ(pixel(image, 10, 0), *wxRED);
    EXPECT_EQ(pixel(image, 10, 100), ColorDisplayRect::GetHueStripColourAt(100.0f / 150));
    // The marker's top edge at 75 - 3, its bottom edge two pixels lower; cyan between.
    EXPECT_TRUE(colourNear(image, 10, 72, *wxBLACK));
    EXPECT_TRUE(colourNear(image, 10, 77, *wxBLACK));
    EXPECT_EQ(pixel(image, 10, 74), ColorDisplayRect::GetHueStripColourAt(74.0f / 150));
    EXPECT_NE(pixel(image, 10, 40), *wxBLACK);
    // The strip is made once; a new hue moves only the marker.
    strip->SetHue(0.1f);
    strip->SetColour(SColorf(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(strip->GetBitmapBuildCount(), 1);
}

TEST(ColorDisplay, CrossHairTakesTheContrastOfTheShownColourAndLeavesItsCentreFree)
{
    ShownFrame frame;
    ColorDisplayRect* field = makeDisplay(frame.get(), ColorDisplayRect::KIND_FIELD, wxSize(150, 150));
    const struct {
        SColor colour;
        wxColour crossHair;
    } cases[] = {
        {SColor(255, 0, 0, 0), *wxWHITE},     // dark: white lines
        {SColor(255, 255, 255, 0), *wxBLACK}, // light: black lines
        {SColor(255, 126, 126, 126), *wxWHITE},
        {SColor(255, 128, 128, 128), *wxBLACK},
    };
    field->SetHue(0.6f);
    const int builds = field->GetBitmapBuildCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour.color);
        field->SetColour(SColorf(c.colour));
        field->SetMarkerFromColour(SColorf(SColor(255, 100, 50, 150))); // s 0.5, l 0.39
        const wxPoint m = field->GetMarker();
        EXPECT_EQ(m, wxPoint(75, 58));
        const wxImage image = drawToImage(*field);
        EXPECT_TRUE(colourNear(image, m.x - 5, m.y, c.crossHair));
        EXPECT_TRUE(colourNear(image, m.x + 4, m.y, c.crossHair));
        EXPECT_TRUE(colourNear(image, m.x, m.y - 5, c.crossHair));
        EXPECT_TRUE(colourNear(image, m.x, m.y + 5, c.crossHair));
        EXPECT_EQ(pixel(image, m.x, m.y), ColorDisplayRect::GetFieldColourAt(0.6f, 75.0f / 150, 58.0f / 150));
    }
    // A new colour of the same hue moves nothing but the cross-hair's colour.
    EXPECT_EQ(field->GetBitmapBuildCount(), builds);
}

TEST(ColorDisplay, SwatchFillsWithItsColourAndOutlinesItselfWhileHovered)
{
    ShownFrame frame;
    ColorDisplayRect* swatch = makeDisplay(frame.get(), ColorDisplayRect::KIND_SWATCH, wxSize(16, 16));
    for (const SColor c : {SColor(255, 0, 0, 128), SColor(255, 200, 200, 200)}) {
        swatch->SetColour(SColorf(c));
        const wxColour fill(c.getRed(), c.getGreen(), c.getBlue());
        const wxColour outline = c.getRed() > 100 ? *wxBLACK : *wxWHITE;
        EXPECT_EQ(pixel(drawToImage(*swatch), 0, 0), fill);
        sendMouse(swatch, wxEVT_ENTER_WINDOW);
        const wxImage hovered = drawToImage(*swatch);
        // The middle of each edge (the corners are where the toolkit smooths line ends).
        for (const wxPoint p : {wxPoint(8, 0), wxPoint(15, 8), wxPoint(8, 15), wxPoint(0, 8)})
            EXPECT_EQ(pixel(hovered, p.x, p.y), outline) << p.x << "," << p.y;
        EXPECT_EQ(pixel(hovered, 8, 8), fill);
        EXPECT_EQ(pixel(hovered, 1, 1), fill);
        sendMouse(swatch, wxEVT_LEAVE_WINDOW);
        EXPECT_EQ(pixel(drawToImage(*swatch), 0, 0), fill);
    }
    // Alpha is not shown: the fill is opaque.
    swatch->SetColour(SColorf(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pixel(drawToImage(*swatch), 8, 8), *wxRED);
}

TEST(ColorDisplay, BitmapsAreRebuiltOnlyForANewHueOrANewSize)
{
    ShownFrame frame;
    ColorDisplayRect* field = makeDisplay(frame.get(), ColorDisplayRect::KIND_FIELD, wxSize(60, 60));
    ColorDisplayRect* strip = makeDisplay(frame.get(), ColorDisplayRect::KIND_HUE_STRIP, wxSize(20, 60));
    field->SetHue(0.3f);
    const int builds = field->GetBitmapBuildCount();
    const SColorf blue(0.0f, 0.0f, 1.0f, 1.0f);
    field->SetColour(blue);
    field->SetColour(blue);
    field->SetHue(0.3f);
    field->SetHue(0.3f + 5e-7f); // within the tolerance
    EXPECT_EQ(field->GetBitmapBuildCount(), builds);
    field->SetHue(0.31f);
    EXPECT_EQ(field->GetBitmapBuildCount(), builds + 1);

    strip->SetHue(0.2f);
    strip->SetHue(0.7f);
    EXPECT_EQ(strip->GetBitmapBuildCount(), 1);
    // A resized display draws at its new size: the strip's bottom is red again.
    strip->SetSize(20, 90);
    field->SetSize(90, 90);
    dialog_test::pump(20);
    const wxImage stripImage = drawToImage(*strip);
    const wxImage fieldImage = drawToImage(*field);
    EXPECT_EQ(strip->GetBitmapBuildCount(), 2);
    EXPECT_EQ(field->GetBitmapBuildCount(), builds + 2);
    EXPECT_EQ(pixel(stripImage, 5, 89), ColorDisplayRect::GetHueStripColourAt(89.0f / 90));
    EXPECT_EQ(pixel(fieldImage, 0, 45), wxColour(127, 127, 127));
}

TEST(ColorDisplay, DisplaysOfZeroSizeBuildNothingAndIgnorePresses)
{
    ShownFrame frame;
    for (const auto kind : {ColorDisplayRect::KIND_FIELD, ColorDisplayRect::KIND_HUE_STRIP}) {
        ColorDisplayRect* display = makeDisplay(frame.get(), kind, wxSize(0, 0));
        display->SetSize(0, 0);
        ASSERT_EQ(display->GetClientSize(), wxSize(0, 0));
        display->SetHue(0.4f);
        display->SetColour(SColorf(0.2f, 0.3f, 0.4f, 1.0f));
        display->SetMarkerFromColour(SColorf(0.2f, 0.3f, 0.4f, 1.0f));
        drawToImage(*display);
        sendMouse(display, wxEVT_LEFT_DOWN, wxPoint(3, 3));
        EXPECT_FALSE(display->IsCapturing());
        EXPECT_FALSE(display->HasCapture());
        sendMouse(display, wxEVT_LEFT_UP, wxPoint(3, 3));
        EXPECT_EQ(display->GetBitmapBuildCount(), 0);
        // Grown later, it builds its picture.
        display->SetSize(30, 30);
        drawToImage(*display);
        EXPECT_EQ(display->GetBitmapBuildCount(), 1);
    }
}
