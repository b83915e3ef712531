#include "app/export/PageExport.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include "app/documentCommandRules.h"
#include "core/filePathText.h"
#include "core/kelMath.h"
#include "document/Diagram.h"
#include "print/PdfPageWriter.h"
#include "render/WebRenderer.h"
#include "render/pngFileWriting.h"
#include "texts/uiTexts.h"

using kel::s32;
using kel::core::rect;
using kel::core::stringw;

namespace {

bool endsWithIgnoringCase(const stringw& text, const wchar_t* suffix)
{
    const stringw tail(suffix);
    if (text.size() < tail.size())
        return false;
    const kel::u32 start = text.size() - tail.size();
    for (kel::u32 i = 0; i < tail.size(); ++i)
        if (std::towlower(static_cast<wint_t>(text[start + i])) != static_cast<wint_t>(tail[i]))
            return false;
    return true;
}

stringw withExtension(const stringw& name, bool keep, const wchar_t* extension, bool* appended)
{
    if (appended)
        *appended = !keep;
    if (keep)
        return name;
    stringw extended(name);
    extended += extension;
    return extended;
}

s32 truncated(double value)
{
    return kel::core::saturatingToS32(std::trunc(value));
}

} // namespace

namespace {
s32 pixelsOf(s32 units, const SImageExportSize& size)
{
    const kel::s64 pixels = static_cast<kel::s64>(units) * size.pixelsPerBlock / size.unitsPerBlock;
    return kel::core::saturatingToS32(std::max<kel::s64>(pixels, 1));
}
} // namespace

s32 SImageExportSize::pixelWidth() const
{
    return pixelsOf(area.getWidth(), *this);
}

s32 SImageExportSize::pixelHeight() const
{
    return pixelsOf(area.getHeight(), *this);
}

SImageExportSize imageExportSize(const rect<s32>& bounds, s32 exportResolution)
{
    SImageExportSize size;
    const s32 width = std::max(bounds.getWidth(), kMinImageSide);
    const s32 height = std::max(bounds.getHeight(), kMinImageSide);
    size.area = rect<s32>(bounds.upperLeftCorner.x, bounds.upperLeftCorner.y,
                          kel::core::saturatingToS32(static_cast<kel::s64>(bounds.upperLeftCorner.x) + width),
                          kel::core::saturatingToS32(static_cast<kel::s64>(bounds.upperLeftCorner.y) + height));
    size.resolution = std::clamp(exportResolution, kMinExportResolution, kMaxExportResolution);
    size.pixelsPerBlock = size.resolution;
    const kel::s64 longer = std::max(size.area.getWidth(), size.area.getHeight());
    const kel::s64 limit = static_cast<kel::s64>(kMaxImageSide) * size.resolution;
    if (longer > kMaxImageSide) {
        // Whole steps of a pixel per unit, rounded down, so the longer side stays within
        // the limit. A page so long that one step is too much takes larger blocks.
        size.unitsPerBlock = kScaleStep;
        while (limit * size.unitsPerBlock < longer)
            size.unitsPerBlock *= 2;
        size.pixelsPerBlock = static_cast<s32>(limit * size.unitsPerBlock / longer);
    }
    return size;
}

stringw imageExportMessage(const stringw& path, const SImageExportSize& size)
{
    stringw message(sSavedDiagramAs);
    message += L"\n";
    message += kel::io::shownInMessage(path);
    if (!size.lowered())
        return message;
    const double share = 100.0 * size.scale() / size.resolution;
    message += L"\n";
    message += sSavedDiagramLoweredPart1;
    message += stringw(static_cast<s32>(std::floor(share)));
    message += sSavedDiagramLoweredPart2;
    message += stringw(size.pixelWidth());
    message += L" \u00d7 ";
    message += stringw(size.pixelHeight());
    message += sSavedDiagramLoweredPart3;
    return message;
}

stringw applyImageExportExtension(const stringw& name, bool* appended)
{
    const bool keep = endsWithIgnoringCase(name, L".jpg") || endsWithIgnoringCase(name, L".png") ||
                      endsWithIgnoringCase(name, L".bmp") || endsWithIgnoringCase(name, L".jpeg");
    return withExtension(name, keep, L".png", appended);
}

stringw applyPdfExportExtension(const stringw& name, bool* appended)
{
    return withExtension(name, endsWithIgnoringCase(name, L".pdf"), L".pdf", appended);
}

SPdfPagePlan planPdfPage(const SPageSetupFigures& setup, const rect<s32>& contentBounds)
{
    double paperWidth = setup.paperWidth;
    double paperHeight = setup.paperHeight;
    if (setup.landscape)
        std::swap(paperWidth, paperHeight);
    if (paperWidth < 1.0 || paperHeight < 1.0) {
        paperWidth = setup.landscape ? kFallbackPaperHeight : kFallbackPaperWidth;
        paperHeight = setup.landscape ? kFallbackPaperWidth : kFallbackPaperHeight;
    }
    SPdfPagePlan plan;
    plan.pageWidth = paperWidth * PdfPageWriter::kPointsPerMillimetre;
    plan.pageHeight = paperHeight * PdfPageWriter::kPointsPerMillimetre;
    // Points per millimetre on each axis, as the page's own size says.
    const double sx = plan.pageWidth / paperWidth;
    const double sy = plan.pageHeight / paperHeight;
    const s32 width = truncated(plan.pageWidth - (setup.marginLeft + setup.marginRight) * sx);
    const s32 height = truncated(plan.pageHeight - (setup.marginTop + setup.marginBottom) * sy);
    const s32 x0 = truncated(setup.marginLeft * sx);
    const s32 y0 = truncated(setup.marginTop * sy);
    plan.printable = rect<s32>(x0, y0, x0 + std::max(width, 0), y0 + std::max(height, 0));

    plan.content = contentBounds;
    const double u = contentBounds.getWidth();
    const double v = contentBounds.getHeight();
    if (width <= 0 || height <= 0 || u <= 0.0 || v <= 0.0)
        return plan;
    plan.scale = width / u;
    if (v * plan.scale > height)
        plan.scale = height / v;
    return plan;
}

rect<s32> printPreviewFrameArea(const rect<s32>& mainWindow)
{
    const s32 width = truncated(mainWindow.getWidth() * kPrintPreviewShare);
    const s32 height = truncated(mainWindow.getHeight() * kPrintPreviewShare);
    const s32 left = mainWindow.upperLeftCorner.x + (mainWindow.getWidth() - width) / 2;
    const s32 top = mainWindow.upperLeftCorner.y + (mainWindow.getHeight() - height) / 2;
    return rect<s32>(left, top, left + width, top + height);
}

stringw printPreviewTitle(const stringw& documentPath, const stringw& pageName)
{
    stringw title = makeWindowTitle(documentPath, false);
    if (!pageName.empty()) {
        title += L" - ";
        title += pageName;
    }
    return title;
}

void ensurePageLaidOut(WebRenderer& renderer, Diagram& page)
{
    if (page.hasValidNodesBounds() || !renderer.beginDrawToBitmap(1, 1, 0, 0, 0))
        return;
    page.layoutPage(&renderer);
    renderer.endDraw();
}

namespace {

// Starts a bitmap pass over the rows [top, top + rows) of the picture; render flags 0:
// no grid, no outlines. top is a whole number of blocks, so the band starts on a whole
// page unit and its pixels are those of the whole picture, moved.
bool beginPictureBand(WebRenderer& renderer, const SImageExportSize& size, s32 top, s32 rows)
{
    if (!renderer.beginDrawToBitmap(size.pixelWidth(), rows, 0, size.area.upperLeftCorner.x,
                                    size.area.upperLeftCorner.y + top / size.pixelsPerBlock * size.unitsPerBlock))
        return false;
    renderer.setZoom(size.scale());
    renderer.setExtraScale(1.f);
    return true;
}

// Page units drawn above and below each band and then dropped: nodes are culled by
// their layout rectangles, while borders, shadows and arrow heads reach beyond them. A
// node just outside a band still draws its edge into it, as in one pass.
constexpr s32 kBandOverlap = 32;

// A PNG file is drawn and written band by band: the whole picture at "Normal" is some
// 77 MB of fresh memory, and filling that costs more than drawing the page into it.
EExportResult exportPagePng(WebRenderer& renderer, Diagram& page, const SImageExportSize& size, const stringw& path,
                            s32 bandRows, int& writeError)
{
    // Whole blocks of page units per band: at least one.
    const s32 block = size.pixelsPerBlock;
    const s32 step = std::max(block, bandRows - bandRows % block);
    // The overlap in whole blocks too.
    const s32 overlap = (kBandOverlap + size.unitsPerBlock - 1) / size.unitsPerBlock * block;
    // Laid out for the whole picture, as one pass over it would: a page is cut to its view.
    if (!renderer.beginDraw(nullptr, kel::core::dimension2d<s32>(size.pixelWidth(), size.pixelHeight()), size.scale(),
                            1.f, size.area.upperLeftCorner.x, size.area.upperLeftCorner.y, nullptr, nullptr, nullptr,
                            0))
        return EExportResult::Refused;
    page.layoutPage(&renderer);
    kel::video::PngFileWriter writer(path.c_str(), size.pixelWidth(), size.pixelHeight());
    for (s32 top = 0; top < size.pixelHeight(); top += step) {
        const s32 rows = std::min(step, size.pixelHeight() - top);
        const s32 above = std::min(top, overlap);
        const s32 below = std::min(size.pixelHeight() - top - rows, overlap);
        if (!beginPictureBand(renderer, size, top - above, above + rows + below))
            return EExportResult::Refused;
        page.draw(&renderer);
        const bool written = renderer.appendRenderedRows(writer, above, rows);
        renderer.endDraw();
        if (!written) {
            writeError = writer.getErrorNumber();
            return EExportResult::WriteFailed;
        }
    }
    if (writer.finish())
        return EExportResult::Done;
    writeError = writer.getErrorNumber();
    return EExportResult::WriteFailed;
}

} // namespace

EExportResult exportPageImage(WebRenderer* renderer, Diagram& page, s32 exportResolution, const stringw& path,
                              s32 pngBandRows, SImageExportSize* used, int* writeError)
{
    int error = 0;
    if (writeError)
        *writeError = 0;
    if (!renderer)
        return EExportResult::NoRenderer;
    ensurePageLaidOut(*renderer, page);
    const SImageExportSize size = imageExportSize(page.getNodesBounds(0, 0, kExportMargin), exportResolution);
    if (used)
        *used = size;
    EExportResult result = EExportResult::Done;
    if (endsWithIgnoringCase(path, L".png")) {
        result = exportPagePng(*renderer, page, size, path, pngBandRows, error);
    } else {
        if (!beginPictureBand(*renderer, size, 0, size.pixelHeight()))
            return EExportResult::Refused;
        page.layoutPage(renderer);
        page.draw(renderer);
        if (!renderer->saveRenderedBitmap(path, &error))
            result = EExportResult::WriteFailed;
        renderer->endDraw();
    }
    if (writeError)
        *writeError = error;
    return result;
}

bool drawPdfContent(WebRenderer& renderer, Diagram& page, wxDC* dc, const SPdfPagePlan& plan)
{
    if (!dc || !(plan.scale > 0.0))
        return false;
    // The view is the printable area in page units; the context maps them to points, so
    // positions, pen widths and glyphs keep their fractions instead of being rounded to
    // whole points.
    const s32 viewWidth = kel::core::saturatingToS32(std::ceil(plan.printable.getWidth() / plan.scale));
    const s32 viewHeight = kel::core::saturatingToS32(std::ceil(plan.printable.getHeight() / plan.scale));
    // Not a PDF pass to the renderer: text keeps the screen's font size, so it fills
    // its boxes as laid out.
    if (!renderer.beginDrawToDC(dc, 1.f, viewWidth, viewHeight, false, 0, plan.content.upperLeftCorner.x,
                                plan.content.upperLeftCorner.y))
        return false;
    page.draw(&renderer);
    renderer.endDraw();
    return true;
}

EExportResult exportPagePdf(WebRenderer* renderer, Diagram& page, const SPageSetupFigures& setup, const stringw& path,
                            const stringw& title, int* writeError)
{
    if (writeError)
        *writeError = 0;
    if (!renderer)
        return EExportResult::NoRenderer;
    ensurePageLaidOut(*renderer, page);
    const SPdfPagePlan plan = planPdfPage(setup, page.getNodesBounds(kMinPdfContentSide, kMinPdfContentSide, kExportMargin));
    PdfPageWriter writer(path, plan.pageWidth, plan.pageHeight, title);
    if (writer.isOk() && plan.scale > 0.0) {
        wxDC* dc = writer.beginContent(plan.printable, plan.scale);
        if (!drawPdfContent(*renderer, page, dc, plan))
            return EExportResult::Refused;
        writer.endContent();
    }
    if (writer.isOk() && writer.finish())
        return EExportResult::Done;
    if (writeError)
        *writeError = writer.getErrorNumber();
    return EExportResult::WriteFailed;
}
