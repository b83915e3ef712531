#pragma once
// The printout of one page of a document on one sheet. It renders the page through the
// current renderer into a bitmap three times finer than its printable area and
// stretches that onto the printer, fitted into the page margins and centred. In a print
// preview the page is rendered at the preview's own size instead, pixel for pixel, so
// that it shows smooth and whole at every zoom. It also
// owns the page setup the print, preview and PDF commands ask for; the paper and
// orientation of a confirmed page setup dialog hold for the rest of the program run.
#include <wx/cmndata.h>
#include <wx/prntbase.h>
#include "core/kelTypes.h"

class Diagram;
class WebRendererWxWidgets;

// Where a printed page's content went on the device context: the device point of the
// node bounds' corner, and the device width that unitsAcross page units span.
struct SPrintPlacement {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    kel::s32 unitsAcross = 0;
    // Device units per page unit.
    double scale() const { return unitsAcross > 0 ? width / unitsAcross : 0.0; }
};

class QuickPrint : public wxPrintout {
public:
    // Shows the page setup dialog modally on data; true when it was confirmed, with
    // data then holding the dialog's choice. Replaceable so tests need no modal dialog.
    using PageSetupDialogRunner = bool (*)(wxPageSetupDialogData& data);

    QuickPrint(Diagram* page, kel::s32 pageCount, const wxString& title, kel::s32 renderFlags,
               kel::f32 pixelsPerCentimetre, kel::f32 scale);
    ~QuickPrint() override;

    static bool IsPageSetupRemembered();
    // Builds the page setup data from the remembered paper and orientation and this
    // printout's margins; with showDialog asks the user. False when the dialog was
    // cancelled.
    bool ShowPageSetup(bool showDialog);
    wxPrintData GetPrintData() const;
    wxPageSetupDialogData GetPageSetupData() const;
    // Replaces the page setup data, as a confirmed dialog would for this printout only.
    void SetPageSetupData(const wxPageSetupDialogData& data);

    bool OnBeginDocument(int startPage, int endPage) override;
    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    kel::s32 getPrintableWidth() const { return printableWidth; }
    kel::s32 getPrintableHeight() const { return printableHeight; }
    kel::s32 getContentWidth() const { return contentWidth; }
    // Where the last page printed went; all zero before one was.
    const SPrintPlacement& getPlacement() const { return placement; }

    // The dialog seam; null restores the toolkit's dialog.
    static void setPageSetupDialogRunner(PageSetupDialogRunner runner);
    // Forgets the page setup remembered in this run.
    static void forgetPageSetup();

private:
    // The content width the zoom fits: the page's node bounds with their margin.
    void takeContentWidth();
    // The page onto a printer's sheet, stretched from a finer bitmap.
    bool drawSheet(WebRendererWxWidgets& renderer, wxDC& printerDC);
    // The page onto the preview's picture of the sheet at the preview's size.
    bool drawPreviewPage(WebRendererWxWidgets& renderer, wxDC& previewDC);

    wxPageSetupDialogData pageSetupData;
    kel::s32 pageCount;
    kel::s32 leftMargin = 16;
    kel::s32 rightMargin = 16;
    kel::s32 topMargin = 32;
    kel::s32 bottomMargin = 32;
    kel::f32 pixelsPerCentimetre;
    kel::s32 printableWidth = 0;
    kel::s32 printableHeight = 0;
    Diagram* page;
    kel::s32 contentWidth = 10;
    kel::s32 renderFlags;
    kel::f32 scale;
    SPrintPlacement placement;
};
