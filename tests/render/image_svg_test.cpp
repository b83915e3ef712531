// SVG images: one rasterisation per size, ageing of sizes, anchoring and the pixels the
// toolkit shows, natural sizes, the raster cap and saving the SVG text.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include "render/WebImageWxWidgetsSVG.h"
#include "tests/support/TempFolder.h"

using kel::core::dimension2d;
using kel::video::SvgDrawing;

namespace {

// The rectangle fills its whole 100 x 100 area with opaque red, so a clear pixel in a bitmap lies
// outside the scaled drawing. The saving test also compares the file with this text byte for byte.
const char* const kRedSquare =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
    "<rect width='100' height='100' fill='#ff0000'/></svg>";

// The raster wxImage is left empty, so size and pixels have to come from the drawing. The image is
// returned with its first reference, which the caller must drop. EXPECT_NE is used because the
// ASSERT macros return without a value and so don't compile in a function that returns one.
WebImageWxWidgetsSVG* makeSvg(const char* text, const wchar_t* name = L"drawing.svg")
{
    SvgDrawing* drawing = SvgDrawing::parseData(text, std::strlen(text));
    EXPECT_NE(drawing, nullptr) << text;
    return new WebImageWxWidgetsSVG(wxImage(), name, false, false, drawing);
}

// Images are reference counted, so the smart pointer gives its reference back through drop()
// instead of deleting the object outright.
struct Dropper {
    void operator()(WebImage* image) const { image->drop(); }
};
using ImagePtr = std::unique_ptr<WebImageWxWidgetsSVG, Dropper>;

} // namespace

TEST(SvgImage, ASizeIsRasterisedOnceAndStampedWithItsLastFrame)
{
    ImagePtr image(makeSvg(kRedSquare));
    wxBitmap* first = image->getScaledBitmap(dimension2d<kel::s32>(200, 100), 7);
    ASSERT_NE(first, nullptr);
    wxBitmap* second = image->getScaledBitmap(dimension2d<kel::s32>(200, 100), 9);
    // The same pointer means that the second call found the stored entry by its size. That call
    // still moves the stamp from frame 7 to frame 9, which is what ageing goes by.
    EXPECT_EQ(first, second);
    ASSERT_EQ(image->getScaledBitmapCount(), 1u);
    EXPECT_EQ(image->getScaledBitmapEntry(0).lastUsedFrame, 9);
    EXPECT_EQ(image->getRasterizationCount(), 1u);
    EXPECT_EQ(first->GetWidth(), 200);
    EXPECT_EQ(first->GetHeight(), 100);
}

TEST(SvgImage, SizesUnusedForMoreThanTenFramesAreReleased)
{
    ImagePtr image(makeSvg(kRedSquare));
    image->getScaledBitmap(dimension2d<kel::s32>(10, 10), 5);
    // Age is the given frame minus the last used one: 15 - 5 = 10 is still kept, 16 - 5 = 11 is
    // released.
    image->releaseStaleBitmaps(15, false);
    EXPECT_EQ(image->getScaledBitmapCount(), 1u);
    image->releaseStaleBitmaps(16, false);
    EXPECT_EQ(image->getScaledBitmapCount(), 0u);

    // Two stale neighbours both go in one walk; a fresh one stays.
    image->getScaledBitmap(dimension2d<kel::s32>(11, 11), 1);
    image->getScaledBitmap(dimension2d<kel::s32>(12, 12), 2);
    image->getScaledBitmap(dimension2d<kel::s32>(13, 13), 20);
    // The ages are 21 - 1 = 20, 21 - 2 = 19 and 21 - 20 = 1. A walk that stepped on after erasing
    // the first entry would skip the second.
    image->releaseStaleBitmaps(21, false);
    ASSERT_EQ(image->getScaledBitmapCount(), 1u);
    EXPECT_EQ(image->getScaledBitmapEntry(0).requestedSize.width, 13);
    // With true the age no longer counts: the remaining entry is one frame old and goes as well.
    image->releaseStaleBitmaps(21, true);
    EXPECT_EQ(image->getScaledBitmapCount(), 0u);
}

TEST(SvgImage, AWiderRequestLeavesTheRightHalfTransparent)
{
    ImagePtr image(makeSvg(kRedSquare));
    // The scale is min(200 / 100, 100 / 100) = 1, so the square stays 100 wide and covers x 0 to
    // 99 from the left edge. Centred, it would cover 50 to 149 and fail the checks at 0 and 199.
    wxBitmap* bitmap = image->getScaledBitmap(dimension2d<kel::s32>(200, 100), 1);
    ASSERT_NE(bitmap, nullptr);
    const wxImage shown = bitmap->ConvertToImage();
    ASSERT_TRUE(shown.HasAlpha());
    for (int x : {0, 50, 99}) {
        EXPECT_EQ(shown.GetRed(x, 50), 255) << x;
        EXPECT_EQ(shown.GetGreen(x, 50), 0) << x;
        EXPECT_EQ(shown.GetAlpha(x, 50), 255) << x;
    }
    for (int x : {100, 150, 199})
        EXPECT_EQ(shown.GetAlpha(x, 50), 0) << x;
}

TEST(SvgImage, HalfTransparentColourIsNotDarkenedTwice)
{
    ImagePtr image(makeSvg("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                           "<rect width='10' height='10' fill='#ff8000' fill-opacity='0.5'/></svg>"));
    wxBitmap* bitmap = image->getScaledBitmap(dimension2d<kel::s32>(10, 10), 1);
    ASSERT_NE(bitmap, nullptr);
    const wxImage shown = bitmap->ConvertToImage();
    ASSERT_TRUE(shown.HasAlpha());
    // Opacity 0.5 gives an alpha near 128. The colour is expected back unmultiplied, as 255, 128,
    // 0; red near 128 would mean that it still carries the alpha.
    EXPECT_NEAR(shown.GetAlpha(5, 5), 128, 1);
    EXPECT_NEAR(shown.GetRed(5, 5), 255, 2);
    EXPECT_NEAR(shown.GetGreen(5, 5), 128, 2);
    EXPECT_EQ(shown.GetBlue(5, 5), 0);

    // Drawn over white it reads as a light orange, as it would in a browser; colour
    // premultiplied twice would come out darker (about 255, 159, 127).
    wxBitmap canvas(10, 10, 24);
    {
        // The inner block ends the DC's life, and with it the selection of the canvas, before the
        // canvas is converted to an image.
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.DrawBitmap(*bitmap, 0, 0, true);
    }
    const wxImage onWhite = canvas.ConvertToImage();
    // Half of the fill plus half of white: green 128 / 2 + 255 / 2 is about 191, blue 0 + 255 / 2
    // about 127, and red stays 255.
    EXPECT_NEAR(onWhite.GetRed(5, 5), 255, 2);
    EXPECT_NEAR(onWhite.GetGreen(5, 5), 191, 3);
    EXPECT_NEAR(onWhite.GetBlue(5, 5), 127, 3);
}

TEST(SvgImage, NaturalSizeIsTruncatedAndDrawingUnscaledUsesIt)
{
    ImagePtr image(makeSvg("<svg xmlns='http://www.w3.org/2000/svg' width='99.7' height='10.2'>"
                           "<rect width='99.7' height='10.2' fill='#00ff00'/></svg>"));
    EXPECT_EQ(image->getWidth(), 99);
    EXPECT_EQ(image->getHeight(), 10);
    EXPECT_TRUE(image->isVector());
    // getBitmap() takes no arguments: it uses the size and the frame stored here, which is why the
    // entry below carries frame 3.
    image->setRenderSize(image->getWidth(), image->getHeight(), 3);
    wxBitmap* bitmap = image->getBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 99);
    EXPECT_EQ(bitmap->GetHeight(), 10);
    EXPECT_EQ(image->getScaledBitmapEntry(0).lastUsedFrame, 3);
    // Scale min(99 / 99.7, 10 / 10.2) = 0.98: the height is filled, a strip on the right stays clear.
    const wxImage shown = bitmap->ConvertToImage();
    // Row 9 is the last one and is filled, since 10.2 * 0.98 = 10. The width comes to 99.7 * 0.98
    // = 97.7, so column 98 is already clear.
    EXPECT_EQ(shown.GetAlpha(50, 9), 255);
    EXPECT_EQ(shown.GetAlpha(98, 5), 0);
}

TEST(SvgImage, EmptySizesDrawNothingButAreRemembered)
{
    ImagePtr image(makeSvg(kRedSquare));
    // A size with a zero side gets an entry with no bitmap. This request and the (0, 0) one below
    // make two entries, and the rasterisation count stays at zero.
    EXPECT_EQ(image->getScaledBitmap(dimension2d<kel::s32>(0, 50), 1), nullptr);
    EXPECT_EQ(image->getBitmap(), nullptr); // render size still (0, 0)
    EXPECT_EQ(image->getScaledBitmapCount(), 2u);
    EXPECT_EQ(image->getRasterizationCount(), 0u);
}

TEST(SvgImage, HugeRequestsGetASmallerBitmapOfTheSameShape)
{
    ImagePtr image(makeSvg(kRedSquare));
    // 40,000 squared would be 6.4 GB; 64-bit arithmetic and the cap keep it bounded.
    wxBitmap* bitmap = image->getScaledBitmap(dimension2d<kel::s32>(40000, 20000), 1);
    ASSERT_NE(bitmap, nullptr);
    const kel::u64 pixels = static_cast<kel::u64>(bitmap->GetWidth()) * static_cast<kel::u64>(bitmap->GetHeight());
    EXPECT_LE(pixels, kMaxScaledBitmapPixels);
    // The lower bound keeps the reduction from overshooting: a tiny bitmap would respect the cap
    // too, but would look coarse.
    EXPECT_GT(pixels, kMaxScaledBitmapPixels / 2);
    EXPECT_EQ(image->getRasterizationCount(), 1u);
    EXPECT_NEAR(static_cast<double>(bitmap->GetWidth()) / bitmap->GetHeight(), 2.0, 0.01);
    // The entry keeps the size that was asked for, not the reduced one, so that the same request
    // can be matched again.
    EXPECT_EQ(image->getScaledBitmapEntry(0).requestedSize.width, 40000);
    // A thin request cannot slip past the cap either.
    wxBitmap* thin = image->getScaledBitmap(dimension2d<kel::s32>(2000000000, 1), 1);
    ASSERT_NE(thin, nullptr);
    EXPECT_LE(thin->GetWidth(), kMaxScaledBitmapSide);
    EXPECT_EQ(thin->GetHeight(), 1);
}

TEST(SvgImage, ASmoothZoomKeepsABoundedNumberOfSizes)
{
    ImagePtr image(makeSvg(kRedSquare));
    // Each frame asks for a new size, 101 up to 140, and releaseStaleBitmaps is not called, so
    // getScaledBitmap itself has to keep the number down.
    for (int frame = 1; frame <= 40; ++frame) {
        ASSERT_NE(image->getScaledBitmap(dimension2d<kel::s32>(100 + frame, 100 + frame), frame), nullptr);
        ASSERT_LE(image->getScaledBitmapCount(), kMaxScaledBitmaps);
    }
    // The newest sizes are the ones kept.
    EXPECT_EQ(image->getScaledBitmapEntry(image->getScaledBitmapCount() - 1).requestedSize.width, 140);
    // Several sizes asked for in one frame all stay, whatever the limit.
    for (int i = 0; i < 20; ++i)
        image->getScaledBitmap(dimension2d<kel::s32>(50 + i, 50), 41);
    // Exactly 20 means that the sizes from frames up to 40 were given up, while those stamped with
    // frame 41 all stayed.
    EXPECT_EQ(image->getScaledBitmapCount(), 20u);
}

TEST(SvgImage, ReplaceSvgDropsTheOldSizes)
{
    ImagePtr image(makeSvg(kRedSquare));
    image->getScaledBitmap(dimension2d<kel::s32>(10, 10), 1);
    const char* blue = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='40'><rect width='20' height='40' fill='#0000ff'/></svg>";
    image->replaceSvg(SvgDrawing::parseData(blue, std::strlen(blue)));
    EXPECT_EQ(image->getScaledBitmapCount(), 0u);
    EXPECT_EQ(image->getWidth(), 20);
    EXPECT_EQ(image->getHeight(), 40);
    // This is the size rasterised before the replacement, so a leftover entry would show red. The
    // scale is min(10 / 20, 10 / 40) = 0.25 and the drawing covers 5 x 10 pixels from the left,
    // which puts (2, 2) inside it.
    wxBitmap* bitmap = image->getScaledBitmap(dimension2d<kel::s32>(10, 10), 2);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->ConvertToImage().GetBlue(2, 2), 255);
    EXPECT_EQ(image->getName(), kel::core::string<wchar_t>(L"drawing.svg"));
}

TEST(SvgImage, SavingWritesTheSvgTextOnlyAsSvg)
{
    TempFolder folder;
    ImagePtr image(makeSvg(kRedSquare));
    // The upper-case extension checks that the choice of format ignores case.
    const std::string svgPath = folder.file("copy.SVG");
    ASSERT_TRUE(image->saveToFile(kel::core::string<wchar_t>(svgPath.c_str())));
    std::ifstream in(svgPath, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), kRedSquare);

    // An extension other than svg is refused instead of putting SVG text into a file named as a
    // PNG. A folder that does not exist is reported as false too.
    EXPECT_FALSE(image->saveToFile(kel::core::string<wchar_t>(folder.file("copy.png").c_str())));
    EXPECT_FALSE(image->saveToFile(kel::core::string<wchar_t>((folder.path() + "/no/such/folder/x.svg").c_str())));
}
