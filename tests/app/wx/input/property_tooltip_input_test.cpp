// The property window's tooltips, with the real pointer: a value the column
// cuts shows whole as the tip; a cell that fits shows none, not the tip a
// cut cell left before; and the value being edited has none over its editor.
#include <gtest/gtest.h>
#include <wx/propgrid/propgrid.h>

#include <string>

#include "app/wx/PropertyWindow.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "tests/app/wx/main_frame_fixture.h"

namespace {

class PropertyTooltipInputTest : public MainFrameFixture {
protected:
    PropertyWindow* properties() const { return frame->GetPropertyWindow(); }
    wxPropertyGrid* grid() const { return properties()->GetGrid(); }

    void settle()
    {
        pump(50);
        dialog_test::pumpUntil([this] { return !properties()->IsRebuildPending(); });
    }
    wxPoint valueCellOf(const char* label) const
    {
        wxPGProperty* row = properties()->FindRow(label);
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
    input.moveTo(grid(), valueCellOf("Name"));
    ASSERT_EQ(tip(), longName.utf8_string());
    input.clickAt(grid(), valueCellOf("Name"));
    ASSERT_TRUE(dialog_test::pumpUntil([this] { return grid()->GetEditorControl() != nullptr; }));
    EXPECT_EQ(tip(), "") << "no tip over the value being edited";
    input.selectAll();
    input.type("Plan");
    input.key(WXK_RETURN);
    settle();
    EXPECT_EQ(wxString(page->getName()), "Plan");
    EXPECT_EQ(tip(), "") << "nothing of the old value after the rebuild";
}
