// The element factory: every tag of its table, the presets, unknown tags and
// the start-up check that every tag has a creator.
#include <gtest/gtest.h>

#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "document/WebFolder.h"
#include "docformat_test_nodes.h"

namespace {

// Reads exactly four characters without checking the length, so the string must hold at least
// four. The first letter lands in the lowest byte: for "sha1", 's' (0x73) is the low byte and '1'
// (0x31) the high one, giving 0x31616873.
ElementTypeId tagOf(const char* letters)
{
    return makeElementTypeId(letters[0], letters[1], letters[2], letters[3]);
}

class ElementFactory : public ::testing::Test {
protected:
    // Registration outlives a single test, so it is repeated before each one; the start-up check
    // test below removes creators on purpose.
    void SetUp() override { registerTestNodeTypes(); }
};

TEST_F(ElementFactory, EveryTagCreatesItsClassAsLastChild)
{
    // For plain tags the expected type is the tag's own. For presets such as "sha5" or "lin4" it
    // is the class they stand for, so several rows share ETI_SHAPE or ETI_LINE.
    struct Case {
        const char* tag;
        ElementTypeId type;
    } cases[] = {
        {"fold", ETI_FOLDER},     {"page", ETI_PAGE},       {"midm", ETI_MIND_MAP},    {"psty", ETI_STYLE_PAGE},
        {"lsty", ETI_LINK_STYLE}, {"hype", ETI_HYPERLINK},  {"text", ETI_TEXT},        {"span", ETI_TEXT_SPAN},
        {"imge", ETI_IMAGE},      {"nanc", ETI_NAMED_ANCHOR}, {"tabl", ETI_TABLE},     {"tcll", ETI_TABLE_CELL},
        {"lpnt", ETI_LINE_POINT}, {"mply", ETI_MULTI_POLY}, {"mmrt", ETI_MIND_MAP_ROOT}, {"mmnd", ETI_MIND_MAP_NODE},
        {"shap", ETI_SHAPE},      {"sha1", ETI_SHAPE},      {"sha2", ETI_SHAPE},       {"sha5", ETI_SHAPE},
        {"sha9", ETI_SHAPE},      {"line", ETI_LINE},       {"lin2", ETI_LINE},        {"lin4", ETI_LINE},
        {"lin6", ETI_LINE},
    };
    WebDocument* d = new WebDocument();
    WebHierarchicalElement* page = d->createPage(nullptr);
    // The elements pile up below one page, so the last-child check fails if a new element is
    // inserted anywhere but at the end.
    for (const Case& c : cases) {
        const ElementTypeId tag = tagOf(c.tag);
        WebHierarchicalElement* e = createElement(tag, page, nullptr);
        ASSERT_NE(e, nullptr) << c.tag;
        EXPECT_EQ(e->getType(), c.type) << c.tag;
        EXPECT_EQ(e->getParent(), page) << c.tag;
        EXPECT_EQ(*page->getChildren().getLast(), e) << c.tag;
        EXPECT_GE(e->getId(), 101) << c.tag;
        // One reference for the caller, one held by the parent.
        EXPECT_EQ(e->getReferenceCount(), 2) << c.tag;
        // Only the test nodes record the tag they were created with; for other classes the cast
        // gives null and the check is skipped. The recorded value must be the requested tag,
        // "sha5" for example, and not the ETI_SHAPE it resolves to.
        if (TestElement* node = dynamic_cast<TestElement*>(e)) {
            EXPECT_EQ(node->creationTag, tag) << c.tag;
        }
        // Gives back the caller's reference only. The page still holds the other one until the
        // document is dropped.
        e->drop();
    }
    // The preset tags have their documented values.
    EXPECT_EQ(makeElementTypeId("sha1"), 0x31616873u);
    EXPECT_EQ(makeElementTypeId("lin2"), 0x326E696Cu);
    d->drop();
}

TEST_F(ElementFactory, TagsWithoutAClassGiveNull)
{
    WebDocument* d = new WebDocument();
    // The presets have edges: "sha0" lies below "sha1", and "lin1" and "lin7" lie on either side
    // of "lin2" to "lin6".
    for (const char* tag : {"docn", "unkn", "sha0", "lin1", "lin7", "zzzz"})
        EXPECT_EQ(createElement(tagOf(tag), d, nullptr), nullptr) << tag;
    EXPECT_EQ(createElement(0, d, nullptr), nullptr);
    // A refused tag must not leave a half-made child behind in the parent.
    EXPECT_TRUE(d->getChildren().empty());
    d->drop();
}

TEST_F(ElementFactory, DocumentIgnoresParentAndUndo)
{
    WebDocument* d = new WebDocument();
    WebHierarchicalElement* page = d->createPage(nullptr);
    UndoManager* undo = UndoManager::getInstance(true);
    WebHierarchicalElement* created = createElement(ETI_DOCUMENT, page, undo);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getType(), ETI_DOCUMENT);
    EXPECT_EQ(created->getParent(), nullptr);
    EXPECT_TRUE(page->getChildren().empty());
    // One reference instead of two shows that no parent holds the new document, so the single drop
    // below frees it.
    EXPECT_EQ(created->getReferenceCount(), 1);
    created->drop();
    UndoManager::destroyInstance();

    // Containment rules are not asked: a text node goes below a folder, and
    // works without a parent too.
    WebHierarchicalElement* folder = d->createFolder(nullptr);
    WebHierarchicalElement* text = createElement(ETI_TEXT, folder, nullptr);
    EXPECT_EQ(text->getParent(), folder);
    text->drop();
    WebHierarchicalElement* loose = createElement(ETI_TEXT, nullptr, nullptr);
    EXPECT_EQ(loose->getParent(), nullptr);
    EXPECT_EQ(loose->getReferenceCount(), 1);
    loose->drop();
    d->drop();
}

TEST_F(ElementFactory, StartUpCheckNamesMissingTags)
{
    kel::core::dynarray<ElementTypeId> missing;
    EXPECT_TRUE(findUnregisteredElementTypes(missing));
    EXPECT_EQ(missing.size(), 0u);
    // The number changes whenever a required type is added or removed.
    EXPECT_EQ(getRequiredElementTypes().size(), 19u);

    // Registering a null creator takes the type out of the registry.
    registerElementType(ETI_TABLE_CELL, nullptr);
    registerElementType(ETI_SHAPE, nullptr);
    EXPECT_FALSE(findUnregisteredElementTypes(missing));
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0], ETI_TABLE_CELL);
    EXPECT_EQ(missing[1], ETI_SHAPE);
    // Presets follow their class.
    EXPECT_EQ(createElement(makeElementTypeId("sha4"), nullptr, nullptr), nullptr);
    // Preset tags cannot be given creators of their own.
    registerElementType(makeElementTypeId("sha4"), getElementCreator(ETI_TEXT));
    // With ETI_SHAPE removed, "sha4" stays unregistered even though it was just handed the text
    // creator.
    EXPECT_FALSE(isElementTypeRegistered(makeElementTypeId("sha4")));

    registerTestNodeTypes();
    EXPECT_TRUE(findUnregisteredElementTypes(missing));
    // The document's own classes are always there.
    registerElementType(ETI_FOLDER, nullptr);
    registerDocumentElementTypes();
    EXPECT_TRUE(isElementTypeRegistered(ETI_FOLDER));
}

} // namespace
