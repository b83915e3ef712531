// Line data: presets, setters with their undo records, the waypoint children
// and the resolution of the end nodes by id.
#include "nodes/WebDocumentLineNode.h"

#include <cmath>

#include "core/kelMap.h"
#include "core/kelMath.h"
#include "document/UndoManager.h"
#include "nodes/WebLinePoint.h"

using namespace kel;

namespace {

// LINE_POLYGONAL is never a result: a new line has no waypoints yet, and getEffectiveLineStyle
// reports Polygonal once a direct line gains some.
s32 styleForCreationTag(ElementTypeId tag)
{
    if (tag == ETI_LINE || tag == makeElementTypeId("lin6"))
        return WebDocumentLineNode::LINE_DIRECT;
    if (tag == makeElementTypeId("lin2"))
        return WebDocumentLineNode::LINE_ROUND_CORNERS;
    if (tag == makeElementTypeId("lin3"))
        return WebDocumentLineNode::LINE_RECTANGULAR;
    if (tag == makeElementTypeId("lin5"))
        return WebDocumentLineNode::LINE_HAND_DRAWN;
    // "lin4" and any tag the catalogue does not know.
    return WebDocumentLineNode::LINE_ROUND_RECTANGULAR;
}

// Records one int field change when an undo manager is given, then assigns.
template <typename T>
void assignRecorded(WebHierarchicalElement* element, T& field, T value, UndoManager* undo)
{
    // The field is passed here as the old value, so the record has to come before the assignment;
    // afterwards old and new would be equal.
    if (undo)
        undo->recordIntChange(element, field, value, &field);
    field = value;
}

// Float counterpart of assignRecorded, with the same order of record first, assignment second.
void assignRecordedFloat(WebHierarchicalElement* element, f32& field, f32 value, UndoManager* undo)
{
    if (undo)
        undo->recordFloatChange(element, field, value, &field);
    field = value;
}

} // namespace

WebDocumentLineNode::WebDocumentLineNode(WebHierarchicalElement* parent, UndoManager* undo, ElementTypeId creationTag)
    : WebDocumentNode(parent, undo)
{
    // A provisional size only: the second layout pass replaces it with the bounding box of the
    // route.
    Size = core::dimension2d<s32>(50, 50);
    // The inherited border fields double as the line's thickness and colour; getWidth and getColor
    // read them.
    BorderWidth = 2;
    BorderColor = video::SColor(255, 52, 52, 52);
    LineStyle = styleForCreationTag(creationTag);
}

WebDocumentLineNode::~WebDocumentLineNode() = default;

ElementTypeId WebDocumentLineNode::getType() const { return ETI_LINE; }

bool WebDocumentLineNode::isType(ElementTypeId type) const
{
    return type == ETI_LINE || WebDocumentNode::isType(type);
}

WebHierarchicalElement* WebDocumentLineNode::clone()
{
    WebDocumentLineNode* copy = new WebDocumentLineNode(nullptr, nullptr, ETI_LINE);
    copyAttributesTo(copy);
    copyInternalStateTo(copy);
    return copy;
}

bool WebDocumentLineNode::getReferencedNodeIds(s32& fromId, s32& toId) const
{
    fromId = FromId;
    toId = ToId;
    // True even when both ends are free, so a caller still has to expect -1 in either id.
    return true;
}

void WebDocumentLineNode::remapReferencedIds(ElementIdMap& idMap)
{
    for (s32* id : {&FromId, &ToId}) {
        if (*id == -1)
            continue;
        const ElementIdMap::Node* found = idMap.find(*id);
        // An id that is missing from the map, or mapped to null, stays as it is. With 7 mapped to
        // an element whose id is now 31 and 9 not mapped, a line from 7 to 9 becomes one from 31
        // to 9.
        if (found && found->getValue())
            *id = found->getValue()->getId();
    }
}

void WebDocumentLineNode::offsetForPaste()
{
    FromCoords = movedForPaste(FromCoords);
    ToCoords = movedForPaste(ToCoords);
    for (WebHierarchicalElement* child : getChildren())
        if (child->isType(ETI_LINE_POINT)) {
            WebLinePoint* waypoint = static_cast<WebLinePoint*>(child);
            // No undo manager is passed, so these moves leave no records of their own, just like
            // the two stored ends above.
            waypoint->setPos(movedForPaste(waypoint->getPos()), nullptr);
        }
}

// --- style ---

s32 WebDocumentLineNode::getRoutingStyle() const
{
    // The test relies on ELineStyle running without gaps from 0 to 5: a stored 9 gives
    // LINE_DIRECT, and a style added past LINE_ROUND_RECTANGULAR would too until the upper bound
    // moves. The stored value itself is left alone.
    return (LineStyle >= LINE_DIRECT && LineStyle <= LINE_ROUND_RECTANGULAR) ? LineStyle : LINE_DIRECT;
}

s32 WebDocumentLineNode::getEffectiveLineStyle()
{
    // Rectangular styles return early because their routing makes corners of its own, so they show
    // with or without waypoints.
    const s32 style = getRoutingStyle();
    if (isRectangularStyle(style))
        return style;
    // Asks the child list and not LayoutedWaypoints, so the answer is right even before the next
    // layout has run.
    const bool hasWaypoints = findFirstOfType(ETI_LINE_POINT, false) != nullptr;
    if (style == LINE_DIRECT && hasWaypoints)
        return LINE_POLYGONAL;
    if (style == LINE_POLYGONAL && !hasWaypoints)
        return LINE_DIRECT;
    return style;
}

void WebDocumentLineNode::setLineStyle(s32 style, bool addBend, UndoManager* undo)
{
    // The comparison uses the effective style, so asking for Direct on a line stored as Polygonal
    // but without waypoints changes and records nothing.
    if (style == getEffectiveLineStyle())
        return;
    assignRecorded(this, LineStyle, style, undo);
    if (style == LINE_DIRECT) {
        // LayoutedWaypoints comes from the last layout and may hold only corners the routing made;
        // removeAllWaypoints then finds no child and does nothing.
        if (!LayoutedWaypoints.empty() && undo)
            removeAllWaypoints(undo);
        return;
    }
    if (!LayoutedWaypoints.empty() || !undo || !addBend)
        return;
    // One bend beside the middle, a quarter of half the length (at most 300) away.
    const core::position2d<f32> s(static_cast<f32>(LayoutStart.x), static_cast<f32>(LayoutStart.y));
    const core::position2d<f32> e(static_cast<f32>(LayoutEnd.x), static_cast<f32>(LayoutEnd.y));
    const f32 length = s.getDistanceFrom(e);
    // Coinciding ends give no direction to set the bend off from. The negated form also stops a
    // NaN length.
    if (!(length > 0.f))
        return;
    const f32 h = length / 2.f < 300.f ? length / 2.f : 300.f;
    core::vector2d<f32> direction = e - s;
    direction.normalize();
    direction *= h / 4.f;
    // Swapping the components and negating one turns the direction by a right angle. From (0, 0)
    // to (200, 0), h is 100 and direction (25, 0), so the bend lands at (100, -25). With ends 1000
    // apart, h stops at 300 and the offset at 75.
    const core::position2d<f32> bend((s.x + e.x) / 2.f + direction.y, (s.y + e.y) / 2.f - direction.x);
    addWaypoint(core::saturatingToS32(bend.x), core::saturatingToS32(bend.y), undo);
}

// --- plain values ---

void WebDocumentLineNode::setWidth(s32 width, UndoManager* undo)
{
    // Clamping comes before the comparison, so asking for 0 on a line of width 1 leaves no empty
    // undo record.
    width = core::clamp<s32>(width, 1, kMaxBorderWidth);
    if (width != BorderWidth)
        assignRecorded(this, BorderWidth, width, undo);
}

void WebDocumentLineNode::setDrawMode(s32 mode, UndoManager* undo)
{
    if (mode != DrawMode)
        assignRecorded(this, DrawMode, mode, undo);
}

void WebDocumentLineNode::setArrowHead(s32 kind, UndoManager* undo)
{
    if (kind != EndArrowHead)
        assignRecorded(this, EndArrowHead, kind, undo);
}

void WebDocumentLineNode::setStartArrowHead(s32 kind, UndoManager* undo)
{
    if (kind != StartArrowHead)
        assignRecorded(this, StartArrowHead, kind, undo);
}

namespace {

s32 knownArrowHeadOr(s32 kind, s32 fallback)
{
    // Needs EArrowHead to stay contiguous; a kind added after ARROW_WHITE would be drawn as the
    // fallback until this bound follows.
    return (kind >= WebDocumentLineNode::ARROW_NONE && kind <= WebDocumentLineNode::ARROW_WHITE) ? kind : fallback;
}

} // namespace

s32 WebDocumentLineNode::getDrawnArrowHead() const { return knownArrowHeadOr(EndArrowHead, ARROW_MODERN); }
s32 WebDocumentLineNode::getDrawnStartArrowHead() const { return knownArrowHeadOr(StartArrowHead, ARROW_NONE); }

void WebDocumentLineNode::setArrowHeadSize(s32 size, UndoManager* undo)
{
    if (size != EndArrowHeadSize)
        assignRecorded(this, EndArrowHeadSize, size, undo);
}

void WebDocumentLineNode::setStartArrowHeadSize(s32 size, UndoManager* undo)
{
    if (size != StartArrowHeadSize)
        assignRecorded(this, StartArrowHeadSize, size, undo);
}

// --- ends ---

void WebDocumentLineNode::setFrom(s32 x, s32 y, WebDocumentNode* node, UndoManager* undo)
{
    // Unlike the plain setters above, there is no test for equal values: with an undo manager each
    // call makes three records, even when nothing moves.
    assignRecorded(this, FromCoords.x, x, undo);
    assignRecorded(this, FromCoords.y, y, undo);
    assignRecorded(this, FromId, node ? node->getId() : -1, undo);
}

void WebDocumentLineNode::setTo(s32 x, s32 y, WebDocumentNode* node, UndoManager* undo)
{
    assignRecorded(this, ToCoords.x, x, undo);
    assignRecorded(this, ToCoords.y, y, undo);
    assignRecorded(this, ToId, node ? node->getId() : -1, undo);
}

void WebDocumentLineNode::setFromAttachAutomatic(UndoManager* undo)
{
    // The cast is needed because assignRecorded deduces one type from both field and value. The
    // fraction and relative fields keep their values and apply again if their mode returns.
    assignRecorded(this, FromAttachMode, static_cast<s32>(ATTACH_AUTOMATIC), undo);
}

void WebDocumentLineNode::setFromAttachOnBorder(UndoManager* undo, f32 fraction)
{
    // Mode and fraction are recorded separately, and the fraction is stored as given, without a
    // range check.
    assignRecorded(this, FromAttachMode, static_cast<s32>(ATTACH_ON_BORDER), undo);
    assignRecordedFloat(this, FromBorderFraction, fraction, undo);
}

void WebDocumentLineNode::setFromAttachRelative(UndoManager* undo, f32 fx, f32 fy)
{
    assignRecorded(this, FromAttachMode, static_cast<s32>(ATTACH_RELATIVE), undo);
    assignRecordedFloat(this, FromRelativeX, fx, undo);
    assignRecordedFloat(this, FromRelativeY, fy, undo);
}

void WebDocumentLineNode::setToAttachAutomatic(UndoManager* undo)
{
    assignRecorded(this, ToAttachMode, static_cast<s32>(ATTACH_AUTOMATIC), undo);
}

void WebDocumentLineNode::setToAttachOnBorder(UndoManager* undo, f32 fraction)
{
    assignRecorded(this, ToAttachMode, static_cast<s32>(ATTACH_ON_BORDER), undo);
    assignRecordedFloat(this, ToBorderFraction, fraction, undo);
}

void WebDocumentLineNode::setToAttachRelative(UndoManager* undo, f32 fx, f32 fy)
{
    assignRecorded(this, ToAttachMode, static_cast<s32>(ATTACH_RELATIVE), undo);
    assignRecordedFloat(this, ToRelativeX, fx, undo);
    assignRecordedFloat(this, ToRelativeY, fy, undo);
}

WebDocumentNode* WebDocumentLineNode::resolveNode(s32 id)
{
    if (id == -1)
        return nullptr;
    // A line outside any page, such as a fresh clone, has nowhere to search, so both its ends
    // count as free.
    WebHierarchicalElement* page = getPage(false);
    if (!page)
        return nullptr;
    // The tree's id index answers; no walk of the page.
    WebHierarchicalElement* found = page->findById(id, true);
    // The type test has to precede the cast, since an id can belong to an element that is not a
    // node.
    return (found && found->isType(ETI_NODE)) ? static_cast<WebDocumentNode*>(found) : nullptr;
}

WebDocumentNode* WebDocumentLineNode::getFromNode() { return resolveNode(FromId); }
WebDocumentNode* WebDocumentLineNode::getToNode() { return resolveNode(ToId); }

// --- waypoints ---

u32 WebDocumentLineNode::getReadChildLimit(ElementTypeId type) const
{
    return type == ETI_LINE_POINT ? kMaxWaypoints : WebDocumentNode::getReadChildLimit(type);
}

void WebDocumentLineNode::insertWaypoint(WebLinePoint* waypoint, s32 index, UndoManager* undo)
{
    // The refusal is silent; the waypoint then stays without a parent and still belongs to the
    // caller.
    if (!waypoint || static_cast<u32>(countWaypoints()) >= kMaxWaypoints)
        return;
    s32 childPosition = 0;
    s32 waypointNumber = 0;
    bool inserted = false;
    // Two counters run here: childPosition counts all children, waypointNumber only waypoints.
    // With the children other, A, B and index 1, the waypoint goes in at child position 2, before
    // B.
    for (auto it = getChildren().begin(); it != getChildren().end(); ++it, ++childPosition) {
        if (!(*it)->isType(ETI_LINE_POINT))
            continue;
        if (waypointNumber++ == index) {
            insertChild(waypoint, childPosition, undo);
            inserted = true;
            // The child list has just changed under the iterator, so the loop must not go on.
            break;
        }
    }
    // A negative index matches no waypoint and therefore appends as well.
    if (!inserted)
        addChild(waypoint, undo);
    // A waypoint made without a parent drew its id against itself alone.
    waypoint->assignUniqueId();
}

void WebDocumentLineNode::addWaypoint(s32 x, s32 y, UndoManager* undo)
{
    WebLinePoint* waypoint = new WebLinePoint(nullptr, nullptr);
    // The position needs no record because the waypoint is not in the tree yet; only its insertion
    // is recorded.
    waypoint->setPos(core::position2d<s32>(x, y), nullptr);
    insertWaypoint(waypoint, 0, undo);
    // Gives up the reference from new; a waypoint refused by insertWaypoint is let go here too.
    waypoint->drop();
}

void WebDocumentLineNode::removeAllWaypoints(UndoManager* undo)
{
    for (;;) {
        // Fetches the first waypoint afresh each round, since a removal would upset an iterator
        // over the children.
        WebHierarchicalElement* waypoint = getFirstChildOfType(ETI_LINE_POINT);
        // A failed removal must end the loop, or the same child would be fetched forever.
        if (!waypoint || !removeChild(waypoint, undo))
            return;
    }
}

void WebDocumentLineNode::moveAllWaypoints(s32 dx, s32 dy, UndoManager* undo)
{
    for (auto it = getChildren().begin(); it != getChildren().end(); ++it) {
        if (!(*it)->isType(ETI_LINE_POINT))
            continue;
        WebLinePoint* waypoint = static_cast<WebLinePoint*>(*it);
        const core::position2d<s32> p = waypoint->getPos();
        // Each waypoint's move goes to the undo manager separately.
        waypoint->setPos(core::position2d<s32>(p.x + dx, p.y + dy), undo);
    }
}

WebLinePoint* WebDocumentLineNode::getWaypointChild(s32 index)
{
    s32 number = 0;
    for (auto it = getChildren().begin(); it != getChildren().end(); ++it) {
        // The counter advances only for waypoints, because the type test short-circuits; for the
        // children other, A, index 0 gives A.
        if ((*it)->isType(ETI_LINE_POINT) && number++ == index)
            return static_cast<WebLinePoint*>(*it);
    }
    // Reached for a negative index or one past the last waypoint.
    return nullptr;
}

s32 WebDocumentLineNode::countWaypoints() { return countChildrenOfType(ETI_LINE_POINT); }
