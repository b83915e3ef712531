// Pictures decoded in the background: handed to their images on the window's thread, the
// canvases repainted as each comes, a picture found undecodable told once, and a gauge at
// the window's foot while a document's pictures take longer than a moment.
#include <algorithm>
#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/statusbr.h>
#include "app/wx/MainFrame.h"
#include "core/kelWxString.h"
#include "dialogs/HeldPrompts.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "texts/uiTexts.h"

namespace {

// Pictures that are all there within this time after the decoding started need no gauge.
constexpr long kPictureGaugeDelayMs = 1000;
// How often the gauge is brought up to date (a picture coming also updates it).
constexpr int kPictureWatchIntervalMs = 250;

} // namespace

void MainFrame::StartPictureDecoding()
{
    renderer->decodeInBackground([] {
        // On the worker thread: nothing but a post. The main window is looked up when the
        // call runs, so a window gone in between is never reached.
        if (wxTheApp)
            wxTheApp->CallAfter([] {
                if (MainFrame* frame = getMainFrame())
                    frame->DeliverDecodedPictures();
            });
    });
    pictureWatch.SetOwner(this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { DeliverDecodedPictures(); }, pictureWatch.GetId());
}

void MainFrame::DeliverDecodedPictures()
{
    if (destroying || !renderer)
        return;
    // The toolkit runs this window's timers and posted calls inside a long
    // read's progress dialog. Pictures are held until the read ends: the
    // document shown then may be the one being read, and a picture found
    // undecodable meanwhile would be told about the wrong document, over the
    // progress. The watch keeps running while pictures are pending (the read's
    // end starts it for the new document's), so they come right after.
    if (session.IsReading())
        return;
    if (renderer->deliverDecodedImages() > 0)
        RefreshAllEditors();
    if (!renderer->takeUnreadableImageNames().empty())
        TellUnshownPicturesWhenFree();
    UpdatePictureGauge();
}

void MainFrame::TellUnshownPicturesWhenFree()
{
    // Pictures come on a timer or a post, which the toolkit also runs inside a
    // clipboard receive or another box: the message waits for their end, and
    // is for the document open now, so a document replaced meanwhile hears nothing.
    const WebDocument* shown = GetDocument();
    getHeldPrompts().whenFree([shown] {
        MainFrame* frame = getMainFrame();
        if (frame && !frame->destroying && frame->GetDocument() == shown)
            frame->session.TellUnshownImagesOnce();
    });
}

void MainFrame::WatchPictureDecoding()
{
    if (!renderer || renderer->getPendingDecodeCount() == 0 || pictureWatch.IsRunning())
        return;
    pictureWatchClock.Start();
    pictureGaugeTotal = renderer->getPendingDecodeCount();
    pictureWatch.Start(kPictureWatchIntervalMs);
}

void MainFrame::UpdatePictureGauge()
{
    const kel::u32 pending = renderer ? renderer->getPendingDecodeCount() : 0;
    if (pending == 0) {
        pictureWatch.Stop();
        HidePictureGauge();
        return;
    }
    pictureGaugeTotal = std::max(pictureGaugeTotal, pending);
    if (pictureWatchClock.Time() < kPictureGaugeDelayMs)
        return;
    if (!pictureGauge) {
        wxStatusBar* bar = CreateStatusBar(2);
        const int widths[2] = {-1, FromDIP(200)};
        bar->SetStatusWidths(2, widths);
        bar->SetStatusText(toWxString(stringw(sLoadingPictures)), 0);
        pictureGauge = new wxGauge(bar, wxID_ANY, 1);
        bar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            PlacePictureGauge();
            event.Skip();
        });
        PlacePictureGauge();
    }
    pictureGauge->SetRange(static_cast<int>(pictureGaugeTotal));
    pictureGauge->SetValue(static_cast<int>(pictureGaugeTotal - pending));
}

void MainFrame::PlacePictureGauge()
{
    wxStatusBar* bar = GetStatusBar();
    wxRect field;
    if (pictureGauge && bar && bar->GetFieldRect(1, field))
        pictureGauge->SetSize(field.Deflate(2));
}

void MainFrame::HidePictureGauge()
{
    wxStatusBar* bar = GetStatusBar();
    if (!pictureGauge || !bar)
        return;
    pictureGauge = nullptr;
    SetStatusBar(nullptr);
    bar->Destroy();
    // The panes take back the room the bar had.
    SendSizeEvent();
}
