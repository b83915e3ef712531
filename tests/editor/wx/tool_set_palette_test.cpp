// The tool palette and its host window on the display, with shape sets from
// fixture files in a resource folder of their own: the cells and their tools,
// clicks through HandleClick, the highlight, wide icons, the drawing cache, and
// the host's scroll bar and wheel.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dialogs/NonFocusingScrollbar.h"
#include "editor/CommandIds.h"
#include "editor/ComponentCatalogue.h"
#include "editor/wx/ToolSetPalette.h"
#include "editor/wx/ToolSetPaletteManagerWindow.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowDriving.h"

namespace {

// Builds a small resource folder, shows the palette's host window over it and compares what the
// palette reports, sends and paints with the files written. The folder must be filled and the
// environment variable set before the host is created; the fixture's constructor does the first
// part and showHost the second. Cells have places only after a layout pass, so tests find their
// click points in the latest layout instead of using fixed coordinates. Scroll checks measure
// again through UpdateScrollbar after each change of size, since the range depends on the window's
// height.
const char* const kBoxSvg = "<svg width=\"120\" height=\"70\"><path style=\"fill:#dbe8f6\" d=\"M 0,0 H 120 V 70 H 0 Z\"/></svg>";

// The stream is a temporary, so the file is flushed and closed before the function returns and can
// be read at once. An existing file is replaced, which a test uses to turn an unreadable drawing
// into a good one.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The fill has unequal channels on purpose for the check of the greyscale copy: 200, 40, 40 can
// only come out equal if it was converted. Saving needs wxWidgets' PNG handler to be registered. A
// failed assertion leaves this helper but does not stop the constructor that called it.
void writeIcon(const std::string& path, int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 40, 40);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
}

// A resource folder with the program's icons and a shape set of its own:
// group "Flow" with "Box" (a 63-pixel icon), "Wide box" (64 pixels) and
// "Broken" (a drawing without a polygon), group "More" with "Gone".
class PaletteFixture : public ::testing::Test {
protected:
    // Reads the folder's path while building resources, so folder has to be declared before it.
    PaletteFixture() : resources("SKEMIO_RESOURCES", folder.path().c_str())
    {
        // A link instead of a copy: the program's own icons are found under this root without
        // being duplicated for each test.
        std::filesystem::create_directory_symlink(SKEMIO_SOURCE_DIR "/resources/res", folder.file("res"));
        std::filesystem::create_directory(shapes());
        writeFile(shapes() + "/box.svg", kBoxSvg);
        writeFile(shapes() + "/gone.svg", kBoxSvg);
        writeFile(shapes() + "/broken.svg", "<svg><text>no path</text></svg>");
        writeIcon(shapes() + "/narrow.png", 63, 20);
        writeIcon(shapes() + "/wide.png", 64, 32);
        // The order here fixes the indices used below: after the 20 catalogue cells come Box at
        // 20, Wide box at 21, Broken at 22 and Gone at 23. Box and Wide box name the same drawing
        // but differ in icon and keepColors, which lets a test tell what belongs to the file and
        // what to the entry.
        writeFile(shapes() + "/set.xml",
                  "<sets><group name=\"Flow\">"
                  "<shape name=\"Box\" file=\"box.svg\" icon=\"narrow.png\" keepColors=\"true\"/>"
                  "<shape name=\"Wide box\" file=\"box.svg\" icon=\"wide.png\"/>"
                  "<shape name=\"Broken\" file=\"broken.svg\"/></group>"
                  "<group name=\"More\"><shape name=\"Gone\" file=\"gone.svg\"/></group></sets>");
    }

    std::string shapes() const { return folder.file("shapes"); }

    // The host in a frame of its own, laid out and measured.
    void showHost(const wxSize& size = wxSize(230, 2000))
    {
        frame = new wxFrame(nullptr, wxID_ANY, "palette", wxPoint(20, 20), size);
        // A child window of the frame, which destroys it; the fixture keeps plain pointers and
        // deletes neither host nor palette.
        host = new ToolSetPaletteManagerWindow(frame);
        palette = host->GetPalette();
        frame->Show();
        // Sizes are settled only once the window is really shown, so measuring waits for that and
        // for the events that follow.
        dialog_test::pumpUntil([this] { return palette->IsShownOnScreen(); });
        dialog_test::pump(20);
        host->UpdateScrollbar();
    }
    ~PaletteFixture() override
    {
        // Null when the test never showed the host. Destroy puts off the deletion of a top-level
        // window, and the pump gives it time to happen while the folder and the fake host, which
        // are members, still exist.
        if (frame)
            frame->Destroy();
        dialog_test::pump(20);
    }

    // A point inside the entry's cell of the latest pass.
    wxPoint inside(int index) const
    {
        // Valid only for a cell the latest pass has placed. The middle is used so that a gap or a
        // neighbour is not hit.
        const SPaletteRect& cell = palette->GetLayout().getCell(index);
        return wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2);
    }
    int click(int index)
    {
        const wxPoint at = inside(index);
        // Calls the hit test directly, without a native mouse event. It returns the index of the
        // cell that was hit, or -1 for a gap.
        return palette->HandleClick(at.x, at.y);
    }

    // Stays first among the members: resources is built from its path, and in reverse order the
    // variable is let go before the folder.
    TempFolder folder;
    ScopedEnv resources;
    FakeEditorHost editorHost;
    wxFrame* frame = nullptr;
    ToolSetPaletteManagerWindow* host = nullptr;
    ToolSetPalette* palette = nullptr;
};

constexpr int kCatalogueCells = 20;
// Shapes follow the catalogue in one zero-based list, so the number of catalogue cells is also the
// index of the first shape.
constexpr int kFirstShape = kCatalogueCells;

TEST_F(PaletteFixture, CatalogueToolsThenTheShapesUnderTheirGroups)
{
    showHost();
    ASSERT_EQ(palette->GetEntryCount(), kCatalogueCells + 4);
    const SToolbarPaletteEntry* rows = getComponentCatalogue();
    for (int i = 0; i < kCatalogueCells; ++i) {
        // Catalogue commands are consecutive in row order: row 3 sends ID_TOOL_FIRST + 3. Moving a
        // row therefore changes the command it sends.
        EXPECT_EQ(palette->GetEntry(i).commandId, ID_TOOL_FIRST + i);
        EXPECT_EQ(palette->GetEntry(i).typeTag, rows[i].typeTag);
        EXPECT_EQ(palette->GetLayout().getGroupOf(i), rows[i].category);
        EXPECT_TRUE(palette->GetEntry(i).shapeFile.empty());
        EXPECT_TRUE(palette->GetEntry(i).highlightBitmap.IsOk()) << "the catalogue's icon of row " << i;
    }
    // The three shapes of "Flow" share group 4 and the one of "More" has group 5, so the groups of
    // the set are numbered on after those of the catalogue.
    const int groups[] = {4, 4, 4, 5};
    for (int i = 0; i < 4; ++i) {
        const ToolSetPalette::SToolSetPaletteItem& item = palette->GetEntry(kFirstShape + i);
        // All shapes send the same command with the same type; which one is meant is known only
        // from the palette's selection.
        EXPECT_EQ(item.commandId, ID_TOOL_SHAPE);
        EXPECT_EQ(item.typeTag, ETI_MULTI_POLY);
        EXPECT_EQ(palette->GetLayout().getGroupOf(kFirstShape + i), groups[i]);
    }
    EXPECT_TRUE(palette->GetEntry(kFirstShape).keepColors);
    EXPECT_FALSE(palette->GetEntry(kFirstShape + 1).keepColors);
    EXPECT_FALSE(palette->GetEntry(kFirstShape + 2).highlightBitmap.IsOk()) << "no icon named";
    // The greyscale copy for a cell that is neither selected nor hovered.
    const wxImage normal = palette->GetEntry(kFirstShape).normalBitmap.ConvertToImage();
    EXPECT_EQ(normal.GetRed(5, 5), normal.GetGreen(5, 5));
    EXPECT_EQ(normal.GetGreen(5, 5), normal.GetBlue(5, 5));

    std::vector<std::wstring> headings;
    for (const SPaletteHeading& heading : palette->GetLayout().getHeadings())
        headings.push_back(heading.name.c_str());
    // Fewer headings than groups: of the catalogue's groups only one has a heading, while each
    // group of the shape set brings its own.
    EXPECT_EQ(headings, (std::vector<std::wstring>{L"MindMap", L"Flow", L"More"}));
}

TEST_F(PaletteFixture, AClickSendsItsCellsToolAndOnlyTheClickedShapeIsHighlighted)
{
    showHost();
    for (int i = 0; i < kCatalogueCells; ++i) {
        EXPECT_EQ(click(i), i);
        EXPECT_EQ(editorHost.toolCommands.back(), ID_TOOL_FIRST + i);
        EXPECT_TRUE(palette->IsEntrySelected(i)) << i;
    }
    EXPECT_EQ(click(kFirstShape + 1), kFirstShape + 1);
    EXPECT_EQ(editorHost.toolCommands.back(), ID_TOOL_SHAPE);
    EXPECT_EQ(editorHost.currentTool, ETI_MULTI_POLY);
    // The four shapes share one tool, so a highlight decided by the tool alone would light them
    // all. It has to follow the clicked index.
    for (int i = 0; i < palette->GetEntryCount(); ++i)
        EXPECT_EQ(palette->IsEntrySelected(i), i == kFirstShape + 1) << i;

    // Painted: the highlighted cell is filled, its neighbour is not.
    wxBitmap bitmap(palette->GetClientSize());
    {
        // The block ends the DC before the bitmap is converted: a bitmap should not be read while
        // it is still selected into a memory DC.
        wxMemoryDC dc(bitmap);
        palette->PaintTo(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // Each channel is 20 darker than the button face and stops at 0: a face of 240 gives 220, a
    // face of 10 gives 0.
    const wxColour fill(std::max(0, face.Red() - 20), std::max(0, face.Green() - 20), std::max(0, face.Blue() - 20));
    const SPaletteRect& selected = palette->GetLayout().getCell(kFirstShape + 1);
    const SPaletteRect& other = palette->GetLayout().getCell(kFirstShape);
    // Sampled two pixels in from the cell's corner. The tolerance of 2 is far below the step of
    // 20, so the two colours cannot be confused.
    EXPECT_TRUE(dialog_test::colourNear(image, selected.x + 2, selected.y + 2, fill, 2));
    EXPECT_TRUE(dialog_test::colourNear(image, other.x + 2, other.y + 2, face, 2));
}

TEST_F(PaletteFixture, AGapSelectsTheShapeToolWithNoShapeAlsoAfterScrolling)
{
    showHost(wxSize(230, 300));
    click(kFirstShape);
    const SPaletteRect& first = palette->GetLayout().getCell(0);
    // Two pixels past the right edge of the first cell, at a height inside its row, is the space
    // between cells.
    EXPECT_EQ(palette->HandleClick(first.x + first.width + 2, first.y + 5), -1);
    EXPECT_EQ(editorHost.toolCommands.back(), -1);
    EXPECT_EQ(editorHost.currentTool, ETI_MULTI_POLY);
    EXPECT_EQ(palette->GetSelectedIndex(), -1);
    for (int i = 0; i < palette->GetEntryCount(); ++i)
        EXPECT_FALSE(palette->IsEntrySelected(i)) << i;
    // Without a selected entry there is no drawing, and the three outputs may be null for a caller
    // that does not want them.
    EXPECT_EQ(palette->GetSelectedCustomShape(nullptr, nullptr, nullptr), nullptr);

    // Measured scrolled to the end, then painted at the top: the last cell's
    // place of the earlier pass answers no more.
    host->UpdateScrollbar();
    ASSERT_GT(palette->GetScrollRange(), 0);
    palette->SetScrollPosition(palette->GetScrollRange());
    palette->UpdateLayout();
    const int last = palette->GetEntryCount() - 1;
    const wxPoint lastCell = inside(last);
    // The test needs the last cell's place to lie inside the window while scrolled down; otherwise
    // the later click would miss for a trivial reason.
    ASSERT_LT(lastCell.y, palette->GetClientSize().y);
    palette->SetScrollPosition(0);
    palette->Update();
    dialog_test::pump(20);
    ASSERT_FALSE(palette->GetLayout().isPlaced(last)) << "the paint pass stops below the window";
    // Another cell or a gap may be at that point now, so only the stale answer is ruled out.
    EXPECT_NE(palette->HandleClick(lastCell.x, lastCell.y), last);
}

TEST_F(PaletteFixture, IconsFromSixtyFourPixelsAreDrawnThirtyWide)
{
    showHost();
    // One pixel below the limit, so it keeps its own size of 63 by 20.
    const wxBitmap narrow = palette->GetDrawnIcon(kFirstShape, false);
    EXPECT_EQ(narrow.GetWidth(), 63);
    EXPECT_EQ(narrow.GetHeight(), 20);
    const wxBitmap wide = palette->GetDrawnIcon(kFirstShape + 1, true);
    EXPECT_EQ(wide.GetWidth(), 30);
    // The height follows the width: 32 * 30 / 64 = 15.
    EXPECT_EQ(wide.GetHeight(), 15);
    EXPECT_FALSE(palette->GetDrawnIcon(kFirstShape + 2, true).IsOk());
}

TEST_F(PaletteFixture, AShapesDrawingIsReadOnceAndAnUnreadableOneIsNotKept)
{
    showHost();
    click(kFirstShape);
    float width = 0, height = 0;
    bool keep = false;
    // The pointer leads into the palette's cache, so the caller does not own it. Width and height
    // are those of the drawing, 120 by 70, and its single path gives one polygon.
    const kel::core::dynarray<SPolyData>* polygons = palette->GetSelectedCustomShape(&width, &height, &keep);
    ASSERT_NE(polygons, nullptr);
    EXPECT_EQ(polygons->size(), 1u);
    EXPECT_FLOAT_EQ(width, 120.f);
    EXPECT_FLOAT_EQ(height, 70.f);
    EXPECT_TRUE(keep);

    // The second request does not read the file again.
    std::filesystem::remove(shapes() + "/box.svg");
    // The same pointer with the file deleted shows that the answer came from the cache.
    EXPECT_EQ(palette->GetSelectedCustomShape(nullptr, nullptr, nullptr), polygons);
    // "Wide box" shares the drawing and brings its own keepColors.
    click(kFirstShape + 1);
    // Preset to the opposite of what is expected, so the check fails if the value is not written.
    keep = true;
    EXPECT_EQ(palette->GetSelectedCustomShape(nullptr, nullptr, &keep), polygons);
    EXPECT_FALSE(keep);
    // Two entries have been asked for but one file was read: the cache goes by the drawing, not by
    // the entry.
    EXPECT_EQ(palette->GetCachedShapeCount(), 1u);

    // A drawing without a polygon, or a file gone, is not kept: the next
    // request reads again.
    click(kFirstShape + 2);
    EXPECT_EQ(palette->GetSelectedCustomShape(&width, &height, &keep), nullptr);
    writeFile(shapes() + "/broken.svg", kBoxSvg);
    // Works without another click, because the failed attempt left nothing behind that would
    // answer in place of the file.
    EXPECT_NE(palette->GetSelectedCustomShape(nullptr, nullptr, nullptr), nullptr);
    click(kFirstShape + 3);
    // Removed after the click but before the request: selecting a shape does not read its drawing,
    // the request does.
    std::filesystem::remove(shapes() + "/gone.svg");
    EXPECT_EQ(palette->GetSelectedCustomShape(nullptr, nullptr, nullptr), nullptr);
    // The box and the repaired drawing; the missing file left no entry.
    EXPECT_EQ(palette->GetCachedShapeCount(), 2u);
    // The kept list did not move as the cache grew.
    click(kFirstShape);
    // Callers may hold the pointer while other shapes are loaded, so the cache needs storage that
    // does not move its entries when it grows.
    EXPECT_EQ(palette->GetSelectedCustomShape(nullptr, nullptr, nullptr), polygons);

    // A catalogue tool has no drawing.
    click(3);
    EXPECT_EQ(palette->GetSelectedCustomShape(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(PaletteFixture, TheHostShowsItsBarOnlyWhenTheContentDoesNotFit)
{
    showHost(wxSize(230, 2000));
    EXPECT_FALSE(host->GetScrollbar()->IsShown());
    EXPECT_EQ(palette->GetScrollRange(), 0);

    frame->SetSize(wxSize(230, 250));
    dialog_test::pump(30);
    // The size event measured before the sizer's layout; the next measure sees the new size.
    host->UpdateScrollbar();
    ASSERT_TRUE(host->GetScrollbar()->IsShown());
    EXPECT_GT(palette->GetScrollRange(), 0);
    EXPECT_EQ(palette->GetVisibleHeight(), palette->GetClientSize().y);
    // The bar works in the palette's pixels: the thumb is the visible height and the range the
    // full content height, so a thumb position is also a scroll position.
    EXPECT_EQ(host->GetScrollbar()->GetThumbSize(), palette->GetVisibleHeight());
    EXPECT_EQ(host->GetScrollbar()->GetRange(), palette->GetContentHeight());
    EXPECT_EQ(palette->GetPageSize(), 0);

    // Back to a size where everything fits, to see that the bar is hidden again and not just left
    // out at the start.
    frame->SetSize(wxSize(230, 2000));
    dialog_test::pump(30);
    host->UpdateScrollbar();
    EXPECT_FALSE(host->GetScrollbar()->IsShown());
}

TEST_F(PaletteFixture, TheWheelScrollsFortyPixelsANotchWithinTheRange)
{
    showHost(wxSize(230, 250));
    frame->SendSizeEvent();
    dialog_test::pump(20);
    host->UpdateScrollbar();
    const int range = palette->GetScrollRange();
    // Room for more than three notches, so the single steps below are not cut short by the end of
    // the range.
    ASSERT_GT(range, 3 * host->FromDIP(40));
    // Sends one wheel event to the host, not to the palette, and returns the position it led to.
    // With a delta of 120, a rotation of 120 is one notch up and -60 is half a notch down.
    auto turn = [&](int rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        host->GetEventHandler()->ProcessEvent(event);
        return palette->GetScrollPosition();
    };
    EXPECT_EQ(turn(120), 0) << "up at the top stays";
    EXPECT_EQ(turn(-120), host->FromDIP(40));
    // The bar has to follow the wheel, or the next drag would start from an old position.
    EXPECT_EQ(host->GetScrollbar()->GetThumbPosition(), host->FromDIP(40));
    EXPECT_EQ(turn(-60), host->FromDIP(40)) << "half a notch waits for the other half";
    // The two halves add up, -60 and -60 to -120, and move one full notch from 40 to 80 (before
    // scaling). Dropping the remainder would make fine-grained wheels scroll nothing.
    EXPECT_EQ(turn(-60), 2 * host->FromDIP(40));
    EXPECT_EQ(turn(120), host->FromDIP(40));
    // A hundred notches ask for 4000 pixels before scaling, so the position has to stop at the
    // range.
    for (int i = 0; i < 100; ++i)
        turn(-120);
    EXPECT_EQ(palette->GetScrollPosition(), range) << "down at the end stays";

    // The bar scrolls the palette too.
    wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, host->GetScrollbar()->GetId(), 7, wxVERTICAL);
    scroll.SetEventObject(host->GetScrollbar());
    host->GetScrollbar()->GetEventHandler()->ProcessEvent(scroll);
    // The event carries an absolute position, so the palette jumps from the end to 7 rather than
    // moving by 7.
    EXPECT_EQ(palette->GetScrollPosition(), 7);
}

TEST_F(PaletteFixture, ASizeEventHandsTheBarsFocusToThePalette)
{
    showHost(wxSize(230, 250));
    frame->Raise();
    dialog_test::pump(20);
    host->GetScrollbar()->SetFocus();
    // Focus is granted by the display, not by the program. Without it the test has nothing to hand
    // over, so it is skipped rather than failed.
    if (wxWindow::FindFocus() != host->GetScrollbar())
        GTEST_SKIP() << "the display gave the bar no focus";
    // Carries the size the host already has, so nothing is resized and the focus can move only
    // through the handling of the event.
    wxSizeEvent size(host->GetSize(), host->GetId());
    size.SetEventObject(host);
    host->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(wxWindow::FindFocus(), palette);
}

} // namespace
