// The text node's model: defaults, the character index over runs and inline
// nodes, the "Text" attribute, copies, registration and saving.
#include <gtest/gtest.h>

#include <climits>
#include "core/CAttributes.h"
#include "core/CMemoryReadFile.h"
#include "core/CMemoryWriteFile.h"
#include "document/DocumentWriteFlags.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "document/WebHyperlinkData.h"
#include "text_test_support.h"
#include "tests/support/MemoryDocument.h"

using namespace texttest;

namespace {

// Builds text nodes from runs and inline nodes and checks the positions, attributes, copies and
// saved bytes they give. Lookups, text ranges, caret and selection share one character index,
// which runs through the children in order and gives an inline node a single position. Tests that
// use this index lay the page out after adding children and before asking. The attribute and
// saving tests make round trips: they write a node out, read it back and compare, with the undo
// step count showing whether reading changed anything.
class TextNodeModel : public TextFixture {};

TEST_F(TextNodeModel, NewNodeIsAnEmptyBorderlessBox)
{
    WebDocumentTextNode* node = makeNode();
    // Built directly rather than through the helper, so the size and border read below are the
    // constructor's own defaults.
    WebDocumentTextNode fresh(nullptr, nullptr);
    EXPECT_EQ(fresh.getSize().width, 150);
    EXPECT_EQ(fresh.getSize().height, 40);
    EXPECT_EQ(fresh.getBorderWidth(), 0);
    EXPECT_EQ(fresh.getBackgroundMode(), 0);
    EXPECT_TRUE(fresh.getChildren().empty());
    EXPECT_EQ(fresh.getTextLength(), 0);
    EXPECT_FALSE(fresh.hasSelection());
    EXPECT_TRUE(node->isType(ETI_TEXT) && node->isType(ETI_NODE) && node->isType(ETI_UNKNOWN));
    EXPECT_FALSE(node->isType(ETI_SHAPE));
    // The cast converts to the interface base, whose address within the object may differ from
    // that of the node itself.
    EXPECT_EQ(node->getTextAttributesChangeAccess(), static_cast<WebTextAttributesChangeAccess*>(node));
    fresh.grab(); // the stack object must never reach a count of zero
}

struct LookupCase {
    const char* name;
    bool withInlineNode; // "ab" [node] "cd" instead of "ab" "cd"
    // Position in the node's character index: with the inline node, "ab" takes 0 and 1, the node
    // 2, "cd" 3 and 4.
    kel::s32 index;
    bool forInsert;
    int wantSpan;     // 0 none, 1 first run, 2 second run
    bool wantNode;
    // Characters into the run found; 0 when no run is found.
    kel::s32 wantOffset;
};

// GoogleTest calls this to describe the parameter of a failing case, instead of dumping the bytes
// of the struct.
void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << c.name << " (index " << c.index << (c.forInsert ? ", for insertion" : ", for removal") << ")";
}

class CharIndexLookup : public TextFixture, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(CharIndexLookup, FindsTheChildAndOffset)
{
    const LookupCase& c = GetParam();
    WebDocumentTextNode* node = makeNode();
    WebTextSpan* first = addRun(node, L"ab");
    WebDocumentNode* inlineNode = c.withInlineNode ? addInlineNode(node) : nullptr;
    WebTextSpan* second = addRun(node, L"cd");
    layoutPage();

    // Junk start values: a lookup that finds nothing must still write null and 0, and one that
    // leaves an output untouched fails the test.
    WebTextSpan* span = reinterpret_cast<WebTextSpan*>(1);
    WebDocumentNode* flow = reinterpret_cast<WebDocumentNode*>(1);
    kel::s32 offset = 77;
    node->findChildAtCharIndex(c.index, &span, &flow, &offset, c.forInsert);
    EXPECT_EQ(span, c.wantSpan == 1 ? first : (c.wantSpan == 2 ? second : nullptr));
    EXPECT_EQ(flow, c.wantNode ? inlineNode : nullptr);
    EXPECT_EQ(offset, c.wantOffset);
}

// Removal looks for the character that starts at the index, insertion for the run to extend. At
// index 2 of "ab" "cd", removal finds "c" at offset 0 of the second run, while insertion appends
// at offset 2 of the first. Insertion just after the inline node reports both that node and the
// start of the following run.
INSTANTIATE_TEST_SUITE_P(
    Runs, CharIndexLookup,
    ::testing::Values(LookupCase{"removal at a run boundary", false, 2, false, 2, false, 0},
                      LookupCase{"insertion at a run boundary", false, 2, true, 1, false, 2},
                      LookupCase{"removal of the inline node", true, 2, false, 0, true, 0},
                      LookupCase{"removal after the inline node", true, 3, false, 2, false, 0},
                      LookupCase{"insertion before the inline node", true, 2, true, 1, false, 2},
                      LookupCase{"insertion after the inline node", true, 3, true, 2, true, 0},
                      LookupCase{"removal at the end", false, 4, false, 0, false, 0},
                      LookupCase{"insertion at the end", false, 4, true, 2, false, 2},
                      LookupCase{"beyond the end", true, 9, true, 0, false, 0}),
    [](const ::testing::TestParamInfo<LookupCase>& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so the spaces are replaced.
        // The cast matters because isalnum is undefined for negative values.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(TextNodeModel, TextRangesCountInlineNodesAsOneCharacter)
{
    WebDocumentTextNode* node = makeNode();
    addRun(node, L"ab");
    addInlineNode(node);
    addRun(node, L"cd\n");
    WebDocumentNode* free = new WebDocumentNode(node, nullptr); // not in the flow: no character
    free->drop();
    layoutPage();
    // Two characters, one for the inline node and three for "cd\n" make 6, although getText()
    // returns only 5.
    EXPECT_EQ(node->getTextLength(), 6);
    EXPECT_TRUE(node->getText() == L"abcd\n");
    // Positions 1 to 4 cover "b", the inline node and "c"; the node takes up a position but adds
    // no text.
    EXPECT_TRUE(node->getTextRange(1, 4) == L"bc");
    EXPECT_TRUE(node->getTextRange(2, 3).empty());
    EXPECT_TRUE(node->getTextRange(-5, 1) == L"a");
    EXPECT_TRUE(node->getTextRange(4, 100) == L"d\n");

    // The caret may stand anywhere from 0 to the text length, here 6. INT_MAX would expose
    // arithmetic that overflows before the clamp.
    struct {
        kel::s32 set;
        kel::s32 want;
    } clamps[] = {{-3, 0}, {3, 3}, {6, 6}, {7, 6}, {INT_MAX, 6}};
    for (const auto& c : clamps) {
        node->setCaretPosition(c.set);
        EXPECT_EQ(node->getCaretPosition(), c.want) << c.set;
    }
    node->setCaretPosition(1);
    EXPECT_TRUE(node->getSelectedText() == L"b") << "without a selection the character at the caret";
    // A selection made backwards reads the same as 3 to 5.
    node->setSelection(5, 3);
    EXPECT_TRUE(node->getSelectedText() == L"cd");
}

TEST_F(TextNodeModel, HyperlinkAtCaretIsTheRunsOrTheLastCharactersAtTheEnd)
{
    WebDocumentTextNode* node = makeNode();
    addRun(node, L"ab");
    WebTextSpan* linked = addRun(node, L"cd");
    WebHyperlinkData link(nullptr, nullptr);
    linked->setHyperlink(&link, nullptr);
    layoutPage();
    node->setCaretPosition(1);
    EXPECT_EQ(node->getHyperlinkAtCaret(), nullptr);
    // At the boundary the character after the caret counts, so the link of "cd" is found and not
    // the missing one of "ab".
    node->setCaretPosition(2);
    EXPECT_EQ(node->getHyperlinkAtCaret(), linked->getHyperlink());
    node->setCaretPosition(4);
    EXPECT_EQ(node->getHyperlinkAtCaret(), linked->getHyperlink());
    link.grab();
}

TEST_F(TextNodeModel, TextAttributeReplacesAllTextAsOneUndoStep)
{
    WebDocumentTextNode* node = makeNode();
    SFontStyle bold;
    bold.setBold(true);
    addRun(node, L"one ", bold);
    addRun(node, L"two");
    layoutPage();

    kel::io::CAttributes* shown = new kel::io::CAttributes();
    // The property window form carries the text and hands over the undo manager that records the
    // change when it is read back.
    const AttributeOptions window(ATTRIBUTE_OPTION_PROPERTY_WINDOW, undo);
    node->serializeAttributes(shown, &window);
    ASSERT_TRUE(shown->existsAttribute("Text"));
    EXPECT_TRUE(shown->getStringW("Text") == L"one two");
    EXPECT_STREQ(shown->getAttributeName(0), "Text");

    // Reading back the same text records nothing.
    {
        UndoScope scope;
        node->deserializeAttributes(shown, &window);
    }
    EXPECT_EQ(undo->getUndoStepCount(), 0u);
    // Replacing the text would have left a single run, so two runs show that both they and their
    // fonts were left alone.
    EXPECT_EQ(node->getChildren().size(), 2u);

    shown->setStringW("Text", L"new");
    {
        UndoScope scope;
        node->deserializeAttributes(shown, &window);
    }
    layoutPage();
    // Removing two runs and adding one has to be undone together, hence a single step.
    EXPECT_EQ(undo->getUndoStepCount(), 1u);
    ASSERT_EQ(node->getChildren().size(), 1u);
    EXPECT_TRUE(node->getText() == L"new");
    // The one run takes the font of the last run removed.
    EXPECT_FALSE(static_cast<WebTextSpan*>(*node->getChildren().begin())->getFont(false).isBold());

    undo->undo();
    layoutPage();
    EXPECT_TRUE(node->getText() == L"one two");
    EXPECT_EQ(node->getChildren().size(), 2u);
    EXPECT_TRUE(static_cast<WebTextSpan*>(*node->getChildren().begin())->getFont(false).isBold());

    // The persistent form holds no text: the runs are saved as children.
    kel::io::CAttributes* stored = new kel::io::CAttributes();
    const AttributeOptions file(ATTRIBUTE_OPTION_PERSISTENT);
    node->serializeAttributes(stored, &file);
    EXPECT_FALSE(stored->existsAttribute("Text"));
    stored->drop();
    shown->drop();
}

TEST_F(TextNodeModel, CloneCopiesStateButNoRuns)
{
    WebDocumentTextNode* node = makeNode(150, 40, 30, 40);
    addRun(node, L"hello");
    layoutPage();
    node->setCaretPosition(4);
    node->setSelection(1, 3);
    WebDocumentTextNode* copy = static_cast<WebDocumentTextNode*>(node->clone());
    EXPECT_EQ(copy->getCaretPosition(), 4);
    EXPECT_EQ(copy->getSelectionStart(), 1);
    EXPECT_EQ(copy->getSelectionEnd(), 3);
    // The length is copied along with the caret and selection; the copy has no runs from which it
    // could be counted.
    EXPECT_EQ(copy->getTextLength(), 5);
    EXPECT_TRUE(copy->getChildren().empty());
    EXPECT_EQ(copy->getId(), node->getId());
    // Moves the copy by 10 in both directions, from (30, 40) to (40, 50), so it doesn't cover the
    // original.
    copy->offsetForPaste();
    EXPECT_EQ(copy->getPosition().x, 40);
    EXPECT_EQ(copy->getPosition().y, 50);
    copy->drop();
}

TEST_F(TextNodeModel, RegistrationMakesTextAndRunsFromTheFactory)
{
    // The types have to be registered before createElement() can make them.
    registerNodeTypes();
    EXPECT_TRUE(isElementTypeRegistered(ETI_TEXT));
    EXPECT_TRUE(isElementTypeRegistered(ETI_TEXT_SPAN));
    WebHierarchicalElement* node = createElement(ETI_TEXT, page, nullptr);
    ASSERT_NE(dynamic_cast<WebDocumentTextNode*>(node), nullptr);
    WebHierarchicalElement* span = createElement(ETI_TEXT_SPAN, node, nullptr);
    ASSERT_NE(dynamic_cast<WebTextSpan*>(span), nullptr);
    EXPECT_EQ(span->getParent(), node);
    span->drop();
    node->drop();
}

TEST_F(TextNodeModel, DocumentWithRichTextSavesAndLoadsUnchanged)
{
    // Loading has to create the node and its runs from their saved types, so these are registered
    // first.
    registerNodeTypes();
    WebDocument* document = new WebDocument();
    Diagram* sheet = document->createPage(nullptr);
    WebDocumentTextNode* node = new WebDocumentTextNode(sheet, nullptr);
    node->setPosition(12, 34);
    SFontStyle font;
    font.fontName = L"DejaVu Serif, Liberation Serif";
    font.size = 18;
    font.setBold(true);
    font.setAlignment(SFontStyle::ALIGN_JUSTIFY);
    font.color = kel::video::SColor(255, 10, 20, 30);
    // An accented letter, a character beyond 16 bits and a line break each have to survive the
    // encoding.
    addRun(node, L"Caf\u00e9 \U0001F600\n", font);
    WebTextSpan* linked = addRun(node, L"link");
    WebHyperlinkData link(nullptr, nullptr);
    link.setURL(L"http://example.org/");
    linked->setHyperlink(&link, nullptr);
    const std::vector<char> first = saveToMemory(document);

    WebDocument* loaded = loadFromMemory(first);
    WebHierarchicalElement* found = loaded->findFirstOfType(ETI_TEXT, false);
    WebDocumentTextNode* back = dynamic_cast<WebDocumentTextNode*>(found);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPosition().x, 12);
    EXPECT_EQ(back->getPosition().y, 34);
    ASSERT_EQ(back->getChildren().size(), 2u);
    WebTextSpan* run = static_cast<WebTextSpan*>(*back->getChildren().begin());
    EXPECT_TRUE(run->getText() == L"Caf\u00e9 \U0001F600\n");
    EXPECT_FALSE(run->getFont(false) != font);
    WebTextSpan* linkRun = static_cast<WebTextSpan*>(*back->getChildren().getLast());
    ASSERT_NE(linkRun->getHyperlink(), nullptr);
    // Compares content, since the loaded run has a link object of its own.
    EXPECT_TRUE(*linkRun->getHyperlink() == &link);
    // Saving the loaded document must give identical bytes, which also covers whatever was written
    // but not compared one by one above.
    EXPECT_EQ(saveToMemory(loaded), first);

    loaded->drop();
    node->drop();
    document->drop();
    link.grab();
}

} // namespace
