/*
 * Checks a combo box that keeps a bitmap beside each item: the size its first bitmap fixes, index
 * limits, the order of bitmaps through inserts and deletes, drawing, colours, fonts and
 * repainting. Drawing tests call the exposed hooks directly on a white bitmap and look for red
 * pixels as the picture and dark ones as the text. The popup and repaint tests instead need the
 * shown frame and a pumped event loop. Controls are children of the fixture's frame and go with it
 * unless a test destroys them earlier.
 */
#include <gtest/gtest.h>

#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <string>
#include <vector>

#include "combo_box_test_support.h"
#include "tests/support/WindowDriving.h"

namespace {

using dialog_test::pump;
using dialog_test::pumpUntil;

class IconComboBoxTest : public ComboBoxFrameTest {
protected:
    // The default is a read-only box without a text field; style 0 gives an editable one, whose
    // field GetTextCtrl() returns.
    TestIconComboBox* make(long style = wxCB_READONLY, int n = 0, const wxString* choices = nullptr)
    {
        return new TestIconComboBox(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(240, -1), n, choices,
                                    style);
    }

    // Each bitmap's red channel names it.
    static std::vector<int> bitmapTags(const IconComboBox& combo)
    {
        std::vector<int> tags;
        for (unsigned int i = 0; i < combo.GetCount(); ++i) {
            const wxBitmap bitmap = combo.GetItemBitmap(i);
            // An empty bitmap becomes -1, which cannot be mistaken for a red channel of 0 to 255.
            tags.push_back(bitmap.IsOk() ? bitmap.ConvertToImage().GetRed(0, 0) : -1);
        }
        return tags;
    }
    // All tagged bitmaps are 16 by 16, so the check against the first bitmap's size does not
    // refuse them. A tag has to fit a colour channel, 0 to 255.
    static wxBitmap tagged(int tag) { return solidBitmap(wxColour(tag, 0, 0), 16, 16); }

    static std::vector<std::string> texts(const IconComboBox& combo)
    {
        std::vector<std::string> out;
        for (unsigned int i = 0; i < combo.GetCount(); ++i)
            out.push_back(std::string(combo.GetString(i).utf8_str()));
        return out;
    }

    // Two sizes of one colour: the first to be added fixes the column, and the other then serves
    // as the mismatch.
    const wxBitmap red = solidBitmap(*wxRED, 64, 32);
    const wxBitmap small = solidBitmap(*wxRED, 16, 16);
};

} // namespace

TEST_F(IconComboBoxTest, TheFirstBitmapFixesTheSizeAndTheColumn)
{
    TestIconComboBox* combo = make();
    EXPECT_EQ(combo->GetBitmapSize(), wxSize(0, 0));
    EXPECT_EQ(combo->GetBitmapColumnWidth(), 0);
    EXPECT_EQ(combo->GetCustomPaintWidth(), 0);
    // The list is still empty here, so index 0 has no item and the row height comes from the text
    // alone.
    EXPECT_EQ(combo->OnMeasureItem(0), combo->GetCharHeight());
    // An item without a bitmap leaves the size open, so the bitmap of the next item still counts
    // as the first.
    EXPECT_EQ(combo->Append("plain"), 0);

    EXPECT_EQ(combo->Append("Solid", red), 1);
    EXPECT_EQ(combo->GetBitmapSize(), wxSize(64, 32));
    // The column is 64 + 8 = 72 wide and the custom paint width 64 + 5 = 69. A row needs 32 + 2 =
    // 34 pixels unless the text is taller.
    EXPECT_EQ(combo->GetBitmapColumnWidth(), 72);
    EXPECT_EQ(combo->GetCustomPaintWidth(), 69);
    EXPECT_EQ(combo->OnMeasureItem(1), std::max(combo->GetCharHeight(), 34));
    EXPECT_EQ(combo->OnMeasureItemWidth(1), combo->GetTextExtent("Solid").x + 72);

    // Another size is refused and adds nothing; the setter stores it anyway.
    EXPECT_EQ(combo->Append("Small", small), -1);
    EXPECT_EQ(combo->Insert("Small", small, 0), -1);
    EXPECT_EQ(combo->GetCount(), 2u);
    combo->SetItemBitmap(1, small);
    EXPECT_EQ(combo->GetItemBitmap(1).GetSize(), wxSize(16, 16));
    // The size stays that of the first bitmap even though item 1 now holds a smaller one, so the
    // text column does not move.
    EXPECT_EQ(combo->GetBitmapSize(), wxSize(64, 32));
    // Items without a bitmap have an empty one, and never lose their place.
    EXPECT_FALSE(combo->GetItemBitmap(0).IsOk());
    EXPECT_EQ(combo->Append("text only"), 2);
}

TEST_F(IconComboBoxTest, AnEditableComboMovesItsTextFieldRightOfTheBitmap)
{
    TestIconComboBox* combo = make(0);
    ASSERT_NE(combo->GetTextCtrl(), nullptr);
    // Taken before the first bitmap is added, because that call is what moves the field.
    const wxRect before = combo->GetTextCtrl()->GetRect();
    combo->Append("Solid", red);
    const wxRect after = combo->GetTextCtrl()->GetRect();
    EXPECT_GE(after.x, combo->GetCustomPaintWidth());
    // Just the left edge moves: the field gives up the width the bitmap takes and still ends where
    // it did.
    EXPECT_EQ(after.GetRight(), before.GetRight());
    EXPECT_GT(after.width, 0);
}

TEST_F(IconComboBoxTest, IndexesOutOfRangeChangeNothing)
{
    TestIconComboBox* combo = make();
    combo->Append("a", tagged(10));
    combo->Append("b", tagged(20));
    // Cast to unsigned, -1 becomes the largest value and so lies past the end as well; 2 is the
    // first index beyond the two items.
    for (const int index : {-1, 2, 1000}) {
        SCOPED_TRACE(index);
        combo->SetItemBitmap(static_cast<unsigned int>(index), tagged(99));
        EXPECT_FALSE(combo->GetItemBitmap(static_cast<unsigned int>(index)).IsOk());
        combo->Delete(static_cast<unsigned int>(index));
        EXPECT_EQ(bitmapTags(*combo), (std::vector<int>{10, 20}));
    }
    // With two items, position 2 is the end and is accepted as an append, while 3 would leave a
    // gap and is refused with or without a bitmap.
    EXPECT_EQ(combo->Insert("c", tagged(30), 3), -1);
    EXPECT_EQ(combo->Insert("c", 3), -1);
    EXPECT_EQ(combo->Insert("c", tagged(30), 2), 2);
    EXPECT_EQ(texts(*combo), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(IconComboBoxTest, BitmapsFollowTheirItems)
{
    const wxString initial[] = {"first", "second"};
    TestIconComboBox* combo = make(wxCB_READONLY, 2, initial);
    // Items passed to the constructor have an empty bitmap each, so later inserts and deletes
    // start from matching lists.
    EXPECT_EQ(bitmapTags(*combo), (std::vector<int>{-1, -1}));
    EXPECT_EQ(combo->Append("third", tagged(30)), 2);
    EXPECT_EQ(combo->Insert("zeroth", tagged(5), 0), 0);
    EXPECT_EQ(bitmapTags(*combo), (std::vector<int>{5, -1, -1, 30}));
    // Removes "first" together with its empty bitmap: the tags 5, -1, -1, 30 become 5, -1, 30, and
    // 30 still belongs to "third".
    combo->Delete(1);
    EXPECT_EQ(texts(*combo), (std::vector<std::string>{"zeroth", "second", "third"}));
    EXPECT_EQ(bitmapTags(*combo), (std::vector<int>{5, -1, 30}));
    // Items added through the toolkit's own calls get an empty bitmap in place.
    combo->wxOwnerDrawnComboBox::Insert(wxArrayString(2, initial), 1);
    // The two new items take places 1 and 2 and push the rest back, so 5, -1, 30 becomes 5, -1,
    // -1, -1, 30.
    EXPECT_EQ(bitmapTags(*combo), (std::vector<int>{5, -1, -1, -1, 30}));

    // In a sorted list each bitmap goes where the toolkit put its item.
    TestIconComboBox* sorted = make(wxCB_READONLY | wxCB_SORT);
    EXPECT_EQ(sorted->Append("m", tagged(13)), 0);
    EXPECT_EQ(sorted->Append("z", tagged(26)), 1);
    // Added last but sorted to the front, so the result is 0. A bitmap stored at the end would
    // leave the tags as 13, 26, 1 beside the texts a, m, z.
    EXPECT_EQ(sorted->Append("a", tagged(1)), 0);
    EXPECT_EQ(texts(*sorted), (std::vector<std::string>{"a", "m", "z"}));
    EXPECT_EQ(bitmapTags(*sorted), (std::vector<int>{1, 13, 26}));
}

TEST_F(IconComboBoxTest, ClearingForgetsTheBitmapSize)
{
    TestIconComboBox* combo = make();
    combo->Append("Solid", red);
    combo->Clear();
    EXPECT_EQ(combo->GetCount(), 0u);
    EXPECT_EQ(combo->GetBitmapSize(), wxSize(0, 0));
    EXPECT_EQ(combo->GetBitmapColumnWidth(), 0);
    EXPECT_EQ(combo->GetCustomPaintWidth(), 0);
    // Accepted although it differs from the 64 by 32 bitmap before: after clearing, this one is
    // the first again and makes the column 16 + 8 = 24 wide.
    EXPECT_EQ(combo->Append("Small", small), 0);
    EXPECT_EQ(combo->GetBitmapColumnWidth(), 24);
    EXPECT_FALSE(combo->GetItemBitmap(1).IsOk());

    // Set clears first too.
    combo->Set(wxArrayString(1, wxString("only")));
    EXPECT_EQ(combo->GetBitmapSize(), wxSize(0, 0));
    EXPECT_EQ(bitmapTags(*combo), (std::vector<int>{-1}));
}

TEST_F(IconComboBoxTest, ListRowsDrawTheBitmapCentredInItsColumnAndTheText)
{
    TestIconComboBox* combo = make();
    combo->Append("Solid", red);
    combo->Append("Small", red);
    // Appending the small bitmap would be refused for its size, so the item is added with the
    // large one and changed through the setter, which does not check.
    combo->SetItemBitmap(1, small);
    const wxRect row(0, 0, 240, 40);
    struct Case {
        int item;
        int left; // first red column
        int width;
        int top;
    };
    // x = (used width - width) / 2 + 4, y = (row height - height) / 2.
    for (const Case& c : {Case{0, 4, 64, 4}, Case{1, 28, 16, 12}}) {
        SCOPED_TRACE(c.item);
        const wxImage image = render([&](wxDC& dc) { combo->OnDrawItem(dc, row, c.item, 0); }, combo->GetFont());
        // The used width is 64 for both items. The large bitmap lands at x = (64 - 64) / 2 + 4 =
        // 4, y = (40 - 32) / 2 = 4; the small one at x = (64 - 16) / 2 + 4 = 28, y = (40 - 16) / 2
        // = 12. The height follows from the width, as there are just these two sizes.
        EXPECT_EQ(boundsOf(image, isRed), wxRect(c.left, c.top, c.width, c.width == 64 ? 32 : 16));
        const wxRect ink = boundsOf(image, isInk);
        ASSERT_FALSE(ink.IsEmpty());
        // The limit is the same for both items: the text behind the narrow bitmap starts no
        // further left than that behind the wide one.
        EXPECT_GE(ink.x, 73); // after the column
    }
}

TEST_F(IconComboBoxTest, TheClosedControlShowsThePlaceholderAloneWhileShown)
{
    const wxRect face(0, 0, 240, 40);
    struct Case {
        const char* what;
        long style;
        const char* placeholder;
        bool shown;
        bool red;
        bool ink;
    };
    // A placeholder takes the place of the bitmap as well as the item's text, so no red is
    // expected with it, and while the frame is hidden nothing is drawn at all.
    const Case cases[] = {
        {"read-only", wxCB_READONLY, "", true, true, true},
        {"placeholder", wxCB_READONLY, "Style", true, false, true},
        {"placeholder while hidden", wxCB_READONLY, "Style", false, false, false},
        // An editable combo box shows its text in its own field.
        {"editable", 0, "", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestIconComboBox* combo = make(c.style);
        combo->Append("Solid", red);
        combo->SetSelection(0);
        combo->SetPlaceholderText(c.placeholder);
        // Hiding the parent is enough to take the control off the screen. The hook is called
        // directly below, so it runs even then.
        frame->Show(c.shown);
        const wxImage image = render(
            [&](wxDC& dc) { combo->OnDrawItem(dc, face, 0, wxODCB_PAINTING_CONTROL); }, combo->GetFont());
        EXPECT_EQ(!boundsOf(image, isRed).IsEmpty(), c.red);
        EXPECT_EQ(!boundsOf(image, isInk).IsEmpty(), c.ink);
        // Shown again before the next case, whose control would otherwise be created on a hidden
        // frame.
        frame->Show();
        combo->Destroy();
    }

    // The placeholder is its own text, not the item's, drawn at the text margin.
    TestIconComboBox* combo = make();
    combo->Append("Solid", red);
    combo->SetSelection(0);
    combo->SetPlaceholderText("Style");
    const wxImage withPlaceholder = render(
        [&](wxDC& dc) { combo->OnDrawItem(dc, face, 0, wxODCB_PAINTING_CONTROL); }, combo->GetFont());
    // Draws the expected word by itself in the same font. Equal ink widths then show that the
    // control drew "Style" and not "Solid"; a negative margin counts as zero.
    const wxImage text = render([&](wxDC& dc) { dc.DrawText("Style", std::max(0, combo->GetMargins().x), 0); },
                                combo->GetFont());
    EXPECT_EQ(boundsOf(withPlaceholder, isInk).GetWidth(), boundsOf(text, isInk).GetWidth());
    // Ink left of 72 shows that the placeholder does not keep the bitmap column free.
    EXPECT_LT(boundsOf(withPlaceholder, isInk).x, 72);
}

TEST_F(IconComboBoxTest, ASelectedRowHighlightsItsTextOnly)
{
    TestIconComboBox* combo = make();
    combo->Append("Solid", red);
    const wxRect row(0, 0, 240, 40);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxImage image = render(
        [&](wxDC& dc) { combo->OnDrawBackground(dc, row, 0, wxODCB_PAINTING_SELECTED); }, combo->GetFont());
    // The highlight starts 2 pixels after the custom paint width, at 69 + 2 = 71, and is the
    // text's width plus 4 wide. The - 1 makes right the last column inside it, so that both ends
    // can be probed.
    const int left = combo->GetCustomPaintWidth() + 2;
    const int right = left + combo->GetTextExtent("Solid").x + 4 - 1;
    auto isHighlight = [&](int x, int y) {
        return image.GetRed(x, y) == highlight.Red() && image.GetGreen(x, y) == highlight.Green() &&
               image.GetBlue(x, y) == highlight.Blue();
    };
    EXPECT_TRUE(isHighlight(left, 20));
    EXPECT_TRUE(isHighlight(right, 20));
    EXPECT_FALSE(isHighlight(right + 2, 20));
    EXPECT_FALSE(isHighlight(left - 2, 20)); // the bitmap column keeps the list's background
    // The top pixel line of the row stays unfilled, so the highlight does not cover the full row
    // height.
    EXPECT_FALSE(isHighlight(left, 0));
}

// The toolkit's combo box look is kept once per run: every control still
// takes the colours the toolkit's own owner-drawn combo box takes beside it,
// on a parent of its own colour too, and after a theme change.
TEST_F(IconComboBoxTest, TakesTheColoursOfTheToolkitsOwnComboBox)
{
    wxPanel* tinted = new wxPanel(frame);
    tinted->SetBackgroundColour(wxColour(10, 120, 30));
    tinted->SetForegroundColour(wxColour(200, 0, 90));
    // A colour the panel keeps to itself: the combo box takes it all the same.
    wxPanel* own = new wxPanel(frame);
    own->SetOwnBackgroundColour(wxColour(90, 20, 160));
    const struct {
        const char* name;
        wxWindow* parent;
        long style;
        bool themeChanged;
    } cases[] = {
        {"read-only", frame, wxCB_READONLY, false},
        {"editable", frame, wxCB_DROPDOWN, false},
        {"tinted parent", tinted, wxCB_READONLY, false},
        {"tinted parent, editable", tinted, wxCB_DROPDOWN, false},
        {"after a theme change", frame, wxCB_DROPDOWN, true},
        {"tinted parent after a theme change", tinted, wxCB_READONLY, true},
        {"parent colour not inherited", own, wxCB_READONLY, false},
        {"parent colour not inherited, editable", own, wxCB_DROPDOWN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IconComboBox* combo = new IconComboBox(c.parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                               wxDefaultSize, 0, nullptr, c.style);
        if (c.themeChanged) {
            // ProcessEvent runs the handlers before it returns, so the comparisons below already
            // see their effect. The system's theme itself does not change.
            wxSysColourChangedEvent changed;
            changed.SetEventObject(combo);
            combo->GetEventHandler()->ProcessEvent(changed);
        }
        // The reference gets the same parent and style as the control under test, since both can
        // affect the colours it takes.
        wxOwnerDrawnComboBox* toolkits = new wxOwnerDrawnComboBox(c.parent, wxID_ANY, wxEmptyString,
                                                                  wxDefaultPosition, wxDefaultSize, 0, nullptr, c.style);
        EXPECT_EQ(combo->GetForegroundColour(), toolkits->GetForegroundColour());
        EXPECT_EQ(combo->GetBackgroundColour(), toolkits->GetBackgroundColour());
        // Has to be an ASSERT: the lines below use both text fields once the toolkit's control has
        // one.
        ASSERT_EQ(combo->GetTextCtrl() != nullptr, toolkits->GetTextCtrl() != nullptr);
        if (toolkits->GetTextCtrl()) {
            EXPECT_EQ(combo->GetTextCtrl()->GetBackgroundColour(), toolkits->GetTextCtrl()->GetBackgroundColour());
            EXPECT_EQ(combo->GetTextCtrl()->GetForegroundColour(), toolkits->GetTextCtrl()->GetForegroundColour());
        }
        // A control made after the others still matches.
        IconComboBox* later = new IconComboBox(c.parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                               wxDefaultSize, 0, nullptr, c.style);
        EXPECT_EQ(later->GetForegroundColour(), toolkits->GetForegroundColour());
        EXPECT_EQ(later->GetBackgroundColour(), toolkits->GetBackgroundColour());
        for (wxWindow* window : {static_cast<wxWindow*>(combo), static_cast<wxWindow*>(toolkits),
                                 static_cast<wxWindow*>(later)})
            window->Destroy();
    }
}

// Rows take the height of the control's font, measured when first needed and
// again after the font changes.
TEST_F(IconComboBoxTest, RowsFollowTheControlsFont)
{
    TestIconComboBox* combo = make();
    combo->Append("plain");
    const int normal = combo->GetCharHeight();
    // Measuring before the font change matters: a height kept from this call and not renewed would
    // show up as a wrong result further down.
    EXPECT_EQ(combo->OnMeasureItem(0), normal);
    wxFont large = combo->GetFont();
    // Three times the size makes the two heights clearly different; the ASSERT below stops the
    // test if the font did not grow, as the next check would then prove nothing.
    large.SetPointSize(large.GetPointSize() * 3);
    combo->SetFont(large);
    ASSERT_GT(combo->GetCharHeight(), normal);
    EXPECT_EQ(combo->OnMeasureItem(0), combo->GetCharHeight());
    // Bitmaps taller than the text still set the height.
    combo->Append("tall", solidBitmap(*wxRED, 16, 200));
    // The bitmap's height plus 2, 200 + 2 = 202, which assumes that the enlarged text is lower
    // than that.
    EXPECT_EQ(combo->OnMeasureItem(1), 202);
}

TEST_F(IconComboBoxTest, TheDropButtonDoesNothingWhileHidden)
{
    TestIconComboBox* combo = make();
    // With an item in the list, being hidden is what is left to keep the popup closed.
    combo->Append("Solid", red);
    frame->Hide();
    combo->OnButtonClick();
    EXPECT_FALSE(combo->IsPopupShown());
}

TEST_F(IconComboBoxTest, IsCreatedByClassName)
{
    // wxWidgets looks the name up in its run-time class table and uses the default constructor, so
    // no window exists until Create is called. An unknown name gives null, which the ASSERT below
    // catches.
    wxObject* object = wxCreateDynamicObject("IconComboBox");
    IconComboBox* combo = dynamic_cast<IconComboBox*>(object);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->IsKindOf(wxCLASSINFO(wxOwnerDrawnComboBox)));
    const wxString choices[] = {"one", "two"};
    ASSERT_TRUE(combo->Create(frame, wxID_ANY, "two", wxDefaultPosition, wxDefaultSize, 2, choices, wxCB_READONLY));
    EXPECT_EQ(combo->GetCount(), 2u);
    // The initial value "two" matches the second choice, which selects index 1.
    EXPECT_EQ(combo->GetSelection(), 1);
    // The choices given to Create hold places 0 and 1, so this bitmap belongs at 2; stored at the
    // front it would turn up at item 0.
    EXPECT_EQ(combo->Append("three", solidBitmap(*wxRED, 8, 8)), 2);
    EXPECT_FALSE(combo->GetItemBitmap(0).IsOk());
}

// A real click on the drop button opens the list drawn by this class; a click
// on a row selects it and tells the owner.
TEST_F(IconComboBoxTest, ClicksOpenTheListAndChooseARow)
{
    TestIconComboBox* combo = make();
    combo->Append("Solid", red);
    combo->Append("Other", red);
    combo->SetSelection(0);
    // Simulated clicks go to whatever window lies under the pointer, so the frame has to be on
    // top.
    frame->Raise();
    int chosen = -1;
    combo->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent& event) { chosen = event.GetInt(); });

    auto waitFor = [](const std::function<bool()>& done) { return dialog_test::pumpUntil(done); };
    // The click position is worked out from the screen rectangle, which is of use only once the
    // control is really on screen.
    ASSERT_TRUE(waitFor([&] { return combo->IsShownOnScreen() && combo->GetScreenRect().GetWidth() > 0; }));
    wxUIActionSimulator mouse;
    const wxRect face = combo->GetScreenRect();
    // Five pixels in from the right edge and halfway down is a point on the drop button.
    mouse.MouseMove(face.GetRight() - 5, face.y + face.height / 2);
    mouse.MouseClick();
    ASSERT_TRUE(waitFor([&] { return combo->IsPopupShown(); })) << "the list did not open";

    // Rows are as high as the bitmaps need; the second row starts below the first.
    wxWindow* list = combo->GetPopupControl()->GetControl();
    const wxRect rows = list->GetScreenRect();
    const int rowHeight = combo->OnMeasureItem(1);
    // Aims at the middle of the second row: with rows of 34 pixels that is 34 + 17 = 51 below the
    // top of the list.
    mouse.MouseMove(rows.x + 100, rows.y + rowHeight + rowHeight / 2);
    mouse.MouseClick();
    ASSERT_TRUE(waitFor([&] { return !combo->IsPopupShown(); })) << "the list did not close";
    EXPECT_EQ(combo->GetSelection(), 1);
    // Checked apart from the selection, since a row could be selected without the event that tells
    // the owner.
    EXPECT_EQ(chosen, 1);
}

// Setting the item or text a combo box already shows leaves it unpainted, but
// anything that differs from what it shows, the typed text included, still
// takes effect.
TEST_F(IconComboBoxTest, SettingWhatIsShownRepaintsNothingAndAnyChangeStillApplies)
{
    const wxString sizes[] = {"10", "12", "14"};
    TestIconComboBox* combo = make(0, 3, sizes);
    int paints = 0;
    // Skip passes the event on to the control's own paint handler; without it the counter would
    // swallow the paint and nothing would be drawn.
    combo->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    // The first paint after creation has to be over before counting, or it would be taken for the
    // result of a change.
    ASSERT_TRUE(pumpUntil([&] { return paints > 0; }));
    // A repaint that should come is waited for; where none should, a short
    // pump is the time one would take to come.
    const auto paintsAfter = [&](const std::function<void()>& change, bool repaints = false) {
        // Lets paints still due from earlier steps arrive before the counter is reset, so that
        // those counted afterwards belong to the change.
        pump();
        paints = 0;
        change();
        if (repaints)
            pumpUntil([&] { return paints > 0; });
        else
            pump(150);
        return paints;
    };

    EXPECT_GT(paintsAfter([&] { combo->SetSelection(1); }, true), 0);
    EXPECT_EQ(paintsAfter([&] { combo->SetSelection(1); }), 0);
    // "12" is the text of item 1, which is already shown, so setting it as text is no change
    // either.
    EXPECT_EQ(paintsAfter([&] { combo->ChangeValue("12"); }), 0);
    EXPECT_EQ(combo->GetValue(), "12");

    // Writes to the inner field directly, as typing does, so the combo box is not told and its
    // selection can disagree with the text.
    const auto typed = [&](const char* text) { combo->GetTextCtrl()->ChangeValue(text); };
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* value;
        int selection;
    };
    // The order matters: the cases share one control, and each starts from the text and selection
    // the one before it left. The first starts from item 1, "12".
    const Case cases[] = {
        {"typed text, same item set",
         [&] {
             // The field now reads "13" while item 1 is still selected. Comparing indexes alone
             // would find nothing to do and leave "13" in place of "12".
             typed("13");
             combo->SetSelection(1);
         },
         "12", 1},
        {"another item", [&] { combo->SetSelection(2); }, "14", 2},
        {"no item", [&] { combo->SetSelection(wxNOT_FOUND); }, "", wxNOT_FOUND},
        {"no item again", [&] { combo->SetSelection(wxNOT_FOUND); }, "", wxNOT_FOUND},
        {"typed text, no item set",
         [&] {
             // The same trap without a selection: it is already wxNOT_FOUND, yet the typed text
             // still has to be cleared.
             typed("13");
             combo->SetSelection(wxNOT_FOUND);
         },
         "", wxNOT_FOUND},
        // A text sets the text alone; the selection is the toolkit's business.
        {"text of an item", [&] { combo->ChangeValue("10"); }, "10", -2},
        {"typed text, that text set",
         [&] {
             typed("13");
             combo->ChangeValue("13");
         },
         "13", -2},
        {"text of no item", [&] { combo->ChangeValue("99"); }, "99", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(combo->GetValue(), c.value);
        // -2 marks a case whose selection is not checked; wxNOT_FOUND, which is -1, cannot serve
        // for that because some cases expect it.
        if (c.selection != -2) {
            EXPECT_EQ(combo->GetSelection(), c.selection);
        }
    }
}
