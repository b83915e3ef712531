#pragma once
// The exports of a page, without windows: the picture (PNG, JPEG or BMP by the file's
// extension, or the clipboard) drawn through the renderer's bitmap pass, and the
// one-page vector PDF drawn through a PdfPageWriter into the printable area of the page
// setup. The main window asks the user and shows the messages; everything between the
// chosen name and the written file happens here.
//
// The rules (the picture's size, the names written, the printable area and the scale)
// are functions of their own, so they are checked apart from any drawing.
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "core/rect.h"

class Diagram;
class WebRenderer;
class wxDC;

// Page units added on every side of the nodes' bounds by every export.
constexpr kel::s32 kExportMargin = 20;
// The least side of an exported picture in page units, and the longest in pixels at
// the resolution "Normal" (times the resolution at the others).
constexpr kel::s32 kMinImageSide = 10;
constexpr kel::s32 kMaxImageSide = 4384;
// The export resolutions "Normal" to "Very High": the picture's pixels per page unit.
constexpr kel::s32 kMinExportResolution = 1;
constexpr kel::s32 kMaxExportResolution = 4;
// The least width and height of the content fitted onto a PDF page, in page units.
constexpr kel::s32 kMinPdfContentSide = 300;
// The paper of a page setup that reports a side below 1 mm.
constexpr kel::s32 kFallbackPaperWidth = 210;
constexpr kel::s32 kFallbackPaperHeight = 297;

// A lowered scale is a whole number of these steps per page unit, so that every
// kScaleStep page units are a whole number of pixels and bands of them start on a pixel.
constexpr kel::s32 kScaleStep = 64;

// The picture of a page: the part of the page it shows, at which scale, and its pixels.
struct SImageExportSize {
    kel::core::rect<kel::s32> area; // page units
    kel::s32 resolution = 1;        // the export resolution asked for: pixels per unit
    // The scale drawn at is pixelsPerBlock pixels per unitsPerBlock page units: the
    // resolution per unit, or fewer pixels per kScaleStep units for a large page.
    kel::s32 pixelsPerBlock = 1;
    kel::s32 unitsPerBlock = 1;
    kel::f32 scale() const { return static_cast<kel::f32>(pixelsPerBlock) / static_cast<kel::f32>(unitsPerBlock); }
    // Whether the page was too large for the resolution asked for.
    bool lowered() const { return unitsPerBlock > 1; }
    // At least one pixel each.
    kel::s32 pixelWidth() const;
    kel::s32 pixelHeight() const;
};

// The picture of nodes whose bounds, margin included, are bounds, at the export
// resolution clamped to 1..4: the whole page, each side at least kMinImageSide units.
// No side may pass kMaxImageSide x resolution pixels: for a larger page the scale is
// lowered (to whole kScaleStep-ths of a pixel per unit) until its longer side fits.
SImageExportSize imageExportSize(const kel::core::rect<kel::s32>& bounds, kel::s32 exportResolution);

// The success message of an image export: "Saved diagram as", the path, and for a page
// drawn at a lowered scale which share of the resolution and which pixel size it got.
kel::core::stringw imageExportMessage(const kel::core::stringw& path, const SImageExportSize& size);

// The name a picture is written to: the name as chosen, with ".png" appended unless it
// ends (in any letter case) with ".jpg", ".jpeg", ".png" or ".bmp". *appended tells
// whether it was.
kel::core::stringw applyImageExportExtension(const kel::core::stringw& name, bool* appended = nullptr);
// The same for a PDF: ".pdf" appended unless it ends with it in any letter case.
kel::core::stringw applyPdfExportExtension(const kel::core::stringw& name, bool* appended = nullptr);

// What a PDF export takes from the page setup: millimetres throughout, the paper as
// the page setup reports it (portrait) and whether the page is turned.
struct SPageSetupFigures {
    kel::s32 marginLeft = 16;
    kel::s32 marginTop = 32;
    kel::s32 marginRight = 16;
    kel::s32 marginBottom = 32;
    kel::s32 paperWidth = 210;
    kel::s32 paperHeight = 297;
    bool landscape = false;
};

// Where a page goes on a PDF page.
struct SPdfPagePlan {
    double pageWidth = 0.0;  // points, across the page as it lies
    double pageHeight = 0.0; // points
    // The printable area in points: the paper inside its margins, each figure
    // truncated. Empty when the margins leave nothing.
    kel::core::rect<kel::s32> printable;
    // The page's content in page units: the nodes' bounds with their margin, at least
    // kMinPdfContentSide on each side.
    kel::core::rect<kel::s32> content;
    // Points per page unit: the content fitted into the printable area, keeping its
    // proportions, from the area's upper-left corner.
    double scale = 0.0;
};

// The paper (a side below 1 mm becomes 210 x 297), turned for landscape, its printable
// area inside the margins and the content's scale. contentBounds is what
// Diagram::getNodesBounds(300, 300, 20) reports.
SPdfPagePlan planPdfPage(const SPageSetupFigures& setup, const kel::core::rect<kel::s32>& contentBounds);

// Each side of the print preview's frame as a share of the main window's.
constexpr double kPrintPreviewShare = 0.85;

// The print preview's frame: most of the main window's area, centred on it.
kel::core::rect<kel::s32> printPreviewFrameArea(const kel::core::rect<kel::s32>& mainWindow);
// Its title: the document as the main window's title names it, and the page shown.
kel::core::stringw printPreviewTitle(const kel::core::stringw& documentPath, const kel::core::stringw& pageName);

enum class EExportResult {
    Done,
    NoRenderer,  // no renderer to draw with: nothing happened
    Refused,     // the renderer cannot make a picture that large
    WriteFailed, // the file (or the clipboard) could not be written
};

// Lays the page out when it never was, so that its bounds are known.
void ensurePageLaidOut(WebRenderer& renderer, Diagram& page);

// Rows of a PNG picture drawn in one bitmap pass; the picture is drawn band by band.
constexpr kel::s32 kPngBandRows = 240;

// The picture of the page at the export resolution (imageExportSize), written to path by
// its extension, or put on the clipboard for an empty path; *used tells the size it had.
// The page is laid out for the picture. A PNG file is drawn in bands of about
// pngBandRows rows (whole blocks of page units), each band written before the next is
// drawn, with the pixels of one pass over the whole picture. For WriteFailed,
// *writeError (when given) holds the system's reason (errno; 0 when none is known).
EExportResult exportPageImage(WebRenderer* renderer, Diagram& page, kel::s32 exportResolution,
                              const kel::core::stringw& path, kel::s32 pngBandRows = kPngBandRows,
                              SImageExportSize* used = nullptr, int* writeError = nullptr);

// Draws the page, as last laid out, onto dc: content's upper-left corner at the
// context's (0, 0), one page unit one unit of the context (which the caller scales), no
// grid or outlines, fonts as on the screen. False when the renderer is busy.
bool drawPdfContent(WebRenderer& renderer, Diagram& page, wxDC* dc, const SPdfPagePlan& plan);

// The page on one PDF page of the page setup's paper, written to path (replaced only
// when the whole document was written), titled title. For WriteFailed, *writeError
// (when given) holds the system's reason (errno; 0 when none is known).
EExportResult exportPagePdf(WebRenderer* renderer, Diagram& page, const SPageSetupFigures& setup,
                            const kel::core::stringw& path, const kel::core::stringw& title, int* writeError = nullptr);
