// The mind-map topic's and root's looks, attributes, copies, setters with
// undo, the topic image, and a map saved and loaded through a document.
#include <algorithm>
#include <functional>
#include <vector>

#include "core/AttributeOptions.h"
#include "core/CAttributes.h"
#include "core/CMemoryWriteFile.h"
#include "core/IReadFile.h"
#include "document/DocumentWriteFlags.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "document/WebMindMap.h"
#include "mindmap_test_support.h"
#include "tests/support/MemoryDocument.h"

using namespace mindmaptest;
using kel::io::CAttributes;

namespace {

// Both sets are handed over by address when attributes are written or read. The persistent one
// stands for the saved form; the root leaves its style indices out under the property-window one.
const AttributeOptions kPersistent(ATTRIBUTE_OPTION_PERSISTENT);
const AttributeOptions kWindow(ATTRIBUTE_OPTION_PROPERTY_WINDOW);

// Adds nothing to the fixture and only gives this suite its own name. The test framework builds a
// new fixture for each test, so page, renderer and undo state do not carry over.
class MindMapModel : public MindMapFixture {};

// Reads the topic's own attributes back with another image name, as a file
// or the property window hands over a whole set.
void readImageName(WebDocumentMindMapNode* topic, const wchar_t* name)
{
    // The set is reference counted: new gives this function one reference, and drop() at the end
    // releases it.
    CAttributes* set = new CAttributes();
    // Writing the topic's current values first means that the read below hands back a full set in
    // which just the image name differs, so the topic's other attributes keep their values.
    topic->serializeAttributes(set, &kPersistent);
    set->setStringW("Image", name);
    topic->deserializeAttributes(set, &kPersistent);
    set->drop();
}

// What a topic looks like at the start depends on its parent: one made under the root gets the
// top-level look, one made under another topic the sub-topic look. The empty text makes addTopic
// insert no run.
TEST_F(MindMapModel, TopLevelTopicsSubTopicsAndTheRootStartWithTheirOwnLooks)
{
    WebDocumentMindMapRoot* root = addRoot(0, 0);
    WebDocumentMindMapNode* top = addTopic(root, L"");
    WebDocumentMindMapNode* sub = addTopic(top, L"");
    struct Case {
        const char* name;
        WebDocumentShapeNode* node;
        s32 mode, radius;
        SColor background, gradient, border, text;
        s32 fontSize;
        bool bold;
    };
    // Top-level topic and sub-topic differ only in corner radius (16 against 12) and the two fill
    // colours. The root has its own mode and colours and a larger, bold font.
    const Case cases[] = {
        {"top", top, 2, 16, SColor(255, 225, 225, 225), SColor(255, 250, 250, 250), SColor(255, 89, 89, 89),
         SColor(255, 79, 79, 79), 10, false},
        {"sub", sub, 2, 12, SColor(255, 236, 236, 236), SColor(255, 255, 255, 255), SColor(255, 89, 89, 89),
         SColor(255, 79, 79, 79), 10, false},
        {"root", root, 1, 16, SColor(255, 229, 210, 238), SColor(255, 255, 254, 211), SColor(255, 160, 106, 185),
         SColor(255, 46, 46, 46), 12, true},
    };
    // The rows share one test, so each check prints the row's name to show which node failed.
    for (const Case& c : cases) {
        EXPECT_EQ(c.node->getBackgroundMode(), c.mode) << c.name;
        EXPECT_EQ(c.node->getBorderRadius(), c.radius) << c.name;
        EXPECT_EQ(c.node->getBackgroundColor(), c.background) << c.name;
        EXPECT_EQ(c.node->getGradientBeginColor(), c.gradient) << c.name;
        EXPECT_EQ(c.node->getBorderColor(), c.border) << c.name;
        EXPECT_EQ(c.node->getDefaultFont().color, c.text) << c.name;
        EXPECT_EQ(c.node->getDefaultFont().size, c.fontSize) << c.name;
        EXPECT_EQ(c.node->getDefaultFont().isBold(), c.bold) << c.name;
        EXPECT_EQ(c.node->getSize(), kel::core::dimension2di(120, 50)) << c.name;
        EXPECT_EQ(c.node->getShapeType(), WebDocumentShapeNode::SHAPE_ROUND_RECTANGLE) << c.name;
        EXPECT_TRUE(c.node->getUseShadow()) << c.name;
    }
    // A topic answers to its base kinds, shape and text, as well as its own, but root and topic do
    // not answer to each other's type. Code that wants both has to ask for both.
    EXPECT_TRUE(top->isType(ETI_SHAPE) && top->isType(ETI_TEXT) && !top->isType(ETI_MIND_MAP_ROOT));
    EXPECT_TRUE(root->isType(ETI_SHAPE) && !root->isType(ETI_MIND_MAP_NODE));
    // The rest of what the editor asks of each stands in node_editor_answers_test.
    EXPECT_FALSE(top->isSubNode());
    EXPECT_TRUE(sub->isSubNode());
    EXPECT_TRUE(top->acceptsDraggedNode(root));
    EXPECT_FALSE(top->acceptsDraggedNode(nullptr));
}

TEST_F(MindMapModel, TopicAttributesAreWrittenAsTheOverrideIsUsedAndReadAsGiven)
{
    // This topic hangs directly on the page with no root above it, so what it writes comes from
    // its own starting values.
    WebDocumentMindMapNode* topic = addTopic(page, L"t");
    CAttributes* out = new CAttributes();
    topic->serializeAttributes(out, &kPersistent);
    EXPECT_TRUE(out->getBool("Expanded"));
    EXPECT_FALSE(out->getBool("UseOverrideLineStyle"));
    // Colour and width are written only while the override is in use, so their absence is the
    // normal form and a reader has to cope with it. The image key is there even with no image set.
    EXPECT_FALSE(out->existsAttribute("OverriddenConnectionLineColor"));
    EXPECT_FALSE(out->existsAttribute("OverriddenConnectionLineWidth"));
    EXPECT_TRUE(out->existsAttribute("Image"));
    out->drop();

    struct Case {
        const char* name;
        // hasUse tells a key that is missing from the set apart from one that is present and
        // false.
        bool hasUse, use;
        bool hasWidth;
        s32 width;
        s32 expectedWidth;
        bool expectedUse;
    };
    // Only the upper end is limited: 2147483647 becomes 200, while 0 and -7 pass through
    // unchanged. With the override off or its key missing, the given 9 is ignored and the topic
    // keeps its starting width of 1.
    const Case cases[] = {
        {"override read", true, true, true, 0, 0, true},         // 0 is kept: no line is drawn
        {"negative kept", true, true, true, -7, -7, true},
        {"a hostile width is held", true, true, true, 2147483647, 200, true},
        {"override off", true, false, true, 9, 1, false},        // values ignored while unused
        {"no use key", false, false, true, 9, 1, false},
    };
    for (const Case& c : cases) {
        // A new topic for each row, so that an override read by an earlier row cannot make a later
        // one pass.
        WebDocumentMindMapNode* t = addTopic(page, L"t");
        CAttributes* in = new CAttributes();
        if (c.hasUse)
            in->addBool("UseOverrideLineStyle", c.use);
        if (c.hasWidth)
            in->addInt("OverriddenConnectionLineWidth", c.width);
        in->addColor("OverriddenConnectionLineColor", SColor(255, 1, 2, 3));
        // Expanded does not depend on the override, so it has to be taken over in each row,
        // including those whose line values are ignored.
        in->addBool("Expanded", false);
        t->deserializeAttributes(in, &kPersistent);
        in->drop();
        EXPECT_EQ(t->getUseOverrideLineStyle(), c.expectedUse) << c.name;
        EXPECT_EQ(t->getOverriddenLineWidth(), c.expectedWidth) << c.name;
        // The colour follows the same rule as the width: the given (1, 2, 3) counts only with the
        // override on, otherwise the starting grey of 100 remains.
        EXPECT_EQ(t->getOverriddenLineColor(), c.expectedUse ? SColor(255, 1, 2, 3) : SColor(255, 100, 100, 100))
            << c.name;
        EXPECT_FALSE(t->isExpanded()) << c.name;
    }

    // The setters hold connector widths as reading does.
    WebDocumentMindMapNode* wide = addTopic(page, L"w");
    wide->setOverriddenLineWidth(2147483647, nullptr);
    EXPECT_EQ(wide->getOverriddenLineWidth(), 200);
    WebDocumentMindMapRoot* wideRoot = addRoot(0, 0);
    wideRoot->setDefaultLineWidth(1000, nullptr);
    EXPECT_EQ(wideRoot->getDefaultLineWidth(), 200);
    CAttributes* rootIn = new CAttributes();
    // The set holds this one key, so the read goes through the root's own width limit and not
    // through the setter tested above.
    rootIn->addInt("DefaultLineWidth", 2147483647);
    wideRoot->deserializeAttributes(rootIn, &kPersistent);
    rootIn->drop();
    EXPECT_EQ(wideRoot->getDefaultLineWidth(), 200);
    // Taken off the page before another root is put at the same place, so that the drawing below
    // deals with a single map.
    wideRoot->removeFromParent(nullptr);

    // An override of width 0 draws no connector line on the real renderers;
    // the topic still hands the width through.
    WebDocumentMindMapRoot* root = addRoot(0, 0);
    // The root covers x 0 to 120 and the topic starts at 200, which leaves a gap for the connector
    // to cross.
    WebDocumentMindMapNode* zero = addTopic(root, L"z", 200, 0);
    zero->setUseOverrideLineStyle(true, nullptr);
    zero->setOverriddenLineWidth(0, nullptr);
    layout();
    page->draw(&renderer);
    // A fatal check, because back() on an empty list would be undefined behaviour.
    ASSERT_FALSE(renderer.only("drawQuadraticCurve").empty());
    EXPECT_EQ(renderer.only("drawQuadraticCurve").back().width, 0);
}

TEST_F(MindMapModel, TheTopicImageIsLookedUpByNameAndAnUnreadableOneKeepsItsName)
{
    // The recording renderer finds just the names listed here, so pic.png gives an image and
    // missing.png does not.
    renderer.existing.insert(L"pic.png");
    WebDocumentMindMapNode* topic = addTopic(page, L"t");
    struct Step {
        const wchar_t* name;
        bool image;
    };
    // The steps run in order on one topic. The second therefore also shows that a failed lookup
    // lets go of the image held before, while the new name is kept and written out again.
    const Step steps[] = {{L"pic.png", true}, {L"missing.png", false}, {L"", false}};
    for (const Step& s : steps) {
        readImageName(topic, s.name);
        EXPECT_EQ(topic->getImageName(), kel::core::stringw(s.name));
        EXPECT_EQ(topic->getImage() != nullptr, s.image) << (topic->getImageName().c_str());
        CAttributes* out = new CAttributes();
        topic->serializeAttributes(out, &kPersistent);
        EXPECT_EQ(out->getStringW("Image"), kel::core::stringw(s.name));
        out->drop();
    }

    // A held image sits at the top of the box, as wide as it is at most, and
    // is drawn clipped to the topic.
    readImageName(topic, L"pic.png");
    WebDocumentMindMapRoot* root = addRoot(100, 100);
    // The topic moves from the page to the root, so its position (200, 0) now counts from the
    // root's corner at (100, 100). Its box then starts at (300, 100), and the 16 x 8 image is
    // expected at (352, 102)-(368, 110).
    root->addChild(topic, nullptr);
    topic->setPosition(200, 0);
    layout();
    const recti r = topic->getLayoutRect();
    // 16 x 8: narrower than the box less the rounded corners.
    EXPECT_EQ(topic->getImageBox(), recti(r.upperLeftCorner.x + (120 - 16) / 2, r.upperLeftCorner.y + 2,
                                          r.upperLeftCorner.x + (120 - 16) / 2 + 16, r.upperLeftCorner.y + 2 + 8));
    // Earlier calls are thrown away so that the order checked below comes from this one drawing
    // pass.
    renderer.calls.clear();
    page->draw(&renderer);
    const std::vector<std::string> ops = renderer.ops();
    const auto at = std::find(ops.begin(), ops.end(), "drawImageScaled");
    ASSERT_NE(at, ops.end());
    // The clip has to be set directly before the image and lifted directly after it; if it stayed
    // on, it would also cut whatever is drawn next.
    EXPECT_EQ(*(at - 1), "setClipRect");
    EXPECT_EQ(*(at + 1), "resetClip");

    // A copy holds the same image and asks the renderer nothing.
    const int requests = renderer.imageRequests;
    // clone() returns a base pointer with a reference that belongs to the caller, hence the cast
    // here and the drop() below.
    WebDocumentMindMapNode* copy = static_cast<WebDocumentMindMapNode*>(topic->clone());
    EXPECT_EQ(copy->getImage(), topic->getImage());
    EXPECT_EQ(renderer.imageRequests, requests);
    copy->drop();
}

TEST_F(MindMapModel, RootKeepsLineDefaultsAndStyleIndicesOnlyInThePersistentForm)
{
    WebDocumentMindMapRoot* root = addRoot(0, 0);
    EXPECT_EQ(root->getStyleTemplateForNewNode(), -1);
    EXPECT_EQ(root->getStyleTemplateForSubNode(), -1);
    EXPECT_FALSE(root->getColoredBranches());
    root->setDefaultLineColor(SColor(255, 9, 8, 7), nullptr);
    root->setDefaultLineWidth(4, nullptr);
    root->setStyleTemplateForNewNode(3, nullptr);
    root->setStyleTemplateForSubNode(99, nullptr); // out of any palette: kept

    CAttributes* window = new CAttributes();
    root->serializeAttributes(window, &kWindow);
    EXPECT_TRUE(window->existsAttribute("DefaultLineColor"));
    EXPECT_EQ(window->getInt("DefaultLineWidth"), 4);
    // The property window gets the line defaults but not the style index, although it was set to 3
    // above.
    EXPECT_FALSE(window->existsAttribute("StyleTemplateForNewNode"));
    window->drop();

    CAttributes* file = new CAttributes();
    root->serializeAttributes(file, &kPersistent);
    EXPECT_EQ(file->getInt("StyleTemplateForNewNode"), 3);
    EXPECT_EQ(file->getInt("StyleTemplateForSubNode"), 99);
    // A new root starts with indices of -1, so the 99 found after reading can only have come from
    // the set.
    WebDocumentMindMapRoot* read = addRoot(0, 0);
    read->deserializeAttributes(file, &kPersistent);
    file->drop();
    EXPECT_EQ(read->getStyleTemplateForSubNode(), 99);
    EXPECT_EQ(read->getDefaultLineColor(), SColor(255, 9, 8, 7));

    // A copy made inside the program starts without the indices.
    WebDocumentMindMapRoot* copy = static_cast<WebDocumentMindMapRoot*>(root->clone());
    EXPECT_EQ(copy->getStyleTemplateForNewNode(), -1);
    EXPECT_EQ(copy->getStyleTemplateForSubNode(), -1);
    // The line defaults do pass to the copy, unlike the indices, which are 3 and 99 in the source.
    EXPECT_EQ(copy->getDefaultLineColor(), SColor(255, 9, 8, 7));
    EXPECT_EQ(copy->getDefaultLineWidth(), 4);
    copy->drop();
}

TEST_F(MindMapModel, SettersRecordOneUndoableChangeAndSkipEqualValues)
{
    WebDocumentMindMapRoot* root = addRoot(0, 0);
    WebDocumentMindMapNode* topic = addTopic(root, L"t");
    // change runs one setter with the undo manager it is given, and changed reads the result back,
    // so one loop can put each setter through the same contract.
    struct Case {
        const char* name;
        std::function<void(UndoManager*)> change;
        std::function<bool()> changed;
    };
    const std::vector<Case> cases = {
        {"expanded", [&](UndoManager* u) { topic->setExpanded(false, u); }, [&] { return !topic->isExpanded(); }},
        {"override", [&](UndoManager* u) { topic->setUseOverrideLineStyle(true, u); },
         [&] { return topic->getUseOverrideLineStyle(); }},
        {"override colour", [&](UndoManager* u) { topic->setOverriddenLineColor(SColor(255, 1, 1, 1), u); },
         [&] { return topic->getOverriddenLineColor() == SColor(255, 1, 1, 1); }},
        {"override width", [&](UndoManager* u) { topic->setOverriddenLineWidth(6, u); },
         [&] { return topic->getOverriddenLineWidth() == 6; }},
        {"root colour", [&](UndoManager* u) { root->setDefaultLineColor(SColor(255, 2, 2, 2), u); },
         [&] { return root->getDefaultLineColor() == SColor(255, 2, 2, 2); }},
        {"root width", [&](UndoManager* u) { root->setDefaultLineWidth(3, u); },
         [&] { return root->getDefaultLineWidth() == 3; }},
        {"new style", [&](UndoManager* u) { root->setStyleTemplateForNewNode(2, u); },
         [&] { return root->getStyleTemplateForNewNode() == 2; }},
        {"sub style", [&](UndoManager* u) { root->setStyleTemplateForSubNode(5, u); },
         [&] { return root->getStyleTemplateForSubNode() == 5; }},
    };
    for (const Case& c : cases) {
        // The new value must differ from the current one, or the setter would skip it and there
        // would be no step to record.
        EXPECT_FALSE(c.changed()) << c.name;
        EXPECT_TRUE(keepsUndoContract(undo, c.changed, c.change)) << c.name;
        EXPECT_TRUE(c.changed()) << c.name;
        // The same value again.
        EXPECT_TRUE(keepsUndoContract(undo, c.changed, c.change, UndoStep::None)) << c.name;
    }
}

TEST_F(MindMapModel, BranchColoursRepeatAndMinusOneNamesTheNextBranch)
{
    // -1 asks for the colour after the branches already on the page. With no page there are none
    // to count, so it gives the same colour as index 0, as does another negative index such as -5.
    EXPECT_EQ(getBranchLineColor(nullptr, -1), getBranchLineColor(nullptr, 0));
    EXPECT_NE(getBranchLineColor(nullptr, 0), getBranchLineColor(nullptr, 1));
    EXPECT_EQ(getBranchLineColor(nullptr, -5), getBranchLineColor(nullptr, 0));
    bool repeats = false;
    // Stops at the first index whose colour equals that of index 0; the bound of 64 ends the
    // search if there is no such index.
    for (s32 n = 1; n < 64 && !repeats; ++n)
        repeats = getBranchLineColor(nullptr, n) == getBranchLineColor(nullptr, 0);
    EXPECT_TRUE(repeats);
    WebDocumentMindMapRoot* root = addRoot(0, 0);
    addTopic(root, L"a");
    addTopic(root, L"b");
    addTopic(root, L"c");
    addTopic(page, L"not a branch");
    // a, b and c take indices 0, 1 and 2, so the next branch is 3. The topic placed directly on
    // the page is not counted; if it were, the result would be index 4.
    EXPECT_EQ(getBranchLineColor(page, -1), getBranchLineColor(nullptr, 3));
}

TEST_F(MindMapModel, AMapSavedAndLoadedLaysOutTheSame)
{
    registerNodeTypes();
    WebDocument* document = new WebDocument();
    WebMindMap* sheet = document->createMindMap(nullptr);
    WebDocumentMindMapRoot* root = static_cast<WebDocumentMindMapRoot*>(createElement(ETI_MIND_MAP_ROOT, sheet, nullptr));
    root->setPosition(300, 200);
    root->setStyleTemplateForNewNode(4, nullptr);
    // Gives up the creating reference; the sheet keeps the root as its child, so the pointer stays
    // usable below.
    root->drop();
    WebDocumentMindMapNode* top = addTopic(root, L"top", 200, -10);
    WebDocumentMindMapNode* sub = addTopic(top, L"sub");
    addTopic(sub, L"leaf");
    top->setUseOverrideLineStyle(true, nullptr);
    top->setOverriddenLineColor(SColor(255, 200, 10, 10), nullptr);
    // Collapsing sub hides leaf, which lets the loaded map be checked for both the stored flag and
    // its effect on the topic below.
    sub->setExpanded(false, nullptr);
    // The rectangles compared later come from layout, so the original needs its own pass, just as
    // the loaded sheet does.
    sheet->layoutPage(&renderer);

    const std::vector<char> bytes = saveToMemory(document);
    WebDocument* loaded = loadFromMemory(bytes);
    WebHierarchicalElement::ChildList topics, roots;
    loaded->collectAllOfType(ETI_MIND_MAP_NODE, topics, false);
    loaded->collectAllOfType(ETI_MIND_MAP_ROOT, roots, false);
    // top, sub and leaf make three. These checks are fatal because the code below takes the first
    // root and indexes the topics.
    ASSERT_EQ(topics.size(), 3u);
    ASSERT_EQ(roots.size(), 1u);
    WebDocumentMindMapRoot* root2 = dynamic_cast<WebDocumentMindMapRoot*>(*roots.begin());
    ASSERT_NE(root2, nullptr);
    EXPECT_EQ(root2->getStyleTemplateForNewNode(), 4);
    Diagram* sheet2 = dynamic_cast<Diagram*>(root2->getParent());
    ASSERT_NE(sheet2, nullptr);
    sheet2->layoutPage(&renderer);
    // The collected topics are expected in the order top, sub, leaf, so the first two line up with
    // before. leaf is hidden and is checked separately.
    std::vector<WebDocumentMindMapNode*> before = {top, sub}, after;
    for (WebHierarchicalElement* e : topics)
        after.push_back(dynamic_cast<WebDocumentMindMapNode*>(e));
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_NE(after[i], nullptr);
        EXPECT_EQ(after[i]->getLayoutRect(), before[i]->getLayoutRect()) << i;
        // Only top sets an override; sub has to get the same colour through its parent, so this
        // also covers inheritance after loading.
        EXPECT_EQ(after[i]->getEffectiveLineColor(), SColor(255, 200, 10, 10)) << i;
    }
    EXPECT_FALSE(after[1]->isExpanded());
    EXPECT_FALSE(after[2]->isVisible());
    EXPECT_EQ(root2->getMapBounds(), root->getMapBounds());
    // Saving the loaded map must give the same bytes, so neither reading nor the layout pass may
    // lose, add or reorder anything that is written.
    EXPECT_EQ(saveToMemory(loaded), bytes);
    // Each document is held by its own reference and is released separately, after the last use of
    // its nodes.
    loaded->drop();
    document->drop();
}

} // namespace
