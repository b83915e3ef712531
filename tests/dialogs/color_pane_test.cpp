// The colour pane in a shown frame: picks by swatch, field, hue strip and typed text, each
// bringing the other parts up to date and telling the receiver the new and the previous
// colour. Clicks, drags and typing are real input through the display server.
#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <memory>
#include "color_test_support.h"
#include "tests/support/WindowDriving.h"
#include "dialogs/colorModel.h"

using dialog_test::colourNear;
using dialog_test::drawToImage;
using dialog_test::Input;
using dialog_test::pump;
using dialog_test::ShownFrame;
using kel::video::SColor;
using kel::video::SColorf;

namespace {
// Opens a fresh pane for each test and checks what a pick does in three places: the pane's colour,
// the displays and text fields, and the receiver's list of changes. Edits come in by SetValue, by
// keyboard and pointer input, or straight through OnSwatchPicked. The pane reacts to SetValue at
// once, so those results are read without a pump. Each test has its own frame and receiver, so no
// colour or report carries over to the next.
class ColorPaneTest : public ::testing::Test {
public:
    // Must run first in a test: it builds the pane and looks up its parts by id, and the part
    // pointers are null before that. The frame owns the pane and the sizer, so nothing is deleted
    // here. The pump lets the layout settle before real input is aimed at the parts.
    void open(const SColorf& initial)
    {
        pane = new FloatColorSelectionPane(frame.get(), &receiver, initial);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(pane, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Layout();
        pump(100);
        field = findDisplay(pane, FloatColorSelectionPane::ID_FIELD);
        strip = findDisplay(pane, FloatColorSelectionPane::ID_HUE_STRIP);
        preview = findDisplay(pane, FloatColorSelectionPane::ID_PREVIEW);
        red = findText(pane, FloatColorSelectionPane::ID_RED);
        green = findText(pane, FloatColorSelectionPane::ID_GREEN);
        blue = findText(pane, FloatColorSelectionPane::ID_BLUE);
        html = findText(pane, FloatColorSelectionPane::ID_HTML);
        ASSERT_TRUE(field && strip && preview && red && green && blue && html);
    }
    // Compares the text itself, not the number it stands for, since a field being typed in may
    // show 300 while its channel is 255.
    void expectFields(const char* r, const char* g, const char* b, const char* h)
    {
        EXPECT_EQ(red->GetValue(), r);
        EXPECT_EQ(green->GetValue(), g);
        EXPECT_EQ(blue->GetValue(), b);
        EXPECT_EQ(html->GetValue(), h);
    }

    ShownFrame frame;
    RecordingColorReceiver receiver;
    FloatColorSelectionPane* pane = nullptr;
    ColorDisplayRect *field = nullptr, *strip = nullptr, *preview = nullptr;
    wxTextCtrl *red = nullptr, *green = nullptr, *blue = nullptr, *html = nullptr;
};
} // namespace

TEST_F(ColorPaneTest, StartsWithTheGivenColourInPreviewAndFieldsWithoutTellingAnyone)
{
    open(rgb(255, 128, 0));
    expectFields("255", "128", "0", "FF8000");
    EXPECT_TRUE(sameBytes(preview->GetColour(), rgb(255, 128, 0)));
    EXPECT_FLOAT_EQ(field->GetHue(), colorToHsl(SColor(255, 255, 128, 0)).hue);
    EXPECT_FLOAT_EQ(strip->GetHue(), field->GetHue());
    // Saturation 1 and lightness 0.5 on a field 150 pixels each way; the marker may stand at 150,
    // one past the last pixel.
    EXPECT_EQ(field->GetMarker(), wxPoint(150, 75));
    EXPECT_TRUE(receiver.changes.empty());
    // The palette: 48 swatches with the fixed colours, row by row.
    const std::vector<ColorDisplayRect*> swatches = findSwatches(pane);
    // Six swatches make a row: number 6 sits under number 0, and number 46, the white one, is in
    // the last of eight rows.
    ASSERT_EQ(swatches.size(), 48u);
    EXPECT_TRUE(sameBytes(swatches[2]->GetColour(), rgb(125, 64, 64)));
    EXPECT_TRUE(sameBytes(swatches[46]->GetColour(), rgb(255, 255, 255)));
    EXPECT_LT(swatches[0]->GetPosition().x, swatches[1]->GetPosition().x);
    EXPECT_LT(swatches[0]->GetPosition().y, swatches[6]->GetPosition().y);
    EXPECT_EQ(swatches[0]->GetPosition().x, swatches[6]->GetPosition().x);
}

TEST_F(ColorPaneTest, ChannelTextsSetTheirChannelAndRewriteTheOtherFields)
{
    open(rgb(10, 20, 30));
    // The rows build on each other: each starts from the colour left by the one before. After 300
    // the green field still shows 300 while its channel is 255; typing in blue then rewrites it to
    // 255. Refused text such as 12a stays in its field and changes no colour.
    const struct {
        wxTextCtrl* ColorPaneTest::*field;
        const char* typed;
        SColorf expected;
        const char* r;
        const char* g;
        const char* b;
        const char* h;
    } cases[] = {
        {&ColorPaneTest::red, "128", rgb(128, 20, 30), "128", "20", "30", "80141E"},
        {&ColorPaneTest::green, "300", rgb(128, 255, 30), "128", "300", "30", "80FF1E"},
        {&ColorPaneTest::blue, "-5", rgb(128, 255, 0), "128", "255", "-5", "80FF00"},
        {&ColorPaneTest::red, "12a", rgb(128, 255, 0), "12a", "255", "0", "80FF00"},
        {&ColorPaneTest::green, "", rgb(128, 255, 0), "128", "", "0", "80FF00"},
        {&ColorPaneTest::blue, " 7", rgb(128, 255, 7), "128", "255", " 7", "80FF07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const SColorf before = pane->GetColour();
        receiver.changes.clear();
        (this->*c.field)->SetValue(c.typed);
        EXPECT_TRUE(sameBytes(pane->GetColour(), c.expected));
        expectFields(c.r, c.g, c.b, c.h);
        // Told once, also when nothing changed.
        ASSERT_EQ(receiver.changes.size(), 1u);
        EXPECT_TRUE(sameBytes(receiver.changes[0].now, c.expected));
        EXPECT_TRUE(sameBytes(receiver.changes[0].before, before));
        EXPECT_TRUE(sameBytes(preview->GetColour(), c.expected));
    }
    // Exactly v / 255: the fields never drift.
    EXPECT_EQ(pane->GetColour().r, 128.0f / 255.0f);
}

TEST_F(ColorPaneTest, HtmlTextSetsAllChannelsOrKeepsTheColourWhenItIsNoNumber)
{
    open(rgb(0, 0, 255));
    html->SetValue("FF8000");
    EXPECT_TRUE(sameBytes(pane->GetColour(), rgb(255, 128, 0)));
    expectFields("255", "128", "0", "FF8000");
    const float orangeHue = colorToHsl(SColor(255, 255, 128, 0)).hue;
    EXPECT_FLOAT_EQ(strip->GetHue(), orangeHue);
    EXPECT_FLOAT_EQ(field->GetHue(), orangeHue);
    EXPECT_TRUE(sameBytes(field->GetColour(), rgb(255, 128, 0)));
    // Refused text still sends one report, with the same colour before and after.
    for (const char* bad : {"#00FF00", "", "zz"}) {
        SCOPED_TRACE(bad);
        receiver.changes.clear();
        html->SetValue(bad);
        EXPECT_TRUE(sameBytes(pane->GetColour(), rgb(255, 128, 0)));
        EXPECT_EQ(html->GetValue(), bad);
        ASSERT_EQ(receiver.changes.size(), 1u);
        EXPECT_TRUE(sameBytes(receiver.changes[0].now, receiver.changes[0].before));
    }
    // Partial typing applies at once; alpha is always opaque.
    html->SetValue("F");
    EXPECT_TRUE(sameBytes(pane->GetColour(), rgb(0, 0, 15)));
    EXPECT_EQ(pane->GetColour().toSColor().getAlpha(), 255u);
}

TEST_F(ColorPaneTest, TypingIntoAFieldWithTheKeyboardAppliesEachKeystroke)
{
    open(rgb(0, 0, 0));
    red->SetFocus();
    pump(50);
    red->SelectAll();
    Input input;
    // The keystrokes are read as 1, 12 and 128 in turn, so the last report has 12 as its previous
    // red.
    input.type("128");
    EXPECT_EQ(red->GetValue(), "128");
    EXPECT_TRUE(sameBytes(pane->GetColour(), rgb(128, 0, 0)));
    EXPECT_TRUE(html->GetValue().StartsWith("80"));
    ASSERT_FALSE(receiver.changes.empty());
    EXPECT_TRUE(sameBytes(receiver.changes.back().now, rgb(128, 0, 0)));
    EXPECT_TRUE(sameBytes(receiver.changes.back().before, rgb(12, 0, 0)));
    // Tab walks the text fields only, round from the last to the first.
    input.key(WXK_TAB);
    EXPECT_EQ(wxWindow::FindFocus(), green);
    html->SetFocus();
    pump(50);
    input.key(WXK_TAB);
    EXPECT_EQ(wxWindow::FindFocus(), red);
}

TEST_F(ColorPaneTest, ClickingTheWhiteSwatchMovesTheHueToGreyAndTheCrossHairToTheCorner)
{
    open(rgb(255, 0, 0));
    ColorDisplayRect* white = findSwatches(pane)[46];
    Input input;
    // Press and release are sent apart so that the capture can be checked while the button is
    // down.
    input.moveTo(white, wxPoint(8, 8));
    input.press();
    // A swatch picks on the press and never holds the mouse.
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    input.release();
    EXPECT_TRUE(sameBytes(pane->GetColour(), rgb(255, 255, 255)));
    ASSERT_EQ(receiver.changes.size(), 1u);
    EXPECT_TRUE(sameBytes(receiver.changes[0].before, rgb(255, 0, 0)));
    // White has no hue, so both displays take the fixed grey hue and do not keep the 0 of the red
    // before.
    EXPECT_FLOAT_EQ(field->GetHue(), kGreyHue);
    EXPECT_FLOAT_EQ(strip->GetHue(), kGreyHue);
    EXPECT_EQ(field->GetMarker(), wxPoint(0, 150));
    expectFields("255", "255", "255", "FFFFFF");
    // Black cross-hair on white, at the bottom-left corner.
    const wxImage image = drawToImage(*field);
    EXPECT_TRUE(colourNear(image, 3, 149, *wxBLACK));
    EXPECT_TRUE(colourNear(image, 0, 145, *wxBLACK));
}

TEST_F(ColorPaneTest, PickingAHueOnBlackRaisesSaturationAndLightness)
{
    open(rgb(0, 0, 0));
    Input input;
    // Row 0 is hue 0. Black has saturation and lightness 0, where a change of hue alone would show
    // nothing, so the pick uses 0.5 for both: 0.75 * 255 is cut to 191 and 0.25 * 255 to 63.
    input.clickAt(strip, wxPoint(10, 0));
    EXPECT_TRUE(sameBytes(pane->GetColour(), rgb(191, 63, 63)));
    EXPECT_FLOAT_EQ(field->GetHue(), 0.0f);
    const wxPoint marker = field->GetMarker();
    // One pixel of slack is needed: 191 and 63 have a lightness of 127/255, about 0.498, which is
    // 74.7 of 150 and not 75.
    EXPECT_NEAR(marker.x, 75, 1);
    EXPECT_NEAR(marker.y, 75, 1);
    EXPECT_FALSE(strip->HasCapture());
    // A hue on white stays white.
    findSwatches(pane)[46]->SetColour(rgb(255, 255, 255));
    pane->OnSwatchPicked(findSwatches(pane)[46], rgb(255, 255, 255));
    // Row 50 of 150 is hue 1/3, but at lightness 1 that hue is still white.
    input.clickAt(strip, wxPoint(10, 50));
    EXPECT_TRUE(sameBytes(pane->GetColour(), rgb(255, 255, 255)));
    // On a colour, the hue changes and saturation and lightness stay; a second click on
    // the same spot, quick enough to be a double click, picks as well.
    html->SetValue("BF3F3F");
    input.clickAt(strip, wxPoint(10, 50));
    const SHslColor now = colorToHsl(pane->GetColour().toSColor());
    EXPECT_NEAR(now.hue, 1.0f / 3.0f, 0.01f);
    EXPECT_NEAR(now.saturation, 0.5f, 0.02f);
    EXPECT_NEAR(now.lightness, 0.5f, 0.02f);
}

TEST_F(ColorPaneTest, DraggingInTheFieldPicksAtTheClampedEdgeAndReleasesTheMouse)
{
    open(rgb(255, 0, 0)); // hue 0
    Input input;
    // The end point is past the right edge: 260 is held to 150, saturation 1, while 75 stays,
    // lightness 0.5.
    input.dragFromTo(field, wxPoint(40, 40), wxPoint(260, 75));
    EXPECT_TRUE(sameBytes(pane->GetColour(), rgb(255, 0, 0))); // saturation 1, lightness 0.5
    EXPECT_EQ(field->GetMarker(), wxPoint(150, 75));
    EXPECT_GE(receiver.changes.size(), 3u); // every motion picks
    EXPECT_FALSE(field->IsCapturing());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    // Now -50 is held to 0 and 400 to 150, so saturation 0 and lightness 1 make white.
    input.dragFromTo(field, wxPoint(40, 40), wxPoint(-50, 400));
    EXPECT_TRUE(sameBytes(pane->GetColour(), rgb(255, 255, 255))); // lightness 1
    EXPECT_EQ(field->GetMarker(), wxPoint(0, 150));
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    // The hue strip clamps too: dragged above its top it picks hue 0.
    html->SetValue("00FF00");
    // Green starts with hue 1/3, full saturation and lightness 0.5; only the hue changes, to 0,
    // which makes pure red.
    input.dragFromTo(strip, wxPoint(10, 60), wxPoint(10, -80));
    EXPECT_FLOAT_EQ(strip->GetHue(), 0.0f);
    EXPECT_TRUE(sameBytes(pane->GetColour(), rgb(255, 0, 0)));
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}
