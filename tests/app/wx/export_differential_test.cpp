// One page holding every kind of node, taken away every way the program offers: the
// PNG export at resolutions 1 and 2, the PDF export rasterised by poppler's pdftoppm,
// the printout printed to a PDF file (rasterised likewise) and the print preview's
// picture of the sheet at three zooms. Each is compared region by region with the PNG
// at resolution 1 (and, for a page of tens of thousands of labelled boxes, the PDF's
// text holds every label):
// - ink: every strong mark of either picture has ink within 2 page units of its place
//   in the other (inkcompare's tolerance), counted per kind of node, so a node that is
//   missing, moved or cut shows as faults of that kind. The preview is allowed 4: at
//   its zooms a font's pixel size is rounded, and a line of text ends a few units short
//   or long, as on the canvas at such a zoom;
// - pictures: every picture on the page (a picture node, a plain and a tiled picture
//   background, a mind-map topic's picture) shows each of its four colours (within 60
//   of it on every channel) on at least half the pixels the PNG shows it on, scaled to
//   the other picture's size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/print.h>
#include <wx/utils.h>

#include "app/export/PageExport.h"
#include "core/kelStringUtils.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "print/PdfPageWriter.h"
#include "print/QuickPrint.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/EveryKindPage.h"
#include "tests/support/ExportedFiles.h"
#include "tests/support/InkComparison.h"
#include "tests/support/LabelledBoxesPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace everykind;
using namespace inkcompare;
using kel::core::stringw;

stringw wide(const std::string& utf8)
{
    return kel::core::UTF8ToWide(kel::core::stringc(utf8.c_str()));
}

// pdftoppm's resolution: about two pixels per page unit for this page on A4.
constexpr int kRasterDpi = 288;

// The first page of a PDF file as pdftoppm draws it, or an invalid image.
wxImage rasterisePdf(const std::string& pdf, const std::string& prefix)
{
    const std::string command =
        "pdftoppm -r " + std::to_string(kRasterDpi) + " -png -singlefile '" + pdf + "' '" + prefix + "' 2>&1";
    if (std::system(command.c_str()) != 0)
        return wxImage();
    wxImage image;
    image.LoadFile(wxString::FromUTF8(prefix + ".png"), wxBITMAP_TYPE_PNG);
    return image;
}

// Page units a mark may move in the preview (see above).
constexpr f32 kPreviewTolerance = 4.f;

// A picture of the page and where it shows the reference's pixels.
struct Taken {
    std::string name;
    wxImage image;
    Mapping mapping;
};

// A printout that keeps the preview's picture of the sheet after printing into it.
class KeepingPrintout : public QuickPrint {
public:
    using QuickPrint::QuickPrint;
    bool OnPrintPage(int pageNumber) override
    {
        const bool printed = QuickPrint::OnPrintPage(pageNumber);
        wxMemoryDC* sheet = dynamic_cast<wxMemoryDC*>(GetDC());
        if (printed && sheet) {
            const wxSize size = sheet->GetSize();
            wxBitmap copy(size.x, size.y, 24);
            wxMemoryDC into(copy);
            into.Blit(0, 0, size.x, size.y, sheet, 0, 0);
            into.SelectObject(wxNullBitmap);
            kept = copy.ConvertToImage();
        }
        return printed;
    }
    wxImage kept;
};

// Pixels within 60 of the colour on every channel, in the area of the picture that
// shows the reference's area (x0, y0)-(x1, y1).
int colourPixels(const wxImage& image, const Mapping& m, const rect<s32>& area, SColor colour)
{
    const int x0 = std::max(0, static_cast<int>(std::floor((area.upperLeftCorner.x - m.scrollX) * m.zoom)));
    const int y0 = std::max(0, static_cast<int>(std::floor((area.upperLeftCorner.y - m.scrollY) * m.zoom)));
    const int x1 =
        std::min(image.GetWidth(), static_cast<int>(std::ceil((area.lowerRightCorner.x - m.scrollX) * m.zoom)));
    const int y1 =
        std::min(image.GetHeight(), static_cast<int>(std::ceil((area.lowerRightCorner.y - m.scrollY) * m.zoom)));
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += exported::pixelNear(image, x, y, colour, 60) ? 1 : 0;
    return count;
}

class ExportDifferential : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerNodeTypes();
        QuickPrint::forgetPageSetup();
        setCurrentRenderer(&renderer);
        writeQuadrantsPng(folder.file("quadrants.png"));
        page = new Diagram(nullptr, nullptr);
        kinds = buildPage(page, folder.file("quadrants.png"), &pictures);
        ensurePageLaidOut(renderer, *page);
        corner = page->getNodesBounds(0, 0, kExportMargin).upperLeftCorner;
        printCorner = page->getNodesBounds(kMinPdfContentSide, kMinPdfContentSide, kExportMargin).upperLeftCorner;
    }
    void TearDown() override
    {
        page->drop();
        setCurrentRenderer(nullptr);
        QuickPrint::forgetPageSetup();
        UndoManager::destroyInstance();
    }

    wxImage png(s32 resolution)
    {
        const std::string path = folder.file("page" + std::to_string(resolution) + ".png");
        wxImage image;
        if (exportPageImage(&renderer, *page, resolution, wide(path)) == EExportResult::Done)
            image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
        return image;
    }

    // A placement of the page's content (from the bounds' corner printCorner) in
    // device units, seen at pixelsPerUnit pixels per device unit.
    Mapping printMapping(const SPrintPlacement& placement, double pixelsPerUnit) const
    {
        const double s = placement.scale();
        Mapping m;
        m.zoom = static_cast<f32>(s * pixelsPerUnit);
        m.scrollX = static_cast<f32>(printCorner.x - corner.x - placement.x / s);
        m.scrollY = static_cast<f32>(printCorner.y - corner.y - placement.y / s);
        return m;
    }

    Taken pdf()
    {
        const std::string path = folder.file("page.pdf");
        Taken taken{"PDF export", wxImage(), Mapping()};
        if (exportPagePdf(&renderer, *page, SPageSetupFigures(), wide(path), L"Export as PDF...") !=
            EExportResult::Done)
            return taken;
        const std::string bytes = exported::fileBytes(path);
        EXPECT_NE(bytes.find("/Subtype /Image"), std::string::npos) << "the PDF holds the pictures";
        taken.image = rasterisePdf(path, folder.file("pdf"));
        const SPdfPagePlan plan = planPdfPage(SPageSetupFigures(), page->getNodesBounds(300, 300, kExportMargin));
        const double pixels = kRasterDpi / 72.0;
        taken.mapping.zoom = static_cast<f32>(plan.scale * pixels);
        taken.mapping.scrollX =
            static_cast<f32>(plan.content.upperLeftCorner.x - corner.x - plan.printable.upperLeftCorner.x / plan.scale);
        taken.mapping.scrollY =
            static_cast<f32>(plan.content.upperLeftCorner.y - corner.y - plan.printable.upperLeftCorner.y / plan.scale);
        return taken;
    }

    // Printed to a file: the printout on a device context over a PDF surface, the
    // device a print-to-file job hands it, one device unit a point.
    Taken printedToFile()
    {
        const std::string path = folder.file("printed.pdf");
        Taken taken{"printed to a file", wxImage(), Mapping()};
        const int width = 595, height = 842;
        PdfPageWriter writer(wide(path), width, height, L"Printed");
        wxDC* dc = writer.beginContent(rect<s32>(0, 0, width, height), 1.0);
        if (!dc)
            return taken;
        QuickPrint printout(page, 1, "Printed", 0, 30.f, 1.f);
        if (!printout.ShowPageSetup(false))
            return taken;
        printout.SetDC(dc);
        printout.SetPageSizePixels(width, height);
        printout.SetPaperRectPixels(wxRect(0, 0, width, height));
        printout.SetPageSizeMM(210, 297);
        printout.SetPPIPrinter(72, 72);
        printout.SetPPIScreen(72, 72);
        printout.OnBeginPrinting();
        const bool printed = printout.OnPrintPage(1);
        printout.SetDC(nullptr);
        writer.endContent();
        if (!printed || !writer.finish())
            return taken;
        taken.image = rasterisePdf(path, folder.file("printed"));
        taken.mapping = printMapping(printout.getPlacement(), kRasterDpi / 72.0);
        return taken;
    }

    // The preview's picture of the sheet at zoom percent, as the toolkit's preview
    // prints the printout into it.
    Taken preview(int percent)
    {
        Taken taken{"print preview at " + std::to_string(percent) + " %", wxImage(), Mapping()};
        KeepingPrintout* printout = new KeepingPrintout(page, 1, "Preview", 0, 30.f, 1.f);
        if (!printout->ShowPageSetup(false)) {
            delete printout;
            return taken;
        }
        wxPrintDialogData data(printout->GetPrintData());
        wxPrintPreview* shown = new wxPrintPreview(printout, nullptr, &data);
        wxPreviewFrame* frame = new wxPreviewFrame(shown, nullptr, "Preview", wxPoint(0, 0), wxSize(900, 900));
        frame->Initialize();
        shown->SetZoom(percent);
        if (shown->RenderPage(1)) {
            taken.image = printout->kept;
            taken.mapping = printMapping(printout->getPlacement(), 1.0);
            taken.mapping.tolerance = kPreviewTolerance;
        }
        frame->Close(true);
        wxYield();
        return taken;
    }

    // Compares every picture taken with the reference, kind by kind and picture by picture.
    void expectLikeTheReference(const wxImage& referenceImage, const std::vector<Taken>& taken)
    {
        const InkMap reference(referenceImage);
        std::vector<rect<s32>> areas;
        auto toReference = [this](const rect<s32>& r) {
            return rect<s32>(r.upperLeftCorner.x - corner.x, r.upperLeftCorner.y - corner.y,
                             r.lowerRightCorner.x - corner.x, r.lowerRightCorner.y - corner.y);
        };
        for (const Kind& kind : kinds) {
            areas.push_back(toReference(kind.area()));
            EXPECT_GT(reference.strongIn(areas.back()), 50) << "the PNG shows the " << kind.name;
        }
        const Mapping same;
        for (const Taken& t : taken) {
            ASSERT_TRUE(t.image.IsOk()) << t.name;
            const std::vector<Faults> faults = compare(reference, InkMap(t.image), t.mapping, areas);
            for (size_t i = 0; i < faults.size(); ++i) {
                const Faults& f = faults[i];
                const std::string what = i < kinds.size() ? kinds[i].name : std::string("outside every node");
                EXPECT_EQ(f.missing + f.stray, 0)
                    << t.name << ", " << what << ": " << f.missing << " of " << f.checkedInk << " ink pixels missing, "
                    << f.stray << " stray; first at page (" << f.first.x + corner.x << ", " << f.first.y + corner.y
                    << ")";
            }
            for (const PictureArea& picture : pictures) {
                const rect<s32> area = toReference(picture.area());
                for (const SColor& colour : kQuadrantColours) {
                    const int expected = colourPixels(referenceImage, same, area, colour);
                    ASSERT_GT(expected, 20) << "the PNG shows the " << picture.name;
                    const int shown = colourPixels(t.image, t.mapping, area, colour);
                    EXPECT_GE(shown, expected * t.mapping.zoom * t.mapping.zoom / 2)
                        << t.name << ", " << picture.name << ": colour " << std::hex << colour.color;
                }
            }
        }
    }

    WebRendererWxWidgetsGraphicsContext renderer;
    TempFolder folder;
    Diagram* page = nullptr;
    std::vector<Kind> kinds;
    std::vector<PictureArea> pictures;
    kel::core::position2d<s32> corner;
    kel::core::position2d<s32> printCorner;
};

TEST_F(ExportDifferential, EveryExportShowsWhatThePngShows)
{
    const wxImage reference = png(1);
    ASSERT_TRUE(reference.IsOk());
    std::vector<Taken> taken;
    taken.push_back({"PNG at resolution 2", png(2), Mapping{2.f, 0.f, 0.f}});
    taken.push_back(pdf());
    taken.push_back(printedToFile());
    for (int percent : {70, 85, 150})
        taken.push_back(preview(percent));
    expectLikeTheReference(reference, taken);
}

// The preview's text is smooth at its default zoom: the glyphs' edges are partly shaded.
TEST_F(ExportDifferential, PreviewTextIsDrawnSmooth)
{
    const Taken shown = preview(70);
    ASSERT_TRUE(shown.image.IsOk());
    const Kind& text = kinds.front();
    ASSERT_EQ(text.name, "text node with two runs");
    const rect<s32> area = text.nodes.front()->getLayoutRect();
    const Mapping& m = shown.mapping;
    int dark = 0, shaded = 0;
    for (int y = static_cast<int>((area.upperLeftCorner.y - corner.y - m.scrollY) * m.zoom);
         y < static_cast<int>((area.lowerRightCorner.y - corner.y - m.scrollY) * m.zoom); ++y)
        for (int x = static_cast<int>((area.upperLeftCorner.x - corner.x - m.scrollX) * m.zoom);
             x < static_cast<int>((area.lowerRightCorner.x - corner.x - m.scrollX) * m.zoom); ++x) {
            const int level =
                std::min({shown.image.GetRed(x, y), shown.image.GetGreen(x, y), shown.image.GetBlue(x, y)});
            dark += level < 60 ? 1 : 0;
            shaded += level >= 60 && level < 230 ? 1 : 0;
        }
    EXPECT_GT(dark, 20) << "the text is there";
    EXPECT_GT(shaded, dark / 2) << "its edges are anti-aliased";
}

// A page far larger than the paper: each label is a few tenths of a point tall, and
// every one of them is still in the PDF's text, as the PNG shows every one. The boxes
// of one row lie at the same fractions of a point, so a fault of position or clip
// loses whole rows. The labels together take more than the kept shapings' budget.
TEST(BigPageExport, EveryLabelIsInThePdfText)
{
    registerNodeTypes();
    WebRendererWxWidgetsGraphicsContext renderer;
    setCurrentRenderer(&renderer);
    TempFolder folder;
    constexpr int kBoxes = 25000;
    Diagram* page = new Diagram(nullptr, nullptr);
    labelledboxes::build(page, kBoxes);
    const std::string path = folder.file("big.pdf");
    const EExportResult result = exportPagePdf(&renderer, *page, SPageSetupFigures(), wide(path), L"Export as PDF...");
    // Laying the page out shaped every label; drawing it found each of them kept.
    EXPECT_EQ(renderer.getGlyphText().getDrawShapingCount(), 0u) << "labels shaped again to be drawn";
    page->drop();
    setCurrentRenderer(nullptr);
    UndoManager::destroyInstance();
    ASSERT_EQ(result, EExportResult::Done);
    const std::vector<bool> found = labelledboxes::labelsIn(pdftext::textOf(exported::fileBytes(path)), kBoxes);
    std::vector<int> missing;
    for (int i = 0; i < kBoxes; ++i)
        if (!found[static_cast<std::size_t>(i)])
            missing.push_back(i);
    std::string first;
    for (std::size_t i = 0; i < missing.size() && i < 10; ++i)
        first += " " + std::to_string(missing[i]);
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << kBoxes
                                 << " labels are not in the PDF's text, first:" << first;
}

// Clip operators in a page's content: a rectangle or path made the clip ("W n").
int clipsIn(const std::string& content)
{
    int clips = 0;
    for (const char* op : {" W n", " W* n", "\nW n", "\nW* n"})
        for (std::size_t at = content.find(op); at != std::string::npos; at = content.find(op, at + 1))
            ++clips;
    return clips;
}

// One text node alone on a page, exported: the PDF clips it to its box only where its
// glyphs reach out of the box, and pdftoppm shows none of its ink outside the box
// either way. A label of two lines taller than its box by their descent alone (the
// labelled boxes' five-digit labels) has no clip of its own: a clip for each label was
// most of what a page of them wrote.
TEST(PdfTextClip, ATextIsCutToItsBoxOnlyWhereItsGlyphsLeaveIt)
{
    struct Row {
        const wchar_t* text;
        s32 width, height;
        bool clipped;
    };
    const Row rows[] = {
        {L"Node 12345", labelledboxes::kWidth, labelledboxes::kHeight, false},
        {L"gjpqy gjpqy", labelledboxes::kWidth, labelledboxes::kHeight, true},
        {L"Node 1234567890", labelledboxes::kWidth, labelledboxes::kHeight, true},
        {L"Node 12345", 120, 40, false},
    };
    registerNodeTypes();
    for (const Row& row : rows) {
        SCOPED_TRACE(kel::core::wideToUTF8(row.text).c_str() + std::string(" in ") + std::to_string(row.width) + " x " +
                     std::to_string(row.height));
        WebRendererWxWidgetsGraphicsContext renderer;
        setCurrentRenderer(&renderer);
        TempFolder folder;
        Diagram* page = new Diagram(nullptr, nullptr);
        auto* box = new WebDocumentTextNode(page, nullptr);
        box->setPosition(100, 100);
        box->setSize(row.width, row.height);
        box->insertText(row.text, 0, nullptr);
        const std::string path = folder.file("label.pdf");
        const EExportResult result =
            exportPagePdf(&renderer, *page, SPageSetupFigures(), wide(path), L"Export as PDF...");
        const rect<s32> area = box->getLayoutRect();
        const SPdfPagePlan plan = planPdfPage(
            SPageSetupFigures(), page->getNodesBounds(kMinPdfContentSide, kMinPdfContentSide, kExportMargin));
        box->drop();
        page->drop();
        setCurrentRenderer(nullptr);
        UndoManager::destroyInstance();
        ASSERT_EQ(result, EExportResult::Done);
        // The printable area's clip, and the node's when it has one (cairo writes the
        // clip again for each line, cut to what the line covers).
        const int clips = clipsIn(pdftext::contentOf(exported::fileBytes(path)));
        if (row.clipped)
            EXPECT_GT(clips, 1);
        else
            EXPECT_EQ(clips, 1);
        const wxImage image = rasterisePdf(path, folder.file("label"));
        ASSERT_TRUE(image.IsOk());
        // Page units to the picture's pixels, a pixel of anti-aliasing around the box.
        const double pixels = kRasterDpi / 72.0;
        auto toX = [&](double x) {
            return (plan.printable.upperLeftCorner.x + (x - plan.content.upperLeftCorner.x) * plan.scale) * pixels;
        };
        auto toY = [&](double y) {
            return (plan.printable.upperLeftCorner.y + (y - plan.content.upperLeftCorner.y) * plan.scale) * pixels;
        };
        const double left = toX(area.upperLeftCorner.x) - 1, right = toX(area.lowerRightCorner.x) + 1;
        const double top = toY(area.upperLeftCorner.y) - 1, bottom = toY(area.lowerRightCorner.y) + 1;
        int inside = 0, outside = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (std::min({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}) >= 128)
                    continue;
                const bool within = x + 1 > left && x < right && y + 1 > top && y < bottom;
                ++(within ? inside : outside);
            }
        EXPECT_GT(inside, 20) << "the label is drawn";
        EXPECT_EQ(outside, 0) << "ink outside the box";
    }
}

} // namespace
