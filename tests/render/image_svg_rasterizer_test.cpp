// The librsvg adapter: natural sizes, anchoring, straight alpha and the limits.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "render/SvgDrawing.h"
#include "tests/support/TempFolder.h"

using kel::video::SvgDrawing;

namespace {

// parseData returns a raw pointer that the caller owns, or null when it refuses the text. Wrapping
// it frees the drawing and lets tests check the result as a bool.
std::unique_ptr<SvgDrawing> parse(const std::string& text)
{
    return std::unique_ptr<SvgDrawing>(SvgDrawing::parseData(text.data(), text.size()));
}

const char* const kRedSquare =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
    "<rect width='100' height='100' fill='#ff0000'/></svg>";

// The channels are ints so that failed checks print numbers; gtest would print unsigned char
// values as characters.
struct Pixel {
    int r, g, b, a;
};

// Rows follow each other without padding, four bytes to a pixel. In a raster 200 wide, the pixel
// at 50, 50 starts at byte (50 * 200 + 50) * 4 = 40200. The width must be that of the raster, and
// nothing checks the bounds.
Pixel at(const std::vector<unsigned char>& rgba, int width, int x, int y)
{
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void writeFile(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

} // namespace

TEST(SvgRasterizer, NaturalSizeComesFromSizeThenViewBoxThenInk)
{
    // Fractions are kept, and an inch counts as 96 pixels. A size of 100% falls back to the
    // viewBox, whose 10 10 origin does not count. With neither, the extent runs from the origin to
    // the far edge of the ink: 2 + 8 and 3 + 7 give 10 x 10, not the 8 x 7 of the rectangle.
    struct Case {
        const char* svg;
        float width, height;
    } cases[] = {
        {"<svg xmlns='http://www.w3.org/2000/svg' width='99.7' height='10.2'><rect width='5' height='5'/></svg>", 99.7f, 10.2f},
        {"<svg xmlns='http://www.w3.org/2000/svg' width='1in' height='0.5in'><rect width='5' height='5'/></svg>", 96.f, 48.f},
        {"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 20'><rect width='5' height='5'/></svg>", 40.f, 20.f},
        {"<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='100%' viewBox='10 10 30 60'/>", 30.f, 60.f},
        {"<svg xmlns='http://www.w3.org/2000/svg'><rect x='2' y='3' width='8' height='7'/></svg>", 10.f, 10.f},
    };
    for (const Case& c : cases) {
        auto drawing = parse(c.svg);
        ASSERT_TRUE(drawing) << c.svg;
        EXPECT_NEAR(drawing->getWidth(), c.width, 0.01f) << c.svg;
        EXPECT_NEAR(drawing->getHeight(), c.height, 0.01f) << c.svg;
    }
}

TEST(SvgRasterizer, RefusesTextThatIsNoDrawing)
{
    const char* bad[] = {
        "",
        "not xml at all",
        "<svg xmlns='http://www.w3.org/2000/svg'/>",               // nothing drawn, no size
        "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='0'/>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='5' height='5'><rect",  // truncated
        "<svg xmlns='http://www.w3.org/2000/svg' width='1e30' height='10'/>",
    };
    for (const char* text : bad)
        EXPECT_FALSE(parse(text)) << text;
    // A null pointer must be refused even when the length claims there are bytes to read.
    EXPECT_EQ(SvgDrawing::parseData(nullptr, 10), nullptr);
}

TEST(SvgRasterizer, DrawingIsAnchoredTopLeftAndTheSpareStripStaysTransparent)
{
    auto drawing = parse(kRedSquare);
    ASSERT_TRUE(drawing);
    std::vector<unsigned char> rgba;
    // The raster is twice as wide as the drawing at scale 1. Centred, the square would cover
    // columns 50 to 149, and stretched it would cover them all; anchored left it ends at column
    // 99.
    ASSERT_TRUE(drawing->rasterize(200, 100, 1.f, rgba));
    ASSERT_EQ(rgba.size(), 200u * 100u * 4u);
    const Pixel inside = at(rgba, 200, 50, 50);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_EQ(inside.a, 255);
    // Column 100 is the first one past the square and 199 the last of the raster.
    for (int x : {100, 150, 199}) {
        const Pixel outside = at(rgba, 200, x, 50);
        EXPECT_EQ(outside.a, 0) << x;
        EXPECT_EQ(outside.r, 0) << x;
    }
}

TEST(SvgRasterizer, HalfTransparentColourComesOutStraightNotPremultiplied)
{
    auto drawing = parse("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                         "<rect width='10' height='10' fill='#ff8000' fill-opacity='0.5'/></svg>");
    ASSERT_TRUE(drawing);
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(drawing->rasterize(10, 10, 1.f, rgba));
    const Pixel p = at(rgba, 10, 5, 5);
    // Half of 255 is 127.5, so either neighbour is a fair rounding.
    EXPECT_NEAR(p.a, 128, 1);
    // Premultiplied bytes would read about 128, 64, 0.
    EXPECT_NEAR(p.r, 255, 2);
    // Dividing the alpha back out of rounded bytes loses a little: 64 * 255 / 128 is 127.5, hence
    // the tolerance.
    EXPECT_NEAR(p.g, 128, 2);
    EXPECT_EQ(p.b, 0);
}

TEST(SvgRasterizer, ScaleEnlargesTheDrawing)
{
    auto drawing = parse("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                         "<rect width='5' height='5' fill='#0000ff'/></svg>");
    ASSERT_TRUE(drawing);
    std::vector<unsigned char> rgba;
    // Scale and raster size are separate arguments. At scale 4 the 5 x 5 rectangle covers pixels 0
    // to 19, so 18 lies inside and 22 outside, both clear of the edge at 20.
    ASSERT_TRUE(drawing->rasterize(40, 40, 4.f, rgba));
    EXPECT_EQ(at(rgba, 40, 18, 18).b, 255);
    EXPECT_EQ(at(rgba, 40, 18, 18).a, 255);
    EXPECT_EQ(at(rgba, 40, 22, 22).a, 0);
}

TEST(SvgRasterizer, RefusesEmptyNegativeAndOversizedRasters)
{
    auto drawing = parse(kRedSquare);
    ASSERT_TRUE(drawing);
    std::vector<unsigned char> rgba;
    EXPECT_FALSE(drawing->rasterize(0, 10, 1.f, rgba));
    EXPECT_FALSE(drawing->rasterize(10, -1, 1.f, rgba));
    // 40,000 squared would wrap a 32-bit byte count; it is refused, not allocated.
    EXPECT_FALSE(drawing->rasterize(40000, 40000, 400.f, rgba));
    // None of the refused calls may leave a buffer behind, not even a partly sized one.
    EXPECT_TRUE(rgba.empty());
}

TEST(SvgRasterizer, ReadsRegularFilesOnlyAndKeepsTheSourceBytes)
{
    TempFolder folder;
    const std::string path = folder.file("square.svg");
    writeFile(path, kRedSquare);
    std::unique_ptr<SvgDrawing> drawing(SvgDrawing::parseFile(path.c_str()));
    ASSERT_TRUE(drawing);
    // The source is kept byte for byte as it was read, not written out again from the parsed
    // drawing.
    EXPECT_EQ(std::string(drawing->getSource().begin(), drawing->getSource().end()), kRedSquare);
    // Wide names are UTF-8 on disk.
    const std::string accented = folder.file("caf\xc3\xa9.svg");
    writeFile(accented, kRedSquare);
    kel::core::string<wchar_t> widePath(folder.path().c_str());
    // The wide character has to be turned into the two bytes c3 a9 to find the file written above.
    widePath += L"/caf\u00e9.svg";
    std::unique_ptr<SvgDrawing> wide(SvgDrawing::parseFile(widePath));
    EXPECT_TRUE(wide);

    EXPECT_EQ(SvgDrawing::parseFile(folder.path().c_str()), nullptr);
    EXPECT_EQ(SvgDrawing::parseFile(folder.file("missing.svg").c_str()), nullptr);
    const std::string fifo = folder.file("pipe.svg");
    // With no writer on the pipe, a plain blocking open would never return, so the file type must
    // be found out without waiting.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(SvgDrawing::parseFile(fifo.c_str()), nullptr);
    EXPECT_EQ(SvgDrawing::parseFile(nullptr), nullptr);
}

TEST(SvgRasterizer, RefusesFilesOverTheByteCap)
{
    TempFolder folder;
    const std::string path = folder.file("big.svg");
    std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><!--";
    // The filler sits inside an XML comment, so the drawing stays valid and only its length can
    // get it refused. The x characters alone reach the cap, and the markup around them takes the
    // text past it.
    text.append(kel::video::kMaxSvgFileBytes, 'x');
    text += "--><rect width='5' height='5'/></svg>";
    writeFile(path, text);
    EXPECT_EQ(SvgDrawing::parseFile(path.c_str()), nullptr);
    // The cap holds for text in memory too, not just for files.
    EXPECT_EQ(SvgDrawing::parseData(text.data(), text.size()), nullptr);
}
