// The page exports with the real renderer and no window: pictures and PDF files read
// back, the clipboard, a mind map drawn by the PDF path onto an image surface, and
// what a failed export leaves behind.
#include <gtest/gtest.h>

#include <cairo.h>
#include <cerrno>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <wx/clipbrd.h>
#include <wx/image.h>

#include "app/export/PageExport.h"
#include "core/kelStringUtils.h"
#include "document/Diagram.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "print/PdfPageWriter.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TinyDisk.h"
#include "tests/support/UnprivilegedChild.h"

using kel::s32;
using kel::core::rect;
using kel::core::stringw;
using kel::video::SColor;

namespace {

const SColor kPageColour(255, 255, 250, 200);
const SColor kFill(255, 30, 60, 200);

stringw wide(const std::string& utf8)
{
    return kel::core::UTF8ToWide(kel::core::stringc(utf8.c_str()));
}

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A page in a light colour with one filled rectangle, nodes spanning (100, 50)-(300, 150).
class PageExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setCurrentRenderer(&renderer);
        page = new Diagram(nullptr, nullptr);
        page->setBackgroundColor(kPageColour);
        shape = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
        shape->setPosition(100, 50);
        shape->setSize(200, 100);
        shape->setBackgroundColor(kFill);
        shape->setBorderWidth(0);
        shape->drop();
    }
    void TearDown() override
    {
        page->drop();
        setCurrentRenderer(nullptr);
    }

    WebRendererWxWidgetsGraphicsContext renderer;
    Diagram* page = nullptr;
    WebDocumentShapeNode* shape = nullptr;
    TempFolder folder;
};

bool near(const wxImage& image, int x, int y, SColor colour, int tolerance = 3)
{
    return std::abs(image.GetRed(x, y) - static_cast<int>(colour.getRed())) <= tolerance &&
           std::abs(image.GetGreen(x, y) - static_cast<int>(colour.getGreen())) <= tolerance &&
           std::abs(image.GetBlue(x, y) - static_cast<int>(colour.getBlue())) <= tolerance;
}

TEST_F(PageExportTest, PictureIsWrittenByItsExtensionAtTheResolution)
{
    const std::string png = folder.file("plan.png");
    ASSERT_EQ(exportPageImage(&renderer, *page, 2, wide(png)), EExportResult::Done);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG));
    // (200 + 40) x 2 by (100 + 40) x 2.
    EXPECT_EQ(image.GetWidth(), 480);
    EXPECT_EQ(image.GetHeight(), 280);
    EXPECT_TRUE(near(image, 3, 3, kPageColour)) << "the page's background at a corner";
    EXPECT_TRUE(near(image, 240, 140, kFill)) << "the node's fill in the middle";
    EXPECT_TRUE(near(image, 20 * 2 + 4, 140, kFill)) << "the node starts at the margin";
    EXPECT_TRUE(near(image, 20 * 2 - 4, 140, kPageColour));

    // ".JPEG" is kept and written as JPEG; BMP likewise.
    const std::string jpeg = folder.file("plan.JPEG");
    ASSERT_EQ(exportPageImage(&renderer, *page, 1, wide(jpeg)), EExportResult::Done);
    EXPECT_EQ(bytesOf(jpeg).substr(0, 3), "\xFF\xD8\xFF");
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(jpeg), wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(image.GetWidth(), 240);
    EXPECT_TRUE(near(image, 120, 70, kFill, 12));
    const std::string bmp = folder.file("plan.bmp");
    ASSERT_EQ(exportPageImage(&renderer, *page, 1, wide(bmp)), EExportResult::Done);
    EXPECT_EQ(bytesOf(bmp).substr(0, 2), "BM");
}

// Tests of this suite use the display's clipboard: by its name they take turns with
// the others that do (tests/CMakeLists.txt).
using PageExportXClipboard = PageExportTest;

TEST_F(PageExportXClipboard, CopyPutsThePictureOfTheExportSizeOnTheClipboard)
{
    // Another test program on the shared display may put its own picture on
    // the clipboard between the copy and the read: the copy is made again
    // until its own picture is read back.
    wxBitmapDataObject data;
    bool got = false;
    for (int attempt = 0; attempt < 20 && !got; ++attempt) {
        ASSERT_EQ(exportPageImage(&renderer, *page, 3, stringw()), EExportResult::Done);
        ASSERT_TRUE(wxTheClipboard->Open());
        got = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(data) &&
              data.GetBitmap().GetSize() == wxSize(720, 420);
        wxTheClipboard->Close();
    }
    ASSERT_TRUE(got);
    const wxImage image = data.GetBitmap().ConvertToImage();
    EXPECT_EQ(image.GetWidth(), 720);
    EXPECT_EQ(image.GetHeight(), 420);
    EXPECT_TRUE(near(image, 360, 210, kFill));
}

// A renderer that cannot make pictures beyond a size, as a real one runs out of memory.
class SmallBitmapsRenderer : public WebRendererWxWidgetsGraphicsContext {
public:
    bool beginDrawToBitmap(s32 width, s32 height, s32 flags, s32 x, s32 y) override
    {
        if (width > 500 || height > 500)
            return false;
        return WebRendererWxWidgetsGraphicsContext::beginDrawToBitmap(width, height, flags, x, y);
    }
};

TEST_F(PageExportTest, FailuresLeaveTheTargetAsItWas)
{
    const std::string path = folder.file("kept.png");
    std::ofstream(path, std::ios::binary) << "old picture";

    SmallBitmapsRenderer small;
    EXPECT_EQ(exportPageImage(&small, *page, 4, wide(path)), EExportResult::Refused);
    EXPECT_EQ(exportPageImage(nullptr, *page, 1, wide(path)), EExportResult::NoRenderer);
    EXPECT_TRUE(bytesOf(path) == "old picture");

    int error = 0;
    EXPECT_EQ(exportPageImage(&renderer, *page, 1, wide(folder.file("missing/x.png")), kPngBandRows, nullptr, &error),
              EExportResult::WriteFailed);
    EXPECT_EQ(error, ENOENT) << "the system's reason";
    std::filesystem::create_directory(folder.file("taken.pdf"));
    EXPECT_EQ(exportPagePdf(&renderer, *page, SPageSetupFigures(), wide(folder.file("taken.pdf")), L"t", &error),
              EExportResult::WriteFailed);
    EXPECT_EQ(error, EISDIR);
    EXPECT_EQ(exportPagePdf(&renderer, *page, SPageSetupFigures(), wide(folder.file("missing/x.pdf")), L"t", &error),
              EExportResult::WriteFailed);
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(renderer.isDrawing());
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
}

// The reason of a failed export is the system's, for every kind of file: a folder an
// ordinary user may not write in, and a disk that is full (a small one of a child
// process's own). Each child draws and writes one file and says what it was told.
TEST_F(PageExportTest, AFailedExportTellsTheSystemsReason)
{
    const std::string readOnly = folder.file("read-only");
    const std::string full = folder.file("full");
    std::filesystem::create_directory(readOnly);
    std::filesystem::create_directory(full);
    ::chmod(folder.path().c_str(), 0755);
    ::chmod(readOnly.c_str(), 0555);
    const auto exportTo = [&](const std::string& path) {
        int error = 0;
        const EExportResult result =
            path.size() > 4 && path.compare(path.size() - 4, 4, ".pdf") == 0
                ? exportPagePdf(&renderer, *page, SPageSetupFigures(), wide(path), L"t", &error)
                : exportPageImage(&renderer, *page, 1, wide(path), kPngBandRows, nullptr, &error);
        return result == EExportResult::WriteFailed ? error : -1;
    };
    // The fonts load on a thread of their own, which a forked child does not have: it
    // would wait for them forever. One export here has them loaded before any fork.
    ASSERT_EQ(exportTo(folder.file("first.png")), -1);
    ASSERT_TRUE(std::filesystem::is_regular_file(folder.file("first.png")));
    for (const char* name : {"x.png", "x.jpg", "x.bmp", "x.pdf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runUnprivileged([&] { return exportTo(readOnly + "/" + name); }), EACCES);
        const int onFullDisk = runOnTinyDisk(full, 16, [&] {
            std::ofstream filler(full + "/filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), block.size()))
                filler.flush();
            return exportTo(full + "/" + name);
        });
        if (onFullDisk != kTinyDiskUnavailable) {
            EXPECT_EQ(onFullDisk, ENOSPC);
        }
    }
    ::chmod(readOnly.c_str(), 0755);
    EXPECT_TRUE(std::filesystem::is_empty(readOnly));
}

// A PNG is drawn in bands: band edges through gradients, a text, a line, and a shape's
// border and shadow (which reach past the rectangle nodes are culled by) leave no
// seam. Each banding gives the pixels of a single pass.
TEST_F(PageExportTest, APngDrawnInBandsHasThePixelsOfOnePass)
{
    page->setBackgroundMode(2);
    page->setGradientBeginColor(SColor(255, 240, 250, 255));
    shape->setBackgroundMode(2);
    shape->setGradientBeginColor(SColor(255, 250, 240, 200));
    shape->setBorderWidth(3);
    WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
    text->setPosition(110, 60);
    text->setSize(170, 60);
    text->insertText(L"Band edges cross this text, twice over", 0, nullptr);
    WebDocumentShapeNode* other = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
    other->setPosition(160, 170);
    other->setSize(90, 37);
    WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
    line->setFrom(205, 170, other, nullptr);
    line->setTo(200, 150, shape, nullptr);
    text->drop();
    other->drop();
    line->drop();

    auto pixels = [this](s32 factor, s32 bandRows, const char* name) {
        const std::string path = folder.file(name);
        wxImage image;
        if (exportPageImage(&renderer, *page, factor, wide(path), bandRows) != EExportResult::Done ||
            !image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG))
            return std::string();
        return std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) + ":" +
               std::string(reinterpret_cast<const char*>(image.GetData()), image.GetWidth() * image.GetHeight() * 3);
    };
    struct Case {
        s32 factor;
        s32 bandRows; // rounded down to whole page units
    };
    for (const Case c : {Case{1, 7}, Case{3, 10}, Case{4, 16}, Case{2, 1}}) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor << ", bands of " << c.bandRows);
        const std::string whole = pixels(c.factor, 1 << 20, "whole.png");
        ASSERT_FALSE(whole.empty());
        EXPECT_TRUE(pixels(c.factor, c.bandRows, "bands.png") == whole);
    }
    EXPECT_FALSE(renderer.isDrawing());
}

// A page wider than the pictures' limit (4384 pixels a side at "Normal") is exported
// whole, at a lower scale: its right-most node is in the picture, the file and the
// clipboard alike, and the PNG drawn in bands has the pixels of one pass.
TEST_F(PageExportXClipboard, APageSixThousandUnitsWideIsExportedWholeAtALowerScale)
{
    const SColor farColour(255, 200, 30, 40);
    WebDocumentShapeNode* far = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
    far->setPosition(6000, 80);
    far->setSize(100, 60);
    far->setBackgroundColor(farColour);
    far->setBorderWidth(0);
    far->drop();
    // Nodes from 100 to 6100: 6,040 units with the margins.
    ensurePageLaidOut(renderer, *page);
    const rect<s32> bounds = page->getNodesBounds(0, 0, kExportMargin);
    ASSERT_EQ(bounds.getWidth(), 6040);

    const std::string path = folder.file("wide.png");
    SImageExportSize used;
    ASSERT_EQ(exportPageImage(&renderer, *page, 1, wide(path), kPngBandRows, &used), EExportResult::Done);
    EXPECT_TRUE(used.lowered());
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(image.GetWidth(), used.pixelWidth());
    EXPECT_LE(image.GetWidth(), kMaxImageSide);
    EXPECT_GT(image.GetWidth(), kMaxImageSide - 64);
    // Page point to picture pixel.
    const double scale = used.scale();
    auto pixelAt = [&](double x, double y) {
        return std::make_pair(static_cast<int>((x - bounds.upperLeftCorner.x) * scale),
                              static_cast<int>((y - bounds.upperLeftCorner.y) * scale));
    };
    const auto farMiddle = pixelAt(6050, 110);
    EXPECT_TRUE(near(image, farMiddle.first, farMiddle.second, farColour)) << "the right-most node";
    const auto firstMiddle = pixelAt(200, 100);
    EXPECT_TRUE(near(image, firstMiddle.first, firstMiddle.second, kFill)) << "the left-most node";
    const auto beyond = pixelAt(6110, 110);
    EXPECT_TRUE(near(image, beyond.first, beyond.second, kPageColour)) << "the margin after it";

    const std::string onePass = folder.file("one-pass.png");
    ASSERT_EQ(exportPageImage(&renderer, *page, 1, wide(onePass), 1 << 20), EExportResult::Done);
    EXPECT_TRUE(bytesOf(onePass) == bytesOf(path)) << "bands of whole blocks are the pixels of one pass";

    ASSERT_EQ(exportPageImage(&renderer, *page, 1, stringw()), EExportResult::Done);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxBitmapDataObject data;
    const bool got = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    ASSERT_TRUE(got);
    const wxImage copied = data.GetBitmap().ConvertToImage();
    EXPECT_EQ(copied.GetWidth(), used.pixelWidth());
    EXPECT_TRUE(near(copied, farMiddle.first, farMiddle.second, farColour)) << "the copy holds the whole page too";
    EXPECT_FALSE(renderer.isDrawing());
}

TEST_F(PageExportTest, PdfIsOnePageOfThePaperInPortraitOrLandscape)
{
    for (const bool landscape : {false, true}) {
        const std::string path = folder.file(landscape ? "wide.pdf" : "tall.pdf");
        SPageSetupFigures setup;
        setup.landscape = landscape;
        ASSERT_EQ(exportPagePdf(&renderer, *page, setup, wide(path), L"Export as PDF..."), EExportResult::Done);
        const std::string pdf = bytesOf(path);
        EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
        const std::regex pageObject("/Type\\s*/Page\\b");
        EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), pageObject), std::sregex_iterator()), 1);
        std::smatch box;
        ASSERT_TRUE(std::regex_search(pdf, box, std::regex("/MediaBox\\s*\\[\\s*0 0 ([0-9.]+) ([0-9.]+)")));
        EXPECT_NEAR(std::stod(box[1]), landscape ? 841.89 : 595.28, 0.01);
        EXPECT_NEAR(std::stod(box[2]), landscape ? 595.28 : 841.89, 0.01);
        EXPECT_EQ(pdf.find("/Image"), std::string::npos) << "the page stays vector";
    }
    EXPECT_FALSE(renderer.isDrawing());
}

// The PDF path's drawing onto an image surface at 2 pixels per point: a mind map's
// connector between root and topic, and the topic's text inside its box.
TEST(PdfExportDrawing, MindMapConnectorAndTextReachThePage)
{
    WebRendererWxWidgetsGraphicsContext renderer;
    setCurrentRenderer(&renderer);
    Diagram* page = new Diagram(nullptr, nullptr);
    WebDocumentMindMapRoot* root = new WebDocumentMindMapRoot(page, nullptr);
    root->setPosition(20, 40);
    root->drop();
    WebDocumentMindMapNode* topic = new WebDocumentMindMapNode(root, nullptr);
    topic->setPosition(200, 0);
    topic->insertText(L"Wide words", 0, nullptr);
    topic->setUseOverrideLineStyle(true, nullptr);
    topic->setOverriddenLineColor(SColor(255, 255, 0, 0), nullptr);
    topic->setOverriddenLineWidth(3, nullptr);
    topic->drop();
    ensurePageLaidOut(renderer, *page);
    const rect<s32> rootBox = root->getLayoutRect();
    const rect<s32> topicBox = topic->getLayoutRect();
    ASSERT_LT(rootBox.lowerRightCorner.x + 20, topicBox.upperLeftCorner.x);

    const SPdfPagePlan plan = planPdfPage(SPageSetupFigures(), page->getNodesBounds(300, 300, 20));
    ASSERT_GT(plan.scale, 0.0);
    constexpr double kPixelsPerPoint = 2.0;
    const int width = static_cast<int>(plan.pageWidth * kPixelsPerPoint);
    const int height = static_cast<int>(plan.pageHeight * kPixelsPerPoint);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    cairo_scale(cairo, kPixelsPerPoint, kPixelsPerPoint);
    {
        CairoPageContent content(cairo, plan.printable, plan.scale);
        ASSERT_TRUE(drawPdfContent(renderer, *page, content.getDC(), plan));
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Page units to surface pixels.
    auto toX = [&](double x) {
        return static_cast<int>((plan.printable.upperLeftCorner.x + (x - plan.content.upperLeftCorner.x) * plan.scale) *
                                kPixelsPerPoint);
    };
    auto toY = [&](double y) {
        return static_cast<int>((plan.printable.upperLeftCorner.y + (y - plan.content.upperLeftCorner.y) * plan.scale) *
                                kPixelsPerPoint);
    };
    auto pixel = [&](int x, int y) { return *reinterpret_cast<const kel::u32*>(data + y * stride + x * 4) & 0xffffff; };
    auto reddish = [&](kel::u32 p) { return ((p >> 16) & 0xff) > 180 && ((p >> 8) & 0xff) < 120 && (p & 0xff) < 120; };
    auto dark = [&](kel::u32 p) { return ((p >> 16) & 0xff) < 110 && ((p >> 8) & 0xff) < 110 && (p & 0xff) < 110; };

    // Connector ink in the gap between the two boxes, somewhere down each column.
    const int gapLeft = toX(rootBox.lowerRightCorner.x + 6);
    const int gapRight = toX(topicBox.upperLeftCorner.x - 6);
    const int top = toY(std::min(rootBox.upperLeftCorner.y, topicBox.upperLeftCorner.y));
    const int bottom = toY(std::max(rootBox.lowerRightCorner.y, topicBox.lowerRightCorner.y));
    for (int x : {gapLeft, (gapLeft + gapRight) / 2, gapRight}) {
        bool ink = false;
        for (int y = top; y <= bottom && !ink; ++y)
            ink = reddish(pixel(x, y));
        EXPECT_TRUE(ink) << "connector at column " << x;
    }
    // Text ink inside the topic's box.
    int textPixels = 0;
    for (int y = toY(topicBox.upperLeftCorner.y) + 2; y < toY(topicBox.lowerRightCorner.y) - 2; ++y)
        for (int x = toX(topicBox.upperLeftCorner.x) + 2; x < toX(topicBox.lowerRightCorner.x) - 2; ++x)
            textPixels += dark(pixel(x, y));
    EXPECT_GT(textPixels, 50);
    EXPECT_FALSE(renderer.isDrawing());

    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    page->drop();
    setCurrentRenderer(nullptr);
}

} // namespace
