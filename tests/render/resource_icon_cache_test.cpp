// The icon cache: each name and size is read from the resource folder once per run,
// rescaled as the menus want it, and a missing icon stays missing without a second look.
#include <gtest/gtest.h>
#include <cstdio>
#include <sys/stat.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include "render/resourceIconCache.h"
#include "tests/support/TempFolder.h"

namespace {

class ResourceIconCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearResourceIconCache();
        ASSERT_EQ(::mkdir(folder.file("res").c_str(), 0700), 0);
        // A 32 x 32 masked BMP and a 32 x 32 PNG.
        wxImage bmp(32, 32);
        bmp.SetRGB(wxRect(0, 0, 32, 32), 255, 0, 255);
        bmp.SetRGB(wxRect(8, 8, 16, 16), 20, 40, 60);
        ASSERT_TRUE(bmp.SaveFile(path("move_back.bmp"), wxBITMAP_TYPE_BMP));
        wxImage png(32, 32);
        png.SetRGB(wxRect(0, 0, 32, 32), 0, 160, 0);
        png.InitAlpha();
        ASSERT_TRUE(png.SaveFile(path("png_undo.png"), wxBITMAP_TYPE_PNG));
    }
    void TearDown() override { clearResourceIconCache(); }

    wxString path(const char* name) const { return wxString::FromUTF8(folder.file(std::string("res/") + name)); }

    TempFolder folder;
    ScopedEnv resources{"SKEMIO_RESOURCES", folder.path().c_str()};
};

TEST_F(ResourceIconCache, ReadsEachNameAndSizeOnceAndScalesBothKinds)
{
    // Both kinds come to the size asked: the PNG too, unlike loadResourceBitmap.
    const wxBitmap bmp16 = getResourceIcon("move_back", 16);
    const wxBitmap png16 = getResourceIcon("png_undo", 16);
    const wxBitmap png0 = getResourceIcon("png_undo", 0);
    ASSERT_TRUE(bmp16.IsOk() && png16.IsOk() && png0.IsOk());
    EXPECT_EQ(bmp16.GetSize(), wxSize(16, 16));
    EXPECT_EQ(png16.GetSize(), wxSize(16, 16));
    EXPECT_EQ(png0.GetSize(), wxSize(32, 32));
    EXPECT_EQ(getResourceIconCacheSize(), 3u);
    // The key colour became transparency before the rescale: no magenta is left visible.
    const wxImage image = bmp16.ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (image.GetAlpha(x, y) > 128) {
                EXPECT_FALSE(image.GetRed(x, y) > 160 && image.GetBlue(x, y) > 160) << x << "," << y;
            }

    // With the files gone, every pair already asked for is still there; a new size is not.
    ASSERT_EQ(std::remove(folder.file("res/move_back.bmp").c_str()), 0);
    ASSERT_EQ(std::remove(folder.file("res/png_undo.png").c_str()), 0);
    EXPECT_TRUE(getResourceIcon("move_back", 16).IsOk());
    EXPECT_TRUE(getResourceIcon("png_undo", 0).IsOk());
    EXPECT_FALSE(getResourceIcon("move_back", 24).IsOk());
    EXPECT_EQ(getResourceIconCacheSize(), 4u);
    clearResourceIconCache();
    EXPECT_FALSE(getResourceIcon("move_back", 16).IsOk());
}

TEST_F(ResourceIconCache, AMissingIconStaysMissingWithoutASecondLook)
{
    EXPECT_FALSE(getResourceIcon(nullptr, 16).IsOk());
    EXPECT_FALSE(getResourceIcon("", 16).IsOk());
    EXPECT_EQ(getResourceIconCacheSize(), 0u);
    EXPECT_FALSE(getResourceIcon("edit_cut", 16).IsOk());
    EXPECT_EQ(getResourceIconCacheSize(), 1u);
    // Drawn later in the run, the file is not looked for again.
    wxImage late(16, 16);
    late.SetRGB(wxRect(0, 0, 16, 16), 10, 10, 10);
    ASSERT_TRUE(late.SaveFile(path("edit_cut.bmp"), wxBITMAP_TYPE_BMP));
    EXPECT_FALSE(getResourceIcon("edit_cut", 16).IsOk());
}

} // namespace
