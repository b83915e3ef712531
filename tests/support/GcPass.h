/*
 * Draws into an off-screen bitmap through the renderer, then inspects the result as a wxImage. A
 * test calls begin(), draws on the shared renderer member, and calls finish() once to get the
 * image. The free functions then judge single pixels or count the marked ones.
 */
#pragma once
// Bitmap passes of the graphics-context renderer with the pixels read back afterwards.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <cstdlib>
#include "core/dynarray.h"
#include "core/position2d.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"

namespace gcfixture {

// Channels go alpha, red, green, blue: kBlue is (255, 0, 0, 255), opaque with only the last
// channel set.
inline const kel::video::SColor kWhite(255, 255, 255, 255);
inline const kel::video::SColor kBlack(255, 0, 0, 0);
inline const kel::video::SColor kRed(255, 255, 0, 0);
inline const kel::video::SColor kBlue(255, 0, 0, 255);

struct Rgb {
    int r, g, b;
};

inline Rgb at(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

inline bool isWhite(const wxImage& image, int x, int y)
{
    const Rgb c = at(image, x, y);
    return c.r == 255 && c.g == 255 && c.b == 255;
}

inline bool isNear(const wxImage& image, int x, int y, Rgb want, int tolerance)
{
    const Rgb c = at(image, x, y);
    // The bound is inclusive and per channel: with want.r 200 and tolerance 5, red passes from 195
    // to 205, however well the other channels match.
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

// The white test is exact, so a faint anti-aliased pixel such as (254, 255, 255) counts too.
inline int countNonWhite(const wxImage& image)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (!isWhite(image, x, y))
                ++count;
    return count;
}

inline kel::core::dynarray<kel::core::position2d<kel::f32>> points(
    std::initializer_list<kel::core::position2d<kel::f32>> list)
{
    kel::core::dynarray<kel::core::position2d<kel::f32>> out;
    for (const auto& p : list)
        out.pushBack(p);
    return out;
}

class GcPass : public ::testing::Test {
protected:
    // A white bitmap pass of that size at the zoom and scroll offset.
    void begin(int width = 100, int height = 60, kel::f32 zoom = 1.f, int scrollX = 0, int scrollY = 0)
    {
        // A failed assertion returns from begin() only; the test body runs on unless it checks
        // HasFatalFailure().
        ASSERT_TRUE(renderer.beginDrawToBitmap(width, height, 0, scrollX, scrollY));
        renderer.setZoom(zoom);
        renderer.clearToColor(kWhite, nullptr);
    }
    // Ends the pass and answers what it drew.
    wxImage finish()
    {
        wxBitmap* bitmap = renderer.getRenderBitmap();
        EXPECT_NE(bitmap, nullptr);
        // The copy shares the reference-counted pixel data, so it must be taken before endDraw()
        // to stay valid whatever that does to the renderer's bitmap.
        const wxBitmap copy = bitmap ? *bitmap : wxBitmap();
        renderer.endDraw();
        return copy.IsOk() ? copy.ConvertToImage() : wxImage();
    }

    WebRendererWxWidgetsGraphicsContext renderer;
};

} // namespace gcfixture
