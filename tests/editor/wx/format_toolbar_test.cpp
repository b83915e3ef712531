// The tab's two formatting toolbars with their real controls: what they show
// for a selection, which controls a selection disables, their handlers run as
// the controls send their events, the style previews and head pictures, and
// the colour popup they open.
#include <gtest/gtest.h>
#include <wx/toolbar.h>

#include <functional>

#include "dialogs/ColorPickerButton.h"
#include "dialogs/DropDownColorPickerButton.h"
#include "dialogs/FloatColorSelectionTransientWindow.h"
#include "dialogs/FontIconComboBox.h"
#include "dialogs/IconComboBox.h"
#include "document/WebMindMap.h"
#include "document/UndoManager.h"
#include "editor/CommandTable.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebTextSpan.h"
#include "render/resourceBitmaps.h"
#include "tests/editor/wx/tab_test_support.h"
#include "tests/support/FreshUndo.h"
#include "tests/support/ToolbarDriving.h"

namespace {

using kel::video::SColor;
using kel::video::SColorf;
using toolbardriving::choose;
using toolbardriving::clickTool;

// Drives the formatting toolbars by sending their controls the events a user would cause, then
// checks the nodes, the undo steps and what the controls show. A test adds nodes, opens the tab
// and calls select, which fills the host's selection and refreshes the toolbars so that they can
// be read at once. The undo manager is a shared instance made anew for each test, and step counts
// are compared with one taken just before the action. Time comes from a fake clock that tests move
// forward by hand, which lets them step past the colour popup's reopening delay.
class FormatToolbarTest : public TabFixture {
protected:
    FormatToolbarTest()
    {
        // Any manager left from an earlier test goes first, so that its steps cannot count here.
        // The clock is installed before the new manager is made.
        UndoManager::destroyInstance();
        UndoManager::setHost(nullptr);
        FakeClock::install(100000);
        undo = UndoManager::getInstance(true);
    }
    ~FormatToolbarTest() override
    {
        // The tab is closed while the undo manager and the fake clock still exist; the base
        // fixture's destructor would run only after both are gone.
        closeTab();
        UndoManager::destroyInstance();
        FakeClock::uninstall();
    }

    // The boxes all get the same rectangle and so lie on top of each other, which is harmless here
    // because tests select nodes by pointer and not by position.
    WebDocumentShapeNode* addTextBox(const wchar_t* text)
    {
        WebDocumentShapeNode* box = addBox(40, 40, 160, 60, SColor(255, 255, 255, 255));
        box->insertText(kel::core::stringw(text), 0, nullptr);
        return box;
    }
    // Makes primary the selected element, adds the others to it and refreshes the toolbars
    // directly, so the checks that follow do not depend on a later event.
    void select(WebHierarchicalElement* primary, std::initializer_list<WebDocumentNode*> others = {})
    {
        host.selection.SetSelectedElement(primary, true);
        for (WebDocumentNode* node : others)
            host.selection.AddSelectedNode(node);
        view->UpdateZoomAndToolbars(true, true, false);
    }
    // True only if no text span is without bold, so a node with no spans also gives true. False
    // means that at least one run is not bold, not that none is: "H", "el", "lo" with only "el"
    // bold gives false.
    bool boldRuns(WebDocumentTextNode* node)
    {
        for (WebHierarchicalElement* child : node->getChildren())
            if (child->isType(ETI_TEXT_SPAN) && !static_cast<WebTextSpan*>(child)->getFont(false).isBold())
                return false;
        return true;
    }

    UndoManager* undo = nullptr;
};

// The tools and controls of both rows show the tooltip and icon of their rows in the
// command table.
TEST_F(FormatToolbarTest, ToolsShowTheTooltipsAndIconsOfTheirCommands)
{
    openTab();
    struct Bar {
        wxToolBar* bar;
        int first, last;
    };
    // The ids from first to last are walked without gaps, so the commands of a row must keep
    // consecutive ids and each must have a tool on its bar.
    for (const Bar& b : {Bar{view->GetTextToolbar(), ID_TAB_ALIGN_LEFT, ID_TAB_UNDERLINE},
                         Bar{view->GetLineToolbar(), ID_TAB_LINE_STYLE_DIRECT, ID_TAB_LINE_STYLE_ROUND_RECTANGULAR}}) {
        for (int id = b.first; id <= b.last; ++id) {
            const wxToolBarToolBase* tool = b.bar->FindById(id);
            ASSERT_NE(tool, nullptr) << id;
            EXPECT_EQ(tool->GetShortHelp(), wxString(*findCommand(id)->label)) << id;
            EXPECT_TRUE(tool->GetNormalBitmap().IsOk()) << id;
        }
    }
    // The loop only compares the tools with the command table. These literals pin the wording
    // itself, so a label that changed in the table would still be noticed.
    EXPECT_EQ(view->GetTextToolbar()->FindById(ID_TAB_BOLD)->GetShortHelp(), "Bold");
    EXPECT_EQ(view->GetLineToolbar()->FindById(ID_TAB_LINE_STYLE_CURVED)->GetShortHelp(), "Line curved");
    EXPECT_EQ(view->GetTextColorButton()->GetToolTipText(), "Text Color");
    EXPECT_EQ(view->GetBackgroundButton()->GetToolTipText(), "Background Color");
    EXPECT_EQ(view->GetLineColorButton()->GetToolTipText(), "Color");
}

TEST_F(FormatToolbarTest, AShapeShowsItsFontAndAnImageOnlyItsBackground)
{
    WebDocumentShapeNode* shape = addTextBox(L"Hello");
    STextAttributeChanges look;
    look.size = 22;
    look.italic = true;
    // 256 is the alignment for which the centre tool is expected to be pressed below. Bold is not
    // set in this look, and its tool is expected to stay up.
    look.alignment = 256;
    look.colour = SColor(255, 200, 20, 30);
    look.fontName = "DejaVu Serif";
    shape->changeTextAttributes(nullptr, true, look);
    WebDocumentImageNode* image = new WebDocumentImageNode(page, nullptr);
    image->setBackgroundMode(1);
    // The image has no text but does have a fill, which the background button must pick up once
    // the image is selected.
    image->setBackgroundColor(SColor(255, 0, 128, 0));
    image->drop();
    openTab();

    select(shape);
    wxToolBar* bar = view->GetTextToolbar();
    EXPECT_EQ(view->GetFontFaceList()->GetValue(), "DejaVu Serif");
    EXPECT_EQ(view->GetFontSizeList()->GetValue(), "22");
    EXPECT_TRUE(bar->GetToolState(ID_TAB_ITALIC));
    EXPECT_FALSE(bar->GetToolState(ID_TAB_BOLD));
    EXPECT_TRUE(bar->GetToolState(ID_TAB_ALIGN_CENTER));
    EXPECT_FALSE(bar->GetToolState(ID_TAB_ALIGN_LEFT));
    EXPECT_EQ(view->GetTextColorButton()->GetColour(), wxColour(200, 20, 30));
    EXPECT_TRUE(view->GetStyleList()->IsEnabled());

    select(image);
    EXPECT_FALSE(view->GetFontFaceList()->IsEnabled());
    // The shape's face was shown a moment ago, so the list must be emptied and not just disabled.
    // The tool states below are checked for the same reason: italic and centre were pressed for
    // the shape.
    EXPECT_EQ(view->GetFontFaceList()->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(view->GetFontSizeList()->IsEnabled());
    EXPECT_FALSE(view->GetTextColorButton()->IsEnabled());
    EXPECT_FALSE(view->GetStyleList()->IsEnabled());
    for (int id = ID_TAB_ALIGN_LEFT; id <= ID_TAB_UNDERLINE; ++id) {
        EXPECT_FALSE(bar->GetToolEnabled(id)) << id;
        EXPECT_FALSE(bar->GetToolState(id)) << id;
    }
    EXPECT_TRUE(view->GetBackgroundButton()->IsEnabled());
    EXPECT_EQ(view->GetBackgroundButton()->GetColour(), wxColour(0, 128, 0));
}

// The controls skip values they already show: moving the selection between two
// differently styled texts, to something without text and back, and selecting
// the same text again shows each text's own look every time.
TEST_F(FormatToolbarTest, EachSelectionShowsItsOwnLookWhateverWasShownBefore)
{
    struct Look {
        const char* face;
        int size;
        SColor text, fill;
    };
    // The two looks differ in face, size, text colour and fill, and neither fill is the image's
    // green, so a value left over from the previous selection shows up as a mismatch.
    const Look serif{"DejaVu Serif", 22, SColor(255, 200, 20, 30), SColor(255, 250, 250, 200)};
    const Look sans{"DejaVu Sans", 9, SColor(255, 10, 90, 200), SColor(255, 255, 255, 255)};
    // The fill is set on the box separately because it belongs to the node, while face, size and
    // colour go to its text.
    const auto styled = [&](const wchar_t* text, const Look& look) {
        WebDocumentShapeNode* box = addTextBox(text);
        STextAttributeChanges change;
        change.fontName = look.face;
        change.size = look.size;
        change.colour = look.text;
        box->changeTextAttributes(nullptr, true, change);
        box->setBackgroundColor(look.fill);
        return box;
    };
    WebDocumentShapeNode* first = styled(L"Serif", serif);
    WebDocumentShapeNode* second = styled(L"Sans", sans);
    WebDocumentImageNode* image = new WebDocumentImageNode(page, nullptr);
    image->setBackgroundMode(1);
    image->setBackgroundColor(SColor(255, 0, 128, 0));
    image->drop();
    openTab();
    const auto colour = [](const SColor& c) { return wxColour(c.getRed(), c.getGreen(), c.getBlue()); };

    struct Step {
        WebHierarchicalElement* selected;
        const Look* look;
    };
    // The steps cover a change between texts, the same text twice in a row, a text followed by the
    // image, the image twice, and the way back from the image to a text. A null look marks the
    // steps where the image is selected.
    for (const Step& step : {Step{first, &serif}, Step{second, &sans}, Step{first, &serif}, Step{first, &serif},
                             Step{image, nullptr}, Step{image, nullptr}, Step{second, &sans}}) {
        SCOPED_TRACE(step.look ? step.look->face : "image");
        select(step.selected);
        EXPECT_EQ(view->GetFontFaceList()->IsEnabled(), step.look != nullptr);
        EXPECT_EQ(view->GetFontSizeList()->IsEnabled(), step.look != nullptr);
        EXPECT_EQ(view->GetTextColorButton()->IsEnabled(), step.look != nullptr);
        if (!step.look) {
            EXPECT_EQ(view->GetFontFaceList()->GetSelection(), wxNOT_FOUND);
            EXPECT_EQ(view->GetFontSizeList()->GetValue(), "");
            EXPECT_EQ(view->GetBackgroundButton()->GetColour(), wxColour(0, 128, 0));
            // There is no look to compare with for the image, and the checks below would
            // dereference the null pointer.
            continue;
        }
        EXPECT_EQ(view->GetFontFaceList()->GetValue(), step.look->face);
        EXPECT_EQ(view->GetFontSizeList()->GetValue(), wxString::Format("%d", step.look->size));
        EXPECT_EQ(view->GetTextColorButton()->GetColour(), colour(step.look->text));
        EXPECT_EQ(view->GetBackgroundButton()->GetColour(), colour(step.look->fill));
    }
}

TEST_F(FormatToolbarTest, AFaceTheSystemLacksShowsTheDefaultFaceAndBoldStillWorks)
{
    WebDocumentShapeNode* shape = addTextBox(L"Hello");
    WebDocumentShapeNode* other = addTextBox(L"World");
    for (const char* face : {"Helvetica", "Helvetica Neue, Arial"}) {
        STextAttributeChanges look;
        look.fontName = face;
        shape->changeTextAttributes(nullptr, true, look);
        other->changeTextAttributes(nullptr, true, look);
    }
    openTab();
    select(shape, {other});
    const int defaultFace = view->GetFaceList().getDefaultIndex();
    // If the default index were -1 it would equal wxNOT_FOUND, and the next check would pass with
    // nothing selected in the list.
    ASSERT_GE(defaultFace, 0);
    EXPECT_EQ(view->GetFontFaceList()->GetSelection(), defaultFace);
    // fontconfig draws "Arial" with Liberation Sans where our font packages are.
    if (view->GetFaceList().find(L"Liberation Sans") >= 0) {
        EXPECT_EQ(view->GetFontFaceList()->GetValue(), "Liberation Sans");
    }

    const kel::u32 steps = undo->getUndoStepCount();
    clickTool(view->GetTextToolbar(), ID_TAB_BOLD);
    EXPECT_TRUE(boldRuns(shape));
    EXPECT_TRUE(boldRuns(other));
    // One click changes both texts but adds a single step, which is why the one undo below must
    // take bold off both.
    EXPECT_EQ(undo->getUndoStepCount(), steps + 1);
    EXPECT_TRUE(view->GetTextToolbar()->GetToolState(ID_TAB_BOLD));
    undo->undo();
    EXPECT_FALSE(boldRuns(shape));
    EXPECT_FALSE(boldRuns(other));
}

TEST_F(FormatToolbarTest, WhileATextIsEditedBoldChangesOnlyItsSelectedCharacters)
{
    WebDocumentShapeNode* shape = addTextBox(L"Hello");
    WebDocumentShapeNode* other = addTextBox(L"World");
    openTab();
    select(shape, {other});
    canvas->SetEditedTextNode(shape);
    // The range runs from 1 up to but not including 3, so in "Hello" it covers "el". Bold must
    // split the text into three runs: "H", "el" and "lo".
    shape->setSelection(1, 3);
    clickTool(view->GetTextToolbar(), ID_TAB_BOLD);
    std::vector<std::pair<std::wstring, bool>> runs;
    for (WebHierarchicalElement* child : shape->getChildren())
        if (child->isType(ETI_TEXT_SPAN)) {
            auto* span = static_cast<WebTextSpan*>(child);
            runs.emplace_back(span->getText().c_str(), span->getFont(false).isBold());
        }
    EXPECT_EQ(runs, (std::vector<std::pair<std::wstring, bool>>{{L"H", false}, {L"el", true}, {L"lo", false}}));
    // The second box is still part of the selection, but while a text is being edited the command
    // must leave the other nodes alone.
    EXPECT_FALSE(boldRuns(other));
    canvas->SetEditedTextNode(nullptr);
}

TEST_F(FormatToolbarTest, SizeAndFaceListsSetTheSelectedText)
{
    WebDocumentShapeNode* shape = addTextBox(L"Hello");
    openTab();
    select(shape);
    // Reads the font from the node's first span at each call, so the checks see the node's present
    // state and not what the list shows.
    auto font = [&] {
        SFontStyle style;
        shape->getFirstSpanFont(style);
        return style;
    };
    // A size typed and confirmed with Enter; a bad one changes nothing.
    for (auto [typed, expected] : {std::pair{"12", 12}, {"12pt", 12}, {"9", 9}, {"0", 9}, {"", 9}}) {
        // ChangeValue sets the text without sending a text event, so the Enter event sent below is
        // what applies the size.
        view->GetFontSizeList()->ChangeValue(typed);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, ID_TAB_FONT_SIZE);
        enter.SetEventObject(view->GetFontSizeList());
        view->GetFontSizeList()->GetEventHandler()->ProcessEvent(enter);
        // The sizes are tried one after another on the same node, so a refused one must leave the
        // size set before it: after "9", both "0" and the empty text still expect 9.
        EXPECT_EQ(font().size, expected) << typed;
        if (std::string(typed) == "9") {
            EXPECT_EQ(view->GetFontSizeList()->GetValue(), "9") << "the list shows the result";
        }
    }
    choose(view->GetFontSizeList(), view->GetFontSizeList(), 4);
    EXPECT_EQ(font().size, 11);

    const int serif = view->GetFaceList().find(L"DejaVu Serif");
    ASSERT_GE(serif, 0);
    // The index found in the face list is used as the position in the combo box, so both must keep
    // the same order.
    choose(view->GetFontFaceList(), view->GetFontFaceList(), serif);
    EXPECT_EQ(std::wstring(font().fontName.c_str()), L"DejaVu Serif");
}

TEST_F(FormatToolbarTest, TheLineToolbarSetsEverySelectedLine)
{
    auto addLine = [&](int y) {
        WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
        line->setFrom(20, y, nullptr, nullptr);
        line->setTo(300, y + 80, nullptr, nullptr);
        line->drop();
        return line;
    };
    WebDocumentLineNode* first = addLine(20);
    WebDocumentLineNode* second = addLine(200);
    WebDocumentShapeNode* shape = addTextBox(L"x");
    // Head 0 is "None". With it on the second line, the size check further down also shows that a
    // start head's size is stored when there is no head to draw.
    second->setStartArrowHead(0, nullptr);
    openTab();

    select(first, {second, shape});
    EXPECT_FALSE(view->IsLineToolbarShown()) << "two lines and a shape show the text toolbar";
    select(first, {second});
    ASSERT_TRUE(view->IsLineToolbarShown());
    wxToolBar* bar = view->GetLineToolbar();
    EXPECT_TRUE(bar->GetToolState(ID_TAB_LINE_STYLE_DIRECT));

    const kel::u32 steps = undo->getUndoStepCount();
    choose(view->GetDashList(), view->GetDashList(), 2); // "2dot"
    choose(view->GetEndHeadList(), view->GetEndHeadList(), 2);
    choose(view->GetHeadSizeBox(), view->GetHeadSizeBox(), 4); // "25"
    clickTool(bar, ID_TAB_LINE_STYLE_RECTANGULAR);
    // Four choices on two lines give four steps, not eight: each choice changes both lines within
    // one step.
    EXPECT_EQ(undo->getUndoStepCount(), steps + 4);
    for (WebDocumentLineNode* line : {first, second}) {
        // The dash entry "2dot" sets two values at once, width 2 and draw mode 1. The head size is
        // stored as the number shown, 25, and not as the list index 4, and it goes to both ends of
        // the line.
        EXPECT_EQ(line->getWidth(), 2);
        EXPECT_EQ(line->getDrawMode(), 1);
        EXPECT_EQ(line->getArrowHead(), 2);
        EXPECT_EQ(line->getArrowHeadSize(), 25);
        EXPECT_EQ(line->getStartArrowHeadSize(), 25);
        EXPECT_EQ(line->getLineStyleRaw(), 4);
    }
    // The controls are read again after the changes, so this checks that they follow the lines.
    // The direct tool must come up when the rectangular one goes down.
    EXPECT_EQ(view->GetDashList()->GetValue(), "2dot");
    EXPECT_EQ(view->GetHeadSizeBox()->GetValue(), "25");
    EXPECT_TRUE(bar->GetToolState(ID_TAB_LINE_STYLE_RECTANGULAR));
    EXPECT_FALSE(bar->GetToolState(ID_TAB_LINE_STYLE_DIRECT));

    // Both heads "None": the size box shows nothing and is disabled.
    choose(view->GetEndHeadList(), view->GetEndHeadList(), 0);
    choose(view->GetStartHeadList(), view->GetStartHeadList(), 0);
    EXPECT_EQ(view->GetHeadSizeBox()->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(view->GetHeadSizeBox()->IsEnabled());
}

TEST_F(FormatToolbarTest, MindMapPagesHaveTheTopicToolsAndOnlyTopicsColourLines)
{
    WebMindMap* map = new WebMindMap(document, nullptr);
    map->drop();
    auto* root = new WebDocumentMindMapRoot(map, nullptr);
    root->drop();
    openTab(map);
    wxToolBar* bar = view->GetTextToolbar();
    // The button exists only on mind map pages, so the pointer is checked before later lines use
    // it.
    ASSERT_NE(view->GetTopicLineColorButton(), nullptr);
    EXPECT_NE(bar->FindById(ID_TAB_ADD_TOPIC), nullptr);
    // "Show Properties" stands at the right end of the row's last toolbar.
    wxToolBar* last = view->GetTextToolbars().back();
    EXPECT_NE(last->FindById(ID_VIEW_PROPERTIES), nullptr);
    // The main window's update-UI pass checks "Show Properties" as its pane
    // shows; the tab's tool takes that without complaint.
    wxUpdateUIEvent update(ID_VIEW_PROPERTIES);
    update.Check(true);
    update.Enable(true);
    last->DoUpdateWindowUI(update);
    // A mind map offers 57 styles and the plain page at the end of this test 53. The list must
    // have one item per style entry, since a list index is also used as an entry index.
    EXPECT_EQ(view->GetStyleEntries().size(), 57u);
    EXPECT_EQ(view->GetStyleList()->GetCount(), 57u);

    select(root);
    EXPECT_TRUE(bar->GetToolEnabled(ID_TAB_ADD_TOPIC));
    // The button depends on the root having topics; it becomes available further down once a topic
    // has been added.
    EXPECT_FALSE(view->GetTopicLineColorButton()->IsEnabled()) << "a root without topics";

    // "Add sub topic" gives the selected root a child topic in one step, ready for typing.
    const kel::u32 steps = undo->getUndoStepCount();
    // The command event goes to the tab view itself, so this tests the handler without a click on
    // the tool.
    wxCommandEvent addTopic(wxEVT_MENU, ID_TAB_ADD_TOPIC);
    view->ProcessWindowEvent(addTopic);
    ASSERT_EQ(root->getChildren().size(), 1u);
    EXPECT_EQ(undo->getUndoStepCount(), steps + 1);
    // The new topic must be the text being edited. The cast brings it to the element type of the
    // child list so that the two pointers can be compared.
    EXPECT_EQ(static_cast<WebHierarchicalElement*>(canvas->GetEditedTextNode()), *root->getChildren().begin());
    undo->undo();
    EXPECT_TRUE(root->getChildren().empty());
    canvas->Redraw(false);
    // The undo took the new topic away, so the root is selected again to go on from a known state.
    select(root);

    auto* topic = new WebDocumentMindMapNode(root, nullptr);
    topic->drop();
    canvas->Redraw(false);
    select(root);
    ASSERT_TRUE(view->GetTopicLineColorButton()->IsEnabled());
    // The colour dialog answers through the host; a root takes it as its default.
    host.colorPicked = true;
    host.pickedColor = SColor(255, 10, 120, 200);
    wxCommandEvent click(wxEVT_BUTTON, ID_TAB_TOPIC_LINE_COLOR);
    click.SetEventObject(view->GetTopicLineColorButton());
    view->GetTopicLineColorButton()->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(host.colorRequests.size(), 1u);
    // The request must name the clicked button as its anchor.
    EXPECT_EQ(host.colorRequests[0].anchor, view->GetTopicLineColorButton());
    EXPECT_EQ(root->getDefaultLineColor(), SColor(255, 10, 120, 200));
    EXPECT_EQ(view->GetTopicLineColorButton()->GetColour(), wxColour(10, 120, 200));

    // A page that is no mind map has none of them.
    closeTab();
    // Without an argument the tab opens on the fixture's ordinary page.
    openTab();
    EXPECT_EQ(view->GetTopicLineColorButton(), nullptr);
    EXPECT_EQ(view->GetTextToolbar()->FindById(ID_TAB_ADD_TOPIC), nullptr);
    EXPECT_EQ(view->GetStyleList()->GetCount(), 53u);
}

TEST_F(FormatToolbarTest, StylePreviewsAndHeadPictures)
{
    openTab();
    // A preview: 64 x 32, white around a 60 x 28 box with the entry's border
    // and fill.
    const SStyleEntry& entry = view->GetStyleEntries()[5];
    // The colour checks below need a plainly filled entry. With a gradient or no background, the
    // pixel inside the box need not have the entry's background colour.
    ASSERT_FALSE(entry.useGradient);
    ASSERT_FALSE(entry.noBackground);
    const wxImage preview = view->GetStyleList()->GetItemBitmap(5).ConvertToImage();
    ASSERT_EQ(preview.GetWidth(), 64);
    ASSERT_EQ(preview.GetHeight(), 32);
    auto rgb = [&](int x, int y) { return wxColour(preview.GetRed(x, y), preview.GetGreen(x, y), preview.GetBlue(x, y)); };
    EXPECT_EQ(rgb(0, 0), *wxWHITE);
    EXPECT_EQ(rgb(63, 31), *wxWHITE);
    // A 60 x 28 box centred in 64 x 32 leaves a margin of 2 pixels on each side. So (0, 0) and
    // (63, 31) lie in the white margin, (2, 16) lies on the left border, and (6, 6) is four pixels
    // in from the box's left and top edges, inside the fill.
    EXPECT_EQ(rgb(2, 16), wxColour(entry.borderColor.getRed(), entry.borderColor.getGreen(), entry.borderColor.getBlue()));
    EXPECT_EQ(rgb(6, 6), wxColour(entry.backgroundColor.getRed(), entry.backgroundColor.getGreen(),
                                  entry.backgroundColor.getBlue()));
    // Labels count from 1 while indexes count from 0, so entry 5 reads "6".
    EXPECT_EQ(view->GetStyleList()->GetString(5), "6");

    // The start heads are the end heads flipped left to right.
    for (unsigned int kind = 0; kind < 5; ++kind) {
        const wxImage end = view->GetEndHeadList()->GetItemBitmap(kind).ConvertToImage();
        const wxImage start = view->GetStartHeadList()->GetItemBitmap(kind).ConvertToImage();
        ASSERT_TRUE(end.IsOk() && start.IsOk()) << kind;
        const wxImage flipped = end.Mirror(true);
        ASSERT_EQ(start.GetSize(), flipped.GetSize());
        // The image data holds three bytes per pixel, red, green and blue, so this compares
        // colours but not transparency. The size check above keeps the comparison within both
        // buffers.
        EXPECT_EQ(0, memcmp(start.GetData(), flipped.GetData(), 3u * start.GetWidth() * start.GetHeight())) << kind;
    }
    EXPECT_EQ(view->GetEndHeadList()->GetString(1), "Simple");
    EXPECT_EQ(view->GetDashList()->GetCount(), 7u);
    // No line is selected in this test, so 15 is the size the box shows before one is chosen.
    EXPECT_EQ(view->GetHeadSizeBox()->GetValue(), "15");
}

TEST_F(FormatToolbarTest, TheColourPopupOpensUnderItsButtonAndPicksApplyLive)
{
    WebDocumentShapeNode* shape = addTextBox(L"Hello");
    openTab();
    select(shape);
    wxCommandEvent click(wxEVT_BUTTON, ID_TAB_BACKGROUND_COLOR);
    click.SetEventObject(view->GetBackgroundButton());
    view->GetBackgroundButton()->GetEventHandler()->ProcessEvent(click);
    FloatColorSelectionTransientWindow* popup = view->GetColorPopup();
    ASSERT_NE(popup, nullptr);
    // The popup may not be visible as soon as the click returns, so events are processed until it
    // is shown and its position can be read.
    dialog_test::pumpUntil([&] { return popup->IsShown(); });
    EXPECT_EQ(view->GetColorPopupTarget(), FormatCommands::kTargetBackground);
    const wxRect button = view->GetBackgroundButton()->GetScreenRect();
    // GetBottom is the last row inside the rectangle. A button at y 100 with height 24 has its
    // bottom at 123, so the popup starts at 124, directly below it. The + 1 on the right edge
    // further down has the same reason.
    EXPECT_EQ(popup->GetScreenPosition().y, button.GetBottom() + 1);
    const wxRect tab = view->GetScreenRect();
    EXPECT_GE(popup->GetScreenPosition().x, tab.GetLeft());
    EXPECT_LE(popup->GetScreenPosition().x + popup->GetSize().x, tab.GetRight() + 1);

    const kel::u32 steps = undo->getUndoStepCount();
    // The calls stand for two picks in the open popup, blue and then green 500 later on the clock.
    // The second passes the first pick's blue as its other colour.
    view->OnTransientColorChanged(kel::video::SColorf(0.f, 0.f, 1.f), kel::video::SColorf(1.f, 1.f, 1.f));
    FakeClock::advance(500);
    view->OnTransientColorChanged(kel::video::SColorf(0.f, 1.f, 0.f), kel::video::SColorf(0.f, 0.f, 1.f));
    EXPECT_EQ(shape->getBackgroundColor(), SColor(255, 0, 255, 0));
    // Both picks changed the shape, but together they must add only one undo step.
    EXPECT_EQ(undo->getUndoStepCount(), steps + 1);
    EXPECT_EQ(view->GetBackgroundButton()->GetColour(), wxColour(0, 255, 0));

    // The click on the button that dismissed the popup does not open it again;
    // a later click does.
    popup->Dismiss();
    // The first click comes 100 after the popup closed and is ignored; the second comes 400 after
    // and opens it. The waiting time must therefore lie between these two.
    FakeClock::advance(100);
    view->GetBackgroundButton()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(view->GetColorPopup(), nullptr);
    FakeClock::advance(300);
    view->GetBackgroundButton()->GetEventHandler()->ProcessEvent(click);
    ASSERT_NE(view->GetColorPopup(), nullptr);
    EXPECT_TRUE(dialog_test::pumpUntil([&] { return view->GetColorPopup()->IsShown(); }));
    // Closes the popup before the fixture closes the tab it belongs to.
    view->GetColorPopup()->Dismiss();
}

TEST_F(FormatToolbarTest, EachColourButtonPicksItsOwnColour)
{
    WebDocumentShapeNode* shape = addTextBox(L"Hello");
    WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
    line->setFrom(20, 200, nullptr, nullptr);
    line->setTo(300, 260, nullptr, nullptr);
    line->drop();
    openTab();
    auto textColour = [&] {
        SFontStyle font;
        shape->getFirstSpanFont(font);
        return font.color;
    };
    // Button and colour are functions and not stored values: the button is fetched after the
    // selection has switched the toolbars, and the colour is read after the pick has been applied.
    struct Case {
        const char* name;
        WebDocumentNode* selected;
        std::function<wxWindow*()> button;
        int target;
        std::function<SColor()> colour;
    } cases[] = {
        {"text colour", shape, [&] { return view->GetTextColorButton(); }, FormatCommands::kTargetTextColour, textColour},
        {"background", shape, [&] { return view->GetBackgroundButton(); }, FormatCommands::kTargetBackground,
         [&] { return shape->getBackgroundColor(); }},
        {"line colour", line, [&] { return view->GetLineColorButton(); }, FormatCommands::kTargetLineColour,
         [&] { return line->getBorderColor(); }},
    };
    for (const Case& c : cases) {
        select(c.selected);
        wxWindow* button = c.button();
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        // The previous case has just dismissed its popup, and a click too soon after that does not
        // open a new one. Moving the clock far ahead gets past that wait.
        FakeClock::advance(5000);
        button->GetEventHandler()->ProcessEvent(click);
        ASSERT_NE(view->GetColorPopup(), nullptr) << c.name;
        EXPECT_EQ(view->GetColorPopupTarget(), c.target) << c.name;
        view->OnTransientColorChanged(kel::video::SColorf(0.2f, 0.4f, 0.6f, 0.5f), kel::video::SColorf(0.f, 0.f, 0.f));
        // The pick has an alpha of 0.5, but the expected colour has 1: red, green and blue are
        // taken over and the result is opaque.
        EXPECT_EQ(c.colour(), SColorf(0.2f, 0.4f, 0.6f, 1.f).toSColor()) << c.name;
        view->GetColorPopup()->Dismiss();
    }
}

TEST_F(FormatToolbarTest, AStyleFromTheListStylesEverySelectedNodeInOneStep)
{
    WebDocumentShapeNode* first = addTextBox(L"one");
    WebDocumentShapeNode* second = addTextBox(L"two");
    openTab();
    select(first, {second});
    EXPECT_EQ(view->GetStyleList()->GetSelection(), 0);
    const SStyleEntry& entry = view->GetStyleEntries()[7];
    const kel::u32 steps = undo->getUndoStepCount();
    // Earlier refreshes are removed, so the last one recorded below must come from choosing the
    // style.
    host.refreshes.clear();
    choose(view->GetStyleList(), view->GetStyleList(), 7);
    // Both nodes get the style, yet only one step may be added.
    EXPECT_EQ(undo->getUndoStepCount(), steps + 1);
    for (WebDocumentShapeNode* node : {first, second}) {
        EXPECT_EQ(node->getBorderColor(), entry.borderColor);
        // The button is compared with the background the commands report for the first node and
        // not with the entry's own colour, so the check does not rely on the entry having a plain
        // fill.
        EXPECT_EQ(view->GetBackgroundButton()->GetColour(),
                  wxColour(FormatCommands::backgroundShownFor(*first).getRed(),
                           FormatCommands::backgroundShownFor(*first).getGreen(),
                           FormatCommands::backgroundShownFor(*first).getBlue()));
    }
    // Reading the last element of an empty list is undefined, so the test must stop here if no
    // refresh was recorded.
    ASSERT_FALSE(host.refreshes.empty());
    EXPECT_TRUE(hasFlag(host.refreshes.back(), RefreshFlags::Content));
    EXPECT_EQ(view->GetStyleList()->GetSelection(), 7) << "the list keeps the chosen style";
}

} // namespace
