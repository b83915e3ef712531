// Editing in place on the recording renderer (characters 10 wide, lines 12 high):
// typing with merged undo steps, deleting, the caret keys, the mouse and pasting runs.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include "document/WebHyperlinkData.h"
#include "tests/support/ScopedNativeTextInput.h"
#include "text_test_support.h"

using namespace texttest;

namespace {

// Drives a text node the way the editor does, with characters, key commands, mouse points and
// pasted content, and checks the text, caret, selection and undo steps that result. The helpers
// lay out the page after each input because the caret and the line keys work from the last layout;
// a test that calls the node directly has to do the same before it reads positions or goes on
// editing. Typing also moves the fake clock, since the time between characters helps decide
// whether they share an undo step. Each test works on the fixture's page and undo manager.
class TextEditing : public TextFixture {
protected:
    // A laid-out node at (100, 50), 150 wide, holding text.
    WebDocumentTextNode* nodeWith(const wchar_t* text, kel::s32 width = 150)
    {
        WebDocumentTextNode* node = makeNode(width, 40, 100, 50);
        // Null leaves the node without a run, while an empty string still adds a run that holds no
        // characters. The tests use both, as the two cases take different paths.
        if (text)
            addRun(node, text);
        layoutPage();
        return node;
    }
    // Each key as the editor sends it: the node handles it, the page lays out again.
    void type(WebDocumentTextNode* node, const std::wstring& keys, kel::u32 pause = 100)
    {
        for (wchar_t ch : keys) {
            node->handleCharacter(ch, false, false);
            layoutPage();
            // Advances after each character, the last one included, so a later call to type starts
            // with this pause already behind it.
            FakeClock::advance(pause);
        }
    }
    void key(WebDocumentTextNode* node, kel::s32 command, bool shift = false, bool ctrl = false)
    {
        // The node takes ctrl before shift, the reverse of this helper's own parameters; swapping
        // them here would turn selecting into jumping.
        node->handleKeyCommand(command, ctrl, shift);
        layoutPage();
    }
    void caretAt(WebDocumentTextNode* node, kel::s32 index)
    {
        node->setCaretPosition(index);
        layoutPage();
    }
    std::wstring textOf(WebDocumentTextNode* node) { return node->getText().c_str(); }
};

// Characters 100 ms apart merge, even across two calls to type. The extra 1000 ms makes the gap
// before "i" 1100 ms, which opens a second step. Two undos therefore reach "abc", and one redo
// brings back "defgh" without the "i".
TEST_F(TextEditing, QuickTypingIsOneUndoStepAndAPauseStartsAnother)
{
    WebDocumentTextNode* node = nodeWith(L"abc");
    caretAt(node, 3);
    type(node, L"de");
    const kel::u64 serialBefore = undo->getLastClosedStepSerial();
    type(node, L"fgh");
    EXPECT_EQ(undo->getUndoStepCount(), 1u);
    EXPECT_NE(undo->getLastClosedStepSerial(), serialBefore) << "a merged step never looks saved";
    EXPECT_EQ(textOf(node), L"abcdefgh");
    EXPECT_EQ(node->getCaretPosition(), 8);

    FakeClock::advance(1000);
    type(node, L"i");
    EXPECT_EQ(undo->getUndoStepCount(), 2u);
    undo->undo();
    undo->undo();
    layoutPage();
    EXPECT_EQ(textOf(node), L"abc");
    undo->redo();
    layoutPage();
    EXPECT_EQ(textOf(node), L"abcdefgh");
}

// The "h" has to create the run, which is one step; "ello" then merges into a second. Typing over
// "ell" deletes and inserts within a third step, so a single undo restores the whole word instead
// of leaving "ho" in between.
TEST_F(TextEditing, FirstCharacterInAnEmptyNodeAndTypingOverASelectionAreStepsOfTheirOwn)
{
    WebDocumentTextNode* node = nodeWith(nullptr);
    type(node, L"hello");
    EXPECT_EQ(textOf(node), L"hello");
    EXPECT_EQ(undo->getUndoStepCount(), 2u);
    ASSERT_EQ(node->getChildren().size(), 1u);
    WebTextSpan* run = static_cast<WebTextSpan*>(*node->getChildren().begin());
    EXPECT_EQ(run->getFont(false).getAlignment(), SFontStyle::ALIGN_LEFT);

    node->setSelection(1, 4);
    type(node, L"X");
    EXPECT_EQ(textOf(node), L"hXo");
    EXPECT_EQ(undo->getUndoStepCount(), 3u);
    EXPECT_EQ(node->getCaretPosition(), 2);
    EXPECT_FALSE(node->hasSelection());
    undo->undo();
    layoutPage();
    EXPECT_EQ(textOf(node), L"hello");
}

// A character put in at the caret, as Insert > Insert Text Symbol puts it,
// goes in before the caret and leaves the caret behind it, as typing does;
// one put in before the caret keeps the caret behind the same text, one put
// in after it leaves the caret where it was.
TEST_F(TextEditing, ACharacterPutInAtTheCaretLeavesTheCaretPastIt)
{
    const struct {
        const char* name;
        const wchar_t* text; // null: an empty node
        const wchar_t* typedBefore;
        kel::s32 caret; // -1: where typing left it
        const wchar_t* symbols;
        kel::s32 at; // -1: at the caret
        const wchar_t* typedAfter;
        const wchar_t* expected;
        kel::s32 caretAfter;
    } cases[] = {
        {"six symbols after the text", L"Alpha", L"", 5, L"\u20AC\u00A5\u00A9\u2122\u00AE\u25CF", -1, L"Z",
         L"Alpha\u20AC\u00A5\u00A9\u2122\u00AE\u25CFZ", 12},
        {"after a typed character", nullptr, L"5", -1, L"\u20AC", -1, L"", L"5\u20AC", 2},
        {"in the middle", L"ab", L"", 1, L"\u00A9", -1, L"c", L"a\u00A9cb", 3},
        {"before the caret", L"ab", L"", 2, L"\u00A9", 0, L"", L"\u00A9ab", 3},
        {"after the caret", L"ab", L"", 1, L"\u00A9", 2, L"", L"ab\u00A9", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebDocumentTextNode* node = nodeWith(c.text);
        type(node, c.typedBefore);
        if (c.caret >= 0)
            caretAt(node, c.caret);
        // With at = -1 the caret is read again for every symbol. Six symbols after "Alpha" thus go
        // in at 5, 6 and so on up to 10, in their written order; a position read once would put
        // each new symbol before the last one. The "Z" typed afterwards goes in at 11 and leaves
        // the caret at 12.
        for (const wchar_t* symbol = c.symbols; *symbol; ++symbol) {
            UndoScope scope;
            EXPECT_TRUE(
                node->insertCharacter(*symbol, c.at < 0 ? node->getCaretPosition() : c.at, scope.getUndoManager()));
            layoutPage();
        }
        type(node, c.typedAfter);
        EXPECT_EQ(textOf(node), c.expected);
        EXPECT_EQ(node->getCaretPosition(), c.caretAfter);
        node->removeFromParent(nullptr);
    }
}

// A node kind that centres its first run, as shapes do.
class CentredText : public WebDocumentTextNode {
public:
    explicit CentredText(WebHierarchicalElement* parent) : WebDocumentTextNode(parent, nullptr) {}
    kel::u32 getDefaultAlignment() const override { return SFontStyle::ALIGN_CENTRE; }
};

// Typing into a node without runs creates the first one, and its alignment comes from the virtual
// default of the node kind, not from a fixed left.
TEST_F(TextEditing, FirstRunTypedTakesTheDefaultAlignmentOnce)
{
    CentredText* node = new CentredText(page);
    layoutPage();
    type(node, L"a");
    WebTextSpan* run = static_cast<WebTextSpan*>(*node->getChildren().begin());
    EXPECT_EQ(run->getFont(false).getAlignment(), SFontStyle::ALIGN_CENTRE);
    EXPECT_GE(run->getId(), 101);
    // Gives up the reference held since new. The tests that use nodeWith have no such reference to
    // drop.
    node->drop();
}

// The "y" follows the "x" by the same 100 ms that merges characters elsewhere, so the second step
// comes from typing in another place and run, not from the pause. The caret goes to 5 because the
// "x" has made the text "axbcd".
TEST_F(TextEditing, TypingInAnotherRunStartsANewStep)
{
    WebDocumentTextNode* node = nodeWith(L"ab");
    SFontStyle bold;
    bold.setBold(true);
    addRun(node, L"cd", bold);
    layoutPage();
    caretAt(node, 1);
    type(node, L"x");
    caretAt(node, 5);
    type(node, L"y");
    EXPECT_EQ(textOf(node), L"axbcdy");
    EXPECT_EQ(undo->getUndoStepCount(), 2u);
}

// With the runs gone there is no font left to read from the children, so the node itself has to
// remember one. It is the font of the last run, bold, and not that of the plain run before it.
TEST_F(TextEditing, DeletingEverythingKeepsTheLastRunsFontForTyping)
{
    WebDocumentTextNode* node = nodeWith(L"plain ");
    SFontStyle bold;
    bold.setBold(true);
    addRun(node, L"bold", bold);
    layoutPage();
    {
        UndoScope scope;
        node->deleteAllText(undo);
    }
    layoutPage();
    EXPECT_TRUE(node->getChildren().empty());
    caretAt(node, 0);
    type(node, L"z");
    WebTextSpan* run = static_cast<WebTextSpan*>(*node->getChildren().begin());
    EXPECT_TRUE(run->getFont(false).isBold());
}

// The inline node counts as one character, so "d" has index 4 and deleting 3 from index 2 spans
// two runs and the node. The second call asks for 5 where 1 is left: it returns false but still
// removes the "f", so false does not mean that nothing changed.
TEST_F(TextEditing, DeletingAcrossRunsAndAnInlineNode)
{
    WebDocumentTextNode* node = nodeWith(L"abc");
    addInlineNode(node, 10, 10);
    addRun(node, L"def");
    layoutPage();
    EXPECT_TRUE(node->deleteText(2, 3, undo)); // "c", the node, "d"
    layoutPage();
    EXPECT_EQ(textOf(node), L"abef");
    EXPECT_EQ(node->getTextLength(), 4);
    EXPECT_FALSE(node->deleteText(3, 5, undo)) << "only one character is left after 3";
    layoutPage();
    EXPECT_EQ(textOf(node), L"abe");
}

TEST_F(TextEditing, BackspaceAtTheStartAndDeleteAtTheEndRecordNothing)
{
    const struct {
        kel::s32 command;
        kel::s32 caret;
        const wchar_t* text;
        kel::s32 caretAfter;
        kel::u32 steps;
    } cases[] = {
        {WebDocumentTextNode::KEY_BACKSPACE, 0, L"abc", 0, 0},
        {WebDocumentTextNode::KEY_DELETE, 3, L"abc", 3, 0},
        {WebDocumentTextNode::KEY_BACKSPACE, 2, L"ac", 1, 1},
        {WebDocumentTextNode::KEY_DELETE, 1, L"ac", 1, 1},
    };
    for (const auto& c : cases) {
        // Each case needs a step count that starts at 0. The fixture's pointer has to be renewed
        // along with the instance, or the count would be read from a destroyed manager.
        UndoManager::destroyInstance();
        undo = UndoManager::getInstance(true);
        WebDocumentTextNode* node = nodeWith(L"abc");
        caretAt(node, c.caret);
        key(node, c.command);
        EXPECT_EQ(textOf(node), c.text) << c.command << " at " << c.caret;
        EXPECT_EQ(node->getCaretPosition(), c.caretAfter) << c.command << " at " << c.caret;
        EXPECT_EQ(undo->getUndoStepCount(), c.steps) << c.command << " at " << c.caret;
        node->removeFromParent(nullptr);
    }
}

// The steps build on each other: the anchor stays at 3 while the caret goes to 4, 5 and back to 4.
TEST_F(TextEditing, ShiftWithArrowsExtendsTheSelectionFromTheAnchor)
{
    WebDocumentTextNode* node = nodeWith(L"abcdefgh");
    caretAt(node, 3);
    const struct {
        kel::s32 command;
        kel::s32 lo, hi, caret;
    } steps[] = {
        {WebDocumentTextNode::KEY_RIGHT, 3, 4, 4},
        {WebDocumentTextNode::KEY_RIGHT, 3, 5, 5},
        {WebDocumentTextNode::KEY_LEFT, 3, 4, 4},
    };
    for (const auto& s : steps) {
        key(node, s.command, true);
        // Compared as lower and upper end, because a selection may be stored with its ends
        // reversed.
        EXPECT_EQ(std::min(node->getSelectionStart(), node->getSelectionEnd()), s.lo);
        EXPECT_EQ(std::max(node->getSelectionStart(), node->getSelectionEnd()), s.hi);
        EXPECT_EQ(node->getCaretPosition(), s.caret);
    }
    // Without shift the key drops the selection and moves on from the caret, 4 to 5, which is the
    // position that select all must leave alone.
    key(node, WebDocumentTextNode::KEY_RIGHT);
    EXPECT_FALSE(node->hasSelection());
    // The second argument is the control key. Select all covers 0 to 8, so the Ctrl+B below
    // replaces the whole text with its letter.
    node->handleCharacter(L'a', true, false);
    EXPECT_EQ(node->getSelectionStart(), 0);
    EXPECT_EQ(node->getSelectionEnd(), 8);
    EXPECT_EQ(node->getCaretPosition(), 5) << "select all leaves the caret";
    EXPECT_TRUE(node->handleCharacter(L'b', true, false)) << "other control keys type";
    layoutPage();
    EXPECT_EQ(textOf(node), L"b");
}

// The lines hold indexes 0 to 9, 10 to 15 and 16, and the text is 17 long. Down from 2 keeps
// column 2 and lands on 10 + 2 = 12; from 8 the column is beyond the second line, so the caret
// stops at 15, before the line break. From 13, column 3, the last line gives 16, before its "e",
// while End there goes to 17.
TEST_F(TextEditing, LineKeysFollowTheLaidOutLines)
{
    // 100 wide: "aaaa bbbb " then "cc dd\n" then "e".
    WebDocumentTextNode* node = nodeWith(L"aaaa bbbb cc dd\ne", 100);
    // Makes sure that "cc " did wrap to the second line, since the positions in the table depend
    // on it.
    ASSERT_EQ(node->getBlocks()[2].line, 1);
    const struct {
        const char* name;
        kel::s32 from;
        kel::s32 command;
        bool ctrl;
        kel::s32 to;
    } cases[] = {
        {"End on a wrapped line stops before its blank", 2, WebDocumentTextNode::KEY_END, false, 9},
        {"End on the last line goes to the end", 16, WebDocumentTextNode::KEY_END, false, 17},
        {"Home goes to the line start", 13, WebDocumentTextNode::KEY_HOME, false, 10},
        {"Ctrl+Home", 13, WebDocumentTextNode::KEY_HOME, true, 0},
        {"Ctrl+End", 3, WebDocumentTextNode::KEY_END, true, 17},
        {"Down keeps the column", 2, WebDocumentTextNode::KEY_DOWN, false, 12},
        {"Down clamps on a shorter line", 8, WebDocumentTextNode::KEY_DOWN, false, 15},
        {"Down onto the last line stops before its end", 13, WebDocumentTextNode::KEY_DOWN, false, 16},
        {"Up from the first line stays", 2, WebDocumentTextNode::KEY_UP, false, 2},
        {"Up keeps the column", 13, WebDocumentTextNode::KEY_UP, false, 3},
        {"Left at the start", 0, WebDocumentTextNode::KEY_LEFT, false, 0},
        {"Right at the end", 17, WebDocumentTextNode::KEY_RIGHT, false, 17},
    };
    for (const auto& c : cases) {
        caretAt(node, c.from);
        key(node, c.command, false, c.ctrl);
        EXPECT_EQ(node->getCaretPosition(), c.to) << c.name;
    }
}

TEST_F(TextEditing, ALineOfOnlyAnEmptyRunKeepsTheCaret)
{
    WebDocumentTextNode* node = nodeWith(L"ab\n");
    addRun(node, L"");
    layoutPage();
    caretAt(node, 3);
    ASSERT_EQ(node->getCaretLine(), 1);
    for (kel::s32 command : {WebDocumentTextNode::KEY_END, WebDocumentTextNode::KEY_DOWN,
                             WebDocumentTextNode::KEY_HOME}) {
        key(node, command);
        EXPECT_EQ(node->getCaretPosition(), 3) << command;
        EXPECT_EQ(node->getCaretLine(), 1) << command;
    }
    // Only an empty run: the caret never becomes -1.
    WebDocumentTextNode* empty = nodeWith(L"", 150);
    caretAt(empty, 0);
    key(empty, WebDocumentTextNode::KEY_DOWN);
    key(empty, WebDocumentTextNode::KEY_END);
    key(empty, WebDocumentTextNode::KEY_UP);
    EXPECT_EQ(empty->getCaretPosition(), 0);
}

// The text starts at x 100, so a point's index is (x - 100) / 10 rounded down: 125 gives 2 and 165
// gives 6. The press sets the anchor at 2, and a drag reports true when it changes the selection,
// which lets the caller skip needless work.
TEST_F(TextEditing, MousePlacesTheCaretSelectsWordsAndDrags)
{
    WebDocumentTextNode* node = nodeWith(L"one two three");
    EXPECT_TRUE(node->beginTextEditing(125, 55)); // on the "e" of one
    EXPECT_TRUE(node->isMouseSelecting());
    EXPECT_EQ(node->getCaretPosition(), 2);
    EXPECT_TRUE(node->dragSelectionTo(165, 55, true));
    EXPECT_EQ(node->getSelectionStart(), 2);
    EXPECT_EQ(node->getSelectionEnd(), 6);
    EXPECT_FALSE(node->dragSelectionTo(165, 55, true)) << "no change";
    EXPECT_FALSE(node->dragSelectionTo(185, 55, false)) << "button up";
    EXPECT_FALSE(node->endTextEditing());
    EXPECT_FALSE(node->isMouseSelecting());
    // Index 4 lies within the selection 2 to 6. The click is accepted but keeps the selection.
    EXPECT_TRUE(node->placeCaretAt(145, 55)) << "inside the selection";
    EXPECT_EQ(node->getSelectionEnd(), 6);
    EXPECT_FALSE(node->placeCaretAt(110, 20)) << "above the text";

    // A double click on the blank between two words selects both and the blank.
    EXPECT_TRUE(node->selectWordAt(135, 55));
    EXPECT_EQ(node->getSelectionStart(), 0);
    EXPECT_EQ(node->getSelectionEnd(), 7);
    EXPECT_EQ(node->getCaretPosition(), 7);
    EXPECT_TRUE(node->selectWordAt(195, 55)) << "inside the last word";
    EXPECT_EQ(node->getSelectionStart(), 8);
    EXPECT_EQ(node->getSelectionEnd(), 13);
}

// A click at x 150 would otherwise put the caret at 5. Each of the mouse calls has to report false
// and leave the caret at 1, without a selection.
TEST_F(TextEditing, NativeTextInputRefusesClicksAndDrags)
{
    WebDocumentTextNode* node = nodeWith(L"one two");
    caretAt(node, 1);
    ScopedNativeTextInput nativeInput(true);
    EXPECT_FALSE(node->beginTextEditing(150, 55));
    EXPECT_FALSE(node->placeCaretAt(150, 55));
    EXPECT_FALSE(node->selectWordAt(150, 55));
    EXPECT_FALSE(node->dragSelectionTo(150, 55, true));
    EXPECT_EQ(node->getCaretPosition(), 1);
    EXPECT_FALSE(node->hasSelection());
}

// Inserting at 2 cuts "abcd" into "ab" and "cd" around the pasted run. The head is the original
// run and keeps its link; the tail is a new run with an id of its own and no link. One undo has to
// take out the pasted run and also join the two halves again.
TEST_F(TextEditing, PastingARunMidRunSplitsItAndTheTailHasNoLink)
{
    WebDocumentTextNode* node = nodeWith(L"abcd");
    WebTextSpan* linked = static_cast<WebTextSpan*>(*node->getChildren().begin());
    WebHyperlinkData link(nullptr, nullptr);
    linked->setHyperlink(&link, nullptr);
    WebTextSpan* pasted = new WebTextSpan(nullptr, nullptr);
    pasted->setText(L"XY");
    {
        UndoScope scope;
        EXPECT_EQ(node->insertElementAtCharIndex(pasted, 2, undo), 2);
    }
    layoutPage();
    EXPECT_EQ(textOf(node), L"abXYcd");
    ASSERT_EQ(node->getChildren().size(), 3u);
    auto it = node->getChildren().begin();
    WebTextSpan* head = static_cast<WebTextSpan*>(*it++);
    WebTextSpan* middle = static_cast<WebTextSpan*>(*it++);
    WebTextSpan* tail = static_cast<WebTextSpan*>(*it);
    EXPECT_NE(head->getHyperlink(), nullptr);
    EXPECT_EQ(tail->getHyperlink(), nullptr);
    EXPECT_EQ(middle, pasted);
    EXPECT_NE(tail->getId(), head->getId());
    EXPECT_NE(middle->getId(), head->getId());
    EXPECT_EQ(node->insertElementAtCharIndex(nullptr, 0, undo), 0);
    undo->undo();
    layoutPage();
    EXPECT_EQ(textOf(node), L"abcd");
    EXPECT_EQ(node->getChildren().size(), 1u);
    // The test made the run without a parent and holds this reference throughout, so the pointer
    // stays valid after undo has taken the run out of the node.
    pasted->drop();
    link.grab();
}

// No undo scope is opened here: the call itself has to gather the deletion of "hello" and the
// insertion into one step.
TEST_F(TextEditing, PastedPlainTextReplacesTheSelectionInOneStep)
{
    WebDocumentTextNode* node = nodeWith(L"hello world");
    caretAt(node, 0);
    node->setSelection(0, 5);
    EXPECT_TRUE(node->insertTextAtCaret(L"goodbye"));
    layoutPage();
    EXPECT_EQ(textOf(node), L"goodbye world");
    EXPECT_EQ(node->getCaretPosition(), 7);
    EXPECT_EQ(undo->getUndoStepCount(), 1u);
    undo->undo();
    layoutPage();
    EXPECT_EQ(textOf(node), L"hello world");
}

// Ends are limited to 0 and the text length, 6, and may be reversed: INT_MAX to 2 selects 2 to 6,
// so typing leaves "abX". With INT_MIN and INT_MAX the distance between the raw ends does not fit
// in 32 bits, so they have to be limited before anything is computed from them.
TEST_F(TextEditing, SelectionsOutOfRangeAreKeptInsideTheText)
{
    const struct {
        kel::s32 start, end;
        const wchar_t* after;
    } cases[] = {
        {INT_MIN, INT_MAX, L"X"},
        {INT_MAX, 2, L"abX"},
        {-5, 2, L"Xcdef"},
        {4, 4000, L"abcdX"},
    };
    for (const auto& c : cases) {
        WebDocumentTextNode* node = nodeWith(L"abcdef");
        node->setSelection(c.start, c.end);
        type(node, L"X");
        EXPECT_EQ(textOf(node), c.after) << c.start << ".." << c.end;
        // Selects again without a new layout, now on the shorter text, to check that reading the
        // selection stays within bounds as well.
        node->setSelection(c.start, c.end);
        EXPECT_LE(node->getSelectedText().size(), 6u);
        node->removeFromParent(nullptr);
    }
}

TEST_F(TextEditing, NulUnitsAreLeftOutOfTheText)
{
    // Attribute sets, files and the clipboard end text at a NUL: it is never stored.
    WebDocumentTextNode* node = nodeWith(L"ab");
    caretAt(node, 1);
    // The explicit length of 3 carries the NUL into the string; without it the literal would end
    // after "x". Two characters are stored, so the caret goes from 1 to 3.
    EXPECT_TRUE(node->insertTextAtCaret(kel::core::stringw(L"x\0y", 3)));
    layoutPage();
    EXPECT_EQ(textOf(node), L"axyb");
    EXPECT_EQ(node->getCaretPosition(), 3);
    EXPECT_FALSE(node->handleCharacter(L'\0', false, false));
    layoutPage();
    EXPECT_EQ(textOf(node), L"axyb");
}

// The node starts with three children: the run, the inline node and a plain node that takes no
// part in the text flow. Only the last one is removed.
TEST_F(TextEditing, CopyHelpersKeepOnlyFlowChildren)
{
    WebDocumentTextNode* node = nodeWith(L"ab");
    addInlineNode(node);
    WebDocumentNode* free = new WebDocumentNode(node, nullptr);
    free->drop();
    node->removeNonFlowChildNodes(nullptr);
    EXPECT_EQ(node->getChildren().size(), 2u);
}

} // namespace
