// WebP files: read through libwebp on the same path as every raster file, the header
// first, refused past the pixel cap before any pixel is decoded.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdio>
#include <string>
#include <vector>
#include <webp/encode.h>
#include <wx/image.h>
#include "render/WebImageWxWidgets.h"
#include "tests/support/PictureHeaders.h"
#include "tests/support/TempFolder.h"

namespace {

using pictureheaders::webpHeader;

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A lossless WebP of width x height whose pixel (x, y) is (x * 40, y * 60, 200), with
// alpha 255 - x * 50 when asked.
std::vector<unsigned char> webp(int width, int height, bool alpha)
{
    const int channels = alpha ? 4 : 3;
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            pixels.insert(pixels.end(), {static_cast<unsigned char>(x * 40), static_cast<unsigned char>(y * 60), 200});
            if (alpha)
                pixels.push_back(static_cast<unsigned char>(255 - x * 50));
        }
    uint8_t* out = nullptr;
    const size_t size = alpha ? WebPEncodeLosslessRGBA(pixels.data(), width, height, width * channels, &out)
                              : WebPEncodeLosslessRGB(pixels.data(), width, height, width * channels, &out);
    std::vector<unsigned char> bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

TEST(WebPImage, ReadsPixelsAndAlphaWhateverTheName)
{
    TempFolder folder;
    struct Case {
        const char* name;
        bool alpha;
    } cases[] = {{"opaque.webp", false}, {"see-through.webp", true}, {"misnamed.png", true}};
    for (const Case& c : cases) {
        const std::string path = folder.file(c.name);
        writeBytes(path, webp(4, 3, c.alpha));
        int width = 0, height = 0;
        EXPECT_TRUE(WebImageWxWidgets::probeImageFile(path.c_str(), width, height)) << c.name;
        EXPECT_EQ(width, 4) << c.name;
        EXPECT_EQ(height, 3) << c.name;
        wxImage image;
        ASSERT_TRUE(WebImageWxWidgets::readImageFile(path.c_str(), image)) << c.name;
        ASSERT_EQ(image.GetSize(), wxSize(4, 3)) << c.name;
        EXPECT_EQ(image.HasAlpha(), c.alpha) << c.name;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(image.GetRed(x, y), x * 40) << c.name;
                EXPECT_EQ(image.GetGreen(x, y), y * 60) << c.name;
                EXPECT_EQ(image.GetBlue(x, y), 200) << c.name;
                if (c.alpha) {
                    EXPECT_EQ(image.GetAlpha(x, y), 255 - x * 50) << c.name;
                }
            }
    }
}

// The cap holds before decoding: a header announcing too many pixels is refused with
// only its first bytes read, and a real picture one pixel past a smaller cap too.
TEST(WebPImage, PicturesPastTheCapAreRefusedBeforeDecoding)
{
    TempFolder folder;
    const std::string bomb = folder.file("bomb.webp");
    writeBytes(bomb, webpHeader(16000, 16000));
    int width = 0, height = 0;
    ASSERT_TRUE(WebImageWxWidgets::probeImageFile(bomb.c_str(), width, height));
    EXPECT_EQ(width, 16000);
    EXPECT_EQ(height, 16000);
    wxImage image;
    EXPECT_FALSE(WebImageWxWidgets::readImageFile(bomb.c_str(), image));
    EXPECT_FALSE(image.IsOk());

    const std::string picture = folder.file("picture.webp");
    writeBytes(picture, webp(10, 10, false));
    EXPECT_FALSE(WebImageWxWidgets::readImageFile(picture.c_str(), image, 99));
    EXPECT_TRUE(WebImageWxWidgets::readImageFile(picture.c_str(), image, 100));
}

// Broken, cut short or not a file at all: no picture, and nothing waits.
TEST(WebPImage, DamagedFilesAndNonFilesGiveNoPicture)
{
    TempFolder folder;
    std::vector<unsigned char> whole = webp(8, 8, true);
    const std::string cut = folder.file("cut.webp");
    writeBytes(cut, std::vector<unsigned char>(whole.begin(), whole.begin() + whole.size() / 2));
    std::vector<unsigned char> scrambled = whole;
    for (size_t i = 30; i < scrambled.size(); i += 3)
        scrambled[i] ^= 0x5a;
    const std::string garbled = folder.file("garbled.webp");
    writeBytes(garbled, scrambled);
    const std::string headerOnly = folder.file("header.webp");
    writeBytes(headerOnly, {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'});
    const std::string fifo = folder.file("pipe.webp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {cut, garbled, headerOnly, fifo}) {
        wxImage image;
        EXPECT_FALSE(WebImageWxWidgets::readImageFile(path.c_str(), image)) << path;
        EXPECT_FALSE(image.IsOk()) << path;
    }
    int width = 0, height = 0;
    EXPECT_FALSE(WebImageWxWidgets::probeImageFile(fifo.c_str(), width, height));
    EXPECT_FALSE(WebImageWxWidgets::probeImageFile(headerOnly.c_str(), width, height));
}

} // namespace
