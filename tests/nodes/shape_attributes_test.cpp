// The shape node's attributes in their forms, the ranges kept on reading,
// copies, undo and a saved document.
#include <gtest/gtest.h>

#include <vector>

#include "core/CAttributes.h"
#include "core/CMemoryWriteFile.h"
#include "core/IReadFile.h"
#include "document/DocumentWriteFlags.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "shape_test_support.h"
#include "texts/labelLists.h"
#include "tests/support/MemoryDocument.h"

using namespace shapetest;
using kel::io::CAttributes;

namespace {

// The same attributes have two forms: the persistent one holds the type as a number, the property
// window one as a label from a list.
const AttributeOptions kPersistent(ATTRIBUTE_OPTION_PERSISTENT);
const AttributeOptions kWindow(ATTRIBUTE_OPTION_PROPERTY_WINDOW);

class ShapeAttributes : public ShapeFixture {};

TEST_F(ShapeAttributes, ReadingKeepsCountsSpikesAndDepthInRange)
{
    struct Case {
        s32 type;
        const char* key;
        s32 given, expected;
    };
    // Edges stay in 3..32, spikes in 4..32 and depth in 5..90. Values outside move to the nearest
    // end, so 40 edges become 32, and values inside are kept.
    const Case cases[] = {
        {3, "EdgeCount", 2, 3},    {3, "EdgeCount", 40, 32},   {3, "EdgeCount", 9, 9},
        {3, "EdgeCount", -2000000000, 3},
        {4, "Spikes", 1, 4},       {4, "Spikes", 33, 32},      {4, "Spikes", 12, 12},
        {4, "EdgeDepth", 100, 90}, {4, "EdgeDepth", 0, 5},     {4, "EdgeDepth", 45, 45},
        {1, "BorderRadius", 500, 500}, {1, "BorderRadius", -3, -3}, // the radius is kept as read
    };
    for (const Case& c : cases) {
        // A new shape for each case, so that no value from an earlier case can pass for the
        // result.
        WebDocumentShapeNode* shape = addShape(ETI_SHAPE, 0, 0);
        CAttributes* in = new CAttributes();
        // The type is set along with the key that belongs to it, as a saved shape of that type
        // would have it.
        in->addInt("ShapeType", c.type);
        in->addInt(c.key, c.given);
        shape->deserializeAttributes(in, &kPersistent);
        // The attributes are reference counted, and this gives back the reference that new made.
        in->drop();
        const std::string key = c.key;
        // The key is held as a std::string because == on two char pointers would compare
        // addresses, not text.
        const s32 got = key == "EdgeCount" ? shape->getEdgeCount()
                        : key == "Spikes"  ? shape->getSpikes()
                        : key == "EdgeDepth" ? shape->getEdgeDepth()
                                             : shape->getBorderRadius();
        EXPECT_EQ(got, c.expected) << c.key << " " << c.given;
        // The figure is built from what was kept, however large the input.
        layout();
        // The bound is 4 * 41 + 1 = 165 points: up to 41 for each corner and the closing point. A
        // radius of 500 must not make more.
        EXPECT_LE(shape->getOutlinePolygon().size(), 4u * 41u + 1u); // the round rectangle at most
    }
}

TEST_F(ShapeAttributes, OnlyTheCurrentTypesKeysAreWrittenAndSwitchingBackKeepsTheRest)
{
    struct Case {
        s32 type;
        std::vector<const char*> present, absent;
    };
    const Case cases[] = {
        {0, {}, {"EdgeCount", "Spikes", "EdgeDepth", "BorderRadius"}},
        {1, {"BorderRadius"}, {"EdgeCount", "Spikes", "EdgeDepth"}},
        {2, {}, {"EdgeCount", "Spikes", "EdgeDepth", "BorderRadius"}},
        {3, {"EdgeCount"}, {"Spikes", "EdgeDepth", "BorderRadius"}},
        {4, {"Spikes", "EdgeDepth"}, {"EdgeCount", "BorderRadius"}},
    };
    // One shape goes through all the types, so it still holds the settings of the others while
    // their keys are checked to be absent.
    WebDocumentShapeNode* shape = addShape(ETI_SHAPE, 0, 0);
    for (const Case& c : cases) {
        shape->setShapeType(c.type);
        CAttributes* out = new CAttributes();
        shape->serializeAttributes(out, &kPersistent);
        // The type is written for each figure, the rectangle's 0 included.
        EXPECT_EQ(out->getInt("ShapeType"), c.type);
        EXPECT_TRUE(out->existsAttribute("UseShadow"));
        EXPECT_TRUE(out->existsAttribute("BackgroundColor")) << "the node's own keys follow";
        for (const char* key : c.present)
            EXPECT_TRUE(out->existsAttribute(key)) << c.type << " " << key;
        for (const char* key : c.absent)
            EXPECT_FALSE(out->existsAttribute(key)) << c.type << " " << key;
        out->drop();
    }

    // A round rectangle of radius 30 becomes a star, is saved and read back into
    // a round rectangle of radius 16: the star's file does not touch the radius.
    shape->setShapeType(WebDocumentShapeNode::SHAPE_ROUND_RECTANGLE);
    shape->setBorderRadius(30);
    shape->setShapeType(WebDocumentShapeNode::SHAPE_STAR);
    CAttributes* star = new CAttributes();
    shape->serializeAttributes(star, &kPersistent);
    WebDocumentShapeNode* other = addShape(ETI_SHAPE, 0, 0);
    other->deserializeAttributes(star, &kPersistent);
    star->drop();
    EXPECT_EQ(other->getShapeType(), WebDocumentShapeNode::SHAPE_STAR);
    // 16 is the radius a new shape starts with. A missing key leaves the field as it was, so the
    // first shape's 30 has not come over with the star.
    EXPECT_EQ(other->getBorderRadius(), 16);
    shape->setShapeType(WebDocumentShapeNode::SHAPE_ROUND_RECTANGLE);
    // Changing the type does not reset the settings of the other figures; the radius was only out
    // of use while the shape was a star.
    EXPECT_EQ(shape->getBorderRadius(), 30);
}

TEST_F(ShapeAttributes, PropertyWindowShowsTheTypeByItsLabel)
{
    WebDocumentShapeNode* shape = addShape(makeElementTypeId("sha9"), 0, 0);
    CAttributes* shown = new CAttributes();
    shape->serializeAttributes(shown, &kWindow);
    // The label's place in the list is the type number, so the order of the labels must match the
    // SHAPE_ values.
    EXPECT_EQ(shown->getEnumIndex("ShapeType", getShapeTypeLabels()), WebDocumentShapeNode::SHAPE_STAR);
    EXPECT_TRUE(shown->getStringW("ShapeType") == getShapeTypeLabels()[4]);
    // Picking "Ellipse" in the window.
    shown->setEnum("ShapeType", getShapeTypeLabels()[2], getShapeTypeLabels());
    // Reading in the window form turns the label back into its index, here 2 for the ellipse.
    shape->deserializeAttributes(shown, &kWindow);
    EXPECT_EQ(shape->getShapeType(), WebDocumentShapeNode::SHAPE_ELLIPSE);
    shown->drop();

    // A file without the type holds a rectangle.
    CAttributes* bare = new CAttributes();
    // The shape is an ellipse at this point. Unlike a missing radius, a missing type does not keep
    // the old value but makes the shape a rectangle.
    bare->addBool("UseShadow", false);
    shape->deserializeAttributes(bare, &kPersistent);
    bare->drop();
    EXPECT_EQ(shape->getShapeType(), WebDocumentShapeNode::SHAPE_RECTANGLE);
    EXPECT_FALSE(shape->getUseShadow());
}

TEST_F(ShapeAttributes, CopiesKeepTheFigureAndUndoRestoresIt)
{
    WebDocumentShapeNode* shape = addShape(makeElementTypeId("sha6"), 0, 0);
    shape->setShapeType(9); // a type without a label survives the copy
    WebHierarchicalElement* copied = shape->clone();
    WebDocumentShapeNode* copy = dynamic_cast<WebDocumentShapeNode*>(copied);
    // The cast can fail if clone makes another kind of node, so the pointer is checked before its
    // use.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getShapeType(), 9);
    // 104 is the width of this preset, so the copy takes the size along with the type.
    EXPECT_EQ(copy->getSize().width, 104);
    // copy and copied are the same object, so copy must not be used after this.
    copied->drop();

    shape->setShapeType(WebDocumentShapeNode::SHAPE_POLYGON);
    {
        // The block ends the scope before undo is called. Both changes then go back with one step.
        UndoScope scope;
        // The setter keeps the same range as reading does: 99 becomes 32. Undo brings back the
        // preset's 5, the value before the change.
        shape->setEdgeCount(99, undo);
        shape->setUseShadow(false, undo);
    }
    EXPECT_EQ(shape->getEdgeCount(), 32);
    undo->undo();
    EXPECT_EQ(shape->getEdgeCount(), 5);
    EXPECT_TRUE(shape->getUseShadow());
}

TEST_F(ShapeAttributes, DocumentKeepsEveryFigureAndAnUnknownTypeStillLoads)
{
    // The types must be known to the factory before elements are made by their tags and before the
    // document is loaded.
    registerNodeTypes();
    WebDocument* document = new WebDocument();
    Diagram* sheet = document->createPage(nullptr);
    const char* tags[] = {"sha1", "sha3", "sha4", "sha9", "shap"};
    for (const char* tag : tags) {
        WebHierarchicalElement* made =
            createElement(makeElementTypeId(tag[0], tag[1], tag[2], tag[3]), sheet, nullptr);
        // Gives back the reference from creation. The sheet holds its own, and the loop below
        // finds the shapes there.
        made->drop();
    }
    WebDocumentShapeNode* last = nullptr;
    // Ends with the last child, the plain "shap" one. If that were no shape, the cast would leave
    // null and the check below would stop the test.
    for (WebHierarchicalElement* child : sheet->getChildren())
        last = dynamic_cast<WebDocumentShapeNode*>(child);
    ASSERT_NE(last, nullptr);
    // No label and no figure belongs to type 7; the number itself has to survive saving and
    // loading.
    last->setShapeType(7);
    last->setBackgroundMode(2);
    last->setPosition(300, 200);

    const std::vector<char> first = saveToMemory(document);
    WebDocument* loaded = loadFromMemory(first);
    WebHierarchicalElement::ChildList shapes;
    loaded->collectAllOfType(ETI_SHAPE, shapes, false);
    // In the order of the tags: ellipse, rectangle, polygon, star, and the last one changed to 7.
    // The order of the children is kept by the file.
    const s32 types[] = {2, 0, 3, 4, 7};
    // Has to stop the test on a wrong count, as the loop below indexes types by position.
    ASSERT_EQ(shapes.size(), 5u);
    int i = 0;
    for (WebHierarchicalElement* element : shapes) {
        WebDocumentShapeNode* shape = dynamic_cast<WebDocumentShapeNode*>(element);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->getShapeType(), types[i]) << i;
        ++i;
    }
    // Saving the loaded document gives the same bytes, which also covers what is not compared one
    // by one, such as the background mode and the position.
    EXPECT_EQ(saveToMemory(loaded), first);
    loaded->drop();
    document->drop();
}

} // namespace
