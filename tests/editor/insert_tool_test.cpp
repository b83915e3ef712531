#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "editor/InsertTool.h"
#include "nodes/SPolyData.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/support/PictureHeaders.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"
#include "core/RefPtr.h"
#include "tests/support/TestImage.h"

#include "gesture_test_support.h"

namespace gesturetest {
namespace {

using size = InsertTool::size;

ElementTypeId tag(const char* t)
{
    return makeElementTypeId(t[0], t[1], t[2], t[3]);
}

// A picture the cache reads as a drawing (an SVG file).
class VectorTestImage : public TestImage {
public:
    using TestImage::TestImage;
    bool isVector() const override { return true; }
};

class InsertToolTest : public GestureFixture {
protected:
    // The canvas shows 800 x 600 units (the fake site's).
    InsertTool insertion() { return InsertTool(context()); }
    bool insert(ElementTypeId tool, int x, int y, const SInsertContent& content = {}, bool resetTool = true)
    {
        layoutPage();
        host.currentTool = tool;
        return insertion().insert(tool, x, y, resetTool, content);
    }
    // The node inserted last into parent (the page by default).
    WebDocumentNode* last(WebHierarchicalElement* parent = nullptr)
    {
        const auto& children = (parent ? parent : page)->getChildren();
        WebHierarchicalElement* found = nullptr;
        for (auto it = children.begin(); it != children.end(); ++it)
            found = *it;
        return static_cast<WebDocumentNode*>(found);
    }
    size_t childCount() const { return page->getChildren().size(); }
};

// Where the new node goes, relative to its container and on the grid when
// snapping; it is selected, with the tool back to Select unless a modifier
// kept it.
TEST_F(InsertToolTest, TheNewNodeSitsAtThePointInItsContainerAndIsSelected)
{
    WebDocumentNode* box = container(100, 100, 200, 200);
    struct PlaceCase {
        const char* name;
        bool snap;
        point at;
        WebHierarchicalElement* parent;
        point stored;
    } cases[] = {
        {"free on the page", false, {27, 43}, page, {27, 43}},
        {"snapped to the grid", true, {27, 43}, page, {20, 40}},
        {"inside a container, relative to it", false, {157, 163}, box, {57, 63}},
        {"inside a container, snapped relative to it", true, {157, 163}, box, {50, 60}},
    };
    for (const PlaceCase& c : cases) {
        host.viewFlags.snapToGrid = c.snap;
        host.refreshes.clear();
        ASSERT_TRUE(insert(ETI_TEXT, c.at.x, c.at.y)) << c.name;
        WebDocumentNode* made = last(c.parent);
        ASSERT_TRUE(made && made->isType(ETI_TEXT)) << c.name;
        EXPECT_EQ(made->getParent(), c.parent) << c.name;
        EXPECT_EQ(made->getPosition(), c.stored) << c.name;
        EXPECT_EQ(host.selection.GetSelectedElement(), made) << c.name;
        EXPECT_EQ(host.selection.GetSelectedNodes().size(), 0u) << c.name;
        EXPECT_EQ(host.refreshes, std::vector<RefreshFlags>{RefreshFlags::Selection}) << c.name;
        EXPECT_EQ(host.currentTool, ETI_UNKNOWN) << c.name;
    }
    ASSERT_TRUE(insert(ETI_TEXT, 500, 500, {}, false));
    EXPECT_EQ(host.currentTool, ETI_TEXT) << "Shift or Ctrl keeps the tool";
}

// The content each tool puts in its node.
TEST_F(InsertToolTest, EachToolFillsItsNode)
{
    struct TextCase {
        const char* tool;
        const wchar_t* text;
    } texts[] = {
        {"text", L"Edit text here"}, {"sha3", L"Edit text here"}, {"sha4", L"\nEdit text here"},
        {"sha9", L"Edit text here"}, {"mmrt", L"New Topic"},
    };
    for (const TextCase& c : texts) {
        ASSERT_TRUE(insert(tag(c.tool), 10, 10)) << c.tool;
        WebDocumentNode* made = last();
        ASSERT_TRUE(made->isType(ETI_TEXT)) << c.tool;
        EXPECT_EQ(std::wstring(static_cast<WebDocumentTextNode*>(made)->getText().c_str()), c.text) << c.tool;
    }

    // A table of the prompt's size: 100 units a column, 30 a row.
    SInsertContent table;
    table.rows = 4;
    table.columns = 2;
    ASSERT_TRUE(insert(ETI_TABLE, 10, 10, table));
    auto* made = static_cast<WebDocumentNodeTable*>(last());
    ASSERT_TRUE(made->isType(ETI_TABLE));
    EXPECT_EQ(made->getRowCount(), 4);
    EXPECT_EQ(made->getColumnCount(), 2);
    EXPECT_EQ(made->getSize(), (kel::core::dimension2d<kel::s32>(200, 120)));

    // Pictures: a drawing loses its border, a raster keeps it; both are fitted.
    // The nodes take references of their own, as they do on the cache's images.
    kel::RefPtr<WebImage> photo = kel::RefPtr<WebImage>::adopt(new TestImage(L"photo.png", 2000, 1000));
    kel::RefPtr<WebImage> drawing = kel::RefPtr<WebImage>::adopt(new VectorTestImage(L"drawing.svg", 100, 50));
    SInsertContent picture;
    picture.image = photo.get();
    ASSERT_TRUE(insert(ETI_IMAGE, 10, 10, picture));
    auto* raster = static_cast<WebDocumentImageNode*>(last());
    EXPECT_EQ(raster->getImage(), photo.get());
    EXPECT_NE(raster->getBorderWidth(), 0);
    EXPECT_EQ(raster->getSize(), (kel::core::dimension2d<kel::s32>(800, 400)));
    picture.image = drawing.get();
    ASSERT_TRUE(insert(ETI_IMAGE, 10, 10, picture));
    auto* vector = static_cast<WebDocumentImageNode*>(last());
    EXPECT_EQ(vector->getBorderWidth(), 0);
    EXPECT_EQ(vector->getSize(), (kel::core::dimension2d<kel::s32>(100, 50)));
}

// The table prompt's answers, read without overflow and held in range.
TEST_F(InsertToolTest, TablePromptAnswersAreReadIntoRange)
{
    struct PromptCase {
        const wchar_t* rows;
        const wchar_t* columns;
        kel::s32 expectedRows, expectedColumns;
    } cases[] = {
        {L"3", L"3", 3, 3},           {L"0", L"45", 1, 40},
        {L"500", L"abc", 200, 1},     {L"99999999999", L"-99999999999", 200, 1},
        {L"  12 rows", L"+7", 12, 7}, {L"", L"\x0663", 1, 1}, // not an ASCII digit
    };
    for (const PromptCase& c : cases) {
        kel::s32 rows = -1, columns = -1;
        InsertTool::readTableSize(c.rows, c.columns, rows, columns);
        EXPECT_EQ(rows, c.expectedRows) << "rows \"" << kel::core::stringc(c.rows).c_str() << "\"";
        EXPECT_EQ(columns, c.expectedColumns) << "columns \"" << kel::core::stringc(c.columns).c_str() << "\"";
    }
}

// A palette shape keeps its proportions under a height of 160 and takes the
// user's colours on white unless it keeps its own; without a shape nothing is
// inserted and the tool goes back to Select.
TEST_F(InsertToolTest, PaletteShapesAreCappedAndColoured)
{
    kel::core::dynarray<SPolyData> polygons;
    SPolyData square;
    square.fillColor = kel::video::SColor(255, 10, 20, 30);
    for (auto p : {kel::core::position2df(0, 0), kel::core::position2df(1, 0), kel::core::position2df(1, 1)})
        square.points.pushBack(p);
    polygons.pushBack(square);
    struct ShapeCase {
        float width, height;
        bool keepColors;
        size expected;
    } cases[] = {
        {300, 400, false, {120, 160}},
        {50, 80, true, {50, 80}},
        {50.9f, 160.f, false, {50, 160}},
    };
    for (const ShapeCase& c : cases) {
        SPaletteShape shape{&polygons, c.width, c.height, c.keepColors, kel::core::stringw(L"Decision")};
        SInsertContent content;
        content.shape = &shape;
        ASSERT_TRUE(insert(ETI_MULTI_POLY, 10, 10, content));
        auto* made = static_cast<WebDocumentMultiPolyNode*>(last());
        ASSERT_TRUE(made->isType(ETI_MULTI_POLY));
        EXPECT_EQ(made->getSize(), c.expected) << c.width << " x " << c.height;
        EXPECT_EQ(made->getPolygons().size(), 1u);
        EXPECT_EQ(made->getShapeName(), kel::core::stringw(L"Decision")) << "the palette's name goes with it";
        EXPECT_EQ(made->getUseUserColors() != 0, !c.keepColors);
        if (!c.keepColors) {
            EXPECT_EQ(made->getBackgroundMode(), 1);
            EXPECT_EQ(made->getBackgroundColor(), kel::video::SColor(255, 255, 255, 255));
        }
    }

    const size_t before = childCount();
    const kel::u32 steps = undo->getUndoStepCount();
    EXPECT_FALSE(insert(ETI_MULTI_POLY, 10, 10, SInsertContent()));
    EXPECT_EQ(childCount(), before);
    EXPECT_EQ(undo->getUndoStepCount(), steps);
    EXPECT_EQ(host.currentTool, ETI_UNKNOWN);
}

// An insertion is one undo step; undo takes the node away again.
TEST_F(InsertToolTest, AnInsertionIsOneUndoStep)
{
    layoutPage();
    auto children = [&] { return childCount(); };
    for (const char* tool : {"text", "sha1", "tabl", "nanc"}) {
        EXPECT_TRUE(keepsUndoContract(undo, children, [&](UndoManager*) {
            insertion().insert(tag(tool), 40, 40, true, SInsertContent());
        })) << tool;
    }
    // A tag the factory does not know makes nothing and records nothing.
    EXPECT_TRUE(keepsUndoContract(
        undo, children, [&](UndoManager*) { EXPECT_TRUE(insertion().insert(tag("zzzz"), 40, 40, true, {})); },
        UndoStep::None));
    EXPECT_FALSE(InsertTool(contextOn(nullptr)).insert(ETI_TEXT, 0, 0, true, {}));
}

// The tool as the canvas drives it: a press asks the table prompt or the
// palette through the canvas, inserts in one step and counts the button as
// up; a cancelled prompt or a missing shape inserts nothing and goes back to
// Select whatever the modifiers say.
TEST_F(InsertToolTest, APressAsksItsDialogThenInsertsInOneStep)
{
    layoutPage();
    auto children = [&] { return childCount(); };
    auto press = [&](ElementTypeId tool, bool shift) {
        host.currentTool = tool;
        InsertTool t(context());
        const int takes = site.keyboardTakes;
        const SEditOutcome outcome = t.press(SPointer{{40, 40}, shift, false});
        EXPECT_EQ(site.keyboardTakes, takes + 1) << "the keys that follow are for the new node";
        EXPECT_EQ(site.pointerHolds, 0) << "the dialogs need the pointer";
        EXPECT_FALSE(state.leftButtonDown);
        EXPECT_FALSE(t.release(SPointer{{40, 40}}).any());
        return outcome;
    };

    site.tableAnswered = true;
    site.tableRows = L"500";
    site.tableColumns = L"45";
    EXPECT_TRUE(keepsUndoContract(undo, children, [&](UndoManager*) { EXPECT_TRUE(press(ETI_TABLE, true).relayout); }));
    auto* table = static_cast<WebDocumentNodeTable*>(last());
    ASSERT_TRUE(table->isType(ETI_TABLE));
    EXPECT_EQ(table->getRowCount(), 200);
    EXPECT_EQ(table->getColumnCount(), 40);
    EXPECT_EQ(host.currentTool, ETI_TABLE) << "Shift keeps the tool";

    site.tableAnswered = false;
    EXPECT_TRUE(keepsUndoContract(
        undo, children, [&](UndoManager*) { EXPECT_FALSE(press(ETI_TABLE, true).any()); }, UndoStep::None));
    EXPECT_EQ(host.currentTool, ETI_UNKNOWN) << "a cancelled prompt ends the tool";
    EXPECT_EQ(site.tablePrompts, 2);

    kel::core::dynarray<SPolyData> polygons;
    polygons.pushBack(SPolyData());
    const SPaletteShape shape{&polygons, 40.f, 20.f, true, kel::core::stringw()};
    site.paletteShape = &shape;
    EXPECT_TRUE(press(ETI_MULTI_POLY, false).relayout);
    EXPECT_EQ(last()->getSize(), (kel::core::dimension2d<kel::s32>(40, 20)));
    EXPECT_EQ(host.currentTool, ETI_UNKNOWN);
    site.paletteShape = nullptr;
    EXPECT_TRUE(keepsUndoContract(
        undo, children, [&](UndoManager*) { EXPECT_FALSE(press(ETI_MULTI_POLY, true).any()); }, UndoStep::None));
    EXPECT_EQ(host.currentTool, ETI_UNKNOWN) << "no shape ends the tool";
    EXPECT_EQ(InsertTool(context()).cursor({0, 0}).kind, CanvasCursor::Hand);
}

// While an insertion tool hovers, and while files are dragged over the
// canvas, the node that would take them lights up; over the bare page
// nothing does. The canvas repaints only when the light moves.
TEST_F(InsertToolTest, TheNodeThatWouldTakeTheComponentLightsUp)
{
    WebDocumentNode* box = container(100, 100, 200, 200);
    WebDocumentNode* inner = node(20, 20, 50, 50, box);
    inner->setAcceptsDraggedLayoutChildren(true);
    layoutPage();
    InsertTool tool(context());
    EXPECT_TRUE(tool.move(SPointer{{150, 250}}).redraw);
    EXPECT_EQ(state.dropTarget, box);
    EXPECT_EQ(state.dropTargetHighlight, box->getLayoutRect());
    EXPECT_FALSE(tool.move(SPointer{{160, 250}}).any()) << "still the same node";
    EXPECT_TRUE(tool.showTargetAt({130, 130}).redraw);
    EXPECT_EQ(state.dropTarget, inner) << "the topmost container";
    EXPECT_TRUE(tool.move(SPointer{{500, 500}}).redraw);
    EXPECT_EQ(state.dropTarget, nullptr);
    EXPECT_EQ(state.dropTargetHighlight.getWidth(), 0);
    EXPECT_FALSE(tool.clearTarget().any()) << "nothing was lit";
    tool.showTargetAt({150, 250});
    EXPECT_TRUE(tool.clearTarget().redraw);
    EXPECT_EQ(state.dropTarget, nullptr);
}

// Fitting a picture into what the canvas shows: the width is tried first,
// and only one side is scaled.
TEST_F(InsertToolTest, PicturesAreFittedIntoTheVisibleArea)
{
    struct FitCase {
        size image, visible, expected;
    } cases[] = {
        {{2000, 1000}, {800, 600}, {800, 400}},
        {{500, 1000}, {800, 600}, {300, 600}},
        {{100, 100}, {800, 600}, {100, 100}},
        {{1000, 3000}, {800, 600}, {800, 2400}}, // the width scales, the height is not looked at again
        {{801, 1}, {800, 600}, {800, 0}},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(InsertTool::fittedImageSize(c.image, c.visible), c.expected)
            << c.image.width << " x " << c.image.height;
}

// Which dropped names count as pictures, by extension in any case.
TEST_F(InsertToolTest, DroppedNamesCountAsPicturesByExtension)
{
    for (const wchar_t* name : {L"/a/b.png", L"/a/PHOTO.JPG", L"c.jpeg", L"d.WebP", L"e.bmp", L"f.gif", L"g.Svg"})
        EXPECT_TRUE(InsertTool::isDroppableImageName(name)) << kel::core::stringc(name).c_str();
    for (const wchar_t* name : {L"notes.txt", L"scan.tif", L"png", L"archive.png.zip", L"", L".jpg.bak"})
        EXPECT_FALSE(InsertTool::isDroppableImageName(name)) << kel::core::stringc(name).c_str();
}

// Dropped pictures become picture nodes at the point, one step each, none
// selected; the rest is passed over without a step.
TEST_F(InsertToolTest, DroppedPicturesBecomeNodesAtThePoint)
{
    WebDocumentNode* box = container(100, 100, 400, 400);
    renderer.existing = {L"/pics/a.png", L"/pics/B.JPG"};
    layoutPage();
    const kel::u32 steps = undo->getUndoStepCount();
    for (const wchar_t* name : {L"/pics/a.png", L"/pics/B.JPG", L"/pics/notes.txt", L"/pics/missing.png"}) {
        FakeClock::advance(60000);
        insertion().dropFile(130, 150, name);
    }
    ASSERT_EQ(box->getChildren().size(), 2u);
    EXPECT_EQ(undo->getUndoStepCount(), steps + 2);
    EXPECT_EQ(host.selection.GetSelectedElement(), nullptr);
    for (auto it = box->getChildren().begin(); it != box->getChildren().end(); ++it) {
        auto* picture = static_cast<WebDocumentImageNode*>(*it);
        ASSERT_TRUE(picture->isType(ETI_IMAGE));
        EXPECT_EQ(picture->getPosition(), point(30, 50));
        EXPECT_EQ(picture->getSize(), (kel::core::dimension2d<kel::s32>(16, 8)));
    }
    EXPECT_EQ(renderer.loads.count(L"/pics/notes.txt"), 0u) << "a name that is no picture is never read";
    undo->undo();
    EXPECT_EQ(box->getChildren().size(), 1u);
}

// The chosen picture: read through the renderer, or a message that names the
// file and says why, in the words a dropped file's message uses.
TEST_F(InsertToolTest, AChosenPictureThatCannotBeReadIsToldAbout)
{
    renderer.existing = {L"/pics/ok.png"};
    EXPECT_NE(InsertTool::loadChosenImage(L"/pics/ok.png"), nullptr);
    EXPECT_EQ(InsertTool::loadChosenImage(L""), nullptr);

    TempFolder folder;
    const auto write = [&folder](const char* name, const std::vector<unsigned char>& bytes) {
        const std::string path = folder.file(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return std::wstring(path.begin(), path.end());
    };
    const struct {
        std::wstring path;
        const wchar_t* reason;
    } cases[] = {
        {write("big.jpg", pictureheaders::jpegHeader(12000, 9000)),
         L"The picture is too large: 12000 \u00d7 9000 pixels, more than the 67 million a picture may have."},
        {write("broken.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}),
         L"It is damaged or not a picture this program can read."},
        {L"/pics/missing.png", L"The file does not exist."},
    };
    for (const auto& c : cases) {
        ScriptedPrompt prompt;
        prompt.acknowledgeMessage();
        EXPECT_EQ(InsertTool::loadChosenImage(c.path.c_str()), nullptr);
        ASSERT_EQ(prompt.asked().size(), 1u);
        EXPECT_EQ(prompt.asked()[0].message, L"Could not load the image\n\n" + c.path + L": " + c.reason);
        EXPECT_EQ(prompt.asked()[0].caption, L"Skemio");
        EXPECT_EQ(prompt.asked()[0].messageKind, PromptMessageKind::Warning);
    }
}

} // namespace
} // namespace gesturetest
