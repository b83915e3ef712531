/*
 * Checks how a comma-separated list of font names is reduced to one face, and how the rows of the
 * font box are measured and drawn. The installed face names are static state shared by all
 * controls, so a test that replaces them has to set an empty array afterwards, which makes the
 * next lookup ask the system again. The window tests create their controls on the shared fixture's
 * frame and draw rows into a bitmap to measure the ink.
 */
#include <gtest/gtest.h>

#include <string>

#include "combo_box_test_support.h"

namespace {

// Resolution against a fixed list of installed faces; the system's list is
// asked for again after each test.
class FontFamilyListTest : public ::testing::Test {
protected:
    FontFamilyListTest()
    {
        wxArrayString faces;
        faces.Add("Bravo");
        faces.Add("Charlie Sans");
        faces.Add("DejaVu Sans");
        FontIconComboBox::SetInstalledFaceNames(faces);
    }
    ~FontFamilyListTest() override { FontIconComboBox::SetInstalledFaceNames(wxArrayString()); }
};

class FontIconComboBoxTest : public ComboBoxFrameTest {
protected:
    // The frame is the parent and destroys the control with itself, so tests do not delete what
    // they get here.
    TestFontIconComboBox* make(bool resolve)
    {
        return new TestFontIconComboBox(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(240, -1), 0, nullptr,
                                        wxCB_READONLY, wxDefaultValidator, "font", resolve);
    }
};

} // namespace

TEST_F(FontFamilyListTest, PicksTheFirstInstalledOfThreeCandidates)
{
    struct Case {
        const char* list;
        const char* face;
    };
    // Names match without regard to case, and candidates after the first lose the spaces and tabs
    // around them. A list with a comma that yields no installed face falls back to Arial.
    const Case cases[] = {
        {"", "Arial"},
        {"Nope", "Nope"}, // a single name is used as it is, installed or not
        {"Nope, Bravo", "Bravo"},
        {"Nope,,Bravo", "Arial"}, // blank second candidate
        {"Nope, Bravo, Charlie Sans", "Bravo"},
        {"Nope, Gone, Charlie Sans", "Charlie Sans"},
        {"Nope, Gone, , Charlie Sans", "Arial"},
        {"Nope, Gone, Lost, Bravo", "Arial"}, // nothing after a third comma counts
        {"Nope, Gone", "Arial"},
        {"bravo, Charlie Sans", "bravo"},      // as the list writes it
        {"Bravo , Charlie Sans", "Charlie Sans"}, // the first candidate is not trimmed
        {"Nope,\tdejavu sans\t", "dejavu sans"},
        {"Charlie Sans,", "Charlie Sans"},
        {"Nope,", "Arial"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontIconComboBox::ResolveFontFamilyList(c.list), c.face) << c.list;
}

TEST(FontFamilyList, AsksTheSystemForItsFaces)
{
    // The test machine has the DejaVu faces; no machine has this one.
    FontIconComboBox::SetInstalledFaceNames(wxArrayString());
    // Two names are needed here: a single one would be returned as it is, without a look at the
    // system's faces.
    EXPECT_EQ(FontIconComboBox::ResolveFontFamilyList("No Such Face 4711, DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(FontIconComboBox::ResolveFontFamilyList("No Such Face 4711, Other Missing Face"), "Arial");
}

TEST_F(FontIconComboBoxTest, RowsUseTheirOwnFourteenPointFace)
{
    FontIconComboBox::SetInstalledFaceNames(wxArrayString(1, wxString("DejaVu Sans")));
    struct Case {
        bool resolve;
        const char* name;
        const char* face;
    };
    // Without resolution the text before the first comma is taken even if no such face is
    // installed, so the same list gives "Nope" with false and "DejaVu Sans" with true.
    const Case cases[] = {
        {true, "", "Arial"},
        {true, "Nope, DejaVu Sans", "DejaVu Sans"},
        {false, "Nope, DejaVu Sans", "Nope"},
        {false, "DejaVu Sans", "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        const wxFont font = make(c.resolve)->GetItemFont(c.name);
        EXPECT_EQ(font.GetPointSize(), 14) << c.name;
        EXPECT_EQ(font.GetFaceName(), c.face) << c.name;
        EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
        EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
        EXPECT_FALSE(font.GetUnderlined());
    }
    // The fixture does not reset the list, so the test does. An ASSERT failing above would skip
    // this line and leave later tests with a single installed face.
    FontIconComboBox::SetInstalledFaceNames(wxArrayString());
}

TEST_F(FontIconComboBoxTest, RowsAreTenPixelsTallerAndDrawnInTheirFace)
{
    TestFontIconComboBox* fonts = make(true);
    TestIconComboBox* plain = new TestIconComboBox(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(240, -1),
                                                   0, nullptr, wxCB_READONLY);
    // Both controls get the same font, so the ten extra pixels can come from the class alone.
    fonts->SetFont(plain->GetFont());
    fonts->Append("DejaVu Sans");
    plain->Append("DejaVu Sans");
    EXPECT_EQ(fonts->OnMeasureItem(0), plain->OnMeasureItem(0) + 10);
    EXPECT_EQ(fonts->OnMeasureItemWidth(0), plain->OnMeasureItemWidth(0));

    const wxRect row(0, 0, 240, 40);
    const wxFont controlFont = plain->GetFont();
    wxFont after;
    const wxImage big = render(
        [&](wxDC& dc) {
            fonts->OnDrawItem(dc, row, 0, 0);
            after = dc.GetFont();
        },
        controlFont);
    const wxImage small = render([&](wxDC& dc) { plain->OnDrawItem(dc, row, 0, 0); }, controlFont);
    const wxRect bigInk = boundsOf(big, isInk);
    const wxRect smallInk = boundsOf(small, isInk);
    ASSERT_FALSE(bigInk.IsEmpty());
    ASSERT_FALSE(smallInk.IsEmpty());
    // This comparison relies on the control's font being smaller than the 14-point row font.
    EXPECT_GT(bigInk.height, smallInk.height);
    EXPECT_GT(bigInk.width, smallInk.width);
    EXPECT_LE(bigInk.x, 3);
    // The dc gets its font back.
    EXPECT_TRUE(after == controlFont);
}
