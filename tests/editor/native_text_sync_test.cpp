// A change in the native text control reaches the node as one delete and one
// insert of the changed stretch: formatting and inline nodes outside it stay,
// typing at the end merges like own-caret typing, and the change is one undo
// step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/NativeTextSync.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "tests/nodes/text_test_support.h"

namespace {

using kel::core::stringw;
using texttest::addInlineNode;
using texttest::addRun;

// The node's children as a user sees them: each run's text with a mark for
// bold, an inline node as "[node]".
std::vector<std::wstring> pieces(WebDocumentTextNode* node)
{
    std::vector<std::wstring> out;
    for (WebHierarchicalElement* child : node->getChildren()) {
        if (child->isType(ETI_TEXT_SPAN)) {
            auto* run = static_cast<WebTextSpan*>(child);
            std::wstring text = run->getText().c_str();
            if (run->getFont(false).isBold())
                text = L"*" + text + L"*";
            out.push_back(text);
        } else {
            out.push_back(L"[node]");
        }
    }
    return out;
}

class NativeTextSyncTest : public texttest::TextFixture {
protected:
    // "plain " + bold "bold" + an inline node + " end".
    WebDocumentTextNode* richNode()
    {
        WebDocumentTextNode* node = makeNode(300, 60);
        SFontStyle bold;
        bold.setBold(true);
        addRun(node, L"plain ");
        addRun(node, L"bold", bold);
        addInlineNode(node, 10, 10);
        addRun(node, L" end");
        layoutPage();
        return node;
    }
};

TEST(NativeTextSyncDiffTest, FindsTheChangedStretch)
{
    const struct {
        const wchar_t *before, *after;
        int start, count;
        const wchar_t* inserted;
    } cases[] = {
        {L"abc", L"abXc", 2, 0, L"X"},  // typed in the middle
        {L"abc", L"abcd", 3, 0, L"d"},  // appended
        {L"abc", L"ac", 1, 1, L""},     // deleted
        {L"abc", L"xyz", 0, 3, L"xyz"}, // replaced whole
        {L"", L"new", 0, 0, L"new"},
        {L"aaa", L"aaaa", 3, 0, L"a"},  // a repeated letter: the stretch stays at the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << stringw(c.before).c_str() << "' -> '" << stringw(c.after).c_str()
                                        << "'");
        const SNativeTextChange d = NativeTextSync::diff(c.before, c.after);
        EXPECT_EQ(d.start, c.start);
        EXPECT_EQ(d.count, c.count);
        EXPECT_STREQ(d.inserted.c_str(), c.inserted);
        EXPECT_TRUE(d.changed);
    }
    EXPECT_FALSE(NativeTextSync::diff(L"same", L"same").changed);
}

TEST_F(NativeTextSyncTest, AMidTextEditKeepsTheBoldRunAndTheInlineNode)
{
    WebDocumentTextNode* node = richNode();
    ASSERT_STREQ(node->getText().c_str(), L"plain bold end");
    // Typing after "bo" of the bold run, then deleting the blank after the inline node.
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return pieces(node); },
                                  [&](UndoManager* u) { NativeTextSync::apply(node, L"plain boXld end", u); }))
        << "typing in the bold run";
    EXPECT_EQ(pieces(node), (std::vector<std::wstring>{L"plain ", L"*boXld*", L"[node]", L" end"}));
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return pieces(node); },
                                  [&](UndoManager* u) { NativeTextSync::apply(node, L"plain boXldend", u); }))
        << "deleting after the inline node";
    EXPECT_EQ(pieces(node), (std::vector<std::wstring>{L"plain ", L"*boXld*", L"[node]", L"end"}));
    layoutPage();
    EXPECT_EQ(node->getTextLength(), 15) << "the inline node still counts as one character";
}

TEST_F(NativeTextSyncTest, DeletingAcrossTheInlineNodeTakesItAlong)
{
    WebDocumentTextNode* node = richNode();
    NativeTextSync::apply(node, L"plain boend", undo);
    EXPECT_EQ(pieces(node), (std::vector<std::wstring>{L"plain ", L"*bo*", L"end"}));
}

TEST_F(NativeTextSyncTest, TextBesideAnInlineNodeAtEitherEndIsKept)
{
    // No run after (or before) the inline node: the text still finds one.
    WebDocumentTextNode* trailing = makeNode();
    addRun(trailing, L"ab");
    addInlineNode(trailing, 10, 10);
    WebDocumentTextNode* leading = makeNode(150, 40, 0, 100);
    addInlineNode(leading, 10, 10);
    addRun(leading, L"cd");
    layoutPage();
    EXPECT_TRUE(NativeTextSync::apply(trailing, L"abX", undo));
    EXPECT_EQ(pieces(trailing), (std::vector<std::wstring>{L"abX", L"[node]"}));
    EXPECT_TRUE(NativeTextSync::apply(leading, L"Xcd", undo));
    EXPECT_EQ(pieces(leading), (std::vector<std::wstring>{L"X", L"[node]", L"cd"}));
    // A whole run replaced next to the inline node.
    EXPECT_TRUE(NativeTextSync::apply(trailing, L"new", undo));
    EXPECT_STREQ(NativeTextSync::plainText(trailing).c_str(), L"new");
}

TEST_F(NativeTextSyncTest, TypingAtTheEndMergesIntoOneStep)
{
    WebDocumentTextNode* node = makeNode();
    addRun(node, L"x");
    layoutPage();
    const kel::u32 before = undo->getUndoStepCount();
    for (const wchar_t* text : {L"xa", L"xab", L"xabc"}) {
        UndoScope scope;
        NativeTextSync::apply(node, text, scope.getUndoManager());
        FakeClock::advance(200);
    }
    EXPECT_STREQ(node->getText().c_str(), L"xabc");
    EXPECT_EQ(undo->getUndoStepCount(), before + 1) << "three keys within a second are one step";
    undo->undo();
    EXPECT_STREQ(node->getText().c_str(), L"x");
}

TEST_F(NativeTextSyncTest, AWholeReplacementAndAVerticalTab)
{
    WebDocumentTextNode* node = richNode();
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return std::wstring(NativeTextSync::plainText(node).c_str()); },
                                  [&](UndoManager* u) { NativeTextSync::apply(node, L"one\vtwo", u); }));
    EXPECT_STREQ(node->getText().c_str(), L"one\ntwo") << "a vertical tab arrives as a line feed";
    EXPECT_TRUE(keepsUndoContract(
        undo, [&] { return std::wstring(NativeTextSync::plainText(node).c_str()); },
        [&](UndoManager* u) { NativeTextSync::apply(node, L"one\ntwo", u); }, UndoStep::None))
        << "the same text again changes nothing";
}

} // namespace
