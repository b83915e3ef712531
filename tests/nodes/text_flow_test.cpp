// Text flow on the recording renderer (every character 10 wide, lines 12 high):
// line breaking, alignment, the caret, the text bounds and the character under a point.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "text_test_support.h"

using namespace texttest;

namespace {

// Checks how a text node breaks its runs into blocks and places them, and what the caret, the
// bounds and point lookups derive from that. Each test adds runs, lays out the page and compares
// the blocks, reduced to this plain view so that a whole layout is one expected list. Block and
// caret positions are relative to the node, while bounds, the caret rectangle and looked-up points
// are on the page, so nodes at (100, 50) show the difference.
struct BlockView {
    std::wstring text;
    kel::s32 x, y, w, line;
    bool operator==(const BlockView& o) const
    {
        return text == o.text && x == o.x && y == o.y && w == o.w && line == o.line;
    }
};

// Lets a failed comparison print readable blocks. Characters are narrowed one by one, which suits
// the plain ASCII texts used here.
std::ostream& operator<<(std::ostream& out, const BlockView& b)
{
    return out << "{" << std::string(b.text.begin(), b.text.end()) << " x" << b.x << " y" << b.y << " w" << b.w
               << " line" << b.line << "}";
}

std::vector<BlockView> blocksOf(const WebDocumentTextNode* node)
{
    std::vector<BlockView> out;
    for (kel::u32 i = 0; i < node->getBlocks().size(); ++i) {
        const auto& b = node->getBlocks()[i];
        // A block without a span stands for an inline node and has no text of its own, so it gets
        // a marker. The values follow the field order of BlockView.
        out.push_back({b.span ? std::wstring(b.text.begin(), b.text.end()) : L"[node]", b.position.x, b.position.y,
                       b.size.width, b.line});
    }
    return out;
}

class TextFlow : public TextFixture {
protected:
    // The caret is clamped to the text length of the last layout: lay out, place, lay out.
    void placeCaret(WebDocumentTextNode* node, kel::s32 index)
    {
        layoutPage();
        node->setCaretPosition(index);
        layoutPage();
    }
};

// The break stays in its block's text and counts towards the length of 5, but has no width: "ab\n"
// is 20 wide.
TEST_F(TextFlow, LineBreakSplitsARunIntoBlocksOnTwoLines)
{
    WebDocumentTextNode* node = makeNode();
    addRun(node, L"ab\ncd");
    placeCaret(node, 5);
    EXPECT_EQ(blocksOf(node), (std::vector<BlockView>{{L"ab\n", 0, 0, 20, 0}, {L"cd", 0, 12, 20, 1}}));
    EXPECT_EQ(node->getTextLength(), 5);
    EXPECT_EQ(node->getCaretLine(), 1);
    EXPECT_EQ(node->getCaretTop(), kel::core::position2di(20, 12));
    EXPECT_EQ(node->getCaretBottom(), kel::core::position2di(20, 24));
}

// No block follows the break, so the caret's place is worked out from the alignment alone: 0, 150
// / 2 = 75, or 150 - 1 = 149, which keeps a caret 1 wide inside the node.
TEST_F(TextFlow, CaretAfterATrailingLineBreakStandsOnTheNextLineByAlignment)
{
    const struct {
        kel::u32 alignment;
        kel::s32 x;
    } cases[] = {{SFontStyle::ALIGN_LEFT, 0}, {SFontStyle::ALIGN_CENTRE, 75}, {SFontStyle::ALIGN_RIGHT, 149}};
    for (const auto& c : cases) {
        WebDocumentTextNode* node = makeNode();
        addRun(node, L"ab\n", aligned(c.alignment));
        placeCaret(node, 3);
        EXPECT_EQ(node->getCaretTop(), kel::core::position2di(c.x, 12)) << c.alignment;
        EXPECT_EQ(node->getCaretBottom(), kel::core::position2di(c.x, 24)) << c.alignment;
        EXPECT_EQ(node->getCaretLine(), 0) << "the line index stays";
        node->removeFromParent(nullptr);
    }
}

// Three blocks of 40 leave 151 - 120 = 31. The first gap takes 10 + 10 + 1, so "bbb " starts at 40
// + 21 = 61, and the second takes 10, so "ccc " starts at 111 and ends at 151.
TEST_F(TextFlow, JustifiedLineEndsAtTheRightEdgeAndTheLastLineStaysLeft)
{
    WebDocumentTextNode* node = makeNode(151);
    addRun(node, L"aaa bbb ccc ddd eee", aligned(SFontStyle::ALIGN_JUSTIFY));
    layoutPage();
    // Free 31 over three blocks: share 10, remainder 1; the first gap takes 2 shares.
    EXPECT_EQ(blocksOf(node), (std::vector<BlockView>{{L"aaa ", 0, 0, 40, 0},
                                                       {L"bbb ", 61, 0, 40, 0},
                                                       {L"ccc ", 111, 0, 40, 0},
                                                       {L"ddd ", 0, 12, 40, 1},
                                                       {L"eee", 40, 12, 30, 1}}));
    // The flag marks the block that begins a wrapped line, not every block on it.
    EXPECT_TRUE(node->getBlocks()[3].wrapped);
    EXPECT_FALSE(node->getBlocks()[4].wrapped);
}

TEST_F(TextFlow, AlignmentsMoveLinesAndAnAlignmentChangeStartsALine)
{
    WebDocumentTextNode* node = makeNode();
    addRun(node, L"ab", aligned(SFontStyle::ALIGN_RIGHT));
    addRun(node, L"cd", aligned(SFontStyle::ALIGN_CENTRE));
    addRun(node, L"abcdefghijklmnopq", aligned(SFontStyle::ALIGN_CENTRE));
    layoutPage();
    // The third run overflows the line it starts on: it moves to a line of its own,
    // where it is never broken, sticks out and, centred, moves left.
    EXPECT_EQ(blocksOf(node), (std::vector<BlockView>{{L"ab", 130, 0, 20, 0},
                                                       {L"cd", 65, 12, 20, 1},
                                                       {L"abcdefghijklmnopq", -10, 24, 170, 2}}));
}

// The line is as high as the node, 20, so runs 12 high start at y 8. The inline node has index 2
// and pushes "cd" to index 3 and x 20 + 30 = 50.
TEST_F(TextFlow, InlineNodeIsOneCharacterAndLinesShareTheirBottom)
{
    WebDocumentTextNode* node = makeNode(150, 40, 100, 50);
    addRun(node, L"ab");
    WebDocumentNode* inlineNode = addInlineNode(node, 30, 20);
    addRun(node, L"cd");
    placeCaret(node, 3);
    EXPECT_EQ(blocksOf(node), (std::vector<BlockView>{{L"ab", 0, 8, 20, 0},
                                                       {L"[node]", 20, 0, 30, 0},
                                                       {L"cd", 50, 8, 20, 0}}));
    EXPECT_EQ(inlineNode->getLayoutPosition(), kel::core::position2di(120, 50));
    EXPECT_EQ(node->getTextLength(), 5);
    EXPECT_EQ(node->getCaretTop(), kel::core::position2di(50, 8)) << "caret 3 is the start of the second run";
}

// A node kind that centres or bottoms its text vertically.
class VerticallyAligned : public WebDocumentTextNode {
public:
    VerticallyAligned(WebHierarchicalElement* parent, kel::s32 v) : WebDocumentTextNode(parent, nullptr), v(v) {}
    kel::s32 getTextVerticalAlignment() const override { return v; }
    kel::s32 v;
};

// One line leaves 40 - 12 = 28 free: 14 above it when centred, 28 at the bottom. Five lines need
// 60, so centring gives (40 - 60) / 2 = -10. The unknown value 7 is treated as top.
TEST_F(TextFlow, VerticalAlignmentMovesTheWholeTextBlock)
{
    const struct {
        kel::s32 v;
        const wchar_t* text;
        kel::s32 firstY;
    } cases[] = {{0, L"a", 0},  {1, L"a", 14},  {2, L"a", 28},
                 {1, L"a\nb\nc\nd\ne", -10}, // taller than the node: moves up
                 {7, L"a", 0}};
    for (const auto& c : cases) {
        VerticallyAligned* node = new VerticallyAligned(page, c.v);
        node->setSize(150, 40);
        addRun(node, c.text);
        layoutPage();
        EXPECT_EQ(node->getBlocks()[0].position.y, c.firstY) << c.v << " " << node->getBlocks().size();
        node->removeFromParent(nullptr);
        node->drop();
    }
}

TEST_F(TextFlow, EmptyNodeHasACaretOfTheDefaultFontAndMinimumBounds)
{
    WebDocumentTextNode* node = makeNode(150, 40, 100, 50);
    layoutPage();
    EXPECT_TRUE(node->getBlocks().empty());
    EXPECT_EQ(node->getCaretTop(), kel::core::position2di(0, 0));
    EXPECT_EQ(node->getCaretBottom(), kel::core::position2di(0, 13));
    const kel::core::recti bounds = node->getTextBounds();
    EXPECT_EQ(bounds, kel::core::recti(100, 50, 111, 63));
    EXPECT_EQ(node->getCaretRect(), kel::core::recti(100, 50, 101, 63));

    SFontStyle centred = aligned(SFontStyle::ALIGN_CENTRE);
    node->setDefaultFont(centred);
    // No layout runs after the font change, so the bounds of an empty node have to follow the
    // default font when they are asked for.
    EXPECT_EQ(node->getTextBounds(), kel::core::recti(95, 50, 106, 63)) << "widened on both sides";
}

// The blocks end at y 74. The caret after the last break stands on a third line without a block
// and extends the bounds to 86.
TEST_F(TextFlow, TextBoundsCoverEveryBlockAndTheEndCaret)
{
    WebDocumentTextNode* node = makeNode(150, 40, 100, 50);
    addRun(node, L"abc\nde\n");
    layoutPage();
    EXPECT_EQ(node->getTextBounds(), kel::core::recti(100, 50, 130, 86));
}

struct PointCase {
    const char* name;
    kel::s32 x, y;
    bool found;
    kel::s32 index;
};

// The break has index 5 and the text length is 8. A point right of the first line gives 5, before
// the break, so the caret stays on that line. A point left of the second line gives the end of the
// text, not the start of that line.
TEST_F(TextFlow, CharacterUnderAPoint)
{
    WebDocumentTextNode* node = makeNode(150, 40, 100, 50);
    addRun(node, L"ab cd\nef");
    layoutPage();
    const PointCase cases[] = {
        {"on a character", 115, 55, true, 1},
        {"on the left edge of a character", 120, 55, true, 2},
        {"right of the first line", 250, 55, true, 5},
        {"left of the second line, inside its height", 90, 65, true, 8},
        {"right of the last line", 250, 65, true, 8},
        {"below the text", 110, 150, true, 8},
        {"above the text", 110, 40, false, -7},
    };
    for (const PointCase& c : cases) {
        // A value that no lookup returns, so the failing case can show that the index is left
        // untouched.
        kel::s32 index = -7;
        EXPECT_EQ(node->charIndexFromPoint(c.x, c.y, index), c.found) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }
}

// With zero widths nothing wraps, and the blocks are split at the blank and the break alone: "ab
// ", "cd\n" and "ef". A lookup must still find an index without relying on a character having a
// width.
TEST_F(TextFlow, RunsWithoutWidthsKeepGeometryBounded)
{
    // A renderer that measures nothing: no widths, empty extents.
    renderer.setTextMetrics(0, 12);
    WebDocumentTextNode* node = makeNode();
    addRun(node, L"ab cd\nef");
    placeCaret(node, 4);
    EXPECT_EQ(node->getBlocks().size(), 3u);
    EXPECT_EQ(node->getCaretTop().x, 0);
    kel::s32 index = -1;
    EXPECT_TRUE(node->charIndexFromPoint(5, 5, index));
}

} // namespace
