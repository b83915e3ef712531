// Runs of text: their font with and without a link, style comparison, attributes and copies.
#include <gtest/gtest.h>

#include "core/CAttributes.h"
#include "document/WebHyperlinkData.h"
#include "document/WebLinkStyle.h"
#include "text_test_support.h"

using namespace texttest;

namespace {

// Checks how a run of text reports its font with and without a link, when two runs count as the
// same style, what a font change records for undo, and what serializing and cloning carry. Runs
// come from addRun, which leaves the node as their only holder, so a span pointer is good only
// while its node lives. The link test builds its own document and page and drops them by hand.
class TextSpanTest : public TextFixture {};

// Differs from the default font in the italic flag and in size, 14 against 10, which the undo test
// relies on.
SFontStyle redItalic()
{
    SFontStyle font;
    font.color = kel::video::SColor(255, 200, 0, 0);
    font.setItalic(true);
    font.fontName = L"DejaVu Sans";
    font.size = 14;
    return font;
}

TEST_F(TextSpanTest, LinkLookComesFromTheNamedStyleElseThePage)
{
    // The test owns a reference to each object it makes with new here, hence the drops at the end.
    // The span has none: addRun has already given it up.
    WebHierarchicalElement* document = new WebHierarchicalElement(nullptr, nullptr);
    WebLinkStyle* style = new WebLinkStyle(document, nullptr);
    style->setNormal(kel::video::SColor(255, 0, 128, 0), SFontStyle::FLAG_BOLD);
    Diagram* onPage = new Diagram(document, nullptr);
    WebDocumentTextNode* node = new WebDocumentTextNode(onPage, nullptr);
    WebTextSpan* span = addRun(node, L"link", redItalic());
    WebHyperlinkData* link = new WebHyperlinkData(span, nullptr);

    // The link's look is merged into the run's font. A named style gives its colour and adds bold
    // to the run's italic; an id that finds no style ends up like -1, black and underlined. Size
    // and font name stay the run's own.
    struct Case {
        const char* name;
        kel::s32 styleId;
        kel::u32 colour;
        kel::u32 flags;
    } cases[] = {
        {"named style", style->getId(), 0xFF008000u, SFontStyle::FLAG_ITALIC | SFontStyle::FLAG_BOLD},
        {"deleted style", 99999, 0xFF000000u, SFontStyle::FLAG_ITALIC | SFontStyle::FLAG_UNDERLINE},
        {"page default", -1, 0xFF000000u, SFontStyle::FLAG_ITALIC | SFontStyle::FLAG_UNDERLINE},
    };
    for (const Case& c : cases) {
        link->setLinkStyleId(c.styleId);
        const SFontStyle& font = span->getFont(true);
        EXPECT_EQ(font.color.color, c.colour) << c.name;
        EXPECT_EQ(font.flags, c.flags) << c.name;
        EXPECT_EQ(font.size, 14) << c.name;
        EXPECT_TRUE(font.fontName == L"DejaVu Sans") << c.name;
    }
    // Without resolving, and outside any page, the run keeps its own font.
    EXPECT_EQ(span->getFont(false).color.color, 0xFFC80000u);
    link->setLinkStyleId(-1);
    // The page's link look needs a page above the node, so after this even getFont(true) gives the
    // run's own red and italic. The test's reference keeps node, and through it span, alive.
    node->removeFromParent(nullptr);
    EXPECT_EQ(span->getFont(true).flags, SFontStyle::FLAG_ITALIC);
    EXPECT_EQ(span->getFont(true).color.color, 0xFFC80000u);

    link->drop();
    node->drop();
    onPage->drop();
    style->drop();
    document->drop();
}

TEST_F(TextSpanTest, SameStyleNeedsEqualFontsAndEqualLinks)
{
    WebDocumentTextNode* node = makeNode();
    WebTextSpan* a = addRun(node, L"a", redItalic());
    WebTextSpan* b = addRun(node, L"b", redItalic());
    WebTextSpan* other = addRun(node, L"c");
    EXPECT_TRUE(a->hasSameStyle(b));
    EXPECT_FALSE(a->hasSameStyle(other));
    EXPECT_FALSE(a->hasSameStyle(node));
    EXPECT_FALSE(a->hasSameStyle(nullptr));

    WebHyperlinkData link(nullptr, nullptr);
    link.setURL(L"http://example.org");
    a->setHyperlink(&link, nullptr);
    EXPECT_FALSE(a->hasSameStyle(b)) << "one link, one without";
    b->setHyperlink(&link, nullptr);
    EXPECT_TRUE(a->hasSameStyle(b)) << "equal links";
    // The first run must keep example.org after this change. If it pointed at link itself, both
    // runs would now show example.com and compare equal.
    link.setURL(L"http://example.com");
    b->setHyperlink(&link, nullptr);
    EXPECT_FALSE(a->hasSameStyle(b)) << "different links";
}

TEST_F(TextSpanTest, SetFontRecordsOneSnapshotAndNothingWhenEqual)
{
    WebDocumentTextNode* node = makeNode();
    WebTextSpan* span = addRun(node, L"x");
    {
        UndoScope scope;
        // addRun has already set this default font, so nothing changes and the scope must close
        // without leaving a step.
        span->setFont(SFontStyle(), undo);
    }
    EXPECT_EQ(undo->getUndoStepCount(), 0u);
    {
        UndoScope scope;
        span->setFont(redItalic(), undo);
    }
    ASSERT_EQ(undo->getUndoStepCount(), 1u);
    EXPECT_TRUE(span->getFont(false).isItalic());
    undo->undo();
    EXPECT_FALSE(span->getFont(false).isItalic());
    EXPECT_EQ(span->getFont(false).size, 10);
    undo->redo();
    EXPECT_EQ(span->getFont(false).size, 14);
}

TEST_F(TextSpanTest, AttributesCarryFontAndTextAndTheCloneLeavesTheLink)
{
    WebDocumentTextNode* node = makeNode();
    SFontStyle font = redItalic();
    font.setAlignment(SFontStyle::ALIGN_CENTRE);
    WebTextSpan* span = addRun(node, L"Gr\u00fc\u00dfe", font);
    WebHyperlinkData link(nullptr, nullptr);
    // Set so that the null link on the copy further down shows that cloning leaves it out.
    span->setHyperlink(&link, nullptr);

    kel::io::CAttributes* set = new kel::io::CAttributes();
    span->serializeAttributes(set, nullptr);
    EXPECT_TRUE(set->existsAttribute("fnt_FontName"));
    EXPECT_TRUE(set->existsAttribute("fnt_FontFlags"));
    EXPECT_TRUE(set->getStringW("text") == L"Gr\u00fc\u00dfe");
    set->drop();

    WebTextSpan* copy = static_cast<WebTextSpan*>(span->clone());
    EXPECT_TRUE(copy->getText() == span->getText());
    EXPECT_FALSE(copy->getFont(false) != span->getFont(false)) << "alignment bits included";
    EXPECT_EQ(copy->getHyperlink(), nullptr);
    EXPECT_EQ(copy->getParent(), nullptr);
    copy->drop();

    // A block without a text key reads as empty text.
    kel::io::CAttributes* bare = new kel::io::CAttributes();
    span->deserializeAttributes(bare, nullptr);
    EXPECT_TRUE(span->getText().empty());
    bare->drop();
}

} // namespace
