/*
 * Runs a live main frame and checks what its property pane shows and changes: rows per selection,
 * edits, the file prompt, the colour popup and the undo steps they leave. The first fixture puts
 * one shape on the document's first page and selects it; the second adds a shape and a page with
 * other values. Tests act through select() and edit(), which pump events before returning, so the
 * expectations after them read a settled grid. Two paths matter throughout: a rebuild that makes
 * new rows, and an in-place update that keeps the row objects and changes only their values.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/colorDialogPlacement.h"
#include "app/panes/wx/HTMLColorProperty.h"
#include "app/panes/wx/ImageFileProperty.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainView.h"
#include "dialogs/FloatColorSelectionTransientWindow.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/UndoContract.h"

using kel::video::SColor;
using kel::video::SColorf;

namespace {

class PropertyWindowTest : public MainFrameFixture {
protected:
    PropertyWindowTest()
    {
        // Takes the first child of the document as the page without a check, so the frame must
        // start with a document whose first child is a Diagram.
        page = static_cast<Diagram*>(*frame->GetDocument()->getChildren().begin());
        shape = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
        shape->drop();
        select(shape);
    }

    // Pumps after the selection so that the grid already shows the element when the caller looks
    // up a row.
    void select(WebHierarchicalElement* element)
    {
        frame->SetSelectedElement(element, true, true);
        pump();
    }
    PropertyWindow* window() const { return frame->GetPropertyWindow(); }
    wxPropertyGrid* grid() const { return window()->GetGrid(); }
    wxPGProperty* row(const char* label) const { return window()->FindRow(label); }
    // A missing row gives a marker text instead of a null dereference, so a comparison fails with
    // a readable message.
    wxString text(const char* label) const
    {
        wxPGProperty* property = row(label);
        return property ? property->GetValueAsString() : wxString("<no row>");
    }
    UndoManager* undo() const { return UndoManager::getInstance(true); }

    // Types into a row as the user does: the grid reports the change, and
    // the rebuild it asks for waits for the timer.
    void edit(const char* label, const wxVariant& value)
    {
        wxPGProperty* property = row(label);
        // A fatal assertion here leaves only edit(), not the test that called it; the test goes on
        // with its own checks.
        ASSERT_NE(property, nullptr) << label;
        // ChangePropertyValue validates the value and sends the change events, which plain setting
        // of a property value would not do; the window hears of the edit only through those
        // events.
        grid()->ChangePropertyValue(property, value);
        // Has to be checked before any event is pumped: it shows that the rebuild was put off and
        // did not run inside the change handler, while the grid was still using the row.
        EXPECT_TRUE(window()->IsRebuildPending()) << label;
        dialog_test::pumpUntil([this] { return !window()->IsRebuildPending(); });
        pump();
    }

    Diagram* page = nullptr;
    WebDocumentShapeNode* shape = nullptr;
};

} // namespace

TEST_F(PropertyWindowTest, ShowsTheSelectedElementsRowsUnderTheirCategory)
{
    EXPECT_EQ(window()->GetId(), 666);
    EXPECT_EQ(window()->GetName(), "wxPropertyGridManager");
    ASSERT_NE(row("Type"), nullptr);
    EXPECT_EQ(text("Type"), "Shape");
    EXPECT_FALSE(row("Type")->IsEnabled());
    EXPECT_EQ(window()->GetPropertyList().size(), 10u); // every attribute; not the Type row or the category
    wxPGProperty* mode = row("BackgroundMode");
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(mode->GetParent()->IsCategory());
    EXPECT_EQ(mode->GetParent()->GetLabel(), "Background & Border");
    // ShapeType belongs to no category, so its parent is the invisible root of the grid.
    EXPECT_TRUE(row("ShapeType")->GetParent()->IsRoot());
    EXPECT_NE(dynamic_cast<HTMLColorProperty*>(row("BackgroundColor")), nullptr);
    EXPECT_NE(dynamic_cast<wxLongStringProperty*>(row("Text")), nullptr);
    EXPECT_NE(dynamic_cast<wxBoolProperty*>(row("UseShadow")), nullptr);

    select(page);
    EXPECT_EQ(text("Type"), "Diagram");
    EXPECT_EQ(text("Name"), "New Diagram");
    // Nothing selected shows the page in front, as at start.
    select(shape);
    select(nullptr);
    EXPECT_EQ(text("Type"), "Diagram");
    EXPECT_EQ(text("Name"), "New Diagram");
}

TEST_F(PropertyWindowTest, AnEditIsOneStepAndTheRebuildWaitsForTheTimer)
{
    const int refreshes = window()->GetRefreshCount();
    wxString shown;
    // The row's text is read inside the action, straight after the edit, so it does not depend on
    // anything the undo check does with the value afterwards.
    EXPECT_TRUE(keepsUndoContract(undo(), [this] { return shape->getBorderWidth(); }, [&](UndoManager*) {
        edit("BorderWidth", 7L);
        shown = text("BorderWidth");
    }));
    EXPECT_EQ(shape->getBorderWidth(), 7);
    EXPECT_EQ(shown, "7");
    // The main window's refresh asked for the rebuild once.
    EXPECT_EQ(window()->GetRefreshCount(), refreshes + 1);

    // Values out of range come back clamped.
    edit("ShapeType", 1L);
    // The limit itself is not fixed here: x only has to differ from the typed number, and the row
    // has to print the x the element really holds. The 5 is in range and passes unchanged.
    edit("Position", wxString("-99999999, 5"));
    EXPECT_NE(shape->getPosition().x, -99999999);
    EXPECT_EQ(text("Position"), wxString::Format("%d, 5", shape->getPosition().x));
}

// The row's own reading of a value given to it. A text typed into its field
// reaches it only in the form the row shows; any other is refused and told
// (KeyRoutingInputTest.AColourOrANumberItsRowDoesNotTakeIsToldAndKept).
TEST_F(PropertyWindowTest, TypedColoursReadAsHexNumbersAndShowUpperCase)
{
    struct Case {
        const char* typed;
        kel::u32 colour;
        const char* shown;
    };
    // The expected numbers are alpha, red, green, blue from the top byte down. For ff0000ff the
    // low 24 bits are 0000FF, and with full alpha above them that makes FF0000FF; the row prints
    // the six digits without the alpha.
    const Case cases[] = {
        {"ff0000", 0xFFFF0000u, "FF0000"},
        {"zz", 0xFF000000u, "000000"},       // not a number: opaque black
        {"ff0000ff", 0xFF0000FFu, "0000FF"}, // eight digits: the low 24 bits
        {"  1a2b3c", 0xFF1A2B3Cu, "1A2B3C"},
    };
    for (const Case& c : cases) {
        // All cases edit the same shape in turn. "zz" follows red, so the black it gives comes
        // from reading the text and is not a colour left from before.
        edit("BackgroundColor", wxString(c.typed));
        EXPECT_EQ(shape->getBackgroundColor().color, c.colour) << c.typed;
        EXPECT_EQ(text("BackgroundColor"), c.shown) << c.typed;
    }
}

TEST_F(PropertyWindowTest, ImageRowsChooseAFileThroughThePrompt)
{
    WebDocumentImageNode* image = new WebDocumentImageNode(page, nullptr);
    image->drop();
    select(image);
    wxPGProperty* property = row("ImageName");
    ASSERT_NE(dynamic_cast<ImageFileProperty*>(property), nullptr);

    const std::string path = SKEMIO_SOURCE_DIR "/resources/res/png_comp_text.png";
    // The answers are used up in order: the empty path is the cancelled prompt of the first click,
    // the real path is the choice of the second.
    prompt.chooseFileToOpen(L"");
    prompt.chooseFileToOpen(widePath(path).c_str());
    auto name = [image] { return std::wstring(image->getImageName().c_str()); };
    auto clickButton = [this](UndoManager*) {
        // Selecting with focus opens the row's editor, and the button exists only as that editor's
        // secondary control. The row is looked up by its label on each click, so no pointer is
        // kept across a rebuild.
        grid()->SelectProperty(row("ImageName"), true);
        pump();
        wxWindow* button = grid()->GetEditorControlSecondary();
        ASSERT_NE(button, nullptr);
        // Builds the click by hand, with the button as its source, and starts it at the first
        // handler in the button's chain, as a real click would.
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
        dialog_test::pumpUntil([this] { return !window()->IsRebuildPending(); });
        pump();
    };
    // A cancelled prompt must leave the name alone and add no undo step.
    EXPECT_TRUE(keepsUndoContract(undo(), name, clickButton, UndoStep::None)) << "cancelled";
    EXPECT_TRUE(keepsUndoContract(undo(), name, clickButton)) << "chosen";
    EXPECT_EQ(name(), std::wstring(widePath(path).c_str()));
    // The cancelled prompt is recorded too, so index 1 is the one that chose a file.
    ASSERT_EQ(prompt.asked().size(), 2u);
    EXPECT_EQ(prompt.asked()[1].message, L"Please choose a file to load");
    // rfind with position 0 can match only at the start, so this is a prefix test; further filters
    // may follow the first.
    EXPECT_EQ(prompt.asked()[1].wildcard.rfind(L"All image files (*.jpg;*.jpeg;*.png;*.gif;*.bmp;*.svg;*.webp)", 0),
              0u);
}

TEST_F(PropertyWindowTest, TheColourPopupOpensBesideTheGridAndItsPicksMerge)
{
    // Time stands still from here except where the test advances it, so the gaps that decide
    // merging and reopening are exact.
    FakeClock::install(500000);
    wxPGProperty* colour = row("BackgroundColor");
    grid()->SelectProperty(colour, false);
    window()->ShowColorPopup(grid(), wxColour(0, 0, 255));
    pump();
    FloatColorSelectionTransientWindow* popup = window()->GetColorPopup();
    ASSERT_NE(popup, nullptr);
    const wxRect g = grid()->GetScreenRect();
    const wxRect d = wxDisplay(wxDisplay::GetFromWindow(grid())).GetGeometry();
    // Uses the placement function itself, so this checks which rectangles the window passes to it,
    // not the placement rule. GetRight() and GetBottom() name the last pixel inside: x 10 and
    // width 100 give 109, and the added 1 makes the outer edge 110.
    const kel::core::position2d<kel::s32> expected = placeColorPopup(
        kel::core::rect<kel::s32>(g.x, g.y, g.GetRight() + 1, g.GetBottom() + 1),
        kel::core::dimension2d<kel::s32>(popup->GetSize().x, popup->GetSize().y),
        kel::core::rect<kel::s32>(d.x, d.y, d.GetRight() + 1, d.GetBottom() + 1));
    EXPECT_EQ(popup->GetScreenPosition(), wxPoint(expected.x, expected.y));

    // Picks redraw the pages only, and quick picks undo as one step.
    const int editors = frame->GetMainView()->GetCalls().refreshEditors;
    const int rebuilds = window()->GetRefreshCount();
    const SColor start = shape->getBackgroundColor();
    EXPECT_TRUE(keepsUndoContract(undo(), [this] { return shape->getBackgroundColor().color; }, [this](UndoManager*) {
        // The first colour is the new one and the second the one it replaces: blue to red, then
        // red to green. The 300 between them is short enough for both to become one undo step.
        window()->OnTransientColorChanged(SColorf(1, 0, 0, 1), SColorf(0, 0, 1, 1));
        FakeClock::advance(300);
        window()->OnTransientColorChanged(SColorf(0, 1, 0, 1), SColorf(1, 0, 0, 1));
        window()->OnTransientColorChanged(SColorf(0, 1, 0, 1), SColorf(0, 1, 0, 1)); // no change: nothing
    })) << "picks within a second";
    EXPECT_EQ(shape->getBackgroundColor().color, 0xFF00FF00u);
    // Three calls but two redraws, since the last pick has equal colours and is dropped.
    EXPECT_EQ(frame->GetMainView()->GetCalls().refreshEditors, editors + 2);
    EXPECT_EQ(window()->GetRefreshCount(), rebuilds);
    EXPECT_EQ(text("BackgroundColor"), HTMLColorProperty::TextOfColour(start)); // the row waits for the popup

    popup->Dismiss();
    dialog_test::pumpUntil([this] { return !window()->IsRebuildPending(); });
    pump();
    EXPECT_EQ(text("BackgroundColor"), "00FF00");

    // The click that dismissed the popup does not open it again; a later one does.
    FakeClock::advance(1000);
    // The row is fetched again because the pointer taken at the start of the test dates from
    // before the rebuild.
    grid()->SelectProperty(row("BackgroundColor"), false);
    window()->ShowColorPopup(grid(), wxColour(0, 0, 255));
    window()->GetColorPopup()->Dismiss();
    // 150 after the dismissal still counts as the same click, so no popup appears; another 1000
    // makes it 1150, and the popup opens.
    FakeClock::advance(150);
    window()->ShowColorPopup(grid(), wxColour(0, 0, 255));
    EXPECT_EQ(window()->GetColorPopup(), nullptr);
    FakeClock::advance(1000);
    window()->ShowColorPopup(grid(), wxColour(0, 0, 255));
    ASSERT_NE(window()->GetColorPopup(), nullptr);
    window()->GetColorPopup()->Dismiss();
    pump();
    FakeClock::uninstall();
}

TEST_F(PropertyWindowTest, ATypedColourSwitchesAMultiPolygonToItsOwnColours)
{
    WebDocumentMultiPolyNode* poly = new WebDocumentMultiPolyNode(page, nullptr);
    poly->drop();
    select(poly);
    // Colour and flag are compared as one state, so the undo check covers both together and would
    // notice a flag left behind.
    auto state = [poly] { return std::make_tuple(poly->getBackgroundColor().color, poly->getUseUserColors()); };
    EXPECT_TRUE(keepsUndoContract(undo(), state, [this](UndoManager*) { edit("BackgroundColor", wxString("00ff00")); }));
    EXPECT_EQ(poly->getUseUserColors(), 1);
}

TEST(PropertyWindowRows, AnEnumerationWithoutItsLiteralShowsNoChoice)
{
    dialog_test::ShownFrame frame;
    wxPropertyGrid* grid = new wxPropertyGrid(frame.get(), wxID_ANY, wxDefaultPosition, wxSize(300, 200));
    SPropertyRow row;
    row.kind = PropertyRowKind::Enum;
    row.label = L"Mode";
    row.choices.pushBack(L"One");
    row.choices.pushBack(L"Two");
    struct Case {
        kel::s32 number;
        int selection;
        const char* shown;
    };
    const Case cases[] = {{1, 1, "Two"}, {-1, -1, ""}};
    for (const Case& c : cases) {
        row.number = c.number;
        // The second argument is 2 for the first case and 0 for the second: the two rows on this
        // grid get different numbers, and -1 never reaches the unsigned cast.
        wxPGProperty* property = grid->Append(PropertyWindow::MakeProperty(row, static_cast<std::size_t>(c.selection + 1)));
        EXPECT_EQ(property->GetChoiceSelection(), c.selection);
        EXPECT_EQ(property->GetValueAsString(), c.shown);
    }
    row.kind = PropertyRowKind::None;
    // A row without a kind makes no property, so callers have to expect null.
    EXPECT_EQ(PropertyWindow::MakeProperty(row, 0), nullptr);
}

TEST_F(PropertyWindowTest, AnEditKeepsTheGridWhereTheUserScrolledIt)
{
    // A short pane, so the shape's rows need scrolling.
    frame->SetSize(wxSize(1100, 430));
    pump(50);
    select(shape);
    // Part of the way down (at the very bottom the toolkit rounds the last
    // partial row either way).
    grid()->Scroll(0, 3);
    pump();
    const wxPoint scrolled = grid()->GetViewStart();
    // If every row fitted, the view would stay at 0 and the checks below would prove nothing.
    ASSERT_EQ(scrolled.y, 3) << "the pane is tall enough for every row";

    // The rebuild after the edit waits for the timer and still keeps the view;
    // a refresh from elsewhere (a new selection) starts at the top.
    edit("UseShadow", true);
    EXPECT_EQ(grid()->GetViewStart(), scrolled);
    // The detour over the page is needed: its rows differ from the shape's, so coming back builds
    // the rows anew.
    select(page);
    select(shape);
    EXPECT_EQ(grid()->GetViewStart().y, 0);
}

namespace {

// Every row of the grid, categories included, as "label=value" in grid order.
std::vector<std::string> gridRows(const wxPropertyGrid* grid)
{
    // One string holds label and value, so a single vector comparison covers order, names and
    // values, including rows inside folded categories.
    std::vector<std::string> rows;
    for (wxPropertyGridConstIterator it = grid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
        rows.push_back(((*it)->GetLabel() + "=" + (*it)->GetValueAsString()).utf8_string());
    return rows;
}

class PropertyWindowSameRowsTest : public PropertyWindowTest {
protected:
    PropertyWindowSameRowsTest()
    {
        other = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
        other->setShapeType(1);
        other->setPosition(70, 90);
        other->setBackgroundColor(SColor(0xFF102030));
        other->setBorderWidth(5);
        // Negating the first shape's flag makes the two differ whatever the default is.
        other->setUseShadow(!shape->getUseShadow());
        other->drop();
        second = frame->GetDocument()->createPage(nullptr);
        second->setName(L"Second");
        frame->RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
        pump();
    }

    // The rows a rebuild shows for element: another kind of element first.
    std::vector<std::string> rebuiltRows(WebHierarchicalElement* element)
    {
        select(element == shape ? static_cast<WebHierarchicalElement*>(page) : shape);
        select(element);
        return gridRows(grid());
    }

    WebDocumentShapeNode* other = nullptr;
    Diagram* second = nullptr;
};

} // namespace

TEST_F(PropertyWindowSameRowsTest, SwitchingBetweenLikeElementsChangesTheValuesInPlace)
{
    // Pages in front with nothing selected, and nodes of one kind: each shows
    // what a rebuild shows for it, in the rows already there.
    const struct {
        const char* what;
        WebHierarchicalElement* a;
        WebHierarchicalElement* b;
        std::function<void(WebHierarchicalElement*)> show;
    } cases[] = {
        {"pages through their tabs", page, second,
         [this](WebHierarchicalElement* p) {
             // Clears the selection first, since the pane shows the page in front only while
             // nothing is selected.
             frame->SetSelectedElement(nullptr, true, true);
             frame->GetMainView()->FindOrOpenPage(p, true, true);
             pump();
         }},
        {"shapes of one page", shape, other, [this](WebHierarchicalElement* e) { select(e); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> rowsOfA = rebuiltRows(c.a);
        const std::vector<std::string> rowsOfB = rebuiltRows(c.b);
        // With equal rows, a switch that updated nothing would pass unnoticed.
        ASSERT_NE(rowsOfA, rowsOfB);
        c.show(c.a);
        ASSERT_EQ(gridRows(grid()), rowsOfA);
        // Holds the row objects themselves; finding the same pointers after four switches shows
        // that only values changed.
        const std::vector<wxPGProperty*> properties = window()->GetPropertyList();
        const int refreshes = window()->GetRefreshCount();
        for (int round = 0; round < 2; ++round) {
            c.show(c.b);
            EXPECT_EQ(gridRows(grid()), rowsOfB) << round;
            c.show(c.a);
            EXPECT_EQ(gridRows(grid()), rowsOfA) << round;
        }
        // An in-place update counts as a refresh too, so the number grows although no row is
        // replaced.
        EXPECT_GT(window()->GetRefreshCount(), refreshes);
        EXPECT_EQ(window()->GetPropertyList(), properties) << "the same rows, not new ones";
    }
}

TEST_F(PropertyWindowSameRowsTest, AnInPlaceUpdateKeepsTheViewAndARebuildStartsAfresh)
{
    // A short pane, so the shape's rows need scrolling.
    frame->SetSize(wxSize(1100, 430));
    pump(50);
    select(shape);
    grid()->SelectProperty(row("ShapeType"), false);
    grid()->Scroll(0, 2);
    pump();
    const wxPoint scrolled = grid()->GetViewStart();
    ASSERT_EQ(scrolled.y, 2) << "the pane is tall enough for every row";

    select(other);
    EXPECT_EQ(grid()->GetViewStart(), scrolled);
    ASSERT_NE(grid()->GetSelection(), nullptr);
    EXPECT_EQ(grid()->GetSelection()->GetLabel(), "ShapeType");
    // The selected row must be the live one, carrying the new shape's value.
    EXPECT_EQ(grid()->GetSelection()->GetValueAsString(), row("ShapeType")->GetValueAsString());
    EXPECT_EQ(text("BorderWidth"), "5");

    // A folded category stays folded.
    wxPGProperty* category = row("BackgroundMode")->GetParent();
    ASSERT_TRUE(category->IsCategory());
    grid()->Collapse(category);
    select(shape);
    EXPECT_FALSE(row("BackgroundMode")->GetParent()->IsExpanded());
    EXPECT_EQ(text("BorderWidth"), wxString::Format("%d", shape->getBorderWidth()));

    // Other rows: built afresh, at the top, nothing selected, all expanded.
    select(page);
    EXPECT_EQ(text("Type"), "Diagram");
    EXPECT_EQ(row("ShapeType"), nullptr);
    EXPECT_EQ(grid()->GetSelection(), nullptr);
    select(other);
    EXPECT_EQ(grid()->GetViewStart().y, 0);
    EXPECT_EQ(text("Type"), "Shape");
    EXPECT_EQ(text("BorderWidth"), "5");
    EXPECT_TRUE(row("BackgroundMode")->GetParent()->IsExpanded());
    EXPECT_EQ(window()->GetPropertyList().size(), 10u);
}

TEST_F(PropertyWindowSameRowsTest, ARowShowsTheValueTakenNotTheTextTyped)
{
    // The element keeps the value it had: the row still shows what it holds.
    const struct {
        const char* what;
        WebHierarchicalElement* element;
        const char* label;
        const char* before; // typed and entered first
        const char* typed;
        const char* shown;
    } cases[] = {
        {"a colour that is no number, over black", shape, "BackgroundColor", "000000", "zz", "000000"},
        {"the name of the other page", second, "Name", "Third", "New Diagram", "Third"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.element);
        edit(c.label, wxString(c.before));
        ASSERT_EQ(text(c.label), c.before);
        // edit() also expects a pending rebuild here, so an edit that changes nothing in the
        // element must still ask for one; that is what puts the held value back in the row.
        edit(c.label, wxString(c.typed));
        EXPECT_EQ(text(c.label), c.shown);
    }
}

TEST_F(PropertyWindowSameRowsTest, TheOpenEditorShowsTheValueOfTheElementSwitchedTo)
{
    // The row being edited keeps its editor open through an in-place update;
    // the editor must show the new element's value, not the one it opened on.
    auto editorText = [this]() -> std::string {
        // The cast gives null both for no editor and for one that is not a text field, and the
        // marker then fails the comparison.
        const auto* field = wxDynamicCast(grid()->GetEditorControl(), wxTextCtrl);
        return field ? field->GetValue().utf8_string() : "<no editor>";
    };
    for (const char* label : {"BorderWidth", "Position", "BackgroundColor"}) {
        SCOPED_TRACE(label);
        select(shape);
        // Both texts are read before an editor is open, to have values to compare the field with
        // later.
        const std::string ofShape = text(label).utf8_string();
        select(other);
        const std::string ofOther = text(label).utf8_string();
        ASSERT_NE(ofShape, ofOther);
        select(shape);
        ASSERT_TRUE(grid()->SelectProperty(row(label), true));
        pump();
        ASSERT_EQ(editorText(), ofShape);
        for (int round = 0; round < 2; ++round) {
            select(other);
            // Comparing pointers shows that the selection survived on the same row object, which
            // keeps its editor open.
            ASSERT_EQ(grid()->GetSelection(), row(label)) << "the rows stayed";
            EXPECT_EQ(editorText(), ofOther) << round;
            select(shape);
            EXPECT_EQ(editorText(), ofShape) << round;
        }
    }
}
