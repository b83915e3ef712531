// The one-page PDF writer: the file it writes (read back as text: header, pages, media
// box, what stays vector), what it leaves when it fails or is abandoned, and the
// placing of its content (drawn onto an image surface, where pixels can be read).
#include <gtest/gtest.h>
#include <cairo.h>
#include <cerrno>
#include <cmath>
#include <vector>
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

// Takes PdfPageWriter through its life: construct it on a path, check isOk, draw on the wxDC from
// beginContent, then call finish, which alone puts the file in place. Those tests read the result
// back as raw bytes and count the entries of a temporary folder. The CairoPageContent tests draw
// onto an image surface instead and compare pixels, once the content object has gone out of scope
// and the surface is flushed.
stringw wide(const std::string& utf8)
{
    return kel::core::UTF8ToWide(kel::core::stringc(utf8.c_str()));
}

// Gives an empty string when the file can't be opened, so a missing file fails the comparisons
// instead of stopping the test.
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

// Counts folders as well as files, but does not look inside them.
size_t filesIn(const std::string& folder)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

// A4 is 210 by 297 millimetres, which gives about 595.28 by 841.89 points.
const double kA4Width = 210 * PdfPageWriter::kPointsPerMillimetre;
const double kA4Height = 297 * PdfPageWriter::kPointsPerMillimetre;

TEST(PdfPageWriter, WritesOnePageOfThePaperSizeWithVectorContent)
{
    TempFolder folder;
    const std::string path = folder.file("page.pdf");
    {
        // Height and width are swapped on purpose: the long side goes across, and the media box
        // must show it.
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
        // The content is still open here; finish must close it by itself, as no other call ends
        // the drawing.
        ASSERT_TRUE(writer.finish());
        EXPECT_FALSE(writer.finish()) << "once only";
    }
    const std::string pdf = bytesOf(path);
    EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    // The word boundary keeps the page tree's /Pages entry from being counted as a page.
    EXPECT_EQ(countOf(pdf, std::regex("/Type\\s*/Page\\b")), 1);
    std::smatch box;
    ASSERT_TRUE(std::regex_search(pdf, box, std::regex("/MediaBox\\s*\\[\\s*0 0 ([0-9.]+) ([0-9.]+)\\s*\\]")));
    EXPECT_NEAR(std::stod(box[1]), 841.89, 0.01) << "landscape A4, long side across";
    EXPECT_NEAR(std::stod(box[2]), 595.28, 0.01);
    // These searches see the raw bytes, so they find names and strings stored in the open but
    // nothing inside a compressed stream.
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
        // Goes out of scope without finish, after drawing has begun. Both the old file and the
        // folder's entry count must come through that unchanged.
        PdfPageWriter abandoned(wide(path), kA4Width, kA4Height, L"t");
        ASSERT_TRUE(abandoned.isOk());
        wxDC* dc = abandoned.beginContent(rect<s32>(0, 0, 100, 100), 1.0);
        ASSERT_NE(dc, nullptr);
        dc->DrawLine(0, 0, 50, 50);
    }
    EXPECT_EQ(bytesOf(path), "the user's old file");
    EXPECT_EQ(filesIn(folder.path()), 1u) << "nothing left beside it";

    PdfPageWriter writer(wide(path), kA4Width, kA4Height, L"t");
    // No content was begun, and finish must still deliver a valid document in place of the old
    // file.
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
    // A writer that failed to open stays harmless to call: it hands out no drawing and finish
    // reports failure.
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
    // The two entries are folder.pdf and existing.pdf. The refused empty.pdf and the probed
    // new.pdf must not have been created.
    EXPECT_EQ(filesIn(folder.path()), 2u);

    // A protected file and a protected folder, as an ordinary user (root writes anything).
    const std::string locked = folder.file("locked");
    // The outer folder gets 0755 so that another user can reach this one. Mode 0444 protects the
    // file itself, and 0555 stops new entries being made in the folder. Write permission comes
    // back after the check, since without it an ordinary owner could not delete the file inside.
    std::filesystem::create_directory(locked);
    std::ofstream(locked + "/old.pdf", std::ios::binary) << "old";
    ::chmod(folder.path().c_str(), 0755);
    ::chmod((locked + "/old.pdf").c_str(), 0444);
    ::chmod(locked.c_str(), 0555);
    // The result says what went wrong: 1 means a probe or the writer accepted a protected target,
    // 2 that the refusals came with a reason other than EACCES, 0 that all is as expected.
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
    // A new image surface starts out as zeros, which would read as black, so it is painted white
    // to make untouched pixels recognisable.
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    {
        // The area is 100 by 80 points, so at scale 2 it shows 50 by 40 units.
        CairoPageContent content(cairo, rect<s32>(20, 30, 120, 110), 2.0);
        wxDC* dc = content.getDC();
        ASSERT_NE(dc, nullptr);
        // Drawing code may drop its clip at any time. The limit to the area has to survive this,
        // or the clear below would turn the whole surface green.
        dc->DestroyClippingRegion();
        dc->SetBackground(*wxGREEN_BRUSH);
        dc->Clear();
        dc->SetBrush(*wxRED_BRUSH);
        dc->SetPen(*wxTRANSPARENT_PEN);
        // Units (10, 10)-(30, 20) are points (40, 50)-(80, 70); the second runs past the area.
        dc->DrawRectangle(10, 10, 20, 10);
        // Units (40, 30)-(140, 130) would be points (100, 90)-(300, 290); only the part up to
        // (120, 110) may appear.
        dc->DrawRectangle(40, 30, 100, 100);
    }
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto pixel = [&](int x, int y) {
        // Rows are stride bytes apart, which need not equal four times the width. The mask removes
        // the top byte, which this format leaves unused.
        const kel::u32 p = *reinterpret_cast<const kel::u32*>(data + y * stride + x * 4);
        return p & 0xffffff;
    };
    EXPECT_EQ(pixel(60, 60), 0xff0000u) << "the small rectangle";
    EXPECT_EQ(pixel(30, 40), 0x00ff00u) << "the cleared area";
    EXPECT_EQ(pixel(110, 100), 0xff0000u) << "the large one, inside the area";
    // Without the cut this point would be red: it is unit (55, 35), inside the second rectangle.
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
        // On the surface this is (0, 0), (200, 0), (0, 200), so a point is inside while x + y is
        // below 200. Pixel (16, 192) adds up to 208 and stays white, though the red rectangle
        // covers it.
        kel::core::dynarray<kel::core::position2d<kel::f32>> triangle;
        triangle.pushBack({100.f, 100.f});
        triangle.pushBack({150.f, 100.f});
        triangle.pushBack({100.f, 150.f});
        renderer.setClipPolygon(triangle);
        rect<s32> left(100, 100, 125, 150);
        renderer.drawRectangle(left, kel::video::SColor(255, 255, 0, 0), 0, kel::video::SColor(255, 0, 0, 0), false,
                               false, false, nullptr);
        // Needed for the wedge: its test pixel (184, 32) adds up to 216 and would be cut away by
        // the old clip.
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
    // Only red and green are compared, so any blue between the two ends of the gradient passes.
    EXPECT_EQ(pixel(184, 32) & 0xffff00u, 0u) << "inside the gradient triangle";
    EXPECT_NE(pixel(184, 32), 0xffffffu);
    // The wedge is (120, 20), (200, 20), (200, 100) on the surface, with its slanted edge along y
    // = x - 100. This point is below that edge but within the bounding box, so filling the box
    // would colour it.
    EXPECT_EQ(pixel(140, 80), 0xffffffu) << "beside its slanted edge";
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}

// A rounded rectangle on such a context: its corners are the arcs themselves, not the
// outline handed beside them, and it covers what its outline stepped finely covers.
TEST(CairoPageContent, RoundRectangleCornersAreArcs)
{
    using Outline = kel::core::dynarray<kel::core::position2d<kel::f32>>;
    const rect<s32> box(105, 105, 145, 135);
    const kel::video::SColor red(255, 255, 0, 0), black(255, 0, 0, 0);
    // The figure stepped finely along its arcs (radius 10), as a shape's outline is.
    Outline fine;
    const double pi = 3.14159265358979323846;
    // Arc centres from the top right clockwise, each 10 units in from the box's sides. Corner 0
    // starts at -90 degrees, at (135, 105), and ends at (145, 115), where the straight side down
    // to corner 1 begins.
    const double centres[4][2] = {{135, 115}, {135, 125}, {115, 125}, {115, 115}};
    for (int corner = 0; corner < 4; ++corner)
        for (int step = 0; step <= 64; ++step) {
            const double angle = -pi / 2 + corner * pi / 2 + step * (pi / 2) / 64;
            fine.pushBack({static_cast<kel::f32>(centres[corner][0] + 10 * std::cos(angle)),
                           static_cast<kel::f32>(centres[corner][1] + 10 * std::sin(angle))});
        }
    // A plain rectangle as the outline: a renderer that drew it would show square corners.
    Outline square;
    square.pushBack({105.f, 105.f});
    square.pushBack({145.f, 105.f});
    square.pushBack({145.f, 135.f});
    square.pushBack({105.f, 135.f});
    // Draws the figure one way or the other on a fresh white surface and copies out its pixels row
    // by row, so both pictures differ only in the call that drew them.
    auto draw = [&](bool asRoundRectangle, std::vector<kel::u32>& pixels) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 200);
        cairo_t* cairo = cairo_create(surface);
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_paint(cairo);
        WebRendererWxWidgetsGraphicsContext renderer;
        {
            CairoPageContent content(cairo, rect<s32>(0, 0, 200, 200), 4.0);
            ASSERT_TRUE(renderer.beginDrawToDC(content.getDC(), 1.f, 50, 50, false, 0, 100, 100));
            if (asRoundRectangle)
                renderer.drawRoundRectangle(box, 10.f, 10.f, square, true, red, 1, black, 0, 0, nullptr, false);
            else
                renderer.drawPolygon(fine, true, red, 1, black, false, false, 0, 0, nullptr, false, nullptr);
            renderer.endDraw();
        }
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        pixels.clear();
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                pixels.push_back(*reinterpret_cast<const kel::u32*>(data + y * stride + x * 4) & 0xffffff);
        cairo_destroy(cairo);
        cairo_surface_destroy(surface);
    };
    std::vector<kel::u32> arcs, stepped;
    draw(true, arcs);
    draw(false, stepped);
    // A failed ASSERT inside draw leaves only the lambda, with its vector still empty. This stops
    // the test before arcs is indexed.
    ASSERT_EQ(arcs.size(), 200u * 200u);
    auto at = [&](int x, int y) { return arcs[static_cast<std::size_t>(y * 200 + x)]; };
    // The box covers pixels (20, 20)-(180, 140), so this point is inside its square corner. It is
    // about 52 pixels from the arc's centre at (60, 60), beyond the radius of 40, and must stay
    // white.
    EXPECT_EQ(at(23, 23), 0xffffffu) << "the corner is cut round";
    EXPECT_EQ(at(100, 80), 0xff0000u) << "filled inside";
    EXPECT_EQ(at(100, 21), 0x000000u) << "the border along the top";
    int differing = 0, filled = 0;
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        const auto channel = [](kel::u32 c, int shift) { return static_cast<int>((c >> shift) & 0xff); };
        int worst = 0;
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(channel(arcs[i], shift) - channel(stepped[i], shift)));
        // A pixel counts only when some channel is off by more than 64 of 255, which lets small
        // differences in edge smoothing pass.
        differing += worst > 64 ? 1 : 0;
        filled += stepped[i] != 0xffffffu ? 1 : 0;
    }
    // Guards the comparison below, as two blank pictures would not differ either. The box is 160
    // by 120 pixels, 19200, and the round corners take away about 1370.
    EXPECT_GT(filled, 15000);
    EXPECT_LT(differing, 20) << "of " << filled << " pixels the stepped outline covers";
}

} // namespace
