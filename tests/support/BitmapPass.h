#pragma once
// The device-context renderer in a bitmap pass with pixel reads, for the renderer tests
// and the document tests that draw a page through it.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include "core/SColor.h"
#include "core/dynarray.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "render/WebImageWxWidgets.h"
#include "render/WebRendererWxWidgets.h"

namespace dctest {

using kel::s32;
using kel::core::position2d;
using kel::core::rect;
using kel::video::SColor;

inline const SColor kWhite(255, 255, 255, 255);
inline const SColor kBlack(255, 0, 0, 0);
inline const SColor kRed(255, 255, 0, 0);
inline const SColor kGreen(255, 0, 255, 0);
inline const SColor kBlue(255, 0, 0, 255);

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
inline Rgb rgbOf(const SColor& c)
{
    return Rgb{static_cast<int>(c.getRed()), static_cast<int>(c.getGreen()), static_cast<int>(c.getBlue())};
}

// A renderer in a bitmap pass of the given size, cleared to white.
class BitmapPass : public ::testing::Test {
protected:
    void begin(s32 width = 200, s32 height = 150, s32 scrollX = 0, s32 scrollY = 0)
    {
        ASSERT_TRUE(renderer.beginDrawToBitmap(width, height, 0, scrollX, scrollY));
        renderer.clearToColor(kWhite, nullptr);
    }
    void TearDown() override { renderer.endDraw(); }

    wxImage snapshot() { return renderer.copyRenderBitmap().ConvertToImage(); }
    Rgb pixel(int x, int y)
    {
        const wxImage image = snapshot();
        return Rgb{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    }
    // Pixels of the colour inside [x0, x1) x [y0, y1).
    int count(const wxImage& image, const Rgb& colour, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Rgb{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)} == colour)
                    ++n;
        return n;
    }
    int countNot(const wxImage& image, const Rgb& colour, int x0, int y0, int x1, int y1)
    {
        return (x1 - x0) * (y1 - y0) - count(image, colour, x0, y0, x1, y1);
    }

    WebRendererWxWidgets renderer;
};

inline kel::core::dynarray<position2d<kel::f32>> polygon(std::initializer_list<position2d<kel::f32>> points)
{
    kel::core::dynarray<position2d<kel::f32>> list;
    for (const auto& p : points)
        list.pushBack(p);
    return list;
}

} // namespace dctest
