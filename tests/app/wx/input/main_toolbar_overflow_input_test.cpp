// The main toolbar's overflow menu worked with the real pointer and keyboard,
// in German in the window a 1024 x 768 screen starts with (a fresh process, as
// the language is chosen once at start-up): the screen shows the overflow
// button and no tool cut in half before it, the button opens a menu of the
// tools out of sight, and the one chosen there reaches the main window as
// the tool's own command.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "app/mainWindowSize.h"
#include "editor/CommandIds.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/MenuWalk.h"
#include "tests/support/PopupMenuKeys.h"
#include "tests/support/ScreenPixels.h"
#include "texts/languageLoader.h"
#include "texts/uiTexts.h"

namespace {

using Lines = std::vector<std::string>;

// Dark pixels, as of a label, an icon's outline or the overflow arrow.
int darkPixels(const wxImage& image, const wxRect& rect)
{
    int dark = 0;
    for (int y = rect.y; y <= rect.GetBottom(); ++y)
        for (int x = rect.x; x <= rect.GetRight(); ++x)
            dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 110;
    return dark;
}

class MainToolbarOverflowInputTest : public MainFrameFixture {
protected:
    // Clicks the overflow button; once its menu takes the keyboard, reads the
    // menu and presses Down downs times and Return.
    void clickOverflowAndChoose(wxAuiToolBar* toolbar, int downs)
    {
        wxUIActionSimulator sim;
        const bool opened = menukeys::chooseFromPopup(
            toolbar, [](wxMenu*) { return true; },
            [&] {
                const wxSize client = toolbar->GetClientSize();
                sim.MouseMove(toolbar->ClientToScreen(wxPoint(client.x - 6, client.y / 2)));
                pump(30);
                sim.MouseDown();
                pump(30);
                sim.MouseUp();
            },
            [&](wxMenu& menu, wxUIActionSimulator& keys) {
                menuLines = describeMenu(menu);
                keys.MouseMove(toolbar->ClientToScreen(wxPoint(5, 5)));
                for (int n = 0; n < downs; ++n)
                    keys.Char(WXK_DOWN);
                keys.Char(WXK_RETURN);
            });
        EXPECT_TRUE(opened) << "no menu came up";
    }

    Lines menuLines;
};

TEST_F(MainToolbarOverflowInputTest, GermanAt1024TheLastToolsAreChosenFromTheOverflowMenu)
{
    if (ranInFreshProcess())
        return;
    LanguageLoader().load("de");
    ASSERT_STREQ(sMenuFilePrint, L"Drucken...") << "the German texts are loaded";
    destroyFrame();
    const kel::core::dimension2d<kel::s32> size = chooseMainWindowSize(1024, 768);
    buildFrame(wxSize(size.width, size.height));
    frame->Raise();
    pump(100);

    wxAuiToolBar* toolbar = frame->GetMainToolbar();
    ASSERT_TRUE(toolbar->GetOverflowVisible());
    ASSERT_FALSE(toolbar->GetToolFits(ID_FILE_PRINT));
    ASSERT_TRUE(toolbar->GetToolFits(ID_EDIT_COPY_AS_IMAGE));

    const wxImage shot = screenOf(toolbar);
    const int overflowSize = toolbar->GetArtProvider()->GetElementSize(wxAUI_TBART_OVERFLOW_SIZE);
    const wxRect button(shot.GetWidth() - overflowSize, 0, overflowSize, shot.GetHeight());
    EXPECT_GT(darkPixels(shot, button), 5) << "the overflow arrow is drawn";
    const wxRect lastShown = toolbar->GetToolRect(ID_EDIT_COPY_AS_IMAGE);
    const wxRect gap(lastShown.GetRight() + 2, 0, button.x - lastShown.GetRight() - 3, shot.GetHeight());
    ASSERT_GT(gap.width, 0);
    EXPECT_EQ(darkPixels(shot, gap), 0) << "no tool is drawn cut off before the button";

    int received = 0;
    auto record = [&received](wxCommandEvent& event) { received = event.GetId(); };
    frame->Bind(wxEVT_MENU, record, ID_FILE_EXPORT_PDF);
    frame->Bind(wxEVT_MENU, record, ID_FILE_PRINT);
    clickOverflowAndChoose(toolbar, 2);
    frame->Unbind(wxEVT_MENU, record, ID_FILE_EXPORT_PDF);
    frame->Unbind(wxEVT_MENU, record, ID_FILE_PRINT);

    EXPECT_EQ(menuLines, (Lines{"6008 Als PDF exportieren...", "6011 Drucken..."}));
    EXPECT_EQ(received, ID_FILE_PRINT);
}

} // namespace
