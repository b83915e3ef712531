// The main window's own toolbar at the start-up size for a 1600 x 1000 and a
// 1024 x 768 screen, in English and in German (a fresh process, as the
// language is chosen once at start-up). Every tool is either drawn whole
// inside the window or listed in the overflow menu, whose button then lies
// inside the window; choosing a tool there sends the tool's own command to
// the main window. With room for every tool the overflow button is hidden.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/mainWindowSize.h"
#include "editor/CommandIds.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/FreshProcess.h"
#include "texts/languageLoader.h"
#include "texts/uiTexts.h"

namespace {

std::string describe(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Stands in for the overflow menu, which would wait for a person: records the
// tools it was asked to list and answers with the one given.
class ChoosingOverflowArt : public wxAuiGenericToolBarArt {
public:
    ChoosingOverflowArt(std::vector<int>& listed, int choice) : listed(listed), choice(choice) {}

    wxAuiToolBarArt* Clone() override { return new ChoosingOverflowArt(listed, choice); }

    int ShowDropDown(wxWindow*, const wxAuiToolBarItemArray& items) override
    {
        for (size_t i = 0; i < items.GetCount(); ++i) {
            if (items[i].GetKind() == wxITEM_NORMAL)
                listed.push_back(items[i].GetId());
        }
        return choice;
    }

private:
    std::vector<int>& listed;
    int choice;
};

class MainToolbarFitTest : public MainFrameFixture {
protected:
    // The tools the toolbar cannot draw whole inside the window; fails on any
    // drawn tool that lies outside it.
    std::vector<int> toolsOutOfSight(wxAuiToolBar* toolbar)
    {
        const wxRect window(frame->GetScreenPosition(), frame->GetSize());
        std::vector<int> hidden;
        for (size_t i = 0; i < toolbar->GetToolCount(); ++i) {
            const wxAuiToolBarItem* item = toolbar->FindToolByIndex(static_cast<int>(i));
            if (item->GetKind() != wxITEM_NORMAL)
                continue;
            if (!toolbar->GetToolFitsByIndex(static_cast<int>(i))) {
                hidden.push_back(item->GetId());
                continue;
            }
            const wxRect tool = toolbar->GetToolRect(item->GetId());
            const wxRect onScreen(toolbar->ClientToScreen(tool.GetPosition()), tool.GetSize());
            EXPECT_TRUE(window.Contains(onScreen))
                << "tool " << item->GetId() << " at " << describe(onScreen) << " outside " << describe(window);
        }
        return hidden;
    }

    // Clicks the overflow button and picks the last hidden tool from its menu.
    void chooseFromOverflow(wxAuiToolBar* toolbar, const std::vector<int>& hidden)
    {
        const int choice = hidden.back();
        std::vector<int> listed;
        toolbar->SetArtProvider(new ChoosingOverflowArt(listed, choice));
        int received = 0;
        auto record = [&received](wxCommandEvent& event) { received = event.GetId(); };
        frame->Bind(wxEVT_MENU, record, choice);

        const wxSize client = toolbar->GetClientSize();
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        click.SetEventObject(toolbar);
        click.SetPosition(wxPoint(client.x - 4, client.y / 2));
        toolbar->GetEventHandler()->ProcessEvent(click);
        pump();
        frame->Unbind(wxEVT_MENU, record, choice);

        EXPECT_EQ(listed, hidden) << "the menu lists exactly the tools out of sight";
        EXPECT_EQ(received, choice) << "the chosen tool's command reaches the main window";
    }

    void checkAtBothScreenSizes()
    {
        const wxSize screens[] = {{1600, 1000}, {1024, 768}};
        for (const wxSize& screen : screens) {
            SCOPED_TRACE(::testing::Message() << "screen " << screen.x << " x " << screen.y);
            destroyFrame();
            const kel::core::dimension2d<kel::s32> size = chooseMainWindowSize(screen.x, screen.y);
            buildFrame(wxSize(size.width, size.height));
            pump(50);

            wxAuiToolBar* toolbar = frame->GetMainToolbar();
            ASSERT_TRUE(toolbar->IsShownOnScreen());
            const wxRect bar(toolbar->GetScreenPosition(), toolbar->GetSize());
            const wxRect window(frame->GetScreenPosition(), frame->GetSize());
            ASSERT_TRUE(window.Contains(bar)) << "toolbar " << describe(bar) << " outside " << describe(window);

            const std::vector<int> hidden = toolsOutOfSight(toolbar);
            EXPECT_EQ(toolbar->GetOverflowVisible(), !hidden.empty());
            if (!hidden.empty())
                chooseFromOverflow(toolbar, hidden);
        }
    }
};

TEST_F(MainToolbarFitTest, EnglishToolsAreInSightOrInTheOverflowMenu)
{
    checkAtBothScreenSizes();
}

TEST_F(MainToolbarFitTest, TheOverflowButtonFollowsTheWindowsWidth)
{
    wxAuiToolBar* toolbar = frame->GetMainToolbar();
    const wxSize wide = frame->GetSize();
    ASSERT_TRUE(toolsOutOfSight(toolbar).empty());
    ASSERT_FALSE(toolbar->GetOverflowVisible());

    frame->SetSize(wxSize(700, wide.y));
    pump(50);
    const std::vector<int> hidden = toolsOutOfSight(toolbar);
    ASSERT_FALSE(hidden.empty()) << "a narrow window hides the last tools";
    EXPECT_EQ(hidden.back(), ID_FILE_PRINT);
    EXPECT_TRUE(toolbar->GetOverflowVisible());
    chooseFromOverflow(toolbar, hidden);

    frame->SetSize(wide);
    pump(50);
    EXPECT_TRUE(toolsOutOfSight(toolbar).empty());
    EXPECT_FALSE(toolbar->GetOverflowVisible()) << "back at full width";
}

TEST_F(MainToolbarFitTest, GermanToolsAreInSightOrInTheOverflowMenu)
{
    if (ranInFreshProcess())
        return;
    LanguageLoader().load("de");
    ASSERT_STREQ(sMenuFilePrint, L"Drucken...") << "the German texts are loaded";
    checkAtBothScreenSizes();
}

} // namespace
