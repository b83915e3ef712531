// Rich text through the real graphics-context renderer into a bitmap: two fonts,
// a line break, a centred and a justified paragraph, then positions and pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "tests/support/GcPass.h"

using namespace gcfixture;
using kel::s32;

namespace {

SFontStyle font(const wchar_t* name, s32 size, kel::u32 alignment, bool bold = false)
{
    SFontStyle f;
    f.fontName = name;
    f.size = size;
    f.setBold(bold);
    f.setAlignment(static_cast<int>(alignment));
    return f;
}

void addRun(WebDocumentTextNode* node, const wchar_t* text, const SFontStyle& f)
{
    WebTextSpan* span = new WebTextSpan(node, nullptr);
    span->setText(text);
    span->setFont(f, nullptr);
    span->drop();
}

int inkIn(const wxImage& image, int x1, int y1, int x2, int y2)
{
    int count = 0;
    for (int y = std::max(0, y1); y < std::min(image.GetHeight(), y2); ++y)
        for (int x = std::max(0, x1); x < std::min(image.GetWidth(), x2); ++x)
            if (!isWhite(image, x, y))
                ++count;
    return count;
}

// The rightmost column holding ink between rows y1 and y2, or -1.
int inkRight(const wxImage& image, int y1, int y2)
{
    for (int x = image.GetWidth() - 1; x >= 0; --x)
        for (int y = std::max(0, y1); y < std::min(image.GetHeight(), y2); ++y)
            if (!isWhite(image, x, y))
                return x;
    return -1;
}

class RealRendererText : public GcPass {
protected:
    void SetUp() override
    {
        page = new Diagram(nullptr, nullptr);
        node = new WebDocumentTextNode(page, nullptr);
        node->setPosition(10, 10);
        node->setSize(300, 150);
        addRun(node, L"Hello ", font(L"DejaVu Sans", 12, SFontStyle::ALIGN_CENTRE));
        addRun(node, L"World\n", font(L"DejaVu Serif", 18, SFontStyle::ALIGN_CENTRE, true));
        addRun(node, L"aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll mmm nnn ooo\n",
               font(L"DejaVu Sans", 10, SFontStyle::ALIGN_JUSTIFY));
        addRun(node, L"Unbreakablewordthatsticksoutofthenodeontheright",
               font(L"DejaVu Sans", 14, SFontStyle::ALIGN_LEFT));
    }
    void TearDown() override
    {
        node->drop();
        page->drop();
        UndoManager::destroyInstance(); // typing opens undo steps on the process-wide manager
    }
    const WebDocumentTextNode::SUnbreakableTextBlock& block(kel::u32 i) { return node->getBlocks()[i]; }

    Diagram* page = nullptr;
    WebDocumentTextNode* node = nullptr;
};

TEST_F(RealRendererText, LaysOutAndDrawsTwoFontsCentredAndJustified)
{
    begin(400, 220);
    page->layoutPage(&renderer);
    node->draw(&renderer);
    const wxImage image = finish();
    ASSERT_TRUE(image.IsOk());

    const auto& blocks = node->getBlocks();
    ASSERT_GE(blocks.size(), 6u);
    // The first line: two runs in two fonts, centred as one line, sharing their bottom.
    const auto& hello = block(0);
    const auto& world = block(1);
    EXPECT_EQ(hello.line, 0);
    EXPECT_EQ(world.line, 0);
    EXPECT_EQ(std::wstring(world.text.begin(), world.text.end()), L"World\n");
    EXPECT_GT(world.size.height, hello.size.height) << "the serif run is larger";
    EXPECT_EQ(hello.position.y + hello.size.height, world.position.y + world.size.height);
    const s32 lineWidth = hello.size.width + world.size.width;
    EXPECT_EQ(hello.position.x, (300 - lineWidth) / 2);
    EXPECT_EQ(world.position.x, hello.position.x + hello.size.width);
    // Block widths are the renderer's character widths.
    kel::core::dynarray<s32> widths;
    renderer.getCharacterWidths(kel::core::stringw(L"Hello "), font(L"DejaVu Sans", 12, SFontStyle::ALIGN_CENTRE),
                                widths);
    s32 sum = 0;
    for (kel::u32 i = 0; i < widths.size(); ++i)
        sum += widths[i];
    EXPECT_EQ(hello.size.width, sum);

    // The justified paragraph wraps; its first line ends at the right edge, its
    // last line starts at the left.
    kel::u32 i = 2;
    const s32 firstLine = block(i).line;
    EXPECT_EQ(firstLine, 1);
    EXPECT_EQ(block(i).position.x, 0);
    EXPECT_GE(block(i).position.y, world.position.y + world.size.height);
    while (i + 1 < blocks.size() && block(i + 1).line == firstLine)
        ++i;
    EXPECT_EQ(block(i).position.x + block(i).size.width, 300);
    ASSERT_TRUE(block(i + 1).wrapped);
    // The paragraph's last line (it ends with the line break) stays packed to the left.
    kel::u32 k = i + 1;
    EXPECT_EQ(block(k).position.x, 0);
    while (block(k).text[block(k).text.size() - 1] != L'\n') {
        ASSERT_LT(k + 1, blocks.size());
        EXPECT_EQ(block(k + 1).position.x, block(k).position.x + block(k).size.width);
        ++k;
    }

    // Pixels: ink inside the blocks of both fonts, none left of the centred line,
    // and the long word clipped at the node's right edge.
    const s32 x0 = node->getLayoutPosition().x;
    const s32 y0 = node->getLayoutPosition().y;
    EXPECT_GT(inkIn(image, x0 + hello.position.x, y0 + hello.position.y, x0 + hello.position.x + hello.size.width,
                    y0 + hello.position.y + hello.size.height),
              20);
    EXPECT_GT(inkIn(image, x0 + world.position.x, y0 + world.position.y, x0 + world.position.x + world.size.width,
                    y0 + world.position.y + world.size.height),
              40);
    EXPECT_EQ(inkIn(image, x0, y0, x0 + hello.position.x - 1, y0 + hello.size.height), 0);
    const auto& longWord = blocks.getLast();
    EXPECT_GT(longWord.size.width, 300) << "never broken";
    EXPECT_GT(inkIn(image, x0 + 200, y0 + longWord.position.y, x0 + 300, y0 + longWord.position.y + longWord.size.height),
              20);
    EXPECT_EQ(inkIn(image, x0 + 301, 0, 400, 220), 0) << "clipped while not edited";
}

// Every block is drawn with the glyphs layout's measuring shaped, kept with the block:
// drawing shapes nothing, and drawing again finds every glyph's mask where it was.
TEST_F(RealRendererText, BlocksDrawWithTheShapingLayoutKept)
{
    begin(400, 220);
    page->layoutPage(&renderer);
    node->draw(&renderer);
    GlyphTextDrawing& glyphs = renderer.getGlyphText();
    EXPECT_EQ(glyphs.getDrawShapingCount(), 0u);
    const auto& blocks = node->getBlocks();
    for (kel::u32 i = 0; i < blocks.size(); ++i)
        EXPECT_TRUE(blocks[i].memo.kept) << "block " << i;
    const kel::u64 rasterized = glyphs.getGlyphCache().getRasterizedCount();
    const kel::IReferenceCounted* first = blocks[0].memo.kept.get();
    node->draw(&renderer);
    EXPECT_EQ(glyphs.getGlyphCache().getRasterizedCount(), rasterized);
    EXPECT_EQ(blocks[0].memo.kept.get(), first);
    finish();
}

// A zoom step lays out and draws what zoom 1 laid out: nothing is measured or shaped
// again, every block keeps its place and size, and the drawn text grows and shrinks
// with the page, its ink ending where the zoomed layout says, so it outgrows no node.
TEST_F(RealRendererText, AnotherZoomMeasuresAndShapesNothingAgain)
{
    struct Placed {
        kel::core::position2d<s32> position;
        kel::core::dimension2d<s32> size;
        s32 line;
    };
    auto placed = [&] {
        std::vector<Placed> all;
        const auto& blocks = node->getBlocks();
        for (kel::u32 i = 0; i < blocks.size(); ++i)
            all.push_back(Placed{blocks[i].position, blocks[i].size, blocks[i].line});
        return all;
    };
    begin(400, 220);
    page->layoutPage(&renderer);
    node->draw(&renderer);
    const wxImage atOne = finish();
    const std::vector<Placed> before = placed();
    const std::size_t measured = renderer.getTextMeasureCache().size();
    // The first line, centred: where its ink ends is where the layout ends it.
    const s32 top = node->getLayoutPosition().y + block(0).position.y;
    const s32 bottom = top + block(1).size.height;
    const int inkAtOne = inkRight(atOne, top, bottom);
    ASSERT_GT(inkAtOne, 100);

    for (const kel::f32 zoom : {0.37f, 2.5f}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        begin(static_cast<int>(400 * zoom), static_cast<int>(220 * zoom), zoom);
        page->layoutPage(&renderer);
        node->draw(&renderer);
        const wxImage zoomed = finish();
        EXPECT_EQ(renderer.getTextMeasureCache().size(), measured) << "nothing measured again";
        EXPECT_EQ(renderer.getGlyphText().getDrawShapingCount(), 0u) << "nothing shaped again";
        const std::vector<Placed> after = placed();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].position, before[i].position) << "block " << i;
            EXPECT_EQ(after[i].size, before[i].size) << "block " << i;
            EXPECT_EQ(after[i].line, before[i].line) << "block " << i;
        }
        const int ink = inkRight(zoomed, static_cast<int>(top * zoom), static_cast<int>(bottom * zoom) + 1);
        EXPECT_NEAR(ink, (inkAtOne + 1) * zoom - 1, 1 + zoom);
    }
}

TEST_F(RealRendererText, ClickAndTypeFollowTheMeasuredWidths)
{
    WebDocumentTextNode* plain = new WebDocumentTextNode(page, nullptr);
    plain->setPosition(10, 200);
    addRun(plain, L"Wide iii", font(L"DejaVu Sans", 16, SFontStyle::ALIGN_LEFT));
    page->layoutPage(&renderer);
    const auto& block = plain->getBlocks()[0];
    // A click inside the third character puts the caret before it.
    const s32 x = 10 + block.widths[0] + block.widths[1] + block.widths[2] / 2;
    ASSERT_TRUE(plain->beginTextEditing(x, 205));
    EXPECT_EQ(plain->getCaretPosition(), 2);
    EXPECT_TRUE(plain->handleCharacter(L'M', false, false));
    page->layoutPage(&renderer);
    EXPECT_TRUE(plain->getText() == L"WiMde iii");
    const auto& typed = plain->getBlocks()[0];
    EXPECT_EQ(plain->getCaretTop().x, typed.widths[0] + typed.widths[1] + typed.widths[2]);
    EXPECT_GT(typed.widths[2], typed.widths[1]) << "M is wider than i";
    plain->handleKeyCommand(WebDocumentTextNode::KEY_END, false, false);
    EXPECT_EQ(plain->getCaretPosition(), 9);
    plain->drop();
}

// Everything a layout leaves in a block, the run it came from counted by position.
void expectSameBlocks(WebDocumentTextNode* a, WebDocumentTextNode* b)
{
    auto runIndex = [](WebDocumentTextNode* node, const WebTextSpan* span) {
        int i = 0;
        for (WebHierarchicalElement* child : node->getChildren()) {
            if (child == span)
                return i;
            ++i;
        }
        return -1;
    };
    ASSERT_EQ(a->getBlocks().size(), b->getBlocks().size());
    for (kel::u32 k = 0; k < a->getBlocks().size(); ++k) {
        const auto& x = a->getBlocks()[k];
        const auto& y = b->getBlocks()[k];
        EXPECT_EQ(std::wstring(x.text.begin(), x.text.end()), std::wstring(y.text.begin(), y.text.end()))
            << "block " << k;
        EXPECT_EQ(runIndex(a, x.span), runIndex(b, y.span)) << "block " << k;
        EXPECT_EQ(x.position, y.position) << "block " << k;
        EXPECT_EQ(x.size, y.size) << "block " << k;
        EXPECT_EQ(x.line, y.line) << "block " << k;
        EXPECT_EQ(x.firstChar, y.firstChar) << "block " << k;
        EXPECT_EQ(x.wrapped, y.wrapped) << "block " << k;
        EXPECT_EQ(x.joined, y.joined) << "block " << k;
        ASSERT_EQ(x.widths.size(), y.widths.size()) << "block " << k;
        for (kel::u32 i = 0; i < x.widths.size(); ++i)
            EXPECT_EQ(x.widths[i], y.widths[i]) << "block " << k << " at " << i;
    }
    EXPECT_EQ(a->getCaretRect().getWidth(), b->getCaretRect().getWidth());
    EXPECT_EQ(a->getCaretTop(), b->getCaretTop());
    EXPECT_EQ(a->getCaretBottom(), b->getCaretBottom());
}

// A node laid out the first time makes its blocks new; one laid out again reuses its
// blocks, its runs' widths and their lists in place. After each edit both must agree.
TEST_F(RealRendererText, LayingOutAgainAfterEditsGivesWhatANewNodeGets)
{
    auto twinOf = [this](WebDocumentTextNode* of) {
        WebDocumentTextNode* twin = new WebDocumentTextNode(page, nullptr);
        twin->setPosition(10, 10);
        twin->setSize(300, 150);
        for (WebHierarchicalElement* child : of->getChildren()) {
            WebTextSpan* span = static_cast<WebTextSpan*>(child);
            addRun(twin, span->getText().c_str(), span->getFont(false));
        }
        return twin;
    };
    auto runAt = [this](int index) {
        for (WebHierarchicalElement* child : node->getChildren())
            if (index-- == 0)
                return static_cast<WebTextSpan*>(child);
        return static_cast<WebTextSpan*>(nullptr);
    };
    page->layoutPage(&renderer);
    {
        // Measured cold against measured warm.
        WebDocumentTextNode* twin = twinOf(node);
        page->layoutPage(&renderer);
        expectSameBlocks(node, twin);
        twin->removeFromParent(nullptr);
        twin->drop();
    }
    const struct {
        int run;
        const wchar_t* text;
    } edits[] = {
        {2, L"aaa bbb MMM ddd eee fff ggg hhh iii jjj kkk lll mmm nnn ooo\n"}, // same length, wider
        {0, L"Hi "},                                                         // shorter, fewer pieces
        {2, L"iii\nW W W W W W W W W W W W W W W W W W W W W W W W W W W\n"},   // more pieces and lines
        {3, L"x"},
        {1, L""},
    };
    auto expectAsNew = [&]() {
        page->layoutPage(&renderer);
        WebDocumentTextNode* twin = twinOf(node);
        page->layoutPage(&renderer);
        expectSameBlocks(node, twin);
        twin->removeFromParent(nullptr);
        twin->drop();
    };
    for (const auto& edit : edits) {
        runAt(edit.run)->setText(edit.text);
        SCOPED_TRACE(testing::Message() << "run " << edit.run);
        expectAsNew();
    }
    // A run's font changed in place: its name, size or a style bit changes its measures.
    const struct {
        const wchar_t* name;
        kel::s32 size;
        bool bold;
    } fonts[] = {{L"DejaVu Serif", 10, false}, {L"DejaVu Serif", 13, false}, {L"DejaVu Serif", 13, true}};
    for (const auto& f : fonts) {
        runAt(2)->setFont(font(f.name, f.size, SFontStyle::ALIGN_JUSTIFY, f.bold), nullptr);
        SCOPED_TRACE(testing::Message() << "font " << f.size << (f.bold ? " bold" : ""));
        expectAsNew();
    }
    // Runs added move the runs remembered so far (which the blocks read) to a larger list.
    for (const wchar_t* more : {L"one more run", L"and\nanother", L"and a third one"}) {
        addRun(node, more, runAt(0)->getFont(false));
        SCOPED_TRACE(testing::Message() << "added " << more);
        expectAsNew();
    }
}

TEST_F(RealRendererText, StoredFontSizesOutOfRangeDrawWithinTheRenderersLimits)
{
    begin(400, 220);
    WebDocumentTextNode* odd = new WebDocumentTextNode(page, nullptr);
    for (s32 size : {INT_MIN, -5, 0, 100000, INT_MAX}) {
        SFontStyle f = font(L"DejaVu Sans", size, SFontStyle::ALIGN_LEFT);
        addRun(odd, L"Xy\n", f);
    }
    page->layoutPage(&renderer);
    odd->draw(&renderer);
    const wxImage image = finish();
    ASSERT_TRUE(image.IsOk());
    for (kel::u32 i = 0; i < odd->getBlocks().size(); ++i) {
        EXPECT_GT(odd->getBlocks()[i].size.height, 0);
        EXPECT_LT(odd->getBlocks()[i].size.height, 2000) << "at most 1000 pixels a character";
    }
    odd->drop();
}

} // namespace
