// The multi-polygon node's model: its outline, the mapping of relative points
// into the box, saving with exact point bytes, the forms that carry no polygon
// keys, and counts from a crafted file that must cost nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/CAttributes.h"
#include "core/CMemoryWriteFile.h"
#include "core/IReadFile.h"
#include "document/DocumentWriteFlags.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "shape_test_support.h"
#include "tests/support/MemoryDocument.h"
#include "texts/uiTexts.h"

using namespace shapetest;
using kel::io::CAttributes;
using kel::video::SColor;

namespace {

// The two forms of writing a node that these tests compare: persistent is the stored form, which
// carries the polygons, and the other is what the Properties pane shows. A null options pointer is
// used as a third form.
const AttributeOptions kPersistent(ATTRIBUTE_OPTION_PERSISTENT);
const AttributeOptions kWindow(ATTRIBUTE_OPTION_PROPERTY_WINDOW);

// Builds a polygon from relative points. Fill, gradient and border get distinct colours, and the
// gradient colour has alpha 200, so values that are swapped or lose their alpha on the way through
// a file show up in a comparison.
SPolyData polygon(std::initializer_list<position2df> points, SColor fill = SColor(255, 10, 20, 30))
{
    SPolyData p;
    p.fillColor = fill;
    p.gradientColor = SColor(200, 1, 2, 3);
    p.borderColor = SColor(255, 90, 80, 70);
    p.borderWidth = 2;
    for (const position2df& point : points)
        p.points.pushBack(point);
    return p;
}

// Gathers polygons into the array type that setPolygons takes; an empty list gives an empty array,
// which the outline test uses for a node without polygons.
kel::core::dynarray<SPolyData> list(std::initializer_list<SPolyData> polygons)
{
    kel::core::dynarray<SPolyData> out;
    for (const SPolyData& p : polygons)
        out.pushBack(p);
    return out;
}

class MultiPolyModel : public ShapeFixture {
protected:
    // Makes a node with a known box, from which expected points can be worked out by hand. The
    // page holds the node after drop(), so tests use the pointer without releasing it.
    WebDocumentMultiPolyNode* addNode(s32 x, s32 y, s32 w, s32 h)
    {
        WebDocumentMultiPolyNode* node = new WebDocumentMultiPolyNode(page, nullptr);
        node->setPosition(x, y);
        node->setSize(w, h);
        node->drop();
        return node;
    }
    // The node read back from a persistent attribute set.
    WebDocumentMultiPolyNode* readBack(CAttributes* set)
    {
        // A fresh node with a box of its own, so nothing carries over from the node that wrote the
        // set. The set still belongs to the caller, who drops it.
        WebDocumentMultiPolyNode* node = addNode(0, 0, 10, 10);
        node->deserializeAttributes(set, &kPersistent);
        return node;
    }
};

TEST_F(MultiPolyModel, OutlineIsTheOnlyPolygonElseTheRectangle)
{
    const SPolyData triangle = polygon({{0, 0}, {1, 0}, {0.5f, 1}});
    struct Case {
        const char* name;
        kel::core::dynarray<SPolyData> polygons;
        std::vector<position2df> outline;
    };
    // The box outline is closed: five points with the first repeated. A polygon's outline is taken
    // as it stands, so the triangle below has just three points.
    const std::vector<position2df> box = {{100, 50}, {180, 50}, {180, 90}, {100, 90}, {100, 50}};
    const Case cases[] = {
        {"none", list({}), box},
        {"one", list({triangle}), {{100, 50}, {180, 50}, {140, 90}}},
        {"two", list({triangle, triangle}), box},
        {"one without points", list({polygon({})}), box},
        {"one with a single point", list({polygon({{0.5f, 0.5f}})}), box},
    };
    WebDocumentMultiPolyNode* node = addNode(100, 50, 80, 40);
    // One node goes through all the cases, so the outline must also return to the box after the
    // triangle, not only start out as the box.
    for (const Case& c : cases) {
        node->setPolygons(c.polygons);
        // The outline is compared in page units, so the layout pass has to place the new polygons
        // in the box first.
        layout();
        EXPECT_EQ(outlineOf(node), c.outline) << c.name;
        // A line attached half way round lands on that outline, never at the page origin.
        const position2df half = node->attachPointOnOutline(0.5f);
        EXPECT_TRUE(half.x >= 100 && half.x <= 180 && half.y >= 50 && half.y <= 90) << c.name;
    }
}

TEST_F(MultiPolyModel, RelativePointsStretchWithTheBox)
{
    WebDocumentMultiPolyNode* node = addNode(100, 50, 80, 40);
    // All coordinates are binary fractions, so the scaled results are exact and can be compared
    // with ==.
    node->setPolygons(list({polygon({{0, 0}, {1, 0}, {0.5f, 1}}), polygon({{-0.5f, 2}, {0.25f, 0.25f}})}));
    layout();
    const std::vector<position2df> first = {{100, 50}, {180, 50}, {140, 90}};
    // Worked through: x = 100 - 0.5 * 80 = 60 and y = 50 + 2 * 40 = 130, then x = 100 + 0.25 * 80
    // = 120 and y = 50 + 0.25 * 40 = 60. Points are not clamped to the box.
    const std::vector<position2df> second = {{60, 130}, {120, 60}}; // outside 0..1 reaches out of the box
    const auto& polygons = node->getPolygons();
    ASSERT_EQ(polygons.size(), 2u);
    for (kel::u32 i = 0; i < 3; ++i)
        EXPECT_EQ(polygons[0].scaledPoints[i], first[i]);
    for (kel::u32 i = 0; i < 2; ++i)
        EXPECT_EQ(polygons[1].scaledPoints[i], second[i]);

    // With shadows on, the first figures would be shadows, and the checks by index below would
    // look at the wrong calls.
    node->setUseShadow(false);
    drawOnly(node);
    ASSERT_EQ(figureOps(), (std::vector<std::string>{"drawPolygon", "drawPolygon"}));
    EXPECT_EQ(figures[0].points, first);
    EXPECT_EQ(figures[0].color, SColor(255, 10, 20, 30));
    EXPECT_EQ(figures[0].width, 2);
    EXPECT_EQ(figures[0].color2, SColor(255, 90, 80, 70));

    // Resizing maps again.
    node->setSize(160, 80);
    layout();
    EXPECT_EQ(node->getPolygons()[0].scaledPoints[2], position2df(180, 130));
}

TEST_F(MultiPolyModel, SavingKeepsEveryValueBitForBit)
{
    // Values that decimal text tends to lose: 0.1 has no exact binary form, 0.99999994 is the
    // largest float below 1, and negative zero equals zero in a plain comparison.
    const f32 awkward[] = {0.1f, -3.5e-7f, 1e30f, 0.99999994f, -0.f};
    SPolyData first = polygon({{0.5f, 1.f}});
    // Neighbouring values are paired, so five values give four points. With the one already there
    // the polygon holds 5, the count expected in p0_polycount.
    for (kel::u32 i = 0; i + 1 < sizeof awkward / sizeof awkward[0]; ++i)
        first.points.pushBack(position2df(awkward[i], awkward[i + 1]));
    first.useGradient = true;
    first.verticalGradient = true;
    // The second polygon differs in every channel, in its flags and with a border of 0, so mixing
    // up the keys of the two polygons cannot go unnoticed.
    SPolyData second = polygon({{0.25f, 0.75f}}, SColor(17, 1, 254, 3));
    second.borderWidth = 0;

    WebDocumentMultiPolyNode* node = addNode(0, 0, 50, 50);
    node->setPolygons(list({first, second}));
    node->setUseUserColors(1, nullptr);
    CAttributes* stored = new CAttributes();
    node->serializeAttributes(stored, &kPersistent);
    EXPECT_EQ(stored->getInt("PolygonCount"), 2);
    EXPECT_EQ(stored->getInt("p0_polycount"), 5);
    // Each point as two little-endian floats, as hex text.
    EXPECT_EQ(std::string(stored->getString("p0_polys").c_str()).substr(0, 16), "0000003f0000803f");
    EXPECT_EQ(stored->getString("p1_polys").size(), 16u);

    WebDocumentMultiPolyNode* back = readBack(stored);
    // The set is dropped before anything is compared, so the node read back must hold its own
    // copies of the values.
    stored->drop();
    EXPECT_EQ(back->getUseUserColors(), 1);
    const auto& polygons = back->getPolygons();
    ASSERT_EQ(polygons.size(), 2u);
    const SPolyData* expected[] = {&first, &second};
    for (kel::u32 i = 0; i < 2; ++i) {
        const SPolyData& got = polygons[i];
        const SPolyData& want = *expected[i];
        EXPECT_EQ(got.fillColor, want.fillColor);
        EXPECT_EQ(got.gradientColor, want.gradientColor);
        EXPECT_EQ(got.borderColor, want.borderColor);
        EXPECT_EQ(got.useGradient, want.useGradient);
        EXPECT_EQ(got.verticalGradient, want.verticalGradient);
        EXPECT_EQ(got.borderWidth, want.borderWidth);
        ASSERT_EQ(got.points.size(), want.points.size());
        for (kel::u32 k = 0; k < got.points.size(); ++k) {
            // Bytes are compared instead of floats, because == would accept 0 in place of the
            // stored negative zero.
            EXPECT_EQ(std::memcmp(&got.points[k].x, &want.points[k].x, 4), 0) << i << ":" << k;
            EXPECT_EQ(std::memcmp(&got.points[k].y, &want.points[k].y, 4), 0) << i << ":" << k;
        }
    }
}

TEST_F(MultiPolyModel, OnlyTheStoredFormCarriesThePolygons)
{
    WebDocumentMultiPolyNode* node = addNode(0, 0, 50, 50);
    node->setPolygons(list({polygon({{0, 0}, {1, 1}, {0, 1}})}));
    node->setUseUserColors(1, nullptr);
    // Neither the Properties pane nor a call without options may expose polygon data, so both go
    // through the same checks.
    const AttributeOptions* forms[] = {&kWindow, nullptr};
    for (const AttributeOptions* form : forms) {
        CAttributes* shown = new CAttributes();
        node->serializeAttributes(shown, form);
        for (kel::u32 i = 0; i < shown->getAttributeCount(); ++i) {
            const std::string name = shown->getAttributeName(static_cast<s32>(i));
            // rfind with position 0 can match only at the start, so a result of 0 means that the
            // name begins with p0_.
            EXPECT_NE(name.rfind("p0_", 0), 0u) << name;
            EXPECT_NE(name, "PolygonCount");
            EXPECT_NE(name, "UseUserColors");
        }
        EXPECT_TRUE(shown->existsAttribute("ShapeType")) << "the shape's keys are there";
        shown->drop();
    }
    // A copy takes the polygons as internal state.
    WebHierarchicalElement* copied = node->clone();
    WebDocumentMultiPolyNode* copy = dynamic_cast<WebDocumentMultiPolyNode*>(copied);
    ASSERT_NE(copy, nullptr);
    // The copy reports its exact type, and isType also accepts the more general shape type.
    EXPECT_EQ(copy->getType(), ETI_MULTI_POLY);
    EXPECT_TRUE(copy->isType(ETI_SHAPE));
    ASSERT_EQ(copy->getPolygons().size(), 1u);
    EXPECT_EQ(copy->getPolygons()[0].points.size(), 3u);
    // clone() returns an element that the caller owns; this one was never given a parent, so
    // dropping it ends it.
    copied->drop();
}

// The shape type the Properties pane shows is the palette shape the node was
// made from, kept in files and copies; writing the pane's rows back changes
// no type. A node without a name shows the palette shape's generic name.
TEST_F(MultiPolyModel, ThePropertiesShapeTypeIsThePaletteShapeItWasMadeFrom)
{
    WebDocumentMultiPolyNode* node = addNode(0, 0, 50, 50);
    node->setPolygons(list({polygon({{0, 0}, {1, 1}, {0, 1}})}));
    // Remembered so that writing the pane's rows back can be shown to leave the stored type alone.
    const kel::s32 type = node->getShapeType();
    // Joins the shown choice with the number of choices offered, so one comparison checks both:
    // "Decision of 1" means that Decision is shown and nothing else can be picked.
    auto shownType = [](WebDocumentMultiPolyNode* shown) {
        CAttributes* set = new CAttributes();
        shown->serializeAttributes(set, &kWindow);
        kel::io::IAttributes::stringw_list literals;
        set->getEnumLiterals("ShapeType", literals);
        std::wstring text = set->getEnum("ShapeType");
        text += L" of " + std::to_wstring(literals.size());
        set->drop();
        return text;
    };
    EXPECT_EQ(shownType(node), std::wstring(sWebShypeTypePaletteShape) + L" of 1");

    node->setShapeName(kel::core::stringw(L"Decision"));
    EXPECT_EQ(shownType(node), L"Decision of 1") << "the only choice";

    // The pane's rows written back, with any type at all: nothing changes.
    CAttributes* rows = new CAttributes();
    node->serializeAttributes(rows, &kWindow);
    // The list of literals ends with a null pointer, which is how setEnum can tell its length.
    const wchar_t* const star[] = {L"Star", nullptr};
    rows->setEnum("ShapeType", L"Star", star);
    node->deserializeAttributes(rows, &kWindow);
    rows->drop();
    EXPECT_EQ(node->getShapeType(), type);
    EXPECT_EQ(shownType(node), L"Decision of 1");

    // Files, the clipboard and copies keep the name.
    CAttributes* stored = new CAttributes();
    node->serializeAttributes(stored, &kPersistent);
    // The name is stored under a key of its own, ShapeName, apart from the ShapeType row in which
    // the pane shows it.
    EXPECT_EQ(std::wstring(stored->getStringW("ShapeName").c_str()), L"Decision");
    WebDocumentMultiPolyNode* back = readBack(stored);
    stored->drop();
    EXPECT_EQ(shownType(back), L"Decision of 1");
    WebHierarchicalElement* copied = node->clone();
    EXPECT_EQ(shownType(static_cast<WebDocumentMultiPolyNode*>(copied)), L"Decision of 1");
    copied->drop();
}

TEST_F(MultiPolyModel, CountsFromAFileAreBoundedByTheDataPresent)
{
    struct Case {
        const char* name;
        s32 polygonCount;
        s32 pointCount;
        const char* pointHex; // null: the key is missing
        kel::u32 polygons, points;
    };
    // A point takes 16 hex digits, and the smaller of the stated count and the whole points in the
    // data wins. 20 digits with a count of 3 give one point and 4 digits left over; a negative
    // count gives none. The last row holds a quiet NaN, plus infinity, 1 and minus infinity, and
    // still counts as two points.
    const Case cases[] = {
        {"as stated", 1, 2, "0000003f0000803f000080bf00000000", 1, 2},
        {"points beyond the data are dropped", 1, 1000000000, "0000003f0000803f", 1, 1},
        {"a part of a point is dropped", 1, 3, "0000003f0000803f0000", 1, 1},
        {"negative point count", 1, -5, "0000003f0000803f", 1, 0},
        {"no point data", 1, 4, nullptr, 1, 0},
        {"huge polygon count", 1000000000, 1, "0000803f0000803f", 1, 1},
        {"negative polygon count", -1, 1, "0000803f0000803f", 0, 0},
        {"not a number and infinity", 1, 2, "0000c07f0000807f0000803f000080ff", 1, 2},
    };
    for (const Case& c : cases) {
        CAttributes* in = new CAttributes();
        in->addInt("PolygonCount", c.polygonCount);
        in->addInt("p0_polycount", c.pointCount);
        // Leaving the key out is a different case from an empty text, so the attribute is added
        // only when the row has data.
        if (c.pointHex)
            in->addString("p0_polys", c.pointHex);
        const auto started = std::chrono::steady_clock::now();
        WebDocumentMultiPolyNode* node = readBack(in);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        in->drop();
        // Not a timing test: only a guard against work by the crafted count (a billion
        // polygons or points take minutes), far above what a busy machine takes for one.
        EXPECT_LT(seconds, 20.0) << c.name << ": a crafted count must not loop";
        const auto& polygons = node->getPolygons();
        ASSERT_EQ(polygons.size(), c.polygons) << c.name;
        // A negative polygon count leaves no polygon to look into, so the points are checked only
        // when one is expected.
        if (c.polygons) {
            EXPECT_EQ(polygons[0].points.size(), c.points) << c.name;
        }
        // Coordinates that are not finite would spread through scaling into the outline and the
        // drawing, so none may survive reading.
        for (kel::u32 i = 0; i < polygons.size(); ++i)
            for (kel::u32 k = 0; k < polygons[i].points.size(); ++k)
                EXPECT_TRUE(std::isfinite(polygons[i].points[k].x) && std::isfinite(polygons[i].points[k].y))
                    << c.name;
    }
    // The values that are not finite read as 0.
    CAttributes* in = new CAttributes();
    in->addInt("PolygonCount", 1);
    in->addInt("p0_polycount", 2);
    in->addString("p0_polys", "0000c07f0000807f0000803f000080ff");
    WebDocumentMultiPolyNode* node = readBack(in);
    in->drop();
    // Only the bad component is replaced: (NaN, infinity) becomes (0, 0), while (1, minus
    // infinity) keeps its 1 and becomes (1, 0).
    EXPECT_EQ(node->getPolygons()[0].points[0], position2df(0, 0));
    EXPECT_EQ(node->getPolygons()[0].points[1], position2df(1, 0));
}

TEST_F(MultiPolyModel, PolygonsEndWhereTheirKeysEndAndASaveDoesNotGrow)
{
    // A count far above the polygons held, padded with other values: only the
    // polygon with keys of its own is read, and saving writes only that one.
    CAttributes* in = new CAttributes();
    in->addInt("PolygonCount", 1000000);
    in->addInt("p0_borderw", 3);
    // The padding brings the set to 203 attributes, so limiting the polygon count by the number of
    // attributes would still create far too many polygons.
    for (int i = 0; i < 200; ++i)
        in->addInt(("pad" + std::to_string(i)).c_str(), i);
    // Polygon 5 has a key, but 1 to 4 have none. Reading stops at the first gap, so this one is
    // not reached and the node ends up with one polygon.
    in->addInt("p5_borderw", 4);
    WebDocumentMultiPolyNode* node = readBack(in);
    in->drop();
    ASSERT_EQ(node->getPolygons().size(), 1u);
    // A single key of its own, here the border width, is enough for a polygon to count as present.
    EXPECT_EQ(node->getPolygons()[0].borderWidth, 3);
    CAttributes* stored = new CAttributes();
    node->serializeAttributes(stored, &kPersistent);
    // The count written is that of the polygons held, not the million that was read, so loading
    // and saving again cannot carry the false count on.
    EXPECT_EQ(stored->getInt("PolygonCount"), 1);
    EXPECT_FALSE(stored->existsAttribute("p1_clrfill"));
    stored->drop();
}

TEST_F(MultiPolyModel, BorderWidthsAreHeldToTheWidestBorderWhenReadAndSet)
{
    const struct {
        // Widths are held to 0..200. 200 and 201 test both sides of the upper limit, the largest
        // s32 the far end, and -7 shows that negative widths become 0.
        s32 stated, kept;
    } cases[] = {{2, 2}, {0, 0}, {200, 200}, {201, 200}, {2147483647, 200}, {-7, 0}};
    for (const auto& c : cases) {
        CAttributes* in = new CAttributes();
        in->addInt("PolygonCount", 1);
        in->addInt("p0_borderw", c.stated);
        WebDocumentMultiPolyNode* node = readBack(in);
        in->drop();
        ASSERT_EQ(node->getPolygons().size(), 1u);
        EXPECT_EQ(node->getPolygons()[0].borderWidth, c.kept) << c.stated;
        SPolyData set = polygon({position2df(0, 0), position2df(1, 1)});
        // The same stated width now goes through the setter, which must apply the same limits as
        // reading does.
        set.borderWidth = c.stated;
        node->setPolygons(list({set}));
        EXPECT_EQ(node->getPolygons()[0].borderWidth, c.kept) << c.stated;
    }
}

TEST_F(MultiPolyModel, AMissingPointCountGivesAnEmptyPolygon)
{
    CAttributes* in = new CAttributes();
    in->addInt("PolygonCount", 2);
    in->addColor("p0_clrfill", SColor(255, 1, 2, 3));
    in->addInt("p0_polycount", 1);
    in->addString("p0_polys", "0000003f0000803f");
    // The second polygon has a colour and point data but no p1_polycount. Its keys make it count
    // as a polygon, while the missing count reads as 0 and its data is ignored.
    in->addColor("p1_clrfill", SColor(255, 4, 5, 6));
    in->addString("p1_polys", "0000003f0000803f");
    WebDocumentMultiPolyNode* node = readBack(in);
    in->drop();
    ASSERT_EQ(node->getPolygons().size(), 2u);
    EXPECT_EQ(node->getPolygons()[0].points.size(), 1u);
    EXPECT_EQ(node->getPolygons()[1].points.size(), 0u);
    EXPECT_EQ(node->getPolygons()[1].fillColor, SColor(255, 4, 5, 6));
    // The border width key is missing as well and also reads as 0.
    EXPECT_EQ(node->getPolygons()[1].borderWidth, 0);
}

TEST_F(MultiPolyModel, UserColoursAreOneUndoableSwitch)
{
    WebDocumentMultiPolyNode* node = addNode(0, 0, 50, 50);
    {
        // The change is made inside a scope that ends with the block, so the step is closed by the
        // time getLastClosedStep() is asked for it.
        UndoScope scope;
        node->setUseUserColors(1, undo);
    }
    EXPECT_EQ(node->getUseUserColors(), 1);
    const UndoManager::SUndoStep* step = undo->getLastClosedStep();
    {
        UndoScope scope;
        node->setUseUserColors(1, undo); // unchanged: nothing recorded
    }
    // The same step is still the last closed one, so setting an equal value did not leave an empty
    // step that the user would have to undo.
    EXPECT_EQ(undo->getLastClosedStep(), step);
    undo->undo();
    EXPECT_EQ(node->getUseUserColors(), 0);
}

TEST_F(MultiPolyModel, DocumentFileKeepsThePolygons)
{
    // The factory has to know the node types first, since createElement and the loading of the
    // document both make nodes from a type id.
    registerNodeTypes();
    WebDocument* document = new WebDocument();
    Diagram* sheet = document->createPage(nullptr);
    WebHierarchicalElement* made = createElement(ETI_MULTI_POLY, sheet, nullptr);
    WebDocumentMultiPolyNode* node = dynamic_cast<WebDocumentMultiPolyNode*>(made);
    ASSERT_NE(node, nullptr);
    node->setPolygons(list({polygon({{0, 0}, {1, 0}, {0.5f, 1}}), polygon({{0.1f, 0.2f}})}));
    // The page keeps the node, so node stays valid for the save that follows.
    made->drop();
    const std::vector<char> first = saveToMemory(document);

    WebDocument* loaded = loadFromMemory(first);
    WebDocumentMultiPolyNode* back =
        dynamic_cast<WebDocumentMultiPolyNode*>(loaded->findFirstOfType(ETI_MULTI_POLY, false));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getPolygons().size(), 2u);
    EXPECT_EQ(back->getPolygons()[0].points[2], position2df(0.5f, 1));
    EXPECT_EQ(back->getPolygons()[1].points[0], position2df(0.1f, 0.2f));
    // Saving the loaded document must give the same bytes as the first file, which also covers
    // keys that the checks above do not look at.
    EXPECT_EQ(saveToMemory(loaded), first);
    loaded->drop();
    document->drop();
}

} // namespace
