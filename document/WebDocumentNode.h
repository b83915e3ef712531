#pragma once
// Base of everything shown on a page: stored and laid-out geometry, background
// and border, hit tests and the outline that connector lines attach to.
// Draws only through WebRenderer; never touches the toolkit.
#include "core/kelTypes.h"
#include "core/kelMath.h"
#include "core/kelString.h"
#include "core/dynarray.h"
#include "core/linkedlist.h"
#include "core/position2d.h"
#include "core/dimension2d.h"
#include "core/rect.h"
#include "core/RefPtr.h"
#include "core/SColor.h"
#include "document/WebHierarchicalElement.h"

class WebRenderer;
class WebImage;
class WebSerializer;
class UndoManager;
class WebTextAttributesChangeAccess;

class WebDocumentNode : public WebHierarchicalElement {
public:
    // Position types. Docked and filling children take their place from the
    // parent's free area; the others from the parent's layout rectangle.
    enum EPositionType : kel::s32 {
        POSITION_FREE = 0,
        POSITION_CENTER_H = 1,
        POSITION_CENTER_V = 2,
        POSITION_CENTER = 3,
        POSITION_FILL = 4,
        POSITION_DOCK_LEFT = 5,
        POSITION_DOCK_RIGHT = 6,
        POSITION_DOCK_TOP = 7,
        POSITION_DOCK_BOTTOM = 8,
        POSITION_FLOW = 9
    };

    // What fills a node ("BackgroundMode"): nothing, its background colour,
    // a gradient from its gradient begin colour to the background colour, or
    // its background image.
    enum EBackgroundMode : kel::s32 {
        BACKGROUND_NONE = 0,
        BACKGROUND_COLOR = 1,
        BACKGROUND_GRADIENT = 2,
        BACKGROUND_IMAGE = 3
    };

    // Stored geometry read from outside is kept inside this range so layout sums stay small.
    static constexpr kel::s32 kMaxStoredCoordinate = 10000000;
    // v held to [low, kMaxStoredCoordinate]; low is -kMaxStoredCoordinate for positions, 0 for sizes.
    static kel::s32 keepInStoredRange(kel::s32 v, kel::s32 low)
    {
        return v < low ? low : (v > kMaxStoredCoordinate ? kMaxStoredCoordinate : v);
    }
    // Laid-out coordinates and extents stay inside +-kMaxLayoutCoordinate: the layouts form
    // their sums in 64 bits and saturate them here, so crafted or deeply nested geometry
    // cannot overflow, and a coordinate plus an extent still fits an int. Real documents
    // never come near it.
    static constexpr kel::s32 kMaxLayoutCoordinate = 1000000000;
    // v held to +-kMaxLayoutCoordinate.
    static kel::s32 saturateLayout(kel::s64 v)
    {
        return static_cast<kel::s32>(kel::core::clamp<kel::s64>(v, -kMaxLayoutCoordinate, kMaxLayoutCoordinate));
    }
    // a + b, held to +-kMaxLayoutCoordinate.
    static kel::s32 saturatingSum(kel::s64 a, kel::s64 b) { return saturateLayout(a + b); }
    // p moved by (dx, dy), each coordinate held to +-kMaxLayoutCoordinate.
    static kel::core::position2d<kel::s32> saturatingOffset(const kel::core::position2d<kel::s32>& p, kel::s64 dx,
                                                            kel::s64 dy)
    {
        return kel::core::position2d<kel::s32>(saturatingSum(p.x, dx), saturatingSum(p.y, dy));
    }

    // The widest border or line: a stroke as wide as a read value could ask for
    // costs seconds and gigabytes to draw.
    static constexpr kel::s32 kMaxBorderWidth = 200;
    // A border width held to [0, kMaxBorderWidth]; 0 and less draw no border alike.
    static kel::s32 keepBorderWidthInRange(kel::s32 width)
    {
        return width < 0 ? 0 : (width > kMaxBorderWidth ? kMaxBorderWidth : width);
    }

    WebDocumentNode(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentNode() override;

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    void registerEmbeddedFiles(WebSerializer* serializer, kel::u32 optionFlags) override;
    // A pasted copy lands kPasteOffset units right of and below its original,
    // whatever its kind, so that it is seen, clicked and dragged as itself: a
    // node that keeps a stored position moves it (pages and table cells,
    // placed by their containers, keep theirs).
    void offsetForPaste() override;
    static constexpr kel::s32 kPasteOffset = 10;
    // p moved by the paste offset, kept in the stored range.
    static kel::core::position2d<kel::s32> movedForPaste(const kel::core::position2d<kel::s32>& p)
    {
        const auto moved = [](kel::s32 v) {
            return static_cast<kel::s32>(kel::core::clamp<kel::s64>(static_cast<kel::s64>(v) + kPasteOffset,
                                                                    -kMaxStoredCoordinate, kMaxStoredCoordinate));
        };
        return kel::core::position2d<kel::s32>(moved(p.x), moved(p.y));
    }

    // --- virtual hooks, in slot order ---
    virtual void layout(WebRenderer* renderer, kel::s32* pass, WebDocumentNode* parent);
    virtual void draw(WebRenderer* renderer);
    virtual bool isVisible() const;
    virtual void setVisible(bool visible);
    virtual bool redirectsSelection() const;
    virtual bool redirectsPropertyEditing() const;
    virtual WebDocumentNode* getSelectionProxy();
    virtual bool isResizable() const;
    virtual void setPositionType(kel::s32 type);
    virtual bool isFlowPositioned() const;
    virtual bool isFillPositioned() const;
    virtual bool isNotFlowPositioned() const;
    virtual bool hasOwnContentArea() const;
    virtual bool hasPositionAndSize() const;
    virtual bool beginTextEditing(kel::s32 x, kel::s32 y);
    virtual bool endTextEditing();
    virtual bool placeCaretAt(kel::s32 x, kel::s32 y);
    virtual WebTextAttributesChangeAccess* getTextAttributesChangeAccess();
    virtual bool isDirectlyClickable() const;
    // A resizable inner border under the point (tables): kind 1 row, 2 column;
    // every output may be null.
    virtual bool hitTestResizeBorder(kel::s32 x, kel::s32 y, kel::s32* kind, bool* horizontal, bool* vertical,
                                     kel::core::rect<kel::s32>* limits, kel::s32* index);
    virtual bool dragResizeBorder(kel::s32 x, kel::s32 y, kel::s32 index, UndoManager* undo);
    virtual bool showsEditorFrame(bool selected) const;
    virtual bool intersectOutline(const kel::core::position2d<kel::s32>& from,
                                  const kel::core::position2d<kel::s32>& to,
                                  kel::core::position2d<kel::s32>& out);
    virtual kel::core::position2d<kel::f32> attachPointOnOutline(kel::f32 fraction);
    virtual kel::f32 getClosestOutlinePoint(const kel::core::position2d<kel::s32>& point,
                                            kel::f32* distance,
                                            kel::core::position2d<kel::f32>* closest);
    virtual bool isHitTestable() const;
    virtual bool keepsAspectRatio() const;
    virtual bool containsPoint(kel::s32 x, kel::s32 y);
    virtual bool acceptsDraggedNode(WebDocumentNode* node);
    virtual bool isReorderedByDragging() const;
    virtual void dropAt(kel::s32 x, kel::s32 y, UndoManager* undo);
    virtual void findDropSlot(kel::s32 x, kel::s32 y, kel::core::position2d<kel::s32>* markerStart,
                              kel::core::position2d<kel::s32>* markerEnd);
    virtual bool intersectsRect(WebRenderer* renderer);
    virtual void getOutline(kel::core::dynarray<kel::core::position2d<kel::f32>>& out);
    // The box around this node's layout rectangle and those of every node below
    // it, when the node gathered it in the page layout now running (so a walk
    // over the page need not go down into the branch); false when it did not.
    virtual bool getLaidOutSubtreeBounds(kel::core::rect<kel::s32>& out) const;
    // Numbers the page layouts, so that what a node learned during one can be
    // told from what it learned before; layout runs on one thread only.
    static kel::u64 getLayoutRun();
    static void beginLayoutRun();
    virtual kel::core::dimension2d<kel::s32> getMinimumSize();
    // The whole numbers the attribute called name keeps as they are, for each
    // of its numbers where it holds several (a position, a size): reading it
    // cuts any other to the nearer end. False for an attribute read as it
    // comes. A node's border width, position and size; kinds add their own.
    virtual bool getAttributeRange(const char* name, kel::s32& lowest, kel::s32& highest) const;
    virtual void layoutSelf(WebRenderer* renderer, WebDocumentNode* parent);
    virtual void layoutChildren(WebRenderer* renderer, kel::s32* pass);
    virtual void drawChildren(WebRenderer* renderer);
    virtual bool usesPlaceholderOutline() const;
    virtual bool supportsBackground() const;
    virtual bool supportsBorder() const;
    virtual void drawBackgroundAndBorder(WebRenderer* renderer);
    virtual void drawBackground(WebRenderer* renderer, const kel::core::rect<kel::s32>* area,
                                bool noClip);
    // The flag is accepted for callers that pass one; a border is never clipped.
    virtual void drawBorder(WebRenderer* renderer, const kel::core::rect<kel::s32>* area,
                            bool noClip = false);
    virtual void drawBackgroundImage(WebRenderer* renderer, bool noClip);
    // Area a gradient or image background covers: the layout rectangle (pages: their extent).
    virtual kel::core::rect<kel::s32> getBackgroundArea() const;

    // --- plain accessors ---
    const kel::core::dimension2d<kel::s32>& getLayoutSize() const { return LayoutSize; }
    const kel::core::position2d<kel::s32>& getLayoutPosition() const { return LayoutPosition; }
    kel::core::rect<kel::s32> getLayoutRect() const;
    void setLayoutPosition(const kel::core::position2d<kel::s32>& p) { LayoutPosition = p; }
    void setLayoutSize(const kel::core::dimension2d<kel::s32>& s) { LayoutSize = s; }
    kel::s32 getPositionType() const { return PositionType; }
    const kel::core::position2d<kel::s32>& getPosition() const { return Position; }
    const kel::core::dimension2d<kel::s32>& getSize() const { return Size; }
    bool acceptsDraggedLayoutChildren() const override { return AcceptsDraggedLayoutChildren; }
    // The position type is not stored with the attributes: a copy takes it here.
    void copyInternalStateTo(WebHierarchicalElement* target) override;
    void setAcceptsDraggedLayoutChildren(bool accepts) { AcceptsDraggedLayoutChildren = accepts; }
    kel::s32 getBackgroundMode() const { return BackgroundMode; }
    kel::video::SColor getBackgroundColor() const { return BackgroundColor; }
    kel::video::SColor getBorderColor() const { return BorderColor; }
    kel::video::SColor getGradientBeginColor() const { return GradientBegin; }
    kel::s32 getGradientDirection() const { return GradientDirection; }
    kel::s32 getBorderWidth() const { return BorderWidth; }
    kel::s32 getBackgroundRepeat() const { return BackgroundRepeat; }
    kel::s32 getBackgroundVAlignment() const { return BackgroundVAlignment; }
    kel::s32 getBackgroundHAlignment() const { return BackgroundHAlignment; }
    const kel::core::string<wchar_t>& getBackgroundImageName() const { return BackgroundImage; }
    WebImage* getBackgroundImage() const { return BackgroundImagePtr.get(); }
    // The minimum size cached by the last layoutSelf.
    const kel::core::dimension2d<kel::s32>& getCachedMinimumSize() const { return MinimumSize; }

    // --- undo-aware setters ---
    void setBackgroundMode(kel::s32 mode, UndoManager* undo = nullptr);
    void setBackgroundColor(kel::video::SColor color, UndoManager* undo = nullptr);
    void setGradientBeginColor(kel::video::SColor color, UndoManager* undo = nullptr);
    void setGradientDirection(kel::s32 direction, UndoManager* undo = nullptr);
    void setBorderColor(kel::video::SColor color, UndoManager* undo = nullptr);
    // Kept in [0, kMaxBorderWidth].
    void setBorderWidth(kel::s32 width, UndoManager* undo = nullptr);
    void setPosition(kel::s32 x, kel::s32 y, UndoManager* undo = nullptr);
    void setSize(kel::s32 width, kel::s32 height, UndoManager* undo = nullptr);
    void setBackgroundImage(WebImage* image);
    // Not recorded: a background image only comes from stored documents.
    void setBackgroundRepeat(kel::s32 repeat) { BackgroundRepeat = repeat; }
    void setBackgroundAlignment(kel::s32 horizontal, kel::s32 vertical)
    {
        BackgroundHAlignment = horizontal;
        BackgroundVAlignment = vertical;
    }

    // --- queries for the editor and the explorer ---
    WebDocumentNode* findNodeAt(kel::s32 x, kel::s32 y, WebDocumentNode* exclude,
                                bool needsAcceptsDraggedChildren, bool needsVisible,
                                bool needsHitTestable);
    void collectVisibleNodesInRect(const kel::core::rect<kel::s32>& area,
                                   kel::core::linkedlist<WebDocumentNode*>& out,
                                   WebDocumentNode* exclude);
    kel::core::string<wchar_t> getHtmlElementId() const;

protected:
    // The corners of the layout rectangle, closed: five points, no allocation.
    void getOutlinePoints(kel::core::position2d<kel::f32> (&points)[5]) const;

    bool visible = true;
    bool AcceptsDraggedLayoutChildren = false;
    kel::core::dimension2d<kel::s32> Size{20, 20};
    kel::s32 PositionType = POSITION_FREE;
    kel::core::position2d<kel::s32> Position{0, 0};
    kel::s32 BackgroundMode = 0;
    kel::video::SColor BackgroundColor{255, 255, 255, 255};
    kel::video::SColor BorderColor{255, 64, 64, 64};
    kel::s32 BorderWidth = 1;
    kel::core::string<wchar_t> BackgroundImage;
    kel::s32 BackgroundVAlignment = 0;
    kel::s32 BackgroundHAlignment = 0;
    kel::s32 BackgroundRepeat = 0;
    kel::video::SColor GradientBegin{255, 127, 127, 127};
    kel::s32 GradientDirection = 0;
    kel::core::dimension2d<kel::s32> LayoutSize{0, 0};
    kel::core::position2d<kel::s32> LayoutPosition{0, 0};
    kel::RefPtr<WebImage> BackgroundImagePtr;
    kel::core::dimension2d<kel::s32> MinimumSize{5, 5};
    // What is left of this node's rectangle for docked and filling children.
    kel::core::rect<kel::s32> FreeArea;
};

// Shared with the shape nodes, whose outlines are polygons of their own.
bool findClosestOutlineIntersection(WebDocumentNode* node,
                                    const kel::core::dynarray<kel::core::position2d<kel::f32>>& polygon,
                                    const kel::core::position2d<kel::s32>& from,
                                    const kel::core::position2d<kel::s32>& to,
                                    kel::core::position2d<kel::s32>& out);
kel::core::position2d<kel::f32> getPointAtOutlineFraction(
    kel::f32 fraction, WebDocumentNode* node,
    const kel::core::dynarray<kel::core::position2d<kel::f32>>& polygon);

// The same over a plain point array, for callers that keep their outline on the stack.
bool findClosestOutlineIntersection(const kel::core::position2d<kel::f32>* points, kel::u32 count,
                                    const kel::core::position2d<kel::s32>& from,
                                    const kel::core::position2d<kel::s32>& to,
                                    kel::core::position2d<kel::s32>& out);
kel::core::position2d<kel::f32> getPointAtOutlineFraction(kel::f32 fraction,
                                                          const kel::core::position2d<kel::f32>* points,
                                                          kel::u32 count);
kel::f32 getClosestPointOnOutline(const kel::core::position2d<kel::f32>* points, kel::u32 count,
                                  const kel::core::position2d<kel::s32>& point, kel::f32* distance,
                                  kel::core::position2d<kel::f32>* closest);
