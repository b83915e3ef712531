// Named bitmaps of the resource folder: PNG or masked BMP by name, sizes, icon scaling.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include "render/resourceBitmaps.h"
#include "tests/support/TempFolder.h"

namespace {

// A resource folder of our own with small generated files.
class ResourceBitmaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT that fails during SetUp makes gtest skip the test body, so no test runs
        // against a half-built folder.
        ASSERT_EQ(::mkdir(folder.file("res").c_str(), 0700), 0);
        // 20 x 20 BMP: magenta all round a dark 10 x 10 square.
        wxImage bmp(20, 20);
        // The order of the two fills matters: the magenta covers the whole image first, then the
        // dark square overwrites columns and rows 5 to 14.
        bmp.SetRGB(wxRect(0, 0, 20, 20), 255, 0, 255);
        bmp.SetRGB(wxRect(5, 5, 10, 10), 20, 40, 60);
        save(bmp, "file_new.bmp", wxBITMAP_TYPE_BMP);
        save(bmp, "comp_namedanchor.bmp", wxBITMAP_TYPE_BMP);
        // 32 x 32 PNG with alpha: transparent left half, opaque green right half.
        wxImage png(32, 32);
        png.SetRGB(wxRect(0, 0, 32, 32), 255, 0, 255);
        png.SetRGB(wxRect(16, 0, 16, 32), 0, 160, 0);
        // InitAlpha starts every pixel opaque, so the loop only has to clear columns 0 to 15.
        // Those columns keep magenta under their zero alpha.
        png.InitAlpha();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x)
                png.SetAlpha(x, y, 0);
        save(png, "png_file_new.png", wxBITMAP_TYPE_PNG);
        // Here "png_" sits inside the name rather than at its start, so a loader that checked only
        // the prefix would fail the test that reads it.
        save(png, "icon_png_x.png", wxBITMAP_TYPE_PNG);
        save(png, "png_comp_namedanchor.png", wxBITMAP_TYPE_PNG);
        // Icon pairs: a red 16 file and a 32 file black on the left, white on the right.
        wxImage small(16, 16);
        // Plain red marks this file: a red value of 255 in the left half of a result points to the
        // 16 file, and 0 to the 32 file.
        small.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
        save(small, "tool16.bmp", wxBITMAP_TYPE_BMP);
        wxImage large(32, 32);
        large.SetRGB(wxRect(0, 0, 16, 32), 0, 0, 0);
        large.SetRGB(wxRect(16, 0, 16, 32), 255, 255, 255);
        save(large, "tool32.bmp", wxBITMAP_TYPE_BMP);
    }

    // ASSERT_TRUE returns only from this helper, so SetUp carries on with the next file, but the
    // recorded fatal failure still keeps the test body from running.
    void save(const wxImage& image, const char* name, wxBitmapType type)
    {
        ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(folder.file(std::string("res/") + name).c_str()), type));
    }

    // Grey values strictly between black and white in row y.
    static int blended(const wxImage& image, int y)
    {
        // Only red is read, which is enough for grey pixels. Values up to 10 and from 245 count as
        // pure black and white, so slight rounding is not taken for a blend.
        int n = 0;
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) > 10 && image.GetRed(x, y) < 245)
                ++n;
        return n;
    }

    TempFolder folder;
    // Must stay below folder: members are initialised in declaration order and this one reads
    // folder.path(). The variable is therefore set before SetUp runs.
    ScopedEnv resources{"SKEMIO_RESOURCES", folder.path().c_str()};
};

TEST_F(ResourceBitmaps, BmpNamesAreMaskedWithMagenta)
{
    const wxBitmap bitmap = loadResourceBitmap("file_new", 0);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), 20);
    ASSERT_NE(bitmap.GetMask(), nullptr);
    const wxImage image = bitmap.ConvertToImage();
    ASSERT_TRUE(image.HasMask());
    // Pixel (0, 0) lies in the magenta border and (10, 10) inside the dark square, so one check
    // covers each side of the mask.
    EXPECT_TRUE(image.IsTransparent(0, 0));
    EXPECT_FALSE(image.IsTransparent(10, 10));
}

TEST_F(ResourceBitmaps, PngNamesKeepTheirAlphaAndSize)
{
    for (const char* name : {"png_file_new", "icon_png_x"}) {
        // Size 16 is asked for on purpose although the files are 32 wide, so a loader that
        // rescaled PNG names would be caught by the width check.
        const wxBitmap bitmap = loadResourceBitmap(name, 16);
        ASSERT_TRUE(bitmap.IsOk()) << name;
        EXPECT_EQ(bitmap.GetWidth(), 32) << name; // never rescaled
        EXPECT_EQ(bitmap.GetMask(), nullptr) << name;
        const wxImage image = bitmap.ConvertToImage();
        ASSERT_TRUE(image.HasAlpha()) << name;
        EXPECT_EQ(image.GetAlpha(2, 2), 0) << name;
        EXPECT_EQ(image.GetAlpha(30, 2), 255) << name;
    }
}

TEST_F(ResourceBitmaps, BmpIsRescaledWithoutAPinkFringe)
{
    const wxBitmap anchor = loadResourceBitmap("comp_namedanchor", 16);
    ASSERT_TRUE(anchor.IsOk());
    EXPECT_EQ(anchor.GetWidth(), 16);
    EXPECT_EQ(anchor.GetHeight(), 16);
    const wxImage image = anchor.ConvertToImage();
    // Scaled from 20 to 16, the 10 x 10 square becomes about 8 x 8, or 64 of 256 pixels. That
    // leaves some 192 clear, and the bound of 100 allows for softened edges.
    int visiblePink = 0, clear = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A rescaled bitmap may carry its transparency as alpha or as a mask, and GetAlpha may
            // only be called when there is an alpha channel. Alpha below 16 counts as invisible.
            const bool transparent = image.HasAlpha() ? image.GetAlpha(x, y) < 16 : image.IsTransparent(x, y);
            // The drawn colour (20, 40, 60) has red and blue well under 100, while an even mix
            // with magenta gives about (137, 20, 157). A visible pixel above 100 in both therefore
            // holds some of the key colour.
            if (transparent)
                ++clear;
            else if (image.GetRed(x, y) > 100 && image.GetBlue(x, y) > 100)
                ++visiblePink;
        }
    EXPECT_EQ(visiblePink, 0);
    EXPECT_GT(clear, 100);
    // The same size asked of a PNG name leaves the stored size.
    EXPECT_EQ(loadResourceBitmap("png_comp_namedanchor", 16).GetWidth(), 32);
    // Size 0 and the stored width leave a BMP alone.
    EXPECT_EQ(loadResourceBitmap("comp_namedanchor", 0).GetWidth(), 20);
    EXPECT_EQ(loadResourceBitmap("comp_namedanchor", 20).GetWidth(), 20);
}

TEST_F(ResourceBitmaps, MissingOrEmptyNamesGiveInvalidBitmaps)
{
    EXPECT_FALSE(loadResourceBitmap("", 0).IsOk());
    EXPECT_FALSE(loadResourceBitmap(nullptr, 16).IsOk());
    EXPECT_FALSE(loadResourceBitmap("no_such_icon", 16).IsOk());
    EXPECT_FALSE(loadResourceBitmap("png_no_such", 0).IsOk());
    // Joined to the res folder, this path would lead back to the file_new.bmp that SetUp wrote.
    // The refusal must therefore come from the name itself, not from an absent file.
    EXPECT_FALSE(loadResourceBitmap("../res/file_new", 0).IsOk());
    EXPECT_FALSE(loadIconForSize("nothing16", "nothing32", 24).IsOk());
}

TEST_F(ResourceBitmaps, IconQualityFollowsTheRatio)
{
    const wxBitmap same = loadIconForSize("tool16", "tool32", 16);
    ASSERT_TRUE(same.IsOk());
    EXPECT_EQ(same.GetWidth(), 16);
    EXPECT_EQ(same.ConvertToImage().GetRed(8, 8), 255); // the 16 file, untouched

    // 24 lies between the two stored sizes. Column 2 is black in the 32 file and red in the 16
    // file, so a red value of 0 shows that the larger one was shrunk.
    const wxBitmap shrunk = loadIconForSize("tool16", "tool32", 24);
    ASSERT_TRUE(shrunk.IsOk());
    EXPECT_EQ(shrunk.GetWidth(), 24);
    EXPECT_EQ(shrunk.ConvertToImage().GetRed(2, 12), 0); // from the black and white 32 file

    // 40 is 1.25 times 32, not a whole multiple, so smoothing has to leave some grey where black
    // meets white.
    const wxImage bilinear = loadIconForSize("tool16", "tool32", 40).ConvertToImage();
    EXPECT_EQ(bilinear.GetWidth(), 40);
    EXPECT_GT(blended(bilinear, 20), 0);

    const wxImage nearest = loadIconForSize("tool16", "tool32", 64).ConvertToImage();
    EXPECT_EQ(nearest.GetWidth(), 64);
    EXPECT_EQ(blended(nearest, 20), 0); // pixel doubling keeps the edge sharp
    // At exactly twice the size, source column 15 fills columns 30 and 31 and source column 16
    // fills 32 and 33, so the edge falls between 31 and 32.
    EXPECT_EQ(nearest.GetRed(31, 20), 0);
    EXPECT_EQ(nearest.GetRed(32, 20), 255);
    // The 32 file was saved without alpha, so the channel is added on the way to the result.
    EXPECT_TRUE(nearest.HasAlpha());
}

TEST(ResourceBitmapHelpers, ScaleComparesOnlyTheWidthAndStoresTheResult)
{
    wxBitmap wide(32, 16, 24);
    // The width already matches while the height is 16. If the height were compared too, this call
    // would scale and the next check would fail.
    wxBitmap unchanged = scaleBitmapToSize(wide, 32, false);
    EXPECT_EQ(unchanged.GetHeight(), 16);
    // The result is a square of the size asked for, whatever the proportions of the source.
    wxBitmap square = scaleBitmapToSize(wide, 16, false);
    EXPECT_EQ(square.GetWidth(), 16);
    EXPECT_EQ(square.GetHeight(), 16);
    EXPECT_EQ(wide.GetWidth(), 16); // stored back into the argument
    EXPECT_EQ(wide.GetHeight(), 16);
    wxBitmap invalid;
    EXPECT_FALSE(scaleBitmapToSize(invalid, 16, true).IsOk());

    // Size first: a copy, the argument untouched.
    const wxBitmap tall(10, 30, 24);
    // With the size as first argument, 10 x 30 becomes 20 x 20: the width grows while the height
    // shrinks.
    const wxBitmap copy = scaleBitmapToSize(20, tall, false);
    EXPECT_EQ(copy.GetWidth(), 20);
    EXPECT_EQ(copy.GetHeight(), 20);
    EXPECT_EQ(tall.GetWidth(), 10);
    EXPECT_EQ(tall.GetHeight(), 30);
}

TEST(ResourceBitmapHelpers, GreyscaleAndFlip)
{
    wxImage image(4, 2);
    image.SetRGB(wxRect(0, 0, 2, 2), 255, 0, 0);
    image.SetRGB(wxRect(2, 0, 2, 2), 0, 0, 255);
    const wxBitmap bitmap(image);

    const wxImage grey = makeGreyscaleBitmap(bitmap).ConvertToImage();
    EXPECT_EQ(grey.GetRed(0, 0), grey.GetGreen(0, 0));
    EXPECT_EQ(grey.GetRed(0, 0), grey.GetBlue(0, 0));
    EXPECT_NE(grey.GetRed(0, 0), grey.GetRed(3, 0)); // red and blue differ in weight

    const wxImage flipped = makeFlippedBitmap(bitmap).ConvertToImage();
    // Blue filled columns 2 and 3 and red columns 0 and 1, so after a left-to-right mirror blue is
    // at column 0 and red at column 3.
    EXPECT_EQ(flipped.GetBlue(0, 0), 255);
    EXPECT_EQ(flipped.GetRed(3, 1), 255);
    EXPECT_FALSE(makeFlippedBitmap(wxNullBitmap).IsOk());
    EXPECT_FALSE(makeGreyscaleBitmap(wxNullBitmap).IsOk());
}

} // namespace
