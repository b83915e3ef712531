// Attribute forms of visual nodes: persistent, property window, in-memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IAttributes.h"
#include "document/Diagram.h"
#include "document/UndoScope.h"
#include "document/WebDocumentNode.h"
#include "node_test_support.h"
#include "texts/uiTexts.h"

namespace {

using kel::video::SColor;
using Names = std::vector<std::string>;

// The two option sets used throughout. A null options pointer selects the third form, the
// in-memory one.
const AttributeOptions kPersistent(ATTRIBUTE_OPTION_PERSISTENT);
const AttributeOptions kWindow(ATTRIBUTE_OPTION_PROPERTY_WINDOW);

// The current renderer and the undo manager are shared beyond a single test, so the fixture saves
// or clears both. Its page owns the node.
class NodeAttributesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old renderer is remembered first and put back in TearDown, so that other tests do
        // not end up with a pointer to this fixture's destroyed member.
        previous = getCurrentRenderer();
        setCurrentRenderer(&renderer);
        // Registered with a forward slash, while the stored document below uses a backslash, so
        // finding the image depends on the lookup treating both alike.
        image = new TestImage(L"pics/back.png", 30, 20);
        renderer.addImage(image);
        page = new Diagram(nullptr, nullptr);
        node = new WebDocumentNode(page, nullptr);
        // The page holds the remaining reference, so node stays valid until the page is dropped.
        node->drop();
    }
    void TearDown() override
    {
        // The page goes first, taking its nodes along while the renderer is still current. The
        // renderer is switched back last.
        page->drop();
        image->drop();
        UndoManager::getInstance(true)->clear();
        setCurrentRenderer(previous);
    }

    // Returns the keys in the order they were written, so the tests can compare sequence as well
    // as presence.
    Names write(WebHierarchicalElement* e, const AttributeOptions* options)
    {
        kel::io::IAttributes* out = kel::io::createAttributes();
        e->serializeAttributes(out, options);
        Names names = attributeNames(out);
        out->drop();
        return names;
    }

    // Gives the node an image background the way a stored document does.
    void loadImageBackground(WebDocumentNode* target)
    {
        // Enumerations are plain ints here because the persistent form is read. Position and Size
        // are absent, so the read also sets both to zero.
        kel::io::IAttributes* in = kel::io::createAttributes();
        in->addInt("BackgroundMode", 3);
        in->addStringW("BackgroundImage", L"pics\\back.png");
        in->addInt("BackgroundRepeat", 3);
        in->addInt("BackgroundHAlignment", 1);
        in->addInt("BackgroundVAlignment", 2);
        target->deserializeAttributes(in, &kPersistent);
        in->drop();
    }

    void expectImageBackground(WebDocumentNode* n)
    {
        EXPECT_EQ(n->getBackgroundMode(), 3);
        // Compares pointers: the node must use the very object the renderer holds, not a second
        // copy of the picture.
        EXPECT_EQ(n->getBackgroundImage(), image);
        // The name as the document stores it, whatever name the image was found under.
        EXPECT_EQ(n->getBackgroundImageName(), kel::core::string<wchar_t>(L"pics\\back.png"));
        EXPECT_EQ(n->getBackgroundRepeat(), 3);
        EXPECT_EQ(n->getBackgroundHAlignment(), 1);
        EXPECT_EQ(n->getBackgroundVAlignment(), 2);
    }

    WebRenderer* previous = nullptr;
    RecordingRenderer renderer;
    TestImage* image = nullptr;
    Diagram* page = nullptr;
    WebDocumentNode* node = nullptr;
};

TEST_F(NodeAttributesTest, KeysPerModeAndForm)
{
    // In the persistent and in-memory forms these keys are written in every mode tested, even when
    // no image is set. The property window shows them only for mode 3.
    const Names imageKeys = {"BackgroundImage", "BackgroundRepeat", "BackgroundVAlignment", "BackgroundHAlignment"};
    auto join = [](std::initializer_list<Names> parts) {
        Names all;
        for (const Names& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // Common to all forms while the border has a width. The last block of this test shows what
    // changes at width 0.
    const Names tail = {"BorderWidth", "BorderColor", "Position", "Size"};
    struct Case {
        kel::s32 mode;
        const AttributeOptions* options;
        Names expected;
    };
    // The window form leaves out Id and AcceptsDraggedLayoutChildren and shows just the keys its
    // mode uses. Mode 2 writes the gradient keys in place of BackgroundColor. Mode 5 is unknown
    // and gets neither, which keeps the image keys and the tail but no colour.
    const Case cases[] = {
        {0, nullptr, join({{"Id", "BackgroundMode"}, imageKeys, {"BackgroundColor"}, tail, {"AcceptsDraggedLayoutChildren"}})},
        {1, &kPersistent, join({{"Id", "BackgroundMode"}, imageKeys, {"BackgroundColor"}, tail, {"AcceptsDraggedLayoutChildren"}})},
        {1, &kWindow, join({{"BackgroundMode", "BackgroundColor"}, tail})},
        {2, &kWindow, join({{"BackgroundMode", "GradientBegin", "GradientEnd", "GradientDirection"}, tail})},
        {2, &kPersistent, join({{"Id", "BackgroundMode"}, imageKeys, {"GradientBegin", "GradientEnd", "GradientDirection"}, tail,
                                {"AcceptsDraggedLayoutChildren"}})},
        {3, &kWindow, join({{"BackgroundMode"}, imageKeys, {"BackgroundColor"}, tail})},
        {5, nullptr, join({{"Id", "BackgroundMode"}, imageKeys, tail, {"AcceptsDraggedLayoutChildren"}})},
    };
    for (const Case& c : cases) {
        node->setBackgroundMode(c.mode);
        EXPECT_EQ(write(node, c.options), c.expected) << "mode " << c.mode;
    }
    // At width 0 the window hides BorderColor but keeps BorderWidth, so the user can still switch
    // the border on again.
    node->setBorderWidth(0);
    node->setBackgroundMode(1);
    EXPECT_EQ(write(node, &kWindow), (Names{"BackgroundMode", "BackgroundColor", "BorderWidth", "Position", "Size"}));
}

TEST_F(NodeAttributesTest, EnumerationsAreIntsExceptInThePropertyWindow)
{
    node->setBackgroundMode(2);
    node->setGradientDirection(1);
    // The cast gives both list entries the same pointer type; a bare nullptr beside &kPersistent
    // would not let the compiler deduce one.
    for (const AttributeOptions* options : {static_cast<const AttributeOptions*>(nullptr), &kPersistent}) {
        kel::io::IAttributes* out = kel::io::createAttributes();
        node->serializeAttributes(out, options);
        // BorderWidth serves as the known int to compare with, so the test needs no type constant.
        EXPECT_EQ(out->getAttributeType("BackgroundMode"), out->getAttributeType("BorderWidth"));
        EXPECT_EQ(out->getInt("GradientDirection"), 1);
        out->drop();
    }
    kel::io::IAttributes* out = kel::io::createAttributes();
    node->serializeAttributes(out, &kWindow);
    // In the window form the value is a display label from the UI texts rather than a number.
    ASSERT_NE(out->getEnum("BackgroundMode"), nullptr);
    EXPECT_STREQ(out->getEnum("BackgroundMode"), sWebBackgroundModeGradient);
    EXPECT_STREQ(out->getEnum("GradientDirection"), sWebBackgroundGradientModeHorizontal);
    out->drop();
}

TEST_F(NodeAttributesTest, ImageBackgroundIsLoadedByNameThroughTheCurrentRenderer)
{
    loadImageBackground(node);
    expectImageBackground(node);
    // Reading the attributes asks the renderer for the picture exactly once, although several
    // background keys are read.
    EXPECT_EQ(renderer.imageRequests, 1);

    // Without a renderer, or with a picture that cannot be loaded, the node has no
    // image but keeps the name it read, so the next save keeps the reference.
    setCurrentRenderer(nullptr);
    WebDocumentNode* other = new WebDocumentNode(page, nullptr);
    loadImageBackground(other);
    // The mode stays 3 although there is no image, so the node still counts as having an image
    // background.
    EXPECT_EQ(other->getBackgroundMode(), 3);
    EXPECT_EQ(other->getBackgroundImage(), nullptr);
    EXPECT_EQ(other->getBackgroundImageName(), kel::core::string<wchar_t>(L"pics\\back.png"));
    other->drop();
    setCurrentRenderer(&renderer);

    // The node still has the picture from the start of the test. A name that cannot be loaded must
    // clear it, or the old image would be shown under the new name.
    kel::io::IAttributes* in = kel::io::createAttributes();
    in->addInt("BackgroundMode", 3);
    in->addStringW("BackgroundImage", L"missing.png");
    node->deserializeAttributes(in, &kPersistent);
    EXPECT_EQ(node->getBackgroundImage(), nullptr);
    EXPECT_EQ(node->getBackgroundImageName(), kel::core::string<wchar_t>(L"missing.png"));
    kel::io::IAttributes* out = kel::io::createAttributes();
    node->serializeAttributes(out, &kPersistent);
    EXPECT_EQ(out->getStringW("BackgroundImage"), kel::core::string<wchar_t>(L"missing.png"));
    out->drop();
    in->drop();
}

TEST_F(NodeAttributesTest, BorderWidthIsHeldToTheWidestBorderWhenReadAndSet)
{
    // A border as wide as a file may state would take seconds and gigabytes to draw.
    const struct {
        // Values are held to 0 to 200: 201 becomes 200 and -5 becomes 0. The last entry is written
        // as a subtraction because 2147483648 does not fit an int, so its negation would not be an
        // int literal.
        kel::s32 stated, kept;
    } cases[] = {{3, 3}, {0, 0}, {200, 200}, {201, 200}, {2147483647, 200}, {-5, 0}, {-2147483647 - 1, 0}};
    for (const auto& c : cases) {
        kel::io::IAttributes* in = kel::io::createAttributes();
        in->addInt("BorderWidth", c.stated);
        node->deserializeAttributes(in, &kPersistent);
        in->drop();
        EXPECT_EQ(node->getBorderWidth(), c.kept) << c.stated;
        // Puts a value in between that no row expects, so the next check proves the setter and
        // cannot pass on what the read left behind.
        node->setBorderWidth(1);
        node->setBorderWidth(c.stated);
        EXPECT_EQ(node->getBorderWidth(), c.kept) << c.stated;
    }
}

TEST_F(NodeAttributesTest, ImageBackgroundSurvivesCopiesUndoAndThePropertyWindow)
{
    loadImageBackground(node);

    WebDocumentNode* copy = new WebDocumentNode(page, nullptr);
    node->copyAttributesTo(copy);
    expectImageBackground(copy);
    copy->drop();

    {
        // Only the position changes, yet undo and redo must bring the node back with image, stored
        // name and alignments intact.
        UndoScope scope;
        node->setPosition(40, 50, scope.getUndoManager());
    }
    UndoManager::getInstance(true)->undo();
    // This is the position from before the move: reading the background without a Position key had
    // left it at (0, 0).
    EXPECT_EQ(node->getPosition(), kel::core::position2di(0, 0));
    expectImageBackground(node);
    UndoManager::getInstance(true)->redo();
    EXPECT_EQ(node->getPosition(), kel::core::position2di(40, 50));
    expectImageBackground(node);

    // The property window shows the mode with its own label and gives it back unchanged.
    kel::io::IAttributes* shown = kel::io::createAttributes();
    node->serializeAttributes(shown, &kWindow);
    EXPECT_STREQ(shown->getEnum("BackgroundMode"), sWebBackgroundModeBitmap);
    // Feeds the window's own output straight back. Labels have to map to the same numbers, and the
    // image name must come through with its backslash.
    node->deserializeAttributes(shown, &kWindow);
    expectImageBackground(node);
    shown->drop();
}

TEST_F(NodeAttributesTest, WindowColourChoiceSwitchesAnInvisibleBackgroundOn)
{
    for (const AttributeOptions* options : {&kWindow, &kPersistent}) {
        node->setBackgroundMode(0);
        node->setBackgroundColor(SColor(255, 255, 255, 255));
        // Holds a colour and no mode, so any change of mode comes from the reader itself.
        kel::io::IAttributes* in = kel::io::createAttributes();
        in->addColor("BackgroundColor", SColor(255, 10, 20, 30));
        node->deserializeAttributes(in, options);
        EXPECT_EQ(node->getBackgroundColor(), SColor(255, 10, 20, 30));
        // In the window, choosing a colour for a node in mode 0 moves it to mode 1, since the
        // choice would otherwise have no visible effect. A stored document gets no such help and
        // stays at mode 0.
        EXPECT_EQ(node->getBackgroundMode(), options == &kWindow ? 1 : 0);
        in->drop();
    }
}

TEST_F(NodeAttributesTest, GradientEndIsTheBackgroundColour)
{
    kel::io::IAttributes* in = kel::io::createAttributes();
    in->addInt("BackgroundMode", 2);
    in->addColor("GradientBegin", SColor(255, 1, 1, 1));
    // There is no separate field for the end colour: it lands in the background colour. Changing
    // one therefore changes the other, also after switching from mode 2 to mode 1.
    in->addColor("GradientEnd", SColor(255, 2, 2, 2));
    in->addInt("GradientDirection", 1);
    node->deserializeAttributes(in, &kPersistent);
    EXPECT_EQ(node->getGradientBeginColor(), SColor(255, 1, 1, 1));
    EXPECT_EQ(node->getBackgroundColor(), SColor(255, 2, 2, 2));
    EXPECT_EQ(node->getGradientDirection(), 1);
    in->drop();
}

TEST_F(NodeAttributesTest, BorderIsReadOnlyWithItsWidth)
{
    kel::io::IAttributes* in = kel::io::createAttributes();
    in->addColor("BorderColor", SColor(255, 9, 9, 9));
    // A colour without BorderWidth is ignored and the default stays. Once the width is added to
    // the same set, the colour already in it is taken too.
    node->deserializeAttributes(in, &kPersistent);
    EXPECT_EQ(node->getBorderColor(), SColor(255, 64, 64, 64));
    in->addInt("BorderWidth", 3);
    node->deserializeAttributes(in, &kPersistent);
    EXPECT_EQ(node->getBorderColor(), SColor(255, 9, 9, 9));
    EXPECT_EQ(node->getBorderWidth(), 3);
    in->drop();
}

TEST_F(NodeAttributesTest, GeometryIsReadWithoutPresenceTestAndKeptInRange)
{
    node->setPosition(5, 6);
    node->setSize(7, 8);
    kel::io::IAttributes* in = kel::io::createAttributes();
    // An empty set moves the node from (5, 6) to (0, 0) and shrinks it to nothing, so whoever
    // reads attributes into a node must supply both keys to keep its geometry.
    node->deserializeAttributes(in, &kPersistent);
    EXPECT_EQ(node->getPosition(), kel::core::position2di(0, 0));
    EXPECT_EQ(node->getSize(), kel::core::dimension2di(0, 0));
    // Coordinates are held to 10000000 in either direction. A size has the same upper limit but
    // stops at 0, so -5 becomes 0.
    in->addPosition("Position", kel::core::position2di(2147483647, -2147483647));
    // Size is stored as a position attribute, width first, not as a type of its own.
    in->addPosition("Size", kel::core::position2di(-5, 2147483647));
    node->deserializeAttributes(in, &kPersistent);
    EXPECT_EQ(node->getPosition(), kel::core::position2di(10000000, -10000000));
    EXPECT_EQ(node->getSize(), kel::core::dimension2di(0, 10000000));
    in->drop();
}

TEST_F(NodeAttributesTest, UnknownWindowLabelsLeaveTheFieldAlone)
{
    node->setBackgroundRepeat(2);
    kel::io::IAttributes* in = kel::io::createAttributes();
    const wchar_t* labels[] = {L"x", L"y", nullptr};
    // Index 1 selects "y", which is no repeat label the node knows. The field must keep its 2
    // rather than take the index 1 or fall back to 0.
    in->addEnum("BackgroundRepeat", 1, labels);
    node->deserializeAttributes(in, &kWindow);
    EXPECT_EQ(node->getBackgroundRepeat(), 2);
    in->drop();
}

TEST_F(NodeAttributesTest, AcceptsDraggedChildrenIsReadOnlyWhenPresent)
{
    node->setAcceptsDraggedLayoutChildren(true);
    kel::io::IAttributes* in = kel::io::createAttributes();
    // Unlike the geometry, this flag survives a set that lacks its key. The window form does not
    // write the key, so resetting it here would lose the setting on each window edit.
    node->deserializeAttributes(in, &kWindow);
    EXPECT_TRUE(node->acceptsDraggedLayoutChildren());
    in->addBool("AcceptsDraggedLayoutChildren", false);
    node->deserializeAttributes(in, &kWindow);
    EXPECT_FALSE(node->acceptsDraggedLayoutChildren());
    in->drop();
}

TEST_F(NodeAttributesTest, SettersRecordForUndo)
{
    {
        // One scope groups all the setters, so the single undo below takes back every one of them.
        UndoScope scope;
        UndoManager* undo = scope.getUndoManager();
        node->setBackgroundMode(2, undo);
        node->setBackgroundColor(SColor(255, 1, 2, 3), undo);
        node->setGradientBeginColor(SColor(255, 4, 5, 6), undo);
        node->setGradientDirection(1, undo);
        node->setBorderColor(SColor(255, 7, 8, 9), undo);
        node->setBorderWidth(4, undo);
        node->setSize(70, 80, undo);
    }
    UndoManager::getInstance(true)->undo();
    // These are the values of a new node, as nothing was changed before the scope opened.
    EXPECT_EQ(node->getBackgroundMode(), 0);
    EXPECT_EQ(node->getBackgroundColor(), SColor(255, 255, 255, 255));
    EXPECT_EQ(node->getGradientBeginColor(), SColor(255, 127, 127, 127));
    EXPECT_EQ(node->getGradientDirection(), 0);
    EXPECT_EQ(node->getBorderColor(), SColor(255, 64, 64, 64));
    EXPECT_EQ(node->getBorderWidth(), 1);
    EXPECT_EQ(node->getSize(), kel::core::dimension2di(20, 20));
    UndoManager::getInstance(true)->redo();
    EXPECT_EQ(node->getBorderColor(), SColor(255, 7, 8, 9));
    EXPECT_EQ(node->getSize(), kel::core::dimension2di(70, 80));
}

} // namespace
