// The one-page PDF writer: the file it writes (read back as text: header, pages, media
// box, what stays vector), what it leaves when it fails or is abandoned, and the
// placing of its content (drawn onto an image surface, where pixels can be read).
#include <gtest/gtest.h>
#include <cairo.h>
#include <cerrno>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <wx/dc.h>
#include <wx/image.h>
#include "core/kelStringUtils.h"
#include "print/PdfPageWriter.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnprivilegedChild.h"

using kel::s32;
using kel::core::rect;
using kel::core::stringw;

namespace {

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

int countOf(const std::string& text, const std::regex& pattern)
{
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern),
                                          std::sregex_iterator()));
}

size_t filesIn(const std::string& folder)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

const double kA4Width = 210 * PdfPageWriter::kPointsPerMillimetre;
const double kA4Height = 297 * PdfPageWriter::kPointsPerMillimetre;

TEST(PdfPageWriter, WritesOnePageOfThePaperSizeWithVectorContent)
{
    TempFolder folder;
    const std::string path = folder.file("page.pdf");
    {
        PdfPageWriter writer(wide(path), kA4Height, kA4Width, L"Export as PDF...");
        ASSERT_TRUE(writer.isOk());
        wxDC* dc = writer.beginContent(rect<s32>(45, 90, 796, 503), 0.5);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(writer.beginContent(rect<s32>(0, 0, 10, 10), 1.0), nullptr) << "one drawing at a time";
        // As a page draws: its background cleared, clips set and reset.
        dc->SetBackground(*wxWHITE_BRUSH);
        dc->Clear();
        dc->SetClippingRegion(0, 0, 50, 50);
        dc->DestroyClippingRegion();
        dc->SetBrush(*wxBLUE_BRUSH);
        dc->SetPen(wxPen(*wxBLACK, 2));
        dc->DrawRectangle(0, 0, 200, 100);
        dc->SetFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS));
        dc->DrawText("Some words", 10, 120);
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing in place before the end";
        ASSERT_TRUE(writer.finish());
        EXPECT_FALSE(writer.finish()) << "once only";
    }
    const std::string pdf = bytesOf(path);
    EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    EXPECT_EQ(countOf(pdf, std::regex("/Type\\s*/Page\\b")), 1);
    std::smatch box;
    ASSERT_TRUE(std::regex_search(pdf, box, std::regex("/MediaBox\\s*\\[\\s*0 0 ([0-9.]+) ([0-9.]+)\\s*\\]")));
    EXPECT_NEAR(std::stod(box[1]), 841.89, 0.01) << "landscape A4, long side across";
    EXPECT_NEAR(std::stod(box[2]), 595.28, 0.01);
    EXPECT_NE(pdf.find("Export as PDF..."), std::string::npos) << "the document's title";
    // Text stays text and nothing became a picture.
    EXPECT_NE(pdf.find("/Font"), std::string::npos);
    EXPECT_EQ(pdf.find("/Image"), std::string::npos);
    EXPECT_EQ(filesIn(folder.path()), 1u);
}

TEST(PdfPageWriter, ExistingFileIsReplacedOnlyByAFinishedDocument)
{
    TempFolder folder;
    const std::string path = folder.file("kept.pdf");
    std::ofstream(path, std::ios::binary) << "the user's old file";
    {
        PdfPageWriter abandoned(wide(path), kA4Width, kA4Height, L"t");
        ASSERT_TRUE(abandoned.isOk());
        wxDC* dc = abandoned.beginContent(rect<s32>(0, 0, 100, 100), 1.0);
        ASSERT_NE(dc, nullptr);
        dc->DrawLine(0, 0, 50, 50);
    }
    EXPECT_EQ(bytesOf(path), "the user's old file");
    EXPECT_EQ(filesIn(folder.path()), 1u) << "nothing left beside it";

    PdfPageWriter writer(wide(path), kA4Width, kA4Height, L"t");
    ASSERT_TRUE(writer.finish());
    EXPECT_EQ(bytesOf(path).compare(0, 5, "%PDF-"), 0);
}

TEST(PdfPageWriter, UnwritableTargetsAreRefusedWithoutTouchingAnything)
{
    TempFolder folder;
    PdfPageWriter noFolder(wide(folder.file("missing/x.pdf")), kA4Width, kA4Height, L"t");
    EXPECT_FALSE(noFolder.isOk());
    EXPECT_EQ(noFolder.getErrorNumber(), ENOENT) << "the system's reason";
    int error = 0;
    EXPECT_FALSE(PdfPageWriter::canWrite(wide(folder.file("missing/x.pdf")), &error));
    EXPECT_EQ(error, ENOENT);
    std::filesystem::create_directory(folder.file("folder.pdf"));
    EXPECT_FALSE(PdfPageWriter::canWrite(wide(folder.file("folder.pdf")), &error));
    EXPECT_EQ(error, EISDIR);
    PdfPageWriter noFile(wide(folder.file("folder.pdf")), kA4Width, kA4Height, L"t");
    EXPECT_FALSE(noFile.isOk());
    EXPECT_EQ(noFile.getErrorNumber(), EISDIR);
    EXPECT_EQ(noFile.beginContent(rect<s32>(0, 0, 1, 1), 1.0), nullptr);
    EXPECT_FALSE(noFile.finish());
    EXPECT_FALSE(PdfPageWriter(wide(folder.file("empty.pdf")), 0.0, kA4Height, L"t").isOk());

    // The probe creates nothing and keeps what is there.
    EXPECT_TRUE(PdfPageWriter::canWrite(wide(folder.file("new.pdf"))));
    EXPECT_FALSE(std::filesystem::exists(folder.file("new.pdf")));
    const std::string existing = folder.file("existing.pdf");
    std::ofstream(existing, std::ios::binary) << "old";
    EXPECT_TRUE(PdfPageWriter::canWrite(wide(existing)));
    EXPECT_EQ(bytesOf(existing), "old");
    EXPECT_EQ(filesIn(folder.path()), 2u);

    // A protected file and a protected folder, as an ordinary user (root writes anything).
    const std::string locked = folder.file("locked");
    std::filesystem::create_directory(locked);
    std::ofstream(locked + "/old.pdf", std::ios::binary) << "old";
    ::chmod(folder.path().c_str(), 0755);
    ::chmod((locked + "/old.pdf").c_str(), 0444);
    ::chmod(locked.c_str(), 0555);
    const int refused = runUnprivileged([&] {
        int fileError = 0, folderError = 0;
        const bool file = PdfPageWriter::canWrite(wide(locked + "/old.pdf"), &fileError);
        const bool inFolder = PdfPageWriter::canWrite(wide(locked + "/new.pdf"), &folderError);
        const bool writer = PdfPageWriter(wide(locked + "/old.pdf"), kA4Width, kA4Height, L"t").isOk();
        if (file || inFolder || writer)
            return 1;
        return fileError == EACCES && folderError == EACCES ? 0 : 2;
    });
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(bytesOf(locked + "/old.pdf"), "old");
}

// The content's placing, on an image surface: its (0, 0) at the area's corner, its unit
// scaled, and nothing outside the area, though the drawing resets the clip and clears.
TEST(CairoPageContent, DrawingLandsInTheAreaAtTheScaleAndIsCutToIt)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 150);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    {
        CairoPageContent content(cairo, rect<s32>(20, 30, 120, 110), 2.0);
        wxDC* dc = content.getDC();
        ASSERT_NE(dc, nullptr);
        dc->DestroyClippingRegion();
        dc->SetBackground(*wxGREEN_BRUSH);
        dc->Clear();
        dc->SetBrush(*wxRED_BRUSH);
        dc->SetPen(*wxTRANSPARENT_PEN);
        // Units (10, 10)-(30, 20) are points (40, 50)-(80, 70); the second runs past the area.
        dc->DrawRectangle(10, 10, 20, 10);
        dc->DrawRectangle(40, 30, 100, 100);
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto pixel = [&](int x, int y) {
        const kel::u32 p = *reinterpret_cast<const kel::u32*>(data + y * stride + x * 4);
        return p & 0xffffff;
    };
    EXPECT_EQ(pixel(60, 60), 0xff0000u) << "the small rectangle";
    EXPECT_EQ(pixel(30, 40), 0x00ff00u) << "the cleared area";
    EXPECT_EQ(pixel(110, 100), 0xff0000u) << "the large one, inside the area";
    EXPECT_EQ(pixel(130, 100), 0xffffffu) << "cut at the area's right";
    EXPECT_EQ(pixel(110, 120), 0xffffffu) << "and at its bottom";
    EXPECT_EQ(pixel(10, 10), 0xffffffu) << "the clear stays inside too";
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}

// The renderer on such a context, as the PDF export draws: a clip to a polygon holds
// for what follows, and a gradient polygon fills its own outline.
TEST(CairoPageContent, RendererClipsToPolygonsAndFillsGradientOutlines)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 200);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    WebRendererWxWidgetsGraphicsContext renderer;
    {
        // Page (100, 100)-(150, 150) fills the surface's (0, 0)-(200, 200) at 4 pixels a unit.
        CairoPageContent content(cairo, rect<s32>(0, 0, 200, 200), 4.0);
        ASSERT_TRUE(renderer.beginDrawToDC(content.getDC(), 1.f, 50, 50, false, 0, 100, 100));
        kel::core::dynarray<kel::core::position2d<kel::f32>> triangle;
        triangle.pushBack({100.f, 100.f});
        triangle.pushBack({150.f, 100.f});
        triangle.pushBack({100.f, 150.f});
        renderer.setClipPolygon(triangle);
        rect<s32> left(100, 100, 125, 150);
        renderer.drawRectangle(left, kel::video::SColor(255, 255, 0, 0), 0, kel::video::SColor(255, 0, 0, 0), false,
                               false, false, nullptr);
        renderer.resetClip();
        // A gradient triangle on the right, blue to nearly blue so its colour is plain.
        kel::core::dynarray<kel::core::position2d<kel::f32>> wedge;
        wedge.pushBack({130.f, 105.f});
        wedge.pushBack({150.f, 105.f});
        wedge.pushBack({150.f, 125.f});
        const kel::video::SColor blue(255, 0, 0, 255), alsoBlue(255, 0, 0, 250);
        renderer.drawPolygon(wedge, true, blue, 0, blue, false, false, 0, 0, &alsoBlue, false, nullptr);
        renderer.endDraw();
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto pixel = [&](int x, int y) { return *reinterpret_cast<const kel::u32*>(data + y * stride + x * 4) & 0xffffff; };
    EXPECT_EQ(pixel(20, 20), 0xff0000u) << "inside the clip";
    EXPECT_EQ(pixel(16, 192), 0xffffffu) << "below the clip's diagonal";
    EXPECT_EQ(pixel(110, 20), 0xffffffu) << "right of the rectangle";
    EXPECT_EQ(pixel(184, 32) & 0xffff00u, 0u) << "inside the gradient triangle";
    EXPECT_NE(pixel(184, 32), 0xffffffu);
    EXPECT_EQ(pixel(140, 80), 0xffffffu) << "beside its slanted edge";
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}

} // namespace
