// Named anchors without a display: their default names across a document,
// the names they keep, their attributes and what they ask the renderer to draw.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/CAttributes.h"
#include "core/CMemoryReadFile.h"
#include "core/CMemoryWriteFile.h"
#include "document/Diagram.h"
#include "document/ElementReadingScope.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "nodes/WebDocumentNodeNamedAnchor.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TestElement.h"
#include "tests/support/TestImage.h"

using namespace kel;

namespace {

// Adds an anchor under the given parent. The constructor picks the default name, so the order of
// calls decides the numbers in these tests. The parent keeps the anchor after drop().
WebDocumentNodeNamedAnchor* addAnchor(WebHierarchicalElement* parent)
{
    WebDocumentNodeNamedAnchor* anchor = new WebDocumentNodeNamedAnchor(parent, nullptr);
    anchor->drop();
    return anchor;
}

// Copies the name into a std::wstring, so that comparisons look at the characters and not at
// pointers.
std::wstring nameOf(const WebHierarchicalElement* element) { return element->getName(); }

class NamedAnchorTest : public PageFixture {};

TEST_F(NamedAnchorTest, NewAnchorsTakeTheSmallestFreeNumberFromTwo)
{
    WebDocumentNodeNamedAnchor* first = addAnchor(page);
    WebDocumentNodeNamedAnchor* second = addAnchor(page);
    EXPECT_EQ(nameOf(first), L"NamedAnchor 2");
    EXPECT_EQ(nameOf(second), L"NamedAnchor 3");

    // Deleting the first frees its number for the next new anchor.
    first->removeFromParent(nullptr);
    // Names in use are now only NamedAnchor 3, so the search from 2 finds 2 free. The next anchor
    // finds 2 and 3 taken and gets 4, not one more than the number of anchors.
    EXPECT_EQ(nameOf(addAnchor(page)), L"NamedAnchor 2");
    EXPECT_EQ(nameOf(addAnchor(page)), L"NamedAnchor 4");

    // Other elements' names do not count, and a renamed anchor frees its number.
    second->setName(L"Harbour");
    // With second renamed, 2 and 4 are in use and the gap at 3 is filled.
    EXPECT_EQ(nameOf(addAnchor(page)), L"NamedAnchor 3");
}

TEST_F(NamedAnchorTest, NumbersAreUniqueAcrossTheWholeDocumentNotJustThePage)
{
    WebDocument* document = new WebDocument();
    Diagram* one = document->createPage(nullptr);
    Diagram* two = document->createPage(nullptr);
    // The other page is still empty and this anchor is the document's first, so numbering starts
    // at 2.
    EXPECT_EQ(nameOf(addAnchor(one)), L"NamedAnchor 2");
    // Nested inside another node on the second page.
    WebDocumentNode* holder = new WebDocumentNode(two, nullptr);
    holder->setAcceptsDraggedLayoutChildren(true);
    holder->drop();
    // 2 is taken on the other page, so the search must go up from the holder to the whole
    // document. The anchor after it gets 4, which shows that the search also goes down into nested
    // nodes.
    EXPECT_EQ(nameOf(addAnchor(holder)), L"NamedAnchor 3");
    EXPECT_EQ(nameOf(addAnchor(two)), L"NamedAnchor 4");
    document->drop();
}

TEST_F(NamedAnchorTest, AnAnchorWithoutParentIsNamedTwo)
{
    addAnchor(page);
    // Without a parent there is no document to search, so the name is NamedAnchor 2 although the
    // anchor on the page already has it.
    WebDocumentNodeNamedAnchor* loose = new WebDocumentNodeNamedAnchor(nullptr, nullptr);
    EXPECT_EQ(nameOf(loose), L"NamedAnchor 2");
    EXPECT_EQ(loose->getSize(), core::dimension2di(20, 20));
    // No parent holds this anchor, so the test's reference is the only one and must be dropped
    // here.
    loose->drop();
}

TEST_F(NamedAnchorTest, CopiesAndPastesKeepTheNameEvenWhenItIsTaken)
{
    WebDocumentNodeNamedAnchor* original = addAnchor(page);
    original->setName(L"Harbour");
    // The copy has the same name as its original, so cloning must not run the search for a free
    // default name.
    WebHierarchicalElement* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getType(), ETI_NAMED_ANCHOR);
    EXPECT_EQ(nameOf(copy), L"Harbour");
    copy->drop();

    // Pasting copies the page's children with fresh ids into the same page.
    Diagram* clipboard = new Diagram(nullptr, nullptr);
    // The first call copies to a separate page that acts as the clipboard and keeps the ids; the
    // second copies back with fresh ids, because the originals are still on the page.
    page->copyChildrenTo(clipboard, nullptr, false);
    clipboard->copyChildrenTo(page, undo, true);
    clipboard->drop();
    WebHierarchicalElement::ChildList anchors;
    page->collectAllOfType(ETI_NAMED_ANCHOR, anchors, false);
    // One original and one pasted anchor; the clipboard page was dropped before and adds nothing.
    ASSERT_EQ(anchors.size(), 2u);
    for (WebHierarchicalElement* anchor : anchors)
        EXPECT_EQ(nameOf(anchor), L"Harbour");
}

TEST_F(NamedAnchorTest, SetNameTakesAnyNameAndNullGivesTheEmptyOne)
{
    WebDocumentNodeNamedAnchor* a = addAnchor(page);
    WebDocumentNodeNamedAnchor* b = addAnchor(page);
    // Uniqueness is a matter of default names only: a name set by hand is taken as it is, even
    // when another anchor has it.
    b->setName(a->getName());
    EXPECT_EQ(nameOf(b), L"NamedAnchor 2");
    b->setName(nullptr);
    EXPECT_EQ(nameOf(b), L"");
}

TEST_F(NamedAnchorTest, AttributesHoldTheNameAndNoBackgroundOrBorderKeys)
{
    WebDocumentNodeNamedAnchor* anchor = addAnchor(page);
    anchor->setPosition(30, 40);
    // For each form of writing, whether the id and the flag for dragged children are expected. The
    // Properties pane shows neither; plain flags of 0 behave like the persistent form.
    struct Form {
        u32 flags;
        bool hasId;
        bool hasAcceptsFlag;
    } forms[] = {{0, true, true}, {ATTRIBUTE_OPTION_PERSISTENT, true, true},
                 {ATTRIBUTE_OPTION_PROPERTY_WINDOW, false, false}};
    for (const Form& form : forms) {
        const AttributeOptions options(form.flags);
        io::CAttributes* out = new io::CAttributes();
        anchor->serializeAttributes(out, &options);
        // At least one attribute must exist before the first one is asked for its name.
        ASSERT_GT(out->getAttributeCount(), 0u);
        // The name comes first in every form, ahead of the keys that other nodes share.
        EXPECT_STREQ(out->getAttributeName(0), "Name") << form.flags;
        EXPECT_EQ(std::wstring(out->getStringW("Name").c_str()), L"NamedAnchor 2") << form.flags;
        EXPECT_EQ(out->existsAttribute("Id"), form.hasId) << form.flags;
        EXPECT_EQ(out->existsAttribute("AcceptsDraggedLayoutChildren"), form.hasAcceptsFlag) << form.flags;
        EXPECT_TRUE(out->existsAttribute("Position")) << form.flags;
        EXPECT_TRUE(out->existsAttribute("Size")) << form.flags;
        // The anchor draws a frame, but its colours and width are not offered or stored as
        // attributes.
        for (const char* key : {"BackgroundMode", "BackgroundColor", "BorderWidth", "BorderColor", "GradientBegin"})
            EXPECT_FALSE(out->existsAttribute(key)) << key << " in form " << form.flags;
        out->drop();
    }
}

TEST_F(NamedAnchorTest, ReadingWithoutANameKeepsTheCurrentOne)
{
    WebDocumentNodeNamedAnchor* anchor = addAnchor(page);
    io::CAttributes* in = new io::CAttributes();
    in->addPosition("Position", core::position2di(5, 6));
    // The set holds only a position, so the position changes and the name stays: a missing key
    // means no change, not an empty name.
    anchor->deserializeAttributes(in, nullptr);
    EXPECT_EQ(nameOf(anchor), L"NamedAnchor 2");
    EXPECT_EQ(anchor->getPosition(), core::position2di(5, 6));
    // The same set is read a second time, now with a name, to show that a stored name does replace
    // the default one.
    in->addStringW("Name", L"Quay");
    anchor->deserializeAttributes(in, nullptr);
    EXPECT_EQ(nameOf(anchor), L"Quay");
    in->drop();
}

TEST_F(NamedAnchorTest, AnAnchorTheReaderBuildsLeavesItsNameToTheStream)
{
    addAnchor(page);
    struct Case {
        const wchar_t* stored; // null: the stream holds no name
        const wchar_t* expected;
    } cases[] = {{L"NamedAnchor 2", L"NamedAnchor 2"}, {L"Quay", L"Quay"}, {nullptr, L"NamedAnchor 3"}};
    // The page already holds NamedAnchor 2. A stored name is taken even when it is in use, as in
    // the first case; without a stored name the anchor gets the next free default, 3.
    for (const Case& c : cases) {
        WebDocumentNodeNamedAnchor* anchor = nullptr;
        {
            // While this scope is alive, constructed anchors get no default name. It ends before
            // the attributes are read, so the default in the last case comes from
            // deserializeAttributes, not from the constructor.
            ElementReadingScope reading;
            anchor = addAnchor(page);
        }
        EXPECT_EQ(nameOf(anchor), L"");
        io::CAttributes* in = new io::CAttributes();
        if (c.stored)
            in->addStringW("Name", c.stored);
        anchor->deserializeAttributes(in, nullptr);
        in->drop();
        EXPECT_EQ(nameOf(anchor), c.expected);
        // Taking the anchor off the page frees its name, so each case, and the check after the
        // loop, starts with only NamedAnchor 2 in use.
        anchor->removeFromParent(nullptr);
    }
    // Outside the scope construction names again.
    EXPECT_EQ(nameOf(addAnchor(page)), L"NamedAnchor 3");
}

// Writes the document into memory and reads it back into a new one.
WebDocument* saveAndLoad(WebDocument* document)
{
    CMemoryWriteFile* out = new CMemoryWriteFile();
    EXPECT_TRUE(document->save(out, 0));
    const long size = static_cast<long>(out->getSize());
    char* bytes = new char[size];
    // The written data belongs to out, which is dropped before reading starts, so the bytes are
    // copied into a buffer of their own.
    std::memcpy(bytes, out->getData(), static_cast<size_t>(size));
    out->drop();
    io::IReadFile* in = io::createMemoryReadFile(bytes, size, "anchors", true);
    WebDocument* loaded = new WebDocument();
    // EXPECT instead of ASSERT, because ASSERT macros return without a value and cannot be used in
    // a function that returns one.
    EXPECT_EQ(loaded->load(in), DOCUMENT_LOAD_OK);
    in->drop();
    return loaded;
}

TEST_F(NamedAnchorTest, LoadedAnchorsKeepTheirStoredNamesAndANamelessOneIsNamedAsNew)
{
    // Loading makes each node from its stored type id, so the anchor type has to be registered
    // before the document is read.
    registerNodeTypes();
    WebDocument* document = new WebDocument();
    Diagram* stored = document->createPage(nullptr);
    // The names cover a default with a gap below it and a pair of equal ones: loading must neither
    // renumber nor make names unique.
    addAnchor(stored)->setName(L"NamedAnchor 7");
    addAnchor(stored)->setName(L"Harbour");
    addAnchor(stored)->setName(L"Harbour");
    // An anchor chunk that holds no name at all.
    TestElement* nameless = new TestElement(ETI_NAMED_ANCHOR, stored);
    nameless->drop();

    WebDocument* loaded = saveAndLoad(document);
    document->drop();
    WebHierarchicalElement::ChildList anchors;
    loaded->collectAllOfType(ETI_NAMED_ANCHOR, anchors, false);
    std::vector<std::wstring> names;
    for (WebHierarchicalElement* anchor : anchors)
        names.push_back(nameOf(anchor));
    // The names come in the order of the children on the page. Only 7 is in use among the default
    // names, so the nameless anchor gets the smallest free number, 2.
    const std::vector<std::wstring> expected = {L"NamedAnchor 7", L"Harbour", L"Harbour", L"NamedAnchor 2"};
    EXPECT_EQ(names, expected);
    loaded->drop();
}

TEST_F(NamedAnchorTest, WithoutTheMarkerImageOnlyTheFrameIsDrawn)
{
    WebDocumentNodeNamedAnchor* anchor = addAnchor(page);
    anchor->setPosition(10, 20);
    layoutPage();
    // Drops what the layout pass may have recorded, so only the calls made by draw() are compared.
    renderer.calls.clear();
    anchor->draw(&renderer);
    // One line for each side of the frame and no image call, since the renderer has no placeholder
    // image to offer here.
    ASSERT_EQ(renderer.ops(), std::vector<std::string>(4, "drawLine"));
    for (const RecordedCall& line : renderer.calls) {
        EXPECT_EQ(line.color, video::SColor(255, 64, 64, 64));
        EXPECT_EQ(line.width, 1);
    }
    // The first line is the top edge: from the anchor's position across its default width of 20,
    // so 10 + 20 = 30.
    EXPECT_EQ(renderer.calls[0].from, core::position2di(10, 20));
    EXPECT_EQ(renderer.calls[0].to, core::position2di(30, 20));
}

TEST_F(NamedAnchorTest, TheMarkerIsCentredAtItsNaturalSizeWithDivisionsTruncated)
{
    // The marker's corner is the frame's corner plus half the leftover space: 10 + (20 - w) / 2
    // and 20 + (20 - h) / 2. For 25 x 21 that is 10 - 2 = 8 and 20 - 0 = 20; rounding down instead
    // of toward zero would give 7 and 19.
    struct Case {
        s32 w, h;
        core::position2di at;
    } cases[] = {
        {16, 16, {12, 22}}, // the shipped icon: two units of frame all round
        {15, 9, {12, 25}},  // odd leftovers: 5 / 2 and 11 / 2 truncate
        {25, 21, {8, 20}},  // larger than the frame: -5 / 2 and -1 / 2 truncate toward zero
    };
    WebDocumentNodeNamedAnchor* anchor = addAnchor(page);
    anchor->setPosition(10, 20);
    layoutPage();
    for (const Case& c : cases) {
        // The anchor marker is the renderer's placeholder image 2.
        TestImage* image = new TestImage(L"", c.w, c.h);
        renderer.placeholders[2] = image;
        renderer.calls.clear();
        renderer.placeholderRequests.clear();
        anchor->draw(&renderer);
        // The marker is asked for exactly once in a draw, and no other placeholder is requested.
        EXPECT_EQ(renderer.placeholderRequests, std::vector<s32>{2});
        // The image comes after the four frame lines, so a marker larger than the frame is painted
        // over it.
        const std::vector<std::string> expected = {"drawLine", "drawLine", "drawLine", "drawLine", "drawImage"};
        EXPECT_EQ(renderer.ops(), expected) << c.w << "x" << c.h;
        EXPECT_EQ(renderer.calls.back().image, image);
        EXPECT_EQ(renderer.calls.back().from, c.at) << c.w << "x" << c.h;
        // The renderer's entry is cleared before the image is dropped, so it never holds a pointer
        // to a deleted image.
        renderer.placeholders.clear();
        image->drop();
    }
}

TEST_F(NamedAnchorTest, AnAnchorOutsideTheVisibleAreaDrawsNothing)
{
    WebDocumentNodeNamedAnchor* anchor = addAnchor(page);
    anchor->setPosition(900, 900);
    // The view is 100 x 100 and the anchor starts at 900, well outside it. The view is set before
    // the layout pass so that layout and drawing see the same visible area.
    renderer.setView(100, 100);
    layoutPage();
    renderer.calls.clear();
    anchor->draw(&renderer);
    // Not even the frame is drawn, so the anchor must be found invisible before its first line.
    EXPECT_TRUE(renderer.calls.empty());
}

} // namespace
