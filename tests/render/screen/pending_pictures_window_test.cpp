// A window showing large pictures while they are decoded in the background: it answers
// events and paints placeholders at every zoom, and shows each picture once its pixels
// have come.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include "core/kelStringUtils.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowDriving.h"

namespace {

using kel::core::rect;

// Pictures side by side, each drawn 100 page units square; the last is the last to come.
constexpr int kPictures = 4;

class PictureFrame : public wxFrame {
public:
    PictureFrame(WebRendererWxWidgetsGraphicsContext& decoding, WebImage* const* shown, float zoom)
        : wxFrame(nullptr, wxID_ANY, "pictures", wxPoint(40, 40), wxSize(900, 320)),
          decoding(decoding),
          shown(shown),
          zoom(zoom)
    {
        panel = new wxPanel(this, wxID_ANY);
        panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
        panel->Bind(wxEVT_PAINT, &PictureFrame::OnPaint, this);
    }

    wxPanel* panel;
    // What the last paint put on the window.
    wxBitmap buffer;
    int paints = 0;
    int paintsWhileDecoding = 0;

private:
    void OnPaint(wxPaintEvent&)
    {
        // Buffered, as the canvas paints; the buffer is kept for the test to read.
        wxPaintDC window(panel);
        const wxSize size = panel->GetClientSize();
        buffer = wxBitmap(size.x, size.y, 24);
        wxMemoryDC dc(buffer);
        if (!renderer.beginDraw(&dc, {size.x, size.y}, zoom, 1.f, 0, 0, nullptr, nullptr, nullptr, 0))
            return;
        renderer.clearToColor(kel::video::SColor(255, 255, 255, 255), nullptr);
        for (int i = 0; i < kPictures; ++i)
            renderer.drawImageScaled(rect<kel::s32>(10 + 110 * i, 10, 110 + 110 * i, 110), shown[i], nullptr, false);
        renderer.beginDraw(nullptr, {size.x, size.y}, 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
        dc.SelectObject(wxNullBitmap);
        window.DrawBitmap(buffer, 0, 0);
        ++paints;
        if (decoding.getPendingDecodeCount() > 0)
            ++paintsWhileDecoding;
    }

    // Each window paints with a renderer of its own; the pictures are the decoding one's.
    WebRendererWxWidgetsGraphicsContext renderer;
    WebRendererWxWidgetsGraphicsContext& decoding;
    WebImage* const* shown;
    float zoom;
};

// A window at the zoom, shown and painted once.
PictureFrame* showPictures(WebRendererWxWidgetsGraphicsContext& renderer, WebImage* const* shown, float zoom)
{
    PictureFrame* frame = new PictureFrame(renderer, shown, zoom);
    frame->Show();
    frame->Raise();
    dialog_test::pumpUntil([frame] { return frame->paints > 0; });
    dialog_test::pump(100);
    return frame;
}

struct Shown {
    int r, g, b;
    bool operator==(const Shown& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& out, const Shown& c)
{
    return out << c.r << "," << c.g << "," << c.b;
}

// The colour at the panel's point (x, y) as its last paint left it.
Shown shownAt(PictureFrame* frame, int x, int y)
{
    const wxImage image = frame->buffer.ConvertToImage();
    return Shown{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

void close(PictureFrame*& frame)
{
    frame->Destroy();
    frame = nullptr;
    dialog_test::pump(20);
}

} // namespace

TEST(PendingPicturesWindow, TheWindowAnswersAndPaintsPlaceholdersWhilePicturesDecode)
{
    // Large enough that decoding them takes far longer than showing a window.
    TempFolder folder;
    for (int i = 0; i < kPictures; ++i) {
        wxImage picture(4000, 4000);
        picture.SetRGB(wxRect(0, 0, 4000, 4000), 200, 30, 40);
        picture.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 1);
        ASSERT_TRUE(
            picture.SaveFile(wxString::FromUTF8(folder.file(std::to_string(i) + ".png").c_str()), wxBITMAP_TYPE_PNG));
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    int delivered = 0;
    PictureFrame* frame = nullptr;
    // Decoded pictures reach their images only on the window's thread: held back until
    // the placeholders are checked, so a fast worker cannot race the checks.
    bool holdDelivery = true;
    const auto deliver = [&] {
        if (holdDelivery)
            return;
        delivered += static_cast<int>(renderer.deliverDecodedImages());
        if (frame)
            frame->panel->Refresh();
    };
    renderer.decodeInBackground([&] { wxTheApp->CallAfter(deliver); });
    renderer.setBackgroundDecoding(true);
    WebImage* shown[kPictures] = {};
    for (int i = 0; i < kPictures; ++i) {
        const std::string path = folder.file(std::to_string(i) + ".png");
        shown[i] = renderer.getImage(kel::core::UTF8ToWide(kel::core::stringc(path.c_str())), true, false);
        ASSERT_NE(shown[i], nullptr);
    }

    frame = showPictures(renderer, shown, 1.f);
    // While pictures decode, a posted event is handled and the window repaints.
    bool answered = false;
    frame->CallAfter([&answered] { answered = true; });
    frame->panel->Refresh();
    dialog_test::pumpUntil([&] { return answered && frame->paints > 1; });
    EXPECT_TRUE(answered);
    EXPECT_GT(frame->paintsWhileDecoding, 1);
    ASSERT_TRUE(shown[kPictures - 1]->isPending()) << "the pictures came before the window could be checked";
    // The last picture: a light fill inside a grey frame, at zoom 1 and zoomed in.
    const Shown fill{240, 240, 240};
    const Shown border{190, 190, 190};
    EXPECT_EQ(shownAt(frame, 400, 60), fill);
    EXPECT_EQ(shownAt(frame, 340, 60), border);
    close(frame);
    frame = showPictures(renderer, shown, 2.f);
    EXPECT_EQ(shownAt(frame, 800, 120), fill);
    EXPECT_EQ(shownAt(frame, 680, 120), border);
    close(frame);

    // Then every picture comes, and shows zoomed in and out.
    holdDelivery = false;
    dialog_test::pumpUntil(
        [&] {
            deliver();
            return renderer.getPendingDecodeCount() == 0 && delivered == kPictures;
        },
        120000);
    ASSERT_EQ(delivered, kPictures);
    const Shown picture{200, 30, 40};
    frame = showPictures(renderer, shown, 2.f);
    EXPECT_EQ(shownAt(frame, 800, 120), picture);
    close(frame);
    frame = showPictures(renderer, shown, 0.5f);
    EXPECT_EQ(shownAt(frame, 200, 30), picture);
    EXPECT_EQ(shownAt(frame, 30, 30), picture);
    // Nothing posted by the worker is left to run once the window and renderer are gone.
    renderer.decodeInBackground(nullptr);
    dialog_test::pump(20);
    close(frame);
}
