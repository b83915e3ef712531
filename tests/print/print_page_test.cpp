// The one-page printout without a printer: page setup through a stand-in for the modal
// dialog, the printable area from injected page setup data, and pages printed onto a
// memory device context standing in for the printer's.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <vector>
#include "document/Diagram.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "print/QuickPrint.h"

using kel::s32;
using kel::core::rect;

namespace {
// Takes QuickPrint through the steps of a print job and checks both the numbers it works out and
// the pixels it leaves. A printout gets its page setup from ShowPageSetup() or from injected data,
// then OnBeginPrinting() works out the printable area, attachSheet() gives it a bitmap as paper,
// and OnPrintPage() renders the page onto it. The fixture's page and recording renderer keep the
// calls made on the way. The remembered page setup, the dialog runner and the current renderer
// outlive a printout, so the fixture resets them around each test.
const kel::video::SColor kPageRed(255, 255, 0, 0);

// A page whose node bounds are set directly, drawing one colour over everything.
class PrintedPage : public Diagram {
public:
    PrintedPage() : Diagram(nullptr, nullptr) {}
    void setBounds(const rect<s32>& bounds)
    {
        // Bounds marked valid make the page count as laid out: printing it then skips
        // layoutPage(), while a new page without this call is laid out first.
        NodesBounds = bounds;
        NodesBoundsValid = true;
    }
    void draw(WebRenderer* renderer) override
    {
        ++draws;
        renderer->clearToColor(kPageRed, nullptr);
    }
    void layoutPage(WebRenderer*) override
    {
        ++layouts;
        // The page gets its size only here, so a content width read before the layout is out of
        // date afterwards.
        setBounds(boundsAfterLayout);
    }

    int draws = 0;
    int layouts = 0;
    // Read by layoutPage() alone; a test that expects a layout sets it before printing.
    rect<s32> boundsAfterLayout{0, 0, 0, 0};
};

// Records the bitmap passes and zooms it is asked for.
class PassRecordingRenderer : public WebRendererWxWidgetsGraphicsContext {
public:
    struct Pass {
        s32 width, height, scrollX, scrollY;
    };
    bool beginDrawToBitmap(s32 width, s32 height, s32 flags, s32 scrollX, s32 scrollY) override
    {
        // Recorded before the real call, so an attempt counts whatever that call returns. The call
        // is still passed on because the tests look at the pixels it leads to.
        passes.push_back({width, height, scrollX, scrollY});
        return WebRendererWxWidgetsGraphicsContext::beginDrawToBitmap(width, height, flags, scrollX, scrollY);
    }
    void setZoom(kel::f32 value) override
    {
        // Kept in call order, so back() is the zoom that was set last.
        zooms.push_back(value);
        WebRendererWxWidgetsGraphicsContext::setZoom(value);
    }
    std::vector<Pass> passes;
    std::vector<kel::f32> zooms;
};

// What the stand-in dialog does; counts its calls.
struct DialogScript {
    // False plays a cancelled dialog: scriptedDialog() still fills in the data and then reports
    // the refusal.
    bool confirm = true;
    int orientation = wxPORTRAIT;
    wxPaperSize paper = wxPAPER_A4;
    // Millimetres; used only when paper is wxPAPER_NONE.
    wxSize customSize{0, 0};
    // Millimetres, x for the left margin and y for the top. These equal the default margins, so a
    // test about margins has to change them.
    wxPoint topLeft{16, 32};
    wxPoint bottomRight{16, 32};
    int calls = 0;
};
// Global because the runner is handed nothing but the page setup data. SetUp() puts the defaults
// back.
DialogScript script;

bool scriptedDialog(wxPageSetupDialogData& data)
{
    ++script.calls;
    data.GetPrintData().SetOrientation(static_cast<wxPrintOrientation>(script.orientation));
    data.GetPrintData().SetPaperId(script.paper);
    // Without a paper id there is nothing to look a size up from, so the size is given directly.
    // Otherwise wxWidgets derives it from the id, such as 297 x 420 mm for A3.
    if (script.paper == wxPAPER_NONE)
        data.SetPaperSize(script.customSize);
    else
        data.SetPaperSize(script.paper);
    data.SetMarginTopLeft(script.topLeft);
    data.SetMarginBottomRight(script.bottomRight);
    // The data has been changed by now whatever the answer, so the caller must drop it itself when
    // this returns false.
    return script.confirm;
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A setup remembered by an earlier test would change the paper and the answer of
        // IsPageSetupRemembered().
        QuickPrint::forgetPageSetup();
        script = DialogScript();
        QuickPrint::setPageSetupDialogRunner(scriptedDialog);
        setCurrentRenderer(&renderer);
        // Reference counted: the reference made here is given back by drop() in TearDown(), after
        // the printouts, which are locals of the test bodies, are gone.
        page = new PrintedPage();
    }
    void TearDown() override
    {
        // The renderer is a member of the fixture and dies with it, so the global pointer must not
        // keep its address.
        setCurrentRenderer(nullptr);
        QuickPrint::setPageSetupDialogRunner(nullptr);
        QuickPrint::forgetPageSetup();
        page->drop();
    }

    // A4 at 72 pixels per inch, as a printer's device context would describe it.
    void attachSheet(QuickPrint& printout, wxMemoryDC& dc)
    {
        printout.SetDC(&dc);
        // Pixels and millimetres have to agree: 210 / 25.4 x 72 is 595 and 297 / 25.4 x 72 is 842.
        // A disagreement would move the margins on the sheet.
        printout.SetPageSizePixels(595, 842);
        printout.SetPageSizeMM(210, 297);
        printout.SetPaperRectPixels(wxRect(0, 0, 595, 842));
        printout.SetPPIPrinter(72, 72);
        printout.SetPPIScreen(72, 72);
    }

    static wxPageSetupDialogData paperOf(wxSize size, wxPoint topLeft = {16, 32}, wxPoint bottomRight = {16, 32})
    {
        // Sets no orientation; a test that needs landscape sends it through the scripted dialog.
        wxPageSetupDialogData data;
        data.SetPaperSize(size);
        data.SetMarginTopLeft(topLeft);
        data.SetMarginBottomRight(bottomRight);
        return data;
    }

    PassRecordingRenderer renderer;
    PrintedPage* page = nullptr;
};

bool isRed(const wxImage& image, int x, int y)
{
    // Loose limits, since the red reaches the sheet through scaling. White is compared exactly
    // because nothing should be drawn on the margins.
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
}
bool isWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}
} // namespace

TEST_F(Printing, PrintableAreaInSinglePrecision)
{
    struct Case {
        const char* what;
        int orientation;
        wxSize paper;
        s32 width, height;
    };
    // Portrait leaves 210 - 2 x 16 = 178 mm by 297 - 2 x 32 = 233 mm, three units to the
    // millimetre: 534 x 699. Landscape leaves 265 x 146 mm and comes out slightly under three to
    // the millimetre. In the last case the sides are swapped to suit the orientation.
    const Case cases[] = {
        {"A4 portrait", wxPORTRAIT, {210, 297}, 534, 699},
        {"A4 landscape: 437, not 438", wxLANDSCAPE, {210, 297}, 793, 437},
        {"paper reported on its side", wxPORTRAIT, {297, 210}, 534, 699},
    };
    for (const Case& c : cases) {
        QuickPrint::forgetPageSetup();
        script.orientation = c.orientation;
        QuickPrint printout(page, 1, "t", 0, 30.f, 1.f);
        ASSERT_TRUE(printout.ShowPageSetup(true));
        // Replaces the dialog's paper and margins, while the orientation confirmed above still
        // counts. It has to come after ShowPageSetup(), which sets this data too, and before
        // OnBeginPrinting(), which uses it.
        printout.SetPageSetupData(paperOf(c.paper));
        printout.OnBeginPrinting();
        EXPECT_EQ(printout.getPrintableWidth(), c.width) << c.what;
        EXPECT_EQ(printout.getPrintableHeight(), c.height) << c.what;
    }
}

TEST_F(Printing, NoPrintableAreaPrintsNothing)
{
    struct Case {
        const char* what;
        wxSize paper;
        wxPoint topLeft, bottomRight;
    };
    // What is left is 210 - 105 - 105 = 0 mm, 297 - 200 - 200 = -103 mm, and less than nothing on
    // both sides. One side without room makes both zero, although the first case still has 233 mm
    // of height.
    const Case cases[] = {
        {"side margins as wide as the paper", {210, 297}, {105, 32}, {105, 32}},
        {"top and bottom margins beyond the paper", {210, 297}, {16, 200}, {16, 200}},
        {"paper of no size", {0, 0}, {16, 32}, {16, 32}},
    };
    for (const Case& c : cases) {
        QuickPrint printout(page, 1, "t", 0, 30.f, 1.f);
        printout.SetPageSetupData(paperOf(c.paper, c.topLeft, c.bottomRight));
        printout.OnBeginPrinting();
        EXPECT_EQ(printout.getPrintableWidth(), 0) << c.what;
        EXPECT_EQ(printout.getPrintableHeight(), 0) << c.what;

        wxBitmap sheet(595, 842, 24);
        wxMemoryDC dc(sheet);
        attachSheet(printout, dc);
        EXPECT_FALSE(printout.OnPrintPage(1)) << c.what;
    }
    // The refusal comes before a bitmap pass is begun, not after an empty one.
    EXPECT_TRUE(renderer.passes.empty());
    EXPECT_EQ(page->draws, 0);
}

TEST_F(Printing, PagePrintsThreeTimesFinerFittedAndCentred)
{
    // Node bounds 954 wide plus the margin of 20 on each side: 994 units of content.
    page->setBounds(rect<s32>(100, 50, 1054, 650));
    QuickPrint printout(page, 1, "Page", 0, 30.f, 1.f);
    EXPECT_EQ(printout.getContentWidth(), 994);
    ASSERT_TRUE(printout.ShowPageSetup(false));
    printout.OnBeginPrinting();

    wxBitmap sheet(595, 842, 24);
    wxMemoryDC dc(sheet);
    attachSheet(printout, dc);
    ASSERT_TRUE(printout.OnPrintPage(1));

    ASSERT_EQ(renderer.passes.size(), 1u);
    // 534 x 3 and 699 x 3.
    EXPECT_EQ(renderer.passes[0].width, 1602);
    EXPECT_EQ(renderer.passes[0].height, 2097);
    EXPECT_EQ(renderer.passes[0].scrollX, 80) << "bounds' left edge at the bitmap's origin";
    // The top bound less the margin: 50 - 20, as 100 - 20 gives the 80 across.
    EXPECT_EQ(renderer.passes[0].scrollY, 30);
    ASSERT_FALSE(renderer.zooms.empty());
    // At this zoom the 994 units take 1592 of the 1602 pixels, so the content fits across.
    EXPECT_FLOAT_EQ(renderer.zooms.back(), 1.602f);
    EXPECT_FLOAT_EQ(renderer.getExtraScale(), 1.f);
    EXPECT_EQ(page->draws, 1);
    EXPECT_EQ(page->layouts, 0) << "a laid-out page is printed as it was laid out";
    // A pass left open would leave the renderer drawing into the bitmap for whoever uses it next.
    EXPECT_FALSE(renderer.isDrawing());

    // The bitmap has to leave the device context before it is converted; wxWidgets does not
    // promise access to one that is still selected.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = sheet.ConvertToImage();
    // Inside the margins (16 mm = 45 px at the sides, 32 mm = 91 px at top and bottom).
    EXPECT_TRUE(isRed(image, 297, 421));
    // The printed area runs from about (45, 91) to (550, 751). This point and the next lie just
    // inside two opposite corners, so a page that is shifted or too small fails.
    EXPECT_TRUE(isRed(image, 60, 110));
    EXPECT_TRUE(isRed(image, 535, 735));
    EXPECT_TRUE(isWhite(image, 20, 421)) << "left margin";
    EXPECT_TRUE(isWhite(image, 575, 421)) << "right margin";
    EXPECT_TRUE(isWhite(image, 297, 50)) << "top margin";
    EXPECT_TRUE(isWhite(image, 297, 800)) << "bottom margin";
}

TEST_F(Printing, ScaleMultipliesTheBitmapNotTheSheet)
{
    page->setBounds(rect<s32>(100, 50, 1054, 650));
    QuickPrint printout(page, 1, "Page", 0, 30.f, 0.5f);
    printout.ShowPageSetup(false);
    printout.OnBeginPrinting();
    wxBitmap sheet(595, 842, 24);
    wxMemoryDC dc(sheet);
    attachSheet(printout, dc);
    ASSERT_TRUE(printout.OnPrintPage(1));
    ASSERT_EQ(renderer.passes.size(), 1u);
    EXPECT_EQ(renderer.passes[0].width, 801);
    // 2097 / 2 is 1048.5, cut to a whole pixel.
    EXPECT_EQ(renderer.passes[0].height, 1048);
    EXPECT_FLOAT_EQ(renderer.getExtraScale(), 0.5f);
    dc.SelectObject(wxNullBitmap);
    // The smaller bitmap is stretched over the sheet, so its middle is still covered.
    EXPECT_TRUE(isRed(sheet.ConvertToImage(), 297, 421));
}

TEST_F(Printing, PageNeverLaidOutIsLaidOutBeforeItPrints)
{
    page->boundsAfterLayout = rect<s32>(100, 50, 1054, 650);
    QuickPrint printout(page, 1, "Page", 0, 30.f, 1.f);
    EXPECT_EQ(printout.getContentWidth(), 340) << "no nodes yet: the minimum width";
    printout.ShowPageSetup(false);
    printout.OnBeginPrinting();
    wxBitmap sheet(595, 842, 24);
    wxMemoryDC dc(sheet);
    attachSheet(printout, dc);
    ASSERT_TRUE(printout.OnPrintPage(1));
    EXPECT_EQ(page->layouts, 1);
    EXPECT_EQ(printout.getContentWidth(), 994);
    // The same zoom as for a page laid out beforehand, so it was worked out from the new bounds
    // and not from the width of 340.
    EXPECT_FLOAT_EQ(renderer.zooms.back(), 1.602f);
    EXPECT_EQ(renderer.passes.back().scrollX, 80);
    EXPECT_FALSE(renderer.isDrawing());
}

TEST_F(Printing, NothingPrintsWithoutDeviceContextRendererOrPage)
{
    // Valid bounds and a drawable page, so that a refusal comes from the one thing each block
    // takes away.
    page->setBounds(rect<s32>(0, 0, 500, 500));
    {
        QuickPrint printout(page, 1, "t", 0, 30.f, 1.f);
        printout.ShowPageSetup(false);
        printout.OnBeginPrinting();
        EXPECT_FALSE(printout.OnPrintPage(1)) << "no device context";
    }
    {
        setCurrentRenderer(nullptr);
        QuickPrint printout(page, 1, "t", 0, 30.f, 1.f);
        printout.ShowPageSetup(false);
        printout.OnBeginPrinting();
        wxBitmap sheet(595, 842, 24);
        wxMemoryDC dc(sheet);
        attachSheet(printout, dc);
        EXPECT_FALSE(printout.OnPrintPage(1)) << "no renderer";
        // Put back so that the next block fails for want of a page and not of a renderer.
        setCurrentRenderer(&renderer);
    }
    {
        QuickPrint printout(nullptr, 1, "", 0, 30.f, 0.f);
        // The constructor must cope with a null page; it gives 10 here, against 340 for a page
        // without nodes.
        EXPECT_EQ(printout.getContentWidth(), 10);
        printout.ShowPageSetup(false);
        printout.OnBeginPrinting();
        wxBitmap sheet(595, 842, 24);
        wxMemoryDC dc(sheet);
        attachSheet(printout, dc);
        EXPECT_FALSE(printout.OnPrintPage(1)) << "no page";
    }
    EXPECT_EQ(page->draws, 0);
}

TEST_F(Printing, PagesAndPageInfo)
{
    QuickPrint printout(page, 1, "t", 0, 30.f, 1.f);
    EXPECT_FALSE(printout.HasPage(0));
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_FALSE(printout.HasPage(2));
    // Zeros, so that the ones expected below must have been written by the call.
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, 1);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 1);
    EXPECT_EQ(printout.GetTitle(), "t");
}

TEST_F(Printing, DefaultPageSetupIsA4PortraitWithTheDefaultMargins)
{
    QuickPrint printout(page, 1, "t", 0, 30.f, 1.f);
    ASSERT_TRUE(printout.ShowPageSetup(false));
    EXPECT_EQ(script.calls, 0);
    const wxPageSetupDialogData data = printout.GetPageSetupData();
    EXPECT_EQ(data.GetPaperSize(), wxSize(210, 297));
    EXPECT_EQ(data.GetMarginTopLeft(), wxPoint(16, 32));
    EXPECT_EQ(data.GetMarginBottomRight(), wxPoint(16, 32));
    EXPECT_EQ(printout.GetPrintData().GetOrientation(), wxPORTRAIT);
}

TEST_F(Printing, CancelledDialogRemembersNothing)
{
    script.confirm = false;
    script.orientation = wxLANDSCAPE;
    QuickPrint printout(page, 1, "t", 0, 30.f, 1.f);
    // Nothing is remembered yet, so the argument is true and the dialog runs.
    EXPECT_FALSE(printout.ShowPageSetup(!QuickPrint::IsPageSetupRemembered()));
    EXPECT_EQ(script.calls, 1);
    EXPECT_FALSE(QuickPrint::IsPageSetupRemembered());
    EXPECT_EQ(printout.GetPrintData().GetOrientation(), wxPORTRAIT) << "the dialog's choice is dropped";

    // The next print asks again.
    script.confirm = true;
    QuickPrint next(page, 1, "t", 0, 30.f, 1.f);
    EXPECT_TRUE(next.ShowPageSetup(!QuickPrint::IsPageSetupRemembered()));
    EXPECT_EQ(script.calls, 2);
    EXPECT_TRUE(QuickPrint::IsPageSetupRemembered());
}

TEST_F(Printing, ConfirmedPaperAndOrientationHoldForTheRunButMarginsDoNot)
{
    // Values unlike the defaults, so that what is kept and what falls back can be told apart.
    script.orientation = wxLANDSCAPE;
    script.paper = wxPAPER_A3;
    script.topLeft = wxPoint(5, 6);
    script.bottomRight = wxPoint(7, 8);
    QuickPrint first(page, 1, "t", 0, 30.f, 1.f);
    ASSERT_TRUE(first.ShowPageSetup(true));
    EXPECT_EQ(first.GetPageSetupData().GetMarginTopLeft(), wxPoint(5, 6)) << "for this printout";
    EXPECT_EQ(first.GetPageSetupData().GetMarginBottomRight(), wxPoint(7, 8));

    QuickPrint later(page, 1, "t", 0, 30.f, 1.f);
    ASSERT_TRUE(later.ShowPageSetup(!QuickPrint::IsPageSetupRemembered()));
    EXPECT_EQ(script.calls, 1) << "no dialog the second time";
    EXPECT_EQ(later.GetPrintData().GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(later.GetPrintData().GetPaperId(), wxPAPER_A3);
    EXPECT_EQ(later.GetPrintData().GetNoCopies(), 1);
    EXPECT_EQ(later.GetPageSetupData().GetPaperSize(), wxSize(297, 420));
    EXPECT_EQ(later.GetPageSetupData().GetMarginTopLeft(), wxPoint(16, 32));
    EXPECT_EQ(later.GetPageSetupData().GetMarginBottomRight(), wxPoint(16, 32));

    // The print-setup command asks every time and replaces what is remembered.
    script.orientation = wxPORTRAIT;
    // Needs no page, as only the setup is touched. The script still names A3; just the orientation
    // differs.
    QuickPrint setup(nullptr, 1, "", 0, 30.f, 0.f);
    ASSERT_TRUE(setup.ShowPageSetup(true));
    QuickPrint after(page, 1, "t", 0, 30.f, 1.f);
    after.ShowPageSetup(false);
    EXPECT_EQ(after.GetPrintData().GetOrientation(), wxPORTRAIT);
}

TEST_F(Printing, CustomPaperSizeIsRememberedBesideItsId)
{
    // A custom GTK paper has no toolkit id; its size must survive to the next printout.
    script.paper = wxPAPER_NONE;
    script.customSize = wxSize(100, 150);
    QuickPrint first(page, 1, "t", 0, 30.f, 1.f);
    ASSERT_TRUE(first.ShowPageSetup(true));

    QuickPrint later(page, 1, "t", 0, 30.f, 1.f);
    ASSERT_TRUE(later.ShowPageSetup(false));
    EXPECT_EQ(later.GetPageSetupData().GetPaperSize(), wxSize(100, 150));
    later.OnBeginPrinting();
    // 100 - 2 x 16 = 68 mm, three units each, is 204, with one unit allowed for rounding. The
    // height has 150 - 2 x 32 = 86 mm, so it must be the larger.
    EXPECT_NEAR(later.getPrintableWidth(), 204, 1);
    EXPECT_GT(later.getPrintableHeight(), later.getPrintableWidth());
}
