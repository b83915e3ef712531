// The two colour buttons drawn into bitmaps and clicked for real: where the colour bar
// and the icon go, the caption's colour, states without colour, repaints, and exactly
// one button event per click.
#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <memory>
#include "tests/support/WindowDriving.h"
#include "dialogs/ColorPickerButton.h"
#include "dialogs/DropDownColorPickerButton.h"
#include "tests/support/TempFolder.h"

using dialog_test::drawToImage;
using dialog_test::Input;
using dialog_test::pixel;
using dialog_test::pump;
using dialog_test::ShownFrame;

namespace {
// A strong green, unlike the black outline and the grey icon, so an exact match can only come from
// the bar.
const wxColour kBarColour(0, 200, 0);

// Compares exactly, so a blended or faded shade of the colour does not count.
bool hasColour(const wxImage& image, const wxColour& colour)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (pixel(image, x, y) == colour)
                return true;
    return false;
}

// Counts the button events a window receives, by id.
struct ClickCounter {
    // Button events are command events and travel up to the parent, so binding on the frame
    // catches its buttons. The handler holds a pointer to this counter, which must therefore stay
    // in place and outlive the last click.
    explicit ClickCounter(wxWindow* window)
    {
        window->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            ++count;
            lastId = event.GetId();
        });
    }
    int count = 0;
    int lastId = 0;
};
} // namespace

TEST(ColorButtons, DropDownBarSitsBehindTheIconAndItsOffset)
{
    ShownFrame frame;
    // In every row the bar's right edge is 32 plus the offset: 18 + 15 - 1 = 32, 22 + 13 - 1 = 34,
    // 8 + 28 - 1 = 35. An icon moves only the left edge, making room for itself.
    const struct {
        const char* icon;
        int offset;
        wxRect bar;
        bool hasIcon;
    } cases[] = {
        {"png_comp_shape_rhombus", 0, wxRect(18, 5, 15, 10), true},
        {"png_linestyle_1", 2, wxRect(22, 5, 13, 10), true},
        {nullptr, 0, wxRect(5, 5, 28, 10), false},
        {"", 3, wxRect(8, 5, 28, 10), false},
        {"no_such_icon", 0, wxRect(5, 5, 28, 10), false}, // missing: as if none was named
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon ? c.icon : "(null)");
        auto* button = new DropDownColorPickerButton(frame.get(), wxPoint(10, 10), 6118, c.icon, c.offset);
        button->SetColour(kBarColour);
        EXPECT_EQ(button->HasIcon(), c.hasIcon);
        EXPECT_EQ(button->GetBarRect(), c.bar);
        const wxImage image = drawToImage(*button);
        const wxRect& bar = c.bar;
        // Black outline, the colour inside, nothing of the colour outside.
        EXPECT_EQ(pixel(image, bar.x, bar.y + 5), *wxBLACK);
        // GetRight and GetBottom name the last pixel inside the rectangle, so the outline lies on
        // them and the fill ends one pixel before.
        EXPECT_EQ(pixel(image, bar.GetRight(), bar.y + 5), *wxBLACK);
        EXPECT_EQ(pixel(image, bar.x + 3, bar.y), *wxBLACK);
        EXPECT_EQ(pixel(image, bar.x + 3, bar.GetBottom()), *wxBLACK);
        EXPECT_EQ(pixel(image, bar.x + 1, bar.y + 1), kBarColour);
        EXPECT_EQ(pixel(image, bar.GetRight() - 1, bar.GetBottom() - 1), kBarColour);
        EXPECT_NE(pixel(image, bar.x - 1, bar.y + 5), kBarColour);
        if (c.hasIcon) {
            // The icon, in grey, in front of the bar.
            const wxColour middle = pixel(image, c.offset + 2 + 8, 10);
            // Nearly equal channels mean grey, and the limit of 200 keeps a light background pixel
            // from passing as the icon.
            EXPECT_NEAR(middle.Red(), middle.Green(), 3);
            EXPECT_NEAR(middle.Green(), middle.Blue(), 3);
            EXPECT_LT(middle.Red(), 200);
        }
        // The next case puts its button at the same position, so this one has to go first.
        button->Destroy();
    }
}

TEST(ColorButtons, ADisabledDropDownButtonShowsNoColourKeepsItsIconAndSendsNothing)
{
    ShownFrame frame;
    auto* button = new DropDownColorPickerButton(frame.get(), wxPoint(10, 10), 6122, "", 0);
    ClickCounter clicks(frame.get());
    button->SetColour(kBarColour);
    // Shows that the colour is visible while enabled; otherwise its absence after Disable would
    // prove nothing.
    EXPECT_TRUE(hasColour(drawToImage(*button), kBarColour));
    button->Disable();
    EXPECT_FALSE(hasColour(drawToImage(*button), kBarColour));
    pump(50);
    Input input;
    input.clickAt(button, wxPoint(19, 10));
    EXPECT_EQ(clicks.count, 0);

    // Disabled (no selection), a button with an icon keeps it, faded: the icon's
    // square differs from the bare disabled face, and still shows no colour.
    auto* withIcon = new DropDownColorPickerButton(frame.get(), wxPoint(60, 10), 6118, "png_comp_shape_rhombus", 0);
    withIcon->SetColour(kBarColour);
    withIcon->Disable();
    // The first button is disabled and has no icon, which makes it the reference for what the face
    // looks like without one.
    const wxImage bare = drawToImage(*button);
    const wxImage faded = drawToImage(*withIcon);
    EXPECT_FALSE(hasColour(faded, kBarColour));
    int iconPixels = 0;
    // Covers the icon's 16 by 16 square at offset 0, pixels 2 to 17 each way. At least 20 of the
    // 256 must differ from the bare face.
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 18; ++x)
            iconPixels += pixel(faded, x, y) != pixel(bare, x, y) ? 1 : 0;
    EXPECT_GE(iconPixels, 20) << "the disabled button lost its icon";
}

TEST(ColorButtons, CaptionIsWhiteOnDarkAndBlackOnLightColours)
{
    // The caption turns black when the mean of red, green and blue, in whole numbers, exceeds 150.
    // For (150, 150, 152) the sum 452 divided by 3 gives 150, still white; for (150, 150, 153) it
    // is 453 / 3 = 151, black.
    const struct {
        wxColour swatch;
        wxColour caption;
    } cases[] = {
        {wxColour(0, 0, 128), *wxWHITE},
        {wxColour(200, 200, 200), *wxBLACK},
        {wxColour(150, 150, 150), *wxWHITE}, // a mean of exactly 150 stays white
        {wxColour(150, 150, 152), *wxWHITE}, // the mean is taken in whole numbers
        {wxColour(150, 150, 153), *wxBLACK},
        {wxColour(255, 255, 0), *wxBLACK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorPickerButton::CaptionColour(c.swatch), c.caption) << c.swatch.GetAsString().utf8_str();

    ShownFrame frame;
    auto* button = new ColorPickerButton(frame.get(), wxPoint(10, 10), 6111, "A", false);
    pump(30);
    const wxRect swatch = button->GetSwatchRect();
    ASSERT_GT(swatch.width, 4);
    EXPECT_EQ(swatch.width, swatch.height);
    EXPECT_EQ(swatch.GetPosition(), wxPoint(2, 2));
    // One dark and one light colour are enough here, because the loop above has already checked
    // where the caption switches.
    for (const auto& c : {cases[0], cases[1]}) {
        button->SetColour(c.swatch);
        const wxImage image = drawToImage(*button);
        // Two pixels in from the corner is past the edge and still clear of the letter.
        EXPECT_EQ(pixel(image, swatch.x + 2, swatch.y + 2), c.swatch);
        // Some of the letter lies on the swatch, in the caption colour or close to it.
        bool letter = false;
        // The outermost pixels are skipped, since a dark edge could pass for a black letter.
        for (int y = swatch.y + 1; y < swatch.GetBottom(); ++y)
            for (int x = swatch.x + 1; x < swatch.GetRight(); ++x) {
                const wxColour p = pixel(image, x, y);
                // The tolerance of 60 allows for smoothed letter edges. The swatch itself cannot
                // match: its red is 0 against a white caption's 255, or 200 against a black
                // caption's 0.
                letter |= std::abs(p.Red() - c.caption.Red()) < 60 && std::abs(p.Blue() - c.caption.Blue()) < 60;
            }
        EXPECT_TRUE(letter) << c.swatch.GetAsString().utf8_str();
    }
}

TEST(ColorButtons, SetColourRepaintsOnlyForANewColour)
{
    ShownFrame frame;
    auto* picker = new ColorPickerButton(frame.get(), wxPoint(10, 10), 6111, "A");
    auto* dropDown = new DropDownColorPickerButton(frame.get(), wxPoint(60, 10), 6119, "png_linestyle_1", 2);
    // The casts give both entries the one type that a braced list in a range loop needs.
    for (ColorButtonBase* button : {static_cast<ColorButtonBase*>(picker), static_cast<ColorButtonBase*>(dropDown)}) {
        // Buttons start out opaque black, so setting black next is no change and must leave the
        // count alone.
        EXPECT_EQ(button->GetColour(), wxColour(0, 0, 0, 255));
        const int before = button->GetRepaintCount();
        button->SetColour(wxColour(0, 0, 0));
        EXPECT_EQ(button->GetRepaintCount(), before);
        button->SetColour(wxColour(10, 20, 30));
        EXPECT_EQ(button->GetRepaintCount(), before + 1);
        button->SetColour(wxColour(10, 20, 30));
        EXPECT_EQ(button->GetRepaintCount(), before + 1);
        EXPECT_EQ(button->GetColour(), wxColour(10, 20, 30));
        // The toolbars lay them out 38 wide and 20 high.
        EXPECT_EQ(button->GetBestSize(), wxSize(38, 20));
        EXPECT_EQ(button->GetSize().x, 38);
        EXPECT_EQ(button->GetName(), "button");
    }
}

TEST(ColorButtons, ARealClickSendsOneButtonEventWithTheButtonsId)
{
    ShownFrame frame;
    auto* picker = new ColorPickerButton(frame.get(), wxPoint(10, 10), 6111, "A");
    auto* dropDown = new DropDownColorPickerButton(frame.get(), wxPoint(80, 10), 6118, "png_comp_shape_rhombus", 0);
    ClickCounter clicks(frame.get());
    pump(50);
    Input input;
    for (ColorButtonBase* button : {static_cast<ColorButtonBase*>(picker), static_cast<ColorButtonBase*>(dropDown)}) {
        SCOPED_TRACE(button->GetId());
        // Starts each button from zero, so clicks on the first are not counted for the second.
        clicks.count = 0;
        // The point (19, 10) is the centre of a 38 by 20 button.
        input.moveTo(button, wxPoint(19, 10));
        EXPECT_TRUE(button->IsHovering());
        input.press();
        EXPECT_TRUE(button->IsPressed());
        // Pressing alone sends nothing; the event comes on release, and only with the pointer
        // still over the button.
        EXPECT_EQ(clicks.count, 0);
        input.release();
        EXPECT_FALSE(button->IsPressed());
        EXPECT_EQ(clicks.count, 1);
        EXPECT_EQ(clicks.lastId, button->GetId());
        // Pressed, then released elsewhere: no click.
        input.press();
        // The pointer leaves while the mouse button is down, so the release must clear the pressed
        // state without counting as a click.
        input.moveTo(frame.get(), wxPoint(300, 300));
        input.release();
        EXPECT_EQ(clicks.count, 1);
        EXPECT_FALSE(button->IsPressed());
        EXPECT_FALSE(button->IsHovering());
        // Clicking leaves the focus where it was.
        EXPECT_NE(wxWindow::FindFocus(), button);
    }
}

TEST(ColorButtons, WithoutResourcesTheButtonsHaveNoIconAndKeepTheirSize)
{
    TempFolder empty;
    // Set before the button is built, so its icon is looked up in the empty folder. Locals are
    // destroyed in reverse order, so the folder outlasts both the setting and the frame.
    ScopedEnv resources("SKEMIO_RESOURCES", empty.path().c_str());
    ShownFrame frame;
    auto* button = new DropDownColorPickerButton(frame.get(), wxPoint(10, 10), 6118, "png_comp_shape_rhombus", 0);
    EXPECT_FALSE(button->HasIcon());
    // The same rectangle as for a button given no icon name: the bar takes over the icon's room.
    EXPECT_EQ(button->GetBarRect(), wxRect(5, 5, 28, 10));
    EXPECT_EQ(button->GetBestSize(), wxSize(38, 20));
    button->SetColour(kBarColour);
    // With an icon this pixel would be the grey middle of it; here it lies inside the bar.
    EXPECT_EQ(pixel(drawToImage(*button), 10, 10), kBarColour);
}

TEST(ColorButtons, TabGoesPastTheButtons)
{
    ShownFrame frame;
    // Tab follows the order in which siblings were created, so the two buttons must be made
    // between the two text fields.
    auto* before = new wxTextCtrl(frame.get(), wxID_ANY, "", wxPoint(10, 10), wxSize(80, -1));
    new ColorPickerButton(frame.get(), wxPoint(100, 10), 6111, "A");
    new DropDownColorPickerButton(frame.get(), wxPoint(150, 10), 6122, "", 0);
    auto* after = new wxTextCtrl(frame.get(), wxID_ANY, "", wxPoint(200, 10), wxSize(80, -1));
    before->SetFocus();
    pump(50);
    Input input;
    input.key(WXK_TAB);
    // A single Tab reaches the second field, so neither button accepts focus from the keyboard.
    EXPECT_EQ(wxWindow::FindFocus(), after);
}
