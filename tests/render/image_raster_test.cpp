// Raster images: the full-size bitmap, replacing pixels in place, saving, and reading
// files safely (regular files only, content decides the format, the pixel cap).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdio>
#include <string>
#include <vector>
#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include "render/WebImageWxWidgets.h"
#include "tests/support/PictureHeaders.h"
#include "tests/support/TempFolder.h"

using pictureheaders::pngHeader;

using kel::core::dimension2d;

namespace {

// The image has colour data but no alpha channel, so a test that needs transparency adds it with
// InitAlpha().
wxImage solid(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    return image;
}

// A WebImage is counted by references, so the pointer gives one back with drop() instead of
// deleting. unique_ptr does not call its deleter for null, which is why there is no check here.
struct Dropper {
    void operator()(WebImage* image) const { image->drop(); }
};
using ImagePtr = std::unique_ptr<WebImageWxWidgets, Dropper>;

// Mode "wb" empties an existing file, so a test can write one path several times with different
// bytes. A failed ASSERT_NE returns from this helper only; the calling test runs on with the
// failure recorded.
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

} // namespace

TEST(RasterImage, AValidImageGetsOneFullSizeBitmap)
{
    // The constructor hands over one reference, which ImagePtr gives back at the end of the test.
    // That is the count of 1 checked below.
    ImagePtr image(new WebImageWxWidgets(solid(30, 20, 0, 0, 255), L"blue.png", false, false));
    EXPECT_EQ(image->getWidth(), 30);
    EXPECT_EQ(image->getHeight(), 20);
    EXPECT_FALSE(image->isVector());
    EXPECT_FALSE(image->isTemporary());
    EXPECT_EQ(image->getLastUsedFrame(), 0);
    EXPECT_EQ(image->getReferenceCount(), 1);
    wxBitmap* bitmap = image->getBitmap();
    ASSERT_NE(bitmap, nullptr);
    // The same pointer comes back on a second call: the image keeps the bitmap and goes on owning
    // it, so callers must not delete it.
    EXPECT_EQ(image->getBitmap(), bitmap);
    EXPECT_EQ(bitmap->GetWidth(), 30);
    EXPECT_EQ(bitmap->ConvertToImage().GetBlue(5, 5), 255);

    // Both flags differ from the first image, so this pair shows what they do together, not which
    // of them leaves out the bitmap.
    ImagePtr without(new WebImageWxWidgets(solid(4, 4, 0, 0, 0), L"x.png", true, true));
    EXPECT_EQ(without->getBitmap(), nullptr);
    EXPECT_TRUE(without->isTemporary());
}

TEST(RasterImage, AnInvalidImageHasNoBitmap)
{
    // A default wxImage holds no pixels. Each call below has to answer with null, 0 or false
    // instead of passing the empty image on to the toolkit.
    ImagePtr image(new WebImageWxWidgets(wxImage(), L"broken.png", false, false));
    EXPECT_EQ(image->getBitmap(), nullptr);
    EXPECT_EQ(image->getWidth(), 0);
    EXPECT_EQ(image->getScaledBitmap(dimension2d<kel::s32>(10, 10), 1), nullptr);
    EXPECT_FALSE(image->saveToFile(L"/tmp/never-written.png"));
}

TEST(RasterImage, ScaledBitmapsOfARasterImageAreMadeOnceAndAge)
{
    ImagePtr image(new WebImageWxWidgets(solid(30, 20, 0, 255, 0), L"green.png", false, false));
    // A request for the natural size is answered with the full-size bitmap itself and adds no
    // entry. That is why the count further down is 1 after two different sizes were asked for.
    EXPECT_EQ(image->getScaledBitmap(dimension2d<kel::s32>(30, 20), 1), image->getBitmap());
    wxBitmap* half = image->getScaledBitmap(dimension2d<kel::s32>(15, 10), 1);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetWidth(), 15);
    // The later frame number must find the existing entry, not make a second one.
    EXPECT_EQ(image->getScaledBitmap(dimension2d<kel::s32>(15, 10), 2), half);
    EXPECT_EQ(image->getScaledBitmapCount(), 1u);
    // The half size was last asked for in frame 2, so in frame 13 it is 11 frames old and has to
    // go. The test fixes that this age is stale, not where the limit lies.
    image->releaseStaleBitmaps(13, false);
    EXPECT_EQ(image->getScaledBitmapCount(), 0u);
}

TEST(RasterImage, ReplaceImageSwapsThePixelsInPlace)
{
    ImagePtr image(new WebImageWxWidgets(solid(10, 10, 255, 0, 0), L"pic.png", false, false));
    // This second reference stands for another holder of the image. It lets the test see that
    // replacing the pixels leaves the count at 2.
    image->grab();
    image->setLastUsedFrame(4);
    wxGraphicsRenderer* graphics = wxGraphicsRenderer::GetDefaultRenderer();
    image->setGraphicsBitmap(new wxGraphicsBitmap(graphics->CreateBitmapFromImage(image->getWxImage())));
    // A cached size has to exist before the swap, or the count of 0 checked afterwards would prove
    // nothing.
    image->getScaledBitmap(dimension2d<kel::s32>(5, 5), 4);

    // Size and colour both change, from 10 x 10 red to 20 x 8 blue, so anything left over from the
    // old picture shows up: its width would be 10 and its blue value 0.
    image->replaceImage(solid(20, 8, 0, 0, 255));
    // The next scaled drawing has to make a new graphics bitmap from the new pixels.
    EXPECT_EQ(image->getGraphicsBitmap(), nullptr);
    EXPECT_EQ(image->getScaledBitmapCount(), 0u);
    EXPECT_EQ(image->getWidth(), 20);
    ASSERT_NE(image->getBitmap(), nullptr);
    EXPECT_EQ(image->getBitmap()->ConvertToImage().GetBlue(3, 3), 255);
    // Name, reference count and last used frame belong to the image object and not to its pixels.
    // Whoever holds the pointer keeps a valid, unchanged entry.
    EXPECT_EQ(image->getName(), kel::core::string<wchar_t>(L"pic.png"));
    EXPECT_EQ(image->getReferenceCount(), 2);
    EXPECT_EQ(image->getLastUsedFrame(), 4);
    // Gives back the reference taken by grab(); ImagePtr drops the remaining one.
    image->drop();
}

TEST(RasterImage, SavesByExtensionAndReadsBackByContent)
{
    TempFolder folder;
    ImagePtr image(new WebImageWxWidgets(solid(12, 7, 10, 200, 30), L"pic.png", false, false));
    // A PNG named .jpg: the content decides how it is read.
    const std::string png = folder.file("really-a-png.png");
    ASSERT_TRUE(image->saveToFile(kel::core::string<wchar_t>(png.c_str())));
    const std::string misnamed = folder.file("misnamed.jpg");
    // Renaming keeps the PNG bytes under the wrong extension. Saving straight to .jpg would pick
    // the format by extension and test nothing about the content.
    ASSERT_EQ(std::rename(png.c_str(), misnamed.c_str()), 0);
    wxImage read;
    ASSERT_TRUE(WebImageWxWidgets::readImageFile(misnamed.c_str(), read));
    EXPECT_EQ(read.GetWidth(), 12);
    // An exact match is fair because PNG is lossless.
    EXPECT_EQ(read.GetGreen(3, 3), 200);

    // Other formats by content too: the small seed files of the image fuzz target.
    ASSERT_TRUE(WebImageWxWidgets::readImageFile(SKEMIO_SOURCE_DIR "/tests/fuzz/corpus/image_file/red.bmp", read));
    EXPECT_EQ(read.GetWidth(), 2);
    EXPECT_EQ(read.GetRed(1, 1), 255);
    EXPECT_EQ(read.GetBlue(1, 1), 0);
    ASSERT_TRUE(WebImageWxWidgets::readImageFile(SKEMIO_SOURCE_DIR "/tests/fuzz/corpus/image_file/dot.gif", read));
    EXPECT_EQ(read.GetWidth(), 1);

    // Transparency survives the round trip.
    wxImage withAlpha = solid(5, 5, 9, 8, 7);
    // InitAlpha() makes every pixel opaque, so only the one set next is translucent, and the pixel
    // at 0, 0 must read back as 255.
    withAlpha.InitAlpha();
    withAlpha.SetAlpha(2, 2, 100);
    ImagePtr translucent(new WebImageWxWidgets(withAlpha, L"alpha.png", true, false));
    const std::string alphaPath = folder.file("alpha.png");
    ASSERT_TRUE(translucent->saveToFile(kel::core::string<wchar_t>(alphaPath.c_str())));
    ASSERT_TRUE(WebImageWxWidgets::readImageFile(alphaPath.c_str(), read));
    ASSERT_TRUE(read.HasAlpha());
    EXPECT_EQ(read.GetAlpha(2, 2), 100);
    EXPECT_EQ(read.GetAlpha(0, 0), 255);
    // Colours must come back straight. Multiplied by the alpha of 100, the red value 9 would have
    // shrunk to about 4.
    EXPECT_EQ(read.GetRed(2, 2), 9);

    // No handler for the extension, or nowhere to write: false, and no message box.
    EXPECT_FALSE(image->saveToFile(kel::core::string<wchar_t>(folder.file("pic.unknown").c_str())));
    EXPECT_FALSE(image->saveToFile(kel::core::string<wchar_t>((folder.path() + "/missing/pic.png").c_str())));
}

TEST(RasterImage, ReadsOnlyRegularFilesOfKnownContent)
{
    TempFolder folder;
    wxImage read;
    EXPECT_FALSE(WebImageWxWidgets::readImageFile(folder.path().c_str(), read));
    EXPECT_FALSE(WebImageWxWidgets::readImageFile(folder.file("missing.png").c_str(), read));
    EXPECT_FALSE(WebImageWxWidgets::readImageFile(nullptr, read));
    const std::string fifo = folder.file("pipe.png");
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
    // A reader that opened it like an ordinary file would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(WebImageWxWidgets::readImageFile(fifo.c_str(), read));
    const std::string text = folder.file("text.png");
    writeBytes(text, {'h', 'e', 'l', 'l', 'o'});
    EXPECT_FALSE(WebImageWxWidgets::readImageFile(text.c_str(), read));
    // The image started out empty and is still empty, so none of the refused reads left anything
    // in it.
    EXPECT_FALSE(read.IsOk());
}

TEST(RasterImage, AHeaderAnnouncingTooManyPixelsIsRefusedUnread)
{
    TempFolder folder;
    const std::string bomb = folder.file("bomb.png");
    writeBytes(bomb, pngHeader(50000, 50000));
    int width = 0, height = 0;
    ASSERT_TRUE(WebImageWxWidgets::probeImageFile(bomb.c_str(), width, height));
    // The probe reports the sides as announced, without applying the cap. Their product,
    // 2,500,000,000, does not fit a 32-bit int, so code that multiplies them must widen first.
    EXPECT_EQ(width, 50000);
    EXPECT_EQ(height, 50000);
    wxImage read;
    EXPECT_FALSE(WebImageWxWidgets::readImageFile(bomb.c_str(), read));

    // A GIF whose screen is 1 x 10 but whose frame asks for 65535 x 65535: the frames count.
    const std::string gif = folder.file("frame.gif");
    writeBytes(gif, {'G', 'I', 'F', '8', '9', 'a', 1, 0, 10, 0, 0, 0, 0,
                     0x2c, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 2, 2, 0x44, 1, 0, 0x3b});
    ASSERT_TRUE(WebImageWxWidgets::probeImageFile(gif.c_str(), width, height));
    EXPECT_EQ(width * height, 10);
    // The frame asks for 4,294,836,225 pixels while the probe reported 10. Checking the probe's
    // numbers against the cap would let this file through, so reading has to look at the frames as
    // well.
    EXPECT_FALSE(WebImageWxWidgets::readImageFile(gif.c_str(), read));
    // A BMP whose header size field is nonsense never reaches a decoder.
    const std::string bmp = folder.file("header.bmp");
    std::vector<unsigned char> bmpBytes = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 0x28, 0xff, 0x01, 0};
    bmpBytes.resize(70, 0);
    writeBytes(bmp, bmpBytes);
    // Unlike the oversized PNG, this header is refused by the probe already, so no size is
    // reported for it.
    EXPECT_FALSE(WebImageWxWidgets::probeImageFile(bmp.c_str(), width, height));
    EXPECT_FALSE(WebImageWxWidgets::readImageFile(bmp.c_str(), read));
    // Nor does one whose palette counts four thousand million colours (the loader would
    // multiply that into a 4 GB buffer).
    bmpBytes = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
                1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3d, 0xff};
    bmpBytes.resize(70, 0);
    writeBytes(bmp, bmpBytes);
    EXPECT_FALSE(WebImageWxWidgets::probeImageFile(bmp.c_str(), width, height));
    EXPECT_FALSE(WebImageWxWidgets::readImageFile(bmp.c_str(), read));
    bmpBytes[48] = bmpBytes[49] = 0; // the same file counting no colours is a picture
    writeBytes(bmp, bmpBytes);
    // Only the two colour count bytes differ from the file refused above, which ties that refusal
    // to the count and not to some other part of the header.
    EXPECT_TRUE(WebImageWxWidgets::readImageFile(bmp.c_str(), read));
    EXPECT_EQ(read.GetWidth(), 2);

    // Under a caller's smaller cap an ordinary picture is refused as well.
    const std::string small = folder.file("small.png");
    ImagePtr image(new WebImageWxWidgets(solid(40, 30, 1, 2, 3), L"small.png", true, false));
    ASSERT_TRUE(image->saveToFile(kel::core::string<wchar_t>(small.c_str())));
    // The cap is inclusive: 40 x 30 is exactly 1200 pixels, which passes, while 1199 is one too
    // few.
    EXPECT_TRUE(WebImageWxWidgets::readImageFile(small.c_str(), read, 1200));
    EXPECT_FALSE(WebImageWxWidgets::readImageFile(small.c_str(), read, 1199));

    const std::string atCap = folder.file("at-cap.png");
    writeBytes(atCap, pngHeader(8192, 8192));
    ASSERT_TRUE(WebImageWxWidgets::probeImageFile(atCap.c_str(), width, height));
    // 8192 x 8192 is 67,108,864 pixels. The equality ties the test to the constant: if the cap
    // changes, this line fails and the sizes here have to be chosen anew.
    EXPECT_EQ(static_cast<kel::u64>(width) * static_cast<kel::u64>(height), kMaxRasterImagePixels);
    // One row more is past the cap.
    writeBytes(atCap, pngHeader(8192, 8193));
    // 8192 x 8193 is 67,117,056 pixels, 8192 more than allowed.
    EXPECT_FALSE(WebImageWxWidgets::readImageFile(atCap.c_str(), read));
}
