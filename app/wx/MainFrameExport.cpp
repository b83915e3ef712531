// The main window's export and print commands: Export as Image, Copy as Image,
// Export as PDF, Print, Print Preview and Print Setup. They open the current tab's
// page, ask through the prompt and show the messages; PageExport draws and writes.
//
// A file is replaced only by a complete export: a target that cannot be written is
// reported before anything else is asked, and a failed export leaves the old file as
// it was.
#include "app/wx/MainFrame.h"

#include <algorithm>

#include <wx/print.h>
#include <wx/progdlg.h>

#include "app/documentCommandRules.h"
#include "app/export/PageExport.h"
#include "app/export/exportResolution.h"
#include "core/kelWxString.h"
#include "dialogs/UserPrompt.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "print/PdfPageWriter.h"
#include "print/QuickPrint.h"
#include "render/WebRenderer.h"
#include "texts/uiTexts.h"

using kel::core::stringw;

namespace {

// Pixels per centimetre of every printout made here.
constexpr kel::f32 kPrintPixelsPerCentimetre = 30.f;

// Every view: tabs of removed pages, trees, layouts and selections.
constexpr RefreshFlags kAllViews =
    RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content | RefreshFlags::Selection;

// The page of an element the notebook shows, or null.
Diagram* pageOf(WebHierarchicalElement* element)
{
    return element && element->isType(ETI_PAGE) ? static_cast<Diagram*>(element) : nullptr;
}

SPageSetupFigures figuresOf(const wxPageSetupDialogData& data)
{
    SPageSetupFigures figures;
    figures.marginLeft = data.GetMarginTopLeft().x;
    figures.marginTop = data.GetMarginTopLeft().y;
    figures.marginRight = data.GetMarginBottomRight().x;
    figures.marginBottom = data.GetMarginBottomRight().y;
    figures.paperWidth = data.GetPaperSize().x;
    figures.paperHeight = data.GetPaperSize().y;
    figures.landscape = data.GetPrintData().GetOrientation() == wxLANDSCAPE;
    return figures;
}

// A file export that did not end in the file: which file, and why (a picture the
// renderer refused to make is one too large for the memory).
void tellExportFailure(const stringw& path, EExportResult result, int writeError)
{
    stringw message = makeWriteFailureMessage(path, writeError);
    if (result == EExportResult::Refused) {
        message += L" ";
        message += sExportPictureTooLarge;
    }
    getUserPrompt().tell(message, sAppTitleShort, PromptMessageKind::Error);
}

} // namespace

void MainFrame::SetExportResolution(kel::s32 resolution)
{
    exportResolution = std::clamp(resolution, kMinExportResolution, kMaxExportResolution);
    // The menu's check marks read the process-wide setting: both stay in step.
    setExportResolution(exportResolution);
}

Diagram* MainFrame::GetCurrentDiagram()
{
    return pageOf(GetCurrentPage());
}

void MainFrame::ShowPageForExport(Diagram* page)
{
    // Opening the tab brings it to the front and selects the page; the selection is
    // set here too, as the page is the one exported whether or not a tab shows it.
    OpenPage(page, true);
    SetSelectedElement(page, true, false);
}

void MainFrame::OnExportImage(wxCommandEvent& event)
{
    ExportImage(GetCurrentDiagram(), event.GetId() == ID_EDIT_COPY_AS_IMAGE);
}

void MainFrame::ExportImage(Diagram* page, bool toClipboard)
{
    if (!page) {
        getUserPrompt().tell(sCouldNotOpenSaveAsImage, sAppTitleShort, PromptMessageKind::Information);
        return;
    }
    ShowPageForExport(page);
    stringw path;
    if (!toClipboard) {
        const stringw chosen = getUserPrompt().chooseFileToSave(
            SFileChoice{sMenuFileSaveAsImage, GetDefaultFolder(), stringw(), sImageFileSaveDialogExtensions});
        if (chosen.empty())
            return;
        bool appended = false;
        path = applyImageExportExtension(chosen, &appended);
        if (!ConfirmReplaceOfExtendedName(path, appended))
            return;
    }
    SImageExportSize used;
    int writeError = 0;
    const EExportResult result =
        exportPageImage(getCurrentRenderer(), *page, exportResolution, path, kPngBandRows, &used, &writeError);
    if (result == EExportResult::NoRenderer)
        return;
    RefreshViews(kAllViews);
    if (toClipboard) {
        // A copy that worked says nothing; one that did not says why it may have.
        if (result != EExportResult::Done) {
            stringw message(sCopyAsImageFailed);
            if (result == EExportResult::Refused) {
                message += L" ";
                message += sExportPictureTooLarge;
            }
            getUserPrompt().tell(message, sAppTitleShort, PromptMessageKind::Error);
        }
        return;
    }
    if (result != EExportResult::Done) {
        tellExportFailure(path, result, writeError);
        return;
    }
    getUserPrompt().tell(imageExportMessage(path, used), sAppTitleShort, PromptMessageKind::Information);
}

void MainFrame::OnExportPdf(wxCommandEvent&)
{
    ExportPdf(GetCurrentDiagram());
}

void MainFrame::ExportPdf(Diagram* page)
{
    if (!page)
        return;
    ShowPageForExport(page);
    const stringw chosen = getUserPrompt().chooseFileToSave(
        SFileChoice{sMenuFileSaveAsPDF, GetDefaultFolder(), stringw(), sPDFFileSaveDialogExtensions});
    if (chosen.empty())
        return;
    bool appended = false;
    const stringw path = applyPdfExportExtension(chosen, &appended);
    if (!ConfirmReplaceOfExtendedName(path, appended))
        return;
    // Before the page setup, and without creating or truncating anything there.
    int writeError = 0;
    if (!PdfPageWriter::canWrite(path, &writeError)) {
        tellExportFailure(path, EExportResult::WriteFailed, writeError);
        return;
    }
    // This printout only carries the page setup; it is never printed.
    QuickPrint setup(page, 1, toWxString(stringw(page->getName())), 0, kPrintPixelsPerCentimetre, 0.f);
    if (!setup.ShowPageSetup(!QuickPrint::IsPageSetupRemembered()))
        return;
    WebRenderer* current = getCurrentRenderer();
    if (!current)
        return;
    EExportResult result;
    {
        wxProgressDialog progress(toWxString(stringw(sMenuFileSaveAsPDF)), wxString(), 100, this,
                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
        progress.Update(25);
        result =
            exportPagePdf(current, *page, figuresOf(setup.GetPageSetupData()), path, sMenuFileSaveAsPDF, &writeError);
        progress.Update(100);
    }
    RefreshViews(kAllViews);
    // A refusal here is a renderer busy elsewhere, not a picture too large.
    if (result != EExportResult::Done)
        tellExportFailure(path, EExportResult::WriteFailed, writeError);
}

void MainFrame::OnPrint(wxCommandEvent& event)
{
    PrintPage(GetCurrentDiagram(), event.GetId() == ID_FILE_PRINT_PREVIEW);
}

void MainFrame::PrintPage(Diagram* page, bool preview)
{
    if (!page)
        return;
    QuickPrint* printout =
        new QuickPrint(page, 1, toWxString(stringw(page->getName())), 0, kPrintPixelsPerCentimetre, 1.f);
    if (!printout->ShowPageSetup(!QuickPrint::IsPageSetupRemembered())) {
        delete printout;
        return;
    }
    wxPrintDialogData printData(printout->GetPrintData());
    if (preview) {
        ClosePrintPreview();
        // No printout for printing: the preview offers no Print button. From here on
        // the preview owns the printout.
        wxPrintPreview* preview = new wxPrintPreview(printout, nullptr, &printData);
        if (!preview->IsOk()) {
            delete preview;
            return;
        }
        // Most of the main window, over it, so that the sheet is large enough to read.
        const wxRect main = GetRect();
        const kel::core::rect<kel::s32> area = printPreviewFrameArea(
            kel::core::rect<kel::s32>(main.GetLeft(), main.GetTop(), main.GetRight() + 1, main.GetBottom() + 1));
        const stringw path = GetDocument() ? GetDocument()->getFilePath() : stringw();
        wxPreviewFrame* frame = new wxPreviewFrame(
            preview, this, toWxString(printPreviewTitle(path, stringw(page->getName()))),
            wxPoint(area.upperLeftCorner.x, area.upperLeftCorner.y), wxSize(area.getWidth(), area.getHeight()),
            wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, "frame");
        frame->Initialize();
        frame->Show();
        printPreview = frame;
        printPreviewPage = page;
    } else {
        // The system's print dialog; its Cancel is not reported.
        getUserPrompt().print(*printout, printData);
        delete printout;
    }
    RefreshViews(kAllViews);
}

void MainFrame::OnPrintSetup(wxCommandEvent&)
{
    // Always shown: OK makes its paper and orientation the remembered ones.
    QuickPrint setup(nullptr, 1, wxString(), 0, kPrintPixelsPerCentimetre, 0.f);
    setup.ShowPageSetup(true);
}

void MainFrame::ClosePrintPreview()
{
    if (wxFrame* frame = printPreview.get()) {
        // Closing, not destroying, lets the frame end its modality and free the preview.
        frame->Close(true);
        printPreview = nullptr;
    }
    printPreviewPage = nullptr;
}
