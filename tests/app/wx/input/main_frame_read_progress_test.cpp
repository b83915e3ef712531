// Opening a document that takes long to read: the toolkit's progress dialog
// shows over the main window, the window keeps answering while the file is
// read (a timer started before the read fires, the canvas repaints, read
// back from the screen), and the dialog's Cancel leaves the open document as it
// was, still painting its picture and saving the same bytes. The screen is
// read back, so the test needs a display of its own.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/progdlg.h>
#include <wx/timer.h>

#include <filesystem>
#include <string>

#include "app/wx/MainView.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentImageNode.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/DocumentFiles.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/ShownProgressDialog.h"

namespace {

using documentfiles::bytesOf;
using documentfiles::writeLongDocument;

const wxColour kPictureColour(200, 30, 40);

// Pixels of the picture's colour (scaled to its node, within a few steps).
int picturePixels(const wxImage& image)
{
    const auto near = [](int a, int b) { return a - b < 8 && b - a < 8; };
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += near(image.GetRed(x, y), kPictureColour.Red()) &&
                     near(image.GetGreen(x, y), kPictureColour.Green()) &&
                     near(image.GetBlue(x, y), kPictureColour.Blue());
    return count;
}

class ReadProgressTest : public MainFrameFixture {
protected:
    ~ReadProgressTest() override
    {
        setUserPrompt(&prompt);
        FakeClock::uninstall();
    }

    WebDocumentEditor* canvas() const
    {
        WebDocumentView* view = frame->GetMainView()->GetCurrentPageView();
        return view ? view->GetEditor() : nullptr;
    }

    // A document showing one red picture, embedded, its own file gone.
    void writePictureDocument(const std::string& path)
    {
        const std::string picture = folders.document("red.png");
        wxImage image(60, 40);
        image.SetRGB(wxRect(0, 0, 60, 40), kPictureColour.Red(), kPictureColour.Green(), kPictureColour.Blue());
        ASSERT_TRUE(image.SaveFile(picture, wxBITMAP_TYPE_PNG));
        WebDocument* document = documentfiles::newDocumentShowing(picture);
        ASSERT_TRUE(document->saveToFile(widePath(path), DOCUMENT_WRITE_EMBEDDED_FILES));
        document->drop();
        std::filesystem::remove(picture);
    }

    // Opens path with the toolkit's own prompt and a clock that passes a
    // tenth of a second at every reading, so the read outlasts a second.
    // during runs from a timer started before the read: the read holds the
    // window's thread, so it runs only if the window answers meanwhile.
    bool openSlowly(const std::string& path, std::function<void()> during)
    {
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&during](wxTimerEvent&) { during(); });
        timer.StartOnce(1);
        setUserPrompt(nullptr);
        FakeClock::tickOnEveryRead(100);
        const bool opened = frame->LoadDocument(widePath(path), false, false);
        FakeClock::uninstall();
        setUserPrompt(&prompt);
        timer.Stop();
        return opened;
    }
};

} // namespace

TEST_F(ReadProgressTest, TheWindowAnswersWhileALongReadShowsProgressAndCancelKeepsTheDocument)
{
    const std::string own = folders.document("own.skmd");
    writePictureDocument(own);
    ASSERT_TRUE(frame->LoadDocument(widePath(own), false, false));
    ASSERT_NE(canvas(), nullptr);
    dialog_test::pump(50);
    ASSERT_TRUE(dialog_test::pumpUntil([&] { return picturePixels(pixelsOf(canvas())) > 1000; }))
        << "the picture shows before the test begins";
    // The bytes a save writes for the open document.
    ASSERT_TRUE(frame->SaveDocument());
    const std::string saved = bytesOf(own);
    WebDocument* const open = frame->GetDocument();

    const std::string longPath = folders.document("long.skmd");
    writeLongDocument(longPath, 30000, L"Long");

    int paints = 0;
    canvas()->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    // Zoomed in, then out: the canvas repaints under the dialog either way.
    for (float zoom : {2.f, 0.5f}) {
        SCOPED_TRACE(zoom);
        canvas()->SetZoom(zoom);
        canvas()->GetView()->UpdateZoomAndToolbars(false, true, false);
        dialog_test::pump(100);
        const int shownBefore = picturePixels(pixelsOf(canvas()));
        ASSERT_GT(shownBefore, 0);

        bool ran = false;
        bool dialogShown = false;
        int shownDuring = 0;
        paints = 0;
        const bool opened = openSlowly(longPath, [&] {
            ran = true;
            wxProgressDialog* dialog = progressdialog::shown();
            dialogShown = dialog != nullptr;
            canvas()->Refresh();
            canvas()->Update();
            dialog_test::pump(50);
            shownDuring = picturePixels(pixelsOf(canvas()));
            if (dialog)
                dialog_test::clickButton(*dialog, wxID_CANCEL);
        });
        EXPECT_FALSE(opened);
        EXPECT_TRUE(ran) << "a timer started before the read fired while it went on";
        EXPECT_TRUE(dialogShown);
        EXPECT_GT(paints, 0) << "the canvas repainted during the read";
        EXPECT_GT(shownDuring, 0) << "the open document painted its picture under the dialog";
        dialog_test::pump(100);
        EXPECT_EQ(progressdialog::shown(), nullptr);
        EXPECT_EQ(frame->GetDocument(), open);
        // What the dialog covered is painted again once the display server says so.
        dialog_test::pumpUntil([&] { return picturePixels(pixelsOf(canvas())) == shownBefore; });
        EXPECT_EQ(picturePixels(pixelsOf(canvas())), shownBefore);
    }

    // Saved after the cancelled reads: the same bytes, picture and all.
    ASSERT_TRUE(frame->SaveDocument());
    EXPECT_EQ(bytesOf(own), saved);

    // Not cancelled, the long document opens, and the dialog goes with the read.
    bool dialogShown = false;
    EXPECT_TRUE(openSlowly(longPath, [&] { dialogShown = progressdialog::shown() != nullptr; }));
    EXPECT_TRUE(dialogShown);
    dialog_test::pump(100);
    EXPECT_EQ(progressdialog::shown(), nullptr);
    EXPECT_STREQ(frame->GetDocument()->getFilePath().c_str(), widePath(longPath).c_str());
}
