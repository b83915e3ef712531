// The property window's tooltips, with the real pointer: a value the column
// cuts shows whole as the tip; a cell that fits shows none, not the tip a
// cut cell left before; and the value being edited has none over its editor.
#include <gtest/gtest.h>
#include <wx/propgrid/propgrid.h>

#include <string>
#include <vector>

#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainView.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "tests/app/wx/main_frame_fixture.h"

namespace {

class PropertyTooltipInputTest : public MainFrameFixture {
protected:
    PropertyWindow* properties() const { return frame->GetPropertyWindow(); }
    wxPropertyGrid* grid() const { return properties()->GetGrid(); }

    // Lets queued events run first, then waits until the window reports no rebuild pending. Rows
    // and their positions may change until then, so this comes before any row is looked up or a
    // tip is read after a change.
    void settle()
    {
        pump(50);
        dialog_test::pumpUntil([this] { return !properties()->IsRebuildPending(); });
    }
    // Looks the row up anew at each call, as a rebuild may have replaced it. The point lies 12
    // pixels right of the splitter, inside the value column, and half a row down: a row at 40 that
    // is 20 high gives 50. It is then converted from the grid's scrolled content to its window.
    wxPoint valueCellOf(const char* label) const
    {
        wxPGProperty* row = properties()->FindRow(label);
        // EXPECT_NE records the failure and goes on, so the null check below is still needed.
        EXPECT_NE(row, nullptr) << label;
        if (!row)
            return wxPoint();
        return grid()->CalcScrolledPosition(
            wxPoint(grid()->GetSplitterPosition() + 12, row->GetY() + grid()->GetRowHeight() / 2));
    }
    std::string tip() const { return grid()->GetToolTipText().utf8_string(); }

    dialog_test::Input input;
};

} // namespace

TEST_F(PropertyTooltipInputTest, TheTipIsTheCellUnderThePointersAndNoneOverAnEditor)
{
    const wxString longName = "A diagram name far too long for the value column";
    Diagram* page = static_cast<Diagram*>(*frame->GetDocument()->getChildren().begin());
    page->setName(longName.wc_str());
    frame->SetSelectedElement(page, true, true);
    frame->RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
    settle();

    input.moveTo(grid(), valueCellOf("Name"));
    EXPECT_EQ(tip(), longName.utf8_string()) << "a cut value shows whole";
    input.moveTo(grid(), valueCellOf("BorderWidth"));
    EXPECT_EQ(tip(), "") << "a value that fits shows no tip, not the one before";
    // Back to the cut cell, so that a tip is surely set before the click; otherwise the empty tip
    // over the editor would prove nothing.
    input.moveTo(grid(), valueCellOf("Name"));
    ASSERT_EQ(tip(), longName.utf8_string());
    input.clickAt(grid(), valueCellOf("Name"));
    ASSERT_TRUE(dialog_test::pumpUntil([this] { return grid()->GetEditorControl() != nullptr; }));
    EXPECT_EQ(tip(), "") << "no tip over the value being edited";
    // The whole old name is selected, so typing replaces it; Return then commits the new one.
    input.selectAll();
    input.type("Plan");
    input.key(WXK_RETURN);
    settle();
    EXPECT_EQ(wxString(page->getName()), "Plan");
    EXPECT_EQ(tip(), "") << "nothing of the old value after the rebuild";
}

TEST_F(PropertyTooltipInputTest, ThePointerRestingOnACellGetsTheTipOfTheValueShownInItsPlace)
{
    // Pages in front in turn change the values of the same rows in place,
    // under a pointer that does not move.
    const wxString longName = "Another diagram name far too long for the column";
    Diagram* first = static_cast<Diagram*>(*frame->GetDocument()->getChildren().begin());
    first->setName(L"Short");
    Diagram* second = frame->GetDocument()->createPage(nullptr);
    second->setName(longName.wc_str());
    frame->RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
    frame->SetSelectedElement(nullptr, true, true);
    settle();
    // No tip, a tip, then none again: the change is tested in both directions.
    const struct {
        Diagram* front;
        std::string tip;
    } cases[] = {{first, ""}, {second, longName.utf8_string()}, {first, ""}};
    ASSERT_EQ(properties()->FindRow("Type")->GetValueAsString(), "Diagram");
    // Kept to compare at the end: the same pointers in the same order show that no rebuild
    // replaced the rows.
    const std::vector<wxPGProperty*> rows = properties()->GetPropertyList();
    input.moveTo(grid(), valueCellOf("Name"));
    for (const auto& c : cases) {
        frame->GetMainView()->FindOrOpenPage(c.front, true, true);
        settle();
        // Checks the row's value first, so that a wrong tip cannot come from a row still showing
        // the other page.
        ASSERT_EQ(properties()->FindRow("Name")->GetValueAsString(), wxString(c.front->getName()));
        EXPECT_EQ(tip(), c.tip) << c.front->getName();
    }
    EXPECT_EQ(properties()->GetPropertyList(), rows) << "the values changed in place";
}
