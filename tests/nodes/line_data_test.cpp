// Line data: presets, attribute forms and their clamps, the effective style,
// the bend a style change adds, waypoint ids, end resolution by id, id
// remapping on paste, and relative attachment points that survive saving,
// cloning and undo.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/CMemoryWriteFile.h"
#include "core/IAttributes.h"
#include "core/IReadFile.h"
#include "core/kelMap.h"
#include "document/DocumentWriteFlags.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "line_test_support.h"
#include "texts/labelLists.h"
#include "tests/support/MemoryDocument.h"

using namespace kel;
using namespace linetest;

namespace {

using LineData = LinePage;

// Two forms of the same attributes: the persistent one is what files hold, the window one is what
// the user edits. They differ in which keys are written and in how the style is expressed.
const AttributeOptions kPersistent(ATTRIBUTE_OPTION_PERSISTENT);
const AttributeOptions kWindow(ATTRIBUTE_OPTION_PROPERTY_WINDOW);

// The line's attributes in one form; the caller drops the set.
io::IAttributes* written(WebDocumentLineNode* l, const AttributeOptions* options)
{
    io::IAttributes* set = io::createAttributes();
    l->serializeAttributes(set, options);
    return set;
}

} // namespace

TEST_F(LineData, CreationTagsChooseTheStyle)
{
    const struct {
        const char* tag;
        s32 style;
    } cases[] = {{"line", 0}, {"lin6", 0}, {"lin2", 3}, {"lin3", 4}, {"lin4", 5}, {"lin5", 2}, {"xyzw", 5}};
    // The tag chooses the stored style in the constructor. An unknown tag such as xyzw gives 5,
    // whereas line and lin6 both give 0.
    for (const auto& c : cases) {
        const ElementTypeId tag = makeElementTypeId(c.tag[0], c.tag[1], c.tag[2], c.tag[3]);
        // Lines without a parent can live on the stack in these tests; they are not dropped, since
        // their scope ends them.
        WebDocumentLineNode l(nullptr, nullptr, tag);
        EXPECT_EQ(l.getLineStyleRaw(), c.style) << c.tag;
    }
    // Through the factory the presets reach the line with their own tag.
    WebHierarchicalElement* made = createElement(makeElementTypeId("lin5"), page, nullptr);
    ASSERT_NE(made, nullptr);
    // The preset tag sets the style and is then forgotten: the finished line reports the plain
    // line type, whichever preset made it.
    EXPECT_EQ(made->getType(), ETI_LINE);
    EXPECT_EQ(static_cast<WebDocumentLineNode*>(made)->getLineStyleRaw(), 2);
    WebHierarchicalElement* point = createElement(ETI_LINE_POINT, made, nullptr);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->getType(), ETI_LINE_POINT);
    EXPECT_TRUE(made->canAcceptChild(point));
    // Waypoints belong under a line, so the page refuses one as a direct child.
    EXPECT_FALSE(page->canAcceptChild(point));
    point->drop();
    made->drop();

    WebDocumentLineNode fresh(nullptr, nullptr, ETI_LINE);
    EXPECT_EQ(fresh.getWidth(), 2);
    EXPECT_EQ(fresh.getColor(), video::SColor(255, 52, 52, 52));
    EXPECT_EQ(fresh.getArrowHead(), 3);
    EXPECT_EQ(fresh.getStartArrowHead(), 0);
    EXPECT_EQ(fresh.getArrowHeadSize(), 15);
    // An id of -1 means that the end is attached to no node.
    EXPECT_EQ(fresh.getFromId(), -1);
    EXPECT_EQ(fresh.getToId(), -1);
    EXPECT_EQ(fresh.getSize(), core::dimension2di(50, 50));
}

TEST_F(LineData, PersistentFormRoundTripsAndClampsOnReading)
{
    // The preset lin3 stores style 4, which differs from the 0 of a plain line, so the copy below
    // can have got it only by reading.
    WebDocumentLineNode* l = line(page, {10, 20}, {300, 40}, makeElementTypeId("lin3"));
    l->setFromAttachOnBorder(nullptr, 0.25f);
    l->setToAttachRelative(nullptr, 0.5f, 0.75f);
    l->setArrowHead(WebDocumentLineNode::ARROW_WHITE, nullptr);
    l->setStartArrowHead(WebDocumentLineNode::ARROW_SIMPLE, nullptr);
    l->setStartArrowHeadSize(30, nullptr);
    l->setDrawMode(WebDocumentLineNode::DRAW_DASHED, nullptr);
    l->setWidth(7, nullptr);
    io::IAttributes* set = written(l, &kPersistent);
    // The odd spelling of this key is part of what files hold. Changing it would make values saved
    // under it unreadable. Mode 1 is a place along the border, mode 2 a relative point.
    EXPECT_EQ(set->getInt("AttachementModeFrom"), 1);
    EXPECT_EQ(set->getInt("AttachementModeTo"), 2);
    EXPECT_EQ(set->getInt("LineStyle"), 4);
    EXPECT_EQ(set->getInt("ArrowHead"), 4);
    EXPECT_EQ(set->getPosition("ToCoords"), position2di(300, 40));

    // Starts as a plain line with default values, so every value checked below that differs from a
    // default must come from the set.
    WebDocumentLineNode copy(nullptr, nullptr, ETI_LINE);
    copy.deserializeAttributes(set, &kPersistent);
    EXPECT_EQ(copy.getLineStyleRaw(), 4);
    EXPECT_EQ(copy.getFromAttachMode(), 1);
    EXPECT_FLOAT_EQ(copy.getFromBorderFraction(), 0.25f);
    EXPECT_EQ(copy.getToAttachMode(), 2);
    EXPECT_EQ(copy.getToRelative(), core::position2df(0.5f, 0.75f));
    EXPECT_EQ(copy.getFromCoords(), position2di(10, 20));
    EXPECT_EQ(copy.getArrowHead(), 4);
    EXPECT_EQ(copy.getStartArrowHead(), 1);
    EXPECT_EQ(copy.getStartArrowHeadSize(), 30);
    EXPECT_EQ(copy.getDrawMode(), 2);
    EXPECT_EQ(copy.getWidth(), 7);
    set->drop();

    // Width is held to 1 to 200 and both arrow sizes to 2 to 400. A stored 0 becomes width 1,
    // while -5 becomes arrow size 2 and 401 becomes 400.
    const struct {
        const char* key;
        s32 stored;
        s32 read;
    } clamps[] = {{"Width", 0, 1},         {"Width", 500, 200},          {"ArrowHeadSize", 1, 2},
                  {"ArrowHeadSize", 1000, 400}, {"StartArrowHeadSize", -5, 2}, {"StartArrowHeadSize", 401, 400}};
    for (const auto& c : clamps) {
        // Each set holds a single key, so the clamp of one value is tested without the others
        // taking part.
        io::IAttributes* in = io::createAttributes();
        in->addInt(c.key, c.stored);
        WebDocumentLineNode target(nullptr, nullptr, ETI_LINE);
        target.deserializeAttributes(in, &kPersistent);
        const s32 got = std::strcmp(c.key, "Width") == 0           ? target.getWidth()
                        : std::strcmp(c.key, "ArrowHeadSize") == 0 ? target.getArrowHeadSize()
                                                                   : target.getStartArrowHeadSize();
        EXPECT_EQ(got, c.read) << c.key << " " << c.stored;
        in->drop();
    }
    // The width's setter holds it to the same range as reading does.
    for (const s32 width : {0, 500, 2147483647}) {
        WebDocumentLineNode target(nullptr, nullptr, ETI_LINE);
        target.setWidth(width, nullptr);
        // The three widths cover below the range, above it and the largest 32-bit number; the last
        // two both end at 200.
        EXPECT_EQ(target.getWidth(), width == 0 ? 1 : 200) << width;
    }
}

TEST_F(LineData, ArrowSizesAreWrittenOnlyForHeadsThatExist)
{
    // A plain line has an arrow at its end and none at its start, so just the end's size is
    // written. The second half of the test swaps the two.
    WebDocumentLineNode* l = line(page, {0, 0}, {10, 0});
    io::IAttributes* set = written(l, &kPersistent);
    EXPECT_TRUE(set->existsAttribute("ArrowHeadSize"));
    EXPECT_FALSE(set->existsAttribute("StartArrowHeadSize"));
    set->drop();
    l->setArrowHead(WebDocumentLineNode::ARROW_NONE, nullptr);
    l->setStartArrowHead(WebDocumentLineNode::ARROW_FILLED, nullptr);
    set = written(l, &kWindow);
    EXPECT_FALSE(set->existsAttribute("ArrowHeadSize"));
    EXPECT_TRUE(set->existsAttribute("StartArrowHeadSize"));
    // The property window shows neither the attachment block nor the id.
    EXPECT_FALSE(set->existsAttribute("FromID"));
    EXPECT_FALSE(set->existsAttribute("RelativePositionFrom"));
    EXPECT_FALSE(set->existsAttribute("Id"));
    EXPECT_FALSE(set->existsAttribute("Position"));
    EXPECT_FALSE(set->existsAttribute("BackgroundMode"));
    set->drop();
}

TEST_F(LineData, EffectiveStyleFollowsTheWaypoints)
{
    // Styles 0 and 1 are one choice split by waypoints: the line counts as 0 without them and 1
    // with them. Values outside 0 to 5 are treated the same way, so 17 gives 0 and -3 with
    // waypoints gives 1. Styles 2 to 5 stand as they are.
    const struct {
        s32 stored;
        bool withWaypoints;
        s32 effective;
    } cases[] = {{0, false, 0}, {0, true, 1}, {1, false, 0}, {1, true, 1}, {2, false, 2},
                 {3, true, 3},  {4, false, 4}, {5, true, 5}, {17, false, 0}, {-3, true, 1}};
    for (const auto& c : cases) {
        WebDocumentLineNode* l = line(page, {0, 0}, {100, 0});
        io::IAttributes* in = io::createAttributes();
        // The style goes in through reading, as a file would bring it, so numbers outside the
        // known styles reach the line as well.
        in->addInt("LineStyle", c.stored);
        l->deserializeAttributes(in, &kPersistent);
        in->drop();
        if (c.withWaypoints)
            waypoints(l, {{50, 50}});
        EXPECT_EQ(l->getEffectiveLineStyle(), c.effective) << c.stored << " " << c.withWaypoints;
        // Files keep the stored style; the window shows the effective one.
        io::IAttributes* file = written(l, &kPersistent);
        // Even an unknown number such as 17 is written back unchanged, so opening and saving a
        // file does not alter it.
        EXPECT_EQ(file->getInt("LineStyle"), c.stored);
        file->drop();
        io::IAttributes* window = written(l, &kWindow);
        EXPECT_EQ(window->getEnumIndex("LineStyle", getLineStyleLabels()), c.effective);
        window->drop();
    }
}

TEST_F(LineData, ChoosingDirectInTheWindowRemovesWaypointsUndoably)
{
    WebDocumentLineNode* l = line(page, {0, 0}, {100, 0});
    waypoints(l, {{30, 40}, {60, 40}});
    layoutPage();
    // This set stands for one edit in the property window: just the style, chosen by the first
    // entry of the label list, which is Direct.
    io::IAttributes* edit = io::createAttributes();
    edit->addEnum("LineStyle", 0, getLineStyleLabels());
    {
        // Without an undo manager the waypoints stay.
        l->deserializeAttributes(edit, &kWindow);
        // Removing waypoints loses the user's work, so an edit that could not be undone leaves
        // them in place.
        EXPECT_EQ(l->countWaypoints(), 2);
    }
    // Stores another style than the edit chooses, so the second reading has a real change to make.
    l->setLineStyle(1, false, nullptr);
    {
        UndoScope scope;
        // The undo manager travels inside the options, which is the difference between this
        // reading and the one before.
        const AttributeOptions windowEdit(ATTRIBUTE_OPTION_PROPERTY_WINDOW, undo);
        l->deserializeAttributes(edit, &windowEdit);
    }
    edit->drop();
    EXPECT_EQ(l->countWaypoints(), 0);
    EXPECT_EQ(l->getEffectiveLineStyle(), 0);
    undo->undo();
    // One undo brings both waypoints back, since the whole edit was made inside one scope.
    EXPECT_EQ(l->countWaypoints(), 2);
}

TEST_F(LineData, ABentStyleAddsOneBendBesideTheMiddle)
{
    // The bend sits beside the middle, at right angles to the line. From (0, 0) to (200, 0) the
    // middle is (100, 0) and the bend lies 25 above it. A line five times as long moves it by 75,
    // not 125, so the offset does not grow in proportion. A line running down bends to the right.
    const struct {
        position2di to;
        position2di bend;
    } cases[] = {{{200, 0}, {100, -25}}, {{1000, 0}, {500, -75}}, {{0, 200}, {25, 100}}};
    for (const auto& c : cases) {
        WebDocumentLineNode* l = line(page, {0, 0}, c.to);
        layoutPage();
        // Style and waypoints are read together, because the one call changes both and undo has to
        // restore both.
        const auto state = [l] { return std::make_pair(l->getLineStyleRaw(), waypointPositions(l)); };
        ASSERT_EQ(state(), std::make_pair(0, std::vector<position2di>{}));
        EXPECT_TRUE(keepsUndoContract(undo, state, [l](UndoManager* u) {
            l->setLineStyle(WebDocumentLineNode::LINE_ROUND_CORNERS, true, u);
        }));
        // The check of undo and redo leaves the change applied, so the bend can be read here.
        EXPECT_EQ(waypointPositions(l), std::vector<position2di>{c.bend});
        l->removeFromParent(nullptr);
    }
    // Without addBend, or without an undo manager, no bend.
    WebDocumentLineNode* l = line(page, {0, 0}, {200, 0});
    layoutPage();
    // The style itself is still stored; just the bend is left out, as a waypoint added here could
    // not be taken back.
    l->setLineStyle(WebDocumentLineNode::LINE_HAND_DRAWN, true, nullptr);
    EXPECT_EQ(l->countWaypoints(), 0);
    EXPECT_EQ(l->getLineStyleRaw(), 2);
}

TEST_F(LineData, WaypointListSkipsOtherChildrenAndIdsStayUnique)
{
    WebDocumentNode* target = node(page, 200, 0, 50, 50);
    WebDocumentLineNode* l = line(page, {0, 0}, {200, 0});
    l->setTo(200, 0, target, nullptr);
    // A child that is no waypoint, placed first, shows that waypoint numbers count waypoints and
    // not children.
    WebHierarchicalElement* link = createElement(ETI_HYPERLINK, l, nullptr);
    link->drop();
    waypoints(l, {{10, 0}, {30, 0}});
    // A waypoint carrying the id of the end node gets one of its own once inserted.
    WebLinePoint* clash = new WebLinePoint(nullptr, nullptr);
    // Ends find their node by id, so a waypoint sharing the node's id would make the end's target
    // ambiguous. Inserting gives the waypoint a fresh id and leaves the node's alone.
    clash->setId(target->getId());
    clash->setPos(position2di(20, 0), nullptr);
    l->insertWaypoint(clash, 1, nullptr);
    clash->drop();
    EXPECT_NE(clash->getId(), target->getId());
    EXPECT_EQ(l->getToNode(), target);

    l->addWaypoint(5, 5, nullptr);
    ASSERT_EQ(l->countWaypoints(), 4);
    // The clash was inserted at index 1, between 10 and 30. The later point at (5, 5) comes first,
    // although it was added last.
    const position2di expected[] = {{5, 5}, {10, 0}, {20, 0}, {30, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(l->getWaypointChild(i)->getPos(), expected[i]) << i;
    // An index past the last waypoint gives null, so a caller may walk the list until it ends.
    EXPECT_EQ(l->getWaypointChild(4), nullptr);
    std::vector<s32> ids;
    for (int i = 0; i < 4; ++i) {
        const s32 id = l->getWaypointChild(i)->getId();
        // Searching the page by id gives back this very waypoint, so no element found earlier
        // carries the same id.
        EXPECT_EQ(page->findById(id, true), l->getWaypointChild(i));
        ids.push_back(id);
    }

    {
        UndoScope scope;
        l->moveAllWaypoints(3, -2, undo);
    }
    // Moved by (3, -2), the point (5, 5) lands on (8, 3). The single undo below takes all the
    // waypoints back together.
    EXPECT_EQ(l->getWaypointChild(0)->getPos(), position2di(8, 3));
    undo->undo();
    EXPECT_EQ(l->getWaypointChild(3)->getPos(), position2di(30, 0));

    l->removeAllWaypoints(nullptr);
    EXPECT_EQ(l->countWaypoints(), 0);
    // Removing the waypoints must spare the other children, so exactly the link is left.
    EXPECT_EQ(l->getChildren().size(), 1u) << "the link stays";
}

TEST_F(LineData, ALineHoldsAtMostTheBoundedNumberOfWaypoints)
{
    // A saved line with more waypoints than any line may hold, made the way a file
    // can hold them: children put under it directly.
    const u32 bound = WebDocumentLineNode::kMaxWaypoints;
    WebDocument* document = new WebDocument();
    WebDocumentLineNode* l = line(document->createPage(nullptr), {0, 0}, {100, 0});
    // The constructor's parent argument puts the points under the line without going through
    // insertWaypoint or addWaypoint, so their limit does not apply and five too many get in.
    for (u32 i = 0; i < bound + 5; ++i) {
        WebLinePoint* point = new WebLinePoint(l, nullptr);
        // The position encodes the index: point 9 lies at (9, 2). That is how the test tells later
        // which points were kept.
        point->setPos(position2di(static_cast<s32>(i), static_cast<s32>(i % 7)), nullptr);
        point->drop();
    }
    const std::vector<char> crafted = saveToMemory(document);
    document->drop();

    WebDocument* opened = loadFromMemory(crafted);
    WebDocumentLineNode* back = static_cast<WebDocumentLineNode*>(opened->findFirstOfType(ETI_LINE, false));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->countWaypoints(), static_cast<s32>(bound));
    // The last point kept is number bound - 1, so reading keeps the first ones in order and drops
    // the five at the end.
    EXPECT_EQ(back->getWaypointChild(static_cast<s32>(bound) - 1)->getPos(),
              position2di(static_cast<s32>(bound) - 1, static_cast<s32>((bound - 1) % 7)));
    EXPECT_TRUE(opened->isDamaged()) << "the dropped waypoints are reported";
    // A full line takes no more, so what the program writes reads back whole.
    back->addWaypoint(5, 5, nullptr);
    EXPECT_EQ(back->countWaypoints(), static_cast<s32>(bound));
    // Saved again, the line is within its bound, so the second loading finds nothing to report.
    // The damage mark belongs to one loading and is not carried on in the file.
    WebDocument* again = loadFromMemory(saveToMemory(opened));
    EXPECT_FALSE(again->isDamaged());
    again->drop();
    opened->drop();
}

TEST_F(LineData, EndsResolveOnlyToNodesOnTheLinesPage)
{
    WebDocument* document = new WebDocument();
    Diagram* first = document->createPage(nullptr);
    Diagram* second = document->createPage(nullptr);
    // Both nodes have the same place and size, so the page they are on is what sets the first two
    // cases apart.
    WebDocumentNode* here = node(first, 300, 0, 50, 50);
    WebDocumentNode* elsewhere = node(second, 300, 0, 50, 50);
    WebDocumentLineNode* l = line(first, {0, 0}, {120, 80});
    waypoints(l, {{60, 200}});
    // The waypoint is on the right page and has a valid id, but it is not a node that a line can
    // end at.
    WebHierarchicalElement* waypoint = l->getWaypointChild(0);

    const struct {
        const char* what;
        s32 id;
        bool resolves;
    } cases[] = {{"node on the page", here->getId(), true},
                 {"node on another page", elsewhere->getId(), false},
                 {"a waypoint", waypoint->getId(), false},
                 {"nothing", 99999, false},
                 {"no id", -1, false}};
    for (const auto& c : cases) {
        io::IAttributes* in = io::createAttributes();
        // The set holds just the id. The line's own end coordinates stay at (120, 80) and serve
        // whenever the id does not resolve.
        in->addInt("ToID", c.id);
        l->deserializeAttributes(in, &kPersistent);
        in->drop();
        EXPECT_EQ(l->getToNode() != nullptr, c.resolves) << c.what;
        // The end's position is worked out by the layout, so it has to run after each change of
        // id.
        first->layoutPage(&renderer);
        // The attached end meets the node's border on the way from the last waypoint to the node's
        // centre. From (60, 200) to (325, 25) the left edge at x = 300 is crossed at y = 200 - 240
        // * 175 / 265, about 41.5, which gives (300, 42).
        if (c.resolves)
            EXPECT_EQ(l->getLayoutEnd(), position2di(300, 42)) << c.what;
        else
            EXPECT_EQ(l->getLayoutEnd(), position2di(120, 80)) << c.what;
        // The id stays, so the end attaches again when its node comes back.
        EXPECT_EQ(l->getToId(), c.id);
    }
    // A line on no page has no nodes.
    WebDocumentLineNode loose(nullptr, nullptr, ETI_LINE);
    // The node handed over is a real one, but the line keeps its id and searches its own page.
    // With no page there is nowhere to search.
    loose.setTo(0, 0, here, nullptr);
    EXPECT_EQ(loose.getToNode(), nullptr);
    document->drop();
}

TEST_F(LineData, PastingRemapsTheIdsOfPastedNodesOnly)
{
    WebDocumentNode* original = node(page, 0, 0, 40, 40);
    WebDocumentNode* stays = node(page, 200, 0, 40, 40);
    WebDocumentLineNode* l = line(page, {0, 0}, {0, 0});
    l->setFrom(20, 20, original, nullptr);
    l->setTo(220, 20, stays, nullptr);

    // The clipboard holds copies carrying the old ids; pasting gives them new ones.
    WebDocumentNode* pastedNode = new WebDocumentNode(nullptr, nullptr);
    // Built by hand to stand for a clipboard copy: a new node carrying the old id. The line's
    // clone below keeps its old id in the same way.
    pastedNode->setId(original->getId());
    WebHierarchicalElement* pastedLine = l->clone();
    // Collects the old and new id of each pasted element. It has to span the whole paste, because
    // a line and its nodes are separate elements.
    WebHierarchicalElement::ElementIdMap idMap;
    // The ids are given out in one loop and the references changed in a second. In a single loop,
    // a line handled before its node would find no new id for it in the map.
    for (WebHierarchicalElement* e : {static_cast<WebHierarchicalElement*>(pastedNode), pastedLine}) {
        page->addChild(e, nullptr);
        e->assignFreshIdsRecursive(true, &idMap);
    }
    for (WebHierarchicalElement* e : {static_cast<WebHierarchicalElement*>(pastedNode), pastedLine})
        e->remapReferencedIdsRecursive(idMap);
    WebDocumentLineNode* copy = static_cast<WebDocumentLineNode*>(pastedLine);
    EXPECT_EQ(copy->getFromNode(), pastedNode);
    // The node that was not pasted has no entry in the map, so the copy's other end keeps its id
    // and stays attached to it.
    EXPECT_EQ(copy->getToNode(), stays);
    EXPECT_EQ(l->getFromNode(), original);

    kel::core::linkedlist<WebDocumentLineNode*> attached;
    page->collectLinesAttachedTo(stays->getId(), attached, false);
    // The original line and its copy both end at this node now.
    EXPECT_EQ(attached.size(), 2u);
    pastedNode->drop();
    pastedLine->drop();
}

TEST_F(LineData, RelativeAttachmentSurvivesSavingCloningAndUndo)
{
    WebDocument* document = new WebDocument();
    Diagram* onPage = document->createPage(nullptr);
    WebDocumentLineNode* l = line(onPage, {0, 0}, {100, 0}, makeElementTypeId("lin5"));
    l->setFromAttachRelative(nullptr, 0.25f, 0.75f);
    l->setToAttachRelative(nullptr, 0.5f, 1.f);
    waypoints(l, {{40, 40}});

    // The document passes through its saved bytes, so the points below come from the written form
    // and not from shared objects.
    WebDocument* reloaded = loadFromMemory(saveToMemory(document));
    WebHierarchicalElement* loadedLine = reloaded->findFirstOfType(ETI_LINE, false);
    ASSERT_NE(loadedLine, nullptr);
    WebDocumentLineNode* back = static_cast<WebDocumentLineNode*>(loadedLine);
    EXPECT_EQ(back->getFromRelative(), core::position2df(0.25f, 0.75f));
    EXPECT_EQ(back->getToRelative(), core::position2df(0.5f, 1.f));
    EXPECT_EQ(back->getLineStyleRaw(), 2);
    ASSERT_EQ(back->countWaypoints(), 1);
    EXPECT_EQ(back->getWaypointChild(0)->getPos(), position2di(40, 40));
    reloaded->drop();

    WebHierarchicalElement* cloned = l->clone();
    EXPECT_EQ(static_cast<WebDocumentLineNode*>(cloned)->getFromRelative(), core::position2df(0.25f, 0.75f));
    cloned->drop();

    // Undoing a snapshot of another attribute leaves the relative points alone.
    io::IAttributes* snapshot = nullptr;
    {
        UndoScope scope;
        // The snapshot is taken before the change and compared when it is closed, so the two calls
        // have to enclose the setter. The width is set without an undo manager to leave the
        // recording to this pair.
        l->beginAttributeChange(snapshot, undo);
        l->setWidth(9, nullptr);
        l->endAttributeChange(snapshot, undo);
    }
    undo->undo();
    EXPECT_EQ(l->getWidth(), 2);
    EXPECT_EQ(l->getFromRelative(), core::position2df(0.25f, 0.75f));

    // Older files without the keys keep what the line holds.
    io::IAttributes* old = io::createAttributes();
    // Names the mode but leaves out the point that belongs to it. A missing key must not reset the
    // point to zero.
    old->addInt("AttachementModeFrom", 2);
    l->deserializeAttributes(old, &kPersistent);
    old->drop();
    EXPECT_EQ(l->getFromRelative(), core::position2df(0.25f, 0.75f));
    document->drop();
}

TEST_F(LineData, SettersRecordOneUndoablePartEach)
{
    WebDocumentLineNode* l = line(page, {0, 0}, {100, 0});
    WebDocumentNode* target = node(page, 300, 0, 20, 20);
    {
        // Everything inside the scope becomes one step, so the single undo below has to take back
        // all the setters at once.
        UndoScope scope;
        l->setWidth(5, undo);
        l->setDrawMode(1, undo);
        l->setArrowHead(2, undo);
        l->setArrowHeadSize(30, undo);
        l->setStartArrowHead(4, undo);
        l->setStartArrowHeadSize(20, undo);
        // Coordinates and node id change in one call, and undo has to restore both: (100, 0) and
        // -1.
        l->setTo(310, 10, target, undo);
        l->setFromAttachOnBorder(undo, 0.75f);
        l->setToAttachRelative(undo, 0.1f, 0.9f);
        l->setLineStyle(4, false, undo);
        l->setWidth(5, undo); // unchanged: no part
    }
    EXPECT_EQ(l->getToNode(), target);
    // The values checked next are the defaults of a new line, including the border fraction of
    // 0.5, which shows that no setter went unrecorded.
    undo->undo();
    EXPECT_EQ(l->getWidth(), 2);
    EXPECT_EQ(l->getDrawMode(), 0);
    EXPECT_EQ(l->getArrowHead(), 3);
    EXPECT_EQ(l->getArrowHeadSize(), 15);
    EXPECT_EQ(l->getStartArrowHead(), 0);
    EXPECT_EQ(l->getStartArrowHeadSize(), 15);
    EXPECT_EQ(l->getToCoords(), position2di(100, 0));
    EXPECT_EQ(l->getToId(), -1);
    EXPECT_EQ(l->getFromAttachMode(), 0);
    EXPECT_FLOAT_EQ(l->getFromBorderFraction(), 0.5f);
    EXPECT_EQ(l->getToAttachMode(), 0);
    EXPECT_EQ(l->getToRelative(), core::position2df(0.f, 0.f));
    EXPECT_EQ(l->getLineStyleRaw(), 0);
    undo->redo();
    EXPECT_EQ(l->getToRelative(), core::position2df(0.1f, 0.9f));
    EXPECT_EQ(l->getLineStyleRaw(), 4);
    EXPECT_TRUE(l->connectsNodeToItself() == false);
}

TEST_F(LineData, ACloneKeepsTheStoredStyle)
{
    // Clones copy through the in-memory form, which undo snapshots use too:
    // a Direct line with waypoints (shown Polygonal) stays a stored Direct
    // one, or an undo would give back another style than it had.
    WebDocumentLineNode* l = line(page, {0, 0}, {100, 0});
    // The stored style stays 0 while the line now counts as style 1. A copy made through the
    // window's form would take over the 1.
    waypoints(l, {{50, 30}});
    l->setArrowHead(WebDocumentLineNode::ARROW_FILLED, nullptr);
    l->setFromAttachOnBorder(nullptr, 0.2f);
    WebHierarchicalElement* copy = l->clone();
    WebDocumentLineNode* cloned = static_cast<WebDocumentLineNode*>(copy);
    EXPECT_EQ(cloned->getLineStyleRaw(), 0);
    // The clone starts without the waypoint, so a style worked out from waypoints could not be
    // right for it at this point.
    EXPECT_EQ(cloned->countWaypoints(), 0) << "waypoints come with the child copy";
    EXPECT_EQ(cloned->getArrowHead(), 2);
    EXPECT_EQ(cloned->getFromAttachMode(), 1);
    EXPECT_FLOAT_EQ(cloned->getFromBorderFraction(), 0.2f);
    EXPECT_EQ(cloned->getId(), l->getId());
    copy->drop();

    // A label the window's list does not hold changes nothing.
    io::IAttributes* edit = io::createAttributes();
    // The list ends with a null pointer, as it is passed on without a count. Its one label is
    // unknown to both the style list and the draw mode list.
    const wchar_t* other[] = {L"Sideways", nullptr};
    edit->addEnum("LineStyle", 0, other);
    edit->addEnum("DrawMode", 0, other);
    l->deserializeAttributes(edit, &kWindow);
    edit->drop();
    EXPECT_EQ(l->getLineStyleRaw(), 0);
    EXPECT_EQ(l->getDrawMode(), 0);
}
