// The Properties pane's label column, as a German user first meets it: at the
// start-up size for a 1024 x 768 screen every label of a line's rows is shown
// whole, with room for the values beside them, and the user drags the column
// narrower; it stays where it was dragged through a rebuild and a resize of
// the pane.
#include <gtest/gtest.h>
#include <wx/propgrid/propgrid.h>

#include <initializer_list>

#include "app/mainWindowSize.h"
#include "app/panes/wx/PropertyWindow.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/ScreenPixels.h"
#include "texts/languageLoader.h"
#include "texts/loadedTranslation.h"

namespace {

// Whether a pixel is text ink on the grid's light background.
bool isInk(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 190;
}

class PropertyLabelColumnTest : public MainFrameFixture {
protected:
    PropertyLabelColumnTest()
    {
        destroyFrame();
        LanguageLoader().load("de");
        const kel::core::dimension2d<kel::s32> size = chooseMainWindowSize(1024, 768);
        buildFrame(wxSize(size.width, size.height));
        page = static_cast<Diagram*>(*frame->GetDocument()->getChildren().begin());
    }
    ~PropertyLabelColumnTest() override
    {
        destroyFrame();
        unloadTranslation();
    }

    void select(WebHierarchicalElement* element)
    {
        frame->SetSelectedElement(element, true, true);
        pump(50);
    }
    wxPropertyGrid* grid() const { return frame->GetPropertyWindow()->GetGrid(); }

    Diagram* page = nullptr;
};

TEST_F(PropertyLabelColumnTest, EveryGermanLabelShowsWholeAndTheUserDragsTheColumn)
{
    ASSERT_STREQ(translatePropertyName("StartArrowHeadSize"), L"Gr\u00F6\u00DFe Startspitze");
    wxPropertyGrid* labels = grid();
    const int splitter = labels->GetSplitterPosition();
    // The longest German label sets the column, with room for the values beside it.
    EXPECT_EQ(splitter, frame->GetPropertyWindow()->GetLabelColumnWidth());
    EXPECT_GE(labels->GetClientSize().x - splitter, labels->FromDIP(PropertyWindow::kValueColumnWidth) - 20);

    // Each row's label, where its ink begins, has its whole extent left of the column's edge.
    WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
    line->drop();
    line->setStartArrowHead(2, nullptr); // shows the size of the start head too
    WebDocumentShapeNode* box = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
    box->drop();
    int checked = 0;
    for (WebHierarchicalElement* element : std::initializer_list<WebHierarchicalElement*>{line, box}) {
        select(element);
        const wxImage shown = pixelsOf(labels);
        for (wxPropertyGridIterator it = labels->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it) {
            wxPGProperty* row = *it;
            if (row->IsCategory())
                continue;
            const wxRect rect = labels->GetPropertyRect(row, row);
            const wxPoint top = labels->CalcScrolledPosition(rect.GetTopLeft());
            if (top.y < 0 || top.y + rect.height > shown.GetHeight())
                continue;
            int inkLeft = -1;
            for (int x = 0; x < splitter && inkLeft < 0; ++x)
                for (int y = top.y + 1; y < top.y + rect.height - 1; ++y)
                    if (isInk(shown, x, y)) {
                        inkLeft = x;
                        break;
                    }
            ASSERT_GE(inkLeft, 0) << row->GetLabel();
            int width = 0;
            int height = 0;
            labels->GetTextExtent(row->GetLabel(), &width, &height);
            EXPECT_LE(inkLeft + width, splitter) << "cut: " << row->GetLabel();
            ++checked;
        }
    }
    EXPECT_GE(checked, 12);

    // The user drags the column narrower by 40 pixels, on a row.
    wxPGProperty* first = nullptr;
    for (wxPropertyGridIterator it = labels->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd() && !first; ++it)
        if (!(*it)->IsCategory())
            first = *it;
    ASSERT_NE(first, nullptr);
    const wxRect rect = labels->GetPropertyRect(first, first);
    const int y = labels->CalcScrolledPosition(rect.GetTopLeft()).y + rect.height / 2;
    {
        dialog_test::Input input;
        input.dragFromTo(labels, wxPoint(splitter, y), wxPoint(splitter - 40, y), 8);
    }
    const int dragged = labels->GetSplitterPosition();
    EXPECT_NEAR(dragged, splitter - 40, 3);

    // A rebuild for another element and a wider pane keep it there.
    select(line);
    EXPECT_EQ(labels->GetSplitterPosition(), dragged);
    PropertyWindow* window = frame->GetPropertyWindow();
    window->SetSize(window->GetSize() + wxSize(60, 0));
    pump(50);
    EXPECT_EQ(labels->GetSplitterPosition(), dragged);
}

} // namespace
