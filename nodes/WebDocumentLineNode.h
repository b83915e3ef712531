#pragma once
// A connector on a page: a line between two nodes, a node and a free point or
// two free points, optionally bent through waypoints (its WebLinePoint
// children, in order from start to end).
//
// A line refers to its end nodes by element id, never by pointer, and finds
// them on its own page at every layout; an id that names nothing there, or
// names something that is not a node, leaves that end free at its stored
// point. The route, curve, arrow heads and bounding box are derived values:
// the second layout pass rebuilds them from the stored fields every time.
// Values read from a file that no setter would produce (an unknown style,
// attachment mode, arrow head or dash mode) route and draw as the defaults.
#include "core/dynarray.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "document/WebDocumentNode.h"

class WebLinePoint;

class WebDocumentLineNode : public WebDocumentNode {
public:
    enum ELineStyle : kel::s32 {
        LINE_DIRECT = 0,
        LINE_POLYGONAL = 1,
        LINE_HAND_DRAWN = 2,
        LINE_ROUND_CORNERS = 3,
        LINE_RECTANGULAR = 4,
        LINE_ROUND_RECTANGULAR = 5
    };
    enum EAttachMode : kel::s32 { ATTACH_AUTOMATIC = 0, ATTACH_ON_BORDER = 1, ATTACH_RELATIVE = 2 };
    enum EArrowHead : kel::s32 {
        ARROW_NONE = 0,
        ARROW_SIMPLE = 1,
        ARROW_FILLED = 2,
        ARROW_MODERN = 3,
        ARROW_WHITE = 4
    };
    enum EDrawMode : kel::s32 { DRAW_SOLID = 0, DRAW_DOTTED = 1, DRAW_DASHED = 2 };

    // One corner of the routed path; point is the waypoint it comes from, or
    // null for a corner the routing made. Not owned: the child list holds it.
    struct SLayoutedWaypoint {
        kel::core::position2d<kel::s32> pos;
        WebLinePoint* point;
    };

    // creationTag picks the style: "line" and "lin6" direct, "lin2" direct
    // with round edges, "lin3" rectangular, "lin4" rectangular with round
    // edges, "lin5" hand-drawn; any other tag rectangular with round edges.
    WebDocumentLineNode(WebHierarchicalElement* parent, UndoManager* undo, ElementTypeId creationTag);
    ~WebDocumentLineNode() override;

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    // "Width" in 1 .. kMaxBorderWidth, each arrow head's size in
    // kMinArrowHeadSize .. kMaxArrowHeadSize, as reading keeps them.
    bool getAttributeRange(const char* name, kel::s32& lowest, kel::s32& highest) const override;
    static constexpr kel::s32 kMinArrowHeadSize = 2, kMaxArrowHeadSize = 400;
    WebHierarchicalElement* clone() override;
    bool getReferencedNodeIds(kel::s32& fromId, kel::s32& toId) const override;
    void remapReferencedIds(ElementIdMap& idMap) override;
    // The stored ends and the waypoints move by the paste offset: a free end
    // lands beside the original's, an end on a pasted node follows that node's
    // copy, and the bends keep their place between them. (The stored position
    // is the route's box, which the next layout derives again.)
    void offsetForPaste() override;

    // Pass 0 is the node's own; pass 1 routes the line and derives its
    // bounding box, which becomes the stored position and size.
    void layout(WebRenderer* renderer, kel::s32* pass, WebDocumentNode* parent) override;
    void draw(WebRenderer* renderer) override;
    bool hasOwnContentArea() const override { return false; }
    bool hasPositionAndSize() const override { return false; }
    bool showsEditorFrame(bool) const override { return false; }
    bool isHitTestable() const override { return false; }
    bool supportsBackground() const override { return false; }

    // --- style ---
    kel::s32 getLineStyleRaw() const { return LineStyle; }
    // Direct and Polygonal follow whether the line has waypoints; a stored
    // style outside the known ones shows as Direct or Polygonal.
    kel::s32 getEffectiveLineStyle();
    // Nothing when style is the effective one. Direct with an undo manager
    // removes the waypoints; a bent style on a straight line with addBend and
    // an undo manager adds one bend so that the style shows.
    void setLineStyle(kel::s32 style, bool addBend, UndoManager* undo);
    // The style routing uses: an unknown stored style routes as Direct.
    kel::s32 getRoutingStyle() const;
    static bool isRectangularStyle(kel::s32 style)
    {
        return style == LINE_RECTANGULAR || style == LINE_ROUND_RECTANGULAR;
    }

    // --- plain values; setters record an int change and never clamp, except
    // the width, which stays in 1 .. kMaxBorderWidth as when it is read ---
    kel::s32 getWidth() const { return BorderWidth; }
    void setWidth(kel::s32 width, UndoManager* undo);
    kel::video::SColor getColor() const { return BorderColor; }
    kel::s32 getDrawMode() const { return DrawMode; }
    void setDrawMode(kel::s32 mode, UndoManager* undo);
    kel::s32 getArrowHead() const { return EndArrowHead; }
    void setArrowHead(kel::s32 kind, UndoManager* undo);
    kel::s32 getStartArrowHead() const { return StartArrowHead; }
    void setStartArrowHead(kel::s32 kind, UndoManager* undo);
    // The kinds layout and drawing use: a kind no setter makes counts as the
    // field's default, Modern at the end and None at the start.
    kel::s32 getDrawnArrowHead() const;
    kel::s32 getDrawnStartArrowHead() const;
    kel::s32 getArrowHeadSize() const { return EndArrowHeadSize; }
    void setArrowHeadSize(kel::s32 size, UndoManager* undo);
    kel::s32 getStartArrowHeadSize() const { return StartArrowHeadSize; }
    void setStartArrowHeadSize(kel::s32 size, UndoManager* undo);

    // --- ends ---
    // The stored point becomes (x, y) and the id the node's, or -1 without
    // one; the attachment mode stays.
    void setFrom(kel::s32 x, kel::s32 y, WebDocumentNode* node, UndoManager* undo);
    void setTo(kel::s32 x, kel::s32 y, WebDocumentNode* node, UndoManager* undo);
    void setFromAttachAutomatic(UndoManager* undo);
    void setFromAttachOnBorder(UndoManager* undo, kel::f32 fraction);
    void setFromAttachRelative(UndoManager* undo, kel::f32 fx, kel::f32 fy);
    void setToAttachAutomatic(UndoManager* undo);
    void setToAttachOnBorder(UndoManager* undo, kel::f32 fraction);
    void setToAttachRelative(UndoManager* undo, kel::f32 fx, kel::f32 fy);
    kel::s32 getFromId() const { return FromId; }
    kel::s32 getToId() const { return ToId; }
    bool connectsNodeToItself() const { return FromId == ToId && FromId != -1; }
    kel::s32 getFromAttachMode() const { return FromAttachMode; }
    kel::s32 getToAttachMode() const { return ToAttachMode; }
    kel::f32 getFromBorderFraction() const { return FromBorderFraction; }
    kel::f32 getToBorderFraction() const { return ToBorderFraction; }
    kel::core::position2d<kel::f32> getFromRelative() const { return {FromRelativeX, FromRelativeY}; }
    kel::core::position2d<kel::f32> getToRelative() const { return {ToRelativeX, ToRelativeY}; }
    const kel::core::position2d<kel::s32>& getFromCoords() const { return FromCoords; }
    const kel::core::position2d<kel::s32>& getToCoords() const { return ToCoords; }
    // The end's node on this line's page, or null (no id, no page, nothing of
    // that id there, or not a node).
    WebDocumentNode* getFromNode();
    WebDocumentNode* getToNode();

    // --- waypoints (the "lpnt" children; other children are skipped) ---
    // A diagram line never needs thousands of bends, and each one costs routing
    // and drawing: a line holds at most this many. The reader drops the rest of a
    // stream's waypoints, insertion refuses more, and layout uses no more.
    static constexpr kel::u32 kMaxWaypoints = 1000;
    kel::u32 getReadChildLimit(ElementTypeId type) const override;
    // Before waypoint number index, or appended when there is none; the
    // waypoint then gets an id unique in the document. Nothing when the line
    // already holds kMaxWaypoints.
    void insertWaypoint(WebLinePoint* waypoint, kel::s32 index, UndoManager* undo);
    // A new waypoint at (x, y), inserted first.
    void addWaypoint(kel::s32 x, kel::s32 y, UndoManager* undo);
    void removeAllWaypoints(UndoManager* undo);
    void moveAllWaypoints(kel::s32 dx, kel::s32 dy, UndoManager* undo);
    WebLinePoint* getWaypointChild(kel::s32 index);
    kel::s32 countWaypoints();

    // --- the last layout ---
    void computeRoute();
    const kel::core::position2d<kel::s32>& getLayoutStart() const { return LayoutStart; }
    const kel::core::position2d<kel::s32>& getLayoutEnd() const { return LayoutEnd; }
    const kel::core::dynarray<SLayoutedWaypoint>& getLayoutedWaypoints() const { return LayoutedWaypoints; }
    const kel::core::dynarray<kel::core::position2d<kel::f32>>& getCurvePoints() const { return CurvePoints; }
    const kel::core::dynarray<kel::s32>& getSegmentPointCounts() const { return SegmentPointCounts; }
    const kel::core::dynarray<kel::core::position2d<kel::f32>>& getEndArrowPolygon() const { return EndArrowPolygon; }
    const kel::core::dynarray<kel::core::position2d<kel::f32>>& getStartArrowPolygon() const
    {
        return StartArrowPolygon;
    }
    bool isEndShortened() const { return EndShortened; }
    bool isStartShortened() const { return StartShortened; }
    const kel::core::position2d<kel::s32>& getShortenedEnd() const { return ShortenedEnd; }
    const kel::core::position2d<kel::s32>& getShortenedStart() const { return ShortenedStart; }
    // 6 x 6 around laid-out waypoint index; empty outside the list.
    kel::core::rect<kel::s32> getWaypointHandleRect(kel::s32 index) const;
    kel::core::position2d<kel::s32> getPointBeforeEnd() const;
    kel::core::position2d<kel::s32> getPointAfterStart() const;

    // --- editing by dragging parts of the last layout ---
    // A part is -1 (nothing), 2k (segment k: from laid-out waypoint k - 1, or
    // the start, to waypoint k, or the end) or 2k + 3 (the handle of laid-out
    // waypoint k). The value 1 is never produced.
    static kel::s32 partToSegmentIndex(kel::s32 part);
    static kel::s32 partToHandleIndex(kel::s32 part);
    // Whether (x, y) lies closer than 4 units to the segment from a to b.
    static bool isPointNearSegment(kel::s32 x, kel::s32 y, const kel::core::position2d<kel::f32>& a,
                                   const kel::core::position2d<kel::f32>& b);
    // Handles win over the segments passing through them, generated corners
    // of a rectangular route included; -1 outside the layout rectangle.
    kel::s32 hitTestPart(kel::s32 x, kel::s32 y);
    bool containsPoint(kel::s32 x, kel::s32 y) override;
    // The preview of part dragged from the start point to the current one,
    // in lines of width 1; nothing for a null renderer or an unknown part.
    void drawDragFeedback(WebRenderer* renderer, kel::s32 part, kel::s32 startX, kel::s32 startY,
                          kel::s32 currentX, kel::s32 currentY, kel::video::SColor color);
    // The change a drag of part makes on release, every step recorded with
    // undo. Drags under 2 units and parts naming no segment or waypoint of
    // the last layout change nothing.
    void applyDrag(UndoManager* undo, kel::s32 part, kel::s32 startX, kel::s32 startY, kel::s32 currentX,
                   kel::s32 currentY);
    // Rectangular clean-up after an edit: waypoints the route skipped (they
    // lie inside an end node) are removed, then corners that line up with
    // their neighbours.
    void removeUnroutedWaypoints(UndoManager* undo);
    void tidyRectangularWaypoints(UndoManager* undo);

    // A cardinal spline through count points at t in 0..1 (tension 0.5 is
    // Catmull-Rom); (0, 0) for fewer than two points.
    static kel::core::position2d<kel::f32> evaluateSpline(const kel::core::position2d<kel::f32>* points,
                                                          kel::u32 count, kel::f32 t, kel::f32 tension);
    static kel::core::position2d<kel::f32> evaluateSpline(
        const kel::core::dynarray<kel::core::position2d<kel::f32>>& points, kel::f32 t, kel::f32 tension)
    {
        return evaluateSpline(points.const_pointer(), points.size(), t, tension);
    }

private:
    void applyRectangularDrag(UndoManager* undo, kel::s32 part, const kel::core::position2d<kel::s32>& start,
                              const kel::core::position2d<kel::s32>& current);
    void applyDirectDrag(UndoManager* undo, kel::s32 part, const kel::core::position2d<kel::s32>& current);
    void straightenWaypoints(UndoManager* undo);
    kel::s32 grabbedRectangularWaypoint(const kel::core::position2d<kel::s32>& start) const;
    void collectWaypoints();
    void routeDirect();
    void routeRectangular();
    void collapseRepeatedCorners();
    void buildSplineCurve();
    void buildRoundedCorners(kel::f32 radius);
    void buildEndArrowHead();
    void buildStartArrowHead();
    void updateBoundingBox();
    void drawPath(WebRenderer* renderer, bool dotted, bool dashed);
    void drawHandles(WebRenderer* renderer);
    void drawArrowHead(WebRenderer* renderer, kel::s32 kind,
                       const kel::core::dynarray<kel::core::position2d<kel::f32>>& polygon);
    WebDocumentNode* resolveNode(kel::s32 id);

    kel::s32 LineStyle = LINE_DIRECT;
    kel::s32 FromAttachMode = ATTACH_AUTOMATIC;
    kel::s32 ToAttachMode = ATTACH_AUTOMATIC;
    kel::f32 FromBorderFraction = 0.5f;
    kel::f32 ToBorderFraction = 0.5f;
    kel::core::position2d<kel::s32> FromCoords{0, 0};
    kel::core::position2d<kel::s32> ToCoords{0, 0};
    kel::f32 ToRelativeX = 0.f;
    kel::f32 ToRelativeY = 0.f;
    kel::f32 FromRelativeX = 0.f;
    kel::f32 FromRelativeY = 0.f;
    kel::s32 FromId = -1;
    kel::s32 ToId = -1;
    kel::s32 EndArrowHead = ARROW_MODERN;
    kel::s32 EndArrowHeadSize = 15;
    kel::s32 StartArrowHead = ARROW_NONE;
    kel::s32 StartArrowHeadSize = 15;
    kel::s32 DrawMode = DRAW_SOLID;

    kel::core::position2d<kel::s32> LayoutStart{0, 0};
    kel::core::position2d<kel::s32> LayoutEnd{0, 0};
    bool EndShortened = false;
    kel::core::position2d<kel::s32> ShortenedEnd{0, 0};
    bool StartShortened = false;
    kel::core::position2d<kel::s32> ShortenedStart{0, 0};
    kel::core::dynarray<SLayoutedWaypoint> LayoutedWaypoints;
    kel::core::dynarray<kel::core::position2d<kel::f32>> CurvePoints;
    kel::core::dynarray<kel::s32> SegmentPointCounts;
    kel::core::dynarray<kel::core::position2d<kel::f32>> EndArrowPolygon;
    kel::core::dynarray<kel::core::position2d<kel::f32>> StartArrowPolygon;
};

// point turned by degrees about centre (positive turns from +x towards +y).
kel::core::position2d<kel::f32> rotatePointAround(const kel::core::position2d<kel::f32>& point,
                                                  const kel::core::position2d<kel::f32>& centre, kel::f32 degrees);
