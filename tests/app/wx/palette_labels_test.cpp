// The tool palette of the real main window as a new user first sees it: at
// the start-up size for a 1600 x 1000 and for a 1024 x 768 screen, in English
// and in German (a fresh process, as the language is chosen once at start-up).
// Every label is read back from the palette: its lines hold whole words (a
// word too wide is drawn smaller, and shortened only in the smallest size),
// and the painted palette shows no label cut at the edge of its room. Every
// icon, idle and grey, stands out from the palette's face like the others.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <string>

#include "app/mainWindowSize.h"
#include "app/panes/colourContrast.h"
#include "editor/wx/ToolSetPalette.h"
#include "editor/wx/ToolSetPaletteManagerWindow.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/FreshProcess.h"
#include "texts/languageLoader.h"
#include "texts/uiTexts.h"

namespace {

using kel::video::SColor;

constexpr wchar_t kEllipsis = L'\u2026';

SColor toColor(const wxColour& colour)
{
    return SColor(255, colour.Red(), colour.Green(), colour.Blue());
}

bool endsInEllipsis(const std::wstring& line)
{
    return !line.empty() && line.back() == kEllipsis;
}

// The line's text without its ellipsis is where the label's text goes on.
bool startsFrom(const std::wstring& text, size_t at, const std::wstring& line)
{
    const std::wstring kept = endsInEllipsis(line) ? line.substr(0, line.size() - 1) : line;
    return text.compare(at, kept.size(), kept) == 0;
}

// The lines of entry i keep its words: put together again at their break
// they give the label, and a line cut short ends in an ellipsis only when it
// is drawn in the smallest font.
void expectWholeWords(const ToolSetPaletteLayout& layout, int i, int smallestStep)
{
    const std::wstring text = layout.getText(i).c_str();
    const SPaletteLabel& label = layout.getLabel(i);
    const std::wstring line1 = label.line1.c_str();
    const std::wstring line2 = label.line2.c_str();
    SCOPED_TRACE(::testing::Message() << "label \"" << wxString(text) << "\" drawn as \"" << wxString(line1)
                                      << "\" / \"" << wxString(line2) << "\"");
    EXPECT_LE(label.line1Width, ToolSetPaletteLayout::kLabelWidth);
    EXPECT_LE(label.line2Width, ToolSetPaletteLayout::kLabelWidth);
    if (endsInEllipsis(line1) || endsInEllipsis(line2)) {
        EXPECT_EQ(label.fontStep, smallestStep) << "shortened before the smallest size was tried";
    }

    ASSERT_TRUE(startsFrom(text, 0, line1));
    if (line2.empty()) {
        EXPECT_TRUE(endsInEllipsis(line1) || line1 == text);
        return;
    }
    ASSERT_FALSE(endsInEllipsis(line1) && line1.size() < 2);
    const size_t firstEnd = endsInEllipsis(line1) ? text.find_first_of(L" \n", line1.size() - 1) : line1.size();
    ASSERT_NE(firstEnd, std::wstring::npos);
    // A hyphen stays on line 1; a space or line feed between the lines is dropped.
    const bool afterHyphen = firstEnd > 0 && text[firstEnd - 1] == L'-' && !endsInEllipsis(line1);
    const size_t secondStart = afterHyphen ? firstEnd : firstEnd + 1;
    if (!afterHyphen) {
        EXPECT_TRUE(text[firstEnd] == L' ' || text[firstEnd] == L'\n') << "line 1 ends inside a word";
    }
    EXPECT_TRUE(startsFrom(text, secondStart, line2)) << "line 2 does not start at a word";
    if (!endsInEllipsis(line2)) {
        EXPECT_EQ(secondStart + line2.size(), text.size());
    }
}

// The outermost columns of a label's room show the face: a label cut off at
// the room's edge would leave ink there.
void expectNothingCutAtTheRoomsEdges(ToolSetPalette& palette)
{
    wxBitmap bitmap(palette.GetClientSize());
    {
        wxMemoryDC dc(bitmap);
        palette.PaintTo(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const ToolSetPaletteLayout& layout = palette.GetLayout();
    const int iconHeight = palette.FromDIP(24);
    for (int i = 0; i < layout.getPlacedCount(); ++i) {
        const SPaletteRect& cell = layout.getCell(i);
        const int left = cell.x + ToolSetPaletteLayout::kCellWidth / 2 - ToolSetPaletteLayout::kLabelRoomWidth / 2;
        for (const int x : {left, left + ToolSetPaletteLayout::kLabelRoomWidth - 1})
            for (int y = cell.y + iconHeight; y < cell.y + cell.height; ++y) {
                if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
                    continue;
                ASSERT_TRUE(dialog_test::colourNear(image, x, y, face, 0))
                    << "ink at the edge of the room of \"" << wxString(layout.getText(i).c_str()) << "\", x " << x
                    << " y " << y;
            }
    }
}

// The grey icon over the face: how many of its pixels stand out from it by
// a contrast of at least 3 : 1.
int pixelsThatStandOut(const wxBitmap& icon, const wxColour& face)
{
    const wxImage image = icon.ConvertToImage();
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const float alpha = image.HasAlpha() ? image.GetAlpha(x, y) / 255.f : 1.f;
            if (image.HasMask() && image.GetRed(x, y) == image.GetMaskRed() &&
                image.GetGreen(x, y) == image.GetMaskGreen() && image.GetBlue(x, y) == image.GetMaskBlue())
                continue;
            auto over = [alpha](unsigned char top, unsigned char under) {
                return static_cast<kel::u32>(top * alpha + under * (1.f - alpha) + 0.5f);
            };
            const SColor shown(255, over(image.GetRed(x, y), face.Red()), over(image.GetGreen(x, y), face.Green()),
                               over(image.GetBlue(x, y), face.Blue()));
            if (colourContrast::contrastRatio(shown, toColor(face)) >= 3.f)
                ++count;
        }
    return count;
}

class PaletteLabelsTest : public ::testing::Test {
protected:
    // At each screen's start-up size: the palette's labels and icons.
    void checkAtBothScreenSizes()
    {
        const wxSize screens[] = {{1600, 1000}, {1024, 768}};
        for (const wxSize& screen : screens) {
            SCOPED_TRACE(::testing::Message() << "screen " << screen.x << " x " << screen.y);
            const kel::core::dimension2d<kel::s32> size = chooseMainWindowSize(screen.x, screen.y);
            auto* frame = new MainFrame(nullptr, wxSize(size.width, size.height));
            frame->Show(true);
            dialog_test::pumpUntil([frame] { return frame->IsShownOnScreen(); });
            dialog_test::pump(50);
            frame->GetToolsetHost()->UpdateScrollbar();
            ToolSetPalette* palette = frame->GetToolSetPalette();
            const ToolSetPaletteLayout& layout = palette->GetLayout();
            ASSERT_EQ(layout.getPlacedCount(), palette->GetEntryCount()) << "a measuring pass reaches every cell";
            for (int i = 0; i < layout.getEntryCount(); ++i)
                expectWholeWords(layout, i, ToolSetPalette::kSmallerLabelSizes);
            expectNothingCutAtTheRoomsEdges(*palette);

            const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
            for (int i = 0; i < palette->GetEntryCount(); ++i) {
                const wxBitmap idle = palette->GetDrawnIcon(i, false);
                if (idle.IsOk()) {
                    EXPECT_GE(pixelsThatStandOut(idle, face), 40)
                        << "the icon of \"" << wxString(layout.getText(i).c_str()) << "\" is faint";
                }
            }
            frame->Destroy();
            dialog_test::pumpUntil([] { return getMainFrame() == nullptr; });
        }
    }

    PrivateUserFolders folders;
};

TEST_F(PaletteLabelsTest, EnglishLabelsKeepTheirWordsAndIconsStandOut)
{
    checkAtBothScreenSizes();
}

TEST_F(PaletteLabelsTest, GermanLabelsKeepTheirWordsAndIconsStandOut)
{
    if (ranInFreshProcess())
        return;
    LanguageLoader().load("de");
    ASSERT_STREQ(sToolNameShapeGradient, L"Rechteck") << "the German texts are loaded";
    checkAtBothScreenSizes();
}

} // namespace
