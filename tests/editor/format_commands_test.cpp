// The formatting toolbars' commands without a window, on real nodes: which
// texts and nodes a command changes, the size and face rules, colour picks and
// their merging, gradients, topic lines, styles, every line command, the
// toolbars' tables, what the controls show, and where the colour popup opens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "document/WebMindMap.h"
#include "editor/CommandIds.h"
#include "editor/FormatCommands.h"
#include "editor/SelectionModel.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "nodes/stylePalette.h"
#include "tests/support/PageFixture.h"
#include "tests/support/UndoContract.h"

namespace {

using kel::s32;
using kel::core::stringw;
using kel::video::SColor;

// One run of a text as a user sees it: its characters, bold, and colour.
using TextRun = std::tuple<std::wstring, bool, kel::u32>;

// Every test works on nodes parented to the fixture's page or to a page it makes itself, puts some
// of them in the shared selection and runs a FormatCommands on them. Undo checks pair a state
// lambda with the command, so that lambda should read whatever the command may change and whatever
// it must leave alone.
class FormatCommandsTest : public PageFixture {
protected:
    // The selection is a member and outlives this call, so it lets go of the test's nodes first,
    // before the base fixture tears down and while those nodes can still be reached.
    void TearDown() override
    {
        selection.Clear();
        PageFixture::TearDown();
    }

    // Gives up the reference that new returned, so the parent passed to the constructor is what
    // keeps the node alive. The returned pointer is good only while the node stays in its tree,
    // and a node built without a parent must not go through here. The template keeps the concrete
    // type for the caller.
    template <class Node>
    Node* held(Node* node)
    {
        node->drop();
        return node;
    }
    // Without a parent the text goes on the fixture's page. Passing another page gives a text that
    // the same selection can hold but a command for this page should not touch.
    WebDocumentTextNode* addText(const wchar_t* text, WebHierarchicalElement* parent = nullptr)
    {
        auto* node = held(new WebDocumentTextNode(parent ? parent : page, nullptr));
        node->insertText(stringw(text), 0, nullptr);
        return node;
    }
    // Starts as a straight line without waypoints, which the waypoint counts and the style shown
    // by the toolbar depend on.
    WebDocumentLineNode* addLine()
    {
        WebDocumentLineNode* line = held(new WebDocumentLineNode(page, nullptr, ETI_LINE));
        line->setFrom(10, 10, nullptr, nullptr);
        line->setTo(300, 200, nullptr, nullptr);
        return line;
    }

    // Reads only the direct children that are text spans, in order, so a change to part of a text
    // shows up as more runs. The colour is the raw 32-bit value, alpha included. A text without
    // spans gives an empty list, so callers that take front() need a text with characters.
    static std::vector<TextRun> runsOf(WebDocumentTextNode* node)
    {
        std::vector<TextRun> runs;
        for (WebHierarchicalElement* child : node->getChildren())
            if (child->isType(ETI_TEXT_SPAN)) {
                auto* span = static_cast<WebTextSpan*>(child);
                const SFontStyle& font = span->getFont(false);
                runs.emplace_back(span->getText().c_str(), font.isBold(), font.color.color);
            }
        return runs;
    }
    // The primary goes first because setting it also clears the nodes selected before; the others
    // are then added to it. Its wider type lets a test make the page itself the primary, which the
    // others cannot be.
    void select(WebHierarchicalElement* primary, std::initializer_list<WebDocumentNode*> others = {})
    {
        selection.SetSelectedElement(primary, true);
        for (WebDocumentNode* node : others)
            selection.AddSelectedNode(node);
    }
    // Builds a new object on each call, from the page and the selection. A null edited node means
    // no text is being edited, so the whole selected nodes are the targets. A test that needs one
    // object across several commands keeps its own.
    FormatCommands commands(WebDocumentTextNode* edited = nullptr) { return FormatCommands(page, selection, edited); }
    // Sets the bold field and nothing else, so the colours in the expected runs must come out as
    // they were.
    static STextAttributeChanges bold()
    {
        STextAttributeChanges change;
        change.bold = true;
        return change;
    }

    // FormatCommands reads this selection live: the topic line test builds its object first,
    // selects afterwards and still expects the new selection to count.
    SelectionModel selection;
};

// ---- Text targets

TEST_F(FormatCommandsTest, BoldChangesTheEditedSelectionOrEveryWholeSelectedTextInOneStep)
{
    WebDocumentTextNode* edited = addText(L"hello");
    WebDocumentTextNode* other = addText(L"world");
    auto* image = held(new WebDocumentImageNode(page, nullptr));
    // A second page without a parent, so the test holds its reference. Its text is selected along
    // with the others and must stay plain, because whole-node changes go only to texts on the
    // primary's page.
    Diagram* otherPage = new Diagram(nullptr, nullptr);
    WebDocumentTextNode* elsewhere = addText(L"far", otherPage);
    select(edited, {image, other, elsewhere});
    // Covers all three texts, so the undo check also sees the ones that a command should leave
    // alone.
    auto state = [&] { return std::make_tuple(runsOf(edited), runsOf(other), runsOf(elsewhere)); };
    const kel::u32 plain = SColor(255, 0, 0, 0).color;

    // A selection inside the edited node: only its characters.
    edited->setSelection(1, 3);
    EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) {
        EXPECT_TRUE(commands(edited).applyTextChange(bold(), true, false));
    })) << "selection inside the edited node";
    // The selection from 1 to 3 leaves out its end: in "hello" it covers the characters at 1 and
    // 2, which splits the text into "h", a bold "el" and "lo".
    EXPECT_EQ(runsOf(edited), (std::vector<TextRun>{{L"h", false, plain}, {L"el", true, plain}, {L"lo", false, plain}}));
    EXPECT_EQ(runsOf(other), (std::vector<TextRun>{{L"world", false, plain}}));
    // The check above leaves the command applied, as the runs just read show, so it is undone here
    // to let the next case start from plain text.
    undo->undo();

    // Native text input edits a copy of the text: the whole text changes.
    EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) {
        // Only the last argument differs from the first case. It makes the command take the whole
        // edited node, yet the other selected text still stays out of it.
        EXPECT_TRUE(commands(edited).applyTextChange(bold(), true, true));
    })) << "native text input";
    EXPECT_EQ(runsOf(edited), (std::vector<TextRun>{{L"hello", true, plain}}));
    EXPECT_EQ(runsOf(other), (std::vector<TextRun>{{L"world", false, plain}}));
    undo->undo();

    // Not editing: every selected text node of the primary's page, whole.
    EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) {
        // With no edited node passed, the selected nodes decide. The image among them has no text
        // to change and does not stop the rest.
        EXPECT_TRUE(commands().applyTextChange(bold(), true, false));
    })) << "selected nodes";
    EXPECT_EQ(runsOf(edited), (std::vector<TextRun>{{L"hello", true, plain}}));
    EXPECT_EQ(runsOf(other), (std::vector<TextRun>{{L"world", true, plain}}));
    EXPECT_EQ(runsOf(elsewhere), (std::vector<TextRun>{{L"far", false, plain}}));
    otherPage->drop();
}

TEST_F(FormatCommandsTest, TextCommandsWithoutATargetRecordNothing)
{
    WebDocumentTextNode* text = addText(L"abc");
    auto* image = held(new WebDocumentImageNode(page, nullptr));
    auto state = [&] { return runsOf(text); };
    // The first case has a proper text target and is stopped by the missing face alone. The others
    // show a face but lack a text as primary.
    struct Case {
        const char* name;
        WebHierarchicalElement* primary;
        bool faceShown;
    } cases[] = {
        {"no face shown", text, false},
        {"nothing selected", nullptr, true},
        {"an image", image, true},
        {"the page", page, true},
    };
    for (const Case& c : cases) {
        selection.Clear();
        // The text is added as a further selected node even when the image or the page is primary.
        // It must still stay plain, so a selected text is no target unless the primary allows it.
        if (c.primary)
            select(c.primary, {text});
        // Both commands run inside one check, so neither the character change nor the colour may
        // leave an undo step.
        EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) {
            EXPECT_FALSE(commands().applyTextChange(bold(), c.faceShown, false));
            EXPECT_FALSE(commands().applyTextColour(SColor(255, 255, 0, 0), c.faceShown));
        }, UndoStep::None)) << c.name;
    }
}

TEST_F(FormatCommandsTest, SizeTextMustBeAWholeNumberFromOneToAThousand)
{
    WebDocumentTextNode* text = addText(L"abc");
    select(text);
    // Lays the page out before asking for the font, as the other tests that call getSelectionFont
    // do, so the size read belongs to the text as it is now.
    auto size = [&] {
        layoutPage();
        SFontStyle font;
        text->getSelectionFont(font);
        return font.size;
    };
    // Holds both ends of the range, 1 and 1000. Each size differs from the one before it, so every
    // command has something to change and must record a step.
    const struct {
        const wchar_t* typed;
        int expected;
    } good[] = {{L"12", 12}, {L"9", 9}, {L"1000", 1000}, {L"1", 1}};
    for (const auto& c : good) {
        EXPECT_TRUE(keepsUndoContract(undo, size, [&](UndoManager*) {
            EXPECT_TRUE(commands().applyFontSizeText(stringw(c.typed), true, false));
        })) << c.typed;
        EXPECT_EQ(size(), c.expected) << c.typed;
    }
    // The whole input has to be a number: "12pt" is refused and not read as 12, and a leading
    // space or an exponent is refused too. 0 and 1001 lie just outside the range, and 99999999999
    // is more than a 32-bit integer holds. The text keeps the size 1 from the last good case.
    for (const wchar_t* bad : {L"12pt", L"", L"0", L"-5", L"1001", L" 12", L"1e2", L"99999999999"})
        EXPECT_TRUE(keepsUndoContract(undo, size, [&](UndoManager*) {
            EXPECT_FALSE(commands().applyFontSizeText(stringw(bad), true, false));
        }, UndoStep::None)) << std::wstring(bad);
}

TEST_F(FormatCommandsTest, TheFaceListAlwaysShowsAFaceSoTextCommandsKeepWorking)
{
    const std::vector<stringw> faces = {L"Arial Black", L"DejaVu Sans", L"Liberation Sans", L"Liberation Serif"};
    // The default: the face the system draws "Arial" with, else "Arial", else a
    // face starting with "Arial", else the first.
    EXPECT_EQ(FontFaceList(faces, L"Liberation Sans").getDefaultIndex(), 2);
    // "Nimbus" is not in the list, so the exact "Arial" at 0 is taken before "Arial Black", which
    // merely starts the same way.
    EXPECT_EQ(FontFaceList({L"Arial", L"Arial Black", L"B"}, L"Nimbus").getDefaultIndex(), 0);
    // The list has no plain "Arial" and no system face is given, so "Arial Black" at 0 wins by its
    // beginning. The next line shows the same rule finding a face that is not first.
    EXPECT_EQ(FontFaceList(faces, L"").getDefaultIndex(), 0);
    EXPECT_EQ(FontFaceList({L"B", L"Arial Narrow", L"C"}, L"").getDefaultIndex(), 1);
    EXPECT_EQ(FontFaceList({L"B", L"C"}, L"").getDefaultIndex(), 0);
    // Only an empty list has no default. The -1 matters because the callers treat an index below 0
    // as no face shown, and text commands then do nothing.
    EXPECT_EQ(FontFaceList({}, L"Liberation Sans").getDefaultIndex(), -1);

    // The default of this list is 2, "Liberation Sans", which is the index the cases below fall
    // back to.
    const FontFaceList list(faces, L"Liberation Sans");
    // Each case gives the name stored in the text, the face it resolves to and the index shown. In
    // the last one the resolved "Arial" is not in the list itself, so the default at 2 is shown.
    struct Case {
        const wchar_t* name;
        const wchar_t* resolved;
        int shown;
    } cases[] = {
        {L"", L"", 2},                                      // no name: the default
        {L"DejaVu Sans", L"DejaVu Sans", 1},                // listed
        {L"liberation serif", L"liberation serif", 3},      // listed, other case
        {L"Helvetica", L"Helvetica", 2},                    // not installed
        {L"Helvetica Neue, DejaVu Sans", L"DejaVu Sans", 1}, // a family list
        {L"Helvetica Neue, Futura", L"Arial", 2},           // nothing of it installed
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.indexForFont(c.name, c.resolved), c.shown) << std::wstring(c.name);

    // A text in a face the system lacks still takes Bold.
    WebDocumentTextNode* text = addText(L"abc");
    STextAttributeChanges helvetica;
    helvetica.fontName = "Helvetica";
    text->changeTextAttributes(nullptr, true, helvetica);
    select(text);
    layoutPage();
    SFontStyle font;
    text->getSelectionFont(font);
    EXPECT_EQ(std::wstring(font.fontName.c_str()), L"Helvetica");
    // "Helvetica" is not listed, so the index is the default 2 and not -1. That counts as a shown
    // face and lets Bold through, although the text keeps its own face name.
    const bool faceShown = list.indexForFont(font.fontName, font.fontName) >= 0;
    EXPECT_TRUE(commands().applyTextChange(bold(), faceShown, false));
    EXPECT_TRUE(std::get<1>(runsOf(text).front()));
}

TEST_F(FormatCommandsTest, FaceNamesTravelAsUtf8)
{
    WebDocumentTextNode* text = addText(L"abc");
    select(text);
    STextAttributeChanges face;
    // The accented letter takes two bytes in UTF-8 but must come back as one wide character.
    // Reading the name byte by byte would give two characters there and fail the comparison below.
    face.fontName = u8"Noto Sans Kannada \u00e9";
    EXPECT_TRUE(commands().applyTextChange(face, true, false));
    layoutPage();
    SFontStyle font;
    text->getSelectionFont(font);
    EXPECT_EQ(std::wstring(font.fontName.c_str()), L"Noto Sans Kannada \u00e9");
}

// ---- Colour picks

TEST_F(FormatCommandsTest, ColourPicksLessThanASecondApartAreOneStep)
{
    WebDocumentTextNode* text = addText(L"abc");
    auto* box = held(new WebDocumentShapeNode(page, nullptr));
    WebDocumentLineNode* line = addLine();
    // Text, background and line colours go through different commands but must merge alike, so
    // each case brings its own way to pick a colour and to read it back.
    struct Case {
        const char* name;
        WebHierarchicalElement* primary;
        std::function<SEditOutcome(FormatCommands&, SColor)> pick;
        std::function<kel::u32()> colour;
    } cases[] = {
        {"text", text, [](FormatCommands& c, SColor s) { return c.applyTextColour(s, true); },
         [&] { return std::get<2>(runsOf(text).front()); }},
        {"background", box, [](FormatCommands& c, SColor s) { return c.applyBackgroundColour(s); },
         [&] { return box->getBackgroundColor().color; }},
        {"line", line, [](FormatCommands& c, SColor s) { return c.setLineColour(s); },
         [&] { return line->getBorderColor().color; }},
    };
    for (const Case& c : cases) {
        select(c.primary);
        // One object serves all picks of a case, where most other tests build a new one for each
        // command.
        FormatCommands format = commands();
        // A minute passes first, so the first pick cannot merge with the last one of the case
        // before.
        FakeClock::advance(60000);
        const kel::u32 before = c.colour();
        const kel::u32 steps = undo->getUndoStepCount();
        // The picks fall at 0, 800 and 1600 ms. The third is more than a second after the first
        // and still joins the step, so the time is measured from the latest pick and not from the
        // start of the step.
        for (kel::u8 red : {10, 20, 30}) {
            // The alpha of 7 is there to be dropped: the colour read back below must be opaque.
            EXPECT_TRUE(c.pick(format, SColor(7, red, 0, 0))) << c.name;
            FakeClock::advance(800);
        }
        EXPECT_EQ(c.colour(), SColor(255, 30, 0, 0).color) << c.name << ": alpha 255";
        EXPECT_EQ(undo->getUndoStepCount(), steps + 1) << c.name << ": picks 800 ms apart";
        FakeClock::advance(400); // 1200 ms after the last pick
        c.pick(format, SColor(255, 40, 0, 0));
        EXPECT_EQ(undo->getUndoStepCount(), steps + 2) << c.name << ": a pick 1200 ms later";
        // Takes back only the late pick and returns to red 30. The second undo then removes the
        // three merged picks together and lands on the colour from before the case.
        undo->undo();
        EXPECT_EQ(c.colour(), SColor(255, 30, 0, 0).color) << c.name;
        undo->undo();
        EXPECT_EQ(c.colour(), before) << c.name;
    }
}

TEST_F(FormatCommandsTest, BackgroundPicksKeepAGradientsDifferenceAndReplaceAnImage)
{
    auto* gradient = held(new WebDocumentShapeNode(page, nullptr));
    gradient->setBackgroundMode(2);
    gradient->setBackgroundColor(SColor(255, 255, 0, 0));
    gradient->setGradientBeginColor(SColor(255, 0, 0, 255));
    auto* image = held(new WebDocumentShapeNode(page, nullptr));
    image->setBackgroundMode(3);
    auto* none = held(new WebDocumentShapeNode(page, nullptr));
    none->setBackgroundMode(0);
    auto* poly = held(new WebDocumentMultiPolyNode(page, nullptr));
    poly->setBackgroundMode(1);
    select(gradient, {image, none, poly});
    // The last value is the multi-poly's own switch for user colours. The other nodes have none
    // and report 0.
    auto state = [&] {
        std::vector<std::tuple<s32, kel::u32, kel::u32, s32>> all;
        for (WebDocumentNode* n : std::initializer_list<WebDocumentNode*>{gradient, image, none, poly})
            all.emplace_back(n->getBackgroundMode(), n->getBackgroundColor().color, n->getGradientBeginColor().color,
                             n == poly ? poly->getUseUserColors() : 0);
        return all;
    };
    EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) {
        EXPECT_TRUE(commands().applyBackgroundColour(SColor(255, 0, 255, 0)));
    }));
    EXPECT_EQ(gradient->getBackgroundMode(), 2);
    // Half the distance between the two ends, 255 / 2 = 127 rounded down, is kept around the
    // picked green. Red becomes 0 + 127 at this end and is held at 0 at the other; blue does the
    // reverse. That gives 127, 255, 0 here and 0, 255, 127 at the begin colour.
    EXPECT_EQ(gradient->getBackgroundColor(), SColor(255, 127, 255, 0));
    EXPECT_EQ(gradient->getGradientBeginColor(), SColor(255, 0, 255, 127));
    // The colour shown for a gradient is the mean of its ends: red (127 + 0) / 2 = 63, green 255
    // and blue 63. It is therefore not the green that was picked.
    EXPECT_EQ(FormatCommands::backgroundShownFor(*gradient), SColor(255, 63, 255, 63));
    // Outside a gradient there is no difference to keep, so these nodes end in mode 1 with exactly
    // the picked colour, whatever mode they had.
    for (WebDocumentNode* plain : std::initializer_list<WebDocumentNode*>{image, none, poly}) {
        EXPECT_EQ(plain->getBackgroundMode(), 1);
        EXPECT_EQ(plain->getBackgroundColor(), SColor(255, 0, 255, 0));
    }
    // The multi-poly was in mode 1 already. It also needs its user colours switched on by the
    // pick.
    EXPECT_EQ(poly->getUseUserColors(), 1);
}

TEST_F(FormatCommandsTest, TopicLineColourSetsTheRootsDefaultAndTopicsOverride)
{
    // The map has no parent, so the test owns it and its nodes live until the drop at the end.
    WebMindMap* map = new WebMindMap(nullptr, nullptr);
    auto* root = held(new WebDocumentMindMapRoot(map, nullptr));
    auto* topic = held(new WebDocumentMindMapNode(root, nullptr));
    auto* text = held(new WebDocumentTextNode(map, nullptr));
    map->layoutPage(&renderer);
    // Read after the layout and before the command, because the override is expected to take over
    // the width the topic already had.
    const s32 width = topic->getEffectiveLineWidth();
    FormatCommands format(map, selection);
    // The topic, its root and a plain text are selected together: the topic takes an override, the
    // root a new default, and the text must not keep the command from working.
    selection.SetSelectedElement(topic, true);
    selection.AddSelectedNode(root);
    selection.AddSelectedNode(text);
    auto state = [&] {
        return std::make_tuple(root->getDefaultLineColor().color, topic->getOverriddenLineColor().color,
                               topic->getOverriddenLineWidth(), topic->getUseOverrideLineStyle());
    };
    EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) {
        EXPECT_TRUE(format.applyTopicLineColour(SColor(0, 1, 2, 3)));
    }));
    // A line colour override brings more than the colour: the topic's present width is stored with
    // it and the override is switched on. The alpha of 0 in the pick becomes 255 in both places.
    EXPECT_EQ(state(), std::make_tuple(SColor(255, 1, 2, 3).color, SColor(255, 1, 2, 3).color, width, true));

    // What the toolbar shows: a root without topics cannot colour lines.
    EXPECT_TRUE(format.describeTextToolbar(true).topicLineEnabled);
    selection.SetSelectedElement(root, true);
    EXPECT_TRUE(format.describeTextToolbar(true).topicLineEnabled);
    // Selecting the root has already cleared the topic from the selection, so nothing selected
    // leaves the map here.
    topic->removeFromParent(nullptr);
    const STextToolbarState alone = format.describeTextToolbar(true);
    EXPECT_TRUE(alone.isTopic);
    EXPECT_FALSE(alone.topicLineEnabled);
    // The root is still the primary, so it is the argument alone that turns the topic part of the
    // state off.
    EXPECT_FALSE(format.describeTextToolbar(false).isTopic);
    // Has to come before the drop, or the selection would still name nodes of a map the test has
    // given up.
    selection.Clear();
    map->drop();
}

TEST_F(FormatCommandsTest, AStyleEntryStylesEveryTargetInOneStepAndABadIndexNothing)
{
    kel::core::dynarray<SStyleEntry> palette;
    buildStylePalette(false, palette);
    auto* a = held(new WebDocumentShapeNode(page, nullptr));
    auto* b = held(new WebDocumentShapeNode(page, nullptr));
    select(a, {b});
    auto state = [&] {
        return std::make_tuple(a->getBackgroundColor().color, a->getBorderColor().color, b->getBackgroundColor().color,
                               b->getBorderColor().color);
    };
    // The two nearest indexes outside the palette: one below the first entry and one past the
    // last.
    for (int bad : {-1, static_cast<int>(palette.size())})
        EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) {
            EXPECT_FALSE(commands().applyStyleEntry(palette, bad));
        }, UndoStep::None)) << bad;
    // The palette must have more than five entries, since it is also indexed directly below.
    const int index = 5;
    EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) {
        EXPECT_TRUE(commands().applyStyleEntry(palette, index));
    }));
    // Positions 0 and 2 are the backgrounds of the two shapes, which must be equal. Position 1 is
    // the first shape's border, compared with the palette entry itself.
    EXPECT_EQ(std::get<0>(state()), std::get<2>(state()));
    EXPECT_EQ(std::get<1>(state()), palette[index].borderColor.color);
}

// ---- Lines

TEST_F(FormatCommandsTest, LineTablesMatchTheToolbarEntries)
{
    // Width 2 is where the mode decides the label; for widths 1 and 7 the rows with a mode show
    // the bare number. Widths that have no entry, here 4 and 9, are shown as "3".
    struct Shown {
        s32 width, mode;
        const wchar_t* label;
    } shown[] = {{1, 0, L"1"}, {1, 1, L"1"}, {2, 0, L"2"}, {2, 1, L"2dot"}, {2, 2, L"2dash"},
                 {3, 0, L"3"}, {4, 0, L"3"}, {5, 0, L"5"}, {7, 2, L"7"}, {9, 0, L"3"}};
    for (const Shown& s : shown)
        EXPECT_EQ(std::wstring(FormatCommands::dashLabel(FormatCommands::dashEntryOf(s.width, s.mode))), s.label)
            << "width " << s.width << " mode " << s.mode;
    // Turning an entry into a dash and back must give the same entry, so no two entries may share
    // a width and mode. A new entry that repeats a pair fails here.
    for (int entry = 0; entry < FormatCommands::kDashEntryCount; ++entry) {
        const SLineDash dash = FormatCommands::dashOfEntry(entry);
        EXPECT_EQ(FormatCommands::dashEntryOf(dash.width, dash.mode), entry) << "entry " << entry;
    }
    // An index that is no entry falls back to width 2 with mode 0.
    EXPECT_EQ(FormatCommands::dashOfEntry(-1).width, 2);
    EXPECT_EQ(FormatCommands::dashOfEntry(-1).mode, 0);

    // The style numbers do not follow the order of the tools: curved is 3 and hand-drawn is 2.
    // Both directions are checked, so the two mappings must be changed together.
    const std::pair<int, s32> tools[] = {
        {ID_TAB_LINE_STYLE_DIRECT, 0},      {ID_TAB_LINE_STYLE_POLYGONAL, 1},   {ID_TAB_LINE_STYLE_CURVED, 3},
        {ID_TAB_LINE_STYLE_HANDDRAWN, 2},   {ID_TAB_LINE_STYLE_RECTANGULAR, 4}, {ID_TAB_LINE_STYLE_ROUND_RECTANGULAR, 5}};
    for (auto [tool, style] : tools) {
        EXPECT_EQ(FormatCommands::lineStyleOfTool(tool), style);
        EXPECT_EQ(FormatCommands::toolOfLineStyle(style), tool);
    }
    EXPECT_EQ(FormatCommands::lineStyleOfTool(ID_TAB_BOLD), -1);

    // A percent sign may stand before or after the number and is ignored, unlike the font size
    // text, which takes nothing but digits.
    for (auto [text, size] : {std::pair{L"25", 25}, {L"25%", 25}, {L"%8", 8}, {L"3", 3}}) {
        s32 parsed = 0;
        EXPECT_TRUE(FormatCommands::parseHeadSize(stringw(text), parsed));
        EXPECT_EQ(parsed, size);
    }
    // Without a digit there is no size, and neither a space inside the number nor a unit is passed
    // over.
    for (const wchar_t* bad : {L"", L"%", L"big", L"2 5", L"25px"}) {
        s32 parsed = 0;
        EXPECT_FALSE(FormatCommands::parseHeadSize(stringw(bad), parsed));
    }
    // The first result is the position of 25 in the size list, not a size. A size missing from the
    // list gives -1.
    EXPECT_EQ(FormatCommands::headSizeEntryOf(25), 4);
    EXPECT_EQ(FormatCommands::headSizeEntryOf(12), -1);
}

TEST_F(FormatCommandsTest, LineCommandsChangeEverySelectedLineInOneStepAndSkipTheRest)
{
    WebDocumentLineNode* first = addLine();
    WebDocumentLineNode* second = addLine();
    auto* box = held(new WebDocumentShapeNode(page, nullptr));
    // The two lines begin with different start heads, 0 and 2, so setting both to 1 changes each
    // of them.
    second->setStartArrowHead(0, nullptr);
    first->setStartArrowHead(2, nullptr);
    // The box stands between the two lines, so a command that stopped at the first node that is no
    // line would miss the second.
    select(first, {box, second});
    // Reads the box's colours as well, so a line command that touched the shape would show in the
    // same check.
    auto state = [&] {
        layoutPage();
        std::vector<std::tuple<s32, s32, s32, s32, s32, s32, s32, s32>> all;
        for (WebDocumentLineNode* l : {first, second})
            all.emplace_back(l->getLineStyleRaw(), l->countWaypoints(), l->getWidth(), l->getDrawMode(),
                             l->getArrowHead(), l->getStartArrowHead(), l->getArrowHeadSize(),
                             l->getStartArrowHeadSize());
        return std::make_tuple(all, box->getBorderColor().color, box->getBackgroundColor().color);
    };
    struct Case {
        const char* name;
        std::function<SEditOutcome(FormatCommands&)> run;
        std::function<bool()> applied;
    } cases[] = {
        {"2dot", [](FormatCommands& c) { return c.setLineDash(2); },
         [&] { return first->getWidth() == 2 && second->getDrawMode() == 1; }},
        {"end head", [](FormatCommands& c) { return c.setEndArrowHead(4); },
         [&] { return first->getArrowHead() == 4 && second->getArrowHead() == 4; }},
        {"start head", [](FormatCommands& c) { return c.setStartArrowHead(1); },
         [&] { return first->getStartArrowHead() == 1 && second->getStartArrowHead() == 1; }},
        {"head size 25", [](FormatCommands& c) { return c.setArrowHeadSizeText(L"25"); },
         [&] { return second->getArrowHeadSize() == 25 && second->getStartArrowHeadSize() == 25; }},
        {"curved", [](FormatCommands& c) { return c.setLineStyle(3); },
         [&] { return first->getLineStyleRaw() == 3 && second->countWaypoints() == 1; }},
        {"direct", [](FormatCommands& c) { return c.setLineStyle(0); },
         [&] { return first->getLineStyleRaw() == 0 && first->countWaypoints() == 0; }},
    };
    // The cases are not undone, so each works on the lines the one before left. The order counts
    // at the end: curved gives the second line a waypoint, and direct must then leave the first
    // with none. The 2 given to setLineDash is an entry index that stands for width 2 with mode 1.
    for (const Case& c : cases) {
        EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) {
            FormatCommands format = commands();
            EXPECT_TRUE(c.run(format));
        })) << c.name;
        EXPECT_TRUE(c.applied()) << c.name;
    }
    EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) {
        EXPECT_FALSE(commands().setArrowHeadSizeText(L"big"));
    }, UndoStep::None)) << "a head size that is no number";
    selection.Clear();
    // Both lines are still on the page, so these commands must go by the selection alone and not
    // look for lines themselves.
    EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) {
        FormatCommands format = commands();
        EXPECT_FALSE(format.setLineDash(3));
        EXPECT_FALSE(format.setLineStyle(1));
        EXPECT_FALSE(format.setLineColour(SColor(255, 1, 2, 3)));
    }, UndoStep::None)) << "no primary node";
}

TEST_F(FormatCommandsTest, TheLineToolbarShowsThePrimaryLine)
{
    WebDocumentLineNode* line = addLine();
    // The waypoints are added without setting a style, and that alone makes the toolbar show the
    // polygonal tool.
    for (int i = 0; i < 3; ++i)
        line->addWaypoint(10 * i, 20, nullptr);
    // Width 4 has no entry of its own, so the label expected below is "3" while the line keeps its
    // width.
    line->setWidth(4, nullptr);
    line->setArrowHead(0, nullptr);
    line->setStartArrowHead(0, nullptr);
    line->setBorderColor(SColor(9, 1, 2, 3));
    select(line);
    SLineToolbarState shown = commands().describeLineToolbar();
    EXPECT_TRUE(shown.isLine);
    EXPECT_EQ(shown.styleTool, ID_TAB_LINE_STYLE_POLYGONAL) << "direct with waypoints";
    EXPECT_EQ(std::wstring(FormatCommands::dashLabel(shown.dashEntry)), L"3");
    EXPECT_EQ(shown.colour, SColor(255, 1, 2, 3));
    // With no head at either end there is nothing to size, so the field is disabled and shows no
    // entry.
    EXPECT_FALSE(shown.headSizeEnabled);
    EXPECT_EQ(shown.headSizeEntry, -1);
    // One head, here at the end, is enough to enable the size again.
    line->setArrowHead(1, nullptr);
    line->setArrowHeadSize(20, nullptr);
    shown = commands().describeLineToolbar();
    EXPECT_TRUE(shown.headSizeEnabled);
    EXPECT_EQ(shown.headSizeEntry, FormatCommands::headSizeEntryOf(20));
    select(held(new WebDocumentShapeNode(page, nullptr)));
    EXPECT_FALSE(commands().describeLineToolbar().isLine);
}

TEST_F(FormatCommandsTest, TheTextToolbarShowsThePrimaryNode)
{
    // The text sits in a shape, so the toolbar has to report text for any primary that carries
    // some, not just for text nodes.
    auto* shape = held(new WebDocumentShapeNode(page, nullptr));
    shape->insertText(stringw(L"abc"), 0, nullptr);
    STextAttributeChanges look;
    look.size = 22;
    look.italic = true;
    look.colour = SColor(255, 10, 20, 30);
    look.fontName = "DejaVu Serif";
    shape->changeTextAttributes(nullptr, true, look);
    shape->setBackgroundMode(1);
    // The alpha of 128 must not reach the toolbar, which shows the colour as opaque.
    shape->setBackgroundColor(SColor(128, 40, 50, 60));
    select(shape);
    layoutPage();
    STextToolbarState shown = commands().describeTextToolbar(false);
    EXPECT_TRUE(shown.hasText);
    EXPECT_EQ(shown.font.size, 22);
    EXPECT_TRUE(shown.font.isItalic());
    EXPECT_EQ(std::wstring(shown.font.fontName.c_str()), L"DejaVu Serif");
    EXPECT_EQ(shown.font.color, SColor(255, 10, 20, 30));
    EXPECT_TRUE(shown.hasNode);
    EXPECT_EQ(shown.background, SColor(255, 40, 50, 60));

    // An image still counts as a node with a background but has no text. With nothing selected,
    // both parts are off.
    select(held(new WebDocumentImageNode(page, nullptr)));
    shown = commands().describeTextToolbar(false);
    EXPECT_FALSE(shown.hasText);
    EXPECT_TRUE(shown.hasNode);
    selection.Clear();
    EXPECT_FALSE(commands().describeTextToolbar(false).hasNode);
}

// ---- Popup placement

TEST(ColorPopupPlacement, CentredUnderItsButtonThenKeptClearOverTheTabAndOnTheDisplay)
{
    // The base leaves 1000 for the tab and 1920 for the display, so neither limit moves the popup
    // until a case narrows one. The top is 100 + 24 = 124 throughout, and only x varies.
    SColorPopupPlacement base;
    base.buttonX = 400;
    base.buttonY = 100;
    base.buttonWidth = 38;
    base.buttonHeight = 24;
    base.popupWidth = 200;
    base.popupHeight = 300;
    base.tabX = 0;
    base.tabWidth = 1000;
    base.displayWidth = 1920;
    base.displayHeight = 1080;
    // An avoided point inside the popup moves it sideways by half its width, 100. From 281 to 481
    // the middle is 381, so a point at 300 sends it to 381 and one at 460 to 181. The bottom edge
    // is 124 + 300 = 424: a point at 424 still counts and one at 425 does not. A tab ending at 420
    // gives 420 - 200 = 220, while a display 450 wide gives 449 - 200 = 249, measured from its
    // last pixel.
    struct Case {
        const char* name;
        std::function<void(SColorPopupPlacement&)> change;
        s32 x, y;
    } cases[] = {
        {"centred under the button", [](SColorPopupPlacement&) {}, 400 - 119, 124},
        {"a point left of the middle pushes it right",
         [](SColorPopupPlacement& p) { p.hasAvoidedPoint = true, p.avoidedX = 300, p.avoidedY = 200; },
         381, 124},
        {"a point right of the middle pushes it left",
         [](SColorPopupPlacement& p) { p.hasAvoidedPoint = true, p.avoidedX = 460, p.avoidedY = 200; }, 281 - 100,
         124},
        {"the popup's bottom border counts",
         [](SColorPopupPlacement& p) { p.hasAvoidedPoint = true, p.avoidedX = 470, p.avoidedY = 424; }, 281 - 100,
         124},
        {"a point outside changes nothing",
         [](SColorPopupPlacement& p) { p.hasAvoidedPoint = true, p.avoidedX = 300, p.avoidedY = 425; }, 281, 124},
        {"kept over the tab on the left", [](SColorPopupPlacement& p) { p.tabX = 350; }, 350, 124},
        {"kept over the tab on the right", [](SColorPopupPlacement& p) { p.tabWidth = 420; }, 220, 124},
        {"kept on the display", [](SColorPopupPlacement& p) { p.displayX = 300, p.displayWidth = 1000; }, 300, 124},
        {"the display's right edge", [](SColorPopupPlacement& p) { p.displayWidth = 450; }, 449 - 200, 124},
        {"an empty display is ignored",
         [](SColorPopupPlacement& p) { p.displayX = 500, p.displayWidth = 1000, p.displayHeight = 0; }, 281, 124},
    };
    for (const Case& c : cases) {
        // Each case changes a fresh copy, so an avoided point or a narrowed tab does not carry
        // over into the next one.
        SColorPopupPlacement in = base;
        c.change(in);
        s32 x = 0, y = 0;
        placeColorPopup(in, x, y);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
}

} // namespace
