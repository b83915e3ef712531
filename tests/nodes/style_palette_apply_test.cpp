// Giving a node a preset look: fill, gradient, border and text colour in one
// undo step; lines untouched, multi-polygon nodes switched to their own
// colours, bold only when asked; and the pixels of a styled node.
#include <gtest/gtest.h>

#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/stylePalette.h"
#include "tests/support/PagePixels.h"
#include "text_test_support.h"

using namespace kel;
using video::SColor;

namespace {

SColor rgb(u32 r, u32 g, u32 b) { return SColor(255, r, g, b); }

class StyleApply : public texttest::TextFixture {
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        buildStylePalette(false, plain);
        buildStylePalette(true, mind);
    }

    // A text node with two runs, one bold, in blue on a plain background.
    WebDocumentTextNode* styledText()
    {
        WebDocumentTextNode* node = makeNode();
        SFontStyle bold;
        bold.setBold(true);
        bold.color = rgb(0, 0, 255);
        SFontStyle normal;
        normal.color = rgb(0, 0, 255);
        texttest::addRun(node, L"Bold ", bold);
        texttest::addRun(node, L"plain", normal);
        node->setBackgroundMode(1);
        node->setBackgroundColor(rgb(1, 1, 1));
        node->setBorderColor(rgb(2, 2, 2));
        node->setBorderWidth(5);
        node->setGradientBeginColor(rgb(3, 3, 3));
        node->setGradientDirection(1);
        // The text node counts its characters when laid out, as every shown node is.
        layoutPage();
        return node;
    }

    static std::vector<SFontStyle> runFonts(WebDocumentTextNode* node)
    {
        std::vector<SFontStyle> out;
        for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
            if ((*it)->isType(ETI_TEXT_SPAN))
                out.push_back(static_cast<WebTextSpan*>(*it)->getFont(false));
        return out;
    }

    // Whether character i of the text is bold, whichever run holds it now.
    static bool boldAt(WebDocumentTextNode* node, s32 i)
    {
        for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it) {
            if (!(*it)->isType(ETI_TEXT_SPAN))
                continue;
            WebTextSpan* run = static_cast<WebTextSpan*>(*it);
            const s32 length = static_cast<s32>(run->getText().size());
            if (i < length)
                return run->getFont(false).isBold();
            i -= length;
        }
        ADD_FAILURE() << "no character " << i;
        return false;
    }

    void apply(const SStyleEntry& entry, WebDocumentNode* node, bool applyBold)
    {
        UndoScope scope;
        applyStyleEntryToNode(entry, node, scope.getUndoManager(), applyBold);
    }

    core::dynarray<SStyleEntry> plain, mind;
};

} // namespace

TEST_F(StyleApply, AnEntrySetsFillBorderAndTextColourInOneUndoStep)
{
    const struct {
        const char* what;
        bool mindMap;
        u32 index;
        s32 mode;
        SColor border, gradientBegin;
        s32 direction, width;
    } cases[] = {
        // A gradient entry sets both gradient colours and the direction.
        {"gradient", false, 11, 2, rgb(89, 86, 66), rgb(255, 255, 215), 0, 1},
        // A plain entry leaves the node's gradient begin colour and direction.
        {"plain", false, 2, 1, rgb(92, 145, 220), rgb(3, 3, 3), 1, 1},
        {"thick border", false, 30, 2, SColor(0), SColor(0), 0, 3},
        // No background: the border colour stays, the width becomes 0.
        {"underlined", true, 2, 0, rgb(2, 2, 2), rgb(3, 3, 3), 1, 0},
    };
    for (const auto& c : cases) {
        const SStyleEntry& entry = c.mindMap ? mind[c.index] : plain[c.index];
        WebDocumentTextNode* node = styledText();
        undo->clear();
        apply(entry, node, false);
        EXPECT_EQ(node->getBackgroundMode(), c.mode) << c.what;
        EXPECT_EQ(node->getBackgroundColor(), entry.backgroundColor) << c.what;
        EXPECT_EQ(node->getBorderColor(), c.border == SColor(0) ? entry.borderColor : c.border) << c.what;
        EXPECT_EQ(node->getGradientBeginColor(), c.gradientBegin == SColor(0) ? entry.gradientBeginColor
                                                                              : c.gradientBegin)
            << c.what;
        EXPECT_EQ(node->getGradientDirection(), c.direction) << c.what;
        EXPECT_EQ(node->getBorderWidth(), c.width) << c.what;
        const std::vector<SFontStyle> fonts = runFonts(node);
        ASSERT_EQ(fonts.size(), 2u) << c.what;
        for (const SFontStyle& font : fonts)
            EXPECT_EQ(font.color, entry.textColor) << c.what;
        // Bold is left as each run had it.
        EXPECT_TRUE(fonts[0].isBold()) << c.what;
        EXPECT_FALSE(fonts[1].isBold()) << c.what;

        ASSERT_TRUE(undo->canUndo()) << c.what;
        undo->undo();
        EXPECT_FALSE(undo->canUndo()) << c.what << ": one step";
        EXPECT_EQ(node->getBackgroundMode(), 1) << c.what;
        EXPECT_EQ(node->getBackgroundColor(), rgb(1, 1, 1)) << c.what;
        EXPECT_EQ(node->getBorderColor(), rgb(2, 2, 2)) << c.what;
        EXPECT_EQ(node->getBorderWidth(), 5) << c.what;
        EXPECT_EQ(node->getGradientBeginColor(), rgb(3, 3, 3)) << c.what;
        EXPECT_EQ(node->getGradientDirection(), 1) << c.what;
        for (const SFontStyle& font : runFonts(node))
            EXPECT_EQ(font.color, rgb(0, 0, 255)) << c.what;
        page->removeAllChildren();
    }
}

TEST_F(StyleApply, BoldOnlyWhenAsked)
{
    const struct {
        const char* what;
        u32 index;
        bool applyBold, firstBold, secondBold;
    } cases[] = {
        {"bold look, asked", 56, true, true, true},
        {"plain look, asked", 2, true, false, false},
        // Through the document tab the bold look equals the plain underlined one.
        {"bold look, not asked", 56, false, true, false},
    };
    for (const auto& c : cases) {
        WebDocumentTextNode* node = styledText();
        apply(mind[c.index], node, c.applyBold);
        // "Bold " then "plain".
        EXPECT_EQ(boldAt(node, 0), c.firstBold) << c.what;
        EXPECT_EQ(boldAt(node, 7), c.secondBold) << c.what;
        for (const SFontStyle& font : runFonts(node))
            EXPECT_FALSE(font.isItalic() || font.isUnderlined()) << c.what;
        page->removeAllChildren();
    }
    // The bold and the plain underlined looks leave the same node when bold is not asked.
    WebDocumentTextNode* a = styledText();
    WebDocumentTextNode* b = styledText();
    apply(mind[56], a, false);
    apply(mind[2], b, false);
    EXPECT_EQ(a->getBackgroundMode(), b->getBackgroundMode());
    EXPECT_EQ(a->getBorderWidth(), b->getBorderWidth());
    EXPECT_FALSE(boldAt(a, 7));
    EXPECT_FALSE(boldAt(b, 7));
}

TEST_F(StyleApply, LinesKeepTheirLookAndMultiPolygonNodesTakeTheirOwnColours)
{
    WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
    line->drop();
    const SColor lineColour = line->getColor();
    const s32 lineWidth = line->getWidth();
    undo->clear();
    apply(plain[30], line, true);
    EXPECT_EQ(line->getColor(), lineColour);
    EXPECT_EQ(line->getWidth(), lineWidth);
    EXPECT_FALSE(undo->canUndo());

    WebDocumentMultiPolyNode* poly = new WebDocumentMultiPolyNode(page, nullptr);
    poly->drop();
    poly->setUseUserColors(0, nullptr);
    apply(plain[11], poly, false);
    EXPECT_EQ(poly->getUseUserColors(), 1);
    EXPECT_EQ(poly->getBackgroundColor(), plain[11].backgroundColor);
    EXPECT_EQ(poly->getBackgroundMode(), 2);
    undo->undo();
    EXPECT_EQ(poly->getUseUserColors(), 0);

    // A plain node without text, and no node at all.
    WebDocumentNode* bare = new WebDocumentNode(page, nullptr);
    bare->drop();
    apply(plain[4], bare, true);
    EXPECT_EQ(bare->getBackgroundColor(), rgb(255, 228, 188));
    EXPECT_EQ(bare->getBorderColor(), rgb(247, 155, 0));
    applyStyleEntryToNode(plain[4], nullptr, undo, true);
}

namespace {

using namespace gcfixture;

class StyleApplyPixels : public PagePixels {};

} // namespace

TEST_F(StyleApplyPixels, AStyledNodeShowsTheEntrysFillAndBorder)
{
    core::dynarray<SStyleEntry> palette;
    buildStylePalette(false, palette);
    WebDocumentNode* node = new WebDocumentNode(page, nullptr);
    node->setPosition(10, 10);
    node->setSize(60, 40);
    node->drop();
    // Entry 6: fill 255/199/196, border 222/68/62, width 1.
    applyStyleEntryToNode(palette[6], node, nullptr, false);
    const wxImage image = drawPage(100, 60, node);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(isNear(image, 40, 30, {255, 199, 196}, 2));
    bool borderSeen = false;
    for (int x = 8; x <= 12 && !borderSeen; ++x)
        borderSeen = isNear(image, x, 30, {222, 68, 62}, 40);
    EXPECT_TRUE(borderSeen);
    EXPECT_TRUE(isWhite(image, 90, 30));
}
