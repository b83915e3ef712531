#include "print/QuickPrint.h"

#include <algorithm>
#include <cmath>
#include <wx/dcmemory.h>
#include <wx/printdlg.h>
#include "core/kelMath.h"
#include "document/Diagram.h"
#include "render/WebRendererWxWidgets.h"

using kel::f32;
using kel::s32;

namespace {
// The page setup of the last confirmed dialog, for the rest of the run. The paper size
// travels beside the id: a custom GTK paper has no id (wxPAPER_NONE), and its size
// cannot be found from the id again.
bool pageSetupRemembered = false;
int rememberedOrientation = wxPORTRAIT;
wxPaperSize rememberedPaper = wxPAPER_A4;
wxSize rememberedPaperSize(210, 297);

// The bitmap is rendered this many times finer than the printable area on each axis.
constexpr s32 kOversampling = 3;

bool runToolkitPageSetupDialog(wxPageSetupDialogData& data)
{
    wxPageSetupDialog dialog(nullptr, &data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    data = dialog.GetPageSetupDialogData();
    return true;
}

QuickPrint::PageSetupDialogRunner pageSetupDialogRunner = runToolkitPageSetupDialog;

s32 truncateToInt(f32 value)
{
    return kel::core::saturatingToS32(std::trunc(static_cast<double>(value)));
}
} // namespace

QuickPrint::QuickPrint(Diagram* page, s32 pageCount, const wxString& title, s32 renderFlags, f32 pixelsPerCentimetre,
                       f32 scale)
    : wxPrintout(title),
      pageCount(pageCount),
      pixelsPerCentimetre(pixelsPerCentimetre),
      page(page),
      renderFlags(renderFlags),
      scale(scale)
{
    takeContentWidth();
}

QuickPrint::~QuickPrint() = default;

void QuickPrint::takeContentWidth()
{
    contentWidth = page ? page->getNodesBounds(300, 300, 20).getWidth() : 10;
}

bool QuickPrint::IsPageSetupRemembered()
{
    return pageSetupRemembered;
}

void QuickPrint::setPageSetupDialogRunner(PageSetupDialogRunner runner)
{
    pageSetupDialogRunner = runner ? runner : runToolkitPageSetupDialog;
}

void QuickPrint::forgetPageSetup()
{
    pageSetupRemembered = false;
    rememberedOrientation = wxPORTRAIT;
    rememberedPaper = wxPAPER_A4;
    rememberedPaperSize = wxSize(210, 297);
}

bool QuickPrint::ShowPageSetup(bool showDialog)
{
    wxPrintData printData;
    if (pageSetupRemembered) {
        printData.SetPrintMode(wxPRINT_MODE_PRINTER);
        printData.SetOrientation(static_cast<wxPrintOrientation>(rememberedOrientation));
        printData.SetNoCopies(1);
        printData.SetPaperId(rememberedPaper);
        if (rememberedPaper == wxPAPER_NONE)
            printData.SetPaperSize(rememberedPaperSize);
    } else if (printData.GetPaperId() == wxPAPER_NONE) {
        // GTK gives a new print data no paper at all; start from the paper we remember
        // by default rather than from a sheet of no size.
        printData.SetPaperId(wxPAPER_A4);
    }
    pageSetupData = wxPageSetupDialogData(printData);
    // The toolkit finds the size from the id alone, and a custom paper has none.
    if (pageSetupRemembered && rememberedPaper == wxPAPER_NONE)
        pageSetupData.SetPaperSize(rememberedPaperSize);
    pageSetupData.SetMarginTopLeft(wxPoint(leftMargin, topMargin));
    pageSetupData.SetMarginBottomRight(wxPoint(rightMargin, bottomMargin));
    if (!showDialog)
        return true;

    wxPageSetupDialogData chosen = pageSetupData;
    if (!pageSetupDialogRunner(chosen))
        return false;
    pageSetupRemembered = true;
    pageSetupData = chosen;
    rememberedOrientation = chosen.GetPrintData().GetOrientation();
    rememberedPaper = chosen.GetPrintData().GetPaperId();
    rememberedPaperSize = chosen.GetPaperSize();
    leftMargin = chosen.GetMarginTopLeft().x;
    topMargin = chosen.GetMarginTopLeft().y;
    rightMargin = chosen.GetMarginBottomRight().x;
    bottomMargin = chosen.GetMarginBottomRight().y;
    return true;
}

wxPrintData QuickPrint::GetPrintData() const
{
    return pageSetupData.GetPrintData();
}

wxPageSetupDialogData QuickPrint::GetPageSetupData() const
{
    return pageSetupData;
}

void QuickPrint::SetPageSetupData(const wxPageSetupDialogData& data)
{
    pageSetupData = data;
    leftMargin = data.GetMarginTopLeft().x;
    topMargin = data.GetMarginTopLeft().y;
    rightMargin = data.GetMarginBottomRight().x;
    bottomMargin = data.GetMarginBottomRight().y;
}

bool QuickPrint::OnBeginDocument(int startPage, int endPage)
{
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

void QuickPrint::OnBeginPrinting()
{
    // Single precision throughout, each stored result truncated: the figures of the
    // printable area depend on it (437, not 438, for A4 in landscape).
    const wxSize paper = pageSetupData.GetPaperSize();
    const f32 longSide = static_cast<f32>(std::max(paper.x, paper.y));
    const f32 shortSide = static_cast<f32>(std::min(paper.x, paper.y));
    const f32 left = static_cast<f32>(leftMargin);
    const f32 right = static_cast<f32>(rightMargin);
    const f32 top = static_cast<f32>(topMargin);
    const f32 bottom = static_cast<f32>(bottomMargin);
    printableWidth = 0;
    printableHeight = 0;
    if (rememberedOrientation == wxPORTRAIT) {
        const f32 across = shortSide - left - right;
        const f32 down = longSide - top - bottom;
        // Margins as large as the paper (or a paper of no size) leave nothing to print.
        if (!(across > 0.f) || !(down > 0.f))
            return;
        const f32 ratio = down / across;
        printableWidth = truncateToInt((shortSide / 10.f - left / 10.f - right / 10.f) * pixelsPerCentimetre);
        printableHeight = truncateToInt(static_cast<f32>(printableWidth) * ratio);
    } else {
        const f32 across = longSide - left - right;
        const f32 down = shortSide - top - bottom;
        if (!(across > 0.f) || !(down > 0.f))
            return;
        const f32 ratio = across / down;
        printableHeight = truncateToInt((shortSide / 10.f - top / 10.f - bottom / 10.f) * pixelsPerCentimetre);
        printableWidth = truncateToInt(static_cast<f32>(printableHeight) * ratio);
    }
    if (printableWidth <= 0 || printableHeight <= 0) {
        printableWidth = 0;
        printableHeight = 0;
    }
}

void QuickPrint::OnEndPrinting() {}

bool QuickPrint::HasPage(int pageNumber)
{
    return pageNumber >= 1 && pageNumber <= pageCount;
}

void QuickPrint::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = pageCount;
    *pageFrom = 1;
    *pageTo = pageCount;
}

bool QuickPrint::OnPrintPage(int /*pageNumber*/)
{
    wxDC* printerDC = GetDC();
    if (!printerDC || !printerDC->IsOk())
        return false;
    // No printable area (margins as large as the paper): nothing to fit, nothing printed.
    if (printableWidth <= 0 || printableHeight <= 0 || !page)
        return false;
    WebRendererWxWidgets* renderer = dynamic_cast<WebRendererWxWidgets*>(getCurrentRenderer());
    if (!renderer)
        return false;

    FitThisSizeToPageMargins(wxSize(printableWidth, printableHeight), pageSetupData);
    const wxRect margins = GetLogicalPageMarginsRect(pageSetupData);
    OffsetLogicalOrigin((margins.width - printableWidth) / 2, (margins.height - printableHeight) / 2);

    // A page never laid out has no node bounds to fit; lay it out once at zoom 1.
    if (!page->hasValidNodesBounds() && renderer->beginDrawToBitmap(1, 1, renderFlags, 0, 0)) {
        page->layoutPage(renderer);
        renderer->endDraw();
        takeContentWidth();
    }
    return IsPreview() ? drawPreviewPage(*renderer, *printerDC) : drawSheet(*renderer, *printerDC);
}

bool QuickPrint::drawSheet(WebRendererWxWidgets& renderer, wxDC& printerDC)
{
    const s32 f = kOversampling;
    double userScaleX = 1.0;
    double userScaleY = 1.0;
    printerDC.GetUserScale(&userScaleX, &userScaleY);
    printerDC.SetUserScale(userScaleX / f, userScaleY / f);
    const s32 fittedWidth = printableWidth * f;
    const s32 fittedHeight = printableHeight * f;

    const f32 zoom = static_cast<f32>(fittedWidth) / static_cast<f32>(contentWidth + 2 * f);
    const kel::core::rect<s32> bounds = page->getNodesBounds(300, 300, 20);
    const s32 bitmapWidth = truncateToInt(static_cast<f32>(fittedWidth) * scale);
    const s32 bitmapHeight = truncateToInt(static_cast<f32>(fittedHeight) * scale);
    if (!renderer.beginDrawToBitmap(bitmapWidth, bitmapHeight, renderFlags, bounds.upperLeftCorner.x,
                                    bounds.upperLeftCorner.y))
        return false;
    renderer.setZoom(zoom);
    renderer.setExtraScale(scale);
    page->draw(&renderer);
    const wxBitmap* rendered = renderer.getRenderBitmap();
    if (!rendered) {
        renderer.endDraw();
        return false;
    }
    // The copy shares the pixels, which outlive the pass's own bitmap.
    const wxBitmap sheet(*rendered);
    renderer.endDraw();

    printerDC.Clear();
    wxMemoryDC source;
    source.SelectObjectAsSource(sheet);
    printerDC.StretchBlit(0, 0, fittedWidth, fittedHeight, &source, 0, 0, sheet.GetWidth(), sheet.GetHeight(), wxCOPY,
                          false);
    placement.x = printerDC.LogicalToDeviceX(0);
    placement.y = printerDC.LogicalToDeviceY(0);
    placement.unitsAcross = contentWidth + 2 * f;
    placement.width = printerDC.LogicalToDeviceXRel(fittedWidth);
    return true;
}

bool QuickPrint::drawPreviewPage(WebRendererWxWidgets& renderer, wxDC& previewDC)
{
    // The preview's device context is a picture of the sheet at the preview's zoom. The
    // page is drawn at that size, pixel for pixel, by the pass the canvas draws with:
    // text and lines stay smooth and every hairline stays, where a sheet-sized picture
    // shrunk onto the preview would drop rows and columns.
    const s32 left = previewDC.LogicalToDeviceX(0);
    const s32 top = previewDC.LogicalToDeviceY(0);
    const s32 width = previewDC.LogicalToDeviceXRel(printableWidth);
    const s32 height = previewDC.LogicalToDeviceYRel(printableHeight);
    if (width <= 0 || height <= 0)
        return false;
    // The same fit as the printed sheet: the content's width and an oversampling's
    // margin on each side across the printable width.
    const s32 unitsAcross = contentWidth + 2 * kOversampling;
    const kel::core::rect<s32> bounds = page->getNodesBounds(300, 300, 20);
    if (!renderer.beginDrawToBitmap(width, height, renderFlags, bounds.upperLeftCorner.x, bounds.upperLeftCorner.y))
        return false;
    renderer.setZoom(static_cast<f32>(width) / static_cast<f32>(unitsAcross));
    renderer.setExtraScale(1.f);
    page->draw(&renderer);
    const wxBitmap drawn = renderer.copyRenderBitmap();
    renderer.endDraw();
    if (!drawn.IsOk())
        return false;

    previewDC.Clear();
    previewDC.SetUserScale(1.0, 1.0);
    previewDC.SetLogicalOrigin(0, 0);
    previewDC.SetDeviceOrigin(0, 0);
    previewDC.DrawBitmap(drawn, left, top, false);
    placement.x = left;
    placement.y = top;
    placement.unitsAcross = unitsAcross;
    placement.width = width;
    return true;
}
