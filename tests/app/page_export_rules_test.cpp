// The rules of the page exports, without drawing: the picture's size, the names
// written, and where a page goes on a PDF page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/export/PageExport.h"

using kel::s32;
using kel::core::rect;
using kel::core::stringw;

// The whole page is always exported. A page too large for the resolution's pixels
// (4384 x the resolution on a side) is drawn at a lower scale, in whole 64ths of a
// pixel per unit, so that its longer side fits.
TEST(ImageExportSize, TheWholePageAtTheResolutionOrAtALowerScaleWhenLarge)
{
    struct Case {
        rect<s32> bounds; // as getNodesBounds(0, 0, 20) reports them
        s32 resolution;
        rect<s32> area;
        s32 width, height;
        double scale;
    };
    const Case cases[] = {
        // Nodes spanning 200 x 100 at "Very High".
        {{-20, -20, 220, 120}, 4, {-20, -20, 220, 120}, 960, 560, 4.0},
        {{-20, -20, 220, 120}, 1, {-20, -20, 220, 120}, 240, 140, 1.0},
        // Exactly as wide as the limit: drawn as asked.
        {{0, 0, 4384, 50}, 2, {0, 0, 4384, 50}, 8768, 100, 2.0},
        // 6,040 units across: the whole width at 46/64 of a pixel per unit.
        {{80, 30, 6120, 170}, 1, {80, 30, 6120, 170}, 4341, 100, 46.0 / 64},
        {{80, 30, 6120, 170}, 3, {80, 30, 6120, 170}, 13118, 304, 139.0 / 64},
        // Tall as well as wide: the longer side decides.
        {{-500, -700, 9000, 9000}, 4, {-500, -700, 9000, 9000}, 17070, 17429, 115.0 / 64},
        // Longer than 64 x 4384 units: blocks of more units, still within the limit, and
        // at least a pixel across.
        {{-10000000, 0, 10000000, 100}, 1, {-10000000, 0, 10000000, 100}, 2441, 1, 1.0 / 8192},
        // Tiny bounds: at least 10 units each side.
        {{5, 5, 8, 6}, 2, {5, 5, 15, 15}, 20, 20, 2.0},
        {{0, 0, 0, 0}, 4, {0, 0, 10, 10}, 40, 40, 4.0},
        // Resolutions outside 1..4 are kept inside.
        {{0, 0, 100, 50}, 0, {0, 0, 100, 50}, 100, 50, 1.0},
        {{0, 0, 100, 50}, 9, {0, 0, 100, 50}, 400, 200, 4.0},
    };
    for (const Case& c : cases) {
        const SImageExportSize size = imageExportSize(c.bounds, c.resolution);
        EXPECT_EQ(size.area, c.area) << c.width << "x" << c.height;
        EXPECT_EQ(size.pixelWidth(), c.width);
        EXPECT_EQ(size.pixelHeight(), c.height);
        EXPECT_DOUBLE_EQ(size.scale(), c.scale) << c.width;
        EXPECT_EQ(size.lowered(), c.scale < size.resolution) << c.width;
        EXPECT_LE(std::max(size.pixelWidth(), size.pixelHeight()), kMaxImageSide * size.resolution);
    }
}

TEST(ImageExportSize, TheSuccessMessageSaysWhenTheScaleWasLowered)
{
    const stringw path(L"/d/map.png");
    EXPECT_EQ(std::wstring(imageExportMessage(path, imageExportSize({0, 0, 200, 100}, 2)).c_str()),
              L"Saved diagram as\n/d/map.png");
    EXPECT_EQ(std::wstring(imageExportMessage(path, imageExportSize({80, 30, 6120, 170}, 1)).c_str()),
              L"Saved diagram as\n/d/map.png\nThe page is larger than the chosen resolution allows. It was saved "
              L"whole at 71 % of that resolution: 4341 \u00d7 100 pixels.");
}

TEST(PrintPreviewFrame, MostOfTheMainWindowCentredAndNamedAfterTheDocument)
{
    EXPECT_EQ(printPreviewFrameArea({100, 50, 1700, 1050}), rect<s32>(220, 125, 1580, 975));
    EXPECT_EQ(std::wstring(printPreviewTitle(L"/home/u/Plans/garden.skmd", L"Beds").c_str()),
              L"Skemio - garden.skmd - Beds");
    EXPECT_EQ(std::wstring(printPreviewTitle(L"", L"New Diagram").c_str()), L"Skemio - Unsaved Document - New Diagram");
}

TEST(ExportNames, ExtensionsAreKeptInAnyCaseOrAppended)
{
    struct Case {
        const wchar_t* chosen;
        const wchar_t* written;
    };
    const Case images[] = {
        {L"/d/Plan.png", L"/d/Plan.png"},     {L"/d/Plan.JPEG", L"/d/Plan.JPEG"},
        {L"/d/Plan.jpg", L"/d/Plan.jpg"},     {L"/d/Plan.Bmp", L"/d/Plan.Bmp"},
        {L"/d/Plan.gif", L"/d/Plan.gif.png"}, {L"/d/Plan", L"/d/Plan.png"},
        {L"/d/png", L"/d/png.png"},           {L"/d/Plän.PnG", L"/d/Plän.PnG"},
    };
    for (const Case& c : images) {
        bool appended = true;
        EXPECT_EQ(std::wstring(applyImageExportExtension(c.chosen, &appended).c_str()), c.written);
        EXPECT_EQ(appended, std::wstring(c.chosen) != c.written) << std::string(c.chosen, c.chosen + 4);
    }
    const Case pdfs[] = {
        {L"/d/report.pdf", L"/d/report.pdf"},
        {L"/d/report.Pdf", L"/d/report.Pdf"},
        {L"/d/report", L"/d/report.pdf"},
        {L"/d/report.png", L"/d/report.png.pdf"},
    };
    for (const Case& c : pdfs) {
        bool appended = true;
        EXPECT_EQ(std::wstring(applyPdfExportExtension(c.chosen, &appended).c_str()), c.written);
        EXPECT_EQ(appended, std::wstring(c.chosen) != c.written);
    }
}

TEST(PdfPagePlan, PrintableAreaAndScaleFromThePageSetup)
{
    struct Case {
        const char* name;
        SPageSetupFigures setup;
        rect<s32> content;
        double pageWidth, pageHeight;
        rect<s32> printable;
        double scale;
    };
    const SPageSetupFigures a4;
    SPageSetupFigures a4Landscape;
    a4Landscape.landscape = true;
    SPageSetupFigures noPaper;
    noPaper.paperWidth = 0;
    SPageSetupFigures letterNarrow;
    letterNarrow.paperWidth = 216;
    letterNarrow.paperHeight = 279;
    letterNarrow.marginLeft = letterNarrow.marginRight = letterNarrow.marginTop = letterNarrow.marginBottom = 10;
    SPageSetupFigures allMargin;
    allMargin.marginLeft = allMargin.marginRight = 120;
    const Case cases[] = {
        // Wide content fills the width: k = 504 / 1000.
        {"A4 wide", a4, {-20, -20, 980, 480}, 595.28, 841.89, {45, 90, 549, 750}, 0.504},
        // Tall content fills the height: 504 / 400 would make it 1008 high, so 660 / 800.
        {"A4 tall", a4, {0, 0, 400, 800}, 595.28, 841.89, {45, 90, 549, 750}, 0.825},
        // Landscape turns the paper, not the margins.
        {"A4 landscape", a4Landscape, {-20, -20, 980, 480}, 841.89, 595.28, {45, 90, 796, 503}, 0.751},
        {"A4 landscape tall", a4Landscape, {0, 0, 400, 800}, 841.89, 595.28, {45, 90, 796, 503}, 413.0 / 800},
        // A paper of no size is A4.
        {"no paper", noPaper, {0, 0, 1000, 500}, 595.28, 841.89, {45, 90, 549, 750}, 0.504},
        {"letter", letterNarrow, {0, 0, 300, 300}, 612.28, 790.87, {28, 28, 583, 762}, 555.0 / 300},
        // Margins wider than the paper leave nothing to draw on.
        {"all margin", allMargin, {0, 0, 300, 300}, 595.28, 841.89, {340, 90, 340, 750}, 0.0},
    };
    for (const Case& c : cases) {
        const SPdfPagePlan plan = planPdfPage(c.setup, c.content);
        EXPECT_NEAR(plan.pageWidth, c.pageWidth, 0.01) << c.name;
        EXPECT_NEAR(plan.pageHeight, c.pageHeight, 0.01) << c.name;
        EXPECT_EQ(plan.printable, c.printable) << c.name;
        EXPECT_EQ(plan.content, c.content) << c.name;
        EXPECT_NEAR(plan.scale, c.scale, 1e-9) << c.name;
    }
}
