// A mind map's own looks against its topics: the topic and sub-topic looks
// are what new topics already show, and the bold underlined look styles a
// new topic's text when the editor asks for bold.
#include <gtest/gtest.h>

#include "mindmap_test_support.h"
#include "nodes/stylePalette.h"

using namespace kel;
using namespace mindmaptest;

namespace {

using StyleTopic = MindMapFixture;

struct Look {
    s32 mode, width, direction;
    SColor background, gradientBegin, border, text;
    bool bold;
};

// The first run's font stands for the text: topics here hold one run.
Look lookOf(WebDocumentMindMapNode* topic)
{
    SFontStyle font = topic->getDefaultFont();
    WebHierarchicalElement* run = topic->getFirstChildOfType(ETI_TEXT_SPAN);
    if (run)
        font = static_cast<WebTextSpan*>(run)->getFont(false);
    return {topic->getBackgroundMode(), topic->getBorderWidth(), topic->getGradientDirection(),
            topic->getBackgroundColor(), topic->getGradientBeginColor(), topic->getBorderColor(), font.color,
            font.isBold()};
}

void expectLook(const Look& got, const Look& want, const char* what)
{
    EXPECT_EQ(got.mode, want.mode) << what;
    EXPECT_EQ(got.width, want.width) << what;
    EXPECT_EQ(got.direction, want.direction) << what;
    EXPECT_EQ(got.background, want.background) << what;
    EXPECT_EQ(got.gradientBegin, want.gradientBegin) << what;
    EXPECT_EQ(got.border, want.border) << what;
    EXPECT_EQ(got.text, want.text) << what;
    EXPECT_EQ(got.bold, want.bold) << what;
}

} // namespace

TEST_F(StyleTopic, TheTopicLooksAreWhatNewTopicsShow)
{
    core::dynarray<SStyleEntry> palette;
    buildStylePalette(true, palette);
    WebDocumentMindMapRoot* root = addRoot(400, 300);
    WebDocumentMindMapNode* topic = addTopic(root, L"Idea", 200, 0);
    WebDocumentMindMapNode* sub = addTopic(topic, L"Detail");
    layout();
    const Look topicBefore = lookOf(topic), subBefore = lookOf(sub);
    {
        UndoScope scope;
        applyStyleEntryToNode(palette[0], topic, scope.getUndoManager(), true);
        applyStyleEntryToNode(palette[1], sub, scope.getUndoManager(), true);
    }
    expectLook(lookOf(topic), topicBefore, "topic");
    expectLook(lookOf(sub), subBefore, "sub-topic");

    // The bold underlined look: no fill, no border, bold text in the topics' grey.
    {
        UndoScope scope;
        applyStyleEntryToNode(palette[56], sub, scope.getUndoManager(), true);
    }
    const Look underlined = lookOf(sub);
    EXPECT_EQ(underlined.mode, 0);
    EXPECT_EQ(underlined.width, 0);
    EXPECT_EQ(underlined.border, subBefore.border);
    EXPECT_EQ(underlined.text, subBefore.text);
    EXPECT_TRUE(underlined.bold);
    undo->undo();
    expectLook(lookOf(sub), subBefore, "undone");
}
