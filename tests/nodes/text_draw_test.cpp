// Drawing a text node on the recording renderer: text blocks, clipping, the
// selection, the blinking caret, native text input and culling.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "document/WebHyperlinkData.h"
#include "tests/support/ScopedNativeTextInput.h"
#include "text_test_support.h"

using namespace texttest;

namespace {

class TextDraw : public TextFixture {
protected:
    // A laid-out node at (100, 50) holding "hello\nworld".
    WebDocumentTextNode* helloWorld()
    {
        WebDocumentTextNode* node = makeNode(150, 40, 100, 50);
        addRun(node, L"hello\nworld");
        layoutPage();
        return node;
    }
    void drawNode(WebDocumentTextNode* node)
    {
        // Drops whatever was recorded before, so the assertions see this draw alone and can take
        // index 0 as its first call.
        renderer.calls.clear();
        node->draw(&renderer);
    }
    std::vector<std::wstring> drawnTexts() const
    {
        std::vector<std::wstring> out;
        for (const RecordedCall& c : renderer.only("drawText"))
            out.push_back(c.text);
        return out;
    }
};

// At full height the lines end at y 74 inside a box that ends at 90, so no clip is set. Cut to 20
// high the box ends at 70, and the second line, 62 to 74, sticks out by 4.
TEST_F(TextDraw, BlocksAreDrawnWithoutTheirLineBreaksAndClippedOnlyWhereTheySpill)
{
    WebDocumentTextNode* node = helloWorld();
    drawNode(node);
    EXPECT_EQ(renderer.ops(), (std::vector<std::string>{"drawText", "drawText"})) << "the text lies within the box";
    // Shorter than its two lines: the second spills below the box and is cut at its edge.
    node->setSize(150, 20);
    layoutPage();
    ASSERT_EQ(node->getLayoutRect(), kel::core::recti(100, 50, 250, 70));
    drawNode(node);
    ASSERT_EQ(renderer.ops(), (std::vector<std::string>{"setClipRect", "drawText", "drawText", "resetClip"}));
    EXPECT_EQ(renderer.only("setClipRect")[0].rect, kel::core::recti(100, 50, 250, 70));
    const std::vector<RecordedCall> texts = renderer.only("drawText");
    EXPECT_EQ(drawnTexts(), (std::vector<std::wstring>{L"hello", L"world"}));
    EXPECT_EQ(texts[0].from, kel::core::position2di(100, 50));
    EXPECT_EQ(texts[1].from, kel::core::position2di(100, 62));
}

// Selection 8 to 2 covers indexes 2 to 7: "llo" and the break in the first block, "wo" in the
// second. Both fills come before the texts so that they lie behind the letters; the caret line
// comes last.
TEST_F(TextDraw, EditedNodeShowsSelectionPerBlockAndIsNotClipped)
{
    WebDocumentTextNode* node = helloWorld();
    renderer.setEditedTextNode(node);
    node->setSelection(8, 2); // reversed ends are fine
    node->restartCaretBlink();
    drawNode(node);
    EXPECT_EQ(renderer.ops(), (std::vector<std::string>{"drawRectangle", "drawRectangle", "drawText", "drawText",
                                                         "drawLine"}));
    const std::vector<RecordedCall> fills = renderer.only("drawRectangle");
    EXPECT_EQ(fills[0].rect, kel::core::recti(120, 50, 150, 62)) << "llo and the line break, 0 wide";
    EXPECT_EQ(fills[1].rect, kel::core::recti(100, 62, 120, 74)) << "wo";
    EXPECT_EQ(fills[0].color.color, 0xFF7F7F7Fu);
    EXPECT_EQ(fills[0].width, 0);

    // Points are compared with the two fills above: (120, 62) is the corner they share, (115, 55)
    // lies left of the first and (125, 70) right of the second.
    EXPECT_TRUE(node->isPointInSelection(125, 55));
    EXPECT_TRUE(node->isPointInSelection(120, 62)) << "borders count";
    EXPECT_FALSE(node->isPointInSelection(115, 55));
    EXPECT_FALSE(node->isPointInSelection(125, 70));
    node->clearSelection();
    EXPECT_FALSE(node->isPointInSelection(125, 55));
}

// Caret 3 stands at x 100 + 3 * 10 = 130. The case 2500 is 500 into its third second, where the
// hidden half begins.
TEST_F(TextDraw, CaretBlinksVisibleForHalfOfEverySecond)
{
    WebDocumentTextNode* node = helloWorld();
    node->setCaretPosition(3);
    layoutPage();
    renderer.setEditedTextNode(node);
    node->restartCaretBlink();
    const struct {
        kel::u32 after;
        bool shown;
    } cases[] = {{0, true}, {499, true}, {500, false}, {999, false}, {1000, true}, {1499, true}, {2500, false}};
    const kel::u32 start = FakeClock::now();
    for (const auto& c : cases) {
        FakeClock::now() = start + c.after;
        drawNode(node);
        const std::vector<RecordedCall> lines = renderer.only("drawLine");
        ASSERT_EQ(lines.size(), c.shown ? 1u : 0u) << c.after;
        if (c.shown) {
            EXPECT_EQ(lines[0].from, kel::core::position2di(130, 50));
            EXPECT_EQ(lines[0].to, kel::core::position2di(130, 62));
            EXPECT_EQ(lines[0].color.color, 0xFF000000u);
            EXPECT_EQ(lines[0].width, 1);
        }
    }
    // The blink works across the wrap of the millisecond clock.
    FakeClock::now() = 0xFFFFFF00u;
    node->restartCaretBlink();
    // In unsigned 32-bit arithmetic 0x10 - 0xFFFFFF00 is 0x110, or 272 ms, still in the visible
    // half. Comparing the raw times would see the clock run backwards.
    FakeClock::now() = 0x00000010u;
    drawNode(node);
    EXPECT_EQ(renderer.only("drawLine").size(), 1u);
}

TEST_F(TextDraw, NativeTextInputHidesTheEditedNodesTextAndCaretOnly)
{
    WebDocumentTextNode* node = helloWorld();
    WebDocumentTextNode* other = makeNode(150, 40, 300, 50);
    addRun(other, L"other");
    layoutPage();
    ScopedNativeTextInput nativeInput(true);
    renderer.setEditedTextNode(node);
    node->restartCaretBlink();
    drawNode(node);
    EXPECT_TRUE(renderer.ops().empty());
    drawNode(other);
    EXPECT_EQ(drawnTexts(), (std::vector<std::wstring>{L"other"}));
}

// Scrolled by 1900, the node at 2000 comes to 100 in the view and is drawn. It is then hidden
// without scrolling back, so the last empty result is due to visibility alone.
TEST_F(TextDraw, NodeOutsideTheViewOrHiddenDrawsNothing)
{
    WebDocumentTextNode* node = makeNode(150, 40, 2000, 2000);
    addRun(node, L"far away");
    layoutPage();
    drawNode(node);
    EXPECT_TRUE(renderer.calls.empty());
    renderer.setScroll(1900, 1900);
    drawNode(node);
    EXPECT_EQ(drawnTexts(), (std::vector<std::wstring>{L"far away"}));
    node->setVisible(false);
    drawNode(node);
    EXPECT_TRUE(renderer.calls.empty());
}

// The link look is applied while drawing: first to the linked run alone, then, through the node's
// own link, to the plain run before it as well.
TEST_F(TextDraw, LinkedRunsAndLinkedNodesDrawWithTheLinkLook)
{
    WebDocumentTextNode* node = makeNode();
    addRun(node, L"plain ");
    WebTextSpan* linked = addRun(node, L"linked");
    WebHyperlinkData link(nullptr, nullptr);
    linked->setHyperlink(&link, nullptr);
    layoutPage();
    drawNode(node);
    std::vector<RecordedCall> texts = renderer.only("drawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_FALSE(texts[0].font.isUnderlined());
    EXPECT_TRUE(texts[1].font.isUnderlined()) << "the page's link flags";

    node->setHyperlink(&link, nullptr);
    layoutPage();
    EXPECT_TRUE(node->hasNodeLink());
    drawNode(node);
    texts = renderer.only("drawText");
    EXPECT_TRUE(texts[0].font.isUnderlined()) << "a linked node underlines all its text";
    EXPECT_FALSE(linked->getFont(false).isUnderlined()) << "the run's own font is untouched";
    link.grab();
}

} // namespace
