// The image node without a display: its image name and the image it holds,
// the references it keeps, copies, undo and what it asks the renderer to draw.
#include <gtest/gtest.h>

#include "core/CAttributes.h"
#include "core/CMemoryWriteFile.h"
#include "document/WebSerializer.h"
#include "document/UndoScope.h"
#include "nodes/WebDocumentImageNode.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TestImage.h"

using namespace kel;

namespace {

using stringw = core::string<wchar_t>;

// Tests drive one node on the fixture's page against a recording renderer: its call list shows
// what was drawn, its counters show which lookups were made, and deletions shows when a test image
// was really freed.
class ImageNodeTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        node = new WebDocumentImageNode(page, nullptr);
        // The page's reference keeps the node from here on. Removing the node from its parent
        // therefore destroys it, which some tests use on purpose.
        node->drop();
    }

    // Lays the page out with the node at that place and forgets the calls so far.
    void place(s32 x, s32 y, s32 w, s32 h)
    {
        node->setPosition(x, y);
        node->setSize(w, h);
        layoutPage();
        renderer.calls.clear();
    }

    // An image the renderer finds under its name (the cache holds one reference).
    TestImage* cachedImage(const wchar_t* name, s32 w = 16, s32 h = 8)
    {
        TestImage* image = new TestImage(name, w, h, false, &deletions);
        renderer.addImage(image);
        // The creator's reference is given up, so the returned pointer is a borrowed one: it stays
        // valid as long as the cache or a node still holds the image.
        image->drop();
        return image;
    }

    // Tests compare this count with an earlier reading rather than with a fixed number, so they
    // need not know how many references the cache accounts for.
    static s32 referencesOf(IReferenceCounted* object) { return object->getReferenceCount(); }

    WebDocumentImageNode* node = nullptr;
    int deletions = 0;
};

TEST_F(ImageNodeTest, NewNodeIsAnEmptyFiftyUnitSquare)
{
    EXPECT_EQ(node->getSize(), core::dimension2di(50, 50));
    EXPECT_EQ(node->getImageName(), stringw(L""));
    EXPECT_EQ(node->getImage(), nullptr);
    EXPECT_EQ(node->getType(), ETI_IMAGE);
    // getType gives the node's own type, while isType also answers for a type it derives from,
    // here ETI_NODE.
    EXPECT_TRUE(node->isType(ETI_IMAGE));
    EXPECT_TRUE(node->isType(ETI_NODE));
    EXPECT_FALSE(node->isType(ETI_NAMED_ANCHOR));
}

TEST_F(ImageNodeTest, WithoutImageTheTextImageNotFoundIsCentredThenTheBorderDrawn)
{
    // Each character 10 wide, lines 12 high: the text is 150 x 12, wider than the node,
    // and stays unclipped, starting left of it.
    renderer.setTextMetrics(10, 12);
    // Laying out may call the renderer too; place clears the record afterwards, so the list below
    // holds just what draw asked for.
    place(10, 20, 50, 50);
    node->draw(&renderer);
    const std::vector<std::string> expected = {"drawText", "drawLine", "drawLine", "drawLine", "drawLine"};
    EXPECT_EQ(renderer.ops(), expected);
    const RecordedCall& text = renderer.calls[0];
    EXPECT_EQ(text.text, L"Image not found");
    // The 15 characters take 150, so x is 10 + (50 - 150) / 2 = -40, to the left of the node, and
    // y is 20 + (50 - 12) / 2 = 39.
    EXPECT_EQ(text.from, core::position2di(10 + (50 - 150) / 2, 20 + (50 - 12) / 2));
    EXPECT_FALSE(text.flag);
    EXPECT_EQ(text.font.size, 10);
    EXPECT_EQ(text.font.flags, 0u);
    EXPECT_EQ(text.font.color, video::SColor(255, 0, 0, 0));
    EXPECT_EQ(text.font.fontName.size(), 0u);
}

TEST_F(ImageNodeTest, ImageIsStretchedOverTheBackgroundAndUnderTheBorder)
{
    TestImage* image = cachedImage(L"/pictures/boat.png");
    node->setImage(image);
    // Background mode 1 is what brings in the drawRectangle call, which has to come first or it
    // would cover the image.
    node->setBackgroundMode(1);
    place(10, 20, 70, 30);
    node->draw(&renderer);
    const std::vector<std::string> expected = {"drawRectangle", "drawImageScaled", "drawLine",
                                               "drawLine",      "drawLine",        "drawLine"};
    EXPECT_EQ(renderer.ops(), expected);
    EXPECT_EQ(renderer.calls[1].image, image);
    // The rectangle is given by its corners, not by a size: 10 + 70 = 80 and 20 + 30 = 50. The
    // image's own 16 x 8 plays no part.
    EXPECT_EQ(renderer.calls[1].rect, core::recti(10, 20, 80, 50));
}

TEST_F(ImageNodeTest, NodeOutsideTheVisibleAreaDrawsNothingNotEvenItsChildren)
{
    node->setAcceptsDraggedLayoutChildren(true);
    WebDocumentImageNode* child = new WebDocumentImageNode(node, nullptr);
    child->drop();
    // The view covers 100 x 100 and the node starts at (500, 500), so no part of it can be seen.
    renderer.setView(100, 100);
    place(500, 500, 50, 50);
    node->draw(&renderer);
    // The child would record into the same list, so an empty list rules out its calls as well.
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(ImageNodeTest, SettingTheNameLooksTheImageUpAndAFailedLookupKeepsTheName)
{
    // The test renderer finds an image under a name entered here, so no file has to exist on the
    // disk.
    renderer.existing.insert(L"/pictures/boat.png");
    node->setImageName(stringw(L"/pictures/boat.png"), nullptr);
    ASSERT_NE(node->getImage(), nullptr);
    EXPECT_EQ(node->getImage()->getName(), stringw(L"/pictures/boat.png"));
    EXPECT_EQ(renderer.loads[L"/pictures/boat.png"], 1);

    // The same name again asks the renderer nothing.
    const int requests = renderer.imageRequests;
    node->setImageName(stringw(L"/pictures/boat.png"), nullptr);
    EXPECT_EQ(renderer.imageRequests, requests);

    // A name that names no readable image clears the image and stays.
    node->setImageName(stringw(L"/dev/zero"), nullptr);
    // The image goes although the name stays; otherwise the node would go on showing the boat
    // under the new name.
    EXPECT_EQ(node->getImage(), nullptr);
    EXPECT_EQ(node->getImageName(), stringw(L"/dev/zero"));
}

TEST_F(ImageNodeTest, WithoutACurrentRendererTheNameIsTakenAndNoImageLookedUp)
{
    // The fixture's renderer still exists but is no longer current, so its request counter can
    // show that the node did not reach it by another way.
    setCurrentRenderer(nullptr);
    node->setImageName(stringw(L"/pictures/boat.png"), nullptr);
    EXPECT_EQ(node->getImageName(), stringw(L"/pictures/boat.png"));
    EXPECT_EQ(node->getImage(), nullptr);
    EXPECT_EQ(renderer.imageRequests, 0);
}

TEST_F(ImageNodeTest, ChangingTheNameIsOneUndoStepThatBringsTheOldImageBack)
{
    TestImage* boat = cachedImage(L"/pictures/boat.png");
    TestImage* harbour = cachedImage(L"/pictures/harbour.png");
    // Set without an undo manager, so this does not count as a step and the test can expect
    // exactly one later.
    node->setImage(boat);
    {
        // The block closes the scope, and with it the undo step, before the steps are counted.
        UndoScope scope;
        node->setImageName(stringw(L"/pictures/harbour.png"), scope.getUndoManager());
    }
    EXPECT_EQ(node->getImage(), harbour);
    ASSERT_EQ(undo->getUndoStepCount(), 1u);

    undo->undo();
    EXPECT_EQ(node->getImageName(), stringw(L"/pictures/boat.png"));
    // The comparison is by pointer: undo has to bring back the same image object, not just one of
    // the same name.
    EXPECT_EQ(node->getImage(), boat);
    undo->redo();
    EXPECT_EQ(node->getImageName(), stringw(L"/pictures/harbour.png"));
    EXPECT_EQ(node->getImage(), harbour);
}

TEST_F(ImageNodeTest, SetImageHoldsOneReferenceAndNullKeepsTheName)
{
    TestImage* boat = cachedImage(L"/pictures/boat.png");
    // Taken while the node does not hold the image yet, so each later count can be read as this
    // baseline plus the node's share.
    const s32 cacheOnly = referencesOf(boat);
    node->setImage(boat);
    EXPECT_EQ(node->getImageName(), stringw(L"/pictures/boat.png"));
    EXPECT_EQ(referencesOf(boat), cacheOnly + 1);
    // Setting the image already held must leave the count alone. A second reference here would
    // have no matching release and would leak the image.
    node->setImage(boat);
    EXPECT_EQ(referencesOf(boat), cacheOnly + 1);

    node->setImage(nullptr);
    EXPECT_EQ(node->getImage(), nullptr);
    EXPECT_EQ(node->getImageName(), stringw(L"/pictures/boat.png"));
    // Clearing the image gives back the node's reference at once, not when the node is destroyed.
    EXPECT_EQ(referencesOf(boat), cacheOnly);
}

TEST_F(ImageNodeTest, TheNodesReferenceKeepsTheImageAfterTheCacheLetsItGo)
{
    node->setImage(cachedImage(L"/pictures/boat.png"));
    // From here on the node holds the last reference, so the image's survival depends on it alone.
    renderer.clearImageCache();
    EXPECT_EQ(deletions, 0);
    ASSERT_NE(node->getImage(), nullptr);
    EXPECT_EQ(node->getImage()->getWidth(), 16);
    // The page held the last reference to the node. Removing it destroys the node, which releases
    // the image, so node must not be used after this line.
    node->removeFromParent(nullptr);
    EXPECT_EQ(deletions, 1);
}

TEST_F(ImageNodeTest, ReadingAttributesLooksUpOnlyAChangedName)
{
    TestImage* boat = cachedImage(L"/pictures/boat.png");
    node->setImage(boat);
    // An unchanged name must cost no lookup and keep the image. An absent key reads as an empty
    // name, which counts as a change and clears the image.
    struct Case {
        const wchar_t* stored; // null: no "ImageName" key at all
        bool looksUp;
        const wchar_t* nameAfter;
        bool keepsImage;
    } cases[] = {
        {L"/pictures/boat.png", false, L"/pictures/boat.png", true},
        {L"/pictures/missing.png", true, L"/pictures/missing.png", false},
        {nullptr, true, L"", false},
    };
    for (const Case& c : cases) {
        // Earlier cases change both name and image, so each one starts again from the boat. The
        // request counter is read after this, which keeps the reset out of the result.
        node->setImage(boat);
        io::CAttributes* in = new io::CAttributes();
        if (c.stored)
            in->addStringW("ImageName", c.stored);
        const int before = renderer.imageRequests;
        node->deserializeAttributes(in, nullptr);
        in->drop();
        const std::wstring label = c.stored ? c.stored : L"(absent)";
        EXPECT_EQ(renderer.imageRequests > before, c.looksUp) << label;
        EXPECT_EQ(node->getImageName(), stringw(c.nameAfter)) << label;
        EXPECT_EQ(node->getImage() == boat, c.keepsImage) << label;
    }
}

TEST_F(ImageNodeTest, AttributesHoldTheNameInEveryFormBeforeTheNodesOwn)
{
    node->setImageName(stringw(L"/pictures/boat.png"), nullptr);
    const AttributeOptions forms[] = {AttributeOptions(0), AttributeOptions(ATTRIBUTE_OPTION_PERSISTENT),
                                      AttributeOptions(ATTRIBUTE_OPTION_PROPERTY_WINDOW)};
    for (const AttributeOptions& form : forms) {
        io::CAttributes* out = new io::CAttributes();
        node->serializeAttributes(out, &form);
        // More than one attribute is needed for the order to mean anything: the image name is
        // followed by those common to other nodes, such as BorderWidth.
        ASSERT_GT(out->getAttributeCount(), 1u) << form.flags;
        EXPECT_STREQ(out->getAttributeName(0), "ImageName") << form.flags;
        EXPECT_EQ(out->getStringW("ImageName"), stringw(L"/pictures/boat.png")) << form.flags;
        EXPECT_TRUE(out->existsAttribute("BorderWidth")) << form.flags;
        out->drop();
    }
}

TEST_F(ImageNodeTest, CopySharesTheImageObjectAndHoldsItsOwnReference)
{
    TestImage* boat = cachedImage(L"/pictures/boat.png");
    node->setImage(boat);
    node->setSize(120, 80);
    // Counts the cache and the original node, so the copy should add exactly one.
    const s32 withNode = referencesOf(boat);
    const int requests = renderer.imageRequests;

    WebHierarchicalElement* copied = node->clone();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->getType(), ETI_IMAGE);
    WebDocumentImageNode* copy = static_cast<WebDocumentImageNode*>(copied);
    EXPECT_EQ(copy->getImage(), boat);
    EXPECT_EQ(copy->getImageName(), stringw(L"/pictures/boat.png"));
    EXPECT_EQ(copy->getSize(), core::dimension2di(120, 80));
    // A clone carries the same id as its original; whoever puts both on one page has to give the
    // copy a fresh one.
    EXPECT_EQ(copy->getId(), node->getId());
    EXPECT_EQ(referencesOf(boat), withNode + 1);
    // No request was made, so the copy took over the image pointer instead of looking the name up
    // again.
    EXPECT_EQ(renderer.imageRequests, requests);

    // The copy keeps the image when the original and the cache are gone.
    node->removeFromParent(nullptr);
    renderer.clearImageCache();
    EXPECT_EQ(deletions, 0);
    // The copy has no parent, so this reference from clone is its last: dropping it destroys the
    // copy and, through it, the image.
    copy->drop();
    EXPECT_EQ(deletions, 1);
}

TEST_F(ImageNodeTest, RegistersItsImageAndItsBackgroundImageForEmbedding)
{
    TestImage* boat = cachedImage(L"/pictures/boat.png");
    TestImage* tile = cachedImage(L"/pictures/tile.png");
    struct Case {
        const char* label;
        TestImage* image;
        TestImage* background;
        std::vector<std::wstring> stored;
    } cases[] = {
        {"image", boat, nullptr, {L"/pictures/boat.png"}},
        {"missing image", nullptr, nullptr, {}},
        {"image and background", boat, tile, {L"/pictures/boat.png", L"/pictures/tile.png"}},
    };
    for (const Case& c : cases) {
        // Setting null keeps the name from the case before, so the second case holds the boat's
        // name without an image. Its empty list shows that registration goes by the image held,
        // not by the name.
        node->setImage(c.image);
        node->setBackgroundImage(c.background);
        CMemoryWriteFile* file = new CMemoryWriteFile();
        WebSerializer* serializer = new WebSerializer(file);
        node->registerEmbeddedFiles(serializer, 0);
        std::vector<std::wstring> stored;
        const core::dynarray<WebSerializer::SEmbeddedFileName>& files = serializer->getEmbeddedFiles();
        for (u32 i = 0; i < files.size(); ++i)
            stored.push_back(files[i].storedName.c_str());
        // The order counts too: the node's own image comes before its background.
        EXPECT_EQ(stored, c.stored) << c.label;
        // The serializer was built on the file, so it is released first.
        serializer->drop();
        file->drop();
    }
}

} // namespace
