// Formatting the selection or the whole text: splitting and joining runs, the
// default font, links, bad toolbar values, and the font shown for a selection.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>
#include "document/WebHyperlinkData.h"
#include "text_test_support.h"

using namespace texttest;

namespace {

// Sends formatting requests to a text node and compares the runs that come out of it. A test
// builds a node from runs, lays the page out and passes a request to format(), which applies it
// within an undo scope and lays out again; runs() then reads the children back as text and bold
// flag. The page and the undo manager come from the fixture and are shared by the steps of a test,
// so each expected undo result depends on the requests sent before it. The last test skips that
// path and applies changes straight to a font.
struct RunView {
    std::wstring text;
    bool bold;
    bool operator==(const RunView& o) const { return text == o.text && bold == o.bold; }
};

// Lets a failed comparison print the runs readably. Each wide character is narrowed to one char,
// which is enough for the ASCII texts compared here.
std::ostream& operator<<(std::ostream& out, const RunView& r)
{
    return out << "{" << std::string(r.text.begin(), r.text.end()) << (r.bold ? " bold}" : "}");
}

class TextFormat : public TextFixture {
protected:
    WebDocumentTextNode* nodeWith(const wchar_t* text)
    {
        WebDocumentTextNode* node = makeNode(300, 40);
        addRun(node, text);
        layoutPage();
        return node;
    }
    // Keeps child order and passes over children that are not text runs. Neighbouring runs are not
    // merged here, so a missing join shows up as an extra entry.
    std::vector<RunView> runs(WebDocumentTextNode* node)
    {
        std::vector<RunView> out;
        for (WebHierarchicalElement* child : node->getChildren())
            if (WebTextSpan* run = dynamic_cast<WebTextSpan*>(child))
                out.push_back({run->getText().c_str(), run->getFont(false).isBold()});
        return out;
    }
    // A toolbar request: only the changes it holds apply.
    using Request = STextAttributeChanges;
    // The inner braces end the undo scope before the page is laid out, so layout runs outside the
    // recorded change.
    void format(WebDocumentTextNode* node, bool wholeText, const Request& r)
    {
        {
            UndoScope scope;
            node->changeTextAttributes(undo, wholeText, r);
        }
        layoutPage();
    }
    // bold(false) is still a request: it holds the value false and turns bold off, whereas a
    // request without a bold value leaves it alone.
    static Request bold(bool on)
    {
        Request r;
        r.bold = on;
        return r;
    }
};

TEST_F(TextFormat, BoldingAWordSplitsTheRunAndUnboldingJoinsItAgain)
{
    WebDocumentTextNode* node = nodeWith(L"one two three");
    // The end is exclusive: "two" occupies positions 4, 5 and 6, so both spaces stay with the
    // outer runs.
    node->setSelection(4, 7);
    format(node, false, bold(true));
    EXPECT_EQ(runs(node), (std::vector<RunView>{{L"one ", false}, {L"two", true}, {L" three", false}}));
    std::set<kel::s32> ids;
    for (WebHierarchicalElement* child : node->getChildren())
        ids.insert(child->getId());
    EXPECT_EQ(ids.size(), 3u) << "every new run has an id of its own";

    // The selection still covers "two". Once its font equals that of its neighbours, the three
    // runs become one again.
    format(node, false, bold(false));
    EXPECT_EQ(runs(node), (std::vector<RunView>{{L"one two three", false}}));

    // Each format() call made its own undo step, so the first undo brings back the split and the
    // second the single run.
    undo->undo();
    layoutPage();
    EXPECT_EQ(runs(node), (std::vector<RunView>{{L"one ", false}, {L"two", true}, {L" three", false}}));
    undo->undo();
    layoutPage();
    EXPECT_EQ(runs(node), (std::vector<RunView>{{L"one two three", false}})) << "the original run exactly";
    undo->redo();
    layoutPage();
    EXPECT_EQ(runs(node), (std::vector<RunView>{{L"one ", false}, {L"two", true}, {L" three", false}}));
}

TEST_F(TextFormat, WholeTextFormattingReachesEveryRunAndTheDefaultFont)
{
    WebDocumentTextNode* node = nodeWith(L"ab");
    SFontStyle italic;
    italic.setItalic(true);
    addRun(node, L"cd", italic);
    layoutPage();
    format(node, true, bold(true));
    EXPECT_EQ(runs(node), (std::vector<RunView>{{L"ab", true}, {L"cd", true}}));
    EXPECT_TRUE(node->getDefaultFont().isBold());
    // The bold setting has to outlive the text it was applied to: after everything is deleted, the
    // inserted "x" still comes out bold.
    node->deleteAllText(undo);
    layoutPage();
    node->insertText(L"x", 0, undo);
    layoutPage();
    EXPECT_EQ(runs(node), (std::vector<RunView>{{L"x", true}}));
}

TEST_F(TextFormat, ColourInsideALinkedRunKeepsTheLinkOnEveryPart)
{
    WebDocumentTextNode* node = nodeWith(L"linked text");
    WebTextSpan* run = static_cast<WebTextSpan*>(*node->getChildren().begin());
    WebHyperlinkData link(nullptr, nullptr);
    link.setURL(L"http://example.org/");
    run->setHyperlink(&link, nullptr);
    // Cuts the run into "li", "nke" and "d text", of which only the middle part turns red.
    node->setSelection(2, 5);
    Request red;
    red.colour = kel::video::SColor(255, 255, 0, 0);
    format(node, false, red);
    ASSERT_EQ(node->getChildren().size(), 3u);
    std::set<kel::s32> linkIds;
    for (WebHierarchicalElement* child : node->getChildren()) {
        WebTextSpan* part = static_cast<WebTextSpan*>(child);
        ASSERT_NE(part->getHyperlink(), nullptr);
        // Compares the link's content. The three parts hold equal links under three different ids,
        // so the id plays no role in this comparison.
        EXPECT_TRUE(*part->getHyperlink() == &link);
        linkIds.insert(part->getHyperlink()->getId());
    }
    EXPECT_EQ(linkIds.size(), 3u);
    auto it = node->getChildren().begin();
    ++it;
    // SColor takes alpha, red, green, blue, so (255, 255, 0, 0) packs to 0xFFFF0000.
    EXPECT_EQ(static_cast<WebTextSpan*>(*it)->getFont(false).color.color, 0xFFFF0000u);
    link.grab();
}

// A node kind that takes no alignment from the toolbar.
class FixedAlignment : public WebDocumentTextNode {
public:
    explicit FixedAlignment(WebHierarchicalElement* parent) : WebDocumentTextNode(parent, nullptr) {}
    bool supportsAlignment() const override { return false; }
};

TEST_F(TextFormat, BadToolbarValuesChangeNothing)
{
    WebDocumentTextNode* node = nodeWith(L"text");
    // A copy, not a reference: the run's font is read again after each request and must be
    // compared with its earlier state.
    const SFontStyle before = static_cast<WebTextSpan*>(*node->getChildren().begin())->getFont(false);
    struct Case {
        const char* name;
        Request request;
    };
    Request zeroSize;
    zeroSize.size = 0;
    Request negativeSize;
    negativeSize.size = -12;
    Request emptyName;
    emptyName.fontName = "";
    // The byte 0xff can't occur in UTF-8, so nothing decodes before the error and the name counts
    // as empty.
    Request badFirstByte;
    badFirstByte.fontName = "\xff\xfe";
    for (const Case& c : {Case{"size 0", zeroSize}, Case{"size -12", negativeSize}, Case{"empty name", emptyName},
                          Case{"undecodable name", badFirstByte}}) {
        format(node, true, c.request);
        const SFontStyle& after = static_cast<WebTextSpan*>(*node->getChildren().begin())->getFont(false);
        EXPECT_FALSE(after != before) << c.name;
        // A whole-text request also reaches the default font, so a bad size would show here even
        // if the run had refused it.
        EXPECT_EQ(node->getDefaultFont().size, 10) << c.name;
    }
    // format() opened an undo scope for each of the four requests, yet a scope in which nothing
    // changes leaves no step behind.
    EXPECT_EQ(undo->getUndoStepCount(), 0u);

    FixedAlignment* fixed = new FixedAlignment(page);
    addRun(fixed, L"x");
    layoutPage();
    Request right;
    right.alignment = SFontStyle::ALIGN_RIGHT;
    format(fixed, true, right);
    EXPECT_EQ(static_cast<WebTextSpan*>(*fixed->getChildren().begin())->getFont(false).getAlignment(),
              SFontStyle::ALIGN_LEFT);
    fixed->drop();
}

TEST_F(TextFormat, FontNamesArriveAsUtf8)
{
    WebDocumentTextNode* node = nodeWith(L"text");
    const struct {
        const char* utf8;
        const wchar_t* name;
    } cases[] = {
        {"DejaVu Sans", L"DejaVu Sans"},
        {"Noto Sans \xe6\x97\xa5\xe6\x9c\xac", L"Noto Sans \u65e5\u672c"},
        {"Caf\xc3\xa9\xff tail", L"Caf\u00e9"}, // what decodes before the bad byte
    };
    for (const auto& c : cases) {
        Request r;
        r.fontName = c.utf8;
        // The same node is used for every case, so each name has to replace the one set before it.
        format(node, true, r);
        const SFontStyle& font = static_cast<WebTextSpan*>(*node->getChildren().begin())->getFont(false);
        EXPECT_TRUE(font.fontName == c.name) << c.utf8;
    }
    EXPECT_TRUE(node->getDefaultFont().fontName.empty()) << "the default font keeps its name";
}

TEST_F(TextFormat, SelectionFontCombinesTheRunsItMeets)
{
    WebDocumentTextNode* node = nodeWith(L"ab");
    SFontStyle boldRed;
    boldRed.setBold(true);
    boldRed.size = 14;
    addRun(node, L"cd", boldRed);
    SFontStyle italic;
    italic.setItalic(true);
    addRun(node, L"ef", italic);
    layoutPage();

    // Style flags of all runs met are combined, while the size comes from the last one. Selecting
    // 1 to 4 meets "b" and "cd", giving bold and size 14; the italic run starts at 4 and stays
    // out. Selecting 0 to 6 adds italic and ends on size 10.
    const struct {
        const char* name;
        kel::s32 start, end, caret;
        kel::u32 flags;
        kel::s32 size;
    } cases[] = {
        {"across a run boundary, ending at the next run's end", 1, 4, 0, SFontStyle::FLAG_BOLD, 14},
        {"over all three", 0, 6, 0, SFontStyle::FLAG_BOLD | SFontStyle::FLAG_ITALIC, 10},
        {"caret inside the first run", 0, 0, 1, 0, 10},
        {"caret at the end shows the last characters", 0, 0, 6, SFontStyle::FLAG_ITALIC, 10},
    };
    for (const auto& c : cases) {
        // Equal start and end mean no selection, and only then does the caret position decide. The
        // first two cases leave the caret at 0, where the plain run would give no flags.
        node->setSelection(c.start, c.end);
        node->setCaretPosition(c.caret);
        SFontStyle out;
        node->getSelectionFont(out);
        EXPECT_EQ(out.flags, c.flags) << c.name;
        EXPECT_EQ(out.size, c.size) << c.name;
    }
    SFontStyle first;
    node->getFirstSpanFont(first);
    EXPECT_EQ(first.flags, 0u);

    WebDocumentTextNode* empty = makeNode();
    layoutPage();
    SFontStyle none;
    empty->getSelectionFont(none);
    EXPECT_EQ(none.getAlignment(), SFontStyle::ALIGN_LEFT);
    EXPECT_EQ(none.flags, SFontStyle::ALIGN_LEFT);
    SFontStyle fallback;
    SFontStyle bold;
    bold.setBold(true);
    empty->setDefaultFont(bold);
    // With no run to read, the first-run font falls back to the node's default font.
    empty->getFirstSpanFont(fallback);
    EXPECT_TRUE(fallback.isBold());
}

} // namespace

TEST_F(TextFormat, NamedFontChangesTouchOnlyWhatTheyHold)
{
    WebDocumentTextNode* node = makeNode();
    SFontStyle start;
    start.fontName = L"DejaVu Sans";
    start.size = 14;
    start.setBold(true);
    start.setUnderline(true);
    start.color = kel::video::SColor(255, 10, 20, 30);

    STextAttributeChanges italicAndLarger;
    italicAndLarger.italic = true;
    italicAndLarger.size = 20;
    // Each request starts from a fresh copy of the start font, so no change carries over to the
    // next one.
    SFontStyle font = start;
    node->applyFontChanges(font, italicAndLarger);
    EXPECT_TRUE(font.isItalic());
    EXPECT_EQ(font.size, 20);
    EXPECT_TRUE(font.isBold() && font.isUnderlined()) << "flags not named stay";
    EXPECT_TRUE(font.fontName == L"DejaVu Sans");
    EXPECT_EQ(font.color.color, start.color.color);

    STextAttributeChanges linkOnly;
    // Assigning null makes the request hold a link change, which differs from leaving the field
    // unset. The font must ignore it either way.
    linkOnly.hyperlink = nullptr;
    font = start;
    node->applyFontChanges(font, linkOnly);
    EXPECT_FALSE(font != start) << "a link is no font change";

    STextAttributeChanges offAndRenamed;
    // Here false is a value that clears the flag; the size is not named and stays 14.
    offAndRenamed.bold = false;
    offAndRenamed.underline = false;
    offAndRenamed.fontName = "Liberation Serif";
    font = start;
    node->applyFontChanges(font, offAndRenamed);
    EXPECT_FALSE(font.isBold() || font.isUnderlined());
    EXPECT_TRUE(font.fontName == L"Liberation Serif");
    EXPECT_EQ(font.size, 14);
}
