#pragma once
// A topic of a mind map: a shape with text that hangs under a mind-map root or
// under another topic.
//
// Topics directly under the root (top-level topics) stay where the user puts
// them; every deeper topic (a sub-topic) is placed by the layout in a column
// beside its parent and joined to the parent's branch point by a curved
// connector. A topic can collapse its branch, override the connection line it
// otherwise inherits from above, show an image at the top of its box, and
// reorder its siblings when dragged.
//
// Layout runs in the page's two passes. Pass 0 measures each topic's text and
// sums the room of its children's column bottom-up; the root then places every
// branch top-down (layoutSubtree), which also gathers each topic's subtree
// bounds from its children and joins each topic to its parent (connector and
// line style), so a whole map is placed in time linear in its size and pass 1
// has nothing left to do for it. A branch that no root places gets its
// connectors in pass 1.
//
// A topic hidden under a collapsed parent keeps its extents, position and
// bounds from its last visible layout (the collapsed branch keeps its room),
// but not its text blocks: those point into the runs, which may be changed or
// freed while the topic is hidden, so the text is flowed again when the topic
// is shown.
//
// Between two page layouts the map may change in every way the editor changes
// it: topics added, removed with their branch, moved among their siblings or to
// another parent, collapsed or expanded, their text and attributes changed. The
// next page layout (both passes over the whole map) reads the children afresh and
// places the map as a fresh layout of the edited map would, except that hidden
// topics keep where their last visible layout put them. Not safe: changing any
// topic's children between a layout's first pass and the root's placement (the
// placement walks child lists the first pass made, which hold no references), and
// reading what a layout decided (places, connectors, subtree bounds, text blocks)
// after a change and before the next layout.
#include <vector>

#include "core/RefPtr.h"
#include "core/SColor.h"
#include "core/kelString.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "nodes/WebDocumentShapeNode.h"

class WebImage;
class WebDocumentMindMapRoot;

class WebDocumentMindMapNode : public WebDocumentShapeNode {
public:
    // Gap between a parent's branch point and its children's column.
    static constexpr kel::s32 kColumnGap = 40;
    // Length of the stub from a topic's edge to its branch point.
    static constexpr kel::s32 kStubLength = 20;
    // The connection line when nothing above overrides it.
    static const kel::video::SColor kDefaultLineColor;

    // A sub-topic (the parent is a topic) gets a lighter look than a top-level one.
    WebDocumentMindMapNode(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentMindMapNode() override;

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    // "Expanded", "UseOverrideLineStyle", the overriding line (only while it is
    // used) and "Image", then the shape's attributes. The overriding width is
    // kept as read (0 or less draws no line) up to kMaxBorderWidth, as in its setter.
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    bool getAttributeRange(const char* name, kel::s32& lowest, kel::s32& highest) const override;
    WebHierarchicalElement* clone() override;
    void copyInternalStateTo(WebHierarchicalElement* target) override;
    // The topic image under the topic's image name (a picture the renderer
    // keeps undecoded under that name included), then the background image.
    void registerEmbeddedFiles(WebSerializer* serializer, kel::u32 optionFlags) override;

    void layout(WebRenderer* renderer, kel::s32* pass, WebDocumentNode* parent) override;
    void draw(WebRenderer* renderer) override;
    bool isResizable() const override;
    bool isDirectlyClickable() const override;
    bool showsEditorFrame(bool selected) const override;
    bool acceptsDraggedNode(WebDocumentNode* node) override;
    bool isReorderedByDragging() const override;
    void dropAt(kel::s32 x, kel::s32 y, UndoManager* undo) override;
    void findDropSlot(kel::s32 x, kel::s32 y, kel::core::position2d<kel::s32>* markerStart,
                      kel::core::position2d<kel::s32>* markerEnd) override;
    // Visible while any part of the branch is in view.
    bool intersectsRect(WebRenderer* renderer) override;
    // Stored size at the parent's position plus the stored position, never cut
    // to the parent.
    void layoutSelf(WebRenderer* renderer, WebDocumentNode* parent) override;
    bool allowsLineBreaks() const override;
    // Top-level topics only: sub-topics grow with their text.
    bool wrapsAtNodeWidth() const override;
    // Sub-topics take their text's size plus 12 units left and right and 5
    // above and below.
    void onTextLaidOut() override;
    void drawDecorations(WebRenderer* renderer) override;
    // A topic the map places builds its outline once, where it is placed.
    void buildOutline(WebRenderer* renderer, kel::s32 pass, WebDocumentNode* parent) override;
    bool getLaidOutSubtreeBounds(kel::core::rect<kel::s32>& out) const override;

    // --- questions ---
    // The parent exists and is not a root.
    bool isSubNode() const;
    bool hasNoBackground() const { return BackgroundMode == BACKGROUND_NONE; }
    bool isExpanded() const { return expanded; }
    bool hasChildTopics() const { return childTopics; }
    bool isOnRightSide() const { return rightSide; }
    bool getUseOverrideLineStyle() const { return useOverrideLineStyle; }
    kel::s32 getOverriddenLineWidth() const { return overriddenLineWidth; }
    kel::video::SColor getOverriddenLineColor() const { return overriddenLineColor; }
    const kel::core::position2d<kel::s32>& getBranchPoint() const { return branchPoint; }
    const kel::core::position2d<kel::s32>& getStubStart() const { return stubStart; }
    // The layout rectangles of the topic and all topics below it, visible or
    // not, as gathered by the last layout.
    const kel::core::rect<kel::s32>& getSubtreeBounds() const { return subtreeBounds; }
    kel::s32 getColumnHeight() const { return columnHeight; }
    kel::s32 getSubtreeHeight() const { return subtreeHeight; }
    kel::s32 getChildTopicCount() const { return childTopicCount; }
    kel::s32 getEffectiveLineWidth() const { return effectiveLineWidth; }
    kel::video::SColor getEffectiveLineColor() const { return effectiveLineColor; }
    const kel::core::position2d<kel::f32>& getConnectorStart() const { return connectorStart; }
    const kel::core::position2d<kel::f32>& getConnectorEnd() const { return connectorEnd; }
    const kel::core::position2d<kel::f32>& getConnectorControl() const { return connectorControl; }
    const kel::core::rect<kel::s32>& getImageBox() const { return imageBox; }
    WebImage* getImage() const { return image.get(); }
    const kel::core::stringw& getImageName() const { return imageName; }
    // The top-level topic of this branch (this one when it is top-level), or
    // null when the chain of topics breaks before reaching one.
    WebDocumentMindMapNode* getTopLevelTopic();

    // --- changes; each records itself when given an undo manager ---
    void setExpanded(bool expand, UndoManager* undo);
    void setUseOverrideLineStyle(bool use, UndoManager* undo);
    void setOverriddenLineColor(kel::video::SColor color, UndoManager* undo);
    void setOverriddenLineWidth(kel::s32 width, UndoManager* undo);
    // Holds the image (not recorded); a non-null image also names the topic
    // after it, null keeps the name.
    void setImage(WebImage* newImage);

    // --- layout steps, called by the root and recursively ---
    // A root calls this before the first pass over its map, so the placement
    // that follows knows which topics that pass reached.
    static void beginMapLayout();
    // Places this topic (sub-topics only; top-level topics stay where they
    // are) and its children's column starting at y, on the given side.
    void layoutSubtree(kel::s32 y, bool onRightSide, WebRenderer* renderer, kel::s32 pass,
                       WebDocumentNode* parent, bool hidden);
    // The stub from the topic's edge facing away from the parent, when the
    // topic has child topics.
    void computeBranchPoint(WebDocumentNode* parent);
    // The curve from the topic to the parent's branch point (or the root's outline).
    void computeConnector(WebDocumentNode* parent);
    // The first overriding topic or the root on the way up decides.
    void getEffectiveLineStyle(kel::s32& outWidth, kel::video::SColor& outColor) const;
    // The child index a drop at height y would take among the siblings, -1
    // when this topic has no topic parent; the outputs, when both are given,
    // receive the insertion marker.
    kel::s32 findDropIndex(kel::s32 x, kel::s32 y, kel::core::position2d<kel::s32>* markerStart,
                           kel::core::position2d<kel::s32>* markerEnd);

private:
    // Room between siblings in a column: max(2, border width + 2).
    kel::s32 spacing() const;
    // Pass 0: the column and subtree heights from the children's. Each child
    // topic reports its own as it finishes its pass, while it is still in the
    // cache, so a large map is not read twice.
    void beginExtents();
    void reportExtents(WebDocumentNode* parent);
    void addChildExtents(WebDocumentMindMapNode* child);
    void addChildRoom(const WebDocumentMindMapNode* child);
    void computeExtents();
    // Lists the child topics from the children themselves.
    void listChildTopics();
    // The child topics as this map layout knows them, listed again when the
    // first pass did not reach this topic.
    const std::vector<WebDocumentMindMapNode*>& currentChildTopics();
    void placeSelf(bool onRightSide, WebDocumentNode* parent);
    kel::s32 columnStart(kel::s32 y) const;
    // The effective line style, from the parent's when it is a topic.
    void takeLineStyle(WebDocumentNode* parent);
    void computeImageBox();
    // Holds the image in place of the current one; the name stays.
    void holdImage(WebImage* newImage);
    // Hides the topic; one that was shown until now returns to where its
    // last visible layout placed it.
    void hide(WebRenderer* renderer, WebDocumentNode* parent);

    bool expanded = true;
    bool useOverrideLineStyle = false;
    kel::s32 overriddenLineWidth = 1;
    kel::video::SColor overriddenLineColor{255, 100, 100, 100};
    kel::RefPtr<WebImage> image;
    kel::core::stringw imageName;
    kel::core::position2d<kel::s32> stubStart{0, 0};
    kel::core::position2d<kel::s32> branchPoint{0, 0};
    bool childTopics = false;
    bool rightSide = true;
    kel::s32 columnHeight = 0;
    kel::s32 subtreeHeight = 0;
    kel::s32 childTopicCount = 0;
    kel::core::position2d<kel::f32> connectorStart{0.f, 0.f};
    kel::core::position2d<kel::f32> connectorEnd{0.f, 0.f};
    kel::core::position2d<kel::f32> connectorControl{0.f, 0.f};
    kel::s32 effectiveLineWidth = 1;
    kel::video::SColor effectiveLineColor{255, 100, 100, 100};
    kel::core::rect<kel::s32> imageBox{0, 0, 0, 0};
    kel::core::rect<kel::s32> subtreeBounds{0, 0, 0, 0};
    // The text blocks were dropped while hidden and must be flowed again.
    bool textDiscarded = false;
    // Where the last visible layout placed the topic; the first pass of the
    // layout that hides it has already moved it to its stored position.
    kel::core::position2d<kel::s32> placedPosition{0, 0};
    bool placed = false;
    // While the first pass lays out a topic that its parent places later,
    // the outline waits for the placement (or, failing it, for pass 1).
    bool deferOutline = false;
    bool outlinePending = false;
    // The page layout in which the subtree bounds were gathered over every node
    // of the branch; 0 when the branch holds nodes they leave out.
    kel::u64 boundsRun = 0;
    // The page layout in which the root's placement computed the connector
    // and the line style.
    kel::u64 connectedRun = 0;
    // The child topics in order and whether the other children are plain runs
    // of text, as the map layout numbered extentsStamp found them. Read only
    // by that layout's placement: children may go between layouts, and a topic
    // hidden during the first pass keeps an older stamp.
    std::vector<WebDocumentMindMapNode*> childTopicList;
    bool onlyTopicsAndText = true;
    kel::u64 extentsStamp = 0;
    // The children's extents as they report them during the first pass.
    kel::s64 gatheredColumn = 0;
    kel::core::rect<kel::s32> gatheredBounds{0, 0, 0, 0};
    bool gatheredBoundsValid = false;
    bool gatheringExtents = false;
    bool gatheredInOrder = true;
    static kel::u64 mapLayoutStamp;
};
