// Both formatting rows of a document tab in the real main window at its
// start-up size for a 1600 x 1000 and for a 1024 x 768 screen, on a diagram
// page and on a mind-map page (whose text row has the most controls). Every
// toolbar of a row is as wide as its tools (GTK would otherwise hide the last
// ones behind an overflow arrow, whose menu cannot hold a control), lies
// inside the tab, and every control lies inside its toolbar: the row wraps
// rather than cutting anything off.
#include <gtest/gtest.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/mainWindowSize.h"
#include "app/wx/MainView.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebMindMap.h"
#include "editor/CommandIds.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentLineNode.h"
#include "tests/app/wx/main_frame_fixture.h"

namespace {

wxRect screenRect(const wxWindow* window)
{
    return wxRect(window->GetScreenPosition(), window->GetSize());
}

std::string describe(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Every toolbar of the row and every control on it can be reached in the tab.
void expectRowReachable(WebDocumentView* tab, const std::vector<wxToolBar*>& bars)
{
    const wxRect visible = screenRect(tab).Intersect(screenRect(wxGetTopLevelParent(tab)));
    int lowest = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        wxToolBar* bar = bars[i];
        SCOPED_TRACE(::testing::Message() << "toolbar " << i);
        ASSERT_TRUE(bar->IsShownOnScreen());
        const wxRect barRect = screenRect(bar);
        EXPECT_GE(bar->GetSize().x, bar->GetBestSize().x) << "narrower than its tools";
        EXPECT_TRUE(visible.Contains(barRect)) << describe(barRect) << " outside the tab " << describe(visible);
        lowest = std::max(lowest, barRect.GetBottom());
        for (size_t t = 0; t < bar->GetToolsCount(); ++t) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(t));
            if (!tool->IsControl())
                continue;
            wxControl* control = tool->GetControl();
            EXPECT_TRUE(control->IsShownOnScreen()) << "control id " << control->GetId();
            EXPECT_TRUE(barRect.Contains(screenRect(control)))
                << "control id " << control->GetId() << " at " << describe(screenRect(control)) << " cut off in "
                << describe(barRect);
        }
    }
    // The canvas starts below the last line of the row.
    EXPECT_GT(screenRect(tab->GetEditor()).GetTop(), lowest);
}

class TabToolbarsFitTest : public MainFrameFixture {
protected:
    WebDocumentView* openPage(Diagram* page)
    {
        frame->OpenPage(page, true);
        pump(50);
        WebDocumentView* tab = frame->GetMainView()->GetCurrentPageView();
        return tab;
    }
};

TEST_F(TabToolbarsFitTest, EveryControlOfBothRowsIsReachableAtTheStartUpSize)
{
    const wxSize screens[] = {{1600, 1000}, {1024, 768}};
    for (const wxSize& screen : screens) {
        SCOPED_TRACE(::testing::Message() << "screen " << screen.x << " x " << screen.y);
        destroyFrame();
        const kel::core::dimension2d<kel::s32> size = chooseMainWindowSize(screen.x, screen.y);
        buildFrame(wxSize(size.width, size.height));

        Diagram* page = frame->GetDocument()->createPage(nullptr);
        WebDocumentView* tab = openPage(page);
        ASSERT_NE(tab, nullptr);
        {
            SCOPED_TRACE("text row");
            expectRowReachable(tab, tab->GetTextToolbars());
        }
        auto* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
        line->drop();
        frame->SetSelectedElement(line, true, true);
        pump(50);
        ASSERT_TRUE(tab->IsLineToolbarShown());
        {
            SCOPED_TRACE("line row");
            expectRowReachable(tab, tab->GetLineToolbars());
        }

        WebDocumentView* mindMapTab = openPage(frame->GetDocument()->createMindMap(nullptr));
        ASSERT_NE(mindMapTab, nullptr);
        ASSERT_NE(mindMapTab, tab);
        SCOPED_TRACE("mind-map text row");
        expectRowReachable(mindMapTab, mindMapTab->GetTextToolbars());
        // "Show Properties" stays at the row's right edge, after its space.
        wxToolBar* last = mindMapTab->GetTextToolbars().back();
        EXPECT_NE(last->FindById(ID_VIEW_PROPERTIES), nullptr);
    }
}

} // namespace
