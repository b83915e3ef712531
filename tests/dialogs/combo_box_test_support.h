#pragma once
// Shared pieces of the combo box tests: the owner-draw hooks made callable, a
// frame on the test display, solid bitmaps, and renders read back as pixels.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <functional>

#include "dialogs/FontIconComboBox.h"
#include "dialogs/IconComboBox.h"

class TestIconComboBox : public IconComboBox {
public:
    using IconComboBox::IconComboBox;
    using IconComboBox::OnDrawBackground;
    using IconComboBox::OnDrawItem;
    using IconComboBox::OnMeasureItem;
    using IconComboBox::OnMeasureItemWidth;
};

class TestFontIconComboBox : public FontIconComboBox {
public:
    using FontIconComboBox::FontIconComboBox;
    using FontIconComboBox::OnDrawItem;
    using FontIconComboBox::OnMeasureItem;
    using FontIconComboBox::OnMeasureItemWidth;
};

inline wxBitmap solidBitmap(const wxColour& colour, int width, int height)
{
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    return bitmap;
}

// Draws onto white in the given font and black text, and reads the pixels back.
inline wxImage render(const std::function<void(wxDC&)>& draw, const wxFont& font, int width = 240, int height = 40)
{
    wxBitmap bitmap(width, height, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

inline bool isRed(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
}

// Text ink: clearly darker than the white background and not red.
inline bool isInk(const wxImage& image, int x, int y)
{
    return !isRed(image, x, y) && image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 500;
}

// The smallest rectangle holding every pixel that passes test; empty when none does.
inline wxRect boundsOf(const wxImage& image, bool (*test)(const wxImage&, int, int), int fromX = 0)
{
    wxRect bounds;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = fromX; x < image.GetWidth(); ++x) {
            if (test(image, x, y))
                bounds = bounds.IsEmpty() ? wxRect(x, y, 1, 1) : bounds.Union(wxRect(x, y, 1, 1));
        }
    }
    return bounds;
}

// A shown frame to hold the controls: the closed control draws its
// placeholder only while it is shown on screen.
class ComboBoxFrameTest : public ::testing::Test {
protected:
    ComboBoxFrameTest() : frame(new wxFrame(nullptr, wxID_ANY, "combo boxes", wxDefaultPosition, wxSize(400, 200)))
    {
        frame->Show();
    }
    ~ComboBoxFrameTest() override { delete frame; }

    wxFrame* frame;
};
