// The pane captions stay readable: each caption is drawn by the main window's
// art into a bitmap, active and inactive, in the system's colours and in
// themes that make the wanted text colour vanish (a white active caption with
// white text, as the system's highlight text gives it, and a dark theme), and
// the title's and the close button's pixels are measured against the
// caption's background row by row. The caption of the Diagrams pane once its
// tree has the focus is one of them.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <string>

#include "app/panes/colourContrast.h"
#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/PaneDockArt.h"
#include "tests/app/wx/main_frame_fixture.h"

namespace {

kel::video::SColor colourAt(const wxImage& image, int x, int y)
{
    return kel::video::SColor(255, image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The strongest contrast of a pixel of area against the caption's background
// in the same row, read at column backgroundX (where the caption shows no text).
float strongestContrast(const wxImage& image, const wxRect& area, int backgroundX)
{
    float strongest = 1.f;
    for (int y = area.y; y < area.GetBottom(); ++y) {
        const kel::video::SColor background = colourAt(image, backgroundX, y);
        for (int x = area.x; x <= area.GetRight(); ++x)
            strongest = std::max(strongest, colourContrast::contrastRatio(colourAt(image, x, y), background));
    }
    return strongest;
}

struct SCaptionContrast {
    float title;
    float closeButton;
};

// The caption of pane drawn by art, active or not, as the docking manager
// draws it: the caption with its title, then the close button on it.
SCaptionContrast drawCaption(wxAuiDockArt& art, wxWindow* window, wxAuiPaneInfo pane, bool active)
{
    pane.SetFlag(wxAuiPaneInfo::optionActive, active);
    const int height = art.GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    const int buttonSize = art.GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
    const wxRect caption(0, 0, 300, height);
    const wxRect button(caption.GetRight() - buttonSize - 2, (height - buttonSize) / 2, buttonSize, buttonSize);
    wxBitmap bitmap(caption.width, caption.height);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        art.DrawCaption(dc, window, "Diagrams", caption, pane);
        art.DrawPaneButton(dc, window, wxAUI_BUTTON_CLOSE, wxAUI_BUTTON_STATE_NORMAL, button, pane);
    }
    const wxImage image = bitmap.ConvertToImage();
    // The title sits at the left; between it and the button the caption is bare.
    const int bare = caption.width / 2;
    return {strongestContrast(image, wxRect(0, 0, bare - 10, height), bare), strongestContrast(image, button, bare)};
}

void expectReadable(wxAuiDockArt& art, wxWindow* window, const wxAuiPaneInfo& pane)
{
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        const SCaptionContrast contrast = drawCaption(art, window, pane, active);
        EXPECT_GE(contrast.title, colourContrast::kMinTextContrast) << "the title";
        EXPECT_GE(contrast.closeButton, 3.f) << "the close button";
    }
}

using PaneCaptionsTest = MainFrameFixture;

TEST_F(PaneCaptionsTest, TitlesAndButtonsReadOnEveryCaptionInEveryTheme)
{
    DocGraphExplorer* explorer = frame->GetDocumentExplorer();
    wxAuiManager& manager = frame->GetDockingManager();
    explorer->SetFocus();
    dialog_test::pumpUntil([&] { return manager.GetPane(explorer).HasFlag(wxAuiPaneInfo::optionActive); });
    const wxAuiPaneInfo& pane = manager.GetPane(explorer);
    ASSERT_TRUE(pane.HasFlag(wxAuiPaneInfo::optionActive)) << "the tree's focus makes its pane the active one";
    {
        SCOPED_TRACE("the main window's art in the system's colours");
        expectReadable(*manager.GetArtProvider(), explorer, pane);
    }

    SCaptionTheme whiteOnWhite = SCaptionTheme::fromSystem();
    whiteOnWhite.activeFrom = *wxWHITE;
    whiteOnWhite.activeTo = wxColour(240, 240, 240);
    whiteOnWhite.activeText = *wxWHITE;
    whiteOnWhite.inactiveText = wxColour(230, 230, 230);
    SCaptionTheme dark;
    dark.inactiveFrom = wxColour(60, 60, 60);
    dark.inactiveTo = wxColour(45, 45, 45);
    dark.inactiveText = wxColour(50, 50, 50);
    dark.activeFrom = wxColour(30, 30, 30);
    dark.activeTo = wxColour(20, 20, 40);
    dark.activeText = wxColour(238, 238, 238);
    const std::pair<const char*, SCaptionTheme> themes[] = {{"white on white", whiteOnWhite}, {"dark", dark}};
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme.first);
        PaneDockArt art;
        art.ApplyTheme(theme.second);
        expectReadable(art, explorer, pane);
    }
}

} // namespace
